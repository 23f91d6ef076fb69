// The two inputs of the rating report that the tournament's set-up does not hold: the coded time
// control and the rating list. Read again with every new view; an input the arbiter has edited and
// not saved keeps its text across a reading that did not change its value.

import { h } from 'preact';
import { useEffect, useRef, useState } from 'preact/hooks';
import { useL10n, useTexts } from '../../l10n/texts.js';

const LISTS = [
  ['', 'app.report-inputs.rating-list-none.option'],
  ['standard', 'app.report-inputs.rating-list-standard.option'],
  ['rapid', 'app.report-inputs.rating-list-rapid.option'],
  ['blitz', 'app.report-inputs.rating-list-blitz.option'],
];

/**
 * The inputs after a new reading: each input that still shows the value of the previous reading
 * takes the new one; an input the arbiter changed keeps its text.
 */
export function takeReading(inputs, previous, next) {
  return {
    code: inputs.code === previous.code ? next.code : inputs.code,
    list: inputs.list === previous.list ? next.list : inputs.list,
  };
}

export function ReportInputsSection({ bridge, tournament, busy, onTournament }) {
  const l10n = useL10n();
  const { t } = useTexts('app');
  const [reading, setReading] = useState(null);
  const [inputs, setInputs] = useState({ code: '', list: '' });
  const [problems, setProblems] = useState({ code: null, list: null });
  const previous = useRef({ code: '', list: '' });
  const latest = useRef(0);

  useEffect(() => {
    const request = ++latest.current;
    bridge.reportInputs().then(
      (record) => {
        if (request !== latest.current) return;
        const next = { code: record.timeControlCode ?? '', list: record.ratingList ?? '' };
        const before = previous.current;
        previous.current = next;
        setInputs((shown) => takeReading(shown, before, next));
        setReading(record);
      },
      () => {
        if (request === latest.current) setReading(null);
      },
    );
  }, [tournament, bridge]);
  // A reply after the block has gone is dropped.
  useEffect(() => () => {
    latest.current = -1;
  }, []);

  const save = async (form, send) => {
    try {
      const view = await send();
      setProblems((p) => ({ ...p, [form]: null }));
      onTournament(view);
    } catch (error) {
      setProblems((p) => ({ ...p, [form]: l10n.refusalText(error) }));
    }
  };
  const saveCode = (event) => {
    event.preventDefault();
    const code = inputs.code.trim();
    save('code', () => bridge.setTimeControlCode(code === '' ? null : code));
  };
  const saveList = (event) => {
    event.preventDefault();
    save('list', () => bridge.setRatingList(inputs.list === '' ? null : inputs.list));
  };
  const off = reading === null;
  return h(
    'section',
    { class: 'report-inputs', 'aria-labelledby': 'report-inputs-heading', 'data-testid': 'report-inputs' },
    h('h3', { id: 'report-inputs-heading' }, t('app.report-inputs.heading')),
    h('p', { class: 'hint' }, t('app.report-inputs.intro.message')),
    h(
      'form',
      { class: 'report-input-form', noValidate: true, onSubmit: saveCode },
      h(
        'label',
        { class: 'field' },
        h('span', { class: 'field-label' }, t('app.report-inputs.time-control-code.label')),
        h('input', {
          'data-testid': 'report-input-time-control-code',
          value: inputs.code,
          disabled: off,
          'aria-invalid': problems.code ? 'true' : undefined,
          'aria-describedby': 'report-input-code-hint',
          onInput: (event) => setInputs({ ...inputs, code: event.currentTarget.value }),
        }),
      ),
      h('button', { type: 'submit', disabled: off || busy, 'data-testid': 'report-input-time-control-save' }, t('app.report-inputs.save.button')),
      h('p', { class: 'hint', id: 'report-input-code-hint' }, t('app.report-inputs.time-control-code.hint')),
      problems.code ? h('p', { class: 'field-problem', role: 'alert', 'data-testid': 'report-input-time-control-problem' }, problems.code) : null,
    ),
    h(
      'form',
      { class: 'report-input-form', noValidate: true, onSubmit: saveList },
      h(
        'label',
        { class: 'field' },
        h('span', { class: 'field-label' }, t('app.report-inputs.rating-list.label')),
        h(
          'select',
          {
            'data-testid': 'report-input-rating-list',
            value: inputs.list,
            disabled: off,
            onChange: (event) => setInputs({ ...inputs, list: event.currentTarget.value }),
          },
          LISTS.map(([value, label]) => h('option', { key: value, value }, t(label))),
        ),
      ),
      h('button', { type: 'submit', disabled: off || busy, 'data-testid': 'report-input-rating-list-save' }, t('app.report-inputs.save.button')),
      problems.list ? h('p', { class: 'field-problem', role: 'alert', 'data-testid': 'report-input-rating-list-problem' }, problems.list) : null,
    ),
  );
}
