// The lower half of the Rounds screen: the dates of the rounds, the results of one round's
// games (recorded and corrected row by row) and the history of one round.

import { h } from 'preact';
import { useEffect, useReducer, useRef, useState } from 'preact/hooks';
import { BridgeError } from '../../shell/client.js';
import { listedRounds } from '../../shell/listed-rounds.js';
import { useL10n, useTexts } from '../../l10n/texts.js';
import { playerCell } from './pairing-panel.js';
import { RESULT_KINDS, buildChoice, countOf, hasColour } from './read.js';

const REALIZATIONS = {
  played: 'app.results.realization-played.message',
  forfeitWin: 'app.results.realization-forfeit-win.message',
  forfeitLoss: 'app.results.realization-forfeit-loss.message',
  withdrew: 'app.results.realization-withdrew.message',
  unplayed: 'app.results.realization-unplayed.message',
};

/** A game's result as the results and history tables write it. */
export function resultText(t, game) {
  if (game.state !== 'completed' || !game.whiteResult || !game.blackResult) {
    return t(game.state === 'adjourned' ? 'app.results.adjourned.message' : 'app.results.not-played.message');
  }
  const realization = (outcome) => (REALIZATIONS[outcome.realization] ? t(REALIZATIONS[outcome.realization]) : outcome.realization);
  return t('app.results.completed.message', {
    white: game.whiteResult.points,
    black: game.blackResult.points,
    white_realization: realization(game.whiteResult),
    black_realization: realization(game.blackResult),
  });
}

/** The round dates: one field per round, untouched fields following the stored dates. */
export function RoundDates({ tournament, bridge, busy, onTournament }) {
  const { t } = useTexts('app');
  const l10n = useL10n();
  const [loaded, setLoaded] = useState(null); // by round, the dates of the last load; null while none
  const [texts, setTexts] = useState({});
  const [problems, setProblems] = useState({});
  const latest = useRef(0);
  const previous = useRef({});

  useEffect(() => {
    const request = ++latest.current;
    bridge.reportInputs().then(
      (inputs) => {
        if (request !== latest.current) return;
        const dates = {};
        for (const entry of inputs.roundDates) dates[entry.round] = entry.date;
        const before = previous.current;
        setTexts((current) => {
          const next = { ...current };
          for (const round of listedRounds(tournament.numberOfRounds)) {
            const text = current[round] ?? '';
            if (text === (before[round] ?? '')) next[round] = dates[round] ?? '';
          }
          return next;
        });
        previous.current = dates;
        setLoaded(dates);
      },
      () => {
        if (request === latest.current) setLoaded(null);
      },
    );
  }, [tournament, bridge]);

  const save = async (round) => {
    const text = (texts[round] ?? '').trim();
    try {
      const view = await bridge.setRoundDate(round, text === '' ? null : text);
      setProblems((current) => ({ ...current, [round]: null }));
      onTournament(view);
    } catch (failure) {
      const problem = l10n.refusalText(BridgeError.from(failure));
      setProblems((current) => ({ ...current, [round]: problem }));
    }
  };

  const rounds = listedRounds(tournament.numberOfRounds);
  return h(
    'section',
    { class: 'rounds-dates', 'data-testid': 'round-dates' },
    h('h3', null, t('app.round-dates.heading')),
    h('p', { class: 'hint' }, t('app.round-dates.intro.message')),
    rounds.map((round) =>
      h(
        'div',
        { key: round, class: 'rounds-date-line' },
        h(
          'label',
          { for: `round-date-${round}` },
          t('app.round-dates.date.label', { round }),
        ),
        h('input', {
          id: `round-date-${round}`,
          type: 'text',
          'data-testid': `round-date-${round}`,
          placeholder: t('app.round-dates.date.placeholder'),
          value: texts[round] ?? '',
          disabled: loaded === null,
          'aria-invalid': problems[round] ? 'true' : undefined,
          onInput: (event) => {
            const text = event.currentTarget.value;
            setTexts((current) => ({ ...current, [round]: text }));
          },
          onKeyDown: (event) => {
            if (event.key === 'Enter') {
              event.preventDefault();
              if (!busy && loaded !== null) save(round);
            }
          },
        }),
        h(
          'button',
          { type: 'button', 'data-testid': `round-date-save-${round}`, disabled: busy || loaded === null, onClick: () => save(round) },
          t('app.round-dates.save.button'),
        ),
        problems[round] && h('span', { role: 'alert', class: 'form-error', 'data-testid': `round-date-problem-${round}` }, problems[round]),
      )),
  );
}

function GameRow({ game, busy, onSave, onCancel }) {
  const { t } = useTexts('app');
  const [editing, setEditing] = useState(false);
  const kindChoice = useRef(null);
  const [kind, setKind] = useState('whiteWins');
  const [colour, setColour] = useState('white');
  const [whiteAward, setWhiteAward] = useState('');
  const [blackAward, setBlackAward] = useState('');
  const [invalid, setInvalid] = useState(false);
  const completed = game.state === 'completed';

  const open = () => {
    setKind('whiteWins');
    setColour('white');
    setWhiteAward('');
    setBlackAward('');
    setInvalid(false);
    setEditing(true);
  };
  // The result is chosen from the keyboard as soon as the row opens.
  useEffect(() => {
    if (editing && kindChoice.current) kindChoice.current.focus();
  }, [editing]);
  const cancel = () => {
    setEditing(false);
    onCancel(game);
  };
  const save = async () => {
    const built = buildChoice({ kind, colour, whiteAward, blackAward });
    if (!built.ok) {
      setInvalid(true);
      return;
    }
    setInvalid(false);
    if (await onSave(game, built.choice)) setEditing(false);
    // Refused: the row stays open, with the keyboard on its result choice again.
    else if (kindChoice.current) kindChoice.current.focus();
  };

  if (!editing) {
    return h(
      'tr',
      { 'data-testid': `game-${game.id}`, 'data-state': game.state },
      h('td', null, playerCell(t, game.white)),
      h('td', null, playerCell(t, game.black)),
      h('td', { 'data-testid': 'result' }, resultText(t, game)),
      h(
        'td',
        null,
        h('button', { type: 'button', 'data-testid': 'edit-result', disabled: busy, onClick: open }, t(completed ? 'app.results.correct.button' : 'app.results.record.button')),
      ),
    );
  }
  const field = (label, testId, value, set) =>
    h('label', null, label, h('input', { type: 'text', inputMode: 'numeric', 'data-testid': testId, value, onInput: (event) => set(event.currentTarget.value) }));
  return h(
    'tr',
    { 'data-testid': `game-${game.id}`, 'data-state': game.state, class: 'rounds-editing' },
    h(
      'td',
      { colSpan: 4 },
      h('div', { class: 'rounds-edit-players' }, playerCell(t, game.white), ' – ', playerCell(t, game.black)),
      h(
        'div',
        { class: 'rounds-edit-fields' },
        h(
          'label',
          null,
          t('app.results.kind.label'),
          h(
            'select',
            { ref: kindChoice, 'data-testid': 'result-kind', value: kind, onChange: (event) => setKind(event.currentTarget.value) },
            RESULT_KINDS.map(([value, phrase]) => h('option', { key: value, value }, t(phrase))),
          ),
        ),
        hasColour(kind) &&
          h(
            'label',
            null,
            t('app.results.colour.label'),
            h(
              'select',
              { 'data-testid': 'result-colour', value: colour, onChange: (event) => setColour(event.currentTarget.value) },
              h('option', { value: 'white' }, t('app.results.colour-white.option')),
              h('option', { value: 'black' }, t('app.results.colour-black.option')),
            ),
          ),
        kind === 'unplayed' && field(t('app.results.white-award.label'), 'result-white-points', whiteAward, setWhiteAward),
        kind === 'unplayed' && field(t('app.results.black-award.label'), 'result-black-points', blackAward, setBlackAward),
      ),
      invalid && h('p', { role: 'alert', class: 'form-error', 'data-testid': 'result-invalid' }, t('app.results.award-invalid.message')),
      h(
        'div',
        { class: 'rounds-edit-actions' },
        h('button', { type: 'button', class: 'primary', 'data-testid': 'save-result', disabled: busy, onClick: save }, t('app.results.save.button')),
        h('button', { type: 'button', 'data-testid': 'cancel-result', disabled: busy, onClick: cancel }, t('app.results.cancel.button')),
      ),
    ),
  );
}

/**
 * Puts the keyboard on one game's result control (its Record or Correct button) once the page is
 * idle, unless the arbiter has put the focus elsewhere meanwhile: after a save the next game's,
 * after Cancel the row's own. Through a busy spell that disables the control, the shell keeps the
 * focus's place.
 */
function useKeyboardPlace(section, busy) {
  const place = useRef(null); // the game's id, or null
  const control = (id) => section.current && section.current.querySelector(`[data-testid="game-${id}"] [data-testid="edit-result"]`);
  useEffect(() => {
    if (place.current === null || busy) return;
    const active = document.activeElement;
    const elsewhere = active && active !== document.body && !(section.current && section.current.contains(active));
    const element = control(place.current);
    if (elsewhere) place.current = null;
    else if (element && !element.disabled) {
      place.current = null;
      element.focus();
    }
  });
  // A new place draws the section again, so that the focus is tried once the rows are drawn.
  const [, placed] = useReducer((count) => count + 1, 0);
  return (id) => {
    // The row's Save or Cancel button that had the focus is about to go.
    const active = document.activeElement;
    if (active && section.current && section.current.contains(active)) active.blur();
    place.current = id;
    placed();
  };
}

/** The games of the shown round; `loaded` is {round, games} or null. */
export function ResultsSection({ shownRound, loaded, busy, onShow, onReload, onRecordResult, onCorrectResult }) {
  const { t } = useTexts('app');
  const section = useRef(null);
  const keepPlace = useKeyboardPlace(section, busy);
  // After a save the keyboard goes on to the next game, after the last one it stays.
  const nextGame = (game) => {
    const games = loaded ? loaded.games : [];
    const index = games.findIndex((candidate) => candidate.id === game.id);
    return index >= 0 && index + 1 < games.length ? games[index + 1].id : game.id;
  };
  const save = async (game, result) => {
    const input = { game: game.id, result };
    const done = await (game.state === 'completed' ? onCorrectResult(input) : onRecordResult(input));
    if (done) {
      await onReload(shownRound);
      keepPlace(nextGame(game));
    }
    return Boolean(done);
  };
  return h(
    'section',
    { ref: section, class: 'rounds-results', 'data-testid': 'results' },
    h('h3', null, t('app.results.heading')),
    h('button', { type: 'button', 'data-testid': 'load-games', disabled: busy, onClick: () => onShow(shownRound) }, t('app.results.load.button', { round: shownRound })),
    loaded && loaded.round === shownRound &&
      h(
        'table',
        { class: 'rounds-games', 'data-testid': 'games' },
        h(
          'thead',
          null,
          h(
            'tr',
            null,
            h('th', { scope: 'col' }, t('app.results.white.column')),
            h('th', { scope: 'col' }, t('app.results.black.column')),
            h('th', { scope: 'col' }, t('app.results.result.column')),
            h('th', { scope: 'col' }, t('app.results.actions.column')),
          ),
        ),
        h('tbody', null, loaded.games.map((game) => h(GameRow, { key: game.id, game, busy, onSave: save, onCancel: (cancelled) => keepPlace(cancelled.id) }))),
      ),
  );
}

const PROVENANCES = {
  generated: 'app.history.generated.message',
  manual: 'app.history.manual.message',
  manualOverride: 'app.history.manual-override.message',
};

const PARTICIPATIONS = {
  pairingAllocatedBye: 'app.history.participation-bye.message',
  requestedBye: 'app.history.participation-requested-bye.message',
  absence: 'app.history.participation-absence.message',
  notYetEntered: 'app.history.participation-not-yet-entered.message',
  withdrawn: 'app.history.participation-withdrawn.message',
};

/** The history of `round` when it has games; `loaded` is {round, history} or null. */
export function HistorySection({ round, offered, loaded, busy, onLoad }) {
  const { t } = useTexts('app');
  const history = loaded && loaded.round === round ? loaded.history : null;
  const missing = history && history.missingResults;
  return h(
    'section',
    { class: 'rounds-history', 'data-testid': 'round-history' },
    h('h3', null, t('app.history.heading')),
    offered && h('button', { type: 'button', 'data-testid': 'load-history', disabled: busy, onClick: () => onLoad(round) }, t('app.history.load.button')),
    history && [
      h(
        'p',
        { key: 'provenance', 'data-testid': 'history-provenance', 'data-provenance': history.provenance },
        t('app.history.provenance.message', { how: PROVENANCES[history.provenance] ? t(PROVENANCES[history.provenance]) : history.provenance }),
      ),
      missing && missing.code === 'READ_AS_ADJOURNED' &&
        h('p', { key: 'missing', 'data-testid': 'history-missing-results-recorded' }, t('app.missing-results.recorded.message', { games: countOf(missing.games) })),
      history.overrides.length > 0 &&
        h(
          'ul',
          { key: 'overrides', 'data-testid': 'history-overrides' },
          history.overrides.map((override, index) =>
            h('li', { key: index }, t('app.history.override.message', { reason: override.reasonCode, explanation: override.explanation, rules: override.rules }))),
        ),
      h(
        'table',
        { key: 'games', class: 'rounds-history-games', 'data-testid': 'history-games' },
        h(
          'thead',
          null,
          h(
            'tr',
            null,
            h('th', { scope: 'col' }, t('app.history.white.column')),
            h('th', { scope: 'col' }, t('app.history.black.column')),
            h('th', { scope: 'col' }, t('app.history.result.column')),
          ),
        ),
        h(
          'tbody',
          null,
          history.games.map((game) =>
            h('tr', { key: game.id }, h('td', null, playerCell(t, game.white)), h('td', null, playerCell(t, game.black)), h('td', null, resultText(t, game)))),
        ),
      ),
      history.participations.length > 0 &&
        h(
          'ul',
          { key: 'participations', 'data-testid': 'history-participations' },
          history.participations.map((participation, index) =>
            h(
              'li',
              { key: index },
              t('app.history.participation.message', {
                name: playerCell(t, participation.player),
                kind: PARTICIPATIONS[participation.kind] ? t(PARTICIPATIONS[participation.kind]) : participation.kind,
                points: participation.points,
              }),
            )),
        ),
    ],
  );
}
