// The Rounds screen: the list of rounds with their result states, the next round's pairing with
// its explanation and acceptance, the missing-results dialog, the manual pairing, and below them
// the round dates, the results and the round history. Every decision is the native side's; the
// screen shows the replies and sends an acknowledgement back exactly as it was given.

import { h } from 'preact';
import { useEffect, useMemo, useRef, useState } from 'preact/hooks';
import { useTexts } from '../../l10n/texts.js';
import { useKeyboard } from '../../shell/focus-keeper.js';
import { byTestId } from '../../shell/go-there.js';
import { playersById } from '../standings/standings.js';
import { ManualPairingSection } from './manual.js';
import { MissingResultsDialog } from './missing-results.js';
import { PairingPanel } from './pairing-panel.js';
import { highestPairedRound, roundsFacts, roundsMissingResults } from './read.js';
import { HistorySection, ResultsSection, RoundDates } from './results.js';
import './rounds.css';

const ACKNOWLEDGEMENT_CODES = new Set(['APP_MISSING_RESULTS_NOT_ACKNOWLEDGED', 'APP_MISSING_RESULTS_ACKNOWLEDGEMENT_STALE']);

const waitsForAcknowledgement = (pairing) => pairing.status === 'RESULTS_MISSING' && Boolean(pairing.missingResults);

function entryStatus(t, status) {
  if (status.complete) return t('app.rounds.status-all-in.message');
  const parts = [];
  if (status.withoutResult > 0) parts.push(t('app.rounds.status-missing.message', { missing: status.withoutResult, games: status.games }));
  if (status.adjourned > 0) parts.push(t('app.rounds.status-adjourned.message', { adjourned: status.adjourned }));
  if (parts.length === 0) return t('app.rounds.status-all-in.message');
  if (parts.length === 1) return parts[0];
  return t('app.rounds.status-combined.message', { parts });
}

function RoundsList({ statuses, nextRound, selected, onSelect }) {
  const { t } = useTexts('app');
  const paired = statuses.filter((status) => status.games > 0);
  const missing = new Set(roundsMissingResults(statuses).map((status) => status.round));
  const entries = paired.map((status) => ({ round: status.round, status: entryStatus(t, status), missing: missing.has(status.round) }));
  if (!entries.some((entry) => entry.round === nextRound)) {
    entries.push({ round: nextRound, status: t('app.rounds.status-not-paired.message'), missing: false });
  }
  return h(
    'nav',
    { class: 'rounds-list', 'data-testid': 'rounds-list', 'aria-labelledby': 'rounds-list-heading' },
    h('h3', { id: 'rounds-list-heading' }, t('app.rounds.list.heading')),
    missing.size > 0 &&
      h(
        'p',
        { class: 'rounds-notice', 'data-testid': 'rounds-notice' },
        t('app.rounds.notice.message', { rounds: [...missing].map((round) => t('app.rounds.notice-round.link', { round })) }),
      ),
    h(
      'ul',
      null,
      entries.map((entry) =>
        h(
          'li',
          { key: entry.round },
          h(
            'button',
            {
              type: 'button',
              'data-testid': `round-entry-${entry.round}`,
              'aria-current': entry.round === selected ? 'true' : undefined,
              class: entry.missing ? 'rounds-entry rounds-entry-missing' : 'rounds-entry',
              onClick: () => onSelect(entry.round),
            },
            t('app.rounds.entry.label', { round: entry.round, status: entry.status }),
            entry.missing && [
              ' ',
              h('span', { key: 'symbol', class: 'rounds-marker', 'aria-hidden': 'true', 'data-testid': `round-marker-${entry.round}` }, t('app.rounds.marker.symbol')),
              ' ',
              h('span', { key: 'label', class: 'rounds-marker-label' }, t('app.rounds.marker.label')),
            ],
          ),
        )),
    ),
  );
}

export function RoundsScreen(props) {
  const { tournament } = props;
  const { t } = useTexts('app');
  if (!tournament) {
    return h(
      'section',
      { class: 'rounds-screen', 'data-testid': 'rounds-none' },
      h('h2', null, t('app.rounds.heading')),
      h('p', null, t('app.rounds.no-tournament.message')),
    );
  }
  return h(OpenRounds, props);
}

function OpenRounds({
  tournament, opened, pairing, accepted, busy, focusRequest, bridge, onSetRoundDate, onReport, onGenerate, onAccept, onExplain,
  onRoundStatuses, onMissingResultsCount, onGames, onRecordResult, onCorrectResult, onResultsAnswered, onRoundHistory,
  onValidateManualPairing, onRecordManualPairing,
}) {
  const { t } = useTexts('app');
  const keyboard = useKeyboard();
  const [statuses, setStatuses] = useState([]);
  const [selected, setSelected] = useState(null);
  const [manualOpen, setManualOpen] = useState(false);
  const [pending, setPending] = useState(null); // {pairing, request}: the open missing-results dialog
  const [note, setNote] = useState(null); // {round, games}: a round paired with acknowledged missing results
  const [report, setReport] = useState(null);
  const [explanation, setExplanation] = useState(null);
  const [games, setGames] = useState(null); // {round, games, serial}
  const [history, setHistory] = useState(null); // {round, history}
  const statusRequest = useRef(0);
  const historyRequest = useRef(0);
  const gamesRequest = useRef(0);
  const live = useRef(true);
  const players = useMemo(() => playersById(tournament), [tournament.players]);
  const facts = useMemo(() => roundsFacts(tournament, opened), [tournament, opened]);
  useEffect(() => () => {
    live.current = false;
  }, []);

  const refreshStatuses = async () => {
    const request = ++statusRequest.current;
    const list = await onRoundStatuses();
    if (!live.current || request !== statusRequest.current) return;
    const received = Array.isArray(list) ? list : [];
    setStatuses(received);
    onMissingResultsCount(roundsMissingResults(received).length);
  };

  useEffect(() => {
    refreshStatuses();
  }, [facts]);

  const highest = highestPairedRound(statuses);
  const shownRound = selected ?? highest ?? tournament.nextRound;
  const historyRound = selected ?? highest;
  const historyStatus = statuses.find((status) => status.round === historyRound);
  const historyOffered = Boolean(historyStatus && historyStatus.games > 0);

  // Lists of games are numbered as they are asked for; a list answered after a later one is
  // dropped. The arbiter's own loads go through the run wrapper; the reload after a result runs
  // beside the arbiter's typing (no busy flag, which would disable the next game's buttons) and
  // answers its number at once.
  const shownGames = (round, list, serial) => {
    if (live.current) setGames((current) => (current && current.serial > serial ? current : { round, games: list, serial }));
  };
  const loadGames = async (round) => {
    const serial = ++gamesRequest.current;
    const list = await onGames(round);
    if (Array.isArray(list)) shownGames(round, list, serial);
  };
  const reloadGames = (round) => {
    const serial = ++gamesRequest.current;
    bridge.games(round).then(
      (list) => shownGames(round, Array.isArray(list) ? list : [], serial),
      (failure) => {
        if (!live.current) return;
        onReport(failure);
        // The rows waiting for this list show the games as they were last loaded.
        setGames((current) => (current && current.round === round && current.serial < serial ? { ...current, serial } : current));
      },
    );
    return serial;
  };
  // Results are sent in the order typed, the keyboard never waiting for them: the client sends each
  // in its turn, after the changes sent before it, so a correction never reaches the native side
  // before the result it corrects. The lists a result changes (the round's games, the round
  // statuses, the history) and the publish offer are read again once the last result sent has been
  // answered: once for a burst of results typed ahead, not once each.
  // A result answered is shown as stored by the list of games read after its burst (its serial).
  const burst = useRef(null); // {waiting, read: Promise of the serial, readNow(serial)}
  const afterResults = useRef(() => 0);
  afterResults.current = (round) => {
    onResultsAnswered();
    refreshStatuses();
    if (historyOffered) reloadHistory(historyRound);
    return reloadGames(round);
  };
  const sendResult = (game, input, correcting) => {
    const round = shownRound;
    if (burst.current === null) {
      let readNow;
      const read = new Promise((resolve) => {
        readNow = resolve;
      });
      burst.current = { waiting: 0, read, readNow };
    }
    const mine = burst.current;
    mine.waiting += 1;
    const answered = correcting ? onCorrectResult(input) : onRecordResult(input);
    const done = () => {
      mine.waiting -= 1;
      if (mine.waiting > 0) return;
      if (burst.current === mine) burst.current = null;
      mine.readNow(live.current ? afterResults.current(round) : 0);
    };
    answered.then(done, done);
    return answered.then(async (answer) => (answer.ok ? { ok: true, serial: await mine.read } : answer));
  };
  const loadHistory = async (round) => {
    const request = ++historyRequest.current;
    const view = await onRoundHistory(round);
    if (live.current && view && request === historyRequest.current) setHistory({ round, history: view });
  };
  // The history loaded by itself, beside the arbiter's commands: it follows every result.
  const reloadHistory = (round) => {
    const request = ++historyRequest.current;
    bridge.roundHistory(round).then(
      (view) => {
        if (live.current && view && request === historyRequest.current) setHistory({ round, history: view });
      },
      (failure) => {
        if (live.current && request === historyRequest.current) onReport(failure);
      },
    );
  };

  useEffect(() => {
    if (selected !== null) loadGames(selected);
  }, [selected]);
  // A changed tournament reloads the history too: a round accepted must not leave it showing the
  // facts of before (the results sent reload it themselves).
  useEffect(() => {
    if (historyOffered) reloadHistory(historyRound);
  }, [historyRound, historyOffered, facts]);
  useEffect(() => {
    if (!focusRequest || !focusRequest.place || focusRequest.place.kind !== 'results') return;
    const round = focusRequest.place.round;
    if (round === selected) loadGames(round);
    else setSelected(round);
  }, [focusRequest && focusRequest.token]);

  const showGames = (round) => {
    if (round === selected) loadGames(round);
    else setSelected(round);
  };
  // The shown round paired or unpaired meanwhile (a round accepted, a manual pairing recorded):
  // its games are read again.
  const shownStatus = statuses.find((status) => status.round === selected);
  const shownGameCount = shownStatus ? shownStatus.games : 0;
  const seenGameCount = useRef(null); // {round, count}
  useEffect(() => {
    const before = seenGameCount.current;
    seenGameCount.current = { round: selected, count: shownGameCount };
    if (selected !== null && before !== null && before.round === selected && before.count !== shownGameCount) reloadGames(selected);
  }, [selected, shownGameCount]);

  const pair = async () => {
    const answer = await onGenerate(null);
    if (!live.current) return;
    if (!answer.ok) {
      onReport(answer.error);
      return;
    }
    if (waitsForAcknowledgement(answer.value)) setPending({ pairing: answer.value, request: { kind: 'pair' } });
    else setNote(null);
    refreshStatuses();
  };

  const confirm = async () => {
    const { pairing: asked, request } = pending;
    const acknowledgement = asked.missingResults.acknowledgement;
    if (request.kind === 'pair') {
      const generating = onGenerate(acknowledgement);
      keyboard.after(() => byTestId('pair'));
      const answer = await generating;
      if (!live.current) return;
      if (!answer.ok) {
        onReport(answer.error);
        setPending(null);
        return;
      }
      if (waitsForAcknowledgement(answer.value)) {
        setPending({ pairing: answer.value, request });
        return;
      }
      if (answer.value.round !== null) setNote({ round: answer.value.round, games: acknowledgement.games.length });
      setPending(null);
      refreshStatuses();
      return;
    }
    const answer = await onValidateManualPairing({ round: request.round, boards: request.boards, bye: request.bye, acknowledgingMissingResults: acknowledgement });
    if (!live.current) return;
    if (answer.ok) {
      setPending(null);
      setReport(answer.value);
      return;
    }
    if (ACKNOWLEDGEMENT_CODES.has(answer.error.code)) {
      await askForAcknowledgement(request);
      return;
    }
    onReport(answer.error);
    setPending(null);
  };

  // Pairs without an acknowledgement to obtain the games still without a result, and asks for
  // the acknowledgement of the manual pairing `request` when there are such games.
  const askForAcknowledgement = async (request) => {
    const fresh = await onGenerate(null);
    if (!live.current) return;
    if (fresh.ok && waitsForAcknowledgement(fresh.value)) setPending({ pairing: fresh.value, request });
    else setPending(null);
  };

  const validate = async ({ round, boards, bye }) => {
    const answer = await onValidateManualPairing({ round, boards, bye });
    if (!live.current) return;
    if (answer.ok) {
      setReport(answer.value);
      return;
    }
    setReport(null);
    if (ACKNOWLEDGEMENT_CODES.has(answer.error.code)) await askForAcknowledgement({ kind: 'manual', round, boards, bye });
    else onReport(answer.error);
  };

  const record = async (override) => {
    const recording = onRecordManualPairing(override);
    // The section closes with its button: the keyboard goes on from the button that opens it.
    keyboard.after(() => byTestId('toggle-manual-pairing'));
    const done = await recording;
    if (!live.current || !done) return;
    setManualOpen(false);
    setReport(null);
    refreshStatuses();
  };

  const accept = () => {
    const accepting = onAccept();
    // The accept button goes with the acceptance: the keyboard goes on from the status line.
    keyboard.after(() => byTestId('pairing-status'));
    refreshStatuses();
    return accepting;
  };

  const explain = async () => {
    const shown = pairing;
    const view = await onExplain();
    if (live.current && view) setExplanation({ pairing: shown, view });
  };

  return h(
    'section',
    { class: 'rounds-screen', 'data-testid': 'rounds-screen' },
    h('h2', null, t('app.rounds.heading')),
    h(RoundsList, { statuses, nextRound: tournament.nextRound, selected, onSelect: showGames }),
    h(
      'div',
      { class: 'rounds-actions' },
      h('button', { type: 'button', class: 'primary', 'data-testid': 'pair', disabled: busy, onClick: pair }, t('app.rounds.pair.button', { round: tournament.nextRound })),
      h(
        'button',
        { type: 'button', 'data-testid': 'toggle-manual-pairing', 'aria-expanded': manualOpen ? 'true' : 'false', disabled: busy, onClick: () => setManualOpen(!manualOpen) },
        t(manualOpen ? 'app.rounds.manual-hide.button' : 'app.rounds.manual-show.button'),
      ),
    ),
    pairing &&
      h(PairingPanel, {
        pairing,
        players,
        accepted,
        busy,
        note,
        // An explanation belongs to the pairing it explained: a new pairing drops it.
        explanation: explanation && explanation.pairing === pairing ? explanation.view : null,
        onExplain: explain,
        onAccept: accept,
      }),
    manualOpen &&
      h(ManualPairingSection, { round: tournament.nextRound, players: tournament.players, busy, report, onValidate: validate, onRecord: record }),
    pending &&
      h(MissingResultsDialog, {
        missing: pending.pairing.missingResults,
        busy,
        onConfirm: confirm,
        onCancel: () => setPending(null),
        // The button whose command opened the dialog, for the keyboard when the dialog closes.
        returnTo: () => byTestId(pending.request.kind === 'pair' ? 'pair' : 'validate-manual'),
      }),
    h(RoundDates, { tournament, facts, bridge, busy, onSetRoundDate }),
    h(ResultsSection, { shownRound, loaded: games, busy, onShow: showGames, onResult: sendResult }),
    historyRound !== null && h(HistorySection, { round: historyRound, offered: historyOffered, loaded: history, busy, onLoad: loadHistory }),
  );
}
