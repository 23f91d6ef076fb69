// The starting list of the Tournament screen: the participants in a chosen view order, the
// statements of that order and of the tournament's numbering order, the toolbar of moves and
// numbering, the order panel, and the players table with the list interface it is handed
// (sort headers, selection, keyboard moves, dragging). Sorting and numbering are the native
// side's: the page only maps the identifiers it is sent back to the players it holds.

import { h } from 'preact';
import { memo } from 'preact/compat';
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState } from 'preact/hooks';
import { useL10n, useTexts } from '../../l10n/texts.js';
import { swapped, useItemArrows } from '../../shell/ordered-list.js';
import { PlayersTable } from '../tournament/players.js';
import { NUMBER_ORDER, ORDER_KEYS, copyOrder, keyLabelId, ordersEqual, sortedBy } from './order.js';
import { ChangesDialog, MoveDialog, RenumberingRecords, useMounted } from './renumbering.js';
import './starting-list.css';

export { ChangesDialog, MoveDialog, RenumberingReason, RenumberingRecords } from './renumbering.js';

/**
 * The players table is drawn again only when its own properties change: the list interface keeps
 * its identity while only the selection, the focus request or the view order change (the table's
 * cells and headers follow those through `subscribe`), so a click on a row, a status or a dialog
 * does not redraw thousands of rows.
 */
const ListedPlayers = memo(PlayersTable);

/** One paragraph stating an order: a visible text and, for assistive technology, a spoken one. */
export function OrderStatement({ order, kind, testId }) {
  const { t } = useTexts('app');
  const entries = (suffix) =>
    order
      .map((entry) =>
        t(`app.order.entry-${entry.direction === 'descending' ? 'descending' : 'ascending'}.${suffix}`, { key: t(keyLabelId(entry.key)) }),
      )
      .join(', ');
  const statement = kind === 'view' ? 'app.order.view-statement' : 'app.order.numbering-statement';
  return h(
    'p',
    { class: 'order-statement', 'data-testid': testId },
    h('span', { 'aria-hidden': 'true', 'data-testid': `${testId}-text` }, t(`${statement}.message`, { entries: entries('message') })),
    h('span', { class: 'visually-hidden' }, t(`${statement}.spoken`, { entries: entries('spoken') })),
  );
}

/** The editor of the tournament order: a working copy of the saved order, saved as a whole. */
export function OrderPanel({ order, defaultOrder, numberedByOrder, busy, onSave, onShow, onClose }) {
  const { t } = useTexts('app');
  const [working, setWorking] = useState(() => copyOrder(order));
  const [adding, setAdding] = useState('');
  const dirty = !ordersEqual(working, order);
  const missing = ORDER_KEYS.filter((key) => !working.some((entry) => entry.key === key));
  const arrow = useItemArrows();
  const move = (at, by) => setWorking((list) => swapped(copyOrder(list), at, by));

  return h(
    'section',
    { class: 'order-panel', 'data-testid': 'order-panel', 'aria-labelledby': 'order-panel-heading' },
    h('h4', { id: 'order-panel-heading' }, t('app.order.panel.heading')),
    h('p', { class: 'hint' }, t('app.order.panel.intro')),
    h(
      'ol',
      { class: 'order-keys', 'data-testid': 'order-keys' },
      working.map((entry, index) => {
        const key = t(keyLabelId(entry.key));
        return h(
          'li',
          { key: entry.key, 'data-testid': `order-key-${entry.key}` },
          h('span', { class: 'order-key-name' }, key),
          ' ',
          h(
            'select',
            {
              'data-testid': `order-direction-${entry.key}`,
              'aria-label': t('app.order.direction.label', { key }),
              value: entry.direction,
              onChange: (event) => {
                const direction = event.currentTarget.value;
                setWorking((list) => list.map((item, at) => (at === index ? { key: item.key, direction } : { ...item })));
              },
            },
            h('option', { value: 'ascending' }, t('app.order.ascending.option')),
            h('option', { value: 'descending' }, t('app.order.descending.option')),
          ),
          ' ',
          h(
            'button',
            arrow('up', { 'data-testid': `order-up-${entry.key}`, 'aria-label': t('app.order.move-up.label', { key }), index, count: working.length, move }),
            t('app.order.move-up.button'),
          ),
          h(
            'button',
            arrow('down', { 'data-testid': `order-down-${entry.key}`, 'aria-label': t('app.order.move-down.label', { key }), index, count: working.length, move }),
            t('app.order.move-down.button'),
          ),
          h(
            'button',
            {
              type: 'button',
              'data-testid': `order-remove-${entry.key}`,
              'aria-label': t('app.order.remove.label', { key }),
              onClick: () => setWorking((list) => list.filter((_, at) => at !== index)),
            },
            t('app.order.remove.button'),
          ),
        );
      }),
    ),
    working.length === 0 && h('p', { class: 'hint' }, t('app.order.no-keys.message')),
    missing.length > 0 &&
      h(
        'div',
        { class: 'order-add' },
        h('label', { for: 'order-add-key' }, t('app.order.add.label')),
        ' ',
        h(
          'select',
          {
            id: 'order-add-key',
            'data-testid': 'order-add-key',
            value: missing.includes(adding) ? adding : '',
            onChange: (event) => setAdding(event.currentTarget.value),
          },
          h('option', { value: '' }, t('app.order.add-choose.option')),
          missing.map((key) => h('option', { key, value: key }, t(keyLabelId(key)))),
        ),
        ' ',
        h(
          'button',
          {
            type: 'button',
            'data-testid': 'order-add',
            disabled: !missing.includes(adding),
            onClick: () => {
              setWorking((list) => [...copyOrder(list), { key: adding, direction: 'ascending' }]);
              setAdding('');
            },
          },
          t('app.order.add.button'),
        ),
      ),
    h(
      'p',
      { class: 'hint', 'data-testid': 'order-numbered' },
      t(numberedByOrder ? 'app.order.numbers-follow.message' : 'app.order.numbers-differ.message'),
    ),
    dirty && h('p', { class: 'hint', 'data-testid': 'order-unsaved' }, t('app.order.unsaved.message')),
    h(OrderStatement, { order, kind: 'numbering', testId: 'order-saved' }),
    h(
      'div',
      { class: 'order-actions' },
      h(
        'button',
        { type: 'button', class: 'primary', 'data-testid': 'order-save', disabled: busy || !dirty, onClick: () => onSave(copyOrder(working)) },
        t('app.order.save.button'),
      ),
      h(
        'button',
        {
          type: 'button',
          'data-testid': 'order-default',
          disabled: busy,
          onClick: () => {
            setWorking(copyOrder(defaultOrder));
            onSave(copyOrder(defaultOrder));
          },
        },
        t('app.order.default.button'),
      ),
      h('button', { type: 'button', 'data-testid': 'order-show', disabled: dirty, onClick: onShow }, t('app.order.show.button')),
      h('button', { type: 'button', 'data-testid': 'order-close', onClick: onClose }, t('app.order.close.button')),
    ),
  );
}

const outcome = (result) => (result && typeof result === 'object' && 'ok' in result ? result : { ok: false, error: result });

export function StartingList(props) {
  const { t } = useTexts('app');
  const l10n = useL10n();
  const {
    tournament,
    busy,
    defaultOrder = [],
    onStartingOrder,
    onSetOrderSpecification,
    onMoveChanges,
    onMovePlayer,
    onNumberPlayers,
    onReport,
  } = props;
  const players = tournament.players;
  const mounted = useMounted();
  const [viewOrder, setViewOrder] = useState(NUMBER_ORDER);
  const [shownIds, setShownIds] = useState(null);
  const [chosen, setChosen] = useState(null);
  const [panelOpen, setPanelOpen] = useState(false);
  const [status, setStatus] = useState(null);
  const [focusPlayer, setFocusPlayer] = useState(null);
  const [dialog, setDialogState] = useState(null);
  // Every dialog opened starts afresh, also one that replaces a dialog of the same kind.
  const dialogSerial = useRef(0);
  const setDialog = (next) => setDialogState(next ? { ...next, serial: ++dialogSerial.current } : null);

  const byId = useMemo(() => new Map(players.map((player) => [player.id, player])), [players]);
  const placeOf = useMemo(() => new Map(players.map((player, index) => [player.id, index + 1])), [players]);
  const movable = ordersEqual(viewOrder, NUMBER_ORDER);
  const roundsPaired = tournament.nextRound - 1;
  const selected = chosen !== null && byId.has(chosen) ? chosen : null;
  const displayName = (id, view = byId) => (view.has(id) ? view.get(id).fullName : `#${id}`);

  // A selection whose player left the view is cleared.
  useEffect(() => {
    if (chosen !== null && !byId.has(chosen)) setChosen(null);
  }, [byId, chosen]);

  // The view order's list, fetched for every view order and every new list of players; only the
  // latest request may apply its reply.
  const latest = useRef(0);
  const viewKey = JSON.stringify(viewOrder);
  useEffect(() => {
    const serial = ++latest.current;
    if (ordersEqual(viewOrder, NUMBER_ORDER)) {
      setShownIds(null);
      return undefined;
    }
    Promise.resolve(onStartingOrder(copyOrder(viewOrder))).then((reply) => {
      if (!mounted.current || serial !== latest.current) return;
      const result = outcome(reply);
      if (result.ok) setShownIds(result.value.order);
      else onReport(result.error);
    });
    return undefined;
  }, [viewKey, players]);
  useEffect(() => () => void ++latest.current, []);

  const rows = useMemo(() => {
    if (!shownIds || shownIds.length !== players.length) return players;
    const shown = [];
    for (const id of shownIds) {
      const player = byId.get(id);
      if (!player) return players;
      shown.push(player);
    }
    return shown;
  }, [shownIds, players, byId]);

  // The flows that change numbers. Each ends with {ok} or {ok: false, error}.
  const changed = (message, player) => {
    if (!mounted.current) return;
    setDialog(null);
    setStatus(message);
    if (player !== undefined) {
      setChosen(player);
      setFocusPlayer(player);
    }
  };

  const moveFlow = async (player, place) => {
    const name = displayName(player);
    const previewed = outcome(await onMoveChanges(player, place));
    if (!previewed.ok) return previewed;
    if (!mounted.current) return { ok: true };
    const changes = previewed.value;
    if (changes.length === 0) {
      setDialog(null);
      setStatus({ id: 'app.starting-list.not-moved.status', args: { name, number: place } });
      return { ok: true };
    }
    const run = async (statement) => {
      const request = statement ? { player, place, statement } : { player, place };
      const result = outcome(await onMovePlayer(request));
      if (result.ok) {
        const moved = (result.value.players || []).find((entry) => entry.id === player);
        changed(
          {
            id: 'app.starting-list.moved.status',
            args: { name: moved ? moved.fullName : `#${player}`, number: moved ? moved.tpn : 0 },
          },
          player,
        );
      }
      return result;
    };
    if (changes.length > 1 || roundsPaired > 0) {
      setDialog({
        kind: 'changes',
        heading: { id: 'app.starting-list.move-dialog.heading', args: { name, number: place } },
        changes,
        run,
      });
      return { ok: true };
    }
    const result = await run(undefined);
    if (!result.ok) onReport(result.error);
    return { ok: true };
  };

  const moveByStep = (player, step) => {
    const place = (placeOf.get(player) || 0) + step;
    if (place < 1 || place > players.length) {
      setStatus({
        id: step < 0 ? 'app.starting-list.already-first.status' : 'app.starting-list.already-last.status',
        args: { name: displayName(player) },
      });
      return;
    }
    moveFlow(player, place).then((result) => {
      if (!result.ok) onReport(result.error);
    });
  };

  const openMoveDialog = (player) => {
    setChosen(player);
    setDialog({ kind: 'move-number', player });
  };

  const numberByOrder = async () => {
    const result = outcome(await onStartingOrder(null));
    if (!mounted.current) return;
    if (!result.ok) {
      onReport(result.error);
      return;
    }
    if (result.value.changes.length === 0) {
      setStatus({ id: 'app.starting-list.already-numbered.status' });
      return;
    }
    setDialog({
      kind: 'changes',
      heading: { id: 'app.starting-list.number-dialog.heading' },
      changes: result.value.changes,
      run: async (statement) => {
        const numbered = outcome(await onNumberPlayers(statement ? { statement } : {}));
        if (numbered.ok) changed({ id: 'app.starting-list.numbered.status' });
        return numbered;
      },
    });
  };

  const saveOrder = async (order) => {
    const saved = await onSetOrderSpecification(order);
    if (saved === true && mounted.current) setStatus({ id: 'app.order.saved.status' });
    return saved;
  };

  // The list interface: the handlers keep their identity across renders so that memoised rows
  // are not redrawn for a new closure; each reads the latest render's flows.
  const current = useRef(null);
  current.current = { moveByStep, moveFlow, openMoveDialog, onReport };
  const onSort = useCallback((key, additive) => {
    setViewOrder((order) => sortedBy(order, key, additive));
    setStatus(null);
  }, []);
  const onSelect = useCallback((id) => setChosen(id), []);
  const onMoveByStep = useCallback((id, step) => current.current.moveByStep(id, step), []);
  const onMoveToNumber = useCallback((id) => current.current.openMoveDialog(id), []);
  const onDragMove = useCallback((id, place) => {
    current.current.moveFlow(id, place).then((result) => {
      if (!result.ok) current.current.onReport(result.error);
    });
  }, []);
  const onFocused = useCallback(() => setFocusPlayer(null), []);
  const live = useRef({ viewOrder, selected, focusPlayer });
  live.current = { viewOrder, selected, focusPlayer };
  const listeners = useMemo(() => new Set(), []);
  const list = useMemo(() => {
    const object = {
      movable,
      rows,
      onSort,
      onSelect,
      onMoveByStep,
      onMoveToNumber,
      onDragMove,
      onFocused,
      /** Called after the selection, the focus request or the view order changed. */
      subscribe(listener) {
        listeners.add(listener);
        return () => listeners.delete(listener);
      },
    };
    for (const key of ['viewOrder', 'selected', 'focusPlayer']) {
      Object.defineProperty(object, key, { enumerable: true, get: () => live.current[key] });
    }
    return object;
  }, [movable, rows]);
  useLayoutEffect(() => {
    for (const listener of listeners) listener();
  }, [viewKey, selected, focusPlayer]);

  const canMove = !busy && selected !== null && movable;
  const toolButton = (testId, label, disabled, onClick, extra = {}) =>
    h('button', { type: 'button', 'data-testid': testId, disabled, onClick, ...extra }, t(label));

  return h(
    'div',
    { class: 'starting-list' },
    h(OrderStatement, { order: viewOrder, kind: 'view', testId: 'view-order' }),
    h(OrderStatement, { order: tournament.orderSpecification || [], kind: 'numbering', testId: 'numbering-order' }),
    h(
      'p',
      { class: 'hint', 'data-testid': 'numbers-follow' },
      t(tournament.numberedByOrder ? 'app.order.numbers-follow.message' : 'app.order.numbers-differ.message'),
    ),
    h(
      'div',
      { role: 'toolbar', class: 'starting-list-toolbar', 'aria-label': t('app.starting-list.toolbar.label') },
      toolButton('move-to-number', 'app.starting-list.move-to-number.button', !canMove, () => openMoveDialog(selected)),
      toolButton('move-up', 'app.starting-list.move-up.button', !canMove, () => moveByStep(selected, -1)),
      toolButton('move-down', 'app.starting-list.move-down.button', !canMove, () => moveByStep(selected, +1)),
      toolButton('order-toggle', 'app.starting-list.order.button', false, () => setPanelOpen((open) => !open), {
        'aria-expanded': panelOpen ? 'true' : 'false',
      }),
      toolButton('number-by-order', 'app.starting-list.number-by-order.button', busy, numberByOrder),
      !movable && toolButton('show-by-number', 'app.starting-list.show-by-number.button', false, () => setViewOrder(NUMBER_ORDER)),
    ),
    !movable && h('p', { class: 'hint', 'data-testid': 'move-needs-number-order' }, t('app.starting-list.move-needs-number-order.message')),
    panelOpen &&
      h(OrderPanel, {
        key: JSON.stringify(tournament.orderSpecification || []),
        order: tournament.orderSpecification || [],
        defaultOrder,
        numberedByOrder: tournament.numberedByOrder,
        busy,
        onSave: saveOrder,
        onShow: () => setViewOrder(copyOrder(tournament.orderSpecification || [])),
        onClose: () => setPanelOpen(false),
      }),
    h(
      'p',
      { class: 'hint', role: 'status', 'aria-live': 'polite', 'data-testid': 'starting-list-status' },
      status ? t(status.id, status.args) : '',
    ),
    h(ListedPlayers, {
      ...props,
      list,
      // A change of language or of the phrase inspector's marks draws the table again.
      textsOf: `${l10n.interfaceLanguage()}:${l10n.inspectorMode && l10n.inspectorMode.isOn ? l10n.inspectorMode.isOn() : ''}`,
    }),
    h(RenumberingRecords, { records: tournament.renumberings, players }),
    dialog &&
      dialog.kind === 'move-number' &&
      h(MoveDialog, {
        key: dialog.serial,
        name: displayName(dialog.player),
        current: placeOf.get(dialog.player) || 0,
        participants: players.length,
        onChoose: (place) => moveFlow(dialog.player, place),
        onCancel: () => setDialog(null),
      }),
    dialog &&
      dialog.kind === 'changes' &&
      h(ChangesDialog, {
        key: dialog.serial,
        heading: t(dialog.heading.id, dialog.heading.args),
        changes: dialog.changes,
        players,
        roundsPaired,
        onConfirm: dialog.run,
        onCancel: () => setDialog(null),
      }),
  );
}
