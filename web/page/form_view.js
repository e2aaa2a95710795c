// Drawing a form: each control of its table placed by its dialog units, or,
// on a narrow screen, flowing in reading order with its name shown; names
// and reading order are the module's (the same as the desktop's).
'use strict';
(function (fa3) {
  const { el } = fa3;
  // Below this scale a form flows in reading order instead.
  const SMALLEST_SCALE = 0.7;

  // The dialog base units of the page's form font, measured as the desktop measures them.
  let baseUnits = null;
  function measureBaseUnits() {
    const probe = el('span', 'form-font', 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz');
    probe.style.cssText = 'position:absolute;visibility:hidden;white-space:nowrap;line-height:normal';
    document.body.appendChild(probe);
    const box = probe.getBoundingClientRect();
    probe.remove();
    baseUnits = { x: Math.max((box.width / 26 + 1) / 2, 5), y: Math.max(box.height, 12) };
  }
  // Pixels of a rectangle in dialog units, at a scale below 1 where the window is narrower than the form.
  fa3.px = (r, k = 1) => {
    if (!baseUnits) measureBaseUnits();
    return {
      x: Math.round(r.x * baseUnits.x * k / 4), y: Math.round(r.y * baseUnits.y * k / 8),
      w: Math.round(r.w * baseUnits.x * k / 4), h: Math.round(r.h * baseUnits.y * k / 8),
    };
  };

  let uidCounter = 0;

  class FormView {
    // calc: the calculator (its steps go through fa3.calcs); win: the window as the session describes it.
    constructor(calc, index, win, isDialog) {
      this.calc = calc;
      this.index = index;
      this.form = win.form;
      this.isDialog = isDialog;
      this.table = win.table;
      this.uid = 'f' + (++uidCounter);
      this.placed = [];
      this.byId = new Map();
      this.charts = new Map();
      this.flow = false;
      this.root = el('div', 'form');
      this.root.dataset.form = win.form;
      this.surface = el('div', 'surface');
      this.root.appendChild(this.surface);
      this.build(win);
      this.onResize = () => this.layout();
      window.addEventListener('resize', this.onResize);
      this.root.addEventListener('keydown', (ev) => this.onKey(ev));
    }

    dispose() {
      window.removeEventListener('resize', this.onResize);
      for (const c of this.charts.values()) c.destroy();
      this.charts.clear();
      if (this.shown) this.shown.close();
      else this.root.remove();
    }

    setInert(on) {
      if (on) this.root.setAttribute('inert', '');
      else this.root.removeAttribute('inert');
    }

    // A secondary window: a modal dialog over the calculator; Escape and its
    // close button close it as the desktop's close button does.
    showAsDialog() {
      const box = el('div', 'box window');
      box.setAttribute('role', 'dialog');
      const head = fa3.boxTitle(box, this.table.title);
      const close = el('button', 'box-close', '×');
      close.type = 'button';
      close.setAttribute('aria-label', 'Schließen');
      close.addEventListener('click', () => fa3.calcs.step(this.calc, 'close'));
      head.appendChild(close);
      box.append(head, this.root);
      if (this.form === 'guide') box.appendChild(fa3.templateLinks());
      this.box = box;
      this.shown = fa3.modal(box, () => fa3.calcs.step(this.calc, 'close'));
    }

    build(win) {
      this.win = win;
      const table = this.table;
      const rowLabels = fa3.rowLabels(table, win.columns);
      for (const index of win.order) {
        const c = table.controls[index];
        const placed = fa3.makeControl(this, c, index, win.names[index]);
        placed.column = win.columns[index];
        if (rowLabels.has(index)) placed.wrap.classList.add('row-label');
        this.placed.push(placed);
        if (!this.byId.has(c.id)) this.byId.set(c.id, placed);
      }
      this.arrange(false);
    }

    // The controls in the surface: in reading order, and in a flowing form one
    // card per column (an offer), headed by its name.
    arrange(cards) {
      this.surface.textContent = '';
      const cardOf = new Map();
      for (const p of this.placed) {
        if (!cards || p.column < 0) { this.surface.appendChild(p.wrap); continue; }
        let card = cardOf.get(p.column);
        if (!card) {
          card = el('section', 'offer-card');
          card.dataset.column = p.column;
          const heading = el('h3', 'offer-heading');
          heading.id = `${this.uid}-card${p.column}`;
          card.setAttribute('aria-labelledby', heading.id);
          card.appendChild(heading);
          cardOf.set(p.column, card);
          this.surface.appendChild(card);
        }
        card.appendChild(p.wrap);
      }
      this.cards = cards;
      this.nameCards();
    }

    // A card is headed as the module heads its column ("Angebot 2 (Bank B)"),
    // and within it each field shows its name under that heading ("Monatsrate").
    nameCards() {
      const win = this.win;
      if (!this.cards || !win) return;
      for (const card of this.surface.querySelectorAll('.offer-card')) {
        const heading = card.querySelector('h3');
        const text = win.columnHeadings[Number(card.dataset.column)];
        if (heading.textContent !== text) heading.textContent = text;
      }
      for (const p of this.placed) {
        const own = win.namesInColumn[p.index];
        if (p.column >= 0 && p.flowName.textContent !== own) p.flowName.textContent = own;
      }
    }

    // Places every control by its dialog units; the help pane takes the room beyond the form.
    layout() {
      const t = this.table;
      const avail = this.isDialog ? window.innerWidth - 40 : (this.calc.panel.clientWidth || window.innerWidth) - 14;
      const full = fa3.px({ x: 0, y: 0, w: t.width, h: t.height });
      const k = full.w > avail ? avail / full.w : 1;
      const flow = k < SMALLEST_SCALE;
      if (flow !== this.flow || this.cards === undefined) this.arrange(flow);
      this.flow = flow;
      this.surface.style.fontSize = flow || k === 1 ? '' : (13 * k).toFixed(2) + 'px';
      this.root.classList.toggle('flow', flow);
      if (flow) {
        this.surface.style.width = '';
        this.surface.style.height = '';
        for (const p of this.placed) {
          p.wrap.style.cssText = '';
          if (p.label) p.label.style.cssText = '';
        }
        return;
      }
      const base = fa3.px({ x: 0, y: 0, w: t.width, h: t.height }, k);
      const pane = this.placed.find((p) => p.control.kind === 'browser');
      const paneRect = pane ? fa3.px(pane.control, k) : null;
      const viewH = this.isDialog ? window.innerHeight - 120 : window.innerHeight - this.calc.panel.getBoundingClientRect().top - 12;
      const extraW = paneRect ? Math.max(avail - base.w - 4, 0) : 0;
      const extraH = paneRect ? Math.max(viewH - base.h, 0) : 0;
      const place = (dr) => {
        const r = fa3.px(dr, k);
        if (!paneRect) return r;
        if (r.x === paneRect.x && r.y === paneRect.y && r.w === paneRect.w && r.h === paneRect.h)
          return { x: r.x, y: r.y, w: r.w + extraW, h: r.h + extraH };
        if (r.x >= paneRect.x + paneRect.w) r.x += extraW;
        if (r.y >= paneRect.y + paneRect.h) r.y += extraH;
        return r;
      };
      this.surface.style.width = base.w + extraW + 'px';
      this.surface.style.height = base.h + extraH + 'px';
      for (const p of this.placed) {
        const r = place(p.control);
        if (p.control.kind === 'droplist') r.h = Math.min(r.h, Math.round(baseUnits.y * k * 1.5));
        p.wrap.style.cssText = `left:${r.x}px;top:${r.y}px;width:${r.w}px;height:${r.h}px`;
        if (p.label) {
          const lr = place(p.control.labelRect);
          // The caption stands where the table puts it, relative to its control.
          p.label.style.cssText = `left:${lr.x - r.x}px;top:${lr.y - r.y}px;width:${lr.w}px;height:${lr.h}px`;
        }
      }
    }

    onKey(ev) {
      if (ev.altKey && !ev.ctrlKey && !ev.metaKey && ev.key && ev.key.length === 1) {
        const key = ev.key.toLowerCase();
        const i = this.placed.findIndex((p) => p.key === key);
        if (i < 0) return;
        ev.preventDefault();
        ev.stopPropagation();
        this.accessKey(i);
        return;
      }
      const enter = ev.key === 'Enter' && !ev.altKey && !ev.ctrlKey && !ev.metaKey && !ev.shiftKey;
      if (!enter) return;
      const t = ev.target;
      if (t.tagName === 'BUTTON') return;  // a focused button presses itself
      if (t.tagName === 'TEXTAREA') {
        const p = this.placed.find((q) => q.focusable === t);
        if (p && p.control.flags.wantReturn) return;
      }
      if (t.tagName === 'SELECT' && t.size > 1) return;
      const def = this.table.defaultButton ? this.byId.get(this.table.defaultButton) : null;
      if (!def || def.widget.disabled) return;
      ev.preventDefault();
      fa3.calcs.press(this.calc, def.control.id);
    }

    // Alt with a caption's letter: a button is pressed, a check box toggled, a field focused;
    // a text's letter moves to the next control that takes the focus.
    accessKey(i) {
      const p = this.placed[i];
      const c = p.control;
      if (c.kind === 'button' || c.kind === 'checkbox') {
        if (!p.focusable.disabled) { p.focusable.focus(); fa3.calcs.press(this.calc, c.id); }
        return;
      }
      if (p.focusable && !p.focusable.disabled) { p.focusable.focus(); if (p.focusable.select) p.focusable.select(); return; }
      for (let k = i + 1; k < this.placed.length; ++k) {
        const f = this.placed[k].focusable;
        if (f && !f.disabled) { f.focus(); return; }
      }
    }

    // The first field that takes input, else the first control that takes the focus.
    focusFirst() {
      let first = null;
      for (const p of this.placed) {
        const w = p.focusable;
        if (!w || w.disabled || w.tabIndex < 0) continue;
        const input = (w.tagName === 'INPUT' && !w.readOnly && w.type !== 'checkbox') ||
          (w.tagName === 'TEXTAREA' && !w.readOnly) || w.tagName === 'SELECT';
        if (input) { w.focus(); if (w.select) w.select(); return; }
        if (!first) first = w;
      }
      if (first) first.focus();
    }
  }

  // The texts that head a row of columned controls: on a narrow screen each
  // control shows its own name in its card, and these go.
  fa3.rowLabels = (table, columns) => {
    const out = new Set();
    table.controls.forEach((c, i) => {
      if (columns[i] >= 0 || (c.kind !== 'label' && c.kind !== 'static') || !c.label) return;
      const heads = table.controls.some((d, j) => columns[j] >= 0 && d.y < c.y + c.h && c.y < d.y + d.h && d.x >= c.x + c.w);
      if (heads) out.add(i);
    });
    return out;
  };

  fa3.FormView = FormView;
})(window.fa3);
