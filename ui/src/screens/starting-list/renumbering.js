// The dialogs that change pairing numbers and the record of changes after the first round: the
// move dialog (a number typed), the changes dialog (what changes, and the reason once a round
// has been paired), the reason fieldset (shared with the participants import) and the records.

import { h } from 'preact';
import { useEffect, useMemo, useRef, useState } from 'preact/hooks';
import { useL10n, useTexts } from '../../l10n/texts.js';
import { ModalDialog, busyButton } from '../../shell/dialog.js';
import { readWholeNumber } from '../../shell/readers.js';

export const REASONS = ['CORRECTION', 'LATE_ENTRIES'];

/** A lookup of players' names in the view: the name, or "#" and the identifier. */
export function namesOf(players) {
  const names = new Map(players.map((player) => [player.id, player.fullName]));
  return (id) => (names.has(id) ? names.get(id) : `#${id}`);
}

/** Keeps the latest value of a component's liveness for callbacks that outlive it. */
export function useMounted() {
  const mounted = useRef(true);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);
  return mounted;
}

export function MoveDialog({ name, current, participants, onChoose, onCancel }) {
  const { t } = useTexts('app');
  const l10n = useL10n();
  const mounted = useMounted();
  const [text, setText] = useState(String(current));
  const [local, setLocal] = useState(null);
  const [error, setError] = useState(null);
  const [underWay, setUnderWay] = useState(false);

  const submit = async (event) => {
    event.preventDefault();
    if (underWay) return;
    const read = readWholeNumber(text);
    if (read.kind !== 'value') {
      setLocal('app.move.number-invalid.message');
      setError(null);
      return;
    }
    setLocal(null);
    setUnderWay(true);
    const result = await onChoose(read.value);
    if (!mounted.current) return;
    setUnderWay(false);
    setError(result && result.ok === false ? result.error : null);
  };

  const problem = local ? t(local) : error ? l10n.refusalText(error) : null;
  return h(
    ModalDialog,
    { heading: t('app.move.heading', { name }), testId: 'move-dialog', onCancel, underWay },
    h(
      'form',
      { noValidate: true, onSubmit: submit },
      h('label', { for: 'move-number' }, t('app.move.number.label', { count: participants })),
      ' ',
      h('input', {
        id: 'move-number',
        'data-testid': 'move-number',
        type: 'text',
        inputMode: 'numeric',
        size: 5,
        'data-autofocus': true,
        value: text,
        onInput: (event) => setText(event.currentTarget.value),
        onFocus: (event) => event.currentTarget.select(),
      }),
      problem !== null && h('p', { class: 'field-problem', role: 'alert', 'data-testid': 'move-problem' }, problem),
      h(
        'div',
        { class: 'modal-actions' },
        h('button', { type: 'submit', 'data-testid': 'move-ok', ...busyButton(underWay) }, t('app.move.ok.button')),
        h('button', { type: 'button', 'data-testid': 'move-cancel', onClick: onCancel }, t('app.move.cancel.button')),
      ),
    ),
  );
}

export function RenumberingReason({ reason, acknowledged, correctionClosed, onReason, onAcknowledged }) {
  const { t } = useTexts('app');
  const choice = (value, testId, label, hint, disabled) =>
    h(
      'div',
      { class: 'reason-choice' },
      h(
        'label',
        null,
        h('input', {
          type: 'radio',
          name: 'renumbering-reason',
          value,
          'data-testid': testId,
          checked: reason === value,
          disabled,
          onChange: () => onReason(value),
        }),
        ' ',
        t(label),
      ),
      h('p', { class: 'hint reason-hint' }, t(hint)),
    );
  return h(
    'fieldset',
    { class: 'renumbering-reason', 'data-testid': 'renumbering-reason' },
    h('legend', null, t('app.renumbering.reason.legend')),
    h('p', { class: 'hint' }, t('app.renumbering.lists-change.message')),
    choice('CORRECTION', 'reason-correction', 'app.renumbering.correction.label', 'app.renumbering.correction.hint', correctionClosed),
    choice('LATE_ENTRIES', 'reason-late-entries', 'app.renumbering.late-entries.label', 'app.renumbering.late-entries.hint', false),
    correctionClosed && h('p', { class: 'hint', 'data-testid': 'correction-closed' }, t('app.renumbering.late-entries-only.message')),
    h(
      'label',
      { class: 'reason-acknowledged' },
      h('input', {
        type: 'checkbox',
        'data-testid': 'reason-acknowledged',
        checked: acknowledged,
        onChange: (event) => onAcknowledged(event.currentTarget.checked),
      }),
      ' ',
      t('app.renumbering.acknowledge.label'),
    ),
  );
}

/**
 * What a refusal of a renumbering asks of the reason fieldset: shown for a missing reason; shown,
 * correction closed and the reason cleared once corrections may no longer change numbers.
 */
export function reasonAfterRefusal(code) {
  if (code === 'APP_RENUMBERING_NEEDS_REASON') return { show: true, closeCorrection: false };
  if (code === 'APP_TPN_CORRECTION_CLOSED') return { show: true, closeCorrection: true };
  return null;
}

export function ChangesDialog({ heading, changes, players, roundsPaired, onConfirm, onCancel }) {
  const { t } = useTexts('app');
  const nameOf = useMemo(() => namesOf(players), [players]);
  const l10n = useL10n();
  const mounted = useMounted();
  const [reasonShown, setReasonShown] = useState(roundsPaired > 0);
  const [correctionClosed, setCorrectionClosed] = useState(false);
  const [reason, setReason] = useState(null);
  const [acknowledged, setAcknowledged] = useState(false);
  const [error, setError] = useState(null);
  const [underWay, setUnderWay] = useState(false);
  const ready = !reasonShown || (reason !== null && acknowledged);

  const confirm = async () => {
    if (underWay || !ready) return;
    setUnderWay(true);
    setError(null);
    const statement = reasonShown && reason !== null && acknowledged ? { reason, acknowledged: true } : undefined;
    const result = await onConfirm(statement);
    if (!mounted.current) return;
    setUnderWay(false);
    if (result && result.ok === false) {
      setError(result.error);
      const after = reasonAfterRefusal(result.error.code);
      if (after) {
        setReasonShown(true);
        if (after.closeCorrection) {
          setCorrectionClosed(true);
          setReason(null);
        }
      }
    }
  };

  return h(
    ModalDialog,
    { heading, testId: 'changes-dialog', onCancel, underWay },
    changes.length > 0 && [
      h('p', { key: 'intro' }, t('app.renumbering.changes.intro')),
      h(
        'ul',
        { key: 'list', class: 'number-changes', 'data-testid': 'number-changes' },
        changes.map((change) =>
          h(
            'li',
            { key: change.player, 'data-testid': `number-change-${change.player}` },
            t('app.renumbering.change.message', { name: nameOf(change.player), before: change.before, after: change.after }),
          ),
        ),
      ),
    ],
    reasonShown &&
      h(RenumberingReason, {
        reason,
        acknowledged,
        correctionClosed,
        onReason: setReason,
        onAcknowledged: setAcknowledged,
      }),
    error && h('p', { class: 'field-problem', role: 'alert', 'data-testid': 'changes-problem' }, l10n.refusalText(error)),
    h(
      'div',
      { class: 'modal-actions' },
      h(
        'button',
        {
          type: 'button',
          class: 'primary',
          'data-testid': 'changes-confirm',
          'data-autofocus': reasonShown ? undefined : true,
          disabled: !ready,
          ...busyButton(underWay),
          onClick: confirm,
        },
        t('app.renumbering.confirm.button'),
      ),
      h('button', { type: 'button', 'data-testid': 'changes-cancel', onClick: onCancel }, t('app.renumbering.cancel.button')),
    ),
  );
}

const reasonLabel = (reason) =>
  reason === 'CORRECTION' ? 'app.renumbering.reason-correction.message' : 'app.renumbering.reason-late-entries.message';

export function RenumberingRecords({ records, players }) {
  const { t } = useTexts('app');
  const nameOf = useMemo(() => namesOf(players), [players]);
  if (!records || records.length === 0) return null;
  return h(
    'section',
    { class: 'renumbering-records', 'data-testid': 'renumbering-records' },
    h('h4', null, t('app.renumbering.record.heading')),
    h('p', { class: 'hint' }, t('app.renumbering.record.note')),
    records.map((record, index) => {
      const changed = record.numbers.filter((entry) => entry.before !== entry.after);
      return h(
        'details',
        { key: index, 'data-testid': `renumbering-record-${index}` },
        h(
          'summary',
          null,
          t('app.renumbering.record.summary', { round: record.afterRound, reason: t(reasonLabel(record.reason)), count: changed.length }),
        ),
        h(
          'ul',
          null,
          changed.map((entry) =>
            h('li', { key: entry.player }, t('app.renumbering.change.message', { name: nameOf(entry.player), before: entry.before, after: entry.after })),
          ),
        ),
      );
    }),
  );
}
