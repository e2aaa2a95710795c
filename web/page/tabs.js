// The catalogue on the start page and one tab per open calculator: a button
// that shows its document's name (the number or ending that tells two of one
// type apart always visible) and, beside it, a close button of its own.
'use strict';
(function (fa3) {
  const { el, $ } = fa3;

  fa3.fillCatalogue = () => {
    const list = $('catalogue');
    list.textContent = '';
    for (const e of fa3.catalogue) {
      const li = el('li');
      const b = el('button', 'entry', e.title);
      b.type = 'button';
      b.dataset.key = e.key;
      b.addEventListener('click', () => fa3.calcs.open(e.key));
      li.appendChild(b);
      list.appendChild(li);
    }
  };

  // "Annuitätendarlehen12" as "Annuitätendarlehen" and "12", "Kredit.anu" as "Kredit" and ".anu":
  // the first part may be shortened, never the second.
  function titleParts(title) {
    const m = /^(.*?)(\d+|\.[^.]+)$/.exec(title);
    return m && m[1] ? [m[1], m[2]] : [title, ''];
  }

  function setTitle(calc) {
    const [stem, tail] = titleParts(calc.docTitle);
    calc.tabStem.textContent = stem;
    calc.tabTail.textContent = tail;
    calc.tabClose.setAttribute('aria-label', `„${calc.docTitle}“ schließen`);
    calc.tabClose.title = 'Schließen';
  }

  fa3.tabs = {
    add(calc) {
      const item = el('li', 'tab-item');
      const tab = el('button', 'tab');
      tab.type = 'button';
      tab.id = 'tab-' + calc.sid;
      tab.setAttribute('aria-controls', 'panel-' + calc.sid);
      calc.tabStem = el('span', 'tab-stem');
      calc.tabTail = el('span', 'tab-tail');
      tab.append(calc.tabStem, calc.tabTail);
      tab.addEventListener('click', () => fa3.calcs.activate(calc));
      const close = el('button', 'tab-close', '×');
      close.type = 'button';
      close.addEventListener('click', () => fa3.calcs.close(calc));
      item.append(tab, close);
      $('tabs').appendChild(item);
      const panel = el('section', 'panel');
      panel.id = 'panel-' + calc.sid;
      panel.setAttribute('aria-labelledby', tab.id);
      $('desk').appendChild(panel);
      calc.tab = tab;
      calc.tabItem = item;
      calc.tabClose = close;
      calc.panel = panel;
      setTitle(calc);
    },

    retitle: setTitle,

    remove(calc) {
      calc.tabItem.remove();
      calc.panel.remove();
    },

    select(calc, calcs) {
      for (const c of calcs) {
        const on = c === calc;
        if (on) c.tab.setAttribute('aria-current', 'page');
        else c.tab.removeAttribute('aria-current');
        c.panel.hidden = !on;
      }
    },

    // Arrow keys move along the tabs.
    wire() {
      $('tabs').addEventListener('keydown', (ev) => {
        if ((ev.key !== 'ArrowRight' && ev.key !== 'ArrowLeft') || !ev.target.classList.contains('tab')) return;
        const calcs = fa3.calcs.list;
        const i = calcs.indexOf(fa3.calcs.active);
        if (i < 0) return;
        const next = calcs[(i + (ev.key === 'ArrowRight' ? 1 : calcs.length - 1)) % calcs.length];
        fa3.calcs.activate(next);
        next.tab.focus();
      });
    },
  };

  // While a step runs long: how far it is, and "Abbrechen".
  fa3.busy = {
    show() {
      $('busy').hidden = false;
    },
    hide() {
      $('busy').hidden = true;
      $('busy-progress').removeAttribute('value');
    },
    progress(position) {
      $('busy-progress').value = position;
    },
    wire() {
      $('busy-cancel').addEventListener('click', () => fa3.calcs.cancel());
    },
  };
})(window.fa3);
