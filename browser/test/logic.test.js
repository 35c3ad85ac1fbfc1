// The extension's own logic under node's test runner: requests, answers, what is shown.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const logic = require('../extension/lib/logic.js');

test('requests carry the protocol version', () => {
  assert.deepEqual(logic.request('groups'), { version: 1, request: 'groups' });
  assert.deepEqual(logic.lookupRequest('https://example.org/'), {
    version: 1,
    request: 'lookup',
    url: 'https://example.org/',
  });
  assert.deepEqual(logic.searchRequest('  rust book '), {
    version: 1,
    request: 'search',
    words: 'rust book',
    limit: 8,
  });
});

test('only web addresses are added or opened', () => {
  const cases = [
    ['https://example.org/', true],
    ['HTTP://example.org', true],
    ['ftp://example.org/f', true],
    ['javascript:alert(1)', false],
    ['file:///etc/passwd', false],
    ['data:text/html,x', false],
    ['about:blank', false],
    ['chrome://extensions', false],
    ['https://', false],
    ['https://example.org/\nx', false],
    ['https://example.org/\u0085', false],
    [undefined, false],
  ];
  for (const [url, expected] of cases) assert.equal(logic.isWebAddress(url), expected, String(url));
});

test('the add request: title, group, tags, selected text as the note', () => {
  assert.deepEqual(
    logic.addRequest({
      url: 'https://example.org/',
      title: '  An\tExample  page ',
      group: 'Reading',
      tags: ' a, b ',
      note: '  the selected\r\ntext ',
    }),
    {
      version: 1,
      request: 'add',
      url: 'https://example.org/',
      name: 'An Example page',
      group: 'Reading',
      tags: 'a, b',
      note: 'the selected\ntext',
    },
  );
  // No title: the address is the name; empty fields are left out for the host's defaults.
  assert.deepEqual(logic.addRequest({ url: 'https://example.org/', title: '', group: '', tags: ' ' }), {
    version: 1,
    request: 'add',
    url: 'https://example.org/',
    name: 'https://example.org/',
  });
  assert.throws(() => logic.addRequest({ url: 'javascript:alert(1)', title: 'x' }), /http, https and ftp/);
});

test('a long selection is cut so the request stays below the host bound', () => {
  const request = logic.addRequest({ url: 'https://example.org/', note: 'x'.repeat(100000) });
  assert.equal(request.note.length, logic.MAX_NOTE_CHARS);
  assert.ok(Buffer.byteLength(JSON.stringify(request), 'utf8') < 64 * 1024);
  const wide = logic.addRequest({ url: 'https://example.org/', note: '\u20ac'.repeat(100000), title: '\u20ac'.repeat(5000) });
  assert.ok(Buffer.byteLength(JSON.stringify(wide), 'utf8') < 64 * 1024);
});

test('the preselected group: the last used while it exists, else the last shown, else the first', () => {
  const groups = ['Work', 'Reading', 'News'];
  assert.equal(logic.chooseGroup(groups, 'News', 'reading'), 'Reading');
  assert.equal(logic.chooseGroup(groups, 'News', 'Gone'), 'News');
  assert.equal(logic.chooseGroup(groups, '', ''), 'Work');
  assert.equal(logic.chooseGroup([], 'News', 'Work'), '');
});

test('answers: errors, versions, what the popup says', () => {
  assert.equal(logic.answerError({ version: 1, ok: true }), null);
  assert.equal(logic.answerError({ version: 1, ok: false, error: 'store-refused', message: 'The disk is full.' }), 'The disk is full.');
  assert.match(logic.answerError({ version: 2, ok: true }), /another protocol version/);
  assert.match(logic.answerError(undefined), /did not answer/);
  assert.deepEqual(logic.addedText({ version: 1, ok: true, bookmark: { group: 'Web', name: 'Ex (2)' } }), {
    ok: true,
    text: 'Added to Web: Ex (2)',
  });
  assert.equal(logic.addedText({ version: 1, ok: false, message: 'No.' }).ok, false);
  assert.match(logic.connectionProblem(new Error('Specified native messaging host not found.')), /Connect Browsers/);
});

test('the toolbar button marks a page already in Vellumark', () => {
  assert.deepEqual(logic.badgeFor({ version: 1, ok: true, found: [] }), { text: '', title: 'Add to Vellumark' });
  assert.deepEqual(
    logic.badgeFor({ version: 1, ok: true, found: [{ group: 'Web', name: 'Ex' }, { group: 'B', name: 'C' }] }),
    { text: '\u2713', title: 'In Vellumark: Web / Ex (and 1 more)' },
  );
  assert.equal(logic.badgeFor({ version: 1, ok: false }).text, '');
});

test('address bar suggestions: escaped for Chromium, plain for Firefox, web addresses only', () => {
  const answer = {
    version: 1,
    ok: true,
    results: [
      { group: 'A & B', name: '<b>Rust</b>', url: 'https://example.org/?a=1&b=2' },
      { group: 'G', name: 'Evil', url: 'javascript:alert(1)' },
    ],
  };
  assert.deepEqual(logic.suggestions(answer, true), [
    {
      content: 'https://example.org/?a=1&b=2',
      description:
        '<match>&lt;b&gt;Rust&lt;/b&gt;</match> <dim>A &amp; B</dim> <url>https://example.org/?a=1&amp;b=2</url>',
    },
  ]);
  assert.equal(logic.suggestions(answer, false)[0].description, '<b>Rust</b> \u2014 A & B \u2014 https://example.org/?a=1&b=2');
  assert.deepEqual(logic.suggestions({ version: 1, ok: false }, true), []);
  assert.equal(logic.omniboxTarget('https://chosen.example/', answer), 'https://chosen.example/');
  assert.equal(logic.omniboxTarget('rust', answer), 'https://example.org/?a=1&b=2');
  assert.equal(logic.omniboxTarget('nothing', { version: 1, ok: true, results: [] }), null);
  assert.deepEqual(logic.openWay('currentTab'), { newTab: false, active: true });
  assert.deepEqual(logic.openWay('newBackgroundTab'), { newTab: true, active: false });
  assert.equal(logic.OMNIBOX_KEYWORD, 'vm');
});

test('the manifest: one source for Firefox and the Chromium family', () => {
  const manifest = require('../extension/manifest.json');
  assert.equal(manifest.manifest_version, 3);
  assert.equal(manifest.omnibox.keyword, logic.OMNIBOX_KEYWORD);
  assert.ok(manifest.permissions.includes('nativeMessaging'));
  assert.equal(manifest.browser_specific_settings.gecko.id, 'vellumark@tarvossen.org');
  assert.ok(manifest.background.service_worker && manifest.background.scripts.includes('background.js'));
  // The Chromium id the host's manifests allow comes from this key.
  const crypto = require('node:crypto');
  const digest = crypto.createHash('sha256').update(Buffer.from(manifest.key, 'base64')).digest('hex');
  const id = [...digest.slice(0, 32)].map((c) => String.fromCharCode(97 + parseInt(c, 16))).join('');
  assert.equal(id, 'gckcnkkcjobjplllhnooedbjkfkipjhj');
});
