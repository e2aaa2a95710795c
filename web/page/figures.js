// Figures shown the German way, if the user wants them ("1510.42" as
// "1.510,42"): the choice is the page's, the module shows fields, grids and
// pages by it as the window does; the page itself writes only a chart's ticks.
'use strict';
(function (fa3) {
  const KEY = 'fa3.deutscheZahlen';

  fa3.germanFigures = () => fa3.stored(KEY) === '1';
  fa3.setGermanFigures = (on) => fa3.store(KEY, on ? '1' : '0');

  // A chart's tick: whole figures as they are, others to six decimals at most;
  // the German way with grouping points and a decimal comma, as the window's axes.
  fa3.tickText = (value) => {
    const text = Number.isInteger(value) ? String(value) : String(Math.round(value * 1e6) / 1e6);
    if (!fa3.germanFigures()) return text;
    const m = /^(-?)(\d+)(?:\.(\d+))?$/.exec(text);
    if (!m) return text;
    return m[1] + m[2].replace(/\B(?=(\d{3})+(?!\d))/g, '.') + (m[3] !== undefined ? ',' + m[3] : '');
  };
})(window.fa3);
