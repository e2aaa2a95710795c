// A stand-in for the WebAssembly module while it is not built: the same API, each
// call answered by the native fa3calc through a function the test harness exposes
// (window.fa3Native). Only the page's tests load it.
'use strict';
(function () {
  const files = new Map();
  const FS = {
    mkdir() {},
    writeFile(path, bytes) {
      if (!path.startsWith('/')) path = '/work/' + path; files.set(path, bytes instanceof Uint8Array ? bytes : new TextEncoder().encode(bytes)); },
    readFile(path) {
      if (!path.startsWith('/')) path = '/work/' + path;
      if (!files.has(path)) throw new Error('ENOENT ' + path);
      return files.get(path);
    },
    unlink(path) { files.delete(path); },
  };
  const b64 = (bytes) => { let s = ''; for (const b of bytes) s += String.fromCharCode(b); return btoa(s); };
  const unb64 = (s) => Uint8Array.from(atob(s), (c) => c.charCodeAt(0));
  const call = (cmd) => window.fa3Native(JSON.stringify(cmd)).then((r) => JSON.parse(r));

  class Session {
    constructor(key, settingsJson, openPath) {
      const open = openPath ? { name: openPath.split('/').pop(), data: b64(FS.readFile(openPath)) } : null;
      this.ready = call({ op: 'new', key, settings: settingsJson, open }).then((r) => { this.id = r.id; return r; });
    }
    async state() { await this.ready; const r = await call({ op: 'state', id: this.id }); if (r.error) throw new Error(r.error); return r.state; }
    async step(s) { await this.ready; const r = await call({ op: 'step', id: this.id, step: s }); if (r.error) throw new Error(r.error); return r.state; }
    async answer(yes) { await this.ready; return (await call({ op: 'answer', id: this.id, yes })).state; }
    async choose(path) { await this.ready; await call({ op: 'choose', id: this.id, name: path.split('/').pop(), data: b64(FS.readFile(path)) }); }
    async save(path) { return this.writeOut('save', path); }
    async exportTable(path) { return this.writeOut('export', path); }
    async writeOut(op, path) {
      await this.ready;
      const r = await call({ op, id: this.id, name: path.split('/').pop() });
      if (r.error) return r.error;
      FS.writeFile(path, unb64(r.data));
      return '';
    }
    async settingsJson() { await this.ready; return (await call({ op: 'settings', id: this.id })).settings; }
    delete() {}
  }

  window.fa3Module = async () => ({
    FS,
    Session,
    formsJson: async () => (await call({ op: 'forms' })).forms,
    run: () => { throw new Error('run() is not part of the stand-in'); },
  });
})();
