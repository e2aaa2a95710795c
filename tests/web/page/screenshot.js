// The README's picture of the page: the annuity loan after "Berechnung", in
// headless Chromium from file://.
// usage: node screenshot.js --site build-web/site --out doc/screenshots/web.png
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
  const width = Number(opt('--width') || 1280);
  const height = Number(opt('--height') || 720);
  const { browser, close } = await launch();
  try {
    const { page, problems } = await openPage(browser, pathToFileURL(path.join(site, 'index.html')).href + '#annuity', {
      viewport: { width, height },
    });
    await page.waitForSelector('section.panel:not([hidden]) .form', { timeout: 30000 });
    await page.evaluate(() => window.fa3Page.idle());
    await page.keyboard.press('Enter');
    await page.evaluate(() => window.fa3Page.idle());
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
