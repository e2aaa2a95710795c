// The browser session's own state: an opened file is decoded once and kept,
// remembered settings merge key by key into what other calculators stored,
// and damaged stored settings never stop a calculator from opening.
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

const stateOf = (session) => JSON.parse(session.state());
const fieldText = (session, id) => stateOf(session).windows[0].controls[id].text;
const kVolume = 1004;      // "Kreditvolumen" of the annuity and the comparison
const kCalculate = 1000;   // "Berechnung"
const kSchedule = 1020;    // the annuity's "Zahlungsverlauf"

// An annuity file with the given volume, as the module saves one.
function annuityFile(volume) {
  const file = '/work/made.anu';
  const r = mod.run(['run', 'annuity', `${kVolume}=${volume}`, `press:${kCalculate}`, '--save', file]);
  assert.strictEqual(r.status, 0, r.stderr);
  const bytes = mod.FS.readFile(file);
  mod.FS.unlink(file);
  return bytes;
}

test('an opened file is decoded once: another file at its path, or none, changes nothing', () => {
  const first = annuityFile('111111'), second = annuityFile('222222');
  const shared = '/work/k.anu';
  mod.FS.writeFile(shared, first);
  const session = new mod.Session('annuity', '', shared);
  const opened = fieldText(session, kVolume);
  assert.match(opened, /^111111/);
  // Another tab opens its own k.anu at the same path.
  mod.FS.writeFile(shared, second);
  const other = new mod.Session('annuity', '', shared);
  assert.match(fieldText(other, kVolume), /^222222/);
  const roundTrip = () => {
    session.step(`press:${kSchedule}`);
    assert.ok(stateOf(session).top > 0, 'the payment schedule opens');
    session.step('close');
    assert.strictEqual(stateOf(session).top, 0);
  };
  roundTrip();
  assert.strictEqual(fieldText(session, kVolume), opened);
  mod.FS.unlink(shared);
  roundTrip();
  assert.strictEqual(fieldText(session, kVolume), opened);
  // Saving writes the session's own document.
  assert.strictEqual(session.save('/work/saved.anu'), '');
  const reopened = new mod.Session('annuity', '', '/work/saved.anu');
  assert.strictEqual(fieldText(reopened, kVolume), opened);
  mod.FS.unlink('/work/saved.anu');
  for (const s of [session, other, reopened]) s.delete();
});

test('remembered inputs merge key by key: a step elsewhere keeps what another calculator stored', () => {
  let stored = '';
  const comparison = new mod.Session('compare', stored, '');
  const annuity = new mod.Session('annuity', stored, '');
  comparison.step(`${kVolume}=99999`);
  comparison.step(`press:${kCalculate}`);
  stored = comparison.settingsJson(stored);
  annuity.step(`press:${kCalculate}`);
  stored = annuity.settingsJson(stored);
  const parsed = JSON.parse(stored);
  assert.ok(parsed.vergleich && parsed.annudat, stored.slice(0, 200));
  const again = new mod.Session('compare', stored, '');
  assert.notStrictEqual(fieldText(again, kVolume), '250000');
  assert.strictEqual(Number(fieldText(again, kVolume)), 99999);
  // Another step in the comparison hands out only its own new writes.
  const before = stored;
  comparison.step(`press:${kCalculate}`);
  assert.strictEqual(comparison.settingsJson(before), before);
  for (const s of [comparison, annuity, again]) s.delete();
});

test('a remembered input comes back as the window shows it after a restart', () => {
  const dir = w.caseFolder(mod, 'settings');
  const ini = path.join(dir, 'fa3.ini');
  const typed = '12.345,00';
  assert.strictEqual(w.runNative(['run', 'compare', '--settings', ini, `${kVolume}=${typed}`, `press:${kCalculate}`]).status, 0);
  const native = w.runNative(['run', 'compare', '--settings', ini]).stdout;
  const shown = native.match(new RegExp(`^  ${kVolume} \\[[^\\]]*\\] (.*)$`, 'm'))[1];
  const session = new mod.Session('compare', '', '');
  session.step(`${kVolume}=${typed}`);
  session.step(`press:${kCalculate}`);
  const restarted = new mod.Session('compare', session.settingsJson(''), '');
  assert.strictEqual(fieldText(restarted, kVolume), shown);
  session.delete();
  restarted.delete();
  fs.rmSync(dir, { recursive: true, force: true });
});

test('damaged stored settings: the calculator opens with fresh settings and says so', () => {
  const damaged = [
    '{"annuity":{"x":"1"',
    '{"vergleich":null}',
    '{"vergleich":{"kreditbetrag":null}}',
    '{"vergleich":{"kreditbetrag":99999}}',
    '{"vergleich":["99999"]}',
    '[]',
    '"vergleich"',
    'null',
    // Larger than any real store grows.
    JSON.stringify({ vergleich: { kreditbetrag: '99999', notiz: 'x'.repeat(1 << 20) } }),
  ];
  for (const text of damaged) {
    const label = text.slice(0, 40);
    let session;
    assert.doesNotThrow(() => { session = new mod.Session('compare', text, ''); }, label);
    const state = stateOf(session);
    assert.strictEqual(state.error, null, label);
    assert.match(state.settingsNotice, /beschädigt.*\n\n.*„fa3\.settings\.beschädigt“.*neuen Einstellungen/s, label);
    assert.strictEqual(fieldText(session, kVolume), '250000', label);
    // What the page stores afterwards is fresh settings with this session's writes.
    session.step(`press:${kCalculate}`);
    const stored = JSON.parse(session.settingsJson(text));
    assert.strictEqual(typeof stored.vergleich.kreditbetrag, 'string', label);
    assert.strictEqual(stored.vergleich.notiz, undefined, label);
    session.delete();
  }
  for (const text of ['', '{}', '{"vergleich":{"kreditbetrag":"99999"}}']) {
    const session = new mod.Session('compare', text, '');
    assert.strictEqual(stateOf(session).settingsNotice, null, text);
    session.delete();
  }
});

test('what the fields show is saved, calculated or not, and the file says what the native save says', () => {
  const session = new mod.Session('annuity', '', '');
  session.step(`${kVolume}=123.456,00`);
  session.step('1006=4,5');
  assert.strictEqual(session.save('/work/typed.anu'), '');
  const saved = mod.FS.readFile('/work/typed.anu');
  const reopened = new mod.Session('annuity', '', '/work/typed.anu');
  assert.strictEqual(fieldText(reopened, kVolume), '123456.00');
  assert.strictEqual(fieldText(reopened, 1006), '4.5');
  const r = mod.run(['run', 'annuity', `${kVolume}=123.456,00`, '1006=4,5', '--save', '/work/native.anu']);
  assert.strictEqual(r.status, 0, r.stderr);
  assert.deepStrictEqual(mod.FS.readFile('/work/native.anu'), saved);
  for (const f of ['/work/typed.anu', '/work/native.anu']) mod.FS.unlink(f);
  for (const s of [session, reopened]) s.delete();
});

test('the German display is shown as fa3calc shows it with the window\'s choice, and never stored', () => {
  const dir = w.caseFolder(mod, 'display');
  const ini = path.join(dir, 'fa3.ini');
  fs.writeFileSync(ini, '[Anzeige]\nDeutscheZahlen=1\n');
  const native = JSON.parse(w.runNative(['run', 'annuity', '--settings', ini, '--json', `press:${kCalculate}`]).stdout);
  const session = new mod.Session('annuity', '', '');
  session.display(true);
  const state = JSON.parse(session.step(`press:${kCalculate}`));
  assert.deepStrictEqual(state.windows[0].controls, native.windows[0].controls);
  assert.deepStrictEqual(state.notices, ['Berechnet: Rate 1.510,42, Plausibilität OK']);
  assert.strictEqual(JSON.parse(session.settingsJson('')).Anzeige, undefined);
  const plain = JSON.parse(session.display(false));
  assert.strictEqual(plain.windows[0].controls['1011'].text, '1510.42');
  session.delete();
  fs.rmSync(dir, { recursive: true, force: true });
});
