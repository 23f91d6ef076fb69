// The Print screen: one of the five printed lists (pairings, results, standings, participants,
// the rating report's summary) in a printable area, in the language chosen for the printout,
// printed with the web view's own print function. The print rules of print.css leave the frame's
// navigation, toolbar, banners, the controls and the screen's heading out of the printout.

import { h } from 'preact';
import { useEffect, useRef, useState } from 'preact/hooks';
import { useLanguage, useTexts } from '../../l10n/texts.js';
import { playersById } from '../standings/standings.js';
import { ParticipantsList, PairingsList, ReportSummary, StandingsList } from './lists.js';
import './print.css';

const LISTS = ['pairings', 'results', 'standings', 'participants', 'report'];
const ROUND_LISTS = new Set(['pairings', 'results', 'standings']);

export function PrintScreen({ tournament, busy, onRoundHistory, onStandings, onReportSummary, reportFile, summaryRequest }) {
  const { t } = useTexts('app');
  const l10n = useLanguage();
  const print = useTexts('print');
  const [list, setList] = useState(() => (summaryRequest > 0 ? 'report' : 'pairings'));
  const [round, setRound] = useState(1);
  const [games, setGames] = useState(null); // {round, list, unpaired}: the round's games and the participants without one
  const [standings, setStandings] = useState(null);
  const [summary, setSummary] = useState(null);
  const latest = useRef(0);

  const lastPaired = tournament ? Math.max(0, tournament.nextRound - 1) : 0;
  const needsRound = ROUND_LISTS.has(list);

  useEffect(() => {
    const request = ++latest.current;
    const current = () => request === latest.current;
    if (!tournament || list === 'participants' || (needsRound && lastPaired < 1)) {
      setGames(null);
      setStandings(null);
      setSummary(null);
      return undefined;
    }
    if (list === 'report') {
      setSummary({ state: 'loading' });
      Promise.resolve(onReportSummary()).then(
        (pair) => current() && setSummary(pair ? { state: 'read', ...pair } : { state: 'unavailable' }),
        () => current() && setSummary({ state: 'unavailable' }),
      );
    } else if (list === 'standings') {
      setStandings({ state: 'loading' });
      Promise.resolve(onStandings(round)).then(
        (record) => current() && setStandings(record ? { state: 'read', record } : { state: 'unavailable' }),
        () => current() && setStandings({ state: 'unavailable' }),
      );
    } else {
      // The round's history holds its games and the participants without a game (byes and
      // absences), which the printed pairings and results end with.
      Promise.resolve(onRoundHistory(round)).then(
        (reply) =>
          current() &&
          setGames(reply && Array.isArray(reply.games) && Array.isArray(reply.participations)
            ? { round, list: reply.games, unpaired: reply.participations }
            : null),
        () => current() && setGames(null),
      );
    }
    return () => {
      if (latest.current === request) latest.current++;
    };
  }, [tournament, list, round]);

  const heading = h('h2', null, t('app.print.heading'));
  if (!tournament)
    return h('section', { class: 'print-screen', 'data-testid': 'print' }, heading, h('p', null, t('app.print.no-tournament.message')));

  const printLanguage = l10n.languageOf('print');
  const printLanguages = l10n.languagesOf('print');
  const players = playersById(tournament);
  const rounds = [];
  for (let number = 1; number <= lastPaired; number++) rounds.push(number);

  let content;
  const loading = () => h('p', { 'data-testid': 'print-loading' }, t('app.print.loading.message'));
  if (needsRound && lastPaired < 1) content = h('p', { 'data-testid': 'print-none-paired' }, t('app.print.none-paired.message'));
  else if (list === 'participants') content = h(ParticipantsList, { t: print.t, tournament });
  else if (list === 'standings') {
    if (!standings || standings.state === 'loading') content = loading();
    else if (standings.state === 'unavailable')
      content = h('p', { 'data-testid': 'print-standings-unavailable' }, t('app.print.standings-unavailable.message'));
    else content = h(StandingsList, { t: print.t, tournament, players, standings: standings.record });
  } else if (list === 'report') {
    if (!summary || summary.state === 'loading') content = loading();
    else if (summary.state === 'unavailable')
      content = h('p', { 'data-testid': 'print-report-unavailable' }, t('app.print.report-unavailable.message'));
    else
      content = h(ReportSummary, {
        t: print.t,
        app: t,
        refusalText: l10n.refusalText,
        tournament,
        players,
        report: summary.report,
        inputs: summary.inputs,
        reportFile,
      });
  } else if (!games || games.round !== round) content = loading();
  else content = h(PairingsList, { t: print.t, tournament, round, games: games.list, unpaired: games.unpaired, results: list === 'results' });

  const info = l10n.languageInfo(printLanguage);
  return h(
    'section',
    { class: 'print-screen', 'data-testid': 'print' },
    heading,
    h(
      'div',
      { class: 'print-controls', 'data-testid': 'print-controls' },
      h(
        'label',
        null,
        t('app.print.list.label'),
        ' ',
        h(
          'select',
          { 'data-testid': 'print-list', value: list, onChange: (event) => setList(event.currentTarget.value) },
          LISTS.map((key) => h('option', { key, value: key }, t(`app.print.${key}.option`))),
        ),
      ),
      needsRound &&
        h(
          'label',
          null,
          t('app.print.round.label'),
          ' ',
          lastPaired < 1
            ? h('select', { 'data-testid': 'print-round', disabled: true }, h('option', { value: '' }, t('app.print.no-round-paired.option')))
            : h(
                'select',
                { 'data-testid': 'print-round', value: String(round), onChange: (event) => setRound(Number(event.currentTarget.value)) },
                rounds.map((number) => h('option', { key: number, value: String(number) }, t('app.print.round.option', { round: number }))),
              ),
        ),
      printLanguages.length > 1 &&
        h(
          'label',
          null,
          t('app.print.language.label'),
          ' ',
          h(
            'select',
            { 'data-testid': 'print-language', value: printLanguage, onChange: (event) => l10n.choosePrintLanguage(event.currentTarget.value) },
            printLanguages.map((language) =>
              h('option', { key: language.tag, value: language.tag, lang: language.tag, dir: language.direction }, language.nativeName),
            ),
          ),
        ),
      h('button', { type: 'button', 'data-testid': 'print-button', disabled: busy, onClick: () => window.print() }, t('app.print.print.button')),
    ),
    h('div', { class: 'printable', 'data-testid': 'printable', lang: printLanguage, dir: info.direction }, content),
  );
}
