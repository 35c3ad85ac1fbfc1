// The extension's own logic, without any browser API: what it asks the native messaging host,
// how it reads the answers, what the popup, the toolbar button and the address bar show.
// Loaded as a plain script by the background and the popup, and by node's test runner.
(function (root) {
  'use strict';

  const HOST_NAME = 'org.tarvossen.vellumark';
  const PROTOCOL_VERSION = 1;
  // The host refuses requests over 64 KiB; a note of a whole page's selection is cut before.
  const MAX_NOTE_CHARS = 16000;
  const MAX_TITLE_CHARS = 2000;
  const OMNIBOX_KEYWORD = 'vm';
  const MAX_SUGGESTIONS = 8;

  function request(kind, fields) {
    return Object.assign({ version: PROTOCOL_VERSION, request: kind }, fields || {});
  }

  // Only web addresses are added or opened: a javascript: or file: address never is.
  function isWebAddress(url) {
    if (typeof url !== 'string') return false;
    if (/[\u0000-\u001f\u007f-\u009f]/.test(url)) return false;
    return /^(https?|ftp):\/\/[^/?#\s]/i.test(url);
  }

  function collapseBlanks(text) {
    return String(text || '').replace(/[\u0000-\u0008\u000b-\u001f\u007f]/g, ' ').trim();
  }

  function noteFromSelection(text) {
    const note = collapseBlanks(String(text || '').replace(/\r\n?/g, '\n'));
    return note.length > MAX_NOTE_CHARS ? note.slice(0, MAX_NOTE_CHARS) : note;
  }

  function titleOf(title, url) {
    const clean = collapseBlanks(title).replace(/\s+/g, ' ');
    if (!clean) return url;
    return clean.length > MAX_TITLE_CHARS ? clean.slice(0, MAX_TITLE_CHARS) : clean;
  }

  // The group the popup preselects: the one the extension used last while it still exists,
  // else the one the window showed last, else the first.
  function chooseGroup(groups, lastShown, lastUsed) {
    const list = Array.isArray(groups) ? groups : [];
    const lower = (s) => String(s).toLowerCase();
    for (const wanted of [lastUsed, lastShown]) {
      if (!wanted) continue;
      const match = list.find((g) => lower(g) === lower(wanted));
      if (match !== undefined) return match;
    }
    return list.length > 0 ? list[0] : '';
  }

  function addRequest(page) {
    if (!isWebAddress(page.url)) {
      throw new Error('Only http, https and ftp pages can be added to Vellumark.');
    }
    const fields = { url: page.url, name: titleOf(page.title, page.url) };
    if (page.group) fields.group = page.group;
    if (page.tags && String(page.tags).trim()) fields.tags = String(page.tags).trim();
    const note = noteFromSelection(page.note);
    if (note) fields.note = note;
    return request('add', fields);
  }

  function lookupRequest(url) {
    return request('lookup', { url: url });
  }

  function searchRequest(words, limit) {
    return request('search', { words: String(words || '').trim(), limit: limit || MAX_SUGGESTIONS });
  }

  // The error an answer carries, or null when it is a good one.
  function answerError(answer) {
    if (!answer || typeof answer !== 'object') return 'Vellumark did not answer.';
    if (answer.version !== PROTOCOL_VERSION) return 'This Vellumark speaks another protocol version.';
    if (answer.ok === true) return null;
    return answer.message || answer.error || 'Vellumark refused.';
  }

  // What the toolbar button shows for a page, from the lookup's answer.
  function badgeFor(answer) {
    if (answerError(answer) !== null || !Array.isArray(answer.found) || answer.found.length === 0) {
      return { text: '', title: 'Add to Vellumark' };
    }
    const first = answer.found[0];
    const more = answer.found.length > 1 ? ' (and ' + (answer.found.length - 1) + ' more)' : '';
    return { text: '\u2713', title: 'In Vellumark: ' + first.group + ' / ' + first.name + more };
  }

  function escapeXml(text) {
    return String(text)
      .replace(/&/g, '&amp;')
      .replace(/</g, '&lt;')
      .replace(/>/g, '&gt;')
      .replace(/"/g, '&quot;')
      .replace(/'/g, '&apos;');
  }

  // The address bar's suggestions from a search's answer. Chromium reads the description as
  // XML with <match> and <url>; Firefox shows it as plain text.
  function suggestions(answer, xml) {
    if (answerError(answer) !== null || !Array.isArray(answer.results)) return [];
    return answer.results
      .filter((b) => isWebAddress(b.url))
      .slice(0, MAX_SUGGESTIONS)
      .map((b) => ({
        content: b.url,
        description: xml
          ? '<match>' + escapeXml(b.name) + '</match> <dim>' + escapeXml(b.group) + '</dim> <url>' +
            escapeXml(b.url) + '</url>'
          : b.name + ' \u2014 ' + b.group + ' \u2014 ' + b.url,
      }));
  }

  // What Enter in the address bar opens: a chosen suggestion is its address; typed words
  // open the first match; null when nothing matches.
  function omniboxTarget(text, answer) {
    if (isWebAddress(text)) return text;
    const found = suggestions(answer, false);
    return found.length > 0 ? found[0].content : null;
  }

  // How the address bar asked for it to be opened.
  function openWay(disposition) {
    if (disposition === 'newForegroundTab') return { newTab: true, active: true };
    if (disposition === 'newBackgroundTab') return { newTab: true, active: false };
    return { newTab: false, active: true };
  }

  // What the popup says once the host answered an add.
  function addedText(answer) {
    const error = answerError(answer);
    if (error !== null) return { ok: false, text: error };
    const b = answer.bookmark || {};
    return { ok: true, text: 'Added to ' + b.group + (b.name ? ': ' + b.name : '') };
  }

  // A failure of the browser's native messaging in the user's words.
  function connectionProblem(error) {
    const text = String((error && error.message) || error || '');
    if (/not found|not registered|specified native messaging host/i.test(text)) {
      return 'Vellumark is not connected to this browser: in Vellumark, choose Settings > Connect Browsers.';
    }
    return 'Vellumark could not be reached: ' + text;
  }

  const api = {
    HOST_NAME,
    PROTOCOL_VERSION,
    MAX_NOTE_CHARS,
    OMNIBOX_KEYWORD,
    request,
    isWebAddress,
    noteFromSelection,
    titleOf,
    chooseGroup,
    addRequest,
    lookupRequest,
    searchRequest,
    answerError,
    badgeFor,
    escapeXml,
    suggestions,
    omniboxTarget,
    openWay,
    addedText,
    connectionProblem,
  };
  if (typeof module === 'object' && module.exports) module.exports = api;
  root.VellumarkLogic = api;
})(typeof globalThis !== 'undefined' ? globalThis : this);
