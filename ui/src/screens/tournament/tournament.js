// The Tournament screen, as far as the shell shows it so far: the open tournament's name and
// its players, from the native side's `tournament` reply.

import { h } from 'preact';
import { useTexts } from '../../l10n/texts.js';

export function TournamentScreen({ tournament }) {
  const { t } = useTexts('app');
  if (!tournament)
    return h(
      'section',
      { 'data-testid': 'tournament-none' },
      h('h2', null, t('app.tournament.heading')),
      h('p', null, t('app.tournament.no-tournament.message')),
    );
  const name = tournament.info && tournament.info.name ? tournament.info.name : t('app.tournament.unnamed.message');
  return h(
    'section',
    { 'data-testid': 'tournament-open' },
    h('h2', null, t('app.tournament.heading')),
    h('p', { 'data-testid': 'tournament-name' }, name),
    h('h3', null, t('app.tournament.players.heading')),
    tournament.players.length === 0
      ? h('p', null, t('app.tournament.players-none.message'))
      : h('ul', null, tournament.players.map((player) => h('li', { key: player.id }, player.fullName))),
  );
}
