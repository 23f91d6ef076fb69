// The Rating report screen: the findings of the native side's check sorted by class, each with
// what it concerns and, where the interface has a place that settles it, "Go there"; the edition
// of the report file and its writing through a save dialog, with the acknowledgement the native
// side asks for when findings must be acknowledged.

import { h } from 'preact';
import { useEffect, useRef, useState } from 'preact/hooks';
import { useL10n, useTexts } from '../../l10n/texts.js';
import { ModalDialog, busyButton } from '../../shell/dialog.js';
import { byTestId } from '../../shell/go-there.js';
import { playersById } from '../standings/standings.js';
import { CLASSES, CLASS_KEYS, acknowledgementOf, byClass, concernsText, findingText, placeOf } from './findings.js';
import './report.css';

const EDITIONS = ['trf26', 'trf16'];

/** The written outcome as the shell keeps it: the reply's fields with those of its document. */
export function writtenOutcome(outcome) {
  const document = outcome.document && typeof outcome.document === 'object' ? outcome.document : outcome;
  return {
    completed: outcome.completed,
    path: outcome.path,
    definition: document.definition,
    edition: document.edition,
    acknowledged: document.acknowledged || [],
    findings: document.findings || [],
  };
}

const argumentValue = (error, name) => {
  const argument = (error.arguments || []).find((candidate) => candidate.name === name);
  return argument ? argument.value : undefined;
};

export function RatingReportScreen({ bridge, tryRun, tournament, busy, written, onGoTo, onOpenSummary, onWritten }) {
  const { t } = useTexts('app');
  const l10n = useL10n();
  const [report, setReport] = useState(null);
  const [reveal, setReveal] = useState(0); // counts the files written through the acknowledgement
  const [unreadable, setUnreadable] = useState(null);
  const [edition, setEdition] = useState('trf26');
  const [refusal, setRefusal] = useState(null);
  const [cancelled, setCancelled] = useState(false);
  const [toAcknowledge, setToAcknowledge] = useState(null);
  const [writing, setWriting] = useState(false); // a write is under way
  const latest = useRef(0);

  useEffect(() => {
    const request = ++latest.current;
    if (!tournament) return undefined;
    bridge.ratingReport().then(
      (read) => {
        if (request !== latest.current) return;
        setReport(read);
        setUnreadable(null);
      },
      (error) => {
        if (request !== latest.current) return;
        setReport(null);
        setUnreadable(l10n.refusalText(error));
      },
    );
    return () => {
      if (latest.current === request) latest.current++;
    };
  }, [tournament, bridge]);

  // The acknowledgement dialog went with the write: the keyboard goes on from the confirmation,
  // which comes into view with the findings acknowledged.
  useEffect(() => {
    const confirmation = reveal > 0 ? byTestId('report-written') : null;
    if (!confirmation) return;
    confirmation.focus({ preventScroll: true });
    confirmation.scrollIntoView({ block: 'nearest' });
  }, [reveal]);

  const heading = h('h2', null, t('app.report.heading'));
  if (!tournament)
    return h('section', { class: 'report', 'data-testid': 'report' }, heading, h('p', null, t('app.report.no-tournament.message')));

  const players = playersById(tournament);
  const textOf = (finding, fallback) => findingText(l10n.refusalText, finding, players, fallback);

  const write = async (acknowledged) => {
    if (writing) return;
    setRefusal(null);
    setCancelled(false);
    setWriting(true);
    const answer = await tryRun(() => bridge.exportRatingReport({ edition, acknowledged }), true);
    setWriting(false);
    if (answer.ok) {
      const outcome = answer.value;
      setToAcknowledge(null);
      if (outcome.completed) {
        onWritten(writtenOutcome(outcome));
        if (acknowledged.length > 0) setReveal((count) => count + 1);
      } else {
        setCancelled(true);
      }
      return;
    }
    const error = answer.error;
    if (acknowledged.length === 0 && error.code === 'APP_RATING_REPORT_REFUSED' && argumentValue(error, 'reason') === 'not_acknowledged') {
      setToAcknowledge(error.violations || []);
    } else {
      setToAcknowledge(null);
      setRefusal({
        text: l10n.refusalText(error),
        items: (error.violations || []).map((violation) => textOf(violation, violation.message)),
      });
    }
  };

  const findingItem = (finding, index) => {
    const place = placeOf(finding);
    return h(
      'li',
      { key: index, 'data-testid': 'report-finding', 'data-code': finding.code },
      h('span', { 'data-testid': 'report-finding-text' }, textOf(finding)),
      ' ',
      h('span', { class: 'hint' }, concernsText(t, finding, players)),
      ' ',
      h('code', null, finding.code),
      place !== null && [
        ' ',
        h('button', { type: 'button', 'data-testid': 'report-finding-go', onClick: () => onGoTo(place) }, t('app.report.go.button')),
      ],
    );
  };

  const body = [];
  if (report) {
    const groups = byClass(report.findings);
    const outside = groups.get('OUTSIDE_THE_FILE');
    const hasContent = report.content !== null && report.content !== undefined;
    const count = report.findings.length;
    body.push(
      h('p', { key: 'intro' }, t('app.report.intro.message', { definition: report.definition })),
      h(
        'p',
        { key: 'state', role: 'status', 'data-testid': 'report-state', 'data-state': count === 0 ? 'clear' : 'findings' },
        count === 0
          ? t('app.report.state-clear.message', { definition: report.definition })
          : t('app.report.state-findings.message', { count, definition: report.definition }),
      ),
      h('p', { key: 'not-checked', class: 'hint', 'data-testid': 'report-not-checked' }, t('app.report.not-checked.message')),
      h('p', { key: 'exchange', class: 'hint', 'data-testid': 'report-exchange-file' }, t('app.report.exchange-file.message')),
    );
    for (const name of CLASSES.slice(0, 4)) {
      const findings = groups.get(name);
      if (findings.length === 0) continue;
      body.push(
        h(
          'section',
          { key: name, class: 'report-class', 'data-testid': `report-class-${name}` },
          h('h3', null, t(`app.report.class-${CLASS_KEYS[name]}.heading`, { count: findings.length })),
          h('p', { class: 'hint' }, t(`app.report.class-${CLASS_KEYS[name]}.meaning`)),
          h('ul', null, findings.map(findingItem)),
        ),
      );
    }
    const notices = [1, 2, 3, 4].map((number) =>
      h('li', { key: number, 'data-testid': `report-notice-${number}` }, t(`app.report.notice-${number}.message`)),
    );
    if (edition === 'trf16') notices.push(h('li', { key: 5 }, t('app.report.notice-5.message')));
    body.push(
      h(
        'section',
        { key: 'outside', class: 'report-class', 'data-testid': 'report-outside' },
        h('h3', null, t('app.report.class-outside.heading', { count: outside.length })),
        h('p', { class: 'hint' }, t('app.report.outside.intro.message')),
        outside.length > 0 && h('ul', null, outside.map(findingItem)),
        h('ul', { class: 'report-notices', 'data-testid': 'report-notices' }, notices),
      ),
      h(
        'section',
        { key: 'write', class: 'report-write', 'data-testid': 'report-write-section' },
        h('h3', null, t('app.report.write.heading')),
        h('p', null, t('app.report.write.intro.message')),
        h(
          'fieldset',
          null,
          h('legend', null, t('app.report.edition.legend')),
          EDITIONS.map((choice) =>
            h(
              'label',
              { key: choice, class: 'report-edition' },
              h('input', {
                type: 'radio',
                name: 'report-edition',
                value: choice,
                'data-testid': `report-edition-${choice}`,
                checked: edition === choice,
                onChange: () => setEdition(choice),
              }),
              ' ',
              t(`app.report.edition-${choice}.label`),
            ),
          ),
          h('p', { class: 'hint', 'data-testid': 'report-edition-hint' }, t(`app.report.edition-${edition}.hint`)),
        ),
        edition === 'trf16' && h('p', { class: 'note', 'data-testid': 'report-notice-5' }, t('app.report.notice-5.message')),
        !hasContent && h('p', { class: 'note', 'data-testid': 'report-blocked' }, t('app.report.write-blocked.message')),
        h(
          'p',
          { class: 'report-actions' },
          h('button', { type: 'button', 'data-testid': 'report-write', disabled: busy || !hasContent, onClick: () => write([]) }, t('app.report.write.button')),
          ' ',
          h('button', { type: 'button', 'data-testid': 'report-open-summary', onClick: () => onOpenSummary() }, t('app.report.summary.button')),
        ),
        refusal &&
          h(
            'div',
            { class: 'report-refusal', role: 'alert', 'data-testid': 'report-refusal' },
            h('p', null, h('strong', null, t('app.report.refused.heading')), ' ', refusal.text),
            refusal.items.length > 0 && h('ul', null, refusal.items.map((text, index) => h('li', { key: index }, text))),
          ),
        cancelled && h('p', { role: 'status', 'data-testid': 'report-cancelled' }, t('app.report.cancelled.message')),
        written && h(Written, { t, written, textOf }),
      ),
    );
  }

  return h(
    'section',
    { class: 'report', 'data-testid': 'report' },
    heading,
    unreadable !== null && h('p', { class: 'report-unreadable', role: 'alert', 'data-testid': 'report-unreadable' }, unreadable),
    !report && unreadable === null && h('p', { 'data-testid': 'report-loading' }, t('app.report.loading.message')),
    body,
    toAcknowledge &&
      h(
        ModalDialog,
        {
          heading: t('app.report.ack.heading'),
          testId: 'report-ack-dialog',
          role: 'alertdialog',
          describedBy: 'report-ack-text',
          onCancel: () => setToAcknowledge(null),
          underWay: writing,
        },
        h(Acknowledgement, {
          t,
          busy: busy || writing,
          violations: toAcknowledge,
          textOf,
          onCancel: () => setToAcknowledge(null),
          onConfirm: () => write(toAcknowledge.map(acknowledgementOf)),
        }),
      ),
  );
}

function Written({ t, written, textOf }) {
  return h(
    'div',
    { class: 'report-written', role: 'status', tabIndex: -1, 'data-testid': 'report-written' },
    h('p', null, t('app.report.written.message', { path: written.path })),
    written.acknowledged && written.acknowledged.length > 0 &&
      h(
        'div',
        { 'data-testid': 'report-written-acknowledged' },
        h('p', null, t('app.report.written-acknowledged.message')),
        h('ul', null, written.acknowledged.map((finding, index) => h('li', { key: index }, textOf(finding), ' ', h('code', null, finding.code)))),
      ),
  );
}

/**
 * The acknowledgement dialog's content. Like the missing-results dialog it is an alert dialog
 * described by its text, opened with the focus on Cancel, the choice that changes nothing.
 */
function Acknowledgement({ t, busy, violations, textOf, onCancel, onConfirm }) {
  const [checked, setChecked] = useState(false);
  return [
    h(
      'div',
      { key: 'text', id: 'report-ack-text' },
      h('p', null, t('app.report.ack.intro.message')),
      h(
        'ul',
        { 'data-testid': 'report-ack-list' },
        violations.map((violation, index) =>
          h('li', { key: index, 'data-testid': 'report-ack-item', 'data-code': violation.code }, textOf(violation, violation.message), ' ', h('code', null, violation.code)),
        ),
      ),
    ),
    h(
      'p',
      { key: 'check' },
      h('label', null, h('input', { type: 'checkbox', 'data-testid': 'report-ack-check', checked, onChange: (event) => setChecked(event.currentTarget.checked) }), ' ', t('app.report.ack.check.label')),
    ),
    h(
      'p',
      { key: 'buttons', class: 'dialog-actions' },
      h(
        'button',
        { type: 'button', 'data-testid': 'report-ack-confirm', disabled: !checked, ...busyButton(busy), onClick: () => !busy && onConfirm() },
        t('app.report.ack.confirm.button'),
      ),
      ' ',
      h('button', { type: 'button', 'data-testid': 'report-ack-cancel', 'data-autofocus': true, onClick: onCancel }, t('app.report.ack.cancel.button')),
    ),
  ];
}
