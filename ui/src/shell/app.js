// The root of the page: the state every screen shares (the open tournament as the native side last
// returned it, the engine, the banners' contents, the busy flag), the run and try wrappers, the
// handlers handed to the screens, the navigation among the eight screens, the autosave, the guard
// against losing unsaved changes and the go-there requests. It re-renders on every change of
// language or inspector mode, so that every text follows.

//
// What every screen but Help and About receives (`common` below): `bridge` (the CommandClient),
// `run(action)`, `tryRun(action, busy)` (the try wrapper: {ok, value} or {ok: false, error}),
// `busy`, `tournament`, `opened` (counts the tournaments created, opened and imported; a screen is
// drawn anew for each, and what it asked for one is never answered in another, see `desk`),
// `focusRequest`, `onTournament(view)`, `onReport(error)`, `onGoTo(place)` and every handler:
//   onCreate(setup)  onAddPlayer(player)  onAddLateEntry(player, round)  onWithdrawPlayer(id)
//   onSetPlayerDetails(update)  onSetTournamentInfo(info)  onAnnounceAbsence(id, round)
//   onRequestBye(id, round, value)  onCancelAnnouncement(id, round)     -> true / false
//   onSetOrderSpecification(order)                                       -> true / false
//   onStartingOrder(order)  onMoveChanges(player, place)                 -> {ok, value | error}
//   onMovePlayer({player, place, statement})  onNumberPlayers({statement}) -> {ok, value | error}
//   participantsFile.{choose(), load(file), preview(options), add(request)} -> {ok, value | error};
//   participantsFile.discard(file)   (the number the chosen or loaded file came with)
//   onGenerate(acknowledgement)                                          -> {ok, value | error}
//   onAccept()  onRecordManualPairing(input)                            -> true / false
//   onRecordResult(input)  onCorrectResult(input)   (beside the others: no busy flag; a refusal
//                                                    is put in the banner) -> {ok, value | error}
//   onResultsAnswered()  (the publish offer's check, once the results sent have been answered)
//   onSetRoundDate(round, date)         (beside the others; shows nothing) -> {ok, value | error}
//   onExplain()  onGames(round)  onRoundHistory(round)                   -> the reply, or undefined
//   onValidateManualPairing(pairing)                                     -> {ok, value | error}
//   onRoundStatuses() -> a list ([] on failure);  onStandings(round) -> the read standings or
//   undefined;  onReportSummary() -> {report, inputs} or undefined
// Besides: Tournament `titles`, `defaultOrder`, `editRequest`, `onEditRequestHandled`; Rounds
// `pairing`, `accepted`, `onMissingResultsCount(n)`; Rating report `written`, `onWritten(file)`,
// `onOpenSummary()`; Print `reportFile`, `summaryRequest`; Publish `template`, `now`.
// The screens find the focus keeper's `after(find)`, and the dialog frame its `noted()` and the
// page's dialog layer, through `useKeyboard()` (focus-keeper.js); the page's key clock
// (key-clock.js) judges every key by the moment it was pressed, for both.
// `ui/src/screens/publish/publish.js` may export `loadPageTemplate()`: the default `template`.

import { h } from 'preact';
import { useCallback, useEffect, useLayoutEffect, useMemo, useReducer, useRef, useState } from 'preact/hooks';
import { Inspector } from '../inspector/inspector.js';
import { L10nContext, useTexts } from '../l10n/texts.js';
import { AboutScreen } from '../screens/about/about.js';
import { HelpScreen } from '../screens/help/help.js';
import { PrintScreen } from '../screens/print/print.js';
import * as publishModule from '../screens/publish/publish.js';
import { RatingReportScreen } from '../screens/report/report.js';
import { RoundsScreen } from '../screens/rounds/rounds.js';
import { StandingsScreen } from '../screens/standings/standings.js';
import { TournamentScreen } from '../screens/tournament/tournament.js';
import { ErrorBanner, NoticesBanner, PublishOffer, launchFailure } from './banners.js';
import { BridgeError } from './client.js';
import { LanguageSelector } from './language.js';
import { createDialogLayer } from './dialog.js';
import { createKeyClock } from './key-clock.js';
import { DocumentToolbar } from './toolbar.js';
import { KeyboardContext, createFocusKeeper } from './focus-keeper.js';
import { byTestId, seekElement } from './go-there.js';

/** The eight screens in navigation order. */
export const SCREENS = [
  { key: 'tournament', label: 'app.nav.tournament.label', Screen: TournamentScreen },
  { key: 'rounds', label: 'app.nav.rounds.label', Screen: RoundsScreen },
  { key: 'standings', label: 'app.nav.standings.label', Screen: StandingsScreen },
  { key: 'report', label: 'app.nav.report.label', Screen: RatingReportScreen },
  { key: 'print', label: 'app.nav.print.label', Screen: PrintScreen },
  { key: 'publish', label: 'app.nav.publish.label', Screen: publishModule.PublicationScreen },
  { key: 'help', label: 'app.nav.help.label', Screen: HelpScreen },
  { key: 'about', label: 'app.nav.about.label', Screen: AboutScreen },
];

/** A go-there place: the screen it lives on and the `data-testid` of the element to focus. */
const PLACES = {
  'tournament-field': { screen: 'tournament', testId: (p) => `edit-info-${p.field}` },
  'report-input': { screen: 'tournament', testId: (p) => `report-input-${p.field}` },
  participant: { screen: 'tournament', testId: (p) => `edit-player-${p.field}` },
  'rank-order': { screen: 'tournament', testId: () => 'rank-order-code' },
  'round-date': { screen: 'rounds', testId: (p) => `round-date-${p.round}` },
  results: { screen: 'rounds', testId: (p) => `round-entry-${p.round}` },
  pairing: { screen: 'rounds', testId: () => 'pair' },
  standings: { screen: 'standings', testId: () => 'standings-round' },
};

export function placeScreen(place) {
  return PLACES[place.kind] ? PLACES[place.kind].screen : null;
}

export function placeTestId(place) {
  return PLACES[place.kind] ? PLACES[place.kind].testId(place) : null;
}

/** Frames a go-there request looks for its element before it gives up. */
export const FOCUS_FRAMES = 120;
/** The wait between the first unsaved change of a saved document and its autosave. */
export const AUTOSAVE_DELAY_MS = 2000;

const MENU_LABELS = {
  about: 'app.menu.about.item',
  services: 'app.menu.services.item',
  hide: 'app.menu.hide.item',
  hideOthers: 'app.menu.hide-others.item',
  showAll: 'app.menu.show-all.item',
  quit: 'app.menu.quit.item',
  file: 'app.menu.file.heading',
  closeWindow: 'app.menu.close-window.item',
  edit: 'app.menu.edit.heading',
  undo: 'app.menu.undo.item',
  redo: 'app.menu.redo.item',
  cut: 'app.menu.cut.item',
  copy: 'app.menu.copy.item',
  paste: 'app.menu.paste.item',
  selectAll: 'app.menu.select-all.item',
  view: 'app.menu.view.heading',
  fullScreen: 'app.menu.full-screen.item',
  window: 'app.menu.window.heading',
  minimize: 'app.menu.minimize.item',
  zoom: 'app.menu.zoom.item',
  help: 'app.menu.help.heading',
};

/** The 21 labels of the native menu, each the plain text of its phrase. */
export function menuLabels(t) {
  const labels = {};
  for (const [key, id] of Object.entries(MENU_LABELS)) labels[key] = t(id);
  return labels;
}

/** The answer of a request that is never given (app.js: a request made for another tournament). */
const NEVER = new Promise(() => {});

const INITIAL_STATE = {
  screen: 'tournament',
  engine: null,
  tournament: null,
  pairing: null,
  accepted: false,
  missingResultsCount: 0,
  error: null,
  busy: false,
  publishOffer: false,
  recentDocuments: [],
  notices: null,
  editRequest: null,
  reportFile: null,
  focusRequest: null,
  summaryRequest: 0,
  // Counts the tournaments created, opened or imported: a record that reads the same as the one
  // before may still be another tournament's.
  opened: 0,
};

const UNSAVED_CONFIRMATIONS = {
  create: 'app.document.create-unsaved.confirm',
  open: 'app.document.unsaved-changes.confirm',
  import: 'app.document.import-unsaved.confirm',
};

const isNative = (state) => state.engine !== null && state.engine.kind === 'native';
const hasUnsavedChanges = (state) => isNative(state) && state.tournament !== null && state.tournament.unsavedChanges === true;

/** The heading of the screen shown, made focusable by the page (not by Tab). */
function screenHeading() {
  const heading = document.querySelector('main.app-main h2');
  if (heading && !heading.hasAttribute('tabindex')) heading.setAttribute('tabindex', '-1');
  return heading;
}

/** The notices banner's value for a list: none for an empty list. */
const noticesOf = (kind, list) => (Array.isArray(list) && list.length > 0 ? { kind, list } : null);

const defaultTemplate = () =>
  typeof publishModule.loadPageTemplate === 'function'
    ? publishModule.loadPageTemplate()
    : Promise.reject(new Error('the page template is not part of this build'));

export function App({ l10n, bridge, settings, template = defaultTemplate, now = () => new Date() }) {
  const [, rerender] = useReducer((n) => n + 1, 0);
  useEffect(() => {
    const unsubscribeLanguage = l10n.subscribe(rerender);
    const unsubscribeMode = l10n.inspectorMode.subscribe(rerender);
    return () => {
      unsubscribeLanguage();
      unsubscribeMode();
    };
  }, [l10n]);
  useEffect(() => cancelFileDrops(window), []);
  return h(
    L10nContext.Provider,
    { value: l10n },
    h(Root, { l10n, bridge, settings, template, now, language: l10n.interfaceLanguage() }),
  );
}

/** Files dropped anywhere on the window never make the web view open them. */
function cancelFileDrops(win) {
  const cancel = (event) => {
    if (event.dataTransfer && Array.from(event.dataTransfer.types || []).includes('Files')) event.preventDefault();
  };
  win.addEventListener('dragover', cancel);
  win.addEventListener('drop', cancel);
  return () => {
    win.removeEventListener('dragover', cancel);
    win.removeEventListener('drop', cancel);
  };
}

function Root({ l10n, bridge, settings, template, now, language }) {
  const { t } = useTexts('app');
  const [state, setState] = useState(INITIAL_STATE);
  // The latest state, for handlers that read it after an await.
  const current = useRef(state);
  const set = useCallback((patch) => {
    const next = { ...current.current, ...(typeof patch === 'function' ? patch(current.current) : patch) };
    current.current = next;
    setState(next);
  }, []);
  // Overlapping wrapped commands keep the page busy until the last of them ends.
  const busyCount = useRef(0);
  // When each key was pressed, and the keys dropped by that moment: made first, so that it sees
  // every key before anything else of the page.
  const clock = useMemo(() => createKeyClock(window), []);
  // The controls a busy spell disables give the focus back; the keys typed while the focus is
  // on the page are dropped. A refused command whose control went away leaves the keyboard on
  // the error banner, and one that took its control with it on the place its screen names, else
  // on the screen's heading.
  const keeper = useMemo(
    () => createFocusKeeper({
      isBusy: () => busyCount.current > 0,
      lost: () => (current.current.error ? document.querySelector('[data-testid="error-banner"]') : null),
      home: screenHeading,
      clock,
    }),
    [],
  );
  // The page's open dialogs, one above the other: the one on top has the keyboard.
  const dialogs = useMemo(() => createDialogLayer(document, clock), []);
  const keyboard = useMemo(
    () => ({ after: (find) => keeper.after(find), noted: () => keeper.noted(), dialogs }),
    [keeper, dialogs],
  );
  const enterBusy = useCallback(() => {
    busyCount.current += 1;
    keeper.begin();
    set({ busy: true });
  }, [set, keeper]);
  const leaveBusy = useCallback(() => {
    if (busyCount.current === 0) return;
    busyCount.current -= 1;
    if (busyCount.current === 0) {
      keeper.answered();
      set({ busy: false });
    }
  }, [set, keeper]);

  // The client sends every command on the session in its turn (client.js, `CommandOrder`): the
  // changes are answered in the order sent, and a reading answers what the changes before it
  // made, so the record answered last is the tournament as it stands.
  // A record that reads as the one shown is not stored again, so that nothing is drawn or asked
  // again for it: results are not part of the record, and a burst of them answers the same one.
  const storeTournament = useCallback((view) => {
    if (JSON.stringify(view) !== JSON.stringify(current.current.tournament)) set({ tournament: view });
  }, [set]);
  // Another tournament shown (created, opened or imported): the pairing, the report file and the
  // notices of the one before go, and `opened` counts it.
  const showTournament = useCallback((view, notices) => {
    set((s) => ({ tournament: view, opened: s.opened + 1, pairing: null, reportFile: null, notices }));
  }, [set]);
  /** {ok, value} or {ok: false, error}, shows nothing. */
  const attempt = useCallback(async (action) => {
    try {
      return { ok: true, value: await action() };
    } catch (failure) {
      return { ok: false, error: BridgeError.from(failure) };
    }
  }, []);
  /** A request the arbiter made: a dialog that comes up with its answer settles first (dialog.js). */
  const asked = useCallback(
    async (action) => {
      dialogs.requestBegan();
      try {
        return await action();
      } finally {
        dialogs.requestEnded();
      }
    },
    [dialogs],
  );

  /**
   * Busy, error cleared; a failure goes to the banner and answers undefined. A failure answered
   * once another tournament is shown is not the tournament's now shown: the banner stays as it is.
   */
  const run = useCallback(
    async (action) => {
      const opened = current.current.opened;
      enterBusy();
      set({ error: null });
      try {
        return await asked(action);
      } catch (failure) {
        if (current.current.opened === opened) set({ error: BridgeError.from(failure) });
        return undefined;
      } finally {
        leaveBusy();
      }
    },
    [set, enterBusy, leaveBusy, asked],
  );

  /** {ok, value} or {ok: false, error}; shows nothing. */
  const tryRun = useCallback(
    async (action, busy = false) => {
      if (busy) enterBusy();
      try {
        return await attempt(() => asked(action));
      } finally {
        if (busy) leaveBusy();
      }
    },
    [enterBusy, leaveBusy, attempt, asked],
  );

  /**
   * A change sent beside the arbiter's other commands, without the busy flag: {ok, value} or
   * {ok: false, error}; shows nothing.
   */
  const beside = useCallback((action) => attempt(action), [attempt]);

  // Every request a screen makes through the handlers or the wrappers is asked for the tournament
  // shown when it is sent. Once another tournament is shown (created, opened or imported: `opened`
  // counts them) its answer is never given: the promise stays pending, so that no refusal or reply
  // of a request made for the tournament before is ever shown or stored, whatever screen asked and
  // whenever the native side answers; the wrappers' own bookkeeping (busy) is done before. What a
  // screen reports to the shell (a refusal for the banner, a tournament
  // record, a count) is taken only while its tournament is shown. The screens themselves are drawn
  // anew for another tournament (their key), so nothing they showed of the old one stays, and the
  // answers of what they asked the client directly go to a screen that is no more.
  //
  // Creating, opening or importing another tournament first ends every wait of the one shown
  // (`switching`): the autosave's wait is cancelled before the question over unsaved changes and
  // before the command is sent, so nothing of the old tournament is sent after that moment. What
  // was sent before is answered before the command that shows another tournament is sent (the
  // client sends every change in its turn), and the question is asked once it has been: a result
  // on its way is an unsaved change too. Besides, every command names the tournament it was sent
  // for (the client adds the view's `serial`), so the native side refuses it under another
  // tournament (app/dispatcher/tasks.hpp), however it reaches it; the autosave's save also says
  // that it is automatic, so it never shows a dialog. Such a refusal is an answer for a tournament
  // no longer shown, dropped like any other.
  const opened = state.opened;
  const desk = useMemo(() => {
    const live = () => current.current.opened === opened;
    /** `promise`'s answer while the tournament it was asked for is shown; else one never given. */
    const answered = (promise) => promise.then((value) => (live() ? value : NEVER), (failure) => (live() ? Promise.reject(failure) : NEVER));
    const answeredAll = (call) => (...args) => answered(call(...args));
    return {
      answered,
      run: answeredAll(run),
      tryRun: answeredAll(tryRun),
      beside: answeredAll(beside),
      /** `apply(...)` only while the tournament is still the one shown. */
      whileShown: (apply) => (...args) => (live() ? apply(...args) : undefined),
    };
  }, [opened, run, tryRun, beside]);

  // The autosave's wait, the record it waits for, whether a save is under way, and `switching`, the
  // switches to another tournament under way (the rule is with the effect below).
  const autosave = useRef({ timer: null, key: null, saving: false, switching: 0 });
  const [autosaveTurn, nextAutosaveTurn] = useReducer((turn) => turn + 1, 0);
  /**
   * The action, which may show another tournament, after the autosave's wait is cancelled; no
   * wait starts while it runs. Once it is over the
   * tournament then shown is looked at again: one that stays (the question declined, the dialog
   * cancelled, the command refused) is saved 2,000 ms later.
   */
  const switching = useCallback((action) => async (...args) => {
    const pending = autosave.current;
    clearTimeout(pending.timer);
    pending.timer = null;
    pending.switching += 1;
    try {
      return await action(...args);
    } finally {
      pending.switching -= 1;
      nextAutosaveTurn();
    }
  }, []);

  const refreshRecent = useCallback(() => {
    bridge.recentDocuments().then(
      (list) => set({ recentDocuments: Array.isArray(list) ? list : [] }),
      () => {},
    );
  }, [bridge, set]);
  const refreshEngine = useCallback(() => {
    bridge.engineInfo().then(
      (engine) => set({ engine }),
      () => {},
    );
  }, [bridge, set]);
  const checkPublishOffer = useCallback(() => {
    bridge.publicationSettings().then(
      (settingsRecord) => {
        if (settingsRecord && settingsRecord.participants_informed === true) set({ publishOffer: true });
      },
      () => {},
    );
  }, [bridge, set]);

  /**
   * The web view's confirmation when the open tournament has unsaved changes, asked once the
   * changes sent before have been answered: a result still on its way is an unsaved change too.
   */
  const guard = useCallback(
    async (kind) => {
      await bridge.settled();
      return !hasUnsavedChanges(current.current) || window.confirm(t(UNSAVED_CONFIRMATIONS[kind]));
    },
    [bridge, t],
  );

  const store = (tournament) => set({ tournament });

  const handlers = useMemo(() => {
    const stored = (method, after = () => {}) => async (...args) => {
      const view = await desk.run(() => method(...args));
      if (view === undefined) return false;
      set({ tournament: view });
      after(view);
      return true;
    };
    // A result is sent beside the arbiter's other commands, without the busy flag: the arbiter
    // types the next one while it is answered. A refusal goes to the banner, which a later
    // result does not clear. The screen asks for the publish offer once its results are answered
    // (onResultsAnswered), not once for each of a burst typed ahead.
    const result = (method) => async (input) => {
      const answer = await desk.beside(() => method(input));
      if (answer.ok) storeTournament(answer.value);
      else set({ error: answer.error });
      return answer;
    };
    const dropping = (method, after) => stored(method, () => {
      set({ pairing: null });
      if (after) after();
    });
    /** A busy try whose success clears the banner, stores the view and drops the pairing. */
    const changing = (method) => async (...args) => {
      const result = await desk.tryRun(() => method(...args), true);
      if (result.ok) set({ error: null, tournament: result.value, pairing: null });
      return result;
    };
    return {
      onCreate: switching(async (setup) => {
        if (!(await guard('create'))) return false;
        const view = await desk.run(() => bridge.createTournament(setup));
        if (view === undefined) return false;
        showTournament(view, null);
        refreshEngine();
        return true;
      }),
      onAddPlayer: dropping((player) => bridge.addPlayer(player)),
      onAddLateEntry: dropping((player, round) => bridge.addLateEntry({ player, round })),
      onWithdrawPlayer: dropping((id) => bridge.withdrawPlayer(id)),
      onSetPlayerDetails: stored((update) => bridge.setPlayerDetails(update)),
      onSetTournamentInfo: stored((info) => bridge.setTournamentInfo(info)),
      onAnnounceAbsence: dropping((player, round) => bridge.announceAbsence({ player, round })),
      onRequestBye: dropping((player, round, value) => bridge.requestBye({ player, round, value })),
      onCancelAnnouncement: dropping((player, round) => bridge.cancelAnnouncement({ player, round })),
      onSetOrderSpecification: stored((order) => bridge.setOrderSpecification(order)),
      onStartingOrder: (order) => desk.tryRun(() => bridge.startingOrder(order)),
      onMoveChanges: (player, place) => desk.tryRun(() => bridge.moveChanges(player, place)),
      onMovePlayer: changing((request) => bridge.movePlayer(request)),
      onNumberPlayers: changing((request) => bridge.numberPlayers(request)),
      participantsFile: {
        choose: () => desk.tryRun(() => bridge.chooseParticipantsFile(), true),
        load: (file) => desk.tryRun(() => bridge.loadParticipantsFile(file), true),
        preview: (options) => desk.tryRun(() => bridge.previewParticipantsFile(options)),
        add: async (request) => {
          const result = await desk.tryRun(() => bridge.addParticipantsFromFile(request), true);
          if (result.ok) set({ error: null, tournament: result.value.tournament, pairing: null });
          return result;
        },
        discard: (file) => desk.answered(bridge.discardParticipantsFile(file).catch(() => {})),
      },
      onGenerate: async (acknowledgement) => {
        const result = await desk.tryRun(() => bridge.generateNextRound(acknowledgement), true);
        if (result.ok) set({ pairing: result.value, accepted: false });
        return result;
      },
      onAccept: async () => {
        const view = await desk.run(() => bridge.acceptRound());
        if (view === undefined) return false;
        set({ tournament: view, accepted: true });
        checkPublishOffer();
        return true;
      },
      onExplain: () => desk.run(() => bridge.explainRound()),
      onGames: (round) => desk.run(() => bridge.games(round)),
      onRoundHistory: (round) => desk.run(() => bridge.roundHistory(round)),
      onRecordResult: result((input) => bridge.recordResult(input)),
      onCorrectResult: result((input) => bridge.correctResult(input)),
      onResultsAnswered: checkPublishOffer,
      onSetRoundDate: async (round, date) => {
        const answer = await desk.beside(() => bridge.setRoundDate(round, date));
        if (answer.ok) storeTournament(answer.value);
        return answer;
      },
      onValidateManualPairing: (pairing) => desk.tryRun(() => bridge.validateManualPairing(pairing)),
      onRecordManualPairing: dropping((overrideInput) => bridge.recordManualPairing(overrideInput), checkPublishOffer),
      onRoundStatuses: () => desk.answered(bridge.roundStatuses().catch(() => [])),
      onStandings: (round) => desk.answered(bridge.standings(round).catch(() => undefined)),
      onReportSummary: () => desk.answered((async () => {
        try {
          const report = await bridge.ratingReport();
          const inputs = await bridge.reportInputs();
          return { report, inputs };
        } catch {
          return undefined;
        }
      })()),
    };
  }, [desk, bridge, set, storeTournament, showTournament, guard, refreshEngine, checkPublishOffer, switching]);

  // Toolbar actions.
  const documents = useMemo(() => {
    const opened = (outcome) => {
      showTournament(outcome.tournament, noticesOf('reading', outcome.notices));
      refreshRecent();
    };
    return {
      onOpen: switching(async () => {
        if (!(await guard('open'))) return;
        const outcome = await run(() => bridge.openDocument());
        if (!outcome || !outcome.completed) return;
        opened(outcome);
        refreshEngine();
      }),
      onOpenRecent: async (path) => {
        if (!path) return;
        await switching(async () => {
          if (!(await guard('open'))) return;
          const outcome = await run(() => bridge.openRecentDocument(path));
          if (!outcome || !outcome.completed) return;
          opened(outcome);
        })();
      },
      onImport: switching(async () => {
        if (!(await guard('import'))) return;
        const outcome = await run(() => bridge.importTrf());
        if (!outcome || !outcome.completed) return;
        showTournament(outcome.tournament, noticesOf('import', outcome.notices));
        refreshRecent();
      }),
      onSave: async () => {
        const outcome = await run(() => bridge.saveDocument());
        if (!outcome || !outcome.completed) return;
        storeTournament(outcome.tournament);
        refreshRecent();
      },
      onSaveAs: async () => {
        const outcome = await run(() => bridge.saveDocumentAs());
        if (!outcome || !outcome.completed) return;
        storeTournament(outcome.tournament);
        refreshRecent();
      },
      onExport: async () => {
        const outcome = await run(() => bridge.exportTrf());
        if (!outcome || !outcome.completed) return;
        set({ notices: noticesOf('export', outcome.notices) });
        refreshRecent();
      },
    };
  }, [bridge, run, set, storeTournament, showTournament, guard, refreshRecent, refreshEngine, switching]);

  // Start-up: engine, tournament and the notices of a document opened at launch, in one run;
  // the recent list beside it.
  useEffect(() => {
    run(async () => {
      set({ engine: await bridge.engineInfo() });
      const tournament = await bridge.tournament();
      set({ tournament });
      const notices = await bridge.restoredNotices();
      // A document named at launch that could not be read leaves no tournament and its error as
      // the one notice, naming the file: that is an error to show, not a note about an older document.
      if (tournament === null && Array.isArray(notices) && notices.length > 0) throw launchFailure(notices[0]);
      set({ notices: noticesOf('reading', notices) });
    });
    refreshRecent();
  }, []);

  // The document's language and direction, and the native menu's labels, follow the language.
  useEffect(() => {
    document.documentElement.lang = language;
    document.documentElement.dir = l10n.languageInfo(language).direction;
    settings.setMenu(menuLabels(t)).catch(() => {});
  }, [l10n, language]);

  // Autosave: 2,000 ms after the saved document first has unsaved changes with the native engine.
  const autosaveKey = isNative(state) && state.tournament && state.tournament.documentPath && state.tournament.unsavedChanges === true
    ? state.tournament.documentPath
    : null;
  // A layout effect: the wait starts with the render that shows the change, not a frame later.
  // The save runs beside the arbiter's commands, as the refreshes do: it disables nothing, takes
  // no keyboard and clears no banner (the native side takes the commands one at a time); a
  // failure is shown in the banner. The wait is armed by whatever record shows unsaved changes
  // while none is armed and no save is under way, not only by the change from saved to unsaved:
  // a save's answer and a later result's can reach the page together and be drawn as one, the
  // document never shown saved in between, and the result must still be saved. After a save the
  // record shown then is looked at again; a refused save is tried again only after a new change.
  // The save is sent for the tournament shown and says it is automatic, so it never asks for a
  // name; another tournament about to be shown ends the wait first (`switching`). A save already
  // under way is answered before the command that shows another tournament is sent (the client
  // sends that change in its turn), and the question over unsaved changes is asked after it: its
  // answer is the tournament's still shown, and a tournament it saved is not asked about.
  useLayoutEffect(() => {
    const pending = autosave.current;
    if (pending.timer !== null && pending.key !== autosaveKey) {
      clearTimeout(pending.timer);
      pending.timer = null;
    }
    if (autosaveKey === null || pending.timer !== null || pending.saving || pending.switching > 0) return;
    pending.key = autosaveKey;
    pending.timer = setTimeout(async () => {
      pending.timer = null;
      pending.saving = true;
      let again = false;
      const { opened } = current.current;
      const serial = current.current.tournament?.serial;
      try {
        const outcome = await beside(() => bridge.saveDocument({ automatic: true, serial }));
        // Another tournament shown meanwhile: the answer is nobody's.
        if (current.current.opened !== opened) {
          again = true;
          return;
        }
        if (!outcome.ok) set({ error: outcome.error });
        else if (outcome.value && outcome.value.completed) {
          again = true;
          storeTournament(outcome.value.tournament);
        }
      } finally {
        pending.saving = false;
        if (again) nextAutosaveTurn();
      }
    }, AUTOSAVE_DELAY_MS);
  }, [autosaveKey, state.tournament, autosaveTurn]);
  useEffect(() => () => clearTimeout(autosave.current.timer), []);

  // A spell is over once the page has been drawn idle and the screens' own effects have run.
  useEffect(() => {
    if (!state.busy) keeper.end();
  }, [state.busy]);

  // Leaving the page while unsaved is cancelled, and so is leaving while a result or a round date
  // is on its way: its answer will make the tournament unsaved.
  useEffect(() => {
    const onBeforeUnload = (event) => {
      const sending = isNative(current.current) && current.current.tournament !== null && bridge.changing();
      if (!hasUnsavedChanges(current.current) && !sending) return;
      event.preventDefault();
      event.returnValue = '';
    };
    window.addEventListener('beforeunload', onBeforeUnload);
    return () => window.removeEventListener('beforeunload', onBeforeUnload);
  }, []);

  // Go-there: once per animation frame, up to 120 frames, look for the place's element.
  useEffect(() => {
    const request = state.focusRequest;
    if (!request) return undefined;
    const testId = placeTestId(request.place);
    const clear = () => set((s) => (s.focusRequest === request ? { focusRequest: null } : {}));
    return seekElement(() => byTestId(testId), { limit: FOCUS_FRAMES, onDone: clear });
  }, [state.focusRequest]);

  const onGoTo = useCallback(
    (place) => {
      const screen = placeScreen(place);
      if (!screen) return;
      set((s) => ({
        screen,
        summaryRequest: s.screen === screen ? s.summaryRequest : 0,
        editRequest: place.kind === 'participant' ? place.id : s.editRequest,
        focusRequest: { place, token: s.focusRequest ? s.focusRequest.token + 1 : 1 },
      }));
    },
    [set],
  );

  const showScreen = (key) => set((s) => ({ screen: key, summaryRequest: 0, publishOffer: key === 'publish' ? false : s.publishOffer }));

  const onLanguage = async (tag) => {
    try {
      await settings.save({ language: tag });
    } catch (failure) {
      set({ error: BridgeError.from(failure) });
    }
  };

  const engine = state.engine;
  const common = {
    bridge,
    run: desk.run,
    tryRun: desk.tryRun,
    busy: state.busy,
    tournament: state.tournament,
    opened: state.opened,
    focusRequest: state.focusRequest,
    onTournament: desk.whileShown(store),
    onReport: desk.whileShown((error) => set({ error: BridgeError.from(error) })),
    onGoTo,
    ...handlers,
  };
  const screenProps = {
    tournament: {
      ...common,
      titles: engine && Array.isArray(engine.titles) ? engine.titles : [],
      defaultOrder: engine && Array.isArray(engine.defaultOrder) ? engine.defaultOrder : [],
      editRequest: state.editRequest,
      onEditRequestHandled: () => set({ editRequest: null }),
    },
    rounds: {
      ...common,
      pairing: state.pairing,
      accepted: state.accepted,
      onMissingResultsCount: desk.whileShown((count) => set({ missingResultsCount: count })),
    },
    standings: common,
    report: {
      ...common,
      written: state.reportFile,
      onWritten: desk.whileShown((reportFile) => set({ reportFile })),
      onOpenSummary: () => set({ summaryRequest: 1, screen: 'print' }),
    },
    print: { ...common, reportFile: state.reportFile, summaryRequest: state.summaryRequest },
    publish: { ...common, template, now },
    help: {},
    about: { engine },
  };

  const shown = SCREENS.find((screen) => screen.key === state.screen) || SCREENS[0];
  const navLabel = (screen) =>
    screen.key === 'rounds' && state.missingResultsCount > 0
      ? t('app.nav.rounds-missing.label', { rounds: state.missingResultsCount })
      : t(screen.label);

  return [
    h(
      'header',
      { class: 'app-header' },
      h('h1', { class: 'product' }, t('app.nav.product.heading')),
      h(
        'nav',
        { class: 'main-nav', 'aria-label': t('app.nav.main.label') },
        SCREENS.map((screen) =>
          h(
            'button',
            {
              key: screen.key,
              type: 'button',
              'data-testid': `nav-${screen.key}`,
              'aria-current': screen.key === shown.key ? 'page' : undefined,
              onClick: () => showScreen(screen.key),
            },
            navLabel(screen),
          ),
        ),
      ),
      h(LanguageSelector, { onChoose: onLanguage }),
      h(DocumentToolbar, {
        busy: state.busy,
        tournament: state.tournament,
        recentDocuments: state.recentDocuments,
        ...documents,
      }),
      h(
        'span',
        { class: 'engine-status', 'data-testid': 'engine-status', 'data-engine': engine ? engine.kind : 'loading' },
        t(engine ? 'app.engine.native.message' : 'app.engine.connecting.message'),
      ),
    ),
    state.error ? h(ErrorBanner, { error: state.error, onDismiss: () => set({ error: null }) }) : null,
    state.notices
      ? h(NoticesBanner, {
          notices: state.notices,
          onDismiss: () => set({ notices: null }),
          onCheckParticipant: (id) => set({ screen: 'tournament', summaryRequest: 0, editRequest: id }),
        })
      : null,
    state.publishOffer && shown.key !== 'publish'
      ? h(PublishOffer, {
          onReview: () => set({ publishOffer: false, screen: 'publish', summaryRequest: 0 }),
          onDismiss: () => set({ publishOffer: false }),
        })
      : null,
    h(
      'main',
      { class: 'app-main', 'data-screen': shown.key, 'data-focus-request': state.focusRequest ? String(state.focusRequest.token) : undefined },
      h(KeyboardContext.Provider, { value: keyboard }, h(shown.Screen, { key: `${shown.key} ${state.opened}`, ...screenProps[shown.key] })),
    ),
    h(Inspector, null),
  ];
}
