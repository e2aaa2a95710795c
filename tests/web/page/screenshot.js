// Pictures of the page for the README: a calculator after "Berechnung" (or
// its Kurzbericht), in headless Chromium from file://.
// usage: node screenshot.js --site build-web/site --out doc/screenshots/web.png
//          [--form annuity] [--report] [--width 1280 --height 720]
'use strict';
const fs = require('fs');
const path = require('path');
const { pathToFileURL } = require('url');
const { launch, openPage } = require('./browser');

const args = process.argv.slice(2);
const opt = (name) => { const i = args.indexOf(name); return i >= 0 ? args[i + 1] : undefined; };

async function main() {
  const site = path.resolve(opt('--site') || 'build-web/site');
  const out = path.resolve(opt('--out') || 'doc/screenshots/web.png');
  const form = opt('--form') || 'annuity';
  const width = Number(opt('--width') || 1280);
  const height = Number(opt('--height') || 720);
  const { browser, close } = await launch();
  try {
    const { page, problems } = await openPage(browser, pathToFileURL(path.join(site, 'index.html')).href + '#' + form, {
      viewport: { width, height },
    });
    await page.waitForSelector('section.panel:not([hidden]) .form', { timeout: 30000 });
    await page.evaluate(() => window.fa3Page.idle());
    await page.keyboard.press('Enter');
    await page.evaluate(() => window.fa3Page.idle());
    if (args.includes('--report')) {
      await (await page.waitForSelector('section.panel:not([hidden]) ::-p-aria(Kurzbericht drucken)')).click();
      await page.waitForSelector('#report:not([hidden]) .report-page', { timeout: 10000 });
    }
    await new Promise((r) => setTimeout(r, 500));  // the help page in its pane
    fs.mkdirSync(path.dirname(out), { recursive: true });
    await page.screenshot({ path: out });
    if (problems.length) throw new Error(problems.join('\n'));
    console.log('written: ' + out);
  } finally {
    await close();
  }
}
main().catch((e) => { console.error(e); process.exit(1); });
