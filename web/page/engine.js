// The module (fa3.js) runs in a Web Worker so that the page answers during
// any calculation. The worker starts from the text of fa3worker.js's function
// (a page from file:// may start none from a script's path); every call is a
// message and its answer, taken in turn, since the forms are not reentrant.
'use strict';
(function (fa3) {
  let worker = null;
  let nextId = 0;
  const waiting = new Map();
  let queue = Promise.resolve();

  fa3.engine = {
    onProgress: null,   // (sid, id, position) while a step runs
    busy: false,

    start() {
      if (typeof self.fa3WorkerScript !== 'function') throw new Error('fa3worker.js fehlt');
      const text = '(' + self.fa3WorkerScript.toString() + ')();';
      const url = URL.createObjectURL(new Blob([text], { type: 'text/javascript' }));
      worker = new Worker(url);
      URL.revokeObjectURL(url);
      worker.onmessage = (ev) => {
        const m = ev.data;
        if (m.progress) {
          if (fa3.engine.onProgress) fa3.engine.onProgress(m.progress.sid, m.progress.id, m.progress.position);
          return;
        }
        const w = waiting.get(m.id);
        if (!w) return;
        waiting.delete(m.id);
        if ('error' in m) w.reject(new Error(m.error));
        else w.resolve(m.value);
      };
      worker.onerror = (ev) => {
        ev.preventDefault();
        for (const w of waiting.values()) w.reject(new Error(ev.message || 'Das Rechenwerk ist ausgefallen'));
        waiting.clear();
      };
    },

    // A call of the worker, after those before it.
    call(op, request, transfer) {
      const run = queue.then(() => new Promise((resolve, reject) => {
        const id = ++nextId;
        waiting.set(id, { resolve, reject });
        fa3.engine.busy = true;
        worker.postMessage({ ...request, id, op }, transfer || []);
      })).finally(() => { fa3.engine.busy = waiting.size > 0; });
      queue = run.catch(() => {});
      return run;
    },

    // Stops whatever runs: the worker goes, a fresh one takes its place, and
    // every call still waiting is refused.
    restart() {
      if (worker) worker.terminate();
      for (const w of waiting.values()) w.reject(new fa3.Cancelled());
      waiting.clear();
      queue = Promise.resolve();
      fa3.engine.busy = false;
      fa3.engine.start();
    },

    idle: () => queue,
  };

  // The worker starts as soon as this script has run, while the rest of the page loads;
  // booted resolves with the catalogue's JSON.
  fa3.engine.booted = new Promise((resolve) => {
    fa3.engine.start();
    resolve(fa3.engine.call('forms', {}));
  });
  fa3.engine.booted.catch(() => { /* start() says why */ });

  fa3.Cancelled = class extends Error {
    constructor() { super('Abgebrochen'); this.cancelled = true; }
  };
})(window.fa3);
