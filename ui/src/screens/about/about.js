// The About screen: the version, the catalogs' build, the end-user licence and, on request, the
// third-party notices, each fetched from the application origin. An answer that is a page (the
// origin's answer for a file it does not have) counts as missing.

import { h } from 'preact';
import { useEffect, useState } from 'preact/hooks';
import { useL10n, useTexts } from '../../l10n/texts.js';

export const VERSION = '0.1.0';

/** The text of a file at the origin, or null when it is missing, failed or is a page. */
export async function fetchText(name) {
  try {
    const response = await fetch(name);
    if (!response.ok) return null;
    const text = await response.text();
    return text.trimStart().startsWith('<') ? null : text;
  } catch {
    return null;
  }
}

/** One fetched document: loading, missing, or the link and the text. */
function FetchedText({ name, phrases, testId }) {
  const { t } = useTexts('app');
  const [state, setState] = useState({ loading: true, text: null });
  useEffect(() => {
    let live = true;
    fetchText(name).then((text) => live && setState({ loading: false, text }));
    return () => {
      live = false;
    };
  }, [name]);
  if (state.loading) return h('p', { 'data-testid': `${testId}-loading` }, t(phrases.loading));
  if (state.text === null) return h('p', { 'data-testid': `${testId}-missing` }, t(phrases.missing));
  return h(
    'div',
    { 'data-testid': testId },
    h('p', null, h('a', { href: name, target: '_blank', rel: 'noreferrer' }, t(phrases.open))),
    h('pre', { class: 'licence-text' }, state.text),
  );
}

export function AboutScreen() {
  const l10n = useL10n();
  const { t } = useTexts('app');
  const [showNotices, setShowNotices] = useState(false);
  const texts = l10n.textsInfo();
  return h(
    'section',
    { class: 'about', 'aria-labelledby': 'about-heading' },
    h('h2', { id: 'about-heading' }, t('app.about.heading')),
    h(
      'dl',
      null,
      h('dt', null, t('app.about.version.label')),
      h('dd', { 'data-testid': 'about-version' }, VERSION),
      h('dt', null, t('app.about.texts.label')),
      h('dd', { 'data-testid': 'about-texts' }, t('app.about.texts.message', { version: texts.version, fingerprint: texts.fingerprint })),
    ),
    h('h3', null, t('app.about.licence.heading')),
    h(FetchedText, {
      name: 'END_USER_LICENCE.txt',
      testId: 'about-licence',
      phrases: { loading: 'app.about.licence-loading.message', missing: 'app.about.licence-missing.message', open: 'app.about.licence-open.link' },
    }),
    h('h3', null, t('app.about.notices.heading')),
    h('p', null, t('app.about.notices.paragraph')),
    showNotices
      ? h(FetchedText, {
          name: 'THIRD_PARTY_NOTICES.txt',
          testId: 'about-notices',
          phrases: { loading: 'app.about.notices-loading.message', missing: 'app.about.notices-missing.message', open: 'app.about.notices-open.link' },
        })
      : h('button', { type: 'button', 'data-testid': 'about-notices-show', onClick: () => setShowNotices(true) }, t('app.about.notices-show.button')),
  );
}
