// The manual pairing section: board rows and the bye typed as the starting numbers the players
// table shows, each shown with the name it reads as and sent as the participant's identifier;
// validation by the native side, the verdict with the rules the pairing departs from, and the
// recording with an override.
// The report is the screen's (the missing-results flow sets it too); the rows and texts are the
// section's own and go when it is hidden.

import { h } from 'preact';
import { useMemo, useRef, useState } from 'preact/hooks';
import { useTexts } from '../../l10n/texts.js';
import { playersByNumber, readManualPairing, readStartingNumber } from './read.js';

const VERDICTS = {
  FIDE_DUTCH_PAIRING: 'app.manual.verdict-fide.message',
  VALID_BUT_NOT_FIDE_DUTCH: 'app.manual.verdict-not-fide.message',
  INVALID: 'app.manual.verdict-invalid.message',
};

/** The name of the participant a typed starting number reads as, beside its field. */
function NameRead({ id, testId, text, byNumber }) {
  const number = readStartingNumber(text);
  const player = number === null ? null : byNumber.get(number);
  return h('span', { id, class: 'rounds-manual-name', 'data-testid': testId }, player ? player.fullName : '');
}

export function ManualPairingSection({ round, players, busy, report, onValidate, onRecord }) {
  const { t } = useTexts('app');
  const byNumber = useMemo(() => playersByNumber(players), [players]);
  const nextKey = useRef(1);
  const [rows, setRows] = useState([{ key: 0, white: '', black: '' }]);
  const [bye, setBye] = useState('');
  const [reason, setReason] = useState('');
  const [explanation, setExplanation] = useState('');
  const [problem, setProblem] = useState(null); // {problem, number} of the boards that could not be read

  const setSide = (key, side) => (event) => {
    const text = event.currentTarget.value;
    setRows((current) => current.map((row) => (row.key === key ? { ...row, [side]: text } : row)));
  };
  const addRow = () => {
    const key = nextKey.current++;
    setRows((current) => [...current, { key, white: '', black: '' }]);
  };
  const validate = () => {
    const read = readManualPairing(rows, bye, byNumber);
    if (!read.ok) {
      setProblem(read);
      return;
    }
    setProblem(null);
    onValidate({ round, boards: read.boards, bye: read.bye });
  };
  const overriding = report && report.verdict === 'VALID_BUT_NOT_FIDE_DUTCH';
  const record = () => onRecord(overriding && report.isRecordable ? { reasonCode: reason, explanation } : null);

  return h(
    'section',
    { class: 'rounds-manual', 'data-testid': 'manual-pairing' },
    h('h3', null, t('app.manual.heading', { round })),
    h('p', { class: 'hint' }, t('app.manual.hint')),
    h(
      'div',
      { class: 'rounds-manual-rows' },
      rows.map((row, index) =>
        h(
          'div',
          { key: row.key, class: 'rounds-manual-row' },
          ['white', 'black'].map((side) =>
            h(
              'label',
              { key: side },
              t(`app.manual.${side}.label`, { board: index + 1 }),
              h('input', {
                type: 'text',
                inputMode: 'numeric',
                size: 5,
                'data-testid': `manual-${side}-${index}`,
                'aria-describedby': `manual-${side}-name-${row.key}`,
                value: row[side],
                onInput: setSide(row.key, side),
              }),
              h(NameRead, { id: `manual-${side}-name-${row.key}`, testId: `manual-${side}-name-${index}`, text: row[side], byNumber }),
            )),
        )),
    ),
    h('button', { type: 'button', 'data-testid': 'add-manual-board', onClick: addRow }, t('app.manual.add-board.button')),
    h(
      'label',
      { class: 'rounds-manual-bye' },
      t('app.manual.bye.label'),
      h('input', {
        type: 'text',
        inputMode: 'numeric',
        size: 5,
        'data-testid': 'manual-bye',
        'aria-describedby': 'manual-bye-name',
        value: bye,
        onInput: (event) => setBye(event.currentTarget.value),
      }),
      h(NameRead, { id: 'manual-bye-name', testId: 'manual-bye-name', text: bye, byNumber }),
    ),
    problem &&
      h(
        'p',
        { role: 'alert', class: 'form-error', 'data-testid': 'manual-invalid' },
        problem.problem === 'unknown'
          ? t('app.manual.unknown-number.message', { tpn: problem.number })
          : t('app.manual.boards-invalid.message'),
      ),
    h('button', { type: 'button', 'data-testid': 'validate-manual', disabled: busy, onClick: validate }, t('app.manual.validate.button')),
    report &&
      h(
        'div',
        { class: 'rounds-manual-report', 'data-testid': 'manual-report', 'data-verdict': report.verdict },
        h('p', { 'data-testid': 'manual-verdict' }, VERDICTS[report.verdict] ? t(VERDICTS[report.verdict]) : report.verdict),
        report.divergingRules.length > 0 &&
          h('ul', { 'data-testid': 'manual-diverging-rules' }, report.divergingRules.map((rule) => h('li', { key: rule }, rule))),
        report.isRecordable && overriding && [
          h(
            'label',
            { key: 'reason' },
            t('app.manual.override-reason.label'),
            h('input', { type: 'text', 'data-testid': 'override-reason', value: reason, onInput: (event) => setReason(event.currentTarget.value) }),
          ),
          h(
            'label',
            { key: 'explanation' },
            t('app.manual.override-explanation.label'),
            h('textarea', { rows: 3, 'data-testid': 'override-explanation', value: explanation, onInput: (event) => setExplanation(event.currentTarget.value) }),
          ),
        ],
        report.isRecordable &&
          h('button', { type: 'button', class: 'primary', 'data-testid': 'record-manual', disabled: busy, onClick: record }, t('app.manual.record.button')),
      ),
  );
}
