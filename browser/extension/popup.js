// The toolbar popup: the page's title (editable), the groups with the last used one chosen,
// tags, the selected text as the note; Add stores it at once through the native host.
/* global VellumarkLogic */
'use strict';

const logic = VellumarkLogic;
const ext = typeof browser !== 'undefined' ? browser : chrome;
const $ = (id) => document.getElementById(id);

function say(text, error) {
  $('status').textContent = text;
  $('status').className = error ? 'error' : '';
}

function ask(message) {
  return ext.runtime.sendNativeMessage(logic.HOST_NAME, message);
}

async function selectedText(tab) {
  try {
    const [result] = await ext.scripting.executeScript({
      target: { tabId: tab.id },
      func: () => String(window.getSelection ? window.getSelection() : ''),
    });
    return result && typeof result.result === 'string' ? result.result : '';
  } catch (error) {
    return '';  // a page the browser keeps scripts out of (its own pages, the store)
  }
}

async function start() {
  const [tab] = await ext.tabs.query({ active: true, currentWindow: true });
  if (!tab || !logic.isWebAddress(tab.url)) {
    say('Only http, https and ftp pages can be added to Vellumark.', true);
    return;
  }
  $('title').value = logic.titleOf(tab.title, tab.url);
  $('note').value = logic.noteFromSelection(await selectedText(tab));
  const stored = await ext.storage.local.get('lastGroup');
  let groups;
  try {
    groups = await ask(logic.request('groups'));
  } catch (error) {
    say(logic.connectionProblem(error), true);
    return;
  }
  const problem = logic.answerError(groups);
  if (problem !== null) {
    say(problem, true);
    return;
  }
  const chosen = logic.chooseGroup(groups.groups, groups.last, stored.lastGroup);
  for (const group of groups.groups) {
    const option = document.createElement('option');
    option.value = group;
    option.textContent = group;
    option.selected = group === chosen;
    $('group').append(option);
  }
  try {
    const badge = logic.badgeFor(await ask(logic.lookupRequest(tab.url)));
    if (badge.text) {
      $('already').textContent = badge.title;
      $('already').hidden = false;
    }
  } catch (error) {
    // The lookup only adds a line; adding still works without it.
  }
  $('add').disabled = false;
  $('title').focus();
  $('title').select();

  $('form').addEventListener('submit', async (event) => {
    event.preventDefault();
    $('add').disabled = true;
    const group = $('group').value;
    let outcome;
    try {
      const request = logic.addRequest({
        url: tab.url,
        title: $('title').value,
        group,
        tags: $('tags').value,
        note: $('note').value,
      });
      outcome = logic.addedText(await ask(request));
    } catch (error) {
      outcome = { ok: false, text: /native/i.test(String(error)) ? logic.connectionProblem(error) : error.message };
    }
    say(outcome.text, !outcome.ok);
    if (!outcome.ok) {
      $('add').disabled = false;
      return;
    }
    await ext.storage.local.set({ lastGroup: group });
    ext.runtime.sendMessage({ kind: 'added', tabId: tab.id, url: tab.url }).catch(() => {});
  });
}

start();
