// The Tournament screen: without a tournament the new-tournament form; with one the arbiter's
// desk (information, summary, report inputs, standings order, players with the import panel, the
// starting list and the add-player form).

import { h } from 'preact';
import { useRef } from 'preact/hooks';
import { useTexts } from '../../l10n/texts.js';
import { ParticipantsImport } from '../import/import.js';
import { StandingsOrderEditor } from '../standings/order-editor.js';
import { StartingList } from '../starting-list/starting-list.js';
import { TournamentInfoEditor } from './info.js';
import { NewTournamentForm } from './new-tournament.js';
import { AddPlayerForm } from './players.js';
import { ReportInputsSection } from './report-inputs.js';
import './tournament.css';

export function colourText(t, colour) {
  if (colour === 'white') return t('app.tournament.colour-white.message');
  if (colour === 'black') return t('app.tournament.colour-black.message');
  return t('app.tournament.colour-undetermined.message');
}

export function TournamentScreen(props) {
  const { t } = useTexts('app');
  const playersHeading = useRef(null);
  const { tournament } = props;
  if (!tournament) return h(NewTournamentForm, props);
  return h(
    'section',
    { class: 'tournament-screen', 'aria-labelledby': 'tournament-heading', 'data-testid': 'tournament-open' },
    h('h2', { id: 'tournament-heading' }, t('app.tournament.heading')),
    h(TournamentInfoEditor, props),
    h(
      'dl',
      { class: 'summary', 'data-testid': 'tournament-summary' },
      h('dt', null, t('app.tournament.ruleset.label')),
      h('dd', { 'data-testid': 'summary-ruleset' }, tournament.ruleset),
      h('dt', null, t('app.tournament.rounds.label')),
      h('dd', { 'data-testid': 'summary-rounds' }, tournament.numberOfRounds),
      h('dt', null, t('app.tournament.initial-colour.label')),
      h('dd', { 'data-testid': 'summary-colour' }, colourText(t, tournament.initialColour)),
    ),
    h(ReportInputsSection, props),
    h(StandingsOrderEditor, props),
    h('h3', { ref: playersHeading, tabIndex: -1, 'data-testid': 'players-heading' }, t('app.tournament.players.heading')),
    h(ParticipantsImport, {
      ...props,
      controls: props.participantsFile,
      onAdded: () => playersHeading.current && playersHeading.current.focus(),
    }),
    tournament.players.length === 0
      ? h('p', { 'data-testid': 'players-none' }, t('app.tournament.players-none.message'))
      : h(StartingList, props),
    h(AddPlayerForm, { ...props, nextRound: tournament.nextRound }),
  );
}
