// End to end in Chromium: the extension loaded from browser/extension, the host's manifest in
// a test HOME, driven through the DevTools protocol. The popup adds the page the browser
// shows, the bookmark is in the store, and the toolbar button marks the page.
// Needs VELLUMARK_BRIDGE (the built vellumark-bridge) and VELLUMARK_PROGRAM (the built
// vellumark); skipped with a message where they or Chromium are missing, or Chromium cannot
// start.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const http = require('node:http');
const { execFileSync } = require('node:child_process');

const extensionDir = path.join(__dirname, '..', 'extension');
const bridge = process.env.VELLUMARK_BRIDGE;
const program = process.env.VELLUMARK_PROGRAM;
// The Chromium on PATH, unless VELLUMARK_CHROMIUM names another.
function findChromium() {
  if (process.env.VELLUMARK_CHROMIUM) return process.env.VELLUMARK_CHROMIUM;
  for (const folder of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(folder, name);
      if (folder && fs.existsSync(candidate)) return candidate;
    }
  }
  return 'chromium';
}
const chromium = findChromium();

function skipReason() {
  if (!bridge || !fs.existsSync(bridge)) return 'VELLUMARK_BRIDGE names no built vellumark-bridge';
  if (!program || !fs.existsSync(program)) return 'VELLUMARK_PROGRAM names no built vellumark';
  if (!fs.existsSync(chromium)) return `no Chromium on PATH (Debian's chromium package)`;
  try {
    require.resolve('puppeteer-core');
  } catch (error) {
    return 'puppeteer-core is not installed (npm ci in browser/)';
  }
  return null;
}

function serve() {
  const server = http.createServer((request, response) => {
    response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
    response.end(
      '<!DOCTYPE html><html><head><title>A Page to Keep \u2013 E2E</title></head>' +
        '<body><p id="quote">Worth remembering</p></body></html>',
    );
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function storeList(env) {
  const out = execFileSync(program, ['list', '--json'], { env, encoding: 'utf8' });
  return out.split('\n').filter(Boolean).map((line) => JSON.parse(line));
}

// Every step that waits on the browser has a bound, so a stuck browser fails the test
// instead of hanging it.
function bounded(promise, ms, what) {
  let timer;
  const timeout = new Promise((resolve, reject) => {
    timer = setTimeout(() => reject(new Error(`${what}: no answer in ${ms} ms`)), ms);
  });
  return Promise.race([promise, timeout]).finally(() => clearTimeout(timer));
}

const reason = skipReason();

test('the popup adds the shown page to the store', { skip: reason || false, timeout: 120000 }, async (t) => {
  const puppeteer = require('puppeteer-core');
  // Undone last made first, each on its own: Chromium goes before its profile is removed.
  const cleanups = [];
  t.after(async () => {
    for (const cleanup of cleanups.reverse()) {
      try {
        await cleanup();
      } catch (error) {
        console.error(`cleaning up: ${error.message}`);
      }
    }
  });
  const home = fs.mkdtempSync(path.join(os.tmpdir(), 'vellumark-e2e-'));
  cleanups.push(() => fs.rmSync(home, { recursive: true, force: true, maxRetries: 5 }));
  const env = Object.assign({}, process.env, {
    HOME: home,
    XDG_CONFIG_HOME: path.join(home, '.config'),
    XDG_DATA_HOME: path.join(home, '.local', 'share'),
    XDG_STATE_HOME: path.join(home, '.local', 'state'),
    XDG_CACHE_HOME: path.join(home, '.cache'),
  });
  // The manifest in the test HOME, as Settings > Connect Browsers writes it for Chromium.
  const profile = path.join(env.XDG_CONFIG_HOME, 'chromium');
  const hosts = path.join(profile, 'NativeMessagingHosts');
  fs.mkdirSync(hosts, { recursive: true });
  execFileSync(program, ['add', 'https://example.org/seed', '--group', 'Reading'], { env });
  fs.writeFileSync(
    path.join(hosts, 'org.tarvossen.vellumark.json'),
    JSON.stringify({
      name: 'org.tarvossen.vellumark',
      description: 'Vellumark',
      path: path.resolve(bridge),
      type: 'stdio',
      allowed_origins: ['chrome-extension://gckcnkkcjobjplllhnooedbjkfkipjhj/'],
    }),
  );

  const server = await serve();
  cleanups.push(() => {
    server.closeAllConnections();
    server.close();
  });
  const pageUrl = `http://127.0.0.1:${server.address().port}/keep.html`;

  let browser;
  try {
    browser = await puppeteer.launch({
      executablePath: chromium,
      headless: true,
      pipe: true,
      enableExtensions: [extensionDir],
      userDataDir: profile,
      env,
      // The machine's network stays closed to the browser's own connections; Chromium will
      // not start as root with its sandbox, which users never run it as.
      args: [
        '--no-first-run',
        '--disable-gpu',
        '--disable-dev-shm-usage',
        '--disable-background-networking',
        '--disable-component-update',
        '--disable-sync',
        '--disable-quic',
        ...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : []),
      ],
      timeout: 60000,
    });
  } catch (error) {
    t.skip(`Chromium cannot start here: ${error.message.split('\n')[0]}`);
    return;
  }
  const chromiumProcess = browser.process();
  // Whatever happens, no Chromium outlives the test.
  const watchdog = setTimeout(() => {
    if (chromiumProcess) chromiumProcess.kill('SIGKILL');
  }, 100000);
  cleanups.push(async () => {
    clearTimeout(watchdog);
    try {
      await bounded(browser.close(), 15000, 'closing Chromium');
    } catch (error) {
      if (chromiumProcess) chromiumProcess.kill('SIGKILL');
    }
  });

  const extensions = await browser.extensions();
  const extension = extensions.get('gckcnkkcjobjplllhnooedbjkfkipjhj');
  assert.ok(extension, `the extension is loaded with the id its key gives (${[...extensions.keys()]})`);

  const page = await browser.newPage();
  await page.goto(pageUrl, { waitUntil: 'load' });
  await page.evaluate(() => {
    const range = document.createRange();
    range.selectNodeContents(document.getElementById('quote'));
    window.getSelection().removeAllRanges();
    window.getSelection().addRange(range);
  });
  await page.bringToFront();

  const popupTarget = browser.waitForTarget(
    (target) => target.url().startsWith('chrome-extension://gckcnkkcjobjplllhnooedbjkfkipjhj/popup.html'),
    { timeout: 30000 },
  );
  await bounded(extension.triggerAction(page), 15000, 'the toolbar button');
  const popup = await (await popupTarget).asPage();
  await popup.waitForFunction(() => !document.getElementById('add').disabled || document.getElementById('status').textContent, {
    timeout: 30000,
  });
  const status = await popup.$eval('#status', (e) => e.textContent);
  assert.equal(status, '', `the popup is ready (${status})`);
  assert.equal(await popup.$eval('#title', (e) => e.value), 'A Page to Keep \u2013 E2E');
  assert.equal(await popup.$eval('#note', (e) => e.value), 'Worth remembering');
  assert.equal(await popup.$eval('#group', (e) => e.value), 'Reading');
  await popup.$eval('#title', (e) => {
    e.value = 'Kept from Chromium';
  });
  await popup.type('#tags', 'e2e, browser');
  await popup.click('#add');
  await popup.waitForFunction(() => /Added|could|refused|not/i.test(document.getElementById('status').textContent), {
    timeout: 30000,
  });
  assert.equal(await popup.$eval('#status', (e) => e.textContent), 'Added to Reading: Kept from Chromium');

  const stored = storeList(env).filter((b) => b.url === pageUrl);
  assert.equal(stored.length, 1, JSON.stringify(storeList(env)));
  assert.equal(stored[0].group, 'Reading');
  assert.equal(stored[0].name, 'Kept from Chromium');
  assert.deepEqual(stored[0].details.tags, ['e2e', 'browser']);
  assert.equal(stored[0].details.note, 'Worth remembering');

  // The toolbar button now marks the page as one Vellumark has.
  const [worker] = await bounded(extension.workers(), 15000, 'the background');
  assert.ok(worker, 'the background runs');
  const tabId = await bounded(worker.evaluate(async (url) => {
    const tabs = await chrome.tabs.query({ url });
    return tabs[0].id;
  }, pageUrl), 15000, 'the tab');
  const badge = await bounded(worker.evaluate(async (id) => {
    for (let i = 0; i < 100; ++i) {
      const text = await chrome.action.getBadgeText({ tabId: id });
      if (text) return text;
      await new Promise((r) => setTimeout(r, 100));
    }
    return '';
  }, tabId), 20000, 'the button\'s mark');
  assert.equal(badge, '\u2713');

  // The link menu's item adds a link at once, to the group used last.
  const said = await bounded(
    worker.evaluate((info) => addLinkFromMenu(info, null), {
      menuItemId: 'vellumark-add-link',
      linkUrl: 'https://example.org/linked',
      linkText: 'A Linked Page',
    }),
    15000,
    'the link menu',
  );
  assert.equal(said, 'Added to Reading: A Linked Page');
  const linked = storeList(env).filter((b) => b.url === 'https://example.org/linked');
  assert.equal(linked.length, 1);
  assert.equal(linked[0].name, 'A Linked Page');

  // `vm WORDS` in the address bar: the suggestions, and Enter opens the first match.
  const suggested = await bounded(worker.evaluate(() => suggestFor('kept chromium')), 15000, 'the suggestions');
  assert.equal(suggested.length, 1, JSON.stringify(suggested));
  assert.equal(suggested[0].content, pageUrl);
  assert.match(suggested[0].description, /<match>Kept from Chromium<\/match>/);
  const opened = await bounded(
    worker.evaluate(() => openFromOmnibox('kept chromium', 'newForegroundTab')),
    15000,
    'the keyword',
  );
  assert.equal(opened, pageUrl);
  const tabs = await bounded(
    worker.evaluate(async (url) => (await chrome.tabs.query({ url })).length, pageUrl),
    15000,
    'the tabs',
  );
  assert.equal(tabs, 2);
});
