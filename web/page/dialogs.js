// In-page windows: message boxes, questions and the "Neu" choice. Each is
// modal: Tab stays inside, Escape closes it, and the focus goes back to what
// opened it.
'use strict';
(function (fa3) {
  const { el, $ } = fa3;
  const ICONS = { exclamation: '⚠', information: 'ℹ', question: '?', stop: '⛔' };
  const FOCUSABLE = 'button, input, select, textarea, iframe, [tabindex]:not([tabindex="-1"])';

  // Tab and Shift+Tab go round the box's own controls.
  fa3.trapFocus = (box) => {
    box.addEventListener('keydown', (ev) => {
      if (ev.key !== 'Tab') return;
      const all = [...box.querySelectorAll(FOCUSABLE)].filter((e) => !e.disabled && e.offsetParent !== null &&
        !e.closest('[inert]'));
      if (!all.length) return;
      const first = all[0];
      const last = all[all.length - 1];
      if (ev.shiftKey && (document.activeElement === first || !box.contains(document.activeElement))) {
        ev.preventDefault();
        last.focus();
      } else if (!ev.shiftKey && (document.activeElement === last || !box.contains(document.activeElement))) {
        ev.preventDefault();
        first.focus();
      }
    });
  };

  // Puts a modal box on a veil over the page; close() removes it and hands the
  // focus back to where it was.
  fa3.modal = (box, onEscape) => {
    const previous = document.activeElement;
    const veil = el('div', 'veil');
    box.setAttribute('aria-modal', 'true');
    veil.appendChild(box);
    $('dialogs').appendChild(veil);
    fa3.trapFocus(box);
    if (onEscape) {
      box.addEventListener('keydown', (ev) => {
        if (ev.key !== 'Escape') return;
        ev.preventDefault();
        ev.stopPropagation();
        onEscape();
      });
    }
    return {
      veil,
      close() {
        veil.remove();
        if (previous && previous.focus && document.contains(previous)) previous.focus();
      },
    };
  };

  let titles = 0;
  fa3.boxTitle = (box, text) => {
    const head = el('div', 'box-title');
    const title = el('h2', 'box-heading', text);
    title.id = 'box-title-' + (++titles);
    box.setAttribute('aria-labelledby', title.id);
    head.appendChild(title);
    return head;
  };

  // The buttons at the foot of a box, the first its default.
  fa3.buttonRow = (captions) => {
    const row = el('div', 'box-buttons');
    const buttons = captions.map((caption, i) => {
      const b = el('button', i === 0 ? 'default' : '', caption);
      b.type = 'button';
      row.appendChild(b);
      return b;
    });
    return { row, buttons };
  };

  // A message box in the page; resolves with the caption of the button pressed.
  fa3.messageBox = (text, icon, buttons, title) => new Promise((resolve) => {
    const box = el('div', 'box message');
    box.setAttribute('role', 'alertdialog');
    const head = fa3.boxTitle(box, title || fa3.APP_NAME);
    const body = el('div', 'message-body');
    const sign = el('span', 'message-icon icon-' + (icon || 'exclamation'), ICONS[icon] || ICONS.exclamation);
    sign.setAttribute('aria-hidden', 'true');
    const p = el('p', 'message-text', text);
    p.id = head.firstChild.id + '-text';
    box.setAttribute('aria-describedby', p.id);
    body.append(sign, p);
    const { row, buttons: made } = fa3.buttonRow(buttons);
    const escape = buttons.includes('Abbrechen') ? 'Abbrechen' : buttons.includes('OK') ? 'OK' : null;
    let shown = null;
    const done = (answer) => { shown.close(); resolve(answer); };
    made.forEach((b, i) => b.addEventListener('click', () => done(buttons[i])));
    box.append(head, body, row);
    shown = fa3.modal(box, escape ? () => done(escape) : null);
    made[0].focus();
  });
  fa3.inform = (text, icon) => fa3.messageBox(text, icon || 'exclamation', ['OK']);

  // "Neu": the catalogue as a list; resolves with the key chosen, or null.
  fa3.chooseNew = (catalogue) => new Promise((resolve) => {
    const box = el('div', 'box new-choice');
    box.setAttribute('role', 'dialog');
    const head = fa3.boxTitle(box, 'Neu');
    const label = el('label', 'caption-above');
    fa3.setCaption(label, fa3.parseCaption('&Neue Berechnung:'));
    label.htmlFor = 'new-list';
    const list = el('select');
    list.id = 'new-list';
    list.setAttribute('aria-label', 'Neue Berechnung');
    list.size = Math.min(catalogue.length, 15);
    for (const e of catalogue) {
      const o = el('option', '', e.title);
      o.value = e.key;
      list.appendChild(o);
    }
    list.selectedIndex = 0;
    const { row, buttons: [ok, cancel] } = fa3.buttonRow(['OK', 'Abbrechen']);
    box.append(head, label, list, row);
    let shown = null;
    const done = (key) => { shown.close(); resolve(key); };
    shown = fa3.modal(box, () => done(null));
    ok.addEventListener('click', () => done(list.value));
    cancel.addEventListener('click', () => done(null));
    list.addEventListener('dblclick', () => done(list.value));
    box.addEventListener('keydown', (ev) => {
      if (ev.key === 'Enter' && ev.target !== cancel) { ev.preventDefault(); done(list.value); }
      else if (ev.altKey && ev.key.toLowerCase() === 'n') { ev.preventDefault(); list.focus(); }
    });
    list.focus();
  });
})(window.fa3);
