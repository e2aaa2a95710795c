// The browser face of fa3: draws each form from its control table and hands
// every user action to the same form logic, compiled to WebAssembly (fa3.js).
// Nothing here computes a figure; the page only shows what the session says.
'use strict';

(function () {
  const APP_NAME = 'Finaro 3.1';
  const SETTINGS_KEY = 'fa3.settings';
  const DAMAGED_SETTINGS_KEY = 'fa3.settings.beschädigt';
  const WORK = '/work';
  const EDIT_DELAY_MS = 350;

  const KINDS = ['edit', 'static', 'result', 'button', 'droplist', 'listbox', 'checkbox', 'grid', 'progress',
    'browser', 'label', 'chart'];
  const FLAG_BITS = ['rightaligned', 'digitsonly', 'multiline', 'vscroll', 'wantreturn', 'defaultbutton', 'flat',
    'sorted', 'tabstops', 'readonly', 'border', 'closesdialog', 'typedtext'];
  const KIND_NAMES = {
    edit: 'Eingabe', static: 'Ergebnis', result: 'Ergebnis', button: 'Schaltfläche', droplist: 'Auswahlliste',
    listbox: 'Liste', checkbox: 'Kontrollkästchen', grid: 'Tabelle', progress: 'Fortschritt', browser: 'Hilfe',
    label: 'Text', chart: 'Diagramm',
  };

  const $ = (id) => document.getElementById(id);
  const el = (tag, cls, text) => {
    const e = document.createElement(tag);
    if (cls) e.className = cls;
    if (text !== undefined) e.textContent = text;
    return e;
  };

  // ---- The table as the module describes it, in one shape -------------------------------

  function kindOf(k) {
    if (typeof k === 'number') return KINDS[k] || 'static';
    const s = String(k || '').toLowerCase().replace(/[^a-z]/g, '');
    if (s === 'dropdown' || s === 'combobox' || s === 'droplist') return 'droplist';
    if (s === 'list' || s === 'listbox') return 'listbox';
    return KINDS.includes(s) ? s : 'static';
  }

  function flagName(name) {
    let s = String(name);
    if (/^k[A-Z]/.test(s)) s = s.slice(1);
    return s.toLowerCase().replace(/[^a-z]/g, '');
  }

  function flagsOf(f) {
    const out = {};
    if (typeof f === 'number') {
      FLAG_BITS.forEach((n, i) => { if (f & (1 << i)) out[n] = true; });
    } else if (Array.isArray(f)) {
      f.forEach((n) => { out[flagName(n)] = true; });
    } else if (f && typeof f === 'object') {
      for (const [n, v] of Object.entries(f)) if (v) out[flagName(n)] = true;
    }
    return out;
  }

  function rectOf(r, prefix) {
    if (!r) return { x: 0, y: 0, w: 0, h: 0 };
    const pick = (...names) => { for (const n of names) if (typeof r[n] === 'number') return r[n]; return 0; };
    if (prefix) {
      return { x: pick(prefix + 'x', prefix + 'X'), y: pick(prefix + 'y', prefix + 'Y'),
        w: pick(prefix + 'w', prefix + 'W'), h: pick(prefix + 'h', prefix + 'H') };
    }
    return { x: pick('x', 'left'), y: pick('y', 'top'), w: pick('w', 'width'), h: pick('h', 'height') };
  }

  function normaliseControl(c, index) {
    const rect = c.rect ? rectOf(c.rect) : rectOf(c);
    const lr = c.labelRect || c.label_rect;
    const labelRect = lr ? rectOf(lr) : rectOf(c, 'l');
    return {
      id: Number(c.id), index, kind: kindOf(c.kind), label: c.label || '', rect, labelRect,
      flags: flagsOf(c.flags), group: c.group,
    };
  }

  // A table from the window's own state when the module hands none (only ids and labels):
  // the controls then flow in the order they are listed.
  function tableFromState(win) {
    const controls = Object.entries(win.controls || {}).map(([id, s], i) => {
      let kind = 'result';
      if (win.lists && win.lists[id]) kind = 'droplist';
      else if (win.grids && win.grids[id]) kind = 'grid';
      else if (win.charts && win.charts[id]) kind = 'chart';
      else if ('checked' in s) kind = 'checkbox';
      else if ('position' in s) kind = 'progress';
      else if (s.label && s.label === s.text) kind = 'button';
      else if (!s.readonly) kind = 'edit';
      return { id: Number(id), index: i, kind, label: s.label || '', rect: { x: 0, y: 0, w: 0, h: 0 },
        labelRect: { x: 0, y: 0, w: 0, h: 0 }, flags: {} };
    });
    const ok = controls.find((c) => c.id === 1 && c.kind === 'button');
    return { title: win.title || '', width: 0, height: 0, defaultButton: ok ? 1 : 0, helpPage: '', controls,
      flowOnly: true };
  }

  function normaliseTable(win) {
    const t = win.table;
    if (!t || !Array.isArray(t.controls)) return tableFromState(win);
    const controls = t.controls.map(normaliseControl);
    let defaultButton = Number(t.defaultButton || 0);
    if (!defaultButton) {
      const marked = controls.find((c) => c.kind === 'button' && c.flags.defaultbutton);
      const ok = controls.find((c) => c.id === 1 && c.kind === 'button');
      defaultButton = marked ? marked.id : ok ? 1 : 0;
    }
    return { title: t.title || win.title || '', width: Number(t.width || 0), height: Number(t.height || 0),
      defaultButton, helpPage: t.helpPage || '', controls };
  }

  // ---- Captions, names and the order a reader meets the controls --------------------------

  // "Zins && &Tilgung": the text without marks, and the letter Alt moves to.
  function parseCaption(caption) {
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
  }

  function plainCaption(caption) {
    let t = parseCaption(caption).text.replace(/^[ \n]+|[ \n]+$/g, '');
    if (t.endsWith(':')) t = t.slice(0, -1);
    return t.replace(/^[ \n]+|[ \n]+$/g, '');
  }

  function neighbouringText(table, control) {
    const r = control.rect;
    let best = null;
    let bestDistance = Infinity;
    for (const c of table.controls) {
      if (c === control || !((c.kind === 'label' || c.kind === 'static') && plainCaption(c.label))) continue;
      const t = c.rect;
      const sameRow = t.y < r.y + r.h && r.y < t.y + t.h;
      const left = t.x + t.w <= r.x + 2;
      const above = t.y + t.h <= r.y + 2 && r.y - (t.y + t.h) <= 12 && t.x < r.x + r.w && r.x < t.x + t.w;
      let distance = Infinity;
      if (sameRow && left) distance = r.x - (t.x + t.w);
      else if (above) distance = 1000 + r.y - (t.y + t.h);
      if (distance < bestDistance) { bestDistance = distance; best = c; }
    }
    return best;
  }

  function accessibleName(table, control) {
    const own = plainCaption(control.label);
    if (own) return own;
    if (control.kind !== 'browser') {
      const text = neighbouringText(table, control);
      if (text) return plainCaption(text.label);
    }
    return KIND_NAMES[control.kind] || 'Feld';
  }

  function readingOrder(table) {
    const isCommand = (c) => c.kind === 'button' || c.kind === 'checkbox';
    const beside = (button) => {
      let best = null;
      let bestGap = 9;
      if (button.rect.w === 0) return null;
      for (const c of table.controls) {
        if (c === button || c.kind === 'label' || c.rect.w === 0) continue;
        const gap = button.rect.x - (c.rect.x + c.rect.w);
        const sameRow = button.rect.y >= c.rect.y && button.rect.y + button.rect.h <= c.rect.y + c.rect.h;
        if (sameRow && gap >= 0 && gap < bestGap) { best = c; bestGap = gap; }
      }
      return best;
    };
    const companions = new Map();
    const order = [];
    for (const c of table.controls) {
      const partner = c.kind === 'button' ? beside(c) : null;
      if (partner) {
        if (!companions.has(partner)) companions.set(partner, []);
        companions.get(partner).push(c);
      } else {
        order.push(c);
      }
    }
    for (let run = 0; run < order.length;) {
      let end = run;
      while (end < order.length && isCommand(order[end]) && order[end].rect.x === order[run].rect.x) ++end;
      if (end === run) { ++run; continue; }
      const sorted = order.slice(run, end).map((c, i) => [c, i])
        .sort((a, b) => a[0].rect.y - b[0].rect.y || a[1] - b[1]).map((p) => p[0]);
      order.splice(run, end - run, ...sorted);
      run = end;
    }
    const out = [];
    const put = (c) => { out.push(c); for (const k of companions.get(c) || []) put(k); };
    order.forEach(put);
    return out;
  }

  // ---- Dialog units ------------------------------------------------------------------------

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
  const px = (r, k = 1) => ({
    x: Math.round(r.x * baseUnits.x * k / 4), y: Math.round(r.y * baseUnits.y * k / 8),
    w: Math.round(r.w * baseUnits.x * k / 4), h: Math.round(r.h * baseUnits.y * k / 8),
  });
  // Below this scale a form flows in reading order instead.
  const SMALLEST_SCALE = 0.7;

  // ---- The module -------------------------------------------------------------------------

  let mod = null;
  let catalogue = [];
  let ready = false;

  // Every call into the module in turn: the forms are not reentrant.
  let queue = Promise.resolve();
  function serial(fn) {
    const run = queue.then(fn);
    queue = run.catch(() => {});
    return run;
  }

  function parseState(text) {
    if (typeof text !== 'string') return text;
    return JSON.parse(text);
  }

  function loadSettings() {
    try { return localStorage.getItem(SETTINGS_KEY) || ''; } catch (e) { return ''; }
  }
  // What the session wrote, merged key by key into what the other calculators stored.
  async function storeSettings(session) {
    try {
      const json = await session.settingsJson(loadSettings());
      if (typeof json === 'string') localStorage.setItem(SETTINGS_KEY, json);
    } catch (e) { /* a browser without storage keeps the inputs for this visit only */ }
  }

  // Damaged stored settings: kept aside (an older copy is never replaced), then
  // the page goes on with fresh ones; the module's notice says so, once.
  async function putDamagedSettingsAside(notice) {
    try {
      const text = localStorage.getItem(SETTINGS_KEY);
      if (text !== null) {
        let key = DAMAGED_SETTINGS_KEY;
        for (let k = 2; localStorage.getItem(key) !== null; ++k) key = DAMAGED_SETTINGS_KEY + '.' + k;
        localStorage.setItem(key, text);
        localStorage.removeItem(SETTINGS_KEY);
      }
    } catch (e) { /* a browser without storage has nothing to keep aside */ }
    await inform(notice);
  }

  function errorText(e) {
    if (!e) return 'Unbekannter Fehler';
    if (typeof e === 'string') return e;
    if (e.message) return e.message;
    if (mod && typeof e === 'number' && mod.getExceptionMessage) {
      try { return mod.getExceptionMessage(e).join(': '); } catch (x) { /* below */ }
    }
    return String(e);
  }

  // ---- In-page message boxes ---------------------------------------------------------------

  const ICONS = { exclamation: '⚠', information: 'ℹ', question: '?', stop: '⛔' };

  // Shows a message box in the page and resolves with the caption of the button pressed.
  function messageBox(text, icon, buttons, title) {
    return new Promise((resolve) => {
      const host = $('dialogs');
      const veil = el('div', 'veil');
      const box = el('div', 'box message');
      box.setAttribute('role', buttons.length > 1 ? 'alertdialog' : 'alertdialog');
      box.setAttribute('aria-modal', 'true');
      const head = el('div', 'box-title', title || APP_NAME);
      head.id = 'msg-title-' + Math.random().toString(36).slice(2);
      box.setAttribute('aria-labelledby', head.id);
      const body = el('div', 'message-body');
      const sign = el('span', 'message-icon icon-' + (icon || 'exclamation'), ICONS[icon] || ICONS.exclamation);
      sign.setAttribute('aria-hidden', 'true');
      const p = el('p', 'message-text', text);
      p.id = head.id + '-text';
      box.setAttribute('aria-describedby', p.id);
      body.append(sign, p);
      const row = el('div', 'box-buttons');
      const previous = document.activeElement;
      const done = (answer) => {
        veil.remove();
        document.removeEventListener('keydown', onKey, true);
        if (previous && previous.focus && document.contains(previous)) previous.focus();
        resolve(answer);
      };
      const made = buttons.map((caption, i) => {
        const b = el('button', i === 0 ? 'default' : '', caption);
        b.type = 'button';
        b.addEventListener('click', () => done(caption));
        row.appendChild(b);
        return b;
      });
      const onKey = (ev) => {
        if (!document.contains(box)) return;
        if (ev.key === 'Escape') {
          ev.preventDefault();
          ev.stopPropagation();
          done(buttons.includes('Abbrechen') ? 'Abbrechen' : buttons.includes('OK') ? 'OK' : null);
        } else if (ev.key === 'Tab') {
          const i = made.indexOf(document.activeElement);
          ev.preventDefault();
          made[(i + (ev.shiftKey ? made.length - 1 : 1)) % made.length].focus();
        }
      };
      document.addEventListener('keydown', onKey, true);
      box.append(head, body, row);
      veil.appendChild(box);
      host.appendChild(veil);
      made[0].focus();
    });
  }
  const inform = (text, icon) => messageBox(text, icon || 'exclamation', ['OK']);

  // ---- Files in and out --------------------------------------------------------------------

  function download(bytes, name, type) {
    const blob = new Blob([bytes], { type: type || 'application/octet-stream' });
    const url = URL.createObjectURL(blob);
    const a = el('a');
    a.href = url;
    a.download = name;
    a.style.display = 'none';
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }

  function pickFile(input, accept) {
    return new Promise((resolve) => {
      input.value = '';
      input.accept = accept || '';
      const onChange = () => {
        input.removeEventListener('change', onChange);
        input.removeEventListener('cancel', onCancel);
        resolve(input.files && input.files[0] ? input.files[0] : null);
      };
      const onCancel = () => {
        input.removeEventListener('change', onChange);
        input.removeEventListener('cancel', onCancel);
        resolve(null);
      };
      input.addEventListener('change', onChange);
      input.addEventListener('cancel', onCancel);
      input.click();
    });
  }

  // The user's file in the module's working folder, named as on the disk: messages
  // and the forms name it as the user knows it.
  async function writeToFs(file) {
    const bytes = new Uint8Array(await file.arrayBuffer());
    const name = file.name.replace(/[\\/]/g, '_') || 'datei';
    try { mod.FS.mkdir(WORK); } catch (e) { /* there already */ }
    mod.FS.writeFile(WORK + '/' + name, bytes);
    return name;
  }

  function readFs(path) {
    const bytes = mod.FS.readFile(path);
    try { mod.FS.unlink(path); } catch (e) { /* a file that is not there needs no tidying */ }
    return bytes;
  }

  // ---- Calculators open in the page --------------------------------------------------------

  const calcs = [];
  let active = null;
  let calcCounter = 0;
  let firstFormReadyAt = null;  // ms after the page began to load: the benchmark's figure
  const newCounters = {};

  function entryByKey(key) { return catalogue.find((e) => e.key === key); }

  function entryByFileName(name) {
    const lower = name.toLowerCase();
    return catalogue.find((e) => e.ext && lower.endsWith(e.ext.toLowerCase()));
  }

  // The file (a File the user chose) is decoded once, as the session opens;
  // nothing of it stays in the module's file system.
  async function openCalculator(key, file, fileName) {
    const entry = entryByKey(key);
    if (!entry) return null;
    return serial(async () => {
      let session;
      const openPath = file ? await writeToFs(file) : '';
      try {
        session = new mod.Session(key, loadSettings(), openPath);
      } catch (e) {
        await inform(errorText(e));
        return null;
      } finally {
        if (openPath) try { mod.FS.unlink(WORK + '/' + openPath); } catch (e) { /* gone already */ }
      }
      let state;
      try {
        state = parseState(await session.state());
        if (state.settingsNotice) await putDamagedSettingsAside(state.settingsNotice);
        // A file that is no calculation file, or a damaged one: the desktop's message, and nothing opens.
        const refused = state.openError || state.error;
        if (refused) throw new Error(refused);
      } catch (e) {
        if (session.delete) session.delete();
        await inform(errorText(e));
        return null;
      }
      const calc = {
        uid: ++calcCounter, key, entry, session, state: null, views: new Map(), seenMessages: [],
        seenPages: 0, fileName: fileName || '', pendingEdits: new Map(),
      };
      if (!fileName) {
        newCounters[key] = (newCounters[key] || 0) + 1;
        // Named as the desktop names a new document: its name and a number.
        const name = entry.document || (state.windows && state.windows[0] ? state.windows[0].title : entry.title);
        calc.docTitle = name + newCounters[key];
      } else {
        calc.docTitle = fileName;
      }
      buildTab(calc);
      calcs.push(calc);
      activate(calc);
      await applyState(calc, state);
      await storeSettings(session);
      focusFirstInput(calc.views.get(0));
      if (firstFormReadyAt === null) firstFormReadyAt = performance.now();
      return calc;
    });
  }

  function buildTab(calc) {
    const tab = el('button', 'tab');
    tab.type = 'button';
    tab.setAttribute('role', 'tab');
    tab.id = 'tab-' + calc.uid;
    tab.setAttribute('aria-controls', 'panel-' + calc.uid);
    tab.textContent = calc.docTitle;
    tab.addEventListener('click', () => activate(calc));
    const close = el('span', 'tab-close', '×');
    close.setAttribute('aria-hidden', 'true');
    close.title = 'Schließen';
    close.addEventListener('click', (ev) => { ev.stopPropagation(); closeCalculator(calc); });
    tab.appendChild(close);
    $('tabs').appendChild(tab);
    const panel = el('section', 'panel');
    panel.id = 'panel-' + calc.uid;
    panel.setAttribute('role', 'tabpanel');
    panel.setAttribute('aria-labelledby', tab.id);
    $('desk').appendChild(panel);
    calc.tab = tab;
    calc.panel = panel;
  }

  function activate(calc) {
    active = calc;
    $('start').hidden = !!calc;
    for (const c of calcs) {
      const on = c === calc;
      c.tab.setAttribute('aria-selected', on ? 'true' : 'false');
      c.tab.tabIndex = on ? 0 : -1;
      c.panel.hidden = !on;
    }
    $('cmd-save').disabled = !calc || !calc.entry.ext;
    $('cmd-close').disabled = !calc;
    if (calc) {
      const main = calc.views.get(0);
      if (main) main.layout();
    }
  }

  async function closeCalculator(calc) {
    if (calc.state && calc.state.document && calc.state.document.modified && calc.entry.ext) {
      const answer = await messageBox(
        `Die Änderungen in „${calc.docTitle}“ wurden nicht gespeichert.\n\nMöchten Sie sie jetzt speichern?`,
        'question', ['Ja', 'Nein', 'Abbrechen']);
      if (answer === 'Ja') { if (!(await saveCalculator(calc))) return; }
      else if (answer !== 'Nein') return;
    }
    await dropCalculator(calc);
  }

  async function dropCalculator(calc) {
    await serial(async () => {
      for (const v of calc.views.values()) v.dispose();
      calc.tab.remove();
      calc.panel.remove();
      try { if (calc.session.delete) calc.session.delete(); } catch (e) { /* gone already */ }
      calcs.splice(calcs.indexOf(calc), 1);
    });
    activate(calcs.length ? calcs[calcs.length - 1] : null);
  }

  async function saveCalculator(calc) {
    await flushEdits(calc);
    return serial(async () => {
      const ext = calc.entry.ext;
      let name = calc.fileName || calc.docTitle;
      if (!name.toLowerCase().endsWith(ext.toLowerCase())) name += ext;
      const path = WORK + '/' + name.replace(/[\\/]/g, '_');
      let err;
      try { err = await calc.session.save(path); } catch (e) { err = errorText(e); }
      if (err) { await inform(err); return false; }
      const bytes = readFs(path);
      download(bytes, name);
      calc.fileName = name;
      calc.docTitle = name;
      calc.tab.firstChild.nodeValue = name;
      await applyState(calc, parseState(await calc.session.state()));
      return true;
    });
  }

  async function openFromDisk() {
    const exts = catalogue.filter((e) => e.ext).map((e) => e.ext).join(',');
    const file = await pickFile($('open-file'), exts);
    if (!file) return;
    const entry = entryByFileName(file.name);
    if (!entry) {
      const dot = file.name.lastIndexOf('.');
      await inform(`Die Datei „${file.name}“ kann nicht geöffnet werden:\nFür die Endung „.${
        dot >= 0 ? file.name.slice(dot + 1) : ''}“ gibt es keinen Rechner in Finaro.`);
      return;
    }
    await openCalculator(entry.key, file, file.name);
  }

  // ---- Steps -------------------------------------------------------------------------------

  async function step(calc, text) {
    await serial(async () => {
      let state;
      try {
        state = parseState(await calc.session.step(text));
      } catch (e) {
        await inform(errorText(e), 'stop');
        return;
      }
      await applyState(calc, state);
      await storeSettings(calc.session);
      // A step the form does not take changes nothing; say why.
      if (state.error) await inform(state.error, 'stop');
    });
    const main = calc.state && calc.state.windows && calc.state.windows[0];
    // The calculator closed its own window.
    if (main && !main.open && calcs.includes(calc)) await dropCalculator(calc);
  }

  async function flushEdits(calc) {
    const edits = [...calc.pendingEdits.entries()];
    calc.pendingEdits.clear();
    for (const [, edit] of edits) {
      clearTimeout(edit.timer);
      await step(calc, edit.step);
    }
  }

  function scheduleEdit(calc, id, stepText) {
    const previous = calc.pendingEdits.get(id);
    if (previous) clearTimeout(previous.timer);
    const edit = { step: stepText };
    edit.timer = setTimeout(() => {
      if (calc.pendingEdits.get(id) !== edit) return;
      calc.pendingEdits.delete(id);
      step(calc, stepText);
    }, EDIT_DELAY_MS);
    calc.pendingEdits.set(id, edit);
  }

  async function press(calc, id) {
    await flushEdits(calc);
    const view = topView(calc);
    const control = view && view.table.controls.find((c) => c.id === id);
    // A button that asks for a file in the desktop asks here first: the file goes into
    // the module's file system and the form's file dialog returns it.
    if (control && asksForFile(control)) {
      const file = await pickFile($('choose-file'), '.xlsx,.ods,.xls');
      if (!file) return;
      await serial(async () => {
        const path = await writeToFs(file);
        await calc.session.choose(path);
      });
    }
    await step(calc, 'press:' + id);
  }

  function asksForFile(control) {
    const text = plainCaption(control.label);
    return /w(ä|ae)hlen.*\b(file|datei)\b/i.test(text) || /\b(datei|file)\b.*(öffnen|laden|einlesen|wählen)/i.test(text);
  }

  function topView(calc) {
    const st = calc.state;
    if (!st) return null;
    return calc.views.get(topIndex(st)) || calc.views.get(0);
  }

  // The window on top: the module says which (-1 when none is open).
  function topIndex(st) {
    return typeof st.top === 'number' ? st.top : lastOpen(st);
  }

  function lastOpen(st) {
    for (let i = st.windows.length - 1; i >= 0; --i) if (st.windows[i].open) return i;
    return 0;
  }

  // A state with a pending question was reached with a provisional answer: only what
  // came before the question is shown, then the user answers and the session goes on.
  async function applyState(calc, state) {
    for (;;) {
      const q = state.question;
      if (!q) {
        calc.state = state;
        renderWindows(calc);
        await showNewMessages(calc, state.messages || []);
        showNewPages(calc, state);
        await handOver(calc, state.opened || []);
        return;
      }
      const all = state.messages || [];
      let cut = all.length;
      for (let i = 0; i < all.length; ++i) {
        if (all[i].text === q.text && (all[i].answer === 'yes' || all[i].answer === 'no') &&
            i >= sharedPrefix(calc.seenMessages, all)) { cut = i + 1; break; }
      }
      await showNewMessages(calc, all.slice(0, cut));
      const answer = await messageBox(q.text, q.icon || 'question', ['Ja', 'Nein']);
      try {
        state = parseState(await calc.session.answer(answer === 'Ja'));
      } catch (e) {
        await inform(errorText(e), 'stop');
        return;
      }
    }
  }

  // What the desktop hands to another program: a file the form wrote is downloaded,
  // an address is shown (the page itself asks nothing of any address).
  async function handOver(calc, opened) {
    if (opened.length < (calc.seenOpened || 0)) calc.seenOpened = 0;
    const fresh = opened.slice(calc.seenOpened || 0);
    calc.seenOpened = opened.length;
    for (const target of fresh) {
      if (/^[a-z]+:/i.test(target) && !/^file:/i.test(target)) {
        await messageBox(target, 'information', ['OK']);
        continue;
      }
      const path = target.replace(/^file:\/\//i, '');
      try {
        download(mod.FS.readFile(path), path.split('/').pop());
      } catch (e) { /* nothing written there: nothing to hand over */ }
    }
  }

  const messageKey = (m) => m.text + '\u0000' + m.icon;

  function sharedPrefix(a, b) {
    let n = 0;
    while (n < a.length && n < b.length && messageKey(a[n]) === messageKey(b[n])) ++n;
    return n;
  }

  // The session's messages are those of the whole run, replayed; what the user has
  // seen already is not shown again.
  async function showNewMessages(calc, now) {
    const seen = calc.seenMessages;
    const fresh = sharedPrefix(seen, now) === seen.length ? now.slice(seen.length) : now;
    calc.seenMessages = now.slice();
    for (const m of fresh) {
      // Questions are answered in the page as they come (see applyState).
      if (m.answer === 'yes' || m.answer === 'no') continue;
      await messageBox(m.text, m.icon, ['OK']);
    }
  }

  // ---- Windows of a session: the calculator in its tab, secondary windows as dialogs -------

  function renderWindows(calc) {
    const st = calc.state;
    const wins = st.windows || [];
    wins.forEach((win, i) => {
      let view = calc.views.get(i);
      if (view && view.form !== win.form) { view.dispose(); calc.views.delete(i); view = null; }
      if (!win.open) {
        if (view && i > 0) { view.dispose(); calc.views.delete(i); }
        return;
      }
      if (!view) {
        view = new FormView(calc, i, win, i > 0);
        calc.views.set(i, view);
        if (i > 0) view.showAsDialog();
        else calc.panel.appendChild(view.root);
        view.update(win);
        view.layout();
        if (i > 0) focusFirstInput(view);
      } else {
        view.update(win);
      }
    });
    for (const [i, view] of [...calc.views.entries()]) {
      if (i >= wins.length) { view.dispose(); calc.views.delete(i); }
    }
    const top = topIndex(st);
    for (const [i, view] of calc.views.entries()) if (i > 0) view.setInert(top >= 0 && i !== top);
    if (calc.views.get(0)) calc.views.get(0).setInert(top > 0);
  }

  function focusFirstInput(view) {
    if (!view) return;
    let first = null;
    for (const p of view.placed) {
      const w = p.focusable;
      if (!w || w.disabled || w.tabIndex < 0) continue;
      const input = (w.tagName === 'INPUT' && !w.readOnly && w.type !== 'checkbox') ||
        (w.tagName === 'TEXTAREA' && !w.readOnly) || w.tagName === 'SELECT';
      if (input) { w.focus(); if (w.select) w.select(); return; }
      if (!first) first = w;
    }
    if (first) first.focus();
  }

  let uidCounter = 0;

  class FormView {
    constructor(calc, index, win, isDialog) {
      this.calc = calc;
      this.index = index;
      this.form = win.form;
      this.isDialog = isDialog;
      this.table = normaliseTable(win);
      this.uid = 'f' + (++uidCounter);
      this.placed = [];
      this.byId = new Map();
      this.charts = new Map();
      this.flow = !!this.table.flowOnly;
      this.root = el('div', 'form');
      this.root.dataset.form = win.form;
      this.surface = el('div', 'surface');
      this.root.appendChild(this.surface);
      this.build();
      this.onResize = () => this.layout();
      window.addEventListener('resize', this.onResize);
      this.root.addEventListener('keydown', (ev) => this.onKey(ev));
    }

    dispose() {
      window.removeEventListener('resize', this.onResize);
      for (const c of this.charts.values()) c.destroy();
      this.charts.clear();
      (this.veil || this.root).remove();
    }

    setInert(on) {
      if (on) this.root.setAttribute('inert', '');
      else this.root.removeAttribute('inert');
    }

    showAsDialog() {
      this.veil = el('div', 'veil');
      const box = el('div', 'box window');
      box.setAttribute('role', 'dialog');
      box.setAttribute('aria-modal', 'true');
      const head = el('div', 'box-title');
      const title = el('span', '', this.table.title);
      title.id = this.uid + '-title';
      box.setAttribute('aria-labelledby', title.id);
      const close = el('button', 'box-close', '×');
      close.type = 'button';
      close.setAttribute('aria-label', 'Schließen');
      close.addEventListener('click', () => step(this.calc, 'close'));
      head.append(title, close);
      box.append(head, this.root);
      this.veil.appendChild(box);
      this.box = box;
      $('dialogs').appendChild(this.veil);
    }

    build() {
      const table = this.table;
      for (const c of readingOrder(table)) {
        const name = accessibleName(table, c);
        const domId = `${this.uid}-c${c.id}-${c.index}`;
        const placed = { control: c, name, wrap: el('div', 'ctl kind-' + c.kind), widget: null, focusable: null,
          label: null, key: '' };
        placed.wrap.dataset.id = c.id;
        let w = null;
        const f = c.flags;
        switch (c.kind) {
          case 'edit':
          case 'static':
          case 'result': {
            const readOnly = c.kind !== 'edit' || f.readonly;
            const framed = c.kind !== 'static' || f.border;
            if (c.kind === 'static' && !c.label && f.border && !f.readonly) {
              w = el('div', 'frame');  // a frame around other controls
              w.setAttribute('aria-hidden', 'true');
              placed.wrap.classList.add('is-frame');
              break;
            }
            w = el(f.multiline ? 'textarea' : 'input');
            if (!f.multiline) w.type = 'text';
            w.readOnly = readOnly;
            w.spellcheck = false;
            w.autocomplete = 'off';
            if (!framed) w.classList.add('plain');
            if (f.rightaligned) w.classList.add('right');
            if (f.digitsonly) w.inputMode = 'numeric';
            if (readOnly) w.classList.add('readonly');
            if (c.kind === 'edit') {
              w.addEventListener('input', () => {
                if (f.digitsonly && /[^0-9]/.test(w.value)) w.value = w.value.replace(/[^0-9]/g, '');
                scheduleEdit(this.calc, c.id, `${c.id}=${w.value}`);
              });
              w.addEventListener('change', () => flushEdits(this.calc));
            }
            placed.focusable = w;
            break;
          }
          case 'button': {
            w = el('button', f.flat ? 'flat' : '');
            w.type = 'button';
            const cap = parseCaption(c.label);
            placed.key = cap.key;
            setCaption(w, cap);
            w.title = cap.text.replace(/\n/g, ' ');
            if (table.defaultButton && c.id === table.defaultButton) w.classList.add('default');
            w.addEventListener('click', () => press(this.calc, c.id));
            placed.focusable = w;
            break;
          }
          case 'checkbox': {
            w = el('label', 'check');
            const box = el('input');
            box.type = 'checkbox';
            box.id = domId;
            const cap = parseCaption(c.label);
            placed.key = cap.key;
            const span = el('span');
            setCaption(span, cap);
            w.append(box, span);
            box.addEventListener('click', (ev) => {
              ev.preventDefault();  // the form decides what the box shows
              press(this.calc, c.id);
            });
            placed.focusable = box;
            break;
          }
          case 'droplist': {
            if (f.typedtext) {
              w = el('input');
              w.type = 'text';
              const list = el('datalist');
              list.id = domId + '-list';
              w.setAttribute('list', list.id);
              placed.datalist = list;
              placed.wrap.appendChild(list);
              w.addEventListener('input', () => scheduleEdit(this.calc, c.id, `${c.id}=${w.value}`));
              w.addEventListener('change', () => flushEdits(this.calc));
            } else {
              w = el('select');
              w.addEventListener('change', async () => {
                await flushEdits(this.calc);
                step(this.calc, `${c.id}#${w.selectedIndex}`);
              });
            }
            placed.focusable = w;
            break;
          }
          case 'listbox': {
            w = el('select', 'lines');
            w.size = 8;
            w.addEventListener('change', async () => {
              await flushEdits(this.calc);
              step(this.calc, `${c.id}#${w.selectedIndex}`);
            });
            placed.focusable = w;
            break;
          }
          case 'grid': {
            w = el('div', 'grid');
            const tools = el('div', 'grid-tools');
            const xlsx = el('button', 'small', 'Tabelle exportieren (Excel)');
            xlsx.type = 'button';
            xlsx.addEventListener('click', () => this.exportGrid('.xlsx'));
            const csv = el('button', 'small', 'Tabelle exportieren (CSV)');
            csv.type = 'button';
            csv.addEventListener('click', () => this.exportGrid('.csv'));
            tools.append(xlsx, csv);
            const scroller = el('div', 'grid-scroll');
            scroller.tabIndex = 0;
            const t = el('table');
            t.setAttribute('aria-label', name);
            scroller.appendChild(t);
            w.append(tools, scroller);
            placed.tableEl = t;
            placed.focusable = scroller;
            break;
          }
          case 'progress': {
            w = el('progress');
            w.max = 100;
            w.value = 0;
            break;
          }
          case 'browser': {
            w = el('iframe', 'help');
            w.title = `Hilfeseite zu „${table.title}“`;
            w.setAttribute('loading', 'eager');
            break;
          }
          case 'chart': {
            w = el('div', 'chart');
            const canvas = el('canvas');
            canvas.setAttribute('role', 'img');
            canvas.setAttribute('aria-label', name);
            w.appendChild(canvas);
            placed.canvas = canvas;
            break;
          }
          case 'label':
          default: {
            w = el('div', 'label-text');
            const cap = parseCaption(c.label);
            placed.key = cap.key;
            setCaption(w, cap);
            placed.isLabel = true;
            break;
          }
        }
        placed.widget = w;
        if (w.tagName !== 'LABEL' && w.tagName !== 'DIV' && w.tagName !== 'IFRAME') w.id = domId;
        if (placed.focusable && placed.focusable !== w.querySelector?.('input')) {
          // Every control is named by its label as the desktop shows it.
          if (c.kind !== 'button' && c.kind !== 'checkbox') placed.focusable.setAttribute('aria-label', name);
        }
        if (c.kind === 'button' && plainCaption(c.label) !== parseCaption(c.label).text.trim())
          w.setAttribute('aria-label', name);
        if (c.kind === 'progress') w.setAttribute('aria-label', name);
        const captioned = c.kind === 'button' || c.kind === 'checkbox' || c.kind === 'label';
        if (!captioned && c.label && (c.labelRect.w > 0 || this.flow)) {
          const cap = parseCaption(c.label);
          const label = el('label', 'caption');
          setCaption(label, cap);
          if (placed.focusable && placed.focusable.id) label.htmlFor = placed.focusable.id;
          placed.label = label;
          placed.key = placed.key || cap.key;
        }
        // Names for the flowing layout: a field without a caption of its own shows its name.
        placed.flowName = el('span', 'flow-name', name);
        placed.flowName.setAttribute('aria-hidden', 'true');
        if (placed.key) {
          const target = placed.focusable || null;
          if (target) target.setAttribute('aria-keyshortcuts', 'Alt+' + placed.key.toUpperCase());
        }
        if (placed.label) placed.wrap.appendChild(placed.label);
        else if (!captioned && c.kind !== 'browser' && c.kind !== 'static') placed.wrap.appendChild(placed.flowName);
        placed.wrap.appendChild(w);
        this.surface.appendChild(placed.wrap);
        this.placed.push(placed);
        if (!this.byId.has(c.id)) this.byId.set(c.id, placed);
      }
    }

    // Places every control by its dialog units; the help pane takes the room beyond the form.
    layout() {
      if (!baseUnits) measureBaseUnits();
      const t = this.table;
      const host = this.isDialog ? document.documentElement : this.calc.panel;
      const avail = (this.isDialog ? window.innerWidth - 40 : (host.clientWidth || window.innerWidth) - 14);
      const full = px({ x: 0, y: 0, w: t.width, h: t.height });
      const k = full.w > avail ? avail / full.w : 1;
      const flow = this.table.flowOnly || !t.width || k < SMALLEST_SCALE;
      this.flow = flow;
      this.surface.style.fontSize = flow || k === 1 ? '' : (13 * k).toFixed(2) + 'px';
      const base = px({ x: 0, y: 0, w: t.width, h: t.height }, k);
      this.root.classList.toggle('flow', flow);
      if (flow) {
        this.surface.style.width = '';
        this.surface.style.height = '';
        for (const p of this.placed) {
          p.wrap.style.cssText = '';
          if (p.label) p.label.style.cssText = '';
          if (p.control.kind !== 'label' && !p.label && p.flowName.parentNode !== p.wrap &&
              !['button', 'checkbox', 'browser', 'static'].includes(p.control.kind)) {
            p.wrap.insertBefore(p.flowName, p.widget);
          }
        }
        return;
      }
      const pane = this.placed.find((p) => p.control.kind === 'browser');
      const paneRect = pane ? px(pane.control.rect, k) : null;
      const viewH = this.isDialog ? window.innerHeight - 120 : window.innerHeight - this.calc.panel.getBoundingClientRect().top - 12;
      const extraW = paneRect ? Math.max(avail - base.w - 4, 0) : 0;
      const extraH = paneRect ? Math.max(viewH - base.h, 0) : 0;
      const place = (dr) => {
        const r = px(dr, k);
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
        const r = place(p.control.rect);
        if (p.control.kind === 'droplist') r.h = Math.min(r.h, Math.round(baseUnits.y * k * 1.5));
        p.wrap.style.cssText = `left:${r.x}px;top:${r.y}px;width:${r.w}px;height:${r.h}px`;
        if (p.label) {
          const lr = place(p.control.labelRect);
          // The caption stands where the table puts it, relative to its control.
          p.label.style.cssText = `left:${lr.x - r.x}px;top:${lr.y - r.y}px;width:${lr.w}px;height:${lr.h}px`;
        }
        if (p.flowName.parentNode === p.wrap) p.flowName.remove();
      }
    }

    update(win) {
      const lists = win.lists || {};
      const grids = win.grids || {};
      const canvases = win.canvas || {};
      const charts = win.charts || {};
      for (const p of this.placed) {
        const c = p.control;
        const s = (win.controls || {})[c.id] || {};
        const w = p.widget;
        const enabled = s.enabled !== false;
        const pending = this.calc.pendingEdits.has(c.id);
        switch (c.kind) {
          case 'edit':
          case 'static':
          case 'result': {
            if (w.tagName !== 'INPUT' && w.tagName !== 'TEXTAREA') break;
            const text = s.text === undefined ? '' : s.text;
            // What the user is typing stays until it has reached the form.
            if (!pending && w.value !== text) w.value = text;
            if (c.kind === 'edit') {
              w.readOnly = !!s.readonly || !!c.flags.readonly;
              w.classList.toggle('readonly', w.readOnly);
            }
            w.disabled = !enabled;
            w.title = w.readOnly && text.length > 20 ? text : '';
            break;
          }
          case 'button':
            w.disabled = !enabled;
            break;
          case 'checkbox': {
            const box = p.focusable;
            box.checked = !!s.checked;
            box.disabled = !enabled;
            break;
          }
          case 'droplist': {
            const l = lists[c.id] || { entries: [], selected: -1 };
            if (p.datalist) {
              fillOptions(p.datalist, l.entries);
              if (!pending && w.value !== (s.text || '')) w.value = s.text || '';
            } else {
              fillOptions(w, l.entries);
              w.selectedIndex = l.selected;
            }
            w.disabled = !enabled;
            break;
          }
          case 'listbox': {
            const l = lists[c.id] || { entries: [], selected: -1 };
            fillOptions(w, l.entries.map((e) => e.replace(/\t/g, '    ')));
            w.selectedIndex = l.selected;
            if (l.selected < 0 && w.options.length) w.options[w.options.length - 1].scrollIntoView?.({ block: 'nearest' });
            w.disabled = !enabled;
            break;
          }
          case 'grid':
            fillGrid(p.tableEl, grids[c.id] || []);
            break;
          case 'progress':
            w.value = typeof s.position === 'number' ? s.position : Number(s.text) || 0;
            break;
          case 'browser': {
            const src = helpAddress(s.text || this.table.helpPage || '');
            if (src && w.dataset.src !== src) {
              w.dataset.src = src;
              w.src = src;
            }
            break;
          }
          case 'chart':
            this.drawChart(p, charts[c.id]);
            break;
          default:
            break;
        }
        if (canvases[c.id]) drawOps(p, canvases[c.id], px(c.rect));
      }
      if (this.box) this.box.querySelector('.box-title span').textContent = win.title || this.table.title;
    }

    drawChart(p, chart) {
      const has = chart && chart.series && chart.series.some((s) => s.points && s.points.length);
      const old = this.charts.get(p.control.id);
      const signature = JSON.stringify(chart || null);
      if (old && old.$fa3 === signature) return;
      if (old) { old.destroy(); this.charts.delete(p.control.id); }
      p.canvas.dataset.points = '0';
      if (!has || typeof Chart === 'undefined') return;
      const instance = new Chart(p.canvas, chartConfig(chart));
      instance.$fa3 = signature;
      this.charts.set(p.control.id, instance);
      p.canvas.dataset.points = String(chart.series.reduce((n, s) => n + s.points.length, 0));
      p.canvas.setAttribute('aria-label', (chart.title || p.name) + ': ' +
        chart.series.map((s) => s.name).filter(Boolean).join(', '));
    }

    async exportGrid(ext) {
      const calc = this.calc;
      await flushEdits(calc);
      await serial(async () => {
        const name = (this.table.title || 'Tabelle').replace(/[\\/:*?"<>|]/g, '_').trim() + ext;
        const path = WORK + '/' + name;
        let err;
        try { err = await calc.session.exportTable(path); } catch (e) { err = errorText(e); }
        if (err) { await inform(err); return; }
        download(readFs(path), name, ext === '.csv' ? 'text/csv' : 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet');
      });
    }

    onKey(ev) {
      // Escape closes a secondary window, as its close button does.
      if (ev.key === 'Escape' && this.isDialog && !ev.altKey && !ev.ctrlKey) {
        ev.preventDefault();
        step(this.calc, 'close');
        return;
      }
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
        if (p && p.control.flags.wantreturn) return;
      }
      if (t.tagName === 'SELECT' && t.size > 1) return;
      const def = this.table.defaultButton ? this.byId.get(this.table.defaultButton) : null;
      if (!def || def.widget.disabled) return;
      ev.preventDefault();
      if (t.tagName === 'INPUT' || t.tagName === 'TEXTAREA') t.dispatchEvent(new Event('change'));
      press(this.calc, def.control.id);
    }

    // Alt with a caption's letter: a button is pressed, a check box toggled, a field focused;
    // a text's letter moves to the next control that takes the focus.
    accessKey(i) {
      const p = this.placed[i];
      const c = p.control;
      if (c.kind === 'button') {
        if (!p.widget.disabled) { p.widget.focus(); press(this.calc, c.id); }
        return;
      }
      if (c.kind === 'checkbox') {
        if (!p.focusable.disabled) { p.focusable.focus(); press(this.calc, c.id); }
        return;
      }
      if (p.focusable && !p.focusable.disabled) { p.focusable.focus(); if (p.focusable.select) p.focusable.select(); return; }
      for (let k = i + 1; k < this.placed.length; ++k) {
        const f = this.placed[k].focusable;
        if (f && !f.disabled) { f.focus(); return; }
      }
    }
  }

  function setCaption(target, cap) {
    target.textContent = '';
    const lines = cap.text.split('\n');
    let pos = 0;
    lines.forEach((line, n) => {
      if (n) target.appendChild(el('br'));
      if (cap.keyAt >= pos && cap.keyAt < pos + line.length) {
        const at = cap.keyAt - pos;
        target.appendChild(document.createTextNode(line.slice(0, at)));
        target.appendChild(el('u', '', line[at]));
        target.appendChild(document.createTextNode(line.slice(at + 1)));
      } else {
        target.appendChild(document.createTextNode(line));
      }
      pos += line.length + 1;
    });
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

  // Where a help page of the program lies in the site: the same relative place.
  function helpAddress(location) {
    if (!location) return '';
    const loc = location.replace(/\\/g, '/');
    if (/^(https?:|mailto:)/i.test(loc)) return '';  // the page loads nothing from outside
    const m = loc.match(/(?:^|\/)((?:htmlframes|fasystem|willkommen)\/.*)$/);
    if (m) return m[1];
    if (loc.startsWith(WORK + '/')) return loc.slice(WORK.length + 1);
    return loc.startsWith('/') ? '' : loc;
  }

  // ---- Charts, painted controls and the short report ---------------------------------------

  const PALETTE = ['#1f5fbf', '#c0392b', '#2e8b57', '#d68910', '#7d3c98', '#17a589', '#5d6d7e', '#b03a2e'];

  function chartConfig(chart) {
    const kind = chart.kind || 'line';
    const bars = kind !== 'line';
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
    const stacked = kind === 'stacked bars';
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
          legend: { display: chart.series.length > 1 || !!chart.series[0]?.name },
        },
        // Figures as the program writes them: a full stop, no grouping.
        scales: {
          x: { type: bars ? 'category' : 'linear', stacked, title: { display: !!chart.x, text: chart.x },
            ticks: bars ? {} : { callback: plainTick } },
          y: { stacked, title: { display: !!chart.y, text: chart.y }, ticks: { callback: plainTick } },
        },
      },
    };
  }

  function plainTick(value) {
    return Number.isInteger(value) ? String(value) : String(Math.round(value * 1e6) / 1e6);
  }

  const SVG = 'http://www.w3.org/2000/svg';
  const PAGE_W = 4488;
  const PAGE_H = 6543;

  function svgFromOps(ops, width, height) {
    const svg = document.createElementNS(SVG, 'svg');
    svg.setAttribute('viewBox', `0 0 ${width} ${height}`);
    svg.setAttribute('xmlns', SVG);
    for (const op of ops) {
      if (op.op === 'rect') {
        const r = document.createElementNS(SVG, 'rect');
        r.setAttribute('x', Math.min(op.left, op.right));
        r.setAttribute('y', Math.min(op.top, op.bottom));
        r.setAttribute('width', Math.abs(op.right - op.left));
        r.setAttribute('height', Math.abs(op.bottom - op.top));
        r.setAttribute('fill', op.brush || '#000');
        svg.appendChild(r);
      } else {
        const t = document.createElementNS(SVG, 'text');
        t.setAttribute('x', op.x);
        t.setAttribute('y', op.y);
        t.setAttribute('dominant-baseline', 'text-before-edge');
        t.setAttribute('font-family', `'${op.face || 'Courier New'}', 'Liberation Mono', monospace`);
        t.setAttribute('font-size', Math.abs(op.height || 12));
        if (op.italic) t.setAttribute('font-style', 'italic');
        t.setAttribute('fill', op.color || '#000');
        t.setAttribute('xml:space', 'preserve');
        t.style.whiteSpace = 'pre';
        t.textContent = op.text;
        svg.appendChild(t);
      }
    }
    return svg;
  }

  function extents(ops) {
    let w = 0;
    let h = 0;
    for (const op of ops) {
      if (op.op === 'rect') { w = Math.max(w, op.left, op.right); h = Math.max(h, op.top, op.bottom); }
      else {
        w = Math.max(w, op.x + (op.text || '').length * Math.abs(op.height || 12) * 0.6);
        h = Math.max(h, op.y + Math.abs(op.height || 12) * 1.2);
      }
    }
    return { w, h };
  }

  function drawOps(p, ops, size) {
    const sig = JSON.stringify(ops);
    if (p.opsSig === sig) return;
    p.opsSig = sig;
    if (p.svg) p.svg.remove();
    const e = extents(ops);
    p.svg = svgFromOps(ops, Math.max(size.w, e.w, 1), Math.max(size.h, e.h, 1));
    p.svg.classList.add('painted');
    p.svg.setAttribute('role', 'img');
    p.svg.setAttribute('aria-label', p.name);
    p.wrap.appendChild(p.svg);
  }

  function showNewPages(calc, state) {
    const pages = state.pages || [];
    if (pages.length < calc.seenPages) calc.seenPages = 0;
    if (pages.length === calc.seenPages) return;
    const fresh = pages.slice(calc.seenPages);
    calc.seenPages = pages.length;
    const host = $('report-pages');
    host.textContent = '';
    for (const ops of fresh) {
      const e = extents(ops);
      // A printer page as the desktop's PDF has it: A4 less 10 mm margins at 600 dpi.
      const page = el('div', 'report-page');
      const svg = svgFromOps(ops, Math.max(PAGE_W, e.w), Math.max(PAGE_H, e.h));
      svg.setAttribute('role', 'img');
      svg.setAttribute('aria-label', 'Kurzbericht, Seite ' + (host.children.length + 1));
      page.appendChild(svg);
      host.appendChild(page);
    }
    $('report').hidden = false;
    document.body.classList.add('has-report');
    $('report-print').focus();
  }

  // ---- The "Neu" choice --------------------------------------------------------------------

  function fillCatalogue() {
    const list = $('catalogue');
    list.textContent = '';
    for (const e of catalogue) {
      const li = el('li');
      const b = el('button', 'entry', e.title);
      b.type = 'button';
      b.dataset.key = e.key;
      b.addEventListener('click', () => openCalculator(e.key));
      li.appendChild(b);
      list.appendChild(li);
    }
  }

  function chooseNew() {
    if (!ready) return;
    const veil = el('div', 'veil');
    const box = el('div', 'box new-choice');
    box.setAttribute('role', 'dialog');
    box.setAttribute('aria-modal', 'true');
    box.setAttribute('aria-labelledby', 'new-title');
    const head = el('div', 'box-title', 'Neu');
    head.id = 'new-title';
    const label = el('label', 'caption-above');
    setCaption(label, parseCaption('&Neue Berechnung:'));
    label.htmlFor = 'new-list';
    const list = el('select');
    list.id = 'new-list';
    list.setAttribute('aria-label', plainCaption('&Neue Berechnung:'));
    list.size = catalogue.length;
    for (const e of catalogue) {
      const o = el('option', '', e.title);
      o.value = e.key;
      list.appendChild(o);
    }
    list.selectedIndex = 0;
    const row = el('div', 'box-buttons');
    const ok = el('button', 'default', 'OK');
    ok.type = 'button';
    const cancel = el('button', '', 'Abbrechen');
    cancel.type = 'button';
    row.append(ok, cancel);
    box.append(head, label, list, row);
    veil.appendChild(box);
    $('dialogs').appendChild(veil);
    const done = (key) => {
      veil.remove();
      if (key) openCalculator(key);
    };
    ok.addEventListener('click', () => done(list.value));
    cancel.addEventListener('click', () => done(null));
    list.addEventListener('dblclick', () => done(list.value));
    box.addEventListener('keydown', (ev) => {
      if (ev.key === 'Escape') { ev.preventDefault(); done(null); }
      else if (ev.key === 'Enter' && ev.target !== cancel) { ev.preventDefault(); done(list.value); }
      else if (ev.altKey && ev.key.toLowerCase() === 'n') { ev.preventDefault(); list.focus(); }
    });
    list.focus();
  }

  // ---- Start --------------------------------------------------------------------------------

  function wireCommands() {
    $('cmd-new').addEventListener('click', chooseNew);
    $('cmd-open').addEventListener('click', () => { if (ready) openFromDisk(); });
    $('cmd-save').addEventListener('click', () => { if (active) saveCalculator(active); });
    $('cmd-close').addEventListener('click', () => { if (active) closeCalculator(active); });
    $('report-print').addEventListener('click', () => window.print());
    $('report-close').addEventListener('click', () => {
      $('report').hidden = true;
      document.body.classList.remove('has-report');
    });
    $('tabs').addEventListener('keydown', (ev) => {
      if (ev.key !== 'ArrowRight' && ev.key !== 'ArrowLeft') return;
      const i = calcs.indexOf(active);
      if (i < 0) return;
      const next = calcs[(i + (ev.key === 'ArrowRight' ? 1 : calcs.length - 1)) % calcs.length];
      activate(next);
      next.tab.focus();
    });
    // The main window's own keys, as the desktop's menu has them.
    document.addEventListener('keydown', (ev) => {
      if (!ev.ctrlKey || ev.altKey || ev.metaKey) return;
      const k = ev.key.toLowerCase();
      if (k === 'n') { ev.preventDefault(); chooseNew(); }
      else if (k === 'o') { ev.preventDefault(); if (ready) openFromDisk(); }
      else if (k === 's' && active && active.entry.ext) { ev.preventDefault(); saveCalculator(active); }
    });
  }

  async function start() {
    wireCommands();
    measureBaseUnits();
    const status = $('start-loading');
    try {
      if (typeof window.fa3Module !== 'function') throw new Error('fa3.js fehlt');
      mod = await window.fa3Module();
      catalogue = JSON.parse(await mod.formsJson()).map((e) => ({
        key: e.key, title: e.title, document: e.document || '', ext: e.ext || '', filter: e.filter || '',
      }));
    } catch (e) {
      status.textContent = 'Das Rechenwerk konnte nicht geladen werden: ' + errorText(e);
      status.classList.add('error');
      return;
    }
    fillCatalogue();
    status.textContent = '';
    status.hidden = true;
    ready = true;
    document.body.dataset.ready = 'true';
    // "#annuity" in the address opens that calculator at once.
    const wanted = decodeURIComponent(location.hash.slice(1));
    if (wanted && entryByKey(wanted)) await openCalculator(wanted);
  }

  // What tests and the benchmark read.
  window.fa3Page = {
    get ready() { return ready; },
    get calculators() { return calcs.map((c) => ({ key: c.key, title: c.docTitle, state: c.state })); },
    get active() { return active ? active.uid : null; },
    get firstFormReadyAt() { return firstFormReadyAt; },
    idle: () => queue.then(() => new Promise((r) => setTimeout(r, 0))).then(() => queue),
    openCalculator,
  };

  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', start);
  else start();
})();
