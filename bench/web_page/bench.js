// From opening index.html (from file://, in headless Chromium) to the first form
// ready for input: the module loaded, the catalogue shown, the annuity loan chosen,
// drawn and its first field focused. Target: at most 1.5 s.
// usage: node bench/web_page/bench.js [--site build-web/site] [--runs 7]
'use strict';
const path = require('path');
const { pathToFileURL } = require('url');
const { launch, openPage } = require('../../tests/web/page/browser');

const args = process.argv.slice(2);
const opt = (name) => { const i = args.indexOf(name); return i >= 0 ? args[i + 1] : undefined; };
const site = path.resolve(opt('--site') || 'build-web/site');
const runs = Number(opt('--runs') || 7);
const TARGET_MS = 1500;

async function once(browser, how) {
  const context = await browser.createBrowserContext();
  try {
    const url = pathToFileURL(path.join(site, 'index.html')).href + (how === 'address' ? '#annuity' : '');
    const { page, problems } = await openPage(context, url);
    if (how === 'click') {
      const entry = await page.waitForSelector('#catalogue button[data-key="annuity"]', { timeout: 30000 });
      await entry.click();
    }
    await page.waitForFunction(() => window.fa3Page && window.fa3Page.firstFormReadyAt !== null, { timeout: 30000, polling: 5 });
    const ms = await page.evaluate(() => {
      const e = document.activeElement;
      if (!e || !e.closest('.form') || e.tagName !== 'INPUT') throw new Error('no field has the focus');
      return window.fa3Page.firstFormReadyAt;
    });
    if (problems.length) throw new Error(problems.join('\n'));
    return ms;
  } finally {
    await context.close();
  }
}

const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };

async function main() {
  const { browser, close } = await launch();
  try {
    await once(browser, 'address');  // a first run warms the disk cache, as a second visit would
    for (const how of ['click', 'address']) {
      const times = [];
      for (let k = 0; k < runs; ++k) times.push(await once(browser, how));
      const m = median(times);
      const label = how === 'click' ? 'index.html, "Annuitäten- hypothekendarlehen" clicked' : 'index.html#annuity';
      console.log(`${label}: first form ready for input after ${m.toFixed(0)} ms (median of ${runs}; ` +
        `min ${Math.min(...times).toFixed(0)}, max ${Math.max(...times).toFixed(0)}; target ${TARGET_MS} ms)` +
        (m <= TARGET_MS ? '' : '  OVER TARGET'));
    }
  } finally {
    await close();
  }
}
main().catch((e) => { console.error(e); process.exit(1); });
