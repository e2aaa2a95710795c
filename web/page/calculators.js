// The calculators open in the page, one tab each: opening, steps, answers,
// files, saving and closing. Every step goes to the session in the worker
// and the page shows the state it answers with. Each calculator keeps what
// the user did (steps, answers, files chosen), so that after "Abbrechen" a
// fresh worker takes the sessions up again where they stood.
'use strict';
(function (fa3) {
  const { $ } = fa3;
  const SETTINGS_KEY = 'fa3.settings';
  const DAMAGED_SETTINGS_KEY = 'fa3.settings.beschädigt';
  const EDIT_DELAY_MS = 350;

  const calcs = [];
  let active = null;
  let nextSid = 0;
  let firstFormReadyAt = null;  // ms after the page began to load: the benchmark's figure
  const newCounters = {};

  // The page's own turns, one after another: a step, its questions and messages.
  let queue = Promise.resolve();
  function serial(fn) {
    const run = queue.then(fn);
    queue = run.catch(() => {});
    return run;
  }

  const entryByKey = (key) => fa3.catalogue.find((e) => e.key === key);
  const entryByFileName = (name) => {
    const lower = name.toLowerCase();
    return fa3.catalogue.find((e) => e.ext && lower.endsWith(e.ext.toLowerCase()));
  };

  // What the session wrote, merged key by key into what the other calculators stored.
  async function storeSettings(calc) {
    const json = await fa3.engine.call('settings', { sid: calc.sid, stored: fa3.stored(SETTINGS_KEY) });
    fa3.store(SETTINGS_KEY, json);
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
    await fa3.inform(notice);
  }

  // A call of calc's session; while it runs long the page shows how far it is and offers "Abbrechen".
  async function sessionCall(calc, op, request) {
    const shown = setTimeout(() => fa3.busy.show(calc), 300);
    try {
      return await fa3.engine.call(op, { sid: calc.sid, ...request });
    } finally {
      clearTimeout(shown);
      fa3.busy.hide();
    }
  }

  // The session of a calculator in the worker, from its file and what the user did since.
  async function startSession(calc) {
    let path = '';
    if (calc.file) path = await fa3.putFile(calc.file.name, calc.file.bytes);
    let state = JSON.parse(await fa3.engine.call('open', {
      sid: calc.sid, key: calc.key, settings: fa3.stored(SETTINGS_KEY), path, german: fa3.germanFigures(),
    }));
    for (const done of calc.done) {
      if (done.choose !== undefined) {
        if (done.file) await fa3.putFile(done.file.name, done.file.bytes);
        await fa3.engine.call('choose', { sid: calc.sid, path: done.choose });
      } else if (done.step) {
        state = JSON.parse(await fa3.engine.call('step', { sid: calc.sid, text: done.step }));
      } else if (done.answer !== undefined) {
        state = JSON.parse(await fa3.engine.call('answer', { sid: calc.sid, yes: done.answer }));
      } else if (done.saved) {
        await fa3.engine.call('save', { sid: calc.sid, path: fa3.WORK + '/' + fa3.safeName(calc.docTitle) });
        state = JSON.parse(await fa3.engine.call('state', { sid: calc.sid }));
      }
    }
    return state;
  }

  async function openCalculator(key, file) {
    const entry = entryByKey(key);
    if (!entry) return null;
    return serial(async () => {
      const calc = {
        sid: ++nextSid, key, entry, file: file || null, done: [], state: null, views: new Map(), seenMessages: [],
        seenPages: 0, seenOpened: 0, seenChoices: 0, pendingEdits: new Map(), stepsUnderway: 0,
      };
      let state;
      try {
        state = await startSession(calc);
        if (state.settingsNotice) await putDamagedSettingsAside(state.settingsNotice);
        // A file that is no calculation file, or a damaged one: the desktop's message, and nothing opens.
        const refused = state.openError || state.error;
        if (refused) throw new Error(refused);
      } catch (e) {
        fa3.engine.call('close', { sid: calc.sid }).catch(() => {});
        await fa3.inform(fa3.errorText(e));
        return null;
      }
      if (file) {
        calc.docTitle = file.name;
      } else {
        // Named as the desktop names a new document: its name and a number.
        newCounters[key] = (newCounters[key] || 0) + 1;
        calc.docTitle = entry.document + newCounters[key];
      }
      fa3.tabs.add(calc);
      calcs.push(calc);
      activate(calc);
      await fa3.shown.apply(calc, state);
      await storeSettings(calc);
      const main = calc.views.get(0);
      if (main) main.focusFirst();
      if (firstFormReadyAt === null) firstFormReadyAt = performance.now();
      return calc;
    });
  }

  function activate(calc) {
    active = calc;
    $('start').hidden = !!calc;
    fa3.tabs.select(calc, calcs);
    $('cmd-save').disabled = !calc || !calc.entry.ext;
    $('cmd-close').disabled = !calc;
    $('cmd-share').disabled = !calc;
    if (calc && calc.views.get(0)) calc.views.get(0).layout();
  }

  // A text still on its way, or a step not yet answered, may change the document.
  const isModified = (calc) => calc.pendingEdits.size > 0 || calc.stepsUnderway > 0 ||
    (calc.state && calc.state.document.modified);

  async function closeCalculator(calc) {
    // A field left by pressing "Schließen" has just sent its text: the question sees it.
    await flushEdits(calc);
    if (calc.entry.ext && isModified(calc)) {
      const answer = await fa3.messageBox(
        `Die Änderungen in „${calc.docTitle}“ wurden nicht gespeichert.\n\nMöchten Sie sie jetzt speichern?`,
        'question', ['Ja', 'Nein', 'Abbrechen']);
      if (answer === 'Ja') { if (!(await saveCalculator(calc))) return; }
      else if (answer !== 'Nein') return;
    }
    await dropCalculator(calc);
  }

  async function dropCalculator(calc) {
    await serial(async () => {
      for (const e of calc.pendingEdits.values()) clearTimeout(e.timer);
      calc.pendingEdits.clear();
      for (const v of calc.views.values()) v.dispose();
      fa3.tabs.remove(calc);
      calcs.splice(calcs.indexOf(calc), 1);
      await fa3.engine.call('close', { sid: calc.sid }).catch(() => {});
    });
    activate(calcs.length ? calcs[calcs.length - 1] : null);
  }

  async function saveCalculator(calc) {
    await flushEdits(calc);
    return serial(async () => {
      const ext = calc.entry.ext;
      let name = calc.file ? calc.file.name : calc.docTitle;
      if (!name.toLowerCase().endsWith(ext.toLowerCase())) name += ext;
      let result;
      try {
        result = await sessionCall(calc, 'save', { path: fa3.WORK + '/' + fa3.safeName(name) });
      } catch (e) {
        result = { error: fa3.errorText(e) };
      }
      if (result.error) { await fa3.inform(result.error); return false; }
      fa3.download(result.bytes, name);
      calc.done.push({ saved: true });
      calc.docTitle = name;
      fa3.tabs.retitle(calc);
      await fa3.shown.apply(calc, JSON.parse(await fa3.engine.call('state', { sid: calc.sid })));
      return true;
    });
  }

  async function openFromDisk() {
    const exts = fa3.catalogue.filter((e) => e.ext).map((e) => e.ext).join(',');
    const file = await fa3.pickFile($('open-file'), exts);
    if (!file) return;
    const entry = entryByFileName(file.name);
    if (!entry) {
      const dot = file.name.lastIndexOf('.');
      await fa3.inform(`Die Datei „${file.name}“ kann nicht geöffnet werden:\nFür die Endung „.${
        dot >= 0 ? file.name.slice(dot + 1) : ''}“ gibt es keinen Rechner in Finaro.`);
      return;
    }
    await openCalculator(entry.key, { name: file.name, bytes: new Uint8Array(await file.arrayBuffer()) });
  }

  // ---- Steps ----

  async function step(calc, text, again) {
    let asked = null;
    ++calc.stepsUnderway;
    await serial(async () => {
      if (!calcs.includes(calc)) return;
      let state;
      try {
        state = JSON.parse(await sessionCall(calc, 'step', { text }));
      } catch (e) {
        if (!e.cancelled) await fa3.inform(fa3.errorText(e), 'stop');
        return;
      }
      // A step the form does not take changes nothing; say why.
      if (!state.error) calc.done.push({ step: text });
      asked = unansweredDialog(calc, state);
      await fa3.shown.apply(calc, state);
      await storeSettings(calc);
      if (state.error) await fa3.inform(state.error, 'stop');
    }).finally(() => { --calc.stepsUnderway; });
    const main = calc.state && calc.state.windows[0];
    // The calculator closed its own window.
    if (main && !main.open && calcs.includes(calc)) await dropCalculator(calc);
    // The form asked for a file the step had none for: the user chooses it, and the step goes again.
    else if (asked && !again && (await chooseFor(calc, asked))) await step(calc, text, true);
  }

  // A file dialog the last step opened and that got no file.
  function unansweredDialog(calc, state) {
    const all = state.fileChoices;
    if (all.length < calc.seenChoices) calc.seenChoices = 0;
    const fresh = all.slice(calc.seenChoices);
    calc.seenChoices = all.length;
    return fresh.length && !state.chosenFile ? fresh[fresh.length - 1] : null;
  }

  async function choose(calc, path, file) {
    await serial(async () => {
      if (file) await fa3.putFile(file.name, file.bytes);
      await fa3.engine.call('choose', { sid: calc.sid, path });
      calc.done.push({ choose: path, file });
      calc.chosen = path;
    });
  }

  // A file to save goes into the module's folder under the dialog's name (and is handed
  // over as a download); a file to open the user picks from the disk.
  async function chooseFor(calc, dialog) {
    if (dialog.save) {
      const name = dialog.initialName.split(/[\\/]/).pop();
      if (!name || name.includes('*')) return false;
      await choose(calc, fa3.WORK + '/' + name);
      return true;
    }
    const picked = await fa3.pickFile($('choose-file'), fa3.acceptedTypes(dialog.filter));
    if (!picked) return false;
    const file = { name: picked.name, bytes: new Uint8Array(await picked.arrayBuffer()) };
    await choose(calc, fa3.WORK + '/' + (await fa3.putFile(file.name, file.bytes)), file);
    return true;
  }

  // Every text typed reaches the form, and what runs has run.
  async function flushEdits(calc) {
    const edits = [...calc.pendingEdits.values()];
    calc.pendingEdits.clear();
    for (const edit of edits) {
      clearTimeout(edit.timer);
      await step(calc, edit.step);
    }
    await queue;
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

  // A button press; a file chosen for an earlier dialog is not taken again, a new dialog asks afresh.
  async function press(calc, id) {
    await flushEdits(calc);
    if (calc.chosen) await choose(calc, '');
    await step(calc, 'press:' + id);
  }

  async function exportGrid(calc, title, ext) {
    await flushEdits(calc);
    await serial(async () => {
      const name = fa3.safeName(title || 'Tabelle') + ext;
      let result;
      try {
        result = await sessionCall(calc, 'exportTable', { path: fa3.WORK + '/' + name });
      } catch (e) {
        result = { error: fa3.errorText(e) };
      }
      if (result.error) { await fa3.inform(result.error); return; }
      fa3.download(result.bytes, name, ext === '.csv' ? 'text/csv' : 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet');
    });
  }

  // The figures' format changed: each session shows its figures anew.
  function redraw() {
    return serial(async () => {
      for (const calc of calcs) {
        calc.state = JSON.parse(await fa3.engine.call('display', { sid: calc.sid, german: fa3.germanFigures() }));
        fa3.shown.render(calc);
      }
    });
  }

  // "Abbrechen": the worker and the calculation in it go; a fresh one takes up
  // every calculator as it stood before the step that was cancelled.
  async function cancel() {
    fa3.busy.hide();
    fa3.engine.restart();
    await serial(async () => {
      for (const calc of [...calcs]) {
        for (const e of calc.pendingEdits.values()) clearTimeout(e.timer);
        calc.pendingEdits.clear();
        try {
          const state = await startSession(calc);
          calc.seenMessages = state.messages.slice();
          calc.seenPages = state.pages.length;
          calc.seenOpened = state.opened.length;
          calc.state = state;
          fa3.shown.render(calc);
        } catch (e) {
          await fa3.inform(fa3.errorText(e), 'stop');
        }
      }
    });
  }

  // A step's progress as the worker reports it: the calculator's own bar and the page's.
  function progressed(sid, id, position) {
    const calc = calcs.find((c) => c.sid === sid);
    if (!calc) return;
    for (const view of calc.views.values()) {
      const p = view.byId.get(id);
      if (p && p.control.kind === 'progress') p.widget.value = position;
    }
    fa3.busy.progress(position);
  }

  // The user's answer to the session's question; resolves with the state that follows.
  async function answer(calc, yes) {
    const state = JSON.parse(await sessionCall(calc, 'answer', { yes }));
    calc.done.push({ answer: yes });
    return state;
  }

  fa3.calcs = {
    answer,
    open: openCalculator, close: closeCalculator, save: saveCalculator, openFromDisk, step, press, flushEdits,
    scheduleEdit, exportGrid, activate, cancel, progressed, redraw, isModified, entryByKey,
    get list() { return calcs; },
    get active() { return active; },
    get firstFormReadyAt() { return firstFormReadyAt; },
    idle: () => queue.then(() => new Promise((r) => setTimeout(r, 0))).then(() => queue),
  };
})(window.fa3);
