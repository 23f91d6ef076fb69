// The displayed pairing: its status line, the note of a pairing made with missing results, the
// problems, the boards, the bye, the explanation and the acceptance.

import { h } from 'preact';
import { useL10n, useTexts } from '../../l10n/texts.js';
import { countOf } from './read.js';

export const playerCell = (t, player) => t('app.rounds.player.cell', { name: player.name, tpn: player.tpn ?? player.id });

function statusText(t, pairing, accepted) {
  const round = pairing.round ?? 0;
  switch (pairing.status) {
    case 'SUCCESS':
      return t(accepted ? 'app.rounds.accepted.message' : 'app.rounds.paired.message', { round });
    case 'NO_FIDE_PAIRING':
      return pairing.noFidePairing
        ? t('app.rounds.no-fide-pairing-rule.message', { rule: pairing.noFidePairing.rule })
        : t('app.rounds.no-fide-pairing.message');
    case 'CONFIGURATION_INCOMPLETE':
      return t('app.rounds.configuration-incomplete.message', { parameters: pairing.missingParameters || [] });
    case 'INVALID_INPUT':
      return t('app.rounds.invalid-input.message');
    case 'RESULTS_MISSING':
      return t('app.rounds.results-missing.message', { games: pairing.missingResults ? countOf(pairing.missingResults.games) : 0 });
    default:
      return pairing.status;
  }
}

/**
 * A participant the explanation names by identifier, written as the rest of the screen writes
 * participants (name and starting number); an identifier the tournament view lacks stays a number.
 */
function memberText(t, players, id) {
  const player = players.get(id);
  return player ? playerCell(t, { name: player.fullName, tpn: player.tpn, id }) : String(id);
}

export function Explanation({ explanation, players }) {
  const { t } = useTexts('app');
  const yesNo = (value) => t(value ? 'app.rounds.explain-yes.message' : 'app.rounds.explain-no.message');
  const decisionText = (decision) =>
    t('app.rounds.explain-decision.message', {
      decision: decision.decision,
      selected: decision.selected === null || decision.selected === undefined
        ? t('app.rounds.explain-nothing-selected.message')
        : String(decision.selected),
      rejected: decision.rejected.length === 0
        ? t('app.rounds.explain-none.message')
        : t('app.rounds.explain-rejected-list.message', {
          candidates: decision.rejected.map((rejected) =>
            t('app.rounds.explain-rejected.message', { candidate: String(rejected.candidate), criterion: rejected.criterion })),
        }),
    });
  return h(
    'div',
    { class: 'rounds-explanation', 'data-testid': 'explanation' },
    h(
      'dl',
      null,
      h('dt', null, t('app.rounds.explain-ruleset.label')),
      h('dd', { 'data-testid': 'explanation-ruleset' }, explanation.ruleset),
      h('dt', null, t('app.rounds.explain-determined-by.label')),
      h(
        'dd',
        null,
        explanation.determiningParameters.length === 0
          ? t('app.rounds.explain-ruleset-alone.message')
          : t('app.rounds.explain-determined-list.message', { parameters: explanation.determiningParameters }),
      ),
      h('dt', null, t('app.rounds.explain-drawn.label')),
      h(
        'dd',
        null,
        explanation.randomEvents.length === 0
          ? t('app.rounds.explain-none.message')
          : t('app.rounds.explain-drawn-list.message', { events: explanation.randomEvents }),
      ),
      h('dt', null, t('app.rounds.explain-unique.label')),
      h('dd', null, yesNo(explanation.normativelyUnique)),
      h('dt', null, t('app.rounds.explain-ordering.label')),
      h('dd', null, yesNo(explanation.implementationRuleUsed)),
    ),
    explanation.groups.length > 0 && [
      h('h4', { key: 'groups-heading' }, t('app.rounds.explain-groups.heading')),
      h(
        'ol',
        { key: 'groups', 'data-testid': 'explanation-groups' },
        explanation.groups.map((group, index) => h('li', { key: index }, group.members.map((id) => memberText(t, players, id)).join('; '))),
      ),
    ],
    explanation.candidates.length > 0 && [
      h('h4', { key: 'decisions-heading' }, t('app.rounds.explain-decisions.heading')),
      h(
        'ol',
        { key: 'decisions', 'data-testid': 'explanation-decisions' },
        explanation.candidates.map((decision, index) => h('li', { key: index }, decisionText(decision))),
      ),
    ],
  );
}

export function PairingPanel({ pairing, players, accepted, busy, note, explanation, onExplain, onAccept }) {
  const { t } = useTexts('app');
  const l10n = useL10n();
  const round = pairing.round ?? 0;
  const success = pairing.status === 'SUCCESS';
  const boards = pairing.boards || [];
  const problems = pairing.problems || [];
  return h(
    'section',
    { class: 'rounds-pairing', 'data-testid': 'pairing' },
    // Focusable by the page (not by Tab): the keyboard goes on from here once a round is accepted.
    h('p', { role: 'status', tabIndex: -1, 'data-testid': 'pairing-status', 'data-status': pairing.status }, statusText(t, pairing, accepted)),
    note && note.round === pairing.round &&
      h('p', { 'data-testid': 'pairing-missing-results-recorded' }, t('app.missing-results.recorded.message', { games: note.games })),
    problems.length > 0 &&
      h(
        'ul',
        { class: 'rounds-problems', 'data-testid': 'pairing-problems' },
        problems.map((problem, index) =>
          h('li', { key: index }, l10n.refusalText({ ...problem, arguments: problem.arguments || [] }), ' ', h('code', null, problem.code))),
      ),
    boards.length > 0 &&
      h(
        'table',
        { class: 'rounds-boards', 'data-testid': 'boards' },
        h('caption', null, t('app.rounds.boards.caption', { round })),
        h(
          'thead',
          null,
          h(
            'tr',
            null,
            h('th', { scope: 'col' }, t('app.rounds.board.column')),
            h('th', { scope: 'col' }, t('app.rounds.white.column')),
            h('th', { scope: 'col' }, t('app.rounds.black.column')),
          ),
        ),
        h(
          'tbody',
          null,
          boards.map((board) =>
            h(
              'tr',
              { key: board.number, 'data-testid': `board-${board.number}`, 'data-white': board.white.tpn ?? board.white.id, 'data-black': board.black.tpn ?? board.black.id },
              h('td', null, board.number),
              h('td', null, playerCell(t, board.white)),
              h('td', null, playerCell(t, board.black)),
            )),
        ),
      ),
    pairing.bye &&
      h(
        'p',
        { 'data-testid': 'bye', 'data-tpn': pairing.bye.player.tpn ?? pairing.bye.player.id },
        t('app.rounds.bye.message', { name: pairing.bye.player.name, tpn: pairing.bye.player.tpn ?? pairing.bye.player.id, points: pairing.bye.points }),
      ),
    success && !accepted &&
      h('button', { type: 'button', 'data-testid': 'explain', disabled: busy, onClick: onExplain }, t('app.rounds.explain.button')),
    success && explanation && h(Explanation, { explanation, players }),
    success && !accepted &&
      h(
        'button',
        { type: 'button', class: 'primary', 'data-testid': 'accept', disabled: busy, onClick: onAccept },
        t('app.rounds.accept.button', { round }),
      ),
  );
}
