// The Standings screen. Placeholder until its owner's module replaces this file.

import { h } from 'preact';
import { useTexts } from '../../l10n/texts.js';

export function StandingsScreen() {
  const { t } = useTexts('app');
  return h('section', { class: 'screen-placeholder' }, h('h2', null, t('app.nav.standings.label')));
}
