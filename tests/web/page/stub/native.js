// The native side of the stand-in module: every session is replayed with fa3calc
// from its start, as the forms are deterministic.
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

function makeNative(fa3calc, tablesPath) {
  const tables = tablesPath && fs.existsSync(tablesPath) ? JSON.parse(fs.readFileSync(tablesPath, 'utf8')) : {};
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'fa3stub-'));
  const sessions = new Map();
  let next = 0;

  function run(s, extra) {
    const dir = fs.mkdtempSync(path.join(root, 'run-'));
    const ini = path.join(dir, 'settings.ini');
    fs.writeFileSync(ini, s.settings || '');
    const args = ['run', s.key, '--json', '--settings', ini, '--answer', 'yes', '--page', '4488x6543'];
    if (s.open) { fs.writeFileSync(path.join(dir, s.open.name), Buffer.from(s.open.data, 'base64')); args.push('--open', s.open.name); }
    if (s.choose) { fs.writeFileSync(path.join(dir, s.choose.name), Buffer.from(s.choose.data, 'base64')); args.push('--choose', path.join(dir, s.choose.name)); }
    args.push(...(extra || []), ...s.steps);
    let out;
    let status = 0;
    let stderr = '';
    try {
      out = execFileSync(fa3calc, args, { cwd: dir, encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
    } catch (e) {
      out = e.stdout;
      status = e.status;
      stderr = e.stderr;
    }
    const result = { dir, status, stderr, out, settings: fs.readFileSync(ini, 'utf8') };
    return result;
  }

  function state(s) {
    const r = run(s);
    if (!r.out) return { error: r.stderr.trim() };
    const st = JSON.parse(r.out);
    st.windows.forEach((w, i) => { if (i === 0 && tables[s.key]) w.table = tables[s.key]; });
    let top = 0;
    st.windows.forEach((w, i) => { if (w.open) top = i; });
    st.top = top;
    st.question = null;
    s.lastSettings = r.settings;
    return { state: JSON.stringify(st) };
  }

  return async function native(text) {
    const cmd = JSON.parse(text);
    const s = sessions.get(cmd.id);
    switch (cmd.op) {
      case 'forms': {
        const lines = execFileSync(fa3calc, ['forms'], { encoding: 'utf8' }).trim().split('\n');
        const meta = tables.__catalogue || {};
        return JSON.stringify({ forms: JSON.stringify(lines.map((l) => {
          const [key, title] = l.split('\t');
          return { key, title: (meta[key] && meta[key].title) || title, ext: (meta[key] && meta[key].ext) || '', filter: '' };
        })) });
      }
      case 'new': {
        const id = ++next;
        let settings = '';
        try { settings = cmd.settings ? JSON.parse(cmd.settings).ini || '' : ''; } catch (e) { settings = ''; }
        sessions.set(id, { key: cmd.key, settings, open: cmd.open, steps: [] });
        return JSON.stringify({ id });
      }
      case 'state': return JSON.stringify(state(s));
      case 'step': {
        s.steps.push(cmd.step);
        const r = state(s);
        if (r.error) s.steps.pop();
        return JSON.stringify(r);
      }
      case 'answer': return JSON.stringify(state(s));
      case 'choose': s.choose = { name: cmd.name, data: cmd.data }; return '{}';
      case 'save':
      case 'export': {
        const r = run(s, [cmd.op === 'save' ? '--save' : '--export', cmd.name]);
        const file = path.join(r.dir, cmd.name);
        if (r.status !== 0 || !fs.existsSync(file)) return JSON.stringify({ error: r.stderr.trim() || 'Fehler' });
        return JSON.stringify({ data: fs.readFileSync(file).toString('base64') });
      }
      case 'settings': return JSON.stringify({ settings: JSON.stringify({ ini: s.lastSettings || s.settings }) });
      default: return JSON.stringify({ error: 'unknown op' });
    }
  };
}

module.exports = { makeNative };
