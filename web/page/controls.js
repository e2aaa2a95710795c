// One control of a form as an HTML control, and how it shows the state the
// session describes. A control's steps are fa3calc's: "id=text", "id#index",
// "press:id".
'use strict';
(function (fa3) {
  const { el } = fa3;

  // Where a help page of the program lies in the site: the same relative place.
  function helpAddress(location) {
    const loc = location.replace(/\\/g, '/');
    if (/^(https?:|mailto:)/i.test(loc)) return '';  // the page loads nothing from outside
    const m = loc.match(/(?:^|\/)((?:htmlframes|fasystem|willkommen)\/.*)$/);
    if (m) return m[1];
    if (loc.startsWith(fa3.WORK + '/')) return loc.slice(fa3.WORK.length + 1);
    return loc.startsWith('/') ? '' : loc;
  }

  function fillOptions(select, entries) {
    const now = [...select.children].map((o) => o.value);
    if (now.length === entries.length && now.every((v, i) => v === entries[i])) return;
    select.textContent = '';
    for (const e of entries) {
      const o = el('option', '', e);
      o.value = e;
      select.appendChild(o);
    }
  }

  function fillGrid(table, rows) {
    const signature = JSON.stringify(rows);
    if (table.dataset.sig === signature) return;
    table.dataset.sig = signature;
    table.textContent = '';
    if (!rows.length) return;
    // Row 0 is the grid's header, as on the desktop.
    const head = el('thead');
    const hr = el('tr');
    for (const cell of rows[0]) {
      const th = el('th', '', cell);
      th.scope = 'col';
      hr.appendChild(th);
    }
    head.appendChild(hr);
    const body = el('tbody');
    for (let r = 1; r < rows.length; ++r) {
      const tr = el('tr');
      for (const cell of rows[r]) tr.appendChild(el('td', /^-?[0-9.,]+( ?%)?$/.test(cell) ? 'num' : '', cell));
      body.appendChild(tr);
    }
    table.append(head, body);
  }

  // A selection sends the choice made, even when a text typed before it reaches the form first.
  function onSelect(view, c, w) {
    w.addEventListener('change', () => {
      const index = w.selectedIndex;
      fa3.calcs.flushEdits(view.calc).then(() => fa3.calcs.step(view.calc, `${c.id}#${index}`));
    });
  }

  function textField(view, c, placed) {
    const f = c.flags;
    const readOnly = c.kind !== 'edit' || f.readOnly;
    const framed = c.kind !== 'static' || f.border;
    const w = el(f.multiLine ? 'textarea' : 'input');
    if (!f.multiLine) w.type = 'text';
    w.readOnly = readOnly;
    w.spellcheck = false;
    w.autocomplete = 'off';
    if (!framed) w.classList.add('plain');
    if (f.rightAligned) w.classList.add('right');
    if (f.digitsOnly) w.inputMode = 'decimal';
    if (readOnly) w.classList.add('readonly');
    if (c.kind === 'edit') {
      // What was typed goes to the form as typed: the form reads it by the program's one rule.
      w.addEventListener('input', () => fa3.calcs.scheduleEdit(view.calc, c.id, `${c.id}=${w.value}`));
      w.addEventListener('change', () => fa3.calcs.flushEdits(view.calc));
    }
    placed.focusable = w;
    return w;
  }

  // The HTML for control c (at index in the table), named name.
  fa3.makeControl = (view, c, index, name) => {
    const domId = `${view.uid}-c${c.id}-${index}`;
    const placed = { control: c, index, name, wrap: el('div', 'ctl kind-' + c.kind), widget: null, focusable: null,
      label: null, key: '' };
    placed.wrap.dataset.id = c.id;
    const f = c.flags;
    let w = null;
    switch (c.kind) {
      case 'edit':
      case 'result':
      case 'static':
        if (c.kind === 'static' && !c.label && f.border && !f.readOnly) {
          w = el('div', 'frame');  // a frame around other controls
          w.setAttribute('aria-hidden', 'true');
          placed.wrap.classList.add('is-frame');
        } else {
          w = textField(view, c, placed);
        }
        break;
      case 'button': {
        w = el('button', f.flat ? 'flat' : '');
        w.type = 'button';
        const cap = fa3.parseCaption(c.label);
        placed.key = cap.key;
        fa3.setCaption(w, cap);
        if (view.table.defaultButton && c.id === view.table.defaultButton) w.classList.add('default');
        w.addEventListener('click', () => fa3.calcs.press(view.calc, c.id));
        placed.focusable = w;
        break;
      }
      case 'checkbox': {
        w = el('label', 'check');
        const box = el('input');
        box.type = 'checkbox';
        box.id = domId;
        const cap = fa3.parseCaption(c.label);
        placed.key = cap.key;
        const span = el('span');
        fa3.setCaption(span, cap);
        w.append(box, span);
        box.addEventListener('click', (ev) => {
          ev.preventDefault();  // the form decides what the box shows
          fa3.calcs.press(view.calc, c.id);
        });
        placed.focusable = box;
        break;
      }
      case 'droplist':
        if (f.typedText) {
          w = el('input');
          w.type = 'text';
          const list = el('datalist');
          list.id = domId + '-list';
          w.setAttribute('list', list.id);
          placed.datalist = list;
          placed.wrap.appendChild(list);
          w.addEventListener('input', () => fa3.calcs.scheduleEdit(view.calc, c.id, `${c.id}=${w.value}`));
          w.addEventListener('change', () => fa3.calcs.flushEdits(view.calc));
        } else {
          w = el('select');
          onSelect(view, c, w);
        }
        placed.focusable = w;
        break;
      case 'listbox':
        w = el('select', 'lines');
        w.size = 8;
        onSelect(view, c, w);
        placed.focusable = w;
        break;
      case 'grid': {
        w = el('div', 'grid');
        const tools = el('div', 'grid-tools');
        for (const [caption, ext] of [['Tabelle exportieren (Excel)', '.xlsx'], ['Tabelle exportieren (CSV)', '.csv']]) {
          const b = el('button', 'small', caption);
          b.type = 'button';
          b.addEventListener('click', () => fa3.calcs.exportGrid(view.calc, view.table.title, ext));
          tools.appendChild(b);
        }
        const scroller = el('div', 'grid-scroll');
        scroller.tabIndex = 0;
        scroller.setAttribute('role', 'region');
        const t = el('table');
        scroller.appendChild(t);
        w.append(tools, scroller);
        placed.tableEl = t;
        placed.focusable = scroller;
        break;
      }
      case 'progress':
        w = el('progress');
        w.max = 100;
        w.value = 0;
        break;
      case 'browser':
        w = el('iframe', 'help');
        w.title = `Hilfeseite zu „${view.table.title}“`;
        break;
      case 'chart': {
        w = el('div', 'chart');
        const canvas = el('canvas');
        canvas.setAttribute('role', 'img');
        w.appendChild(canvas);
        placed.canvas = canvas;
        break;
      }
      default: {  // a label
        w = el('div', 'label-text');
        const cap = fa3.parseCaption(c.label);
        placed.key = cap.key;
        fa3.setCaption(w, cap);
        placed.isLabel = true;
        break;
      }
    }
    placed.widget = w;
    if (['INPUT', 'TEXTAREA', 'SELECT', 'BUTTON', 'PROGRESS'].includes(w.tagName)) w.id = domId;
    const captioned = c.kind === 'button' || c.kind === 'checkbox' || c.kind === 'label';
    if (!captioned && c.label && c.labelRect && c.labelRect.w > 0) {
      const cap = fa3.parseCaption(c.label);
      const label = el('label', 'caption');
      fa3.setCaption(label, cap);
      if (placed.focusable && placed.focusable.id) label.htmlFor = placed.focusable.id;
      placed.label = label;
      placed.key = placed.key || cap.key;
      placed.wrap.appendChild(label);
    }
    if (placed.key && placed.focusable) placed.focusable.setAttribute('aria-keyshortcuts', 'Alt+' + placed.key.toUpperCase());
    // A flowing form shows each field's name where it has no caption of its own.
    placed.flowName = el('span', 'flow-name', name);
    placed.flowName.setAttribute('aria-hidden', 'true');
    if (!placed.label && !captioned && c.kind !== 'browser' && c.kind !== 'static') placed.wrap.appendChild(placed.flowName);
    placed.wrap.appendChild(w);
    setName(placed, name);
    return placed;
  };

  // Every control is named as the desktop names it ("Hilfe zu Kreditvolumen",
  // "Monatsrate, Angebot 2 (Bank B)").
  function setName(p, name) {
    p.name = name;
    const c = p.control;
    const target = c.kind === 'grid' ? p.tableEl : c.kind === 'chart' ? p.canvas : c.kind === 'checkbox' ? p.focusable :
      c.kind === 'progress' ? p.widget : p.focusable;
    if (target) target.setAttribute('aria-label', name);
    if (c.kind === 'grid') p.focusable.setAttribute('aria-label', name);
    // A card's own names drop the column's part, which heads the card.
    if (!(p.column >= 0) && p.flowName.textContent !== name) p.flowName.textContent = name;
  }

  // Shows window win's state of the control.
  fa3.updateControl = (view, p, win) => {
    const c = p.control;
    const s = win.controls[c.id];
    const w = p.widget;
    const pending = view.calc.pendingEdits.has(c.id);
    const name = win.names[p.index];
    if (name !== p.name) setName(p, name);
    switch (c.kind) {
      case 'edit':
      case 'static':
      case 'result': {
        if (w.tagName !== 'INPUT' && w.tagName !== 'TEXTAREA') break;
        const readOnly = c.kind !== 'edit' || s.readonly || c.flags.readOnly;
        // What the user is typing stays until it has reached the form.
        const text = readOnly ? fa3.shownPath(s.text) : s.text;
        if (!pending && w.value !== text) w.value = text;
        if (c.kind === 'edit') {
          w.readOnly = readOnly;
          w.classList.toggle('readonly', readOnly);
        }
        w.disabled = !s.enabled;
        w.title = w.readOnly && text.length > 20 ? text : '';
        break;
      }
      case 'button':
        w.disabled = !s.enabled;
        break;
      case 'checkbox':
        p.focusable.checked = s.checked;
        p.focusable.disabled = !s.enabled;
        break;
      case 'droplist': {
        const l = win.lists[c.id];
        if (p.datalist) {
          fillOptions(p.datalist, l.entries);
          if (!pending && w.value !== s.text) w.value = s.text;
        } else {
          fillOptions(w, l.entries);
          w.selectedIndex = l.selected;
        }
        w.disabled = !s.enabled;
        break;
      }
      case 'listbox': {
        const l = win.lists[c.id];
        fillOptions(w, l.entries.map((e) => e.replace(/\t/g, '    ')));
        w.selectedIndex = l.selected;
        if (l.selected < 0 && w.options.length) w.options[w.options.length - 1].scrollIntoView({ block: 'nearest' });
        w.disabled = !s.enabled;
        break;
      }
      case 'grid':
        fillGrid(p.tableEl, win.grids[c.id]);
        break;
      case 'progress':
        w.value = s.position;
        break;
      case 'browser': {
        const src = helpAddress(s.text || view.table.helpPage);
        if (src && w.dataset.src !== src) {
          w.dataset.src = src;
          w.src = src;
        }
        break;
      }
      case 'chart': {
        const chart = fa3.drawChart(p.canvas, view.charts.get(c.id), win.charts[c.id], p.name);
        if (chart) view.charts.set(c.id, chart);
        else view.charts.delete(c.id);
        break;
      }
      default:
        break;
    }
    if (win.canvas[c.id]) fa3.drawOps(p, win.canvas[c.id], fa3.px(c));
  };

  fa3.FormView.prototype.update = function (win) {
    this.win = win;
    for (const p of this.placed) fa3.updateControl(this, p, win);
    this.nameCards();
    if (this.box) this.box.querySelector('.box-heading').textContent = win.title;
  };
})(window.fa3);
