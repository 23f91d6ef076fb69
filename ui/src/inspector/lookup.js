// Finding the phrases behind the texts of page elements: marked texts name their phrase exactly;
// unmarked ones are looked up in the phrase text index, where one text may belong to several.

import { hasMarks, normalise, readMarks } from '../l10n/marks.js';

const OWN_ATTRIBUTES = ['title', 'aria-label', 'aria-description', 'placeholder', 'alt'];
const WHOLE_TEXT_LIMIT = 2000;

/** Whether an element belongs to the inspector itself, which every lookup ignores. */
export function insideInspector(element) {
  return Boolean(element && element.closest && element.closest('[data-l10n-inspector]'));
}

function ownTexts(element) {
  const texts = [];
  for (const name of OWN_ATTRIBUTES) {
    if (element.hasAttribute(name)) texts.push(element.getAttribute(name));
  }
  for (const child of element.childNodes) {
    if (child.nodeType === Node.TEXT_NODE) texts.push(child.nodeValue);
  }
  return texts;
}

/**
 * The phrases of one element: the ids marked in its own texts and in its whole text (when that
 * is short and unmarked: an element whose descendants carry marks claims only its own texts),
 * and for unmarked texts the index's ids by normalised text.
 */
export function phrasesOf(element, index) {
  const candidates = ownTexts(element);
  const whole = element.textContent;
  if (whole.length < WHOLE_TEXT_LIMIT && !hasMarks(whole)) candidates.push(whole);
  const marked = [];
  const unmarked = [];
  for (const text of candidates) {
    if (hasMarks(text)) {
      for (const id of readMarks(text)) if (!marked.includes(id)) marked.push(id);
      continue;
    }
    const normal = normalise(text);
    const ids = index.idsOf(normal);
    if (ids.length && !unmarked.some((entry) => entry.text === normal)) unmarked.push({ text: normal, ids });
  }
  return { marked, unmarked };
}

/** The lookup at an element: from it up through its ancestors until one has phrases. */
export function phrasesAt(element, index) {
  for (let current = element; current && !insideInspector(current); current = current.parentElement) {
    const { marked, unmarked } = phrasesOf(current, index);
    const ids = new Set(marked);
    for (const entry of unmarked) for (const id of entry.ids) ids.add(id);
    if (ids.size) {
      return { ids: [...ids].sort(), exact: unmarked.every((entry) => entry.ids.length === 1) };
    }
    if (current === document.body) break;
  }
  return { ids: [], exact: true };
}

function visible(element) {
  for (let current = element; current && current !== document.documentElement; current = current.parentElement) {
    if (current.hasAttribute('data-l10n-inspector')) return false;
    const style = getComputedStyle(current);
    if (style.display === 'none' || style.visibility === 'hidden') return false;
  }
  return true;
}

const SKIPPED = new Set(['SCRIPT', 'STYLE', 'NOSCRIPT']);

/** The phrases visible on the page, or in the open modal dialogs when there are any. */
export function visiblePhrases(index) {
  const dialogs = [...document.querySelectorAll('[role="dialog"][aria-modal="true"]')].filter(visible);
  const scopes = dialogs.length ? dialogs : [document.body];
  const phrases = new Set();
  const ambiguous = new Map();
  for (const scope of scopes) {
    for (const element of [scope, ...scope.querySelectorAll('*')]) {
      if (SKIPPED.has(element.tagName) || !visible(element)) continue;
      const { marked, unmarked } = phrasesOf(element, index);
      for (const id of marked) phrases.add(id);
      for (const entry of unmarked) {
        if (entry.ids.length === 1) phrases.add(entry.ids[0]);
        else {
          ambiguous.delete(entry.text);
          ambiguous.set(entry.text, entry.ids);
        }
      }
    }
  }
  return {
    phrases: [...phrases].sort(),
    ambiguous: [...ambiguous].map(([text, ids]) => ({ text, ids })),
  };
}
