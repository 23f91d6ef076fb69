// The lower half of the Rounds screen: the dates of the rounds, the results of one round's
// games (recorded and corrected row by row) and the history of one round.

import { h } from 'preact';
import { memo } from 'preact/compat';
import { useEffect, useLayoutEffect, useMemo, useRef, useState } from 'preact/hooks';
import { listedRounds } from '../../shell/listed-rounds.js';
import { useL10n, useTexts } from '../../l10n/texts.js';
import { playerCell } from './pairing-panel.js';
import { FRESH_CHOICE, LETTER_KINDS, RESULT_KINDS, buildChoice, countOf, hasColour, storedChoice } from './read.js';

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

/**
 * The round dates: one field per round, untouched fields following the stored dates, read again
 * when the tournament's `facts` change (roundsFacts) and after a date is saved.
 */
export function RoundDates({ tournament, facts, bridge, busy, onSetRoundDate }) {
  const { t } = useTexts('app');
  const l10n = useL10n();
  const [loaded, setLoaded] = useState(null); // by round, the dates of the last load; null while none
  const [texts, setTexts] = useState({});
  const [problems, setProblems] = useState({});
  const latest = useRef(0);
  const previous = useRef({});

  const load = () => {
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
  };
  useEffect(load, [facts, bridge]);

  // Sent beside the arbiter's other commands; the shell stores the tournament record. The client
  // sends each date in its turn, after the changes sent before it.
  const save = async (round) => {
    const text = (texts[round] ?? '').trim();
    const answer = await onSetRoundDate(round, text === '' ? null : text);
    if (answer.ok) {
      setProblems((current) => ({ ...current, [round]: null }));
      load();
    } else {
      const problem = l10n.refusalText(answer.error);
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

/**
 * The keys of a drop-down list, handled by the page so that they act alike in every engine: Enter
 * and Space never open the list's menu (in the window's engine the menu would take every key typed
 * after them), the arrow keys go to the option before or after, and a letter of `letters` chooses
 * its value whatever is shown (pressed again it keeps it). Other keys act as the list's own.
 */
function listKeys(values, letters, choose) {
  return (event) => {
    if (event.altKey || event.ctrlKey || event.metaKey) return;
    const index = values.indexOf(event.currentTarget.value);
    let value = null;
    if (event.key === 'Enter' || event.key === ' ') value = values[index];
    else if (event.key === 'ArrowDown') value = values[Math.min(index + 1, values.length - 1)];
    else if (event.key === 'ArrowUp') value = values[Math.max(index - 1, 0)];
    else if (event.key.length === 1 && Object.hasOwn(letters, event.key.toLowerCase())) value = letters[event.key.toLowerCase()];
    if (value === null || value === undefined) return;
    event.preventDefault();
    choose(value);
  };
}

const KIND_VALUES = RESULT_KINDS.map(([value]) => value);
const COLOUR_VALUES = ['white', 'black'];
const COLOUR_LETTERS = { w: 'white', b: 'black' };

/**
 * One game's row. Where each key acts follows from the keys before it alone, never from an
 * answer: Record or Correct opens the editor with the result choice focused (a correction on the
 * result stored or last sent); Save sends the result and hands the keyboard at once to the next
 * game's Record or Correct (`onSent`), after the last game to this row's own; Cancel and Escape
 * give it back to this row's button. Nothing here is disabled while a result is on its way: a row
 * whose result was sent is corrected, its commands kept in the order typed (`onSave` queues them).
 * The row shows the result sent until a list of games loaded after its answer shows the game
 * (`shownSerial` reaches the serial the answer gave). A refused result opens the row again with
 * its choices and the refusal, unless the arbiter has opened it meanwhile; the keyboard goes to its
 * result choice only when it was on this row's button, which the editor replaces.
 */
function GameRow({ game, busy, shownSerial, waitingRows, onSave, onSent }) {
  const { t } = useTexts('app');
  const l10n = useL10n();
  const [editing, setEditing] = useState(false);
  const [choice, setChoice] = useState(FRESH_CHOICE);
  const [invalid, setInvalid] = useState(false);
  const [refusal, setRefusal] = useState(null); // the text of the refusal the row was opened again with
  // The last result sent: {choice, serial}; serial null until its answer came. Kept in a
  // ref as well, for the keys handled before the row is drawn again.
  const [sent, setSent] = useState(null);
  const last = useRef(null);
  const turns = useRef(0);
  const editingNow = useRef(false);
  const current = useRef(FRESH_CHOICE); // the choice as the keys left it
  const row = useRef(null);
  const kindChoice = useRef(null);
  const editButton = useRef(null);
  // Where the row puts the keyboard once it is drawn: its result choice ("kind") or its own
  // Record or Correct button ("edit"), only while the focus is in this row or on the page.
  const aim = useRef(null);
  const live = useRef(true);
  useEffect(() => () => {
    live.current = false;
    waitingRows.delete(game.id);
  }, []);
  const pending = sent !== null && (sent.serial === null || shownSerial < sent.serial);
  // The row is drawn again for a later list of games only while it waits for one (sameRow).
  useLayoutEffect(() => {
    if (!pending) waitingRows.delete(game.id);
  });
  // A result sent and not refused counts as recorded, but for an adjournment, which leaves the
  // game to be recorded still.
  const recorded = () => (last.current !== null ? last.current.choice.kind !== 'adjourned' : game.state === 'completed');

  useLayoutEffect(() => {
    const wanted = aim.current;
    if (!wanted) return;
    aim.current = null;
    const active = document.activeElement;
    if (active && active !== document.body && !(row.current && row.current.contains(active))) return;
    const target = wanted === 'kind' ? kindChoice.current : editButton.current;
    if (target) target.focus();
  });

  const choose = (key, value) => {
    current.current = { ...current.current, [key]: value };
    setChoice(current.current);
  };
  const set = (key) => (event) => choose(key, event.currentTarget.value);
  const edit = (start, refused = null) => {
    current.current = start;
    editingNow.current = true;
    setChoice(start);
    setInvalid(false);
    setRefusal(refused);
    setEditing(true);
  };
  const open = () => {
    edit(last.current !== null ? last.current.choice : recorded() ? storedChoice(game) : FRESH_CHOICE);
    aim.current = 'kind';
  };
  const close = () => {
    editingNow.current = false;
    setEditing(false);
    setInvalid(false);
    setRefusal(null);
  };
  const cancel = () => {
    close();
    aim.current = 'edit';
  };
  const save = async () => {
    const typed = { ...current.current, whiteAward: current.current.whiteAward.trim(), blackAward: current.current.blackAward.trim() };
    const built = buildChoice(typed);
    if (!built.ok) {
      setInvalid(true);
      return;
    }
    const correcting = recorded();
    const turn = ++turns.current;
    last.current = { choice: typed };
    close();
    waitingRows.add(game.id);
    setSent({ choice: typed, serial: null });
    // The keyboard goes on to the next game now; after the last game it stays on this row.
    if (!onSent(game)) aim.current = 'edit';
    const answer = await onSave(game, built.choice, correcting);
    if (!live.current || turns.current !== turn) return;
    if (answer.ok) {
      setSent({ choice: typed, serial: answer.serial });
      return;
    }
    last.current = null;
    setSent(null);
    const text = l10n.refusalText(answer.error);
    if (editingNow.current) {
      setRefusal(text);
      return;
    }
    const waiting = row.current !== null && row.current.contains(document.activeElement);
    edit(typed, text);
    if (waiting) aim.current = 'kind';
  };

  if (!editing) {
    const kindLabel = pending ? RESULT_KINDS.find(([value]) => value === sent.choice.kind) : null;
    const completed = recorded();
    return h(
      'tr',
      { ref: row, tabIndex: -1, 'data-testid': `game-${game.id}`, 'data-state': game.state, 'data-sending': pending ? 'true' : undefined, 'aria-busy': pending ? 'true' : undefined },
      h('td', null, playerCell(t, game.white)),
      h('td', null, playerCell(t, game.black)),
      h('td', { 'data-testid': 'result', class: pending ? 'rounds-result-sent' : undefined }, kindLabel ? t(kindLabel[1]) : resultText(t, game)),
      h(
        'td',
        null,
        h(
          'button',
          { ref: editButton, type: 'button', 'data-testid': 'edit-result', disabled: busy, onClick: open },
          t(completed ? 'app.results.correct.button' : 'app.results.record.button'),
        ),
      ),
    );
  }
  const field = (label, testId, key) =>
    h('label', null, label, h('input', { type: 'text', inputMode: 'numeric', 'data-testid': testId, value: choice[key], onInput: set(key) }));
  return h(
    'tr',
    {
      ref: row,
      tabIndex: -1,
      'data-testid': `game-${game.id}`,
      'data-state': game.state,
      class: 'rounds-editing',
      // Escape leaves the editor as Cancel does, and likewise not while the page is busy. Tab
      // and Shift+Tab go from one of the editor's controls to the next enabled one here, from
      // the key itself: the window's engine, slowed down, was seen to leave the focus on the
      // result choice after a Tab had reached it, and the Enter meant for the next game then
      // acted in this one. From its first and last control the keys go on as the page's own.
      onKeyDown: (event) => {
        if (event.key === 'Tab' && !event.altKey && !event.ctrlKey && !event.metaKey) {
          const controls = [...event.currentTarget.querySelectorAll('select, input, button')].filter((control) => !control.disabled);
          const at = controls.indexOf(event.target);
          const next = at < 0 ? undefined : controls[at + (event.shiftKey ? -1 : 1)];
          if (!next) return;
          event.preventDefault();
          next.focus();
          return;
        }
        if (event.key !== 'Escape' || busy) return;
        event.preventDefault();
        cancel();
      },
    },
    // The editor keeps the row's four cells, each control under its column and as high as the
    // row's button: opening and closing it lays out and paints this row alone (a forfeit's colour,
    // an unplayed game's awards or a refusal may make it higher).
    h('td', null, playerCell(t, game.white)),
    h('td', null, playerCell(t, game.black)),
    h(
      'td',
      null,
      h(
        'div',
        { class: 'rounds-edit-line' },
        h(
          'label',
          { class: 'rounds-edit-kind' },
          // The column's heading says it; the list keeps its name.
          h('span', { class: 'visually-hidden' }, t('app.results.kind.label')),
          h(
            'select',
            {
              ref: kindChoice,
              'data-testid': 'result-kind',
              value: choice.kind,
              onChange: set('kind'),
              onKeyDown: listKeys(KIND_VALUES, LETTER_KINDS, (kind) => choose('kind', kind)),
            },
            RESULT_KINDS.map(([value, phrase]) => h('option', { key: value, value }, t(phrase))),
          ),
        ),
        hasColour(choice.kind) &&
          h(
            'label',
            null,
            t('app.results.colour.label'),
            h(
              'select',
              {
                'data-testid': 'result-colour',
                value: choice.colour,
                onChange: set('colour'),
                onKeyDown: listKeys(COLOUR_VALUES, COLOUR_LETTERS, (colour) => choose('colour', colour)),
              },
              h('option', { value: 'white' }, t('app.results.colour-white.option')),
              h('option', { value: 'black' }, t('app.results.colour-black.option')),
            ),
          ),
        choice.kind === 'unplayed' && field(t('app.results.white-award.label'), 'result-white-points', 'whiteAward'),
        choice.kind === 'unplayed' && field(t('app.results.black-award.label'), 'result-black-points', 'blackAward'),
      ),
      invalid && h('p', { role: 'alert', class: 'form-error', 'data-testid': 'result-invalid' }, t('app.results.award-invalid.message')),
      // The banner announces the refusal; the row keeps it in view beside the game it is about.
      refusal && h('p', { class: 'form-error', 'data-testid': 'result-refusal' }, refusal),
    ),
    h(
      'td',
      null,
      h(
        'span',
        { class: 'rounds-edit-actions' },
        // Typed ahead: its press hands the keyboard on to the next game (focus-keeper.js).
        h('button', { type: 'button', class: 'primary', 'data-testid': 'save-result', 'data-typed-ahead': '', disabled: busy, onClick: save }, t('app.results.save.button')),
        h('button', { type: 'button', 'data-testid': 'cancel-result', disabled: busy, onClick: cancel }, t('app.results.cancel.button')),
      ),
    ),
  );
}

/**
 * Whether a game row may be left as drawn: a list of games loaded again gives every game anew,
 * and a burst of results typed ahead loads it after each answer, so a row whose game reads the
 * same is not drawn again (its players' and result's phrases formatted anew), nor for a later
 * list unless it waits for one (`waitingRows`, the games whose result sent is not yet shown stored).
 */
const sameRow = (a, b) =>
  a.busy === b.busy &&
  a.onSave === b.onSave &&
  a.onSent === b.onSent &&
  a.waitingRows === b.waitingRows &&
  (a.shownSerial === b.shownSerial || !b.waitingRows.has(b.game.id)) &&
  sameGame(a, b);

/** Whether a row's phrases and game read as before (a list read again gives every game anew). */
function sameGame(a, b) {
  return a.textsKey === b.textsKey && (a.game === b.game || JSON.stringify(a.game) === JSON.stringify(b.game));
}

const GameRowMemo = memo(GameRow, sameRow);

/** The key of what the phrases of a row depend on: the language and the phrase inspector's mode. */
function useTextsKey() {
  const l10n = useL10n();
  return `${l10n.interfaceLanguage()}:${l10n.inspectorMode && l10n.inspectorMode.isOn ? l10n.inspectorMode.isOn() : ''}`;
}

/**
 * The games of the shown round; `loaded` is {round, games, serial} or null. A result is sent
 * without waiting for the answer of the one before: `onResult(game, input, correcting)` answers
 * {ok, serial} (the serial of the list of games loaded after the answer) or {ok: false, error}.
 */
export function ResultsSection({ shownRound, loaded, busy, onShow, onResult }) {
  const { t } = useTexts('app');
  const textsKey = useTextsKey();
  const section = useRef(null);
  // The rows keep their handlers from one list to the next; the handlers read the latest.
  const latest = useRef(null);
  latest.current = { loaded, onResult };
  const waitingRows = useMemo(() => new Set(), []);
  const { moveOn, save } = useMemo(() => ({
    // The keyboard goes on to the next game's Record or Correct button, whatever that game's
    // state; false after the last game.
    moveOn: (game) => {
      const games = latest.current.loaded ? latest.current.loaded.games : [];
      const index = games.findIndex((candidate) => candidate.id === game.id);
      const next = index < 0 ? undefined : games[index + 1];
      const control = next && section.current && section.current.querySelector(`[data-testid="game-${next.id}"] [data-testid="edit-result"]`);
      if (!control) return false;
      control.focus();
      return true;
    },
    save: (game, result, correcting) => latest.current.onResult(game, { game: game.id, result }, correcting),
  }), []);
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
        h('tbody', null, loaded.games.map((game) =>
          h(GameRowMemo, { key: game.id, game, busy, textsKey, shownSerial: loaded.serial, waitingRows, onSave: save, onSent: moveOn }))),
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

/** One game of a round's history; drawn again only when the game reads otherwise (or the language changes). */
const HistoryRow = memo(
  function HistoryRow({ game }) {
    const { t } = useTexts('app');
    return h('tr', null, h('td', null, playerCell(t, game.white)), h('td', null, playerCell(t, game.black)), h('td', null, resultText(t, game)));
  },
  sameGame,
);

/** The history of `round` when it has games; `loaded` is {round, history} or null. */
export function HistorySection({ round, offered, loaded, busy, onLoad }) {
  const { t } = useTexts('app');
  const textsKey = useTextsKey();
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
          history.games.map((game) => h(HistoryRow, { key: game.id, game, textsKey })),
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
