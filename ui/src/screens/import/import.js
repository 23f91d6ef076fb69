// The participants import of the Tournament screen: the button that opens the native file
// dialog, the drop zone that is the whole window, and the dialog that previews the file with the
// reading options the arbiter chooses, lets them pick the rows and the numbering, and adds the
// rows. The native side reads, checks and adds; the page never parses the file.

import { h } from 'preact';
import { memo } from 'preact/compat';
import { useCallback, useEffect, useMemo, useRef, useState } from 'preact/hooks';
import { useL10n, useTexts } from '../../l10n/texts.js';
import { ModalDialog, busyButton } from '../../shell/dialog.js';
import { OrderStatement } from '../starting-list/starting-list.js';
import { RenumberingReason, reasonAfterRefusal, useMounted } from '../starting-list/renumbering.js';
import './import.css';

export const ENCODINGS = ['utf-8', 'utf-16le', 'utf-16be', 'windows-1250', 'windows-1252', 'iso-8859-1', 'iso-8859-2'];
export const SEPARATORS = ['semicolon', 'comma', 'tab'];
export const FIELDS = [
  'surname',
  'given_name',
  'name',
  'title',
  'women_title',
  'international_rating',
  'national_rating',
  'federation',
  'fide_id',
  'birth_date',
  'sex',
  'tpn',
];

const encodingLabel = (encoding) => `app.import.encoding-${encoding}.label`;
const separatorLabel = (separator) => `app.import.separator-${separator}.label`;
const fieldLabel = (field) => `app.import.field-${field.replace(/_/g, '-')}.label`;

/** The cells of the rows table: field, the row's key and the column's heading. */
const CELLS = [
  ['surname', 'surname', 'app.import.row-surname.heading'],
  ['given_name', 'givenName', 'app.import.row-given-name.heading'],
  ['title', 'title', 'app.import.row-title.heading'],
  ['international_rating', 'internationalRating', 'app.import.row-international-rating.heading'],
  ['national_rating', 'nationalRating', 'app.import.row-national-rating.heading'],
  ['federation', 'federation', 'app.import.row-federation.heading'],
  ['fide_id', 'fideId', 'app.import.row-fide-id.heading'],
  ['birth_date', 'birthDate', 'app.import.row-birth-date.heading'],
  ['sex', 'sex', 'app.import.row-sex.heading'],
];
const TPN_CELL = ['tpn', 'tpn', 'app.import.row-tpn.heading'];
/** The cells whose values are words (they wrap); the others are codes and numbers, kept whole. */
const WORDS = new Set(['surname', 'given_name', 'title']);

/** The reading options as the native side takes them: only what was chosen. */
export function optionsRecord(options) {
  const record = {};
  if (options.encoding) record.encoding = options.encoding;
  if (options.separator) record.separator = options.separator;
  if (options.mapping.length > 0) record.mapping = options.mapping.map(([column, field]) => ({ column, field }));
  return record;
}

/** The mapping with `column` read as `field` (null: not imported); a column keeps its place. */
export function withMapping(mapping, column, field) {
  const at = mapping.findIndex(([number]) => number === column);
  if (at < 0) return [...mapping, [column, field]];
  return mapping.map((entry, index) => (index === at ? [column, field] : entry));
}

const argumentValue = (finding, name) => {
  const argument = (finding.arguments || []).find((candidate) => candidate.name === name);
  return argument ? argument.value : undefined;
};

/** The cell a finding points to: its field, else its column's field; a name marks the surname, a women's title the title. */
export function findingCell(finding, fieldOfColumn) {
  let field = argumentValue(finding, 'field');
  if (!FIELDS.includes(field)) {
    const column = argumentValue(finding, 'column');
    field = column === undefined ? null : fieldOfColumn.get(column) || null;
  }
  if (field === 'name') return 'surname';
  if (field === 'women_title') return 'title';
  return field;
}

const ImportRow = memo(function ImportRow({ row, selected, showTpn, fieldOfColumn, onToggle }) {
  const { t } = useTexts('app');
  const l10n = useL10n();
  const marked = new Set(row.findings.map((finding) => findingCell(finding, fieldOfColumn)));
  const cells = showTpn ? [...CELLS, TPN_CELL] : CELLS;
  return h(
    'tr',
    {
      'data-testid': `import-row-${row.line}`,
      'data-selected': selected ? 'true' : 'false',
      class: row.addable ? undefined : 'cannot-add',
    },
    h(
      'td',
      null,
      h('input', {
        type: 'checkbox',
        'data-testid': `import-select-${row.line}`,
        'aria-label': t('app.import.row-select.label', { line: row.line, name: row.fullName }),
        checked: selected,
        disabled: !row.addable,
        onChange: (event) => onToggle(row.line, event.currentTarget.checked),
      }),
    ),
    h('td', null, String(row.line)),
    cells.map(([field, key]) => {
      let value = row[key];
      if (field === 'title' && row.unrecognizedTitle !== null && row.unrecognizedTitle !== undefined) {
        value = t('app.players.title-unrecognized.message', { title: row.unrecognizedTitle });
      }
      const text = value === null || value === undefined ? '' : String(value);
      const finding = marked.has(field);
      return h(
        'td',
        {
          key: field,
          'data-testid': `import-cell-${field}-${row.line}`,
          class: [WORDS.has(field) ? 'import-words' : 'import-code', finding ? 'has-finding' : ''].join(' ').trim(),
        },
        text,
        finding && [
          h('span', { key: 'mark', 'aria-hidden': 'true' }, ' ⚠'),
          h('span', { key: 'spoken', class: 'visually-hidden' }, ` ${t('app.import.cell-finding.label')}`),
        ],
      );
    }),
    h(
      'td',
      { 'data-testid': `import-findings-${row.line}` },
      row.findings.length > 0 &&
        h(
          'ul',
          { class: 'import-row-findings' },
          row.findings.map((finding, index) => h('li', { key: index }, l10n.refusalText(finding))),
        ),
    ),
  );
});

function RowsTable({ rows, selectedLines, showTpn, fieldOfColumn, onToggle, language }) {
  const { t } = useTexts('app');
  const cells = showTpn ? [...CELLS, TPN_CELL] : CELLS;
  return h(
    'div',
    { class: 'table-scroll import-rows-scroll', tabIndex: 0, role: 'region', 'aria-label': t('app.import.rows.caption') },
    h(
      'table',
      { 'data-testid': 'import-rows', class: 'import-rows' },
      h('caption', null, t('app.import.rows.caption')),
      h(
        'thead',
        null,
        h(
          'tr',
          null,
          h('th', { scope: 'col' }, h('span', { class: 'visually-hidden' }, t('app.import.row-select.heading'))),
          h('th', { scope: 'col' }, t('app.import.row-line.heading')),
          cells.map(([field, , heading]) => h('th', { key: field, scope: 'col' }, t(heading))),
          h('th', { scope: 'col' }, t('app.import.row-findings.heading')),
        ),
      ),
      h(
        'tbody',
        null,
        rows.map((row) =>
          h(ImportRow, { key: row.line, row, selected: selectedLines.has(row.line), showTpn, fieldOfColumn, onToggle, language }),
        ),
      ),
    ),
  );
}

export function ImportDialog({ tournament, fileName, fileSize, controls, onDone, onCancel, onChooseAnother }) {
  const { t } = useTexts('app');
  const l10n = useL10n();
  const mounted = useMounted();
  const roundsPaired = tournament.nextRound - 1;
  const initialNumbering = roundsPaired > 0 ? 'after_existing' : 'by_order';

  const [options, setOptions] = useState({ encoding: null, separator: null, mapping: [] });
  const [preview, setPreview] = useState(null);
  const [previewError, setPreviewError] = useState(null);
  const [loading, setLoading] = useState(true);
  const [selectedLines, setSelectedLines] = useState(() => new Set());
  const [numbering, setNumbering] = useState(initialNumbering);
  const [reasonRequested, setReasonRequested] = useState(false);
  const [correctionClosed, setCorrectionClosed] = useState(false);
  const [reason, setReason] = useState(null);
  const [acknowledged, setAcknowledged] = useState(false);
  const [addError, setAddError] = useState(null);
  const [adding, setAdding] = useState(false);
  const latest = useRef(0);

  const requestPreview = (next) => {
    const serial = ++latest.current;
    setLoading(true);
    setOptions(next);
    Promise.resolve(controls.preview(optionsRecord(next))).then((result) => {
      if (!mounted.current || serial !== latest.current) return;
      setLoading(false);
      if (result.ok) {
        setPreview(result.value);
        setPreviewError(null);
        setSelectedLines(new Set(result.value.rows.filter((row) => row.selected).map((row) => row.line)));
      } else {
        setPreview(null);
        setPreviewError(result.error);
        setSelectedLines(new Set());
      }
      setAddError(null);
    });
  };
  useEffect(() => requestPreview({ encoding: null, separator: null, mapping: [] }), []);

  const fieldOfColumn = useMemo(
    () => new Map((preview ? preview.columns : []).filter((column) => column.field).map((column) => [column.number, column.field])),
    [preview],
  );
  const showTpn = preview !== null && preview.columns.some((column) => column.field === 'tpn');
  const fileNumberingOffered = tournament.players.length === 0 && showTpn;
  const effective = numbering === 'from_file' && !fileNumberingOffered ? initialNumbering : numbering;
  const reasonNeeded = effective === 'by_order' && (roundsPaired > 0 || reasonRequested);
  const rows = preview ? preview.rows : [];
  const selectedRows = rows.filter((row) => selectedLines.has(row.line));
  // Import is disabled until there is something to add; while adding it stays focused, busy.
  const canConfirm = preview !== null && selectedRows.length > 0 && !loading && (!reasonNeeded || (reason !== null && acknowledged));

  const onToggle = useCallback((line, checked) => {
    setSelectedLines((lines) => {
      const next = new Set(lines);
      if (checked) next.add(line);
      else next.delete(line);
      return next;
    });
  }, []);

  const confirm = async () => {
    if (!preview || !canConfirm || adding) return;
    setAdding(true);
    setAddError(null);
    const request = { options: optionsRecord(options), lines: selectedRows.map((row) => row.line), numbering: effective };
    if (reasonNeeded && reason !== null && acknowledged) request.statement = { reason, acknowledged: true };
    const result = await controls.add(request);
    if (!mounted.current) return;
    setAdding(false);
    if (result.ok) {
      onDone(result.value.added);
      return;
    }
    setAddError(result.error);
    const after = reasonAfterRefusal(result.error.code);
    if (after) {
      setReasonRequested(true);
      if (after.closeCorrection) {
        setCorrectionClosed(true);
        setReason(null);
      }
    }
  };

  // Once a byte-order mark decides, the selector (then disabled) shows the encoding the file was
  // read in, whatever was chosen before the preview came: a key may have changed it meanwhile.
  const markDecides = preview !== null && preview.encodingSource === 'byte_order_mark';
  const encodingValue = markDecides ? preview.encoding : options.encoding || (preview ? preview.encoding : '') || '';
  const otherActions = [
    h('button', { key: 'another', type: 'button', 'data-testid': 'import-choose-another', onClick: onChooseAnother }, t('app.import.choose-another.button')),
    h('button', { key: 'cancel', type: 'button', 'data-testid': 'import-cancel', onClick: onCancel }, t('app.import.cancel.button')),
  ];
  const numberingChoice = (value, testId, label) =>
    h(
      'label',
      { class: 'import-numbering-choice' },
      h('input', {
        type: 'radio',
        name: 'import-numbering',
        value,
        'data-testid': testId,
        checked: effective === value,
        onChange: () => setNumbering(value),
      }),
      ' ',
      t(label),
    );

  return h(
    ModalDialog,
    { heading: t('app.import.heading', { file: fileName }), testId: 'import-dialog', wide: true, onCancel, underWay: adding },
    h('p', { class: 'hint', 'data-testid': 'import-file' }, t('app.import.file.message', { file: fileName, size: fileSize })),
    h(
      'div',
      { class: 'import-settings' },
      h('label', { for: 'import-encoding' }, t('app.import.encoding.label')),
      h(
        'select',
        {
          id: 'import-encoding',
          'data-testid': 'import-encoding',
          value: encodingValue,
          disabled: markDecides,
          onChange: (event) => {
            const encoding = event.currentTarget.value;
            if (encoding) requestPreview({ ...options, encoding });
          },
        },
        !preview && !options.encoding && h('option', { value: '' }, t('app.import.encoding-choose.option')),
        ENCODINGS.map((encoding) => h('option', { key: encoding, value: encoding }, t(encodingLabel(encoding)))),
      ),
      h('label', { for: 'import-separator' }, t('app.import.separator.label')),
      h(
        'select',
        {
          id: 'import-separator',
          'data-testid': 'import-separator',
          value: options.separator || '',
          onChange: (event) => requestPreview({ ...options, separator: event.currentTarget.value || null }),
        },
        h('option', { value: '' }, t('app.import.separator-detect.option')),
        SEPARATORS.map((separator) => h('option', { key: separator, value: separator }, t(separatorLabel(separator)))),
      ),
    ),
    preview &&
      h(
        'p',
        { class: 'hint', 'data-testid': 'import-read-as' },
        t('app.import.read-as.message', {
          encoding: ENCODINGS.includes(preview.encoding) ? t(encodingLabel(preview.encoding)) : preview.encoding,
          encodingSource: preview.encodingSource,
          separator: SEPARATORS.includes(preview.separator) ? t(separatorLabel(preview.separator)) : preview.separator,
          separatorSource: preview.separatorSource,
        }),
      ),
    previewError && [
      h('p', { key: 'refusal', class: 'field-problem', role: 'alert', 'data-testid': 'import-refusal' }, l10n.refusalText(previewError)),
      h('div', { key: 'actions', class: 'modal-actions' }, otherActions),
    ],
    preview && [
      h(
        'section',
        { key: 'columns', class: 'import-columns-section', 'aria-labelledby': 'import-columns-heading' },
        h('h4', { id: 'import-columns-heading' }, t('app.import.columns.caption')),
        h(
          'ul',
          { class: 'import-columns', 'data-testid': 'import-columns' },
          preview.columns.map((column) =>
            h(
              'li',
              { key: column.number, 'data-testid': `import-column-${column.number}` },
              `${column.number}. `,
              h('b', { class: 'import-column-name' }, column.label),
              ' ',
              h(
                'select',
                {
                  'data-testid': `import-column-field-${column.number}`,
                  'aria-label': t('app.import.column-field.label', { number: column.number, label: column.label }),
                  value: column.field || '',
                  onChange: (event) => requestPreview({ ...options, mapping: withMapping(options.mapping, column.number, event.currentTarget.value || null) }),
                },
                h('option', { value: '' }, t('app.import.field-none.option')),
                FIELDS.map((field) => h('option', { key: field, value: field }, t(fieldLabel(field)))),
              ),
              ' ',
              h(
                'span',
                { class: 'hint' },
                t(
                  column.source === 'recognized'
                    ? 'app.import.source-recognized.message'
                    : column.source === 'mapped'
                      ? 'app.import.source-mapped.message'
                      : 'app.import.source-none.message',
                ),
              ),
            ),
          ),
        ),
        preview.findings.length > 0 &&
          h(
            'ul',
            { class: 'import-file-findings', 'data-testid': 'import-file-findings' },
            preview.findings.map((finding, index) => h('li', { key: index }, l10n.refusalText(finding))),
          ),
        options.mapping.length > 0 &&
          h(
            'button',
            {
              type: 'button',
              'data-testid': 'import-reset-columns',
              onClick: () => requestPreview({ ...options, mapping: [] }),
            },
            t('app.import.reset-columns.button'),
          ),
      ),
      h(
        'p',
        { key: 'counts', 'data-testid': 'import-counts', 'aria-live': 'polite' },
        t('app.import.counts.message', {
          total: rows.length,
          add: selectedRows.length,
          left: rows.length - selectedRows.length,
          findings: rows.filter((row) => row.findings.length > 0).length,
        }),
      ),
      h(
        'div',
        { key: 'select', class: 'import-select-actions' },
        h(
          'button',
          {
            type: 'button',
            'data-testid': 'import-select-all',
            onClick: () => setSelectedLines(new Set(rows.filter((row) => row.addable).map((row) => row.line))),
          },
          t('app.import.select-all.button'),
        ),
        h('button', { type: 'button', 'data-testid': 'import-select-none', onClick: () => setSelectedLines(new Set()) }, t('app.import.select-none.button')),
      ),
      h(RowsTable, { key: 'rows', rows, selectedLines, showTpn, fieldOfColumn, onToggle, language: l10n.interfaceLanguage() }),
      h(
        'fieldset',
        { key: 'numbering', class: 'import-numbering', 'data-testid': 'import-numbering' },
        h('legend', null, t('app.import.numbering.legend')),
        roundsPaired > 0 &&
          h('p', { class: 'hint', 'data-testid': 'import-rounds-paired' }, t('app.import.rounds-paired.message', { round: tournament.nextRound })),
        numberingChoice('after_existing', 'import-numbering-after', 'app.import.numbering-after.label'),
        numberingChoice('by_order', 'import-numbering-order', 'app.import.numbering-order.label'),
        effective === 'by_order' &&
          h(OrderStatement, { order: tournament.orderSpecification || [], kind: 'numbering', testId: 'import-numbering-order-statement' }),
        fileNumberingOffered && numberingChoice('from_file', 'import-numbering-file', 'app.import.numbering-file.label'),
      ),
      reasonNeeded &&
        h(RenumberingReason, {
          key: 'reason',
          reason,
          acknowledged,
          correctionClosed,
          onReason: setReason,
          onAcknowledged: setAcknowledged,
        }),
      addError && h('p', { key: 'problem', class: 'field-problem', role: 'alert', 'data-testid': 'import-problem' }, l10n.refusalText(addError)),
      h(
        'div',
        { key: 'actions', class: 'modal-actions import-actions' },
        h(
          'button',
          { type: 'button', class: 'primary', 'data-testid': 'import-confirm', disabled: !canConfirm, ...busyButton(adding), onClick: confirm },
          t('app.import.confirm.button', { count: selectedRows.length }),
        ),
        otherActions,
      ),
    ],
  );
}

export function ParticipantsImport({ tournament, busy, controls, participantsFile, onReport, onAdded }) {
  const files = controls || participantsFile;
  const { t } = useTexts('app');
  const mounted = useMounted();
  const [file, setFile] = useState(null);
  const [status, setStatus] = useState(null);
  const [overlay, setOverlay] = useState(false);
  const serial = useRef(0);
  const live = useRef({});
  live.current = { busy, files, onReport };

  const open = (choice) => {
    if (!mounted.current) return;
    serial.current += 1;
    setStatus(null);
    setFile({ name: choice.name, size: choice.size, kept: choice.file, serial: serial.current });
  };

  const choose = async () => {
    const result = await files.choose();
    if (!result.ok) live.current.onReport(result.error);
    else if (result.value.completed) open(result.value);
  };

  useEffect(() => {
    const carriesFiles = (event) => Boolean(event.dataTransfer) && Array.from(event.dataTransfer.types || []).includes('Files');
    const over = (event) => {
      if (!carriesFiles(event)) return;
      event.preventDefault();
      event.dataTransfer.dropEffect = 'copy';
      setOverlay(true);
    };
    const leave = (event) => {
      if (!event.relatedTarget) setOverlay(false);
    };
    const drop = (event) => {
      if (!carriesFiles(event)) return;
      event.preventDefault();
      setOverlay(false);
      const dropped = event.dataTransfer.files && event.dataTransfer.files[0];
      if (!dropped || live.current.busy) return;
      Promise.resolve(live.current.files.load(dropped)).then((result) => {
        if (!result.ok) live.current.onReport(result.error);
        else open(result.value);
      });
    };
    window.addEventListener('dragenter', over);
    window.addEventListener('dragover', over);
    window.addEventListener('dragleave', leave);
    window.addEventListener('drop', drop);
    return () => {
      window.removeEventListener('dragenter', over);
      window.removeEventListener('dragover', over);
      window.removeEventListener('dragleave', leave);
      window.removeEventListener('drop', drop);
    };
  }, []);

  // The discard names the file closed, and is sent at once: a file chosen or dropped right after
  // is sent after it, in its turn, and the discard leaves any file but the one it names.
  const close = () => {
    const kept = file.kept;
    Promise.resolve(files.discard(kept)).catch(() => {});
    setFile(null);
  };

  return h(
    'div',
    { class: 'participants-import', 'data-testid': 'participants-import' },
    h('button', { type: 'button', 'data-testid': 'import-participants', disabled: busy, onClick: choose }, t('app.import.button')),
    ' ',
    h('span', { class: 'hint' }, t('app.import.drop.hint')),
    h(
      'p',
      { class: 'hint', role: 'status', 'aria-live': 'polite', 'data-testid': 'import-status' },
      status ? t('app.import.added.status', status) : '',
    ),
    overlay && h('div', { class: 'drop-overlay', 'aria-hidden': 'true', 'data-testid': 'drop-overlay' }, t('app.import.drop-overlay.message')),
    file &&
      h(ImportDialog, {
        key: file.serial,
        tournament,
        fileName: file.name,
        fileSize: file.size,
        controls: files,
        onDone: (added) => {
          const name = file.name;
          close();
          setStatus({ count: added, file: name });
          if (onAdded) onAdded();
        },
        onCancel: close,
        onChooseAnother: choose,
      }),
  );
}
