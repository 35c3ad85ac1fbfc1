// The background: the toolbar button's mark for pages already in Vellumark, the link context
// menu and the address bar keyword. Every store operation goes to the native messaging host.
/* global VellumarkLogic, importScripts */
'use strict';

if (typeof VellumarkLogic === 'undefined' && typeof importScripts === 'function') {
  importScripts('lib/logic.js');
}
const logic = VellumarkLogic;
const ext = typeof browser !== 'undefined' ? browser : chrome;
// Chromium reads the omnibox's descriptions as XML; Firefox (the one with getBrowserInfo, as
// Chromium has a browser namespace too) shows them as they are.
const omniboxXml = typeof ext.runtime.getBrowserInfo !== 'function';
const MENU_ID = 'vellumark-add-link';

function ask(message) {
  return ext.runtime.sendNativeMessage(logic.HOST_NAME, message);
}

async function markTab(tabId, url) {
  let badge = { text: '', title: 'Add to Vellumark' };
  if (logic.isWebAddress(url)) {
    try {
      badge = logic.badgeFor(await ask(logic.lookupRequest(url)));
    } catch (error) {
      badge = { text: '', title: logic.connectionProblem(error) };
    }
  }
  await ext.action.setBadgeText({ tabId, text: badge.text });
  await ext.action.setTitle({ tabId, title: badge.title });
}

function setUpMenu() {
  ext.contextMenus.removeAll(() => {
    ext.contextMenus.create({ id: MENU_ID, title: 'Add Link to Vellumark', contexts: ['link'] });
  });
}

ext.runtime.onInstalled.addListener(setUpMenu);
ext.runtime.onStartup.addListener(setUpMenu);

// The link menu's item: the link added at once to the group used last. Returns what it says.
async function addLinkFromMenu(info, tab) {
  if (info.menuItemId !== MENU_ID) return null;
  const stored = await ext.storage.local.get('lastGroup');
  let text;
  try {
    const request = logic.addRequest({
      url: info.linkUrl,
      title: info.linkText || info.selectionText || '',
      group: stored.lastGroup || '',
    });
    text = logic.addedText(await ask(request)).text;
  } catch (error) {
    text = error instanceof Error && !/native/i.test(error.message) ? error.message : logic.connectionProblem(error);
  }
  if (tab && tab.id !== undefined) {
    await ext.action.setTitle({ tabId: tab.id, title: text });
    await markTab(tab.id, tab.url);
  }
  return text;
}

ext.contextMenus.onClicked.addListener(addLinkFromMenu);

ext.tabs.onActivated.addListener(async ({ tabId }) => {
  const tab = await ext.tabs.get(tabId);
  await markTab(tabId, tab.url);
});

ext.tabs.onUpdated.addListener(async (tabId, change, tab) => {
  if (change.status === 'complete' || change.url) await markTab(tabId, tab.url);
});

// The popup tells that it added the page, so the button's mark follows at once.
ext.runtime.onMessage.addListener((message) => {
  if (message && message.kind === 'added' && typeof message.tabId === 'number') {
    markTab(message.tabId, message.url);
  }
});

ext.omnibox.setDefaultSuggestion({ description: 'Search Vellumark for these words' });

async function suggestFor(text) {
  if (!text.trim()) return [];
  try {
    return logic.suggestions(await ask(logic.searchRequest(text)), omniboxXml);
  } catch (error) {
    return [];
  }
}

// Enter in the address bar after `vm`: a chosen suggestion's address, or the first match of
// the typed words, opened as the browser asks. Returns the address opened, or null.
async function openFromOmnibox(text, disposition) {
  let target = logic.isWebAddress(text) ? text : null;
  if (target === null) {
    try {
      target = logic.omniboxTarget(text, await ask(logic.searchRequest(text, 1)));
    } catch (error) {
      target = null;
    }
  }
  if (target === null) return null;
  const way = logic.openWay(disposition);
  if (way.newTab) {
    await ext.tabs.create({ url: target, active: way.active });
  } else {
    await ext.tabs.update({ url: target });
  }
  return target;
}

ext.omnibox.onInputChanged.addListener(async (text, suggest) => suggest(await suggestFor(text)));
ext.omnibox.onInputEntered.addListener(openFromOmnibox);
