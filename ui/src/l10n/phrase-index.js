// The phrase text index: from the texts that phrases produced to their ids, for texts that carry
// no mark. Fed by every formatting; a phrase keeps its 8 latest fragments, so texts that change
// (counts, names) do not grow it without bound.

import { buildTree } from './parts.js';
import { normalise } from './marks.js';

const FRAGMENTS_PER_PHRASE = 8;

/**
 * A phrase's fragments: the normalised texts of its text parts, of the content of each element
 * (nested content included, taken when the element closes) and of the whole plain text, without
 * the empty text and without repeats.
 */
export function fragmentsOf(parts) {
  const fragments = [];
  const add = (text) => {
    const normal = normalise(text);
    if (normal && !fragments.includes(normal)) fragments.push(normal);
  };
  const root = buildTree(
    parts,
    (name, children) => {
      const content = children.join('');
      add(content);
      return content;
    },
    (text) => {
      add(text);
      return text;
    },
  );
  add(root.join(''));
  return fragments;
}

export function createPhraseIndex() {
  const places = new Map(); // id → {surface, language}
  const texts = new Map(); // id → plain text
  const fragments = new Map(); // id → fragments, oldest first
  const idsByFragment = new Map(); // fragment → Set of ids

  return {
    /** Records one formatting of a phrase from its unmarked parts. */
    record(id, parts, surface, language) {
      places.set(id, { surface, language });
      let text = '';
      for (const part of parts) if (part.kind === 'text') text += part.text;
      if (texts.get(id) === text) return;
      texts.set(id, text);
      let list = fragments.get(id);
      if (!list) fragments.set(id, (list = []));
      for (const fragment of fragmentsOf(parts)) {
        if (!list.includes(fragment)) list.push(fragment);
        let ids = idsByFragment.get(fragment);
        if (!ids) idsByFragment.set(fragment, (ids = new Set()));
        ids.add(id);
      }
      while (list.length > FRAGMENTS_PER_PHRASE) {
        const dropped = list.shift();
        if (list.includes(dropped)) continue;
        const ids = idsByFragment.get(dropped);
        ids.delete(id);
        if (ids.size === 0) idsByFragment.delete(dropped);
      }
    },
    /** The ids whose fragments include the normalised form of a text, sorted. */
    idsOf(text) {
      const ids = idsByFragment.get(normalise(text));
      return ids ? [...ids].sort() : [];
    },
    placeOf: (id) => places.get(id) || null,
  };
}
