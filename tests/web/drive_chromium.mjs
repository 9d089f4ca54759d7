// Drives Debian's Chromium over the web sets a test has laid out under ROOT:
//   node drive_chromium.mjs ROOT PLAN.json RESULT.json
// PLAN: {"installable": [page, ...], "lighthouse": [page, ...],
//        "screenshots": [{"page": page, "scheme": "light"|"dark", "file": png}, ...]}
// Pages are paths below ROOT, served over http://127.0.0.1 (a secure
// context), each loaded in one Chromium. RESULT: for each installable page
// Chromium's installability errors; for each Lighthouse page the scores of
// the PWA audits; the screenshots are written as PNG files.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const modules = path.join(here, 'node_modules');
const lighthouse = (await import(path.join(modules, 'lighthouse/core/index.js'))).default;
const chromeLauncher = await import(path.join(modules, 'chrome-launcher/dist/index.js'));
const puppeteer = (await import(path.join(modules, 'puppeteer-core/lib/esm/puppeteer/puppeteer-core.js'))).default;

const [root, planFile, resultFile] = process.argv.slice(2);
const plan = JSON.parse(fs.readFileSync(planFile, 'utf8'));
const kAudits = ['installable-manifest', 'splash-screen', 'themed-omnibox', 'maskable-icon'];
const kTypes = {'.html': 'text/html; charset=utf-8', '.svg': 'image/svg+xml', '.png': 'image/png',
                '.ico': 'image/x-icon', '.webmanifest': 'application/manifest+json'};

// Serves ROOT's files and nothing else.
const server = http.createServer((request, response) => {
  const wanted = path.normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
  const file = path.join(root, wanted);
  if (!file.startsWith(path.resolve(root) + path.sep)) {
    response.writeHead(403).end();
    return;
  }
  fs.readFile(file, (error, data) => {
    if (error) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {'Content-Type': kTypes[path.extname(file)] ?? 'application/octet-stream'}).end(data);
  });
});
await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
const origin = `http://127.0.0.1:${server.address().port}/`;

const chrome = await chromeLauncher.launch({
  chromePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
  chromeFlags: ['--headless=new', '--no-sandbox', '--disable-gpu', '--hide-scrollbars', '--force-device-scale-factor=1'],
});
const result = {installable: {}, lighthouse: {}};
try {
  const browser = await puppeteer.connect({browserURL: `http://127.0.0.1:${chrome.port}`, defaultViewport: null});
  for (const page of plan.installable ?? []) {
    const tab = await browser.newPage();
    await tab.goto(origin + page, {waitUntil: 'load'});
    const session = await tab.createCDPSession();
    // The manifest and its icons are fetched after the load: asked until
    // the answer stops being that the manifest is still coming.
    let errors;
    for (let attempt = 0; attempt < 50; ++attempt) {
      ({installabilityErrors: errors} = await session.send('Page.getInstallabilityErrors'));
      if (!errors.some(e => e.errorId === 'no-manifest' || e.errorId === 'manifest-empty')) break;
      await new Promise(resolve => setTimeout(resolve, 100));
    }
    result.installable[page] = errors.map(e => e.errorId);
    await tab.close();
  }
  for (const shot of plan.screenshots ?? []) {
    const tab = await browser.newPage();
    await tab.emulateMediaFeatures([{name: 'prefers-color-scheme', value: shot.scheme}]);
    await tab.goto(origin + shot.page, {waitUntil: 'load'});
    await tab.evaluate(() => Promise.all([...document.images].map(image => image.decode().catch(() => {}))));
    const size = await tab.evaluate(() => [document.documentElement.scrollWidth, document.documentElement.scrollHeight]);
    await tab.setViewport({width: size[0], height: size[1], deviceScaleFactor: 1});
    await tab.screenshot({path: shot.file, fullPage: true, captureBeyondViewport: true});
    await tab.close();
  }
  browser.disconnect();
  for (const page of plan.lighthouse ?? []) {
    const run = await lighthouse(origin + page, {port: chrome.port, onlyAudits: kAudits, logLevel: 'error'});
    result.lighthouse[page] = Object.fromEntries(kAudits.map(a => [a, run.lhr.audits[a]?.score ?? null]));
    if (run.lhr.runtimeError) result.lighthouse[page].runtimeError = run.lhr.runtimeError.code;
  }
} finally {
  await chrome.kill();
  server.close();
}
fs.writeFileSync(resultFile, JSON.stringify(result, null, 1));
