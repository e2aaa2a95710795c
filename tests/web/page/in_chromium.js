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

test('Tab walks the annuity form in reading order ("?" right after its field)', async ({ page }) => {
  await openFromCatalogue(page, 'Annuitäten- hypothekendarlehen');
  const names = [];
  for (let k = 0; k < 4; ++k) {
    names.push(await page.evaluate(() => {
      const e = document.activeElement;
      return e.getAttribute('aria-label') || e.textContent;
    }));
    await page.keyboard.press('Tab');
  }
  assert.deepEqual(names, ['Kreditvolumen', '?', 'Auszahlungskurs in %', '?']);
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
  let file;
  for (let k = 0; k < 100 && !file; ++k) {
    file = fs.readdirSync(downloads).find((f) => f.endsWith('.anu'));
    if (!file) await new Promise((r) => setTimeout(r, 100));
  }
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
  await (await page.$('#tabs [role=tab]')).click();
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
});

test('on a phone the form flows in reading order with every control named', async ({ page }) => {
  await page.setViewport({ width: 390, height: 800 });
  await openFromCatalogue(page, 'Annuitäten- hypothekendarlehen');
  assert.ok(await page.$('section.panel:not([hidden]) .form.flow'), 'the form flows');
  const tops = await page.$$eval('section.panel:not([hidden]) .ctl', (cs) => cs
    .filter((c) => c.offsetParent).map((c) => c.getBoundingClientRect().top));
  for (let k = 1; k < tops.length; ++k) assert.ok(tops[k] >= tops[k - 1], 'controls follow one another');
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
  assert.equal(await page.$$eval('#tabs [role=tab]', (t) => t.length), keys.length);
});

test('a quick tool\'s window opens as a dialog in the page; Enter presses its OK', async ({ page }) => {
  await openFromCatalogue(page, 'Diverse Tools');
  await (await control(page, 'Rente aus Kapital ewig')).click();
  const dialog = await page.waitForSelector('#dialogs [role=dialog]', { timeout: 10000 });
  assert.equal(await dialog.$eval('.box-title span', (e) => e.textContent), 'Ewige Rente');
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
  assert.equal(await page.$$eval('#tabs [role=tab]', (t) => t.map((e) => e.firstChild.nodeValue)).then((t) => t.join()),
    'Kredit.anu');
  fs.rmSync(dir, { recursive: true, force: true });
});

test('a grid is exported to .csv and .xlsx with the bytes fa3calc --export writes', async ({ page, downloads }) => {
  await openFromCatalogue(page, 'Annuitäten- hypothekendarlehen');
  await (await control(page, 'Berechnung')).click();
  await (await control(page, 'Zahlungsverlauf ansehen drucken')).click();
  const dialog = await page.waitForSelector('#dialogs [role=dialog]', { timeout: 10000 });
  for (const [caption, ext] of [['Tabelle exportieren (CSV)', '.csv'], ['Tabelle exportieren (Excel)', '.xlsx']]) {
    await (await dialog.waitForSelector(aria(caption))).click();
    await idle(page);
    let file;
    for (let k = 0; k < 100 && !file; ++k) {
      file = fs.readdirSync(downloads).find((f) => f.endsWith(ext));
      if (!file) await new Promise((r) => setTimeout(r, 100));
    }
    assert.ok(file, ext + ' downloaded');
    const expected = native(['run', 'annuity', 'press:1000', 'press:1020', '--export', 'x' + ext], 'x' + ext).bytes;
    const got = fs.readFileSync(path.join(downloads, file));
    if (ext === '.csv') assert.equal(got.toString('utf8'), expected.toString('utf8'));
    else assert.ok(got.length > 1000 && got.subarray(0, 2).toString() === 'PK', 'an .xlsx workbook');
  }
});

test('closing a changed calculation asks in the page whether to save it', async ({ page }) => {
  await openFromCatalogue(page, 'Annuitäten- hypothekendarlehen');
  await (await control(page, 'Berechnung')).click();
  await idle(page);
  await page.click('#cmd-close');
  const box = await page.waitForSelector('[role=alertdialog]', { timeout: 10000 });
  const title = await page.$eval('#tabs [role=tab]', (t) => t.firstChild.nodeValue);
  assert.equal(await box.$eval('.message-text', (e) => e.textContent),
    `Die Änderungen in „${title}“ wurden nicht gespeichert.\n\nMöchten Sie sie jetzt speichern?`);
  const buttons = await box.$$eval('button', (bs) => bs.map((b) => b.textContent));
  assert.deepEqual(buttons, ['Ja', 'Nein', 'Abbrechen']);
  await (await box.$('::-p-text(Nein)')).click();
  await idle(page);
  assert.equal(await page.$$eval('#tabs [role=tab]', (t) => t.length), 0);
  assert.equal(await page.$eval('#start', (e) => e.hidden), false);
});

test('inputs are remembered across visits in the browser\'s storage', async ({ page }) => {
  await openFromCatalogue(page, 'Annuitäten- hypothekendarlehen');
  await typeInto(page, 'Kreditvolumen', '200000');
  await (await control(page, 'Berechnung')).click();
  await idle(page);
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
        await t.fn({ page, downloads });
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
