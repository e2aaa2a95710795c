// Figures shown the German way, if the user wants them ("1510.42" as
// "1.510,42"): only what the page shows; files, settings and exports keep
// the program's own format.
'use strict';
(function (fa3) {
  const KEY = 'fa3.deutscheZahlen';
  const FIGURE = /^(-?)(\d+)(?:\.(\d+))?(\s?%)?$/;

  fa3.germanFigures = () => fa3.stored(KEY) === '1';
  fa3.setGermanFigures = (on) => fa3.store(KEY, on ? '1' : '0');

  // A text that is one figure, shown as the user chose; any other text as it is.
  fa3.shownFigure = (text) => {
    if (!fa3.germanFigures()) return text;
    const m = FIGURE.exec(text);
    if (!m) return text;
    const whole = m[2].replace(/\B(?=(\d{3})+(?!\d))/g, '.');
    return m[1] + whole + (m[3] !== undefined ? ',' + m[3] : '') + (m[4] || '');
  };

  // A chart's tick: whole figures as they are, others to six decimals at most.
  fa3.tickText = (value) => {
    const text = Number.isInteger(value) ? String(value) : String(Math.round(value * 1e6) / 1e6);
    return fa3.shownFigure(text);
  };
})(window.fa3);
