// The browser module's run(args) against native fa3calc: the same argument
// list gives the same exit status, output, messages and files, byte for byte.
//   node --test tests/web/   (after ./setup.sh web and the native build)
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const w = require('./fa3web.js');

let mod;
test.before(async () => {
  mod = await w.loadModule();
});

// The solver's log records the clock time of its start and end: the two runs
// happen a moment apart, so only those times may differ.
const clockTimes = (text) => text.replace(/\d\d:\d\d:\d\d( \(local cpu time\))/g, 'hh:mm:ss$1');

function agree(args, files = []) {
  const native = w.runNative(args);
  const web = mod.run(args);
  native.stdout = clockTimes(native.stdout);
  web.stdout = clockTimes(web.stdout);
  const label = JSON.stringify(args);
  assert.strictEqual(web.stderr, native.stderr, `stderr of ${label}`);
  assert.strictEqual(web.stdout, native.stdout, `stdout of ${label}`);
  assert.strictEqual(web.status, native.status, `status of ${label}`);
  for (const f of files) {
    const a = w.nativeFile(f), b = w.moduleFile(mod, f);
    assert.ok(a !== null || b === null, `${f} written only in the browser by ${label}`);
    if (a !== null) assert.ok(b !== null && a.equals(b), `${f} differs after ${label}`);
  }
  return native;
}

const forms = () => JSON.parse(mod.formsJson());

test('the catalogue lists the sixteen calculators as fa3calc does', () => {
  const listed = w.runNative(['forms']).stdout.trim().split('\n').map((l) => l.split('\t')[0]);
  assert.deepStrictEqual(forms().map((f) => f.key), listed);
  assert.strictEqual(listed.length, 16);
  agree(['forms']);
  agree([]);
  agree(['run']);
});

test('each calculator opens and calculates its first-run example alike', () => {
  for (const f of forms()) {
    const table = JSON.parse(new mod.Session(f.key, '', '').state()).windows[0].table;
    agree(['run', f.key]);
    agree(['run', f.key, '--json']);
    if (table.defaultButton) agree(['run', f.key, '--json', `press:${table.defaultButton}`]);
  }
});

test('the annuity loan: worked figures, report, schedule, bad input', () => {
  const cases = [
    ['run', 'annuity', 'press:1000', '--json'],
    ['run', 'annuity', '1007=36', '1004=12,5', '1015=Notiz ä', 'press:1000'],
    ['run', 'annuity', '1004=250000', '1005=100', '1006=6', '1007=30', 'press:1000'],
    ['run', 'annuity', '1006=0,' + '0'.repeat(400) + '1', 'press:1000'],
    ['run', 'annuity', 'press:1021', '--page', '4800x6600', '--json'],
    ['run', 'annuity', 'press:1021', '--page', '2147483647x2147483647', '--json'],
    ['run', 'annuity', 'press:1000', 'press:1020', '--json'],
    ['run', 'annuity', 'press:1000', 'press:1022'],
    ['run', 'annuity', '1004=abc', 'press:1000'],
    ['run', 'annuity', 'press:1000', '--answer', 'no', 'press:9999'],
    ['run', 'annuity', '--page', 'x'],
    ['run', 'converter', '1003=1000', '1004#6', '1005#1', '--json'],
    ['run', 'nosuchform'],
    ['run', 'annuity', '--bogus'],
  ];
  for (const args of cases) agree(args);
});

test('saved files, opened fixtures and exported tables are the same bytes', () => {
  const dir = w.caseFolder(mod, 'files');
  const k = path.join(dir, 'k.anu');
  agree(['run', 'annuity', '1007=36', '1004=12,5', '1015=Notiz ä', 'press:1000', '--save', k], [k]);
  w.mirrorIntoModule(mod, k);
  agree(['run', 'annuity', '--open', k, '--json']);
  const fixtures = path.join(w.root, 'tests', 'fixtures', 'calc_files');
  for (const name of fs.readdirSync(fixtures).filter((n) => n.startsWith('beispiel.'))) {
    const file = path.join(fixtures, name);
    w.mirrorIntoModule(mod, file);
    const entry = forms().find((f) => f.ext === path.extname(name));
    if (!entry) continue;
    const again = path.join(dir, 'again' + path.extname(name));
    const table = JSON.parse(new mod.Session(entry.key, '', '').state()).windows[0].table;
    agree(['run', entry.key, '--open', file, '--json', `press:${table.defaultButton}`, '--save', again], [again]);
  }
  // Not a calculation file: the desktop's message, nothing loaded.
  const junk = path.join(dir, 'junk.anu');
  fs.writeFileSync(junk, 'kein Dokument');
  w.mirrorIntoModule(mod, junk);
  agree(['run', 'annuity', '--open', junk]);
  const csv = path.join(dir, 'plan.csv');
  agree(['run', 'annuity', 'press:1000', 'press:1020', '--export', csv], [csv]);
  agree(['run', 'annuity', 'press:1000', '--export', path.join(dir, 'none.csv')]);
  agree(['run', 'annuity', 'press:1000', 'press:1020', '--export', path.join(dir, 'plan.xls')]);
  // .xlsx: both write a workbook (its zip records the time it was made).
  const xlsx = path.join(dir, 'plan.xlsx');
  agree(['run', 'annuity', 'press:1000', 'press:1020', '--export', xlsx]);
  assert.strictEqual(w.moduleFile(mod, xlsx).subarray(0, 2).toString(), 'PK');
  fs.rmSync(dir, { recursive: true, force: true });
});

test('the solver reads the template workbooks alike; .xls is named as unreadable in the browser', () => {
  const templates = path.join(w.root, 'res', 'vorlagen');
  for (const ext of ['xlsx', 'ods']) {
    const file = path.join(templates, `FinaroEZ Berechnungsgrundlage erstellen.${ext}`);
    w.mirrorIntoModule(mod, file);
    const native = agree(['run', 'solver', '--choose', file, 'press:1020', 'press:1000', '--json']);
    assert.match(native.stdout, /10\.00/);
  }
  for (const name of ['example.xlsx', 'example.ods', 'formulas.xlsx', 'formulas.ods', 'layout.xlsx', 'long_strings.ods']) {
    const file = path.join(w.root, 'tests', 'fixtures', 'workbooks', name);
    w.mirrorIntoModule(mod, file);
    agree(['run', 'solver', '--choose', file, 'press:1020', 'press:1000']);
  }
  const xls = path.join(templates, 'FinaroEZ Berechnungsgrundlage erstellen.xls');
  w.mirrorIntoModule(mod, xls);
  const web = mod.run(['run', 'solver', '--choose', xls, 'press:1020', 'press:1000']);
  assert.match(web.stdout, /Sie liest Arbeitsmappen im Format \.xlsx und \.ods/);
});

test('--pdf is refused in the browser with a German reason and status 2', () => {
  const r = mod.run(['run', 'annuity', 'press:1021', '--pdf', 'bericht.pdf']);
  assert.strictEqual(r.status, 2);
  assert.match(r.stderr, /Druckfunktion des Browsers/);
});

test('generated inputs for every calculator give the same output', () => {
  const g = w.generator(20261217);
  const perForm = Number(process.env.FA3_WEB_CASES || 8);
  for (const f of forms()) {
    for (let k = 0; k < perForm; ++k) {
      const steps = w.generatedSteps(mod, f.key, g);
      const options = g.next() < 0.5 ? ['--json'] : [];
      if (g.next() < 0.2) options.push('--answer', 'no');
      agree(['run', f.key, ...options, ...steps]);
    }
  }
});

test('a session gives the state fa3calc --json gives for the same steps', () => {
  const steps = ['1004=250000', '1006=5,25', 'press:1000'];
  const session = new mod.Session('annuity', '', '');
  let state;
  for (const s of steps) state = JSON.parse(session.step(s));
  const native = JSON.parse(w.runNative(['run', 'annuity', '--json', ...steps]).stdout);
  assert.strictEqual(state.windows[0].controls['1011'].text, '1510.42');
  // What the page reads beyond fa3calc's output: the table, names and reading order, the file dialogs.
  for (const win of state.windows) for (const key of ['table', 'names', 'order', 'columnName', 'columns', 'columnHeadings', 'namesInColumn']) delete win[key];
  for (const key of ['top', 'question', 'newMessages', 'notices', 'error', 'openError', 'settingsNotice', 'fileChoices', 'chosenFile'])
    delete state[key];
  assert.deepStrictEqual(state, native);
  // Settings written merge into the browser's stored settings, and start the next session.
  const settings = session.settingsJson('');
  session.delete();
  const again = new mod.Session('annuity', settings, '');
  assert.strictEqual(JSON.parse(again.state()).windows[0].controls['1004'].text, '250000');
  again.delete();
});

test("the browser's figures are those of the read-back search and printf, which the native tests hold to the library", () => {
  const values = [1510.42, 184426.27, 7.01, 0.1, 0.3, 1e21, 1e22, 123456789012345680000, 5e-324, 1.7976931348623157e308,
                  2.2250738585072014e-308, 9007199254740993, 1e-7, 0.1 + 0.2,
                  // Exact ties, which printf rounds to even, and near ones.
                  0.5, 1.5, 2.5, 0.125, 0.375, 2.675, 1.005, 1.0000005, 4503599627370495.5, 2251799813685247.75];
  for (let e = -1074; e <= 1023; e += 1) values.push(2 ** e);
  const bits = new DataView(new ArrayBuffer(8));
  const g = w.generator(4711);
  for (let k = 0; k < 20000; ++k) {
    bits.setUint32(0, Math.floor(g.next() * 2 ** 32));
    bits.setUint32(4, Math.floor(g.next() * 2 ** 32));
    const v = bits.getFloat64(0);
    if (Number.isFinite(v)) values.push(v);
    values.push(Math.round(g.next() * 1e11) / 100);
  }
  // Cent amounts near and at ties of the fixed texts.
  for (let k = 0; k < 4000; ++k) values.push(Math.round(g.next() * 1e9) / 8, Math.round(g.next() * 1e12) / 1000);
  for (const v of values) {
    for (const x of [v, -v]) assert.strictEqual(mod.numberTexts(x, false), mod.numberTexts(x, true), String(x));
  }
});
