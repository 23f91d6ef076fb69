// `brenmoorPhrases`: the phrases of the page for tools outside it.

import { phrasesAt, visiblePhrases } from './lookup.js';

const wait = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export function installPhrasesObject(target, l10n) {
  target.brenmoorPhrases = {
    /** The visible phrases, read with marks: the page renders with them for 50 ms. */
    async snapshot() {
      const release = l10n.inspectorMode.enter();
      let snapshot;
      try {
        await wait(50);
        snapshot = visiblePhrases(l10n.phraseIndex);
      } finally {
        release();
      }
      await wait(50);
      return snapshot;
    },
    phrasesAt(element) {
      return element ? phrasesAt(element, l10n.phraseIndex) : { ids: [], exact: true };
    },
  };
}
