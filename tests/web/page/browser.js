// Debian's Chromium, headless, with a fresh profile, driven by puppeteer-core;
// shared by the page's tests and its benchmark.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const CHROMIUM = process.env.FA3_CHROMIUM || '/usr/bin/chromium';

async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'fa3-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    protocolTimeout: 60000,
    userDataDir: profile,
    args: ['--headless', '--disable-gpu', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--no-first-run',
      '--disable-dev-shm-usage',
      // Chromium refuses to start as root with its sandbox; a user's run keeps it.
      ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])],
  });
  const close = async () => {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { browser, close };
}

// A page that records what goes wrong on it and every address it asks for.
async function openPage(browser, url, { viewport, downloads, before } = {}) {
  const page = await browser.newPage();
  await page.setViewport(viewport || { width: 1366, height: 800 });
  const problems = [];
  const requests = [];
  page.on('console', (msg) => {
    if (msg.type() === 'error') problems.push('console: ' + msg.text());
  });
  page.on('pageerror', (err) => problems.push('page error: ' + (err.message || err)));
  page.on('request', (req) => requests.push(req.url()));
  if (downloads) {
    const cdp = await page.createCDPSession();
    const context = page.browserContext();
    await cdp.send('Browser.setDownloadBehavior', {
      behavior: 'allow', downloadPath: downloads, ...(context.id ? { browserContextId: context.id } : {}),
    });
  }
  if (before) await before(page);
  await page.goto(url, { waitUntil: 'load' });
  return { page, problems, requests };
}

module.exports = { launch, openPage, CHROMIUM };
