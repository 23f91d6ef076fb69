// The About screen.

import { h } from 'preact';
import { useTexts } from '../../l10n/texts.js';

export function AboutScreen() {
  const { t } = useTexts('app');
  return h('section', { class: 'about' }, h('h2', null, t('app.about.heading')));
}
