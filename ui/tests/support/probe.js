// The probe page: the page's runtime over the built catalogs, exposed as `window.probe`, with a
// small tree of phrases for the inspector's lookups.

import { h, render } from 'preact';
import { buildRecord, catalogs, registry } from 'l10n:catalogs';
import { installPhrasesObject } from '../../src/inspector/window-object.js';
import { createL10n } from '../../src/l10n/runtime.js';
import { L10nContext, useTexts } from '../../src/l10n/texts.js';

const logged = [];
const logger = { error: (...args) => logged.push(args.map(String).join(' ')), warn: (...args) => logged.push(args.map(String).join(' ')) };

function fresh(options = {}) {
  return createL10n({ catalogs, registry, buildRecord, logger, ...options });
}

const l10n = fresh();
l10n.startLanguage(null, ['en-GB']);
installPhrasesObject(window, l10n);

function Buttons() {
  const { t } = useTexts('app');
  return h('div', null,
    h('button', { id: 'errors-dismiss' }, t('app.errors.dismiss.button')),
    h('button', { id: 'notices-dismiss' }, t('app.notices.dismiss.button')),
    h('p', { id: 'marked' }, t('app.nav.help.label')));
}

window.probe = {
  l10n,
  fresh,
  logged,
  t: (surface, id, args) => l10n.surfaceTexts(surface).t(id, args),
  parts: (surface, id, args) => l10n.surfaceTexts(surface).parts(id, args),
  refusal: (record) => l10n.refusalText(record),
  renderButtons() {
    const draw = () => render(h(L10nContext.Provider, { value: l10n }, h(Buttons, null)), document.getElementById('root'));
    l10n.inspectorMode.subscribe(draw);
    draw();
  },
  registry,
};
