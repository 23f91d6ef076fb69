// What the players table shows and does for the starting list (the list interface described at
// the top of ui/src/screens/tournament/players.js): the sort headers, the selection column with
// its radio control and drag handle, keyboard moves, the drag gesture with its autoscroll, and
// focusing a player's selection control.
//
// The helpers handed to the table keep their identity for the table's life, so rows that the
// table memoises are not redrawn for a change of selection or a drag: each selection cell
// listens to the list's state itself and redraws alone when its own part of it changes, and
// marks its row (`selected`, `dragged`, `drop-target`) on the row element.

import { h } from 'preact';
import { useEffect, useLayoutEffect, useMemo, useReducer, useRef } from 'preact/hooks';
import { useL10n, useTexts } from '../../l10n/texts.js';
import { ariaSort, sortPosition } from './order.js';

/** Distance in px from the start of a press on a handle at which it becomes a drag. */
export const DRAG_THRESHOLD = 4;
/** The autoscroll of a drag: period, and the band at the window's edges where it scrolls. */
export const AUTOSCROLL_PERIOD_MS = 30;
export const AUTOSCROLL_EDGE = 56;

/** The window scroll for a pointer at `y` in a window `height` high: negative up, 0 none. */
export function autoscrollStep(y, height) {
  if (y < AUTOSCROLL_EDGE) return -Math.ceil((AUTOSCROLL_EDGE - y) / 3);
  if (y > height - AUTOSCROLL_EDGE) return Math.ceil((y - (height - AUTOSCROLL_EDGE)) / 3);
  return 0;
}

/** The place of the table row under a window point: its `data-place` when an integer, else null. */
export function placeAt(x, y, doc = document) {
  const element = doc.elementFromPoint(x, y);
  const row = element && element.closest('tr[data-place]');
  if (!row) return null;
  const text = row.getAttribute('data-place');
  return /^[0-9]+$/.test(text) ? Number(text) : null;
}

/** The list's state shared with the selection cells, and the one drag gesture. */
function createStore() {
  const subscribers = new Set();
  const store = {
    list: null,
    busy: false,
    drag: null, // {player, target, row, table}
    gesture: null, // {player, startX, startY, x, y, dragging, handle, pointerId}
    swallowClick: false,
    timer: null,
    texts: new Map(), // formatted phrases of the cells, for `textsOf`
    textsOf: null,
    subscribe(callback) {
      subscribers.add(callback);
      return () => subscribers.delete(callback);
    },
    notify() {
      for (const callback of subscribers) callback();
    },
  };
  return store;
}

function markTarget(store, target) {
  const drag = store.drag;
  if (!drag) return;
  if (drag.targetRow) drag.targetRow.classList.remove('drop-target');
  drag.target = target;
  drag.targetRow = null;
  if (target === null || !drag.table) return;
  const row = drag.table.querySelector(`tr[data-place="${target}"]`);
  if (row && row !== drag.row) {
    row.classList.add('drop-target');
    drag.targetRow = row;
  }
}

function endDrag(store) {
  const drag = store.drag;
  if (drag) {
    if (drag.targetRow) drag.targetRow.classList.remove('drop-target');
    if (drag.row) drag.row.classList.remove('dragged');
    if (drag.table) drag.table.classList.remove('dragging');
  }
  store.drag = null;
  if (store.timer !== null) {
    clearInterval(store.timer);
    store.timer = null;
  }
}

function endGesture(store) {
  const gesture = store.gesture;
  store.gesture = null;
  if (gesture && gesture.handle && gesture.handle.hasPointerCapture && gesture.handle.hasPointerCapture(gesture.pointerId)) {
    gesture.handle.releasePointerCapture(gesture.pointerId);
  }
}

function startDrag(store, gesture) {
  const row = gesture.handle.closest('tr');
  const table = gesture.handle.closest('table');
  store.drag = { player: gesture.player, target: null, row, table, targetRow: null };
  if (row) row.classList.add('dragged');
  if (table) table.classList.add('dragging');
  store.timer = setInterval(() => {
    const current = store.gesture;
    if (!current) return;
    const step = autoscrollStep(current.y, window.innerHeight);
    if (step === 0) return;
    window.scrollBy(0, step);
    if (store.gesture && store.drag) markTarget(store, placeAt(current.x, current.y));
  }, AUTOSCROLL_PERIOD_MS);
}

function SortHeader({ store, sortKey, label }) {
  const { t } = useTexts('app');
  const [, redraw] = useReducer((n) => n + 1, 0);
  const shown = useRef(null);
  const order = store.list.viewOrder;
  shown.current = JSON.stringify(order);
  useEffect(() => store.subscribe(() => {
    if (store.list && JSON.stringify(store.list.viewOrder) !== shown.current) redraw();
  }), [store]);
  const position = sortPosition(order, sortKey);
  return h(
    'th',
    { scope: 'col', 'aria-sort': ariaSort(order, sortKey) },
    h(
      'button',
      {
        type: 'button',
        class: 'sort-button',
        'data-testid': `sort-${sortKey}`,
        onClick: (event) => store.list.onSort(sortKey, event.shiftKey || event.ctrlKey || event.metaKey),
      },
      label,
      position && [
        h(
          'span',
          { key: 'mark', class: 'sort-mark', 'aria-hidden': 'true' },
          ' ',
          t(position.direction === 'descending' ? 'app.starting-list.arrow-descending.symbol' : 'app.starting-list.arrow-ascending.symbol'),
          position.ranked ? String(position.rank) : '',
        ),
        h(
          'span',
          { key: 'spoken', class: 'visually-hidden' },
          ' ',
          t(
            position.direction === 'descending' ? 'app.starting-list.sorted-descending.spoken' : 'app.starting-list.sorted-ascending.spoken',
            { rank: position.rank },
          ),
        ),
      ],
    ),
  );
}

/** What a selection cell shows: redrawn only when it changes. */
function cellState(store, id) {
  const list = store.list;
  return {
    selected: list.selected === id,
    movable: list.movable,
    busy: store.busy,
    focus: list.focusPlayer === id,
  };
}

const sameState = (a, b) => a.selected === b.selected && a.movable === b.movable && a.busy === b.busy && a.focus === b.focus;

/** A phrase of a selection cell, formatted once per language and name for the whole list. */
function cellText(store, t, id, name) {
  const key = `${id}\u0000${name}`;
  let text = store.texts.get(key);
  if (text === undefined) {
    text = name === undefined ? t(id) : t(id, { name });
    store.texts.set(key, text);
  }
  return text;
}

function SelectCell({ store, id, name }) {
  const { t } = useTexts('app');
  const [, redraw] = useReducer((n) => n + 1, 0);
  const cell = useRef(null);
  const radio = useRef(null);
  const shown = useRef(null);
  const state = cellState(store, id);
  shown.current = state;

  useEffect(
    () =>
      store.subscribe(() => {
        if (!sameState(shown.current, cellState(store, id))) redraw();
      }),
    [store, id],
  );

  // The row's own mark of the selection, kept on every draw of the cell.
  useLayoutEffect(() => {
    const row = cell.current && cell.current.parentElement;
    if (row) row.classList.toggle('selected', state.selected);
  });

  useEffect(() => {
    if (!state.focus || !radio.current) return;
    radio.current.focus();
    store.list.onFocused();
  }, [state.focus]);

  const handleDisabled = state.busy || !state.movable;
  return h(
    'td',
    { ref: cell, class: 'select-cell' },
    h('input', {
      ref: radio,
      type: 'radio',
      name: 'starting-list-selection',
      'data-testid': `select-player-${id}`,
      'aria-label': cellText(store, t, 'app.starting-list.select-player.label', name),
      checked: state.selected,
      onChange: () => store.list.onSelect(id),
      onKeyDown: (event) => {
        if (!event.altKey || !store.list.movable) return;
        if (event.key !== 'ArrowUp' && event.key !== 'ArrowDown') return;
        event.preventDefault();
        store.list.onMoveByStep(id, event.key === 'ArrowUp' ? -1 : +1);
      },
    }),
    h(
      'button',
      {
        type: 'button',
        class: 'drag-handle',
        'data-testid': `drag-handle-${id}`,
        'aria-label': cellText(store, t, 'app.starting-list.handle.label', name),
        disabled: handleDisabled,
        onPointerDown: (event) => {
          store.swallowClick = false;
          if (event.button !== 0 || !store.list.movable || store.busy) return;
          const handle = event.currentTarget;
          if (handle.setPointerCapture) handle.setPointerCapture(event.pointerId);
          store.gesture = {
            player: id,
            startX: event.clientX,
            startY: event.clientY,
            x: event.clientX,
            y: event.clientY,
            dragging: false,
            handle,
            pointerId: event.pointerId,
          };
        },
        onPointerMove: (event) => {
          const gesture = store.gesture;
          if (!gesture || gesture.pointerId !== event.pointerId) return;
          gesture.x = event.clientX;
          gesture.y = event.clientY;
          if (!gesture.dragging) {
            if (Math.hypot(gesture.x - gesture.startX, gesture.y - gesture.startY) < DRAG_THRESHOLD) return;
            gesture.dragging = true;
            startDrag(store, gesture);
          }
          markTarget(store, placeAt(gesture.x, gesture.y));
        },
        onPointerUp: (event) => {
          const gesture = store.gesture;
          if (!gesture || gesture.pointerId !== event.pointerId) return;
          endGesture(store);
          if (!gesture.dragging) return;
          store.swallowClick = true;
          endDrag(store);
          const place = placeAt(event.clientX, event.clientY);
          if (place !== null) store.list.onDragMove(gesture.player, place);
        },
        onPointerCancel: () => {
          endGesture(store);
          endDrag(store);
        },
        onClick: (event) => {
          if (store.swallowClick) {
            store.swallowClick = false;
            event.preventDefault();
            return;
          }
          store.list.onMoveToNumber(id);
        },
      },
      cellText(store, t, 'app.starting-list.handle.symbol'),
    ),
  );
}

const PLAIN = {
  tableProps: {},
  headerCell: (key, label) => h('th', { key, scope: 'col' }, label),
  selectHeader: () => null,
  rowProps: (player, place) => ({ 'data-place': place }),
  selectCell: () => null,
  heldPlayer: () => null,
};

/** The table's helpers for the list interface `list` (none: plain headings, no selection column). */
export function useListTable(list, { busy = false } = {}) {
  const { t } = useTexts('app');
  const l10n = useL10n();
  const store = useMemo(createStore, []);
  store.list = list || null;
  store.busy = Boolean(busy);
  // The cells' texts follow the language and the phrase inspector's marks.
  const textsOf = `${l10n.interfaceLanguage()}:${l10n.inspectorMode && l10n.inspectorMode.isOn ? l10n.inspectorMode.isOn() : ''}`;
  if (store.textsOf !== textsOf) {
    store.textsOf = textsOf;
    store.texts = new Map();
  }

  // Cells and headers redraw after the table has drawn with the new state, and whenever the list
  // says that its selection, focus request or view order changed without a new table.
  useLayoutEffect(() => {
    if (list) store.notify();
  });
  useEffect(() => (list && typeof list.subscribe === 'function' ? list.subscribe(() => store.notify()) : undefined), [list, store]);

  // Escape ends a drag without a move; a drag never outlives the table.
  useEffect(() => {
    const onKey = (event) => {
      if (event.key !== 'Escape' || !store.drag) return;
      endGesture(store);
      endDrag(store);
    };
    window.addEventListener('keydown', onKey);
    return () => {
      window.removeEventListener('keydown', onKey);
      endGesture(store);
      endDrag(store);
    };
  }, [store]);

  const helpers = useMemo(
    () => ({
      tableProps: {},
      headerCell: (key, label) => h(SortHeader, { key, store, sortKey: key, label }),
      selectHeader: () => h('th', { key: 'select', scope: 'col', class: 'select-cell' }, h('span', { class: 'visually-hidden' }, t('app.starting-list.select.column'))),
      rowProps: (player, place) => ({ 'data-place': place }),
      selectCell: (player, place, name) => h(SelectCell, { key: 'select', store, id: player.id, name }),
      // The player whose handle is pressed or dragged: its row must stay drawn to get the release.
      heldPlayer: () => (store.gesture ? store.gesture.player : null),
    }),
    [store, t],
  );
  return list ? helpers : PLAIN;
}
