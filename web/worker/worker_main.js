// The module's side of the page's worker: it holds the sessions and answers
// one request at a time, so a long calculation never holds up the page.
// Each request is {id, op, ...}; the answer {id, value} or {id, error}; a
// progress bar that moves while a step runs is sent as {progress: {sid, id, position}}.
'use strict';
(function () {
  const WORK = '/work';
  let mod = null;
  let busySid = 0;
  const sessions = new Map();
  const started = fa3Module({
    onProgress: (id, position) => postMessage({ progress: { sid: busySid, id, position } }),
  }).then((m) => { mod = m; });

  function errorText(e) {
    if (typeof e === 'number' && mod && mod.getExceptionMessage) {
      try { return mod.getExceptionMessage(e).join(': '); } catch (x) { /* below */ }
    }
    return e && e.message ? e.message : String(e);
  }

  function session(sid) {
    const s = sessions.get(sid);
    if (!s) throw new Error('keine Sitzung ' + sid);
    return s;
  }

  // A file the session wrote, handed over and gone from the module's folder.
  function takeFile(path) {
    const bytes = mod.FS.readFile(path);
    try { mod.FS.unlink(path); } catch (e) { /* nothing to tidy */ }
    return bytes;
  }

  const ops = {
    forms: () => mod.formsJson(),
    // The file is decoded once, as the session opens; nothing of it stays in the module's folder.
    open: (r) => {
      try {
        const s = new mod.Session(r.key, r.settings, r.path || '');
        sessions.set(r.sid, s);
        return r.german ? s.display(true) : s.state();
      } finally {
        if (r.path) try { mod.FS.unlink(WORK + '/' + r.path); } catch (e) { /* gone already */ }
      }
    },
    state: (r) => session(r.sid).state(),
    step: (r) => session(r.sid).step(r.text),
    answer: (r) => session(r.sid).answer(r.yes),
    choose: (r) => session(r.sid).choose(r.path),
    settings: (r) => session(r.sid).settingsJson(r.stored),
    display: (r) => session(r.sid).display(r.german),
    close: (r) => {
      const s = sessions.get(r.sid);
      if (s) s.delete();
      sessions.delete(r.sid);
    },
    // A user's file in the module's folder, named as on the disk.
    put: (r) => {
      try { mod.FS.mkdir(WORK); } catch (e) { /* there already */ }
      const name = r.name.replace(/[\\/]/g, '_') || 'datei';
      mod.FS.writeFile(WORK + '/' + name, r.bytes);
      return name;
    },
    // A file the form handed to the desktop (a written table, a log).
    take: (r) => takeFile(r.path),
    save: (r) => {
      const error = session(r.sid).save(r.path);
      return error ? { error } : { bytes: takeFile(r.path) };
    },
    exportTable: (r) => {
      const error = session(r.sid).exportTable(r.path);
      return error ? { error } : { bytes: takeFile(r.path) };
    },
  };

  self.onmessage = async (ev) => {
    const r = ev.data;
    try {
      await started;
      busySid = r.sid || 0;
      const value = ops[r.op](r);
      postMessage({ id: r.id, value });
    } catch (e) {
      postMessage({ id: r.id, error: errorText(e) });
    } finally {
      busySid = 0;
    }
  };
})();
