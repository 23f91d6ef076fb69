// The tournament's information: the line with its name, place and national-ratings federation,
// and the editor of its eight information texts, saved with `set_tournament_info`. A go-there
// request for one of its fields opens the editor afresh.

import { h } from 'preact';
import { useEffect, useLayoutEffect, useRef, useState } from 'preact/hooks';
import { useTexts } from '../../l10n/texts.js';
import { useKeyboard } from '../../shell/focus-keeper.js';
import { byTestId } from '../../shell/go-there.js';

/** The edited keys with their labels and the suffix of their `edit-info-` test ids. */
export const INFO_FIELDS = [
  ['name', 'app.tournament.edit-name.label', 'name'],
  ['place', 'app.tournament.edit-place.label', 'place'],
  ['federation', 'app.tournament.edit-federation.label', 'federation'],
  ['startDate', 'app.tournament.edit-start-date.label', 'start-date'],
  ['endDate', 'app.tournament.edit-end-date.label', 'end-date'],
  ['chiefArbiter', 'app.tournament.edit-chief-arbiter.label', 'chief-arbiter'],
  ['timeControl', 'app.tournament.edit-time-control.label', 'time-control'],
  ['nationalRatingFederation', 'app.tournament.national-federation.label', 'national-federation'],
];

const textsOf = (info) => Object.fromEntries(INFO_FIELDS.map(([key]) => [key, info[key] ?? '']));

/** The whole info record as received, with the eight edited keys replaced (blank is null). */
export function infoRecord(info, texts) {
  const record = { ...info };
  for (const [key] of INFO_FIELDS) record[key] = texts[key].trim() === '' ? null : texts[key];
  return record;
}

export function TournamentInfoEditor({ tournament, busy, focusRequest, onSetTournamentInfo }) {
  const { t } = useTexts('app');
  const info = tournament.info || {};
  const [texts, setTexts] = useState(null);

  const request = focusRequest && focusRequest.place.kind === 'tournament-field' ? focusRequest.token : null;
  useEffect(() => {
    if (request !== null) setTexts(textsOf(info));
  }, [request]);

  // The keyboard follows the editor: into its first field when Edit opens it (a go-there request
  // puts it on its own field), back to Edit when it closes and the keyboard went with it.
  const keyboard = useKeyboard();
  const form = useRef(null);
  const moving = useRef(null); // 'in' or 'out': where the keyboard goes once the editor is drawn
  const open = () => {
    moving.current = 'in';
    setTexts(textsOf(info));
  };
  const close = () => {
    moving.current = 'out';
    setTexts(null);
  };
  useLayoutEffect(() => {
    const where = moving.current;
    if (where === null) return;
    moving.current = null;
    const active = document.activeElement;
    const lost = !active || active === document.body;
    if (where === 'in' && form.current && (lost || !form.current.contains(active))) {
      const first = form.current.querySelector('input');
      if (first) first.focus();
    } else if (where === 'out' && lost) {
      const edit = byTestId('edit-info');
      if (edit) edit.focus();
    }
  });

  if (texts === null)
    return h(
      'p',
      { class: 'tournament-info', 'data-testid': 'tournament-info' },
      h('span', { 'data-testid': 'tournament-name' }, info.name ?? t('app.tournament.unnamed.message')),
      info.place !== null && info.place !== undefined ? [' ', t('app.tournament.place.message', { place: info.place })] : null,
      info.nationalRatingFederation !== null && info.nationalRatingFederation !== undefined
        ? [' ', t('app.tournament.national-federation.message', { federation: info.nationalRatingFederation })]
        : null,
      ' ',
      h('button', { type: 'button', 'data-testid': 'edit-info', onClick: open }, t('app.tournament.edit.button')),
    );

  const submit = (event) => {
    event.preventDefault();
    onSetTournamentInfo(infoRecord(info, texts));
    // The form goes with its Save: the keyboard goes on from Edit, which takes its place.
    keyboard.after(() => byTestId('edit-info'));
    close();
  };
  return h(
    'form',
    { ref: form, class: 'tournament-info-edit', noValidate: true, onSubmit: submit, 'data-testid': 'tournament-info-edit' },
    h(
      'div',
      { class: 'field-grid' },
      INFO_FIELDS.map(([key, label, suffix]) => {
        const national = key === 'nationalRatingFederation';
        return h(
          'label',
          { key, class: 'field' },
          h('span', { class: 'field-label' }, t(label)),
          h('input', {
            'data-testid': `edit-info-${suffix}`,
            value: texts[key],
            onInput: (event) => setTexts({ ...texts, [key]: event.currentTarget.value }),
            ...(national ? { maxLength: 3, size: 4, 'aria-describedby': 'edit-info-national-hint' } : {}),
          }),
          national ? h('span', { class: 'hint', id: 'edit-info-national-hint' }, t('app.tournament.national-federation.hint')) : null,
        );
      }),
    ),
    h(
      'div',
      { class: 'form-actions' },
      h('button', { type: 'submit', class: 'primary', disabled: busy, 'data-testid': 'edit-info-save' }, t('app.tournament.edit-save.button')),
      h('button', { type: 'button', 'data-testid': 'edit-info-cancel', onClick: close }, t('app.tournament.edit-cancel.button')),
    ),
  );
}
