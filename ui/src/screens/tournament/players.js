// The players of the open tournament: the table (`PlayersTable`, one `PlayerRow` per player) with
// each player's numbers, names, ratings, status and actions; the details editor that takes the
// place of a row (`PlayerDetailsEditor`); the add-player form below the table (`AddPlayerForm`).
//
// THE LIST INTERFACE (between this table and the starting list, ui/src/screens/starting-list/)
// ------------------------------------------------------------------------------------------
// `StartingList` renders `PlayersTable` with the Tournament screen's properties spread in
// (`tournament`, `busy`, `titles`, `editRequest`, `onEditRequestHandled`, `onWithdrawPlayer`,
// `onSetPlayerDetails`, `onAnnounceAbsence`, `onRequestBye`, `onCancelAnnouncement`, ...) plus one
// property `list`, an object with:
//   viewOrder            the view order, a list of {key, direction}
//   movable              true while the view order is the number order
//   onSort(key, additive)
//   selected             the selected player's id, or null
//   onSelect(id)
//   onMoveByStep(id, step)   step -1 or +1
//   onMoveToNumber(id)
//   onDragMove(id, place)    place 1-based
//   focusPlayer          a player's id whose selection control is to get the focus, or null
//   onFocused()
//   rows                 the shown rows: the player views in the order shown (when absent or not
//                        a list, the table shows `tournament.players`, which is number order)
// Each row's place is its 1-based position in `rows`.
//
// What happens inside the table for these keys (sort headers, the selection column with its
// radio control and drag handle, drag and drop, Alt+Arrow moves, focusing `focusPlayer`) is
// written by the starting list's owner in `ui/src/screens/starting-list/list-table.js`, which
// exports the hook `useListTable(list, {busy})`. This table calls it once per render,
// unconditionally (with `list` undefined when it has none), and uses what it returns:
//   tableProps                 props merged into the <table> (its `class` joined to the table's)
//   headerCell(key, label)     the <th> of a sortable column: key one of tpn, surname,
//                              given_name, title, international_rating, national_rating,
//                              federation; label the column's heading text
//   selectHeader()             the <th> of the selection column, or null for no such column
//   rowProps(player, place)    props merged into the row's <tr> (its `class` joined to the row's;
//                              e.g. `data-place`)
//   selectCell(player, place, name)  the row's first <td> (selection and drag handle), or null;
//                              name is the player's display name
//   heldPlayer()               the id of the player whose drag handle is held, or null
// The table itself owns the remaining cells, the status, the actions, the details editor and the
// announcement row: the editor row and the announcement row span all columns (ten with the
// selection column). The table carries data-testid "players"; rows "player-row-<id>", editor rows
// "player-edit-row-<id>", announcement rows "announce-row-<id>" (below the player's row, opened by
// its "Announce…" button, taking no place of its own).
//
// Rows are memoised (a sort or a change of selection redraws none of them); their places are
// written as `data-place` after each draw. From `WINDOWED_FROM` rows on, the table draws only the
// rows near the view, plus the rows being edited, announced, selected, dragged or about to get
// the focus, with gap rows ("players-gap", `data-gap` the number of rows they stand for) of the
// estimated height of the others; scrolling (also a drag's autoscroll) draws the rows that come
// into view.

import { h } from 'preact';
import { memo } from 'preact/compat';
import { useEffect, useLayoutEffect, useMemo, useReducer, useRef, useState } from 'preact/hooks';
import { useL10n, useTexts } from '../../l10n/texts.js';
import { useKeyboard } from '../../shell/focus-keeper.js';
import { byTestId } from '../../shell/go-there.js';
import { readWholeNumber } from '../../shell/readers.js';
import { useListTable } from '../starting-list/list-table.js';

const TITLE_OPTIONS = {
  GM: 'app.players.title-gm.option',
  IM: 'app.players.title-im.option',
  WGM: 'app.players.title-wgm.option',
  FM: 'app.players.title-fm.option',
  WIM: 'app.players.title-wim.option',
  CM: 'app.players.title-cm.option',
  WFM: 'app.players.title-wfm.option',
  WCM: 'app.players.title-wcm.option',
};

const SORTABLE_COLUMNS = [
  ['tpn', 'app.players.tpn.column'],
  ['surname', 'app.players.surname.column'],
  ['given_name', 'app.players.given-name.column'],
  ['title', 'app.players.title.column'],
  ['international_rating', 'app.players.international-rating.column'],
  ['national_rating', 'app.players.national-rating.column'],
  ['federation', 'app.players.federation.column'],
];

/** A text input's value sent as null when it is empty or white space only. */
export const textOrNull = (text) => (text.trim() === '' ? null : text);

const joinClass = (...names) => names.filter(Boolean).join(' ') || undefined;

/** The title choice: "" (no title), a code of `titles`, or "kept" (the unrecognised title). */
export function TitleChoice({ titles, unrecognized, value, onChange, testId, id }) {
  const { t } = useTexts('app');
  return h(
    'select',
    { id, 'data-testid': testId, value, onChange: (event) => onChange(event.currentTarget.value) },
    unrecognized !== null && unrecognized !== undefined
      ? h('option', { value: 'kept' }, t('app.players.title-unrecognized.option', { title: unrecognized }))
      : null,
    h('option', { value: '' }, t('app.players.title-none.option')),
    titles.map((code) => h('option', { key: code, value: code }, TITLE_OPTIONS[code] ? t(TITLE_OPTIONS[code]) : code)),
  );
}

/** The title choice as the two keys sent. */
export function titleFields(choice, unrecognized) {
  if (choice === 'kept') return { title: null, unrecognizedTitle: unrecognized ?? null };
  if (choice === '') return { title: null, unrecognizedTitle: null };
  return { title: choice, unrecognizedTitle: null };
}

/**
 * The name, ratings and details the two player forms send, from their texts; `problem` is
 * "surname" or "ratings" when the page refuses them itself.
 */
function readPlayerForm(form, title) {
  if (form.surname.trim() === '') return { problem: 'surname' };
  const international = readWholeNumber(form.internationalRating);
  const national = readWholeNumber(form.nationalRating);
  if (international.kind === 'invalid' || national.kind === 'invalid') return { problem: 'ratings' };
  return {
    fields: {
      surname: form.surname,
      givenName: form.givenName,
      internationalRating: international.kind === 'value' ? international.value : null,
      nationalRating: national.kind === 'value' ? national.value : null,
      details: {
        federation: textOrNull(form.federation),
        ...title,
        fideId: textOrNull(form.fideId),
        sex: textOrNull(form.sex),
        birthDate: textOrNull(form.birthDate),
      },
    },
  };
}

function Field({ label, children }) {
  return h('label', { class: 'field' }, h('span', { class: 'field-label' }, label), children);
}

const ratingText = (rating) => (rating === null || rating === undefined ? '' : String(rating));

export function PlayerDetailsEditor({ player, titles, busy, columns, onSetPlayerDetails, focusFirst, onClose }) {
  const { t } = useTexts('app');
  const surname = useRef(null);
  // Opened by the row's Edit button, which goes: the keyboard goes to the first field.
  useLayoutEffect(() => {
    if (!focusFirst || !focusFirst.current) return;
    focusFirst.current = false;
    if (surname.current) surname.current.focus();
  }, []);
  const details = player.details || {};
  const unrecognized = details.unrecognizedTitle ?? null;
  const [form, setForm] = useState(() => ({
    surname: player.surname ?? '',
    givenName: player.givenName ?? '',
    internationalRating: ratingText(player.internationalRating),
    nationalRating: ratingText(player.nationalRating),
    title: unrecognized !== null ? 'kept' : details.title ?? '',
    federation: details.federation ?? '',
    fideId: details.fideId ?? '',
    sex: details.sex ?? '',
    birthDate: details.birthDate ?? '',
  }));
  const [problem, setProblem] = useState(null);
  const latest = useRef(form);
  latest.current = form;
  const input = (key, testId, label, extra = {}) =>
    h(
      Field,
      { label: t(label) },
      h('input', {
        'data-testid': testId,
        value: form[key],
        onInput: (event) => setForm({ ...form, [key]: event.currentTarget.value }),
        ...extra,
      }),
    );

  const submit = async (event) => {
    event.preventDefault();
    const read = readPlayerForm(form, titleFields(form.title, unrecognized));
    if (read.problem) {
      setProblem(t(read.problem === 'surname' ? 'app.players.surname-required.message' : 'app.players.edit-ratings-invalid.message'));
      return;
    }
    setProblem(null);
    const sent = form;
    const saved = await onSetPlayerDetails({ player: player.id, ...read.fields });
    // Closed once saved, unless the arbiter has changed a field meanwhile: the editor stays open
    // with what it holds now, for a Save of its own.
    if (saved && sameValues(latest.current, sent)) onClose();
  };

  return h(
    'tr',
    { 'data-testid': `player-edit-row-${player.id}`, class: 'player-edit-row' },
    h(
      'td',
      { colSpan: columns },
      h(
        'form',
        { class: 'player-details-edit', noValidate: true, onSubmit: submit },
        input('surname', 'edit-player-surname', 'app.players.edit-surname.label', { ref: surname }),
        input('givenName', 'edit-player-given-name', 'app.players.edit-given-name.label'),
        input('internationalRating', 'edit-player-international-rating', 'app.players.edit-international-rating.label', { inputMode: 'numeric', size: 6 }),
        input('nationalRating', 'edit-player-national-rating', 'app.players.edit-national-rating.label', { inputMode: 'numeric', size: 6 }),
        h(
          Field,
          { label: t('app.players.edit-title.label') },
          h(TitleChoice, { titles, unrecognized, value: form.title, testId: 'edit-player-title', onChange: (title) => setForm({ ...form, title }) }),
        ),
        input('federation', 'edit-player-federation', 'app.players.edit-federation.label', { size: 4 }),
        input('fideId', 'edit-player-fide-id', 'app.players.edit-fide-id.label'),
        input('sex', 'edit-player-sex', 'app.players.edit-sex.label', { size: 2 }),
        input('birthDate', 'edit-player-birth-date', 'app.players.edit-birth-date.label'),
        problem ? h('p', { class: 'field-problem', 'data-testid': 'edit-player-problem' }, problem) : null,
        h(
          'div',
          { class: 'form-actions' },
          h('button', { type: 'submit', class: 'primary', disabled: busy, 'data-testid': 'edit-player-save' }, t('app.players.edit-save.button')),
          h('button', { type: 'button', onClick: onClose, 'data-testid': 'edit-player-cancel' }, t('app.players.edit-cancel.button')),
        ),
      ),
    ),
  );
}

/** The phrases every row shows the same, formatted once per language for the whole table. */
function rowTexts(t) {
  return {
    edit: t('app.players.edit.button'),
    withdraw: t('app.players.withdraw.button'),
    announceMenu: t('app.players.announce-menu.summary'),
    announceAbsence: t('app.players.announce-absence.button'),
    requestBye: {
      full: t('app.players.request-bye.button', { value: 'full' }),
      half: t('app.players.request-bye.button', { value: 'half' }),
      zero: t('app.players.request-bye.button', { value: 'zero' }),
    },
    cancelAnnouncement: t('app.players.cancel-announcement.button'),
    active: t('app.players.active.message'),
  };
}

/**
 * Hidden under the Actions heading: each set of buttons a row can show while the player is due
 * to play, drawn as in a row, so that the column always has the width of the wider set and an
 * announcement made or cancelled ("Announce…" turning into "Cancel announcement" and back) moves
 * no row's buttons. The labels are generated content (`data-label`): the heading's text stays
 * "Actions" alone.
 */
function ActionsWidth({ texts }) {
  const set = (last) =>
    h(
      'div',
      { class: 'action-buttons' },
      [texts.edit, texts.withdraw, last].map((label, index) => h('button', { key: index, type: 'button', tabIndex: -1, 'data-label': label })),
    );
  return h('div', { class: 'actions-width', 'aria-hidden': 'true' }, set(texts.announceMenu), set(texts.cancelAnnouncement));
}

/** The status text of a row, with the shared phrase for the common case of an active player. */
function rowStatus(t, texts, player, announcement) {
  if (player.withdrawalRound !== null && player.withdrawalRound !== undefined)
    return t('app.players.withdrawn.message', { round: player.withdrawalRound });
  if (player.entryRound > 1) return t('app.players.late-entry.message', { round: player.entryRound });
  if (announcement && announcement.kind === 'absence') return t('app.players.absent.message', { round: announcement.round });
  if (announcement) return t('app.players.bye-requested.message', { round: announcement.round, points: announcement.points });
  return texts.active;
}

/**
 * One player's row. Memoised: everything it is given keeps its identity while the player, the
 * next round, the player's announcement, the busy state and the language stay the same, so a
 * sort or a change of selection redraws no row. Its place is not among them: the table writes
 * each row's `data-place` after drawing (`placeRows`).
 */
function PlayerRowView({ player, place, announcement, announcing, nextRound, busy, table, texts, actions, columns }) {
  const { t } = useTexts('app');
  const details = player.details || {};
  const withdrawn = player.withdrawalRound !== null && player.withdrawalRound !== undefined;
  const extra = table.rowProps(player, place) || {};
  // An unrecognised title can be long: cut to its cell, the whole text in the cell's title.
  const unrecognizedTitle =
    details.unrecognizedTitle !== null && details.unrecognizedTitle !== undefined
      ? t('app.players.title-unrecognized.message', { title: details.unrecognizedTitle })
      : null;
  const titleCell =
    unrecognizedTitle !== null
      ? h('td', { class: 'cut title', title: unrecognizedTitle }, unrecognizedTitle)
      : h('td', { class: 'cut title' }, details.title ?? '');
  const status = rowStatus(t, texts, player, announcement);
  const dueNextRound = !withdrawn && player.entryRound <= nextRound;
  const offersAnnouncement = dueNextRound && !announcement;
  const row = h(
    'tr',
    { ...extra, key: 'row', class: joinClass('player-row', extra.class), 'data-testid': `player-row-${player.id}` },
    table.selectCell(player, place, player.fullName),
    h('td', { class: 'tpn' }, player.tpn),
    h('td', { class: 'cut surname', title: player.surname }, player.surname),
    h('td', { class: 'cut given-name', title: player.givenName }, player.givenName),
    titleCell,
    h('td', { class: 'number' }, ratingText(player.internationalRating)),
    h('td', { class: 'number' }, ratingText(player.nationalRating)),
    h('td', null, details.federation ?? ''),
    h('td', { class: 'cut status', title: status, 'data-testid': `player-status-${player.id}` }, status),
    h(
      'td',
      { class: 'actions' },
      h(
        'div',
        { class: 'action-buttons' },
        h('button', { type: 'button', disabled: busy, 'data-testid': `edit-details-${player.id}`, onClick: () => actions.onEdit(player.id) }, texts.edit),
        withdrawn
          ? null
          : h('button', { type: 'button', disabled: busy, 'data-testid': `withdraw-${player.id}`, onClick: () => actions.onWithdrawPlayer(player.id) }, texts.withdraw),
        offersAnnouncement
          ? h(
              'button',
              {
                type: 'button',
                class: 'announce-menu',
                'data-testid': `announce-menu-${player.id}`,
                'aria-expanded': announcing ? 'true' : 'false',
                'aria-controls': `announce-row-${player.id}`,
                onClick: () => actions.onToggleAnnounce(player.id),
              },
              texts.announceMenu,
            )
          : null,
        dueNextRound && announcement
          ? h(
              'button',
              { type: 'button', disabled: busy, 'data-testid': `cancel-announcement-${player.id}`, onClick: () => actions.onCancelAnnouncement(player.id, nextRound) },
              texts.cancelAnnouncement,
            )
          : null,
      ),
    ),
  );
  if (!offersAnnouncement || !announcing) return row;
  // The announcement's choices open in a row of their own below the player's, so that the
  // player's row stays one line high.
  const choose = (action) => () => {
    actions.onToggleAnnounce(null);
    action();
  };
  return [
    row,
    h(
      'tr',
      { key: 'announce', id: `announce-row-${player.id}`, class: 'player-announce-row', 'data-testid': `announce-row-${player.id}` },
      h(
        'td',
        { colSpan: columns },
        h(
          'div',
          { class: 'announce-choices' },
          h(
            'button',
            { type: 'button', disabled: busy, 'data-testid': `announce-absence-${player.id}`, onClick: choose(() => actions.onAnnounceAbsence(player.id, nextRound)) },
            texts.announceAbsence,
          ),
          ['full', 'half', 'zero'].map((value) =>
            h(
              'button',
              { key: value, type: 'button', disabled: busy, 'data-testid': `request-bye-${value}-${player.id}`, onClick: choose(() => actions.onRequestBye(player.id, nextRound, value)) },
              texts.requestBye[value],
            ),
          ),
        ),
      ),
    ),
  ];
}

const sameRow = (a, b) =>
  a.player === b.player &&
  a.announcement === b.announcement &&
  a.announcing === b.announcing &&
  a.columns === b.columns &&
  a.nextRound === b.nextRound &&
  a.busy === b.busy &&
  a.table === b.table &&
  a.texts === b.texts &&
  a.actions === b.actions;

const PlayerRowMemo = memo(PlayerRowView, sameRow);

/**
 * Writes each player row's 1-based place in `rows` as its `data-place`: the editor row takes one
 * place, a gap row of a long list the places of the rows it stands for.
 */
function placeRows(body) {
  if (!body) return;
  let place = 0;
  for (const row of body.children) {
    const gap = row.getAttribute('data-gap');
    if (gap !== null) {
      place += Number(gap);
      continue;
    }
    // The announcement row below a player's takes no place.
    if (row.classList.contains('player-announce-row')) continue;
    place += 1;
    if (!row.classList.contains('player-row')) continue;
    const text = String(place);
    if (row.getAttribute('data-place') !== text) row.setAttribute('data-place', text);
  }
}

/** From this many rows on, the table draws only the rows near the view (and gap rows for the rest). */
export const WINDOWED_FROM = 500;
/** Rows drawn above and below the view, and the step in which the drawn range moves. */
const OVERSCAN = 40;
const RANGE_STEP = 20;

/** The range of row indices [from, to) to draw for a body whose top is at `top` in the window. */
function rowRange(top, rowHeight, viewHeight, count) {
  const first = Math.max(0, Math.floor(-top / rowHeight));
  const shown = Math.ceil(viewHeight / rowHeight);
  const from = Math.max(0, Math.floor((first - OVERSCAN) / RANGE_STEP) * RANGE_STEP);
  const to = Math.min(count, Math.ceil((first + shown + OVERSCAN) / RANGE_STEP) * RANGE_STEP);
  return { from, to };
}

export function PlayersTable(props) {
  const { tournament, busy, titles = [], editRequest, onEditRequestHandled, onSetPlayerDetails, list } = props;
  const { t } = useTexts('app');
  const l10n = useL10n();
  const table = useListTable(list, { busy });
  const [editing, setEditing] = useState(null);
  const [announcing, setAnnouncing] = useState(null); // the id of the player whose announcement row is open
  const body = useRef(null);
  // The keyboard follows the editor: into its first field when the row's Edit opens it, back to
  // that Edit button when it closes (saved or cancelled) and the focus went with the editor.
  const editorFocus = useRef(false);
  const closedEditor = useRef(null);
  const closeEditor = () => {
    closedEditor.current = editing;
    setEditing(null);
  };
  useLayoutEffect(() => {
    const id = closedEditor.current;
    if (id === null) return;
    const active = document.activeElement;
    if (active && active !== document.body) {
      closedEditor.current = null;
      return;
    }
    const button = byTestId(`edit-details-${id}`);
    if (button && !button.disabled) {
      closedEditor.current = null;
      button.focus();
    }
  });

  useEffect(() => {
    if (editRequest === null || editRequest === undefined) return;
    setEditing(editRequest);
    if (onEditRequestHandled) onEditRequestHandled();
  }, [editRequest]);

  // The rows' handlers keep their identity and call the latest ones given.
  const latest = useRef(props);
  latest.current = props;
  // An action whose button goes with it hands the keyboard on to the row's control that takes
  // its place: Edit after Withdraw, "Cancel announcement" after an announcement, and "Announce…"
  // after cancelling one.
  const keyboard = useKeyboard();
  const then = (action, testId) => (id, ...rest) => {
    const doing = action(id, ...rest);
    keyboard.after(() => byTestId(`${testId}-${id}`));
    return doing;
  };
  const actions = useMemo(
    () => ({
      onEdit: (id) => {
        editorFocus.current = true;
        setEditing(id);
      },
      onToggleAnnounce: (id) => setAnnouncing((open) => (id === null || open === id ? null : id)),
      onWithdrawPlayer: then((...args) => latest.current.onWithdrawPlayer(...args), 'edit-details'),
      onAnnounceAbsence: then((...args) => latest.current.onAnnounceAbsence(...args), 'cancel-announcement'),
      onRequestBye: then((...args) => latest.current.onRequestBye(...args), 'cancel-announcement'),
      onCancelAnnouncement: then((...args) => latest.current.onCancelAnnouncement(...args), 'announce-menu'),
    }),
    [],
  );
  // The shared phrases follow the language and the phrase inspector's marks.
  const textsKey = `${l10n.interfaceLanguage()}:${l10n.inspectorMode && l10n.inspectorMode.isOn ? l10n.inspectorMode.isOn() : ''}`;
  const texts = useMemo(() => rowTexts(t), [t, textsKey]);

  // Each player's announcement, found once per list of announcements.
  const announcements = tournament.announcements;
  const announcementById = useMemo(() => {
    const byId = new Map();
    for (const announcement of announcements || []) {
      if (announcement.player && !byId.has(announcement.player.id)) byId.set(announcement.player.id, announcement);
    }
    return byId;
  }, [announcements]);

  const rows = list && Array.isArray(list.rows) ? list.rows : tournament.players;

  // A long list draws the rows near the view, the rows being edited, selected or to be focused,
  // and gap rows of the estimated height of those between.
  const windowed = rows.length >= WINDOWED_FROM;
  const rowHeight = useRef({ height: 34, measured: false }).current;
  const [range, setRange] = useState({ from: 0, to: 100 });
  const [, redraw] = useReducer((n) => n + 1, 0);
  const indexById = useMemo(() => (windowed ? new Map(rows.map((player, index) => [player.id, index])) : null), [rows, windowed]);
  const listPins = () => (list ? [list.selected, list.focusPlayer] : []);
  const shownPins = useRef('');
  shownPins.current = JSON.stringify(listPins());
  const rowCount = useRef(0);
  rowCount.current = rows.length;
  const measure = () => {
    const element = body.current;
    if (!element) return;
    // The height of a row is taken once, from the first row drawn: changing it with every row
    // would move the gaps, and with them the rows in view, as the list scrolls.
    const row = rowHeight.measured ? null : element.querySelector('tr.player-row');
    if (row && row.offsetHeight > 0) {
      if (row.offsetHeight !== rowHeight.height) redraw();
      rowHeight.height = row.offsetHeight;
      rowHeight.measured = true;
    }
    const next = rowRange(element.getBoundingClientRect().top, rowHeight.height, window.innerHeight, rowCount.current);
    setRange((shown) => (shown.from === next.from && shown.to === next.to ? shown : next));
  };
  useEffect(() => {
    if (!windowed) return undefined;
    const onView = () => measure();
    window.addEventListener('scroll', onView, { passive: true });
    window.addEventListener('resize', onView);
    const unsubscribe =
      list && typeof list.subscribe === 'function'
        ? list.subscribe(() => {
            if (JSON.stringify(listPins()) !== shownPins.current) redraw();
          })
        : undefined;
    return () => {
      window.removeEventListener('scroll', onView);
      window.removeEventListener('resize', onView);
      if (unsubscribe) unsubscribe();
    };
  }, [windowed, list]);
  useLayoutEffect(() => {
    if (windowed) measure();
    placeRows(body.current);
  });
  const selectHeader = table.selectHeader();
  const columns = selectHeader ? 10 : 9;
  const tableProps = table.tableProps || {};
  const drawRow = (player, index) =>
    editing === player.id
      ? h(PlayerDetailsEditor, {
          key: `edit-${player.id}`,
          player,
          titles,
          busy,
          columns,
          onSetPlayerDetails,
          focusFirst: editorFocus,
          onClose: closeEditor,
        })
      : h(PlayerRowMemo, {
          key: player.id,
          player,
          place: index + 1,
          announcement: announcementById.get(player.id) || null,
          announcing: announcing === player.id,
          nextRound: tournament.nextRound,
          busy,
          table,
          texts,
          actions,
          columns,
        });
  return h(
    'table',
    { ...tableProps, class: joinClass('players', tableProps.class), 'data-testid': 'players' },
    h(
      'thead',
      null,
      h(
        'tr',
        null,
        selectHeader,
        SORTABLE_COLUMNS.map(([key, label]) => table.headerCell(key, t(label))),
        h('th', { scope: 'col' }, t('app.players.status.column')),
        h('th', { scope: 'col' }, t('app.players.actions.column'), h(ActionsWidth, { texts })),
      ),
    ),
    h('tbody', { ref: body }, windowed ? windowRows(rows, range, [editing, announcing, table.heldPlayer ? table.heldPlayer() : null, ...listPins()].map((id) => indexById.get(id)), rowHeight.height, columns, drawRow) : rows.map(drawRow)),
  );
}

/** The drawn rows of a long list: the range, the pinned indices, and gap rows between. */
function windowRows(rows, range, pinned, rowHeight, columns, drawRow) {
  const indices = new Set();
  for (let index = range.from; index < Math.min(range.to, rows.length); index += 1) indices.add(index);
  for (const index of pinned) if (index !== undefined) indices.add(index);
  const drawn = [];
  let next = 0;
  const gap = (from, to) =>
    h(
      'tr',
      { key: `gap-${from}`, class: 'players-gap', 'aria-hidden': 'true', 'data-gap': to - from },
      h('td', { colSpan: columns, style: { height: `${(to - from) * rowHeight}px`, padding: 0, border: 0 } }),
    );
  for (const index of [...indices].sort((a, b) => a - b)) {
    if (index > next) drawn.push(gap(next, index));
    drawn.push(drawRow(rows[index], index));
    next = index + 1;
  }
  if (next < rows.length) drawn.push(gap(next, rows.length));
  return drawn;
}

const EMPTY_PLAYER = {
  surname: '',
  givenName: '',
  internationalRating: '',
  nationalRating: '',
  title: '',
  federation: '',
  fideId: '',
  sex: '',
  birthDate: '',
  lateRound: '',
};

/** Whether two forms' values are the same, field by field. */
function sameValues(one, other) {
  const keys = new Set([...Object.keys(one), ...Object.keys(other)]);
  return [...keys].every((key) => one[key] === other[key]);
}

export function AddPlayerForm({ nextRound, titles = [], busy, onAddPlayer, onAddLateEntry }) {
  const { t } = useTexts('app');
  const [form, setForm] = useState(EMPTY_PLAYER);
  const [problem, setProblem] = useState(null);
  const bare = (key, testId, extra = {}) =>
    h('input', { 'data-testid': testId, value: form[key], onInput: (event) => setForm({ ...form, [key]: event.currentTarget.value }), ...extra });
  const input = (key, testId, label, extra = {}) => h(Field, { label: t(label) }, bare(key, testId, extra));
  const lateRoundPlaceholder = t('app.players.add-late-entry.placeholder', { round: nextRound });

  const submit = async (event) => {
    event.preventDefault();
    const read = readPlayerForm(form, titleFields(form.title, null));
    if (read.problem) {
      setProblem(t(read.problem === 'surname' ? 'app.players.surname-required.message' : 'app.players.add-numbers-invalid.message'));
      return;
    }
    const late = readWholeNumber(form.lateRound);
    if (late.kind === 'invalid') {
      setProblem(t('app.players.add-late-entry-invalid.message'));
      return;
    }
    setProblem(null);
    const player = read.fields;
    const sent = form;
    const added = late.kind === 'value' ? await onAddLateEntry(player, late.value) : await onAddPlayer(player);
    // Emptied for the next player, unless the arbiter has typed or pasted into it meanwhile: what
    // the form holds now is theirs, and is kept.
    if (added) setForm((now) => (sameValues(now, sent) ? EMPTY_PLAYER : now));
  };

  return h(
    'section',
    { class: 'add-player', 'aria-labelledby': 'add-player-heading' },
    h('h3', { id: 'add-player-heading' }, t('app.players.add.heading')),
    h(
      'form',
      { noValidate: true, onSubmit: submit, 'data-testid': 'add-player-form' },
      h(
        'div',
        { class: 'field-grid' },
        input('surname', 'add-player-surname', 'app.players.add-surname.label'),
        input('givenName', 'add-player-given-name', 'app.players.add-given-name.label'),
        input('internationalRating', 'add-player-international-rating', 'app.players.add-international-rating.label', { inputMode: 'numeric', size: 6 }),
        input('nationalRating', 'add-player-national-rating', 'app.players.add-national-rating.label', { inputMode: 'numeric', size: 6 }),
        h(
          Field,
          { label: t('app.players.add-title.label') },
          h(TitleChoice, { titles, unrecognized: null, value: form.title, testId: 'add-player-title', onChange: (title) => setForm({ ...form, title }) }),
        ),
        input('federation', 'add-player-federation', 'app.players.add-federation.label', { size: 4 }),
        input('fideId', 'add-player-fide-id', 'app.players.add-fide-id.label'),
        input('sex', 'add-player-sex', 'app.players.add-sex.label', { size: 2 }),
        input('birthDate', 'add-player-birth-date', 'app.players.add-birth-date.label'),
        h(
          Field,
          { label: t('app.players.add-late-entry.label') },
          // As wide as its placeholder, whatever the round and the language.
          h(
            'span',
            { class: 'fits-placeholder', 'data-placeholder': lateRoundPlaceholder },
            bare('lateRound', 'add-player-late-entry', { inputMode: 'numeric', placeholder: lateRoundPlaceholder }),
          ),
        ),
      ),
      problem ? h('p', { class: 'field-problem', 'data-testid': 'add-player-problem' }, problem) : null,
      h('button', { type: 'submit', class: 'primary', disabled: busy, 'data-testid': 'add-player-submit' }, t('app.players.add.button')),
    ),
  );
}
