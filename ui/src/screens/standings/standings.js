// The Standings screen: the ranking after a chosen round as the native side computes it, one
// column per item of the rank order, and, for participants still level after the whole order in
// a tournament that settles such ties by lots, the drawing of lots (by the program, or recorded
// from the venue). The screen computes nothing: it shows the `standings` record.

import { h } from 'preact';
import { useEffect, useRef, useState } from 'preact/hooks';
import { useL10n, useTexts } from '../../l10n/texts.js';
import { swapped, useItemArrows } from '../../shell/ordered-list.js';
import { descriptorName, rankCell, valueCell } from './descriptors.js';
import './standings.css';

const REASONS = {
  UNDEFINED_COMBINATION: 'app.standings.reason.undefined-combination.message',
  TEAM_COMPETITION: 'app.standings.reason.team-competition.message',
  SELF_DEFINED: 'app.standings.reason.self-defined.message',
  ROUND_ROBIN: 'app.standings.reason.round-robin.message',
  UNRATED_PARTICIPANTS: 'app.standings.reason.unrated-participants.message',
};

/** The text of a reason why an entry was not computed. */
export function reasonText(t, reason) {
  return REASONS[reason] ? t(REASONS[reason]) : t('app.standings.reason.other.message', { reason });
}

/** The view's players by their id. */
export function playersById(tournament) {
  return new Map(((tournament && tournament.players) || []).map((player) => [player.id, player]));
}

/** The round the screen shows: the chosen one, or the last paired while none (or a later one) is chosen. */
export function roundShown(chosen, lastPaired) {
  return chosen === 0 || chosen > lastPaired ? lastPaired : chosen;
}

export function StandingsScreen({ bridge, tournament, busy, run, onTournament }) {
  const { t } = useTexts('app');
  const l10n = useL10n();
  const [chosen, setChosen] = useState(0);
  const [standings, setStandings] = useState(null);
  const [refusal, setRefusal] = useState(null);
  const latest = useRef(0);

  const lastPaired = tournament ? Math.max(0, tournament.nextRound - 1) : 0;
  const round = roundShown(chosen, lastPaired);

  useEffect(() => {
    const request = ++latest.current;
    if (!tournament || round < 1) {
      setStandings(null);
      setRefusal(null);
      return undefined;
    }
    bridge.standings(round).then(
      (record) => {
        if (request !== latest.current) return;
        setStandings(record);
        setRefusal(null);
      },
      (error) => {
        if (request !== latest.current) return;
        setStandings(null);
        setRefusal(l10n.refusalText(error));
      },
    );
    return () => {
      // A reply to a request made before this change, or after the screen was left, is dropped.
      if (latest.current === request) latest.current++;
    };
  }, [round, tournament, bridge]);

  const heading = h('h2', null, t('app.standings.heading'));
  if (!tournament)
    return h('section', { class: 'standings', 'data-testid': 'standings' }, heading,
      h('p', { 'data-testid': 'standings-no-tournament' }, t('app.standings.no-tournament.message')));
  if (lastPaired < 1)
    return h('section', { class: 'standings', 'data-testid': 'standings' }, heading,
      h('p', { 'data-testid': 'standings-none-paired' }, t('app.standings.none-paired.message')));

  const rounds = [];
  for (let number = 1; number <= lastPaired; number++) rounds.push(number);
  const players = playersById(tournament);

  const lots = async (send) => {
    const view = await run(send);
    if (view) onTournament(view);
  };

  return h(
    'section',
    { class: 'standings', 'data-testid': 'standings' },
    heading,
    h(
      'p',
      { class: 'standings-choice' },
      h('label', { for: 'standings-round' }, t('app.standings.round.label')),
      ' ',
      h(
        'select',
        {
          id: 'standings-round',
          'data-testid': 'standings-round',
          value: String(round),
          onChange: (event) => setChosen(Number(event.currentTarget.value)),
        },
        rounds.map((number) => h('option', { key: number, value: String(number) }, t('app.standings.round.option', { round: number }))),
      ),
    ),
    refusal !== null && h('p', { class: 'status', role: 'status', 'data-testid': 'standings-refusal' }, refusal),
    standings &&
      h(StandingsRecord, {
        t,
        standings,
        players,
        busy,
        onDraw: (group) => lots(() => bridge.drawLots(standings.round, group)),
        onRecord: (order) => lots(() => bridge.recordDrawingOfLots(standings.round, order)),
      }),
  );
}

function StandingsRecord({ t, standings, players, busy, onDraw, onRecord }) {
  return [
    h('h3', { key: 'heading', 'data-testid': 'standings-after' }, t('app.standings.after-round.heading', { round: standings.round })),
    h(
      'p',
      { key: 'sequence', 'data-testid': 'standings-sequence' },
      // A tournament with no order announced has no sequence at all; either way, points alone rank.
      standings.sequence === null || standings.sequence.length === 0
        ? t('app.standings.sequence-none.message')
        : t('app.standings.sequence.message', { sequence: standings.sequence }),
    ),
    h(StandingsTable, { key: 'table', t, standings, players }),
    standings.pendingLots.length > 0 &&
      h(
        'section',
        { key: 'lots', class: 'standings-lots', 'data-testid': 'standings-lots' },
        h('h3', null, t('app.standings.lots.heading')),
        h('p', { class: 'hint' }, t('app.standings.lots.hint')),
        standings.pendingLots.map((group) =>
          h(LotsGroup, { key: group.join(','), t, group, players, busy, onDraw, onRecord }),
        ),
      ),
    h(
      'p',
      { key: 'key', class: 'hint', 'data-testid': 'standings-key' },
      t('app.standings.key.message', {
        items: standings.entries.map((entry) => {
          const name = descriptorName(t, 'app.standings', entry.descriptor);
          return name === null ? entry.descriptor : t('app.standings.key-item.message', { code: entry.descriptor, name });
        }),
      }),
    ),
  ];
}

export function StandingsTable({ t, standings, players }) {
  return h(
    'div',
    { class: 'table-scroll' },
    h(
      'table',
      { class: 'standings-table', 'data-testid': 'standings-table', 'data-round': String(standings.round) },
      h(
        'thead',
        null,
        h(
          'tr',
          null,
          h('th', { scope: 'col' }, t('app.standings.rank.column')),
          h('th', { scope: 'col' }, t('app.standings.tpn.column')),
          h('th', { scope: 'col' }, t('app.standings.name.column')),
          standings.entries.map((entry, index) => {
            const name = descriptorName(t, 'app.standings', entry.descriptor);
            return h(
              'th',
              { key: index, scope: 'col', title: name === null ? undefined : name, 'data-testid': `standings-entry-${index + 1}` },
              entry.descriptor,
              entry.notComputed !== null && entry.notComputed !== undefined && [
                h('br', { key: 'br' }),
                h('small', { key: 'reason', class: 'standings-reason' }, reasonText(t, entry.notComputed)),
              ],
            );
          }),
        ),
      ),
      h(
        'tbody',
        null,
        standings.rows.map((row) => {
          const player = players.get(row.participant);
          return h(
            'tr',
            { key: row.participant, 'data-testid': `standings-row-${row.participant}` },
            h('td', { class: 'rank' }, rankCell(t, 'app.standings', row)),
            h('td', { class: 'number' }, String(player ? player.tpn : row.participant)),
            h('td', null, player ? player.fullName : ''),
            row.values.map((value, index) => h('td', { key: index, class: 'number' }, valueCell(t, 'app.standings', value, 'app.standings.no-value.cell'))),
          );
        }),
      ),
    ),
  );
}

/** One tied group: who is level, "Draw lots", and the order of a draw made at the venue. */
function LotsGroup({ t, group, players, busy, onDraw, onRecord }) {
  const [order, setOrder] = useState(group);
  const member = (id) => {
    const player = players.get(id);
    return player ? t('app.standings.lots-member.message', { name: player.fullName, tpn: player.tpn }) : id;
  };
  const arrow = useItemArrows();
  const move = (index, by) => setOrder(swapped(order, index, by));
  const testId = group.join('-');
  return h(
    'div',
    { class: 'lots-group', 'data-testid': `lots-group-${testId}` },
    h('p', null, t('app.standings.lots-group.message', { members: group.map(member) })),
    h('button', { type: 'button', disabled: busy, 'data-testid': `lots-draw-${testId}`, onClick: () => onDraw(group) }, t('app.standings.draw.button')),
    h(
      'details',
      null,
      h('summary', null, t('app.standings.record.summary')),
      h('p', { class: 'hint' }, t('app.standings.record.hint')),
      h(
        'ol',
        { 'data-testid': `lots-order-${testId}` },
        order.map((id, index) =>
          h(
            'li',
            { key: id, 'data-testid': `lots-member-${id}` },
            member(id),
            ' ',
            h('button', arrow('up', { 'data-testid': `lots-up-${id}`, index, count: order.length, busy, move }), t('app.rank-order.up.button')),
            ' ',
            h('button', arrow('down', { 'data-testid': `lots-down-${id}`, index, count: order.length, busy, move }), t('app.rank-order.down.button')),
          ),
        ),
      ),
      h('button', { type: 'button', disabled: busy, 'data-testid': `lots-record-${testId}`, onClick: () => onRecord(order) }, t('app.standings.record.button')),
    ),
  );
}
