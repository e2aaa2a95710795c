// The page's start: the worker, the catalogue, the header's commands, a
// shared link, the settings, and what tests and the benchmark read.
'use strict';
(function (fa3) {
  const { el, $ } = fa3;
  let ready = false;

  // ---- "Link teilen": the form and its inputs in the address's #fragment ----
  // (a fragment never reaches a server).

  // The steps that set the main window's inputs as they stand: choices first, since they
  // may change which fields take input.
  function inputSteps(win) {
    const choices = [];
    const texts = [];
    for (const c of win.table.controls) {
      const s = win.controls[c.id];
      if (!s.enabled) continue;
      if (c.kind === 'droplist' && c.flags.typedText) texts.push(`${c.id}=${s.text}`);
      else if (c.kind === 'droplist') choices.push(`${c.id}#${win.lists[c.id].selected}`);
      else if (c.kind === 'edit' && !s.readonly && !c.flags.readOnly) texts.push(`${c.id}=${s.text}`);
    }
    return [...new Set([...choices, ...texts])];
  }

  function shareLink(calc) {
    const params = new URLSearchParams();
    params.set('rechner', calc.key);
    for (const s of inputSteps(calc.state.windows[0])) params.append('s', s);
    return location.href.replace(/#.*$/, '') + '#' + params.toString();
  }

  async function share() {
    const calc = fa3.calcs.active;
    if (!calc) return;
    await fa3.calcs.flushEdits(calc);
    const link = shareLink(calc);
    let copied = false;
    try {
      await navigator.clipboard.writeText(link);
      copied = true;
    } catch (e) { /* shown below to copy by hand */ }
    const box = el('div', 'box share');
    box.setAttribute('role', 'dialog');
    const head = fa3.boxTitle(box, 'Link teilen');
    const p = el('p', '', copied ? 'Der Link ist in die Zwischenablage kopiert. Er enthält den Rechner und die Eingaben:'
      : 'Kopieren Sie diesen Link. Er enthält den Rechner und die Eingaben:');
    p.id = head.firstChild.id + '-text';
    const field = el('input', 'share-link');
    field.type = 'text';
    field.readOnly = true;
    field.value = link;
    field.setAttribute('aria-label', 'Link');
    const { row, buttons: [ok] } = fa3.buttonRow(['OK']);
    box.append(head, p, field, row);
    let shown = null;
    const done = () => shown.close();
    shown = fa3.modal(box, done);
    ok.addEventListener('click', done);
    field.focus();
    field.select();
  }

  // "#rechner=annuity&s=1004%3D180000…" opens that calculator with those inputs; "#annuity" opens it.
  async function openFromAddress() {
    const hash = location.hash.slice(1);
    if (!hash) return;
    if (!hash.includes('=')) {
      const key = decodeURIComponent(hash);
      if (fa3.calcs.entryByKey(key)) await fa3.calcs.open(key);
      return;
    }
    const params = new URLSearchParams(hash);
    const calc = await fa3.calcs.open(params.get('rechner') || '');
    if (!calc) return;
    for (const s of params.getAll('s')) {
      if (/^\d+(=|#\d+$)/.test(s)) await fa3.calcs.step(calc, s);
    }
  }

  // ---- "Einstellungen" ----

  function settings() {
    const box = el('div', 'box settings');
    box.setAttribute('role', 'dialog');
    const head = fa3.boxTitle(box, 'Einstellungen');
    const label = el('label', 'check');
    const german = el('input');
    german.type = 'checkbox';
    german.checked = fa3.germanFigures();
    label.append(german, el('span', '', 'Zahlen im deutschen Format anzeigen (1.510,42)'));
    const { row, buttons: [ok, cancel] } = fa3.buttonRow(['OK', 'Abbrechen']);
    box.append(head, label, row);
    let shown = null;
    shown = fa3.modal(box, () => shown.close());
    ok.addEventListener('click', () => {
      fa3.setGermanFigures(german.checked);
      shown.close();
      fa3.calcs.redraw();
    });
    cancel.addEventListener('click', () => shown.close());
    german.focus();
  }

  // ---- Commands ----

  async function chooseNew() {
    if (!ready) return;
    const key = await fa3.chooseNew(fa3.catalogue);
    if (key) await fa3.calcs.open(key);
  }

  function wireCommands() {
    $('cmd-new').addEventListener('click', chooseNew);
    $('cmd-open').addEventListener('click', () => { if (ready) fa3.calcs.openFromDisk(); });
    $('cmd-save').addEventListener('click', () => { if (fa3.calcs.active) fa3.calcs.save(fa3.calcs.active); });
    $('cmd-close').addEventListener('click', () => { if (fa3.calcs.active) fa3.calcs.close(fa3.calcs.active); });
    $('cmd-share').addEventListener('click', share);
    $('cmd-settings').addEventListener('click', settings);
    fa3.tabs.wire();
    fa3.busy.wire();
    fa3.wireReport();
    // The main window's own keys, as the desktop's menu has them.
    document.addEventListener('keydown', (ev) => {
      if (!ev.ctrlKey || ev.altKey || ev.metaKey) return;
      const k = ev.key.toLowerCase();
      const active = fa3.calcs.active;
      if (k === 'n') { ev.preventDefault(); chooseNew(); }
      else if (k === 'o') { ev.preventDefault(); if (ready) fa3.calcs.openFromDisk(); }
      else if (k === 's' && active && active.entry.ext) { ev.preventDefault(); fa3.calcs.save(active); }
    });
    // Leaving the page with unsaved changes asks first, as the window asks before closing.
    window.addEventListener('beforeunload', (ev) => {
      if (!fa3.calcs.list.some((c) => c.entry.ext && fa3.calcs.isModified(c))) return;
      ev.preventDefault();
      ev.returnValue = '';
    });
  }

  // Served over http(s) the site installs and works offline: its manifest, and a
  // service worker that keeps every file of the site. From file:// neither applies.
  function offline() {
    if (!/^https?:$/.test(location.protocol) || !('serviceWorker' in navigator)) return;
    const link = el('link');
    link.rel = 'manifest';
    link.href = 'manifest.webmanifest';
    document.head.appendChild(link);
    navigator.serviceWorker.register('sw.js').catch(() => { /* the page works without it */ });
  }

  async function start() {
    wireCommands();
    offline();
    fa3.engine.onProgress = (sid, id, position) => fa3.calcs.progressed(sid, id, position);
    const status = $('start-loading');
    try {
      fa3.catalogue = JSON.parse(await fa3.engine.booted);
    } catch (e) {
      status.textContent = 'Das Rechenwerk konnte nicht geladen werden: ' + fa3.errorText(e);
      status.classList.add('error');
      return;
    }
    fa3.fillCatalogue();
    status.textContent = '';
    status.hidden = true;
    ready = true;
    document.body.dataset.ready = 'true';
    await openFromAddress();
  }

  // What tests and the benchmark read.
  window.fa3Page = {
    get ready() { return ready; },
    get calculators() { return fa3.calcs.list.map((c) => ({ key: c.key, title: c.docTitle, state: c.state })); },
    get active() { return fa3.calcs.active ? fa3.calcs.active.sid : null; },
    get firstFormReadyAt() { return fa3.calcs.firstFormReadyAt; },
    get busy() { return fa3.engine.busy; },
    idle: () => fa3.calcs.idle(),
    openCalculator: (key) => fa3.calcs.open(key),
  };

  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', start);
  else start();
})(window.fa3);
