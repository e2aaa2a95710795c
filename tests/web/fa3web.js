// Shared by the browser module's tests and benchmark: loading the module,
// running native fa3calc beside it, and files in both worlds.
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const { spawnSync } = require('node:child_process');

const root = path.resolve(__dirname, '..', '..');
const site = process.env.FA3_SITE || path.join(root, 'build-web', 'site');
const fa3calc = process.env.FA3CALC || path.join(root, 'build', 'tools', 'fa3calc');

// The module's working folder; native runs start there too, so both record
// the same program folder.
const workFolder = '/work';

// The solver shows where its log goes (the user's data folder): both worlds get
// the same one, a fresh folder of the native run's, named alike in the module.
const dataHome = fs.mkdtempSync(path.join(require('node:os').tmpdir(), 'fa3web-data-'));

async function loadModule() {
  const factory = require(path.join(site, 'fa3.js'));
  return factory({
    print: () => {},
    printErr: () => {},
    preRun: [(m) => { m.ENV.XDG_DATA_HOME = dataHome; }],
  });
}

function runNative(args) {
  const r = spawnSync(fa3calc, args, {
    cwd: workFolder,
    encoding: 'buffer',
    env: { ...process.env, LC_ALL: 'de_DE.UTF-8', QT_QPA_PLATFORM: 'offscreen', XDG_DATA_HOME: dataHome },
    maxBuffer: 1 << 28,
  });
  return { status: r.status, stdout: r.stdout.toString('utf8'), stderr: r.stderr.toString('utf8') };
}

// A file the native run reads, at the same path in the module's file system.
function mirrorIntoModule(mod, file) {
  mod.FS.mkdirTree(path.dirname(file));
  mod.FS.writeFile(file, fs.readFileSync(file));
}

function moduleFile(mod, file) {
  try {
    return Buffer.from(mod.FS.readFile(file));
  } catch (e) {
    return null;
  }
}

function nativeFile(file) {
  try {
    return fs.readFileSync(file);
  } catch (e) {
    return null;
  }
}

// A folder for the files of one case, the same path in both worlds.
function caseFolder(mod, name) {
  const dir = fs.mkdtempSync(path.join(require('node:os').tmpdir(), `fa3web-${name}-`));
  mod.FS.mkdirTree(dir);
  return dir;
}

// A seeded generator of argument lists: the session tells which window is on
// top and what it holds, the steps type numbers of every shape, choose list
// entries and press buttons (which may open further windows).
function generator(seed) {
  let s = seed >>> 0;
  const next = () => {
    s = (s + 0x6d2b79f5) >>> 0;
    let t = s;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const pick = (list) => list[Math.floor(next() * list.length)];
  const number = () => {
    const shapes = [
      () => String(Math.floor(next() * 1000000)),
      () => (next() * 20).toFixed(2).replace('.', ','),
      () => (next() * 100).toFixed(Math.floor(next() * 6)),
      () => String(Math.floor(next() * 50)),
      () => '-' + Math.floor(next() * 1000),
      () => pick(['0', '', 'abc', '1e5', '12,5,5', '99999999999', '0,0001', '1.000,50', ' 7 ']),
    ];
    return pick(shapes)();
  };
  return { next, pick, number };
}

function generatedSteps(mod, formKey, g) {
  const session = new mod.Session(formKey, '', '');
  const steps = [];
  try {
    for (let n = 0; n < 12; ++n) {
      const state = JSON.parse(session.state());
      if (state.top < 0) break;
      const window = state.windows[state.top];
      const controls = window.table.controls.filter((c) => window.controls[c.id] && window.controls[c.id].enabled);
      const edits = controls.filter((c) => c.kind === 'edit' && !window.controls[c.id].readonly);
      const lists = controls.filter((c) => c.kind === 'droplist' && (window.lists[c.id] || { entries: [] }).entries.length);
      // Buttons that stay in the program (no help pages, no printing of many pages).
      const buttons = controls.filter((c) => c.kind === 'button' && c.label !== '?');
      const r = g.next();
      let step;
      if (r < 0.55 && edits.length) step = `${g.pick(edits).id}=${g.number()}`;
      else if (r < 0.7 && lists.length) {
        const list = g.pick(lists);
        step = `${list.id}#${Math.floor(g.next() * window.lists[list.id].entries.length)}`;
      } else if (r < 0.85 && window.table.defaultButton) step = `press:${window.table.defaultButton}`;
      else if (buttons.length) step = `press:${g.pick(buttons).id}`;
      else continue;
      steps.push(step);
      session.step(step);
    }
  } finally {
    session.delete();
  }
  return steps;
}

module.exports = { generator, generatedSteps, root, site, fa3calc, workFolder, loadModule, runNative, mirrorIntoModule, moduleFile, nativeFile, caseFolder };
