// The tournament's information line.

import { h } from 'preact';
import { useTexts } from '../../l10n/texts.js';

export function InformationLine({ tournament }) {
  const { t } = useTexts('app');
  const info = tournament.info || {};
  return h('p', { class: 'info-line', 'data-testid': 'tournament-name' }, info.name ? info.name : t('app.tournament.unnamed.message'));
}
