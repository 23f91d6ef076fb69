// The new-tournament form: the information, the number of rounds, the initial colour and the six
// scoring values, read by the page's two readers and sent with `create_tournament`.

import { h } from 'preact';
import { useState } from 'preact/hooks';
import { useTexts } from '../../l10n/texts.js';
import { readExactPoints, readWholeNumber } from '../../shell/readers.js';

const INFO_FIELDS = [
  ['name', 'app.new-tournament.name.label'],
  ['place', 'app.new-tournament.place.label'],
  ['federation', 'app.new-tournament.federation.label'],
  ['startDate', 'app.new-tournament.start-date.label'],
  ['endDate', 'app.new-tournament.end-date.label'],
  ['chiefArbiter', 'app.new-tournament.chief-arbiter.label'],
  ['timeControl', 'app.new-tournament.time-control.label'],
  ['nationalRatingFederation', 'app.tournament.national-federation.label'],
];

/** The scoring inputs: configuration key, the key named by the problem message, label, test id. */
const SCORING_FIELDS = [
  ['pointsWin', 'win', 'app.new-tournament.points-win.label', 'config-points-win'],
  ['pointsDraw', 'draw', 'app.new-tournament.points-draw.label', 'config-points-draw'],
  ['pointsLoss', 'loss', 'app.new-tournament.points-loss.label', 'config-points-loss'],
  ['pabPoints', 'pab', 'app.new-tournament.points-pab.label', 'config-pab-points'],
  ['absencePoints', 'absence', 'app.new-tournament.points-absence.label', 'config-absence-points'],
  ['lateEntryMissedRoundPoints', 'late-entry', 'app.new-tournament.points-late-entry.label', 'config-late-entry-points'],
];

const COLOURS = [
  ['draw', 'app.new-tournament.colour-draw.option'],
  ['white', 'app.new-tournament.colour-white.option'],
  ['black', 'app.new-tournament.colour-black.option'],
];

const blank = (fields) => Object.fromEntries(fields.map(([key]) => [key, '']));

/**
 * The setup record from the form's texts, or {problem: [id, args]} for what the readers refuse.
 * Several invalid scoring values: the message names the last of them.
 */
export function readSetup({ info, rounds, colour, scoring }) {
  const numberOfRounds = readWholeNumber(rounds);
  if (numberOfRounds.kind !== 'value') return { problem: ['app.new-tournament.rounds-invalid.message', {}] };
  let problem = null;
  const configuration = {};
  for (const [key, field] of SCORING_FIELDS) {
    const points = readExactPoints(scoring[key]);
    if (points.kind === 'invalid') problem = ['app.new-tournament.points-invalid.message', { field }];
    configuration[key] = points.kind === 'value' ? points.value : null;
  }
  if (problem) return { problem };
  const infoRecord = {};
  for (const [key] of INFO_FIELDS) infoRecord[key] = info[key].trim() === '' ? null : info[key];
  return { setup: { numberOfRounds: numberOfRounds.value, initialColour: colour, configuration, info: infoRecord } };
}

export function NewTournamentForm({ busy, onCreate }) {
  const { t } = useTexts('app');
  const [info, setInfo] = useState(() => blank(INFO_FIELDS));
  const [rounds, setRounds] = useState('');
  const [colour, setColour] = useState('draw');
  const [scoring, setScoring] = useState(() => blank(SCORING_FIELDS));
  const [problem, setProblem] = useState(null);

  const submit = (event) => {
    event.preventDefault();
    const read = readSetup({ info, rounds, colour, scoring });
    if (read.problem) {
      setProblem(read.problem);
      return;
    }
    setProblem(null);
    onCreate(read.setup);
  };

  const infoInput = ([key, label]) => {
    const national = key === 'nationalRatingFederation';
    return h(
      'label',
      { key, class: 'field' },
      h('span', { class: 'field-label' }, t(label)),
      h('input', {
        'data-testid': `new-${key}`,
        value: info[key],
        onInput: (event) => setInfo({ ...info, [key]: event.currentTarget.value }),
        ...(national ? { maxLength: 3, size: 4, 'aria-describedby': 'national-federation-hint' } : {}),
      }),
      national ? h('span', { class: 'hint', id: 'national-federation-hint' }, t('app.tournament.national-federation.hint')) : null,
    );
  };

  return h(
    'section',
    { class: 'new-tournament', 'aria-labelledby': 'new-tournament-heading', 'data-testid': 'tournament-none' },
    h('h2', { id: 'new-tournament-heading' }, t('app.new-tournament.heading')),
    h('p', null, t('app.new-tournament.system.paragraph')),
    h(
      'form',
      { onSubmit: submit, noValidate: true, 'data-testid': 'new-tournament-form' },
      h('fieldset', null, h('legend', null, t('app.new-tournament.presentation.legend')), h('div', { class: 'field-grid' }, INFO_FIELDS.map(infoInput))),
      h(
        'label',
        { class: 'field' },
        h('span', { class: 'field-label' }, t('app.new-tournament.rounds.label')),
        h('input', {
          'data-testid': 'new-rounds',
          inputMode: 'numeric',
          size: 4,
          value: rounds,
          'aria-describedby': problem ? 'new-tournament-problem' : undefined,
          onInput: (event) => setRounds(event.currentTarget.value),
        }),
      ),
      problem ? h('p', { class: 'field-problem', id: 'new-tournament-problem', 'data-testid': 'new-tournament-problem' }, t(problem[0], problem[1])) : null,
      h(
        'fieldset',
        null,
        h('legend', null, t('app.new-tournament.colour.legend')),
        COLOURS.map(([value, label]) =>
          h(
            'label',
            { key: value, class: 'choice' },
            h('input', {
              type: 'radio',
              name: 'initial-colour',
              value,
              'data-testid': `new-colour-${value}`,
              checked: colour === value,
              onChange: () => setColour(value),
            }),
            ' ',
            t(label),
          ),
        ),
      ),
      h(
        'fieldset',
        null,
        h('legend', null, t('app.new-tournament.scoring.legend')),
        h(
          'div',
          { class: 'field-grid' },
          SCORING_FIELDS.map(([key, , label, testId]) =>
            h(
              'label',
              { key, class: 'field', for: testId },
              h('span', { class: 'field-label' }, t(label)),
              h('input', {
                id: testId,
                'data-testid': testId,
                inputMode: 'text',
                size: 6,
                placeholder: t('app.new-tournament.points.placeholder'),
                value: scoring[key],
                onInput: (event) => setScoring({ ...scoring, [key]: event.currentTarget.value }),
              }),
            ),
          ),
        ),
      ),
      h('button', { type: 'submit', class: 'primary', disabled: busy, 'data-testid': 'create-tournament' }, t('app.new-tournament.create.button')),
    ),
  );
}
