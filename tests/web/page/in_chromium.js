// The browser page in headless Chromium, opened from file:// and driven by the
// accessible names of its controls, as a user (or a screen reader) meets them.
// usage: node in_chromium.js --site build-web/site --fa3calc build/tools/fa3calc [--only TEXT]
'use strict';
const assert = require('assert/strict');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { pathToFileURL } = require('url');
const { launch, openPage } = require('./browser');

const args = process.argv.slice(2);
const opt = (name) => { const i = args.indexOf(name); return i >= 0 ? args[i + 1] : undefined; };
const site = path.resolve(opt('--site') || 'build-web/site');
const fa3calc = path.resolve(opt('--fa3calc') || 'build/tools/fa3calc');
const only = opt('--only');
const template = path.resolve(__dirname, '../../../res/vorlagen/FinaroEZ Berechnungsgrundlage erstellen.xlsx');

// The native program's answer for the same inputs, in a folder of its own.
function native(argv, file) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'fa3-native-'));
  let out;
  try {
    out = execFileSync(fa3calc, argv, { cwd: dir, encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
  } catch (e) {
    out = e.stdout;
  }
  const bytes = file ? fs.readFileSync(path.join(dir, file)) : null;
  fs.rmSync(dir, { recursive: true, force: true });
  return { out, bytes };
}

// The name of the first file in the downloads folder that ends with `ending`, once it is there (10 s at most).
async function downloaded(downloads, ending) {
  for (let k = 0; k < 100; ++k) {
    const file = fs.readdirSync(downloads).find((f) => f.endsWith(ending));
    if (file) return file;
    await new Promise((r) => setTimeout(r, 100));
  }
  return undefined;
}

const aria = (name) => `::-p-aria(${JSON.stringify(name).slice(1, -1).replace(/[()]/g, '\\$&')})`;

// A control of the calculator on top, found by its accessible name (as Chromium's
// accessibility tree has it) within the active tab's panel.
async function control(page, name, within) {
  const sel = aria(name);
  const scope = (await page.$(within || 'section.panel:not([hidden])')) || page;
  const handle = await scope.waitForSelector(sel, { timeout: 10000 });
  return handle;
}

async function idle(page) {
  await page.evaluate(() => window.fa3Page.idle());
}

async function value(page, name, within) {
  const h = await control(page, name, within);
  return h.evaluate((e) => e.value);
}

// Replaces a field's text by typing, as a user does.
async function typeInto(page, name, text, within) {
  const field = await control(page, name, within);
  await field.focus();
  await field.evaluate((e) => e.select());
  await page.keyboard.type(text);
}

async function openFromCatalogue(page, title) {
  const button = await page.waitForSelector(`#catalogue ${aria(title)}`, { timeout: 20000 });
  await button.click();
  await page.waitForSelector('section.panel:not([hidden]) .form', { timeout: 20000 });
  await idle(page);
}

async function newPage(browser, extra) {
  const url = pathToFileURL(path.join(site, 'index.html')).href + (extra && extra.hash ? extra.hash : '');
  const opened = await openPage(browser, url, extra);
  await opened.page.waitForFunction(() => window.fa3Page && window.fa3Page.ready, { timeout: 30000 });
  return opened;
}

const tests = [];
const test = (name, fn) => tests.push({ name, fn });

test('"Neu" lists the sixteen calculators of the catalogue', async ({ page }) => {
  await (await page.$('#cmd-new')).click();
  const list = await page.waitForSelector(aria('Neue Berechnung'));
  const entries = await list.evaluate((e) => [...e.options].map((o) => o.textContent));
  assert.equal(entries.length, 16);
  const keys = native(['forms']).out.trim().split('\n').map((l) => l.split('\t')[0]);
  const offered = await list.evaluate((e) => [...e.options].map((o) => o.value));
  assert.deepEqual(offered, keys);
  await page.keyboard.press('Escape');
});

test('the annuity loan: Enter in the first field calculates the default inputs', async ({ page }) => {
  await openFromCatalogue(page, 'Annuitäten- hypothekendarlehen');
  // The form opens with the focus in its first input, as the desktop does.
  const focused = await page.evaluate(() => document.activeElement.getAttribute('aria-label'));
  assert.equal(focused, 'Kreditvolumen');
  assert.equal(await value(page, 'Kreditvolumen'), '250000');
  await page.keyboard.press('Enter');
  await idle(page);
  const expect = { Rate: '1510.42', Restschuld: '184426.27', Effektivverzinsung: '7.01' };
  for (const [name, figure] of Object.entries(expect)) assert.equal(await value(page, name), figure, name);
});

test('Tab walks the annuity form in reading order ("Hilfe zu …" right after its field)', async ({ page }) => {
  await openFromCatalogue(page, 'Annuitäten- hypothekendarlehen');
  const names = [];
  for (let k = 0; k < 4; ++k) {
    names.push(await page.evaluate(() => {
      const e = document.activeElement;
      return e.getAttribute('aria-label') || e.textContent;
    }));
    await page.keyboard.press('Tab');
  }
  assert.deepEqual(names, ['Kreditvolumen', 'Hilfe zu Kreditvolumen', 'Auszahlungskurs in %', 'Hilfe zu Auszahlungskurs in %']);
});

test('bad input gets the desktop\'s message in the page, not an alert()', async ({ page }) => {
  let alerted = false;
  page.on('dialog', async (d) => { alerted = true; await d.dismiss(); });
  await openFromCatalogue(page, 'Annuitäten- hypothekendarlehen');
  await typeInto(page, 'Kreditvolumen', '12a');
  await (await control(page, 'Berechnung')).click();
  const box = await page.waitForSelector('[role=alertdialog]', { timeout: 10000 });
  const shown = await box.$eval('.message-text', (e) => e.textContent);
  const expected = JSON.parse(native(['run', 'annuity', '--json', '1004=12a', 'press:1000']).out).messages;
  assert.ok(expected.length > 0, 'the native run shows a message');
  assert.equal(shown, expected[0].text);
  assert.equal(alerted, false);
  await (await box.$('button')).click();
});

test('"Speichern" downloads the bytes fa3calc --save writes for the same inputs', async ({ page, downloads }) => {
  await openFromCatalogue(page, 'Annuitäten- hypothekendarlehen');
  await typeInto(page, 'Kreditvolumen', '180000');
  await (await control(page, 'Berechnung')).click();
  await idle(page);
  await (await page.$('#cmd-save')).click();
  await idle(page);
  const file = await downloaded(downloads, '.anu');
  assert.ok(file, 'a file was downloaded');
  const saved = fs.readFileSync(path.join(downloads, file));
  const expected = native(['run', 'annuity', '1004=180000', 'press:1000', '--save', 'x.anu'], 'x.anu').bytes;
  assert.ok(saved.equals(expected), 'the saved bytes are those of fa3calc --save');
});

test('two calculators at once, each with its own document', async ({ page }) => {
  await openFromCatalogue(page, 'Annuitäten- hypothekendarlehen');
  await typeInto(page, 'Kreditvolumen', '100000');
  await idle(page);
  await (await page.$('#cmd-new')).click();
  const list = await page.waitForSelector(aria('Neue Berechnung'));
  await list.select('annuity');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => window.fa3Page.calculators.length === 2);
  await idle(page);
  assert.equal(await value(page, 'Kreditvolumen'), '250000');
  await (await page.$('#tabs button.tab')).click();
  assert.equal(await value(page, 'Kreditvolumen'), '100000');
});

test('the offer comparison draws its chart', async ({ page }) => {
  await openFromCatalogue(page, 'Angebotsvergleich');
  await (await control(page, 'Berechnung')).click();
  await idle(page);
  const points = await page.$eval('section.panel:not([hidden]) .chart canvas', (c) => Number(c.dataset.points));
  assert.ok(points > 0, 'the chart has points');
  const painted = await page.$eval('section.panel:not([hidden]) .chart canvas', (c) => {
    const data = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let ink = 0;
    for (let i = 3; i < data.length; i += 4) if (data[i] > 0) ++ink;
    return ink;
  });
  assert.ok(painted > 100, 'the canvas has ink');
});

test('the solver reads the template .xlsx chosen from the disk to 10.00 %', async ({ page }) => {
  await openFromCatalogue(page, 'Effektivzinssolver');
  const [chooser] = await Promise.all([
    page.waitForFileChooser({ timeout: 10000 }),
    (await control(page, 'Bitte wählen Sie einen Analyse File')).click(),
  ]);
  await chooser.accept([template]);
  await page.waitForFunction(() => {
    const st = window.fa3Page.calculators.at(-1).state;
    return st && st.windows[0].controls['1004'].text.endsWith('.xlsx');
  }, { timeout: 20000 });
  await (await control(page, 'Start')).click();
  await idle(page);
  const lines = await page.$eval('section.panel:not([hidden]) select.lines', (s) => [...s.options].map((o) => o.textContent));
  assert.ok(lines.some((l) => /Effektivzins:\s+10\.00 % \(p\.a\.\)/.test(l)), lines.join('\n'));
  // The guide offers the templates the site ships, those the page reads.
  await (await control(page, 'Anleitung und Vorlagen')).click();
  const guide = await page.waitForSelector('#dialogs [role=dialog]', { timeout: 10000 });
  const offered = await guide.$$eval('.templates a', (as) => as.map((a) => decodeURIComponent(a.getAttribute('href'))));
  assert.deepEqual(offered.map((f) => path.extname(f)).sort(), ['.ods', '.xlsx']);
  for (const f of offered) assert.ok(fs.existsSync(path.join(site, f)), f);
  await page.keyboard.press('Escape');
  await idle(page);
  // The log is named, not placed in the module's own folders.
  assert.equal(await value(page, 'Protokolldatei'), 'analyse.txt');
  // The analysis log list is named by its label.
  assert.ok(await page.$(`section.panel:not([hidden]) select.lines[aria-label]`));
});

test('on a phone the form flows in reading order with every control named', async ({ page }) => {
  await page.setViewport({ width: 390, height: 800 });
  await openFromCatalogue(page, 'Annuitäten- hypothekendarlehen');
  assert.ok(await page.$('section.panel:not([hidden]) .form.flow'), 'the form flows');
  const tops = await page.$$eval('section.panel:not([hidden]) .ctl', (cs) => cs
    .filter((c) => c.offsetParent).map((c) => c.getBoundingClientRect().top));
  for (let k = 1; k < tops.length; ++k) assert.ok(tops[k] >= tops[k - 1], 'controls follow one another');
  // A field's "?" stands beside it, not on a row of its own.
  const field = await (await control(page, 'Kreditvolumen')).boundingBox();
  const help = await (await control(page, 'Hilfe zu Kreditvolumen')).boundingBox();
  assert.ok(help.x >= field.x + field.width && help.y < field.y + field.height, JSON.stringify({ field, help }));
  await page.keyboard.press('Enter');
  await idle(page);
  assert.equal(await value(page, 'Rate'), '1510.42');
});

test('each of the sixteen opens, every control named as the desktop names it', async ({ page }) => {
  const keys = native(['forms']).out.trim().split('\n').map((l) => l.split('\t')[0]);
  for (const key of keys) {
    await page.evaluate((k) => window.fa3Page.openCalculator(k), key);
    await idle(page);
    const unnamed = await page.$$eval('section.panel:not([hidden]) :is(input, select, textarea, button, progress, canvas)',
      (es) => es.filter((e) => !(e.getAttribute('aria-label') || e.labels?.[0]?.textContent || e.textContent).trim())
        .map((e) => e.outerHTML.slice(0, 80)));
    assert.deepEqual(unnamed, [], key);
    const labels = JSON.parse(native(['run', key, '--json']).out).windows[0].controls;
    const ids = await page.$$eval('section.panel:not([hidden]) .ctl', (cs) => cs.map((c) => c.dataset.id));
    for (const id of Object.keys(labels)) assert.ok(ids.includes(id), `${key}: control ${id} is on the page`);
  }
  assert.equal(await page.$$eval('#tabs button.tab', (t) => t.length), keys.length);
});

test('a quick tool\'s window opens as a dialog in the page; Enter presses its OK', async ({ page }) => {
  await openFromCatalogue(page, 'Diverse Tools');
  await (await control(page, 'Rente aus Kapital ewig')).click();
  const dialog = await page.waitForSelector('#dialogs [role=dialog]', { timeout: 10000 });
  assert.equal(await dialog.$eval('.box-heading', (e) => e.textContent), 'Ewige Rente');
  await typeInto(page, 'monatl. Rente', '1200', '#dialogs [role=dialog]');
  await page.keyboard.press('Enter');
  await idle(page);
  const expected = JSON.parse(native(['run', 'tools', '--json', 'press:1004', '1004=1200', 'press:1']).out).windows[1];
  assert.equal(await value(page, 'Anlagekapital', '#dialogs [role=dialog]'), expected.controls['1011'].text);
  // Escape closes it as its close button does, and the calculator takes the keys again.
  await page.keyboard.press('Escape');
  await idle(page);
  assert.equal(await page.$('#dialogs [role=dialog]'), null);
  assert.equal(await page.$eval('section.panel:not([hidden]) .form', (f) => f.hasAttribute('inert')), false);
});

test('the Kurzbericht is drawn as printable pages in the page', async ({ page }) => {
  await openFromCatalogue(page, 'Annuitäten- hypothekendarlehen');
  await (await control(page, 'Berechnung')).click();
  await (await control(page, 'Kurzbericht drucken')).click();
  await idle(page);
  await page.waitForSelector('#report:not([hidden]) .report-page svg', { timeout: 10000 });
  const texts = await page.$$eval('#report .report-page svg text', (ts) => ts.map((t) => t.textContent));
  const expected = JSON.parse(native(['run', 'annuity', '--json', '--page', '4488x6543', 'press:1000', 'press:1021']).out)
    .pages[0].filter((op) => op.op === 'text').map((op) => op.text);
  assert.deepEqual(texts, expected);
  // What the browser prints is the report alone.
  await page.emulateMediaType('print');
  const shown = await page.$$eval('body > *', (es) => es.filter((e) => getComputedStyle(e).display !== 'none').map((e) => e.id));
  assert.deepEqual(shown, ['report']);
});

test('"Öffnen" reads a calculation file from the disk; a damaged one gets the desktop\'s message', async ({ page }) => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'fa3-files-'));
  fs.writeFileSync(path.join(dir, 'Kredit.anu'),
    native(['run', 'annuity', '1004=123456', 'press:1000', '--save', 'x.anu'], 'x.anu').bytes);
  fs.writeFileSync(path.join(dir, 'kaputt.anu'), 'keine Berechnungsdatei');
  const cases = [
    { file: 'Kredit.anu', check: async () => {
      await idle(page);
      assert.equal(await value(page, 'Kreditvolumen'), '123456');
    } },
    { file: 'kaputt.anu', check: async () => {
      const box = await page.waitForSelector('[role=alertdialog]', { timeout: 10000 });
      const shown = await box.$eval('.message-text', (e) => e.textContent);
      let expected = '';
      try {
        execFileSync(fa3calc, ['run', 'annuity', '--open', 'kaputt.anu'], { cwd: dir, stdio: 'pipe' });
      } catch (e) { expected = e.stderr.toString().trim(); }
      assert.equal(shown, expected);
      await (await box.$('button')).click();
    } },
  ];
  for (const c of cases) {
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#cmd-open')]);
    await chooser.accept([path.join(dir, c.file)]);
    await c.check();
  }
  assert.equal(await page.$$eval('#tabs button.tab', (t) => t.map((e) => e.textContent)).then((t) => t.join()),
    'Kredit.anu');
  fs.rmSync(dir, { recursive: true, force: true });
});

test('a financing plan and a comparison opened from the disk save the bytes fa3calc writes for them', async ({ page, downloads }) => {
  const fixtures = path.resolve(__dirname, '../../fixtures/calc_files');
  for (const [name, form] of [['beispiel.fpl', 'plan'], ['beispiel.vgl', 'compare']]) {
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#cmd-open')]);
    await chooser.accept([path.join(fixtures, name)]);
    await page.waitForFunction((n) => [...document.querySelectorAll('#tabs button.tab')].some((t) => t.textContent === n),
      { timeout: 20000 }, name);
    await idle(page);
    await (await page.$('#cmd-save')).click();
    await idle(page);
    const file = await downloaded(downloads, name);
    assert.ok(file, name + ' downloaded');
    const expected = native(['run', form, '--open', path.join(fixtures, name), '--save', 'x' + path.extname(name)],
      'x' + path.extname(name)).bytes;
    assert.ok(fs.readFileSync(path.join(downloads, file)).equals(expected), name);
    assert.ok(expected.equals(fs.readFileSync(path.join(fixtures, name))), name + ' reopens and saves as it was');
  }
});

test('a grid is exported to .csv and .xlsx with the bytes fa3calc --export writes', async ({ page, downloads }) => {
  await openFromCatalogue(page, 'Annuitäten- hypothekendarlehen');
  await (await control(page, 'Berechnung')).click();
  await (await control(page, 'Zahlungsverlauf ansehen drucken')).click();
  const dialog = await page.waitForSelector('#dialogs [role=dialog]', { timeout: 10000 });
  for (const [caption, ext] of [['Tabelle exportieren (CSV)', '.csv'], ['Tabelle exportieren (Excel)', '.xlsx']]) {
    await (await dialog.waitForSelector(aria(caption))).click();
    await idle(page);
    const file = await downloaded(downloads, ext);
    assert.ok(file, ext + ' downloaded');
    const expected = native(['run', 'annuity', 'press:1000', 'press:1020', '--export', 'x' + ext], 'x' + ext).bytes;
    const got = fs.readFileSync(path.join(downloads, file));
    if (ext === '.csv') assert.equal(got.toString('utf8'), expected.toString('utf8'));
    else assert.ok(got.length > 1000 && got.subarray(0, 2).toString() === 'PK', 'an .xlsx workbook');
  }
});

test('closing a changed calculation asks in the page whether to save it', async ({ page }) => {
  const changes = {
    calculated: async () => {
      await (await control(page, 'Berechnung')).click();
      await idle(page);
    },
    // "Schließen" pressed straight from the field: the text typed is a change too.
    typed: () => typeInto(page, 'Kreditvolumen', '123'),
  };
  for (const [how, change] of Object.entries(changes)) {
    await openFromCatalogue(page, 'Annuitäten- hypothekendarlehen');
    await change();
    await page.click('#cmd-close');
    const box = await page.waitForSelector('[role=alertdialog]', { timeout: 10000 });
    const title = await page.$eval('#tabs button.tab', (t) => t.textContent);
    assert.equal(await box.$eval('.message-text', (e) => e.textContent),
      `Die Änderungen in „${title}“ wurden nicht gespeichert.\n\nMöchten Sie sie jetzt speichern?`, how);
    const buttons = await box.$$eval('button', (bs) => bs.map((b) => b.textContent));
    assert.deepEqual(buttons, ['Ja', 'Nein', 'Abbrechen']);
    await (await box.$('::-p-text(Nein)')).click();
    await idle(page);
    assert.equal(await page.$$eval('#tabs button.tab', (t) => t.length), 0, how);
    assert.equal(await page.$eval('#start', (e) => e.hidden), false);
  }
});

test('inputs are remembered across visits in the browser\'s storage', async ({ page }) => {
  await openFromCatalogue(page, 'Annuitäten- hypothekendarlehen');
  await typeInto(page, 'Kreditvolumen', '200000');
  await (await control(page, 'Berechnung')).click();
  await idle(page);
  page.on('dialog', (d) => d.accept());  // the changed calculation: leave it all the same
  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction(() => window.fa3Page && window.fa3Page.ready, { timeout: 30000 });
  await openFromCatalogue(page, 'Annuitäten- hypothekendarlehen');
  assert.equal(await value(page, 'Kreditvolumen'), '200000');
});

test('damaged remembered settings are kept aside; the calculator opens with fresh ones and says so once', async ({ page }) => {
  const damaged = '{"vergleich":{"kreditbetrag":null}}';
  await page.evaluate((text) => localStorage.setItem('fa3.settings', text), damaged);
  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction(() => window.fa3Page && window.fa3Page.ready, { timeout: 30000 });
  await (await page.waitForSelector(`#catalogue ${aria('Annuitäten- hypothekendarlehen')}`, { timeout: 20000 })).click();
  const box = await page.waitForSelector('[role=alertdialog]', { timeout: 20000 });
  const told = await box.$eval('.message-text', (e) => e.textContent);
  assert.ok(told.includes('beschädigt') && told.includes('„fa3.settings.beschädigt“'), told);
  await (await box.$('::-p-text(OK)')).click();
  await page.waitForSelector('section.panel:not([hidden]) .form', { timeout: 20000 });
  await idle(page);
  assert.equal(await value(page, 'Kreditvolumen'), '250000');
  assert.equal(await page.evaluate(() => localStorage.getItem('fa3.settings.beschädigt')), damaged);
  // Once: the next calculator opens without a word.
  await page.evaluate(() => window.fa3Page.openCalculator('compare'));
  await idle(page);
  assert.equal(await page.$('[role=alertdialog]'), null);
  assert.equal(await page.evaluate(() => window.fa3Page.calculators.length), 2);
  await page.evaluate(() => localStorage.removeItem('fa3.settings.beschädigt'));
});

test('a question is answered in the page, and the form goes on with that answer', async ({ page }) => {
  const workbook = path.resolve(__dirname, '../../fixtures/solver/high_rate.xlsx');
  for (const [answer, rate] of [['Nein', '0.00'], ['Ja', '150.00']]) {
    await page.evaluate(() => window.fa3Page.openCalculator('solver'));
    await idle(page);
    const [chooser] = await Promise.all([
      page.waitForFileChooser({ timeout: 10000 }),
      (await control(page, 'Bitte wählen Sie einen Analyse File')).click(),
    ]);
    await chooser.accept([workbook]);
    await page.waitForFunction(() => window.fa3Page.calculators.at(-1).state.windows[0].controls['1004'].text
      .endsWith('high_rate.xlsx'), { timeout: 20000 });
    await (await control(page, 'Start')).click();
    const box = await page.waitForSelector('[role=alertdialog]', { timeout: 20000 });
    const asked = await box.$eval('.message-text', (e) => e.textContent);
    assert.ok(asked.includes('Weiterrechnen?'), asked);
    await (await box.$(`::-p-text(${answer})`)).click();
    await idle(page);
    const lines = await page.$eval('section.panel:not([hidden]) select.lines', (s) => [...s.options].map((o) => o.textContent));
    assert.ok(lines.some((l) => l.includes(`Effektivzins:`) && l.includes(`${rate} % (p.a.)`)), `${answer}: ${lines.join('\n')}`);
  }
});

// A workbook of the given months for the solver (bench/make_long_workbook.py), in a folder of its own.
function longWorkbook(months) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'fa3-long-'));
  const file = path.join(dir, `lang_${months}.ods`);
  execFileSync('/usr/bin/python3', [path.resolve(__dirname, '../../../bench/make_long_workbook.py'), file, String(months)]);
  return { file, remove: () => fs.rmSync(dir, { recursive: true, force: true }) };
}

async function chooseWorkbook(page, file) {
  const [chooser] = await Promise.all([
    page.waitForFileChooser({ timeout: 10000 }),
    (await control(page, 'Bitte wählen Sie einen Analyse File')).click(),
  ]);
  const name = path.basename(file);
  await chooser.accept([file]);
  await page.waitForFunction((n) => window.fa3Page.calculators.at(-1).state.windows[0].controls['1004'].text
    .endsWith(n), { timeout: 20000 }, name);
  return chooser;
}

test('a long analysis runs beside the page: it answers, the bar moves, "Abbrechen" keeps every document', async ({ page }) => {
  const workbook = longWorkbook(100000);
  try {
    await openFromCatalogue(page, 'Annuitäten- hypothekendarlehen');
    await typeInto(page, 'Kreditvolumen', '123456');
    await page.keyboard.press('Tab');
    await idle(page);
    await page.evaluate(() => window.fa3Page.openCalculator('solver'));
    await idle(page);
    const chooser = await chooseWorkbook(page, workbook.file);
    assert.equal(chooser.isMultiple(), false);
    // What the chooser offers is what the page reads.
    assert.equal(await page.$eval('#choose-file', (e) => e.accept), '.xlsx,.ods');
    // Every value the page's bar takes while the analysis runs.
    await page.evaluate(() => {
      window.seenPositions = [];
      new MutationObserver(() => window.seenPositions.push(document.getElementById('busy-progress').value))
        .observe(document.getElementById('busy-progress'), { attributes: true });
    });
    await (await control(page, 'Start')).click();
    await page.waitForSelector('#busy:not([hidden])', { timeout: 10000 });
    // The page answers at once: a timer, a frame, another tab.
    const probes = await page.evaluate(async () => {
      const out = [];
      for (let k = 0; k < 5; ++k) {
        let t = performance.now();
        await new Promise((r) => setTimeout(r, 0));
        out.push(performance.now() - t);
        t = performance.now();
        await new Promise((r) => requestAnimationFrame(() => r()));
        out.push(performance.now() - t);
      }
      const t = performance.now();
      document.querySelector('#tabs button.tab').click();
      const selected = document.querySelector('#tabs button.tab').getAttribute('aria-current');
      out.push(performance.now() - t);
      return { out, selected, busy: window.fa3Page.busy };
    });
    assert.equal(probes.busy, true, 'the analysis still runs');
    assert.equal(probes.selected, 'page');
    for (const ms of probes.out) assert.ok(ms < 100, `answered in ${ms} ms`);
    await page.waitForFunction(() => !window.fa3Page.busy, { timeout: 60000 });
    await idle(page);
    const positions = await page.evaluate(() => window.seenPositions.filter((v) => v > 0));
    assert.ok(new Set(positions).size >= 2, 'the bar moved: ' + positions.join(' '));
    // Again, and "Abbrechen": the analysis stops, every tab keeps its document.
    await page.click('#tabs .tab-item:last-child button.tab');
    const before = await page.$$eval('section.panel:not([hidden]) select.lines option', (o) => o.length);
    await (await control(page, 'Start')).click();
    await page.waitForSelector('#busy:not([hidden])', { timeout: 10000 });
    await page.click('#busy-cancel');
    await page.waitForFunction(() => !window.fa3Page.busy, { timeout: 60000 });
    await idle(page);
    assert.equal(await page.$eval('#busy', (e) => e.hidden), true);
    const after = await page.evaluate(() => window.fa3Page.calculators.map((c) => c.state.windows[0].controls));
    assert.equal(after.length, 2);
    assert.equal(after[0]['1004'].text, '123456');
    assert.ok(after[1]['1004'].text.endsWith('lang_100000.ods'), after[1]['1004'].text);
    assert.equal(await page.$$eval('section.panel:not([hidden]) select.lines option', (o) => o.length), before);
    // And the page goes on calculating.
    await page.click('#tabs .tab-item:first-child button.tab');
    await (await control(page, 'Berechnung')).click();
    await idle(page);
    const expected = JSON.parse(native(['run', 'annuity', '--json', '1004=123456', 'press:1000']).out).windows[0];
    assert.equal(await value(page, 'Rate'), expected.controls['1011'].text);
  } finally {
    workbook.remove();
  }
});

test('after "Abbrechen" a fresh worker takes up an opened file as the user left it', async ({ page }) => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'fa3-files-'));
  try {
    fs.writeFileSync(path.join(dir, 'Kredit.anu'),
      native(['run', 'annuity', '1004=123456', 'press:1000', '--save', 'x.anu'], 'x.anu').bytes);
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#cmd-open')]);
    await chooser.accept([path.join(dir, 'Kredit.anu')]);
    await page.waitForFunction(() => window.fa3Page.calculators.length === 1);
    await idle(page);
    await typeInto(page, 'Jahresnominalzins in %', '4');
    await (await control(page, 'Berechnung')).click();
    await idle(page);
    const before = await value(page, 'Rate');
    await page.evaluate(() => window.fa3.calcs.cancel());
    await idle(page);
    assert.equal(await value(page, 'Kreditvolumen'), '123456');
    assert.equal(await value(page, 'Jahresnominalzins in %'), '4');
    assert.equal(await value(page, 'Rate'), before);
    assert.equal(await page.$eval('#tabs button.tab', (t) => t.textContent), 'Kredit.anu');
    // The document still knows it was changed.
    assert.equal(await page.evaluate(() => window.fa3Page.calculators[0].state.document.modified), true);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

test('"Link teilen" carries the form and its inputs in the #fragment; the link opens them', async ({ page }) => {
  await openFromCatalogue(page, 'Annuitäten- hypothekendarlehen');
  await typeInto(page, 'Kreditvolumen', '180000');
  await typeInto(page, 'Jahresnominalzins in %', '4');
  await page.click('#cmd-share');
  const field = await page.waitForSelector('#dialogs [role=dialog] .share-link');
  const link = await field.evaluate((e) => e.value);
  const url = new URL(link);
  assert.equal(url.search, '', 'nothing of it in a query string');
  assert.ok(url.hash.includes('annuity'), link);
  await page.keyboard.press('Escape');
  page.on('dialog', (d) => d.accept());  // the changed calculation: leave it all the same
  await page.goto(link, { waitUntil: 'load' });
  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction(() => window.fa3Page && window.fa3Page.ready, { timeout: 30000 });
  await page.waitForSelector('section.panel:not([hidden]) .form', { timeout: 20000 });
  await idle(page);
  assert.equal(await value(page, 'Kreditvolumen'), '180000');
  assert.equal(await value(page, 'Jahresnominalzins in %'), '4');
  await (await control(page, 'Berechnung')).click();
  await idle(page);
  const expected = JSON.parse(native(['run', 'annuity', '--json', '1004=180000', '1006=4', 'press:1000']).out).windows[0];
  assert.equal(await value(page, 'Rate'), expected.controls['1011'].text);
});

test('German figures, if chosen: shown as the window shows them, the saved file stays byte for byte', async ({ page, downloads }) => {
  // Chosen while a calculation is open: it shows its figures anew at once.
  await openFromCatalogue(page, 'Annuitäten- hypothekendarlehen');
  await page.keyboard.press('Enter');
  await idle(page);
  assert.equal(await value(page, 'Rate'), '1510.42');
  await page.click('#cmd-settings');
  const box = await page.waitForSelector('#dialogs [role=dialog]');
  await (await box.waitForSelector(aria('Zahlen im deutschen Format anzeigen (1.510,42)'))).click();
  await (await box.$('::-p-text(OK)')).click();
  await idle(page);
  const expect = { Rate: '1.510,42', Restschuld: '184.426,27', Effektivverzinsung: '7,01' };
  for (const [name, figure] of Object.entries(expect)) assert.equal(await value(page, name), figure, name);
  assert.equal(await value(page, 'Kreditvolumen'), '250000', 'inputs stay as typed');
  // The status line, the report and the schedule as fa3calc shows them with the window's choice.
  const settings = path.join(downloads, 'de.ini');
  fs.writeFileSync(settings, '[Anzeige]\nDeutscheZahlen=1\n');
  const german = JSON.parse(native(['run', 'annuity', '--settings', settings, '--json', '--page', '4488x6543',
    'press:1000', 'press:1021', 'press:1020']).out);
  fs.rmSync(settings);
  await (await control(page, 'Berechnung')).click();
  await idle(page);
  assert.equal(await page.$eval('#status-line', (e) => e.textContent), 'Berechnet: Rate 1.510,42, Plausibilität OK');
  await (await control(page, 'Kurzbericht drucken')).click();
  await page.waitForSelector('#report:not([hidden]) .report-page svg', { timeout: 10000 });
  const texts = await page.$$eval('#report .report-page svg text', (ts) => ts.map((t) => t.textContent));
  assert.deepEqual(texts, german.pages[0].filter((op) => op.op === 'text').map((op) => op.text));
  await page.keyboard.press('Escape');
  await (await control(page, 'Zahlungsverlauf ansehen drucken')).click();
  const schedule = await page.waitForSelector('#dialogs [role=dialog] table');
  const cells = await schedule.$$eval('tbody tr:nth-child(2) td', (tds) => tds.map((td) => td.textContent));
  assert.deepEqual(cells, Object.values(german.windows[1].grids)[0][2]);
  assert.ok(cells.some((c) => /^\d{1,3}(\.\d{3})*,\d\d$/.test(c)), cells.join(' | '));
  await page.keyboard.press('Escape');
  await idle(page);
  await (await page.$('#cmd-save')).click();
  await idle(page);
  const file = await downloaded(downloads, '.anu');
  assert.ok(file, 'a file was downloaded');
  const expected = native(['run', 'annuity', 'press:1000', '--save', 'x.anu'], 'x.anu').bytes;
  assert.ok(fs.readFileSync(path.join(downloads, file)).equals(expected), 'the bytes of fa3calc --save');
  // Remembered for the next visit.
  page.on('dialog', (d) => d.accept());
  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction(() => window.fa3Page && window.fa3Page.ready, { timeout: 30000 });
  await openFromCatalogue(page, 'Annuitäten- hypothekendarlehen');
  await page.keyboard.press('Enter');
  await idle(page);
  assert.equal(await value(page, 'Rate'), '1.510,42');
});

test('what is typed reaches the form as typed; leaving the page with changes asks first', async ({ page }) => {
  await openFromCatalogue(page, 'Annuitäten- hypothekendarlehen');
  // A digits-only field too: no separator is dropped on the way.
  await typeInto(page, 'Kreditvolumen', '180.000,50');
  await typeInto(page, 'Laufzeit in Jahren', '10,5');
  await page.keyboard.press('Tab');
  await idle(page);
  const controls = await page.evaluate(() => window.fa3Page.calculators[0].state.windows[0].controls);
  assert.equal(controls['1004'].text, '180.000,50');
  // A fraction where only whole years exist is refused: the field keeps what it held, the page says why.
  assert.equal(controls['1007'].text, '10');
  assert.match(await page.$eval('#status-line', (e) => e.textContent), /nur ganze Zahlen/);
  await typeInto(page, 'Laufzeit in Jahren', '12');
  await (await control(page, 'Berechnung')).click();
  await idle(page);
  let asked = null;
  page.on('dialog', async (d) => { asked = d.type(); await d.accept(); });
  await page.reload({ waitUntil: 'load' });
  assert.equal(asked, 'beforeunload');
});

test('a choice made while a typed text is still on its way is the choice sent', async ({ page }) => {
  await page.evaluate(() => window.fa3Page.openCalculator('savings'));
  await idle(page);
  await typeInto(page, 'Anfangskapital', '1000');
  const list = await page.waitForSelector('section.panel:not([hidden]) select[aria-label="Verrechnung der Zinsen"]');
  const want = await list.evaluate((s) => (s.selectedIndex + 1) % s.options.length);
  await list.evaluate((s, i) => { s.selectedIndex = i; s.dispatchEvent(new Event('change')); }, want);
  await idle(page);
  await new Promise((r) => setTimeout(r, 500));
  await idle(page);
  const st = await page.evaluate(() => window.fa3Page.calculators[0].state.windows[0]);
  assert.equal(st.lists['1020'].selected, want);
  assert.equal(st.controls['1004'].text, '1000');
  assert.equal(await list.evaluate((s) => s.selectedIndex), want);
});

test('"Daten zu Excel" hands the table over as a download', async ({ page, downloads }) => {
  await openFromCatalogue(page, 'Annuitäten- hypothekendarlehen');
  await (await control(page, 'Berechnung')).click();
  await idle(page);
  await (await control(page, 'Sondertilgungen berücksichtigen Daten exportieren (Excel)')).click();
  const dialog = await page.waitForSelector('#dialogs [role=dialog]', { timeout: 10000 });
  await (await dialog.waitForSelector(aria('Daten zu Excel'))).click();
  await idle(page);
  const file = await downloaded(downloads, '.csv');
  assert.equal(file, 'Zahlungsverlauf.csv');
  const text = fs.readFileSync(path.join(downloads, file), 'latin1');
  assert.ok(text.startsWith('Ende Monat;Restschuld;Tilgung;Zinsen;Annuität'), text.slice(0, 80));
});

test('keys and focus: Escape gives the focus back, Tab stays in a dialog, the report closes with Escape', async ({ page }) => {
  await openFromCatalogue(page, 'Annuitäten- hypothekendarlehen');
  await (await control(page, 'Berechnung')).click();
  await idle(page);
  const focusedName = () => page.evaluate(() => {
    const e = document.activeElement;
    return (e.getAttribute('aria-label') || e.textContent).replace(/\s+/g, ' ').trim();
  });
  // A secondary window.
  const opener = await control(page, 'Zahlungsverlauf ansehen drucken');
  await opener.focus();
  await page.keyboard.press('Enter');
  await page.waitForSelector('#dialogs [role=dialog]', { timeout: 10000 });
  await idle(page);
  for (let k = 0; k < 12; ++k) {
    await page.keyboard.press('Tab');
    assert.ok(await page.evaluate(() => !!document.activeElement.closest('#dialogs [role=dialog]')), 'Tab stays in the window');
  }
  await page.keyboard.press('Escape');
  await idle(page);
  assert.equal(await page.$('#dialogs [role=dialog]'), null);
  assert.equal(await focusedName(), 'Zahlungsverlauf ansehen drucken');
  // The report.
  const print = await control(page, 'Kurzbericht drucken');
  await print.focus();
  await page.keyboard.press('Enter');
  await page.waitForSelector('#report:not([hidden])', { timeout: 10000 });
  await page.keyboard.press('Escape');
  assert.equal(await page.$eval('#report', (e) => e.hidden), true);
  assert.equal(await focusedName(), 'Kurzbericht drucken');
  // "Neu".
  await page.focus('#cmd-new');
  await page.keyboard.press('Enter');
  await page.waitForSelector(aria('Neue Berechnung'));
  for (let k = 0; k < 5; ++k) {
    await page.keyboard.press('Tab');
    assert.ok(await page.evaluate(() => !!document.activeElement.closest('#dialogs')), 'Tab stays in "Neu"');
  }
  await page.keyboard.press('Escape');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'cmd-new');
});

// Controls a finger or pointer aims at that are smaller than 24 × 24 CSS px.
const smallTargets = (page) => page.$$eval('button, input, select, button.tab', (es) => es
  .filter((e) => e.offsetParent !== null && e.type !== 'hidden' && !e.closest('[hidden], [inert]'))
  .map((e) => ({ e, r: e.getBoundingClientRect() }))
  .filter(({ e, r }) => (r.width < 24 || r.height < 24) && !(e.type === 'checkbox' && e.closest('label')))
  .map(({ e, r }) => `${e.getAttribute('aria-label') || e.textContent.trim() || e.tagName} ${r.width}×${r.height}`));

test('on a phone: tabs told apart with their close buttons, targets of 24 px, each offer one card', async ({ page }) => {
  await page.setViewport({ width: 375, height: 740 });
  for (let k = 0; k < 2; ++k) await page.evaluate(() => window.fa3Page.openCalculator('annuity'));
  await idle(page);
  const tabs = await page.$$eval('#tabs .tab-item', (items) => items.map((i) => {
    const tail = i.querySelector('.tab-tail').getBoundingClientRect();
    const close = i.querySelector('.tab-close').getBoundingClientRect();
    return { tail: i.querySelector('.tab-tail').textContent, seen: tail.width > 0 && tail.right <= innerWidth,
      close: close.width >= 24 && close.right <= innerWidth };
  }));
  assert.deepEqual(tabs.map((t) => t.tail), ['1', '2']);
  assert.ok(tabs.every((t) => t.seen && t.close), JSON.stringify(tabs));
  assert.deepEqual(await smallTargets(page), []);
  await page.evaluate(() => window.fa3Page.openCalculator('compare'));
  await idle(page);
  await (await control(page, 'Berechnung')).click();
  await idle(page);
  const cards = await page.$$eval('section.panel:not([hidden]) .offer-card', (cs) => cs.map((c) => ({
    heading: c.querySelector('h3').textContent, width: c.getBoundingClientRect().right,
    fields: [...c.querySelectorAll('input')].map((i) => i.getAttribute('aria-label')),
    shown: [...c.querySelectorAll('.flow-name, label.caption')].filter((e) => e.offsetParent).map((e) => e.textContent),
  })));
  assert.ok(cards.length >= 2, 'one card per offer');
  for (const [k, card] of cards.entries()) {
    // Headed by the offer's number and name; within it each field shows its own name alone.
    assert.match(card.heading, new RegExp(`^Angebot ${k + 1}( \\(Bank .\\))?$`), card.heading);
    assert.ok(card.shown.includes('Monatsrate') && !card.shown.some((t) => t.includes('Angebot')), card.shown.join(' | '));
    assert.ok(card.width <= 375, 'the card fits the width');
    assert.ok(card.fields.length > 0 && card.fields.every((n) => n.includes(card.heading)), card.fields.join(' | '));
  }
  assert.deepEqual(await smallTargets(page), []);
});

test('the short report at 375 px: its text 12 px high or more; printed, exactly its pages', async ({ page }) => {
  await page.setViewport({ width: 375, height: 740 });
  await openFromCatalogue(page, 'Annuitäten- hypothekendarlehen');
  await (await control(page, 'Berechnung')).click();
  await (await control(page, 'Kurzbericht drucken')).click();
  await idle(page);
  await page.waitForSelector('#report:not([hidden]) .report-page', { timeout: 10000 });
  const shown = await page.$$eval('#report .report-text', (ps) => ps.map((p) => {
    const r = p.getBoundingClientRect();
    return { size: parseFloat(getComputedStyle(p).fontSize), right: r.right, text: p.textContent };
  }));
  assert.ok(shown.length > 0);
  for (const p of shown) {
    assert.ok(p.size >= 12, `text ${p.size} px`);
    assert.ok(p.right <= 375, 'fits the width');
  }
  const native1 = JSON.parse(native(['run', 'annuity', '--json', '--page', '4488x6543', 'press:1000', 'press:1021']).out).pages;
  for (const op of native1[0].filter((o) => o.op === 'text' && o.text.trim())) assert.ok(shown[0].text.includes(op.text.trim()), op.text);
  const pdf = await page.pdf({ format: 'A4', preferCSSPageSize: true });
  const count = (pdf.toString('latin1').match(/\/Type\s*\/Page[^s]/g) || []).length;
  assert.equal(count, native1.length, 'printed pages');
});

// The site served from 127.0.0.1, as a host would serve it.
function serveSite() {
  const http = require('http');
  const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css', '.svg': 'image/svg+xml',
    '.webmanifest': 'application/manifest+json', '.htm': 'text/html; charset=windows-1252', '.json': 'application/json' };
  const server = http.createServer((req, res) => {
    const rel = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.join(site, rel);
    if (!file.startsWith(site) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file).toLowerCase()] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  server.keepAliveTimeout = 100;
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

test('served over http the site installs, and works on with the server gone', async ({ browser }) => {
  const server = await serveSite();
  const url = `http://127.0.0.1:${server.address().port}/index.html`;
  const page = await browser.defaultBrowserContext().newPage();
  try {
    await page.setViewport({ width: 1366, height: 800 });
    await page.goto(url, { waitUntil: 'load' });
    await page.waitForFunction(() => window.fa3Page && window.fa3Page.ready, { timeout: 30000 });
    // The service worker has kept the site.
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => undefined));
    await page.waitForFunction(() => !!navigator.serviceWorker.controller, { timeout: 30000 }).catch(() => {});
    const cdp = await page.createCDPSession();
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    const manifest = await cdp.send('Page.getAppManifest');
    assert.ok(manifest.data.includes('Finaro'), 'the manifest names the program');
    await new Promise((r) => server.close(r));
    server.closeAllConnections?.();
    await page.reload({ waitUntil: 'load' });
    await page.waitForFunction(() => window.fa3Page && window.fa3Page.ready, { timeout: 30000 });
    await openFromCatalogue(page, 'Annuitäten- hypothekendarlehen');
    await (await control(page, 'Berechnung')).click();
    await idle(page);
    assert.equal(await value(page, 'Rate'), '1510.42');
  } finally {
    if (server.listening) server.close();
    await page.close();
  }
});

// axe-core's WCAG 2.1 A and AA rules (colour contrast included) on what the page shows now.
async function axeProblems(page, where) {
  if (!(await page.evaluate(() => !!window.axe))) await page.evaluate(require('axe-core').source);
  // No preloading: a page from file:// may not fetch its own stylesheet again.
  const result = await page.evaluate(() => window.axe.run(document, {
    preload: false,
    runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'] },
  }));
  return result.violations.map((v) => `${where}: ${v.id} (${v.nodes.length}): ${v.nodes.slice(0, 3).map((n) => n.target.join(' ')).join(', ')}`);
}

// Every window and message a button of the calculator on top opens (but for the
// report, the file choosers and what sets the inputs back), each as axe reads it.
async function windowProblems(page, key) {
  const problems = [];
  const skipped = /^(Hilfe zu |Berechnung$|Kurzbericht|Setze|Start$|Bitte wählen|Beispiel)/;
  const names = await page.$$eval('section.panel:not([hidden]) .form button:not(:disabled)',
    (bs) => bs.map((b) => (b.getAttribute('aria-label') || b.textContent).replace(/\s+/g, ' ').trim()));
  const shown = '[role=alertdialog], #dialogs [role=dialog]';
  for (const name of names.filter((n) => n && !skipped.test(n))) {
    await (await control(page, name)).click();
    // A message holds the page's queue until it is answered: wait for either.
    await Promise.race([idle(page), page.waitForSelector(shown, { timeout: 10000 }).catch(() => {})]);
    for (let open; (open = await page.$(shown));) {
      await new Promise((r) => setTimeout(r, 100));
      problems.push(...await axeProblems(page, `${key} › ${name}`));
      const message = await open.evaluate((e) => e.getAttribute('role') === 'alertdialog');
      if (message) await (await open.$('button')).click();
      else await page.keyboard.press('Escape');
      await Promise.race([idle(page), page.waitForSelector(shown, { timeout: 2000 }).catch(() => {})]);
    }
  }
  return problems;
}

test('at 375 × 740 axe finds nothing on the catalogue, every form after "Berechnung", every window and message and the report', async ({ page }) => {
  await page.setViewport({ width: 375, height: 740 });
  const problems = [...await axeProblems(page, 'catalogue')];
  await page.click('#cmd-new');
  await page.waitForSelector(aria('Neue Berechnung'));
  problems.push(...await axeProblems(page, '"Neu"'));
  await page.keyboard.press('Escape');
  await page.click('#cmd-settings');
  await page.waitForSelector('#dialogs [role=dialog]');
  problems.push(...await axeProblems(page, '"Einstellungen"'));
  await page.keyboard.press('Escape');
  const keys = native(['forms']).out.trim().split('\n').map((l) => l.split('\t')[0]);
  for (const key of keys) {
    await page.evaluate((k) => window.fa3Page.openCalculator(k), key);
    await idle(page);
    const calculate = await page.$(`section.panel:not([hidden]) ${aria('Berechnung')}`);
    if (calculate) {
      await calculate.click();
      await idle(page);
      // Messages the inputs give are dialogs too.
      for (let box; (box = await page.$('[role=alertdialog]'));) {
        problems.push(...await axeProblems(page, key + ' message'));
        await (await box.$('button')).click();
        await idle(page);
      }
    }
    problems.push(...await axeProblems(page, key));
    problems.push(...await windowProblems(page, key));
    if (key === 'annuity') {
      await (await control(page, 'Kurzbericht drucken')).click();
      await page.waitForSelector('#report:not([hidden])');
      problems.push(...await axeProblems(page, 'Kurzbericht'));
      await page.keyboard.press('Escape');
      await page.click('#cmd-share');
      await page.waitForSelector('#dialogs [role=dialog]');
      problems.push(...await axeProblems(page, '"Link teilen"'));
      await page.keyboard.press('Escape');
    }
  }
  assert.deepEqual(problems, []);
});

async function main() {
  if (!fs.existsSync(path.join(site, 'index.html'))) throw new Error('no site at ' + site);
  if (!fs.existsSync(path.join(site, 'fa3.js'))) throw new Error('no module at ' + site + '/fa3.js');
  const { browser, close } = await launch();
  let failed = 0;
  try {
    for (const t of tests) {
      if (only && !t.name.includes(only)) continue;
      const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'fa3-downloads-'));
      // A fresh context: no inputs remembered from another test.
      const context = await browser.createBrowserContext();
      const { page, problems, requests } = await newPage(context, { downloads });
      try {
        await t.fn({ page, downloads, browser });
        await idle(page);
        // Nothing goes wrong on the console, and nothing is asked of any address.
        assert.deepEqual(problems, [], 'the console has no errors');
        const outside = requests.filter((u) => !/^(file|data|blob):/.test(u));
        assert.deepEqual(outside, [], 'no request leaves the device');
        console.log('ok   ' + t.name);
      } catch (e) {
        ++failed;
        console.log('FAIL ' + t.name + '\n     ' + String(e.stack || e).split('\n').slice(0, 6).join('\n     '));
        if (problems.length) console.log('     console: ' + problems.join('\n     '));
      } finally {
        await context.close();
        fs.rmSync(downloads, { recursive: true, force: true });
      }
    }
  } finally {
    await close();
  }
  console.log(failed ? `${failed} of the page's tests failed` : 'all page tests passed');
  process.exit(failed ? 1 : 0);
}

main().catch((e) => { console.error(e); process.exit(1); });
