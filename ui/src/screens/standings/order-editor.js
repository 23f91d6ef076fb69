// The standings order editor, a block of the Tournament screen: the sequence of tie-break items
// that ranks participants level on points, the rule for ties left after it, and the rating given
// to unrated participants. Before the first round is paired the order is set freely; after it
// every change is a correction. Items are composed from a code and its variants or typed; the
// native side judges every text.

import { h } from 'preact';
import { useEffect, useRef, useState } from 'preact/hooks';
import { useTexts } from '../../l10n/texts.js';
import { swapped, useItemArrows } from '../../shell/ordered-list.js';
import { readWholeNumber } from '../../shell/readers.js';
import { namedDescriptor, namedOption } from './descriptors.js';
import { CODE_TABLE, VARIANTS, composeItem } from './items.js';
import './standings.css';

const sameList = (a, b) => a.length === b.length && a.every((item, index) => item === b[index]);

/**
 * The edited list: each item text with an identity of its own, which the list is drawn by, so that
 * an item's row moves with it (a text may stand in the list twice).
 */
const textsOf = (entries) => entries.map((entry) => entry.text);

export function StandingsOrderEditor({ bridge, tournament, busy, run, onTournament, onReport }) {
  const { t } = useTexts('app');
  const [record, setRecord] = useState(null);
  const [entries, setEntries] = useState([]);
  const made = useRef(0);
  const arrow = useItemArrows();
  const entry = (text) => ({ id: ++made.current, text });
  const list = textsOf(entries);
  const [rule, setRule] = useState('DRAWING_OF_LOTS');
  const [unrated, setUnrated] = useState('');
  const [inputs, setInputs] = useState({ code: 'DE', cut: '', median: '', limit: '', forfeits: false, fore: false });
  const [typed, setTyped] = useState('');
  const [problem, setProblem] = useState(null);
  const latest = useRef(0);
  const heading = useRef(null);
  const actions = useRef(null);
  // Saving, discarding and removing the order disable their own buttons once the stored order is
  // read again (nothing is left to save, discard or remove): when done, the keyboard goes on from
  // the block's heading, unless the arbiter has put it elsewhere meanwhile.
  const toHeading = () => {
    const active = document.activeElement;
    const here = !active || active === document.body || (actions.current && actions.current.contains(active));
    if (here && heading.current) heading.current.focus();
  };

  const take = (read) => {
    setRecord(read);
    setEntries((read.sequence || []).map(entry));
    setRule(read.remainingTies);
    setUnrated(read.unratedRating === null || read.unratedRating === undefined ? '' : String(read.unratedRating));
  };
  // "Discard changes": the arbiter's own command.
  const read = async () => {
    const request = ++latest.current;
    const read = await run(() => bridge.rankOrder());
    if (!read || request !== latest.current) return;
    take(read);
    toHeading();
  };

  // On arrival and after every new tournament view the record is read beside the arbiter's
  // commands (a view the autosave gives disables nothing); a failure is shown in the banner.
  useEffect(() => {
    if (!tournament) return undefined;
    const request = ++latest.current;
    bridge.rankOrder().then(
      (read) => {
        if (request === latest.current) take(read);
      },
      (failure) => {
        if (request === latest.current) onReport(failure);
      },
    );
    return () => {
      latest.current++;
    };
  }, [tournament, bridge]);

  if (!tournament || !record) return null;

  const started = tournament.nextRound > 1;
  const stored = record.sequence || [];
  const changed = !sameList(list, stored) || rule !== record.remainingTies;
  const hasSequence = record.sequence !== null && record.sequence !== undefined;
  const hasUnrated = record.unratedRating !== null && record.unratedRating !== undefined;
  const variants = VARIANTS.get(inputs.code) || [];
  const setInput = (key) => (event) => {
    const target = event.currentTarget;
    setInputs((before) => ({ ...before, [key]: target.type === 'checkbox' ? target.checked : target.value }));
  };
  const move = (index, by) => setEntries(swapped(entries, index, by));
  const hand = (view) => {
    if (view) onTournament(view);
    return view;
  };

  const add = () => {
    const composed = composeItem(inputs.code, inputs);
    if (composed.invalid) {
      setProblem(t('app.rank-order.number-invalid.message'));
      return;
    }
    setProblem(null);
    setEntries([...entries, entry(composed.text)]);
  };
  const addTyped = () => {
    const text = typed.trim();
    if (text === '') return;
    setProblem(null);
    setEntries([...entries, entry(text)]);
    setTyped('');
  };
  const save = async () => {
    if (started) {
      if (hand(await run(() => bridge.correctSequence(list, rule)))) toHeading();
      return;
    }
    let view = null;
    if (!hasSequence || !sameList(list, stored)) {
      view = await run(() => bridge.setSequence(list));
      if (!view) return;
    }
    let refused = false;
    if (rule !== record.remainingTies) {
      const ruled = await run(() => bridge.setRemainingTies(rule));
      if (ruled) view = ruled;
      else refused = true;
    }
    if (hand(view) && !refused) toHeading();
  };
  const remove = async () => {
    if (hand(await run(() => (started ? bridge.correctSequence(null, rule) : bridge.clearSequence())))) toHeading();
  };
  const discard = () => {
    setProblem(null);
    read();
  };
  const setRating = async (text) => {
    const number = readWholeNumber(text);
    if (number.kind === 'invalid') {
      setProblem(t('app.rank-order.number-invalid.message'));
      return;
    }
    setProblem(null);
    hand(await run(() => bridge.setUnratedRating(number.kind === 'value' ? number.value : null)));
  };

  const numberInput = (key, size) =>
    h('input', {
      id: `rank-order-${key}`,
      'data-testid': `rank-order-${key}`,
      type: 'text',
      inputmode: key === 'limit' ? undefined : 'numeric',
      size,
      value: inputs[key],
      onInput: setInput(key),
    });
  const box = (key) =>
    h('input', { id: `rank-order-${key}`, 'data-testid': `rank-order-${key}`, type: 'checkbox', checked: inputs[key], onChange: setInput(key) });
  const variantLabel = { cut: 'app.rank-order.cut.label', median: 'app.rank-order.median.label', limit: 'app.rank-order.limit.label' };

  return h(
    'section',
    { class: 'rank-order', 'data-testid': 'rank-order' },
    // Focusable by the page (not by Tab).
    h('h3', { ref: heading, tabIndex: -1, 'data-testid': 'rank-order-heading' }, t('app.rank-order.heading')),
    h('p', { class: 'hint' }, t('app.rank-order.intro.message')),
    !hasSequence && h('p', { 'data-testid': 'rank-order-none' }, t('app.rank-order.none.message')),
    started && h('p', { class: 'note', 'data-testid': 'rank-order-started' }, t('app.rank-order.started.message')),
    list.length === 0
      ? h('p', { 'data-testid': 'rank-order-empty' }, t('app.rank-order.empty.message'))
      : h(
          'ol',
          { 'data-testid': 'rank-order-list' },
          entries.map(({ id, text }, index) =>
            h(
              'li',
              { key: id },
              h('span', { 'data-testid': `rank-order-item-${index + 1}` }, namedDescriptor(t, text)),
              ' ',
              h('button', arrow('up', { 'data-testid': `rank-order-up-${index + 1}`, index, count: entries.length, busy, move }), t('app.rank-order.up.button')),
              ' ',
              h('button', arrow('down', { 'data-testid': `rank-order-down-${index + 1}`, index, count: entries.length, busy, move }), t('app.rank-order.down.button')),
              ' ',
              h('button', { type: 'button', 'data-testid': `rank-order-remove-${index + 1}`, disabled: busy, onClick: () => setEntries(entries.filter((_, at) => at !== index)) }, t('app.rank-order.remove.button')),
            ),
          ),
        ),
    h(
      'fieldset',
      { class: 'rank-order-add' },
      h('legend', null, t('app.rank-order.add.legend')),
      h(
        'div',
        { class: 'rank-order-variants' },
        h('label', { for: 'rank-order-code' }, t('app.rank-order.code.label')),
        h(
          'select',
          { id: 'rank-order-code', 'data-testid': 'rank-order-code', value: inputs.code, onChange: setInput('code') },
          CODE_TABLE.map(([code]) => h('option', { key: code, value: code }, namedOption(t, code))),
        ),
        variants.map((variant) =>
          variant === 'forfeits' || variant === 'fore'
            ? h('label', { key: variant }, box(variant), ' ', t(variant === 'forfeits' ? 'app.rank-order.forfeits.label' : 'app.rank-order.fore.label'))
            : h('span', { key: variant }, h('label', { for: `rank-order-${variant}` }, t(variantLabel[variant])), ' ', numberInput(variant, variant === 'limit' ? 4 : 3)),
        ),
        h('button', { type: 'button', 'data-testid': 'rank-order-add', disabled: busy, onClick: add }, t('app.rank-order.add.button')),
      ),
      h(
        'div',
        { class: 'rank-order-typed' },
        h('label', { for: 'rank-order-typed' }, t('app.rank-order.typed.label')),
        h('input', { id: 'rank-order-typed', 'data-testid': 'rank-order-typed', type: 'text', size: 12, value: typed, onInput: (event) => setTyped(event.currentTarget.value) }),
        h('button', { type: 'button', 'data-testid': 'rank-order-add-typed', disabled: busy, onClick: addTyped }, t('app.rank-order.add-typed.button')),
      ),
    ),
    h(
      'p',
      null,
      h('label', { for: 'rank-order-rule' }, t('app.rank-order.rule.label')),
      ' ',
      h(
        'select',
        { id: 'rank-order-rule', 'data-testid': 'rank-order-rule', value: rule, onChange: (event) => setRule(event.currentTarget.value) },
        h('option', { value: 'DRAWING_OF_LOTS' }, t('app.rank-order.rule-lots.option')),
        h('option', { value: 'SHARED' }, t('app.rank-order.rule-shared.option')),
      ),
    ),
    h(
      'p',
      { ref: actions, class: 'rank-order-actions' },
      h('button', { type: 'button', 'data-testid': 'rank-order-save', disabled: busy || !changed, onClick: save },
        t(started ? 'app.rank-order.correct.button' : 'app.rank-order.save.button')),
      ' ',
      h('button', { type: 'button', 'data-testid': 'rank-order-cancel', disabled: busy || !changed, onClick: discard }, t('app.rank-order.cancel.button')),
      ' ',
      h('button', { type: 'button', 'data-testid': 'rank-order-clear', disabled: busy || !hasSequence, onClick: remove }, t('app.rank-order.clear.button')),
    ),
    h(
      'fieldset',
      { class: 'rank-order-unrated' },
      h('legend', null, t('app.rank-order.unrated.legend')),
      h('p', { class: 'hint' }, t('app.rank-order.unrated.hint')),
      h('label', { for: 'rank-order-unrated' }, t('app.rank-order.unrated.label')),
      ' ',
      h('input', { id: 'rank-order-unrated', 'data-testid': 'rank-order-unrated', type: 'text', inputmode: 'numeric', size: 5, value: unrated, onInput: (event) => setUnrated(event.currentTarget.value) }),
      ' ',
      h('button', { type: 'button', 'data-testid': 'rank-order-unrated-set', disabled: busy, onClick: () => setRating(unrated) }, t('app.rank-order.unrated-set.button')),
      ' ',
      h('button', { type: 'button', 'data-testid': 'rank-order-unrated-remove', disabled: busy || !hasUnrated, onClick: () => setRating('') }, t('app.rank-order.unrated-remove.button')),
    ),
    problem !== null && h('p', { class: 'problem', role: 'alert', 'data-testid': 'rank-order-problem' }, problem),
    record.corrections.length > 0 &&
      h(
        'details',
        { 'data-testid': 'rank-order-corrections' },
        h('summary', null, t('app.rank-order.corrections.summary', { count: record.corrections.length })),
        h(
          'ul',
          null,
          record.corrections.map((correction, index) =>
            h('li', { key: index }, t('app.rank-order.correction.message', {
              round: correction.beforeRound,
              before: correction.replacedSequence || [],
              after: correction.sequence || [],
            })),
          ),
        ),
      ),
  );
}
