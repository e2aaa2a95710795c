// Charts, drawn with Chart.js from the chart descriptions the form logic hands over.
'use strict';
(function (fa3) {
  const PALETTE = ['#1f5fbf', '#c0392b', '#2e8b57', '#b9770e', '#7d3c98', '#17a589', '#5d6d7e', '#b03a2e'];

  function config(chart) {
    const bars = chart.kind !== 'line';
    const datasets = chart.series.map((s, i) => ({
      label: s.name,
      data: s.points.map(([x, y]) => ({ x, y })),
      borderColor: PALETTE[i % PALETTE.length],
      backgroundColor: bars ? PALETTE[i % PALETTE.length] : PALETTE[i % PALETTE.length] + '33',
      showLine: !bars,
      pointRadius: bars ? 0 : 1.5,
      borderWidth: bars ? 0 : 2,
    }));
    const xs = [...new Set(chart.series.flatMap((s) => s.points.map((p) => p[0])))].sort((a, b) => a - b);
    const stacked = chart.kind === 'stacked bars';
    return {
      type: bars ? 'bar' : 'scatter',
      data: bars ? {
        labels: xs.map((x) => String(x)),
        datasets: datasets.map((d) => ({ ...d, data: xs.map((x) => { const p = d.data.find((q) => q.x === x); return p ? p.y : null; }) })),
      } : { datasets },
      options: {
        animation: false,
        responsive: true,
        maintainAspectRatio: false,
        plugins: {
          title: { display: !!chart.title, text: chart.title },
          legend: { display: chart.series.length > 1 || !!(chart.series[0] && chart.series[0].name) },
        },
        scales: {
          x: { type: bars ? 'category' : 'linear', stacked, title: { display: !!chart.x, text: chart.x },
            ticks: bars ? {} : { callback: fa3.tickText } },
          y: { stacked, title: { display: !!chart.y, text: chart.y }, ticks: { callback: fa3.tickText } },
        },
      },
    };
  }

  // Draws a chart on its canvas (again only when it changed); returns the
  // Chart instance, or null for a chart without points.
  fa3.drawChart = (canvas, old, chart, name) => {
    const signature = JSON.stringify(chart || null) + fa3.germanFigures();
    if (old && old.$fa3 === signature) return old;
    if (old) old.destroy();
    canvas.dataset.points = '0';
    const has = chart && chart.series.some((s) => s.points.length);
    if (!has || typeof Chart === 'undefined') return null;
    const instance = new Chart(canvas, config(chart));
    instance.$fa3 = signature;
    canvas.dataset.points = String(chart.series.reduce((n, s) => n + s.points.length, 0));
    canvas.setAttribute('aria-label', (chart.title || name) + ': ' +
      chart.series.map((s) => s.name).filter(Boolean).join(', '));
    return instance;
  };
})(window.fa3);
