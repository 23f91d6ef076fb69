// The runtime inside components: the context that carries it, hooks that re-render on a change
// of language, and the Phrase component that renders a phrase's markup as elements.

import { Fragment, createContext, h } from 'preact';
import { useContext, useEffect, useReducer } from 'preact/hooks';
import { buildTree } from './parts.js';

export const L10nContext = createContext(null);

export function useL10n() {
  return useContext(L10nContext);
}

/** The runtime, re-rendering the calling component whenever the language state changes. */
export function useLanguage() {
  const l10n = useL10n();
  const [, rerender] = useReducer((n) => n + 1, 0);
  useEffect(() => l10n.subscribe(rerender), [l10n]);
  return l10n;
}

const DEFAULT_WRAPPERS = {
  b: (children) => h('strong', null, children),
  em: (children) => h('em', null, children),
  code: (children) => h('code', null, children),
  p: (children) => h('p', null, children),
  ul: (children) => h('ul', null, children),
  ol: (children) => h('ol', null, children),
  li: (children) => h('li', null, children),
};

/**
 * Parts as elements: `b`, `em`, `code`, `p`, `ul`, `ol` and `li` by default, `elements` replacing
 * a wrapper by name, `links` giving the wrapper of each "link:" name; an element without a
 * wrapper leaves its children unwrapped. Texts stay text nodes.
 */
export function renderParts(parts, elements = {}, links = {}) {
  return buildTree(parts, (name, children) => {
    const wrapper = name.startsWith('link:') ? links[name.slice('link:'.length)] : elements[name] || DEFAULT_WRAPPERS[name];
    return wrapper ? wrapper(children) : h(Fragment, null, children);
  });
}

const withPhrase = new WeakMap();

/** `t`, `parts` and the `Phrase` component of a surface. */
export function useTexts(surface) {
  const texts = useL10n().surfaceTexts(surface);
  if (!withPhrase.has(texts)) {
    const Phrase = ({ id, args, elements, links }) => h(Fragment, null, renderParts(texts.parts(id, args), elements, links));
    withPhrase.set(texts, { t: texts.t, parts: texts.parts, Phrase });
  }
  return withPhrase.get(texts);
}
