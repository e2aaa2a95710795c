// The page of fa3: classic scripts (a page opened from file:// loads no
// modules) that share the one namespace fa3. This one: small helpers.
'use strict';
window.fa3 = window.fa3 || {};
(function (fa3) {
  fa3.APP_NAME = 'Finaro 3.1';
  fa3.WORK = '/work';

  fa3.$ = (id) => document.getElementById(id);
  fa3.el = (tag, cls, text) => {
    const e = document.createElement(tag);
    if (cls) e.className = cls;
    if (text !== undefined) e.textContent = text;
    return e;
  };

  // "Zins && &Tilgung": the text without marks, and the letter Alt moves to.
  fa3.parseCaption = (caption) => {
    let text = '';
    let key = '';
    let keyAt = -1;
    for (let i = 0; i < caption.length; ++i) {
      const ch = caption[i];
      if (ch !== '&') { text += ch; continue; }
      if (caption[i + 1] === '&') { text += '&'; ++i; continue; }
      if (i + 1 < caption.length && !key) { key = caption[i + 1].toLowerCase(); keyAt = text.length; }
    }
    return { text, key, keyAt };
  };

  // A caption's text with its access letter underlined.
  fa3.setCaption = (target, cap) => {
    target.textContent = '';
    const lines = cap.text.split('\n');
    let pos = 0;
    lines.forEach((line, n) => {
      if (n) target.appendChild(fa3.el('br'));
      if (cap.keyAt >= pos && cap.keyAt < pos + line.length) {
        const at = cap.keyAt - pos;
        target.appendChild(document.createTextNode(line.slice(0, at)));
        target.appendChild(fa3.el('u', '', line[at]));
        target.appendChild(document.createTextNode(line.slice(at + 1)));
      } else {
        target.appendChild(document.createTextNode(line));
      }
      pos += line.length + 1;
    });
  };

  fa3.errorText = (e) => {
    if (!e) return 'Unbekannter Fehler';
    if (typeof e === 'string') return e;
    return e.message || String(e);
  };

  // The browser's storage, where it has one; without it the page forgets on leaving.
  fa3.stored = (key) => {
    try { return localStorage.getItem(key) || ''; } catch (e) { return ''; }
  };
  fa3.store = (key, value) => {
    try { localStorage.setItem(key, value); } catch (e) { /* kept for this visit only */ }
  };
})(window.fa3);
