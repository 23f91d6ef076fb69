// The visitor's choice in the browser's local storage, under the tournament's scope. Storage
// that cannot be read or written (disabled, or a file opened from disk in some browsers) is
// ignored: the choice then lives in the address only.

import { choiceQuery, isEmptyChoice, readChoiceQuery } from './route.js';

const keyOf = (scope) => `quorvane.pages.choice:${scope}`;

export function loadChoice(storage, scope) {
  try {
    const stored = storage().getItem(keyOf(scope));
    return stored === null ? null : readChoiceQuery(stored);
  } catch {
    return null;
  }
}

export function storeChoice(storage, scope, choice) {
  try {
    if (isEmptyChoice(choice)) storage().removeItem(keyOf(scope));
    else storage().setItem(keyOf(scope), choiceQuery(choice));
  } catch {
    // the choice stays in the address
  }
}
