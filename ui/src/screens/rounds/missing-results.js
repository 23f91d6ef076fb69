// The missing-results dialog: the games of earlier rounds without a result, what pairing with
// them means, the boxes the arbiter ticks, and the confirmation. Its identity is the
// acknowledgement's snapshot: another snapshot starts with every box clear.

import { h } from 'preact';
import { useState } from 'preact/hooks';
import { ModalDialog, busyButton } from '../../shell/dialog.js';
import { useTexts } from '../../l10n/texts.js';
import { useMounted } from '../starting-list/renumbering.js';
import { playerCell } from './pairing-panel.js';

const CLEAR = { understood: false, earlier: false, lastRound: false };

export function MissingResultsDialog({ missing, busy, onConfirm, onCancel, returnTo }) {
  const { t } = useTexts('app');
  const snapshot = missing.acknowledgement.snapshot;
  const [ticks, setTicks] = useState({ snapshot, ...CLEAR });
  const [underWay, setUnderWay] = useState(false);
  const mounted = useMounted();
  const current = ticks.snapshot === snapshot ? ticks : { snapshot, ...CLEAR };
  const tick = (name) => (event) => setTicks({ ...current, [name]: event.currentTarget.checked });
  const earlier = missing.earlierRounds || [];
  const complete = current.understood && (earlier.length === 0 || current.earlier) && (!missing.lastRound || current.lastRound);
  const treatment = missing.treatment || {};
  const confirm = async () => {
    if (underWay || busy || !complete) return;
    setUnderWay(true);
    await onConfirm();
    if (mounted.current) setUnderWay(false);
  };
  const box = (name, testId, label) =>
    h(
      'label',
      { class: 'rounds-check' },
      h('input', { type: 'checkbox', 'data-testid': testId, checked: current[name], onChange: tick(name) }),
      ' ',
      label,
    );
  return h(
    ModalDialog,
    {
      heading: t('app.missing-results.heading'),
      testId: 'missing-results-dialog',
      role: 'alertdialog',
      describedBy: 'missing-results-text',
      onCancel,
      returnTo,
      underWay,
    },
    h(
      'div',
      { id: 'missing-results-text' },
      h(
        'ul',
        { 'data-testid': 'missing-results-games' },
        missing.games.map((game) =>
          h(
            'li',
            { key: game.game },
            t('app.missing-results.game.message', {
              round: game.round,
              board: game.board,
              white: playerCell(t, game.white),
              black: playerCell(t, game.black),
              state: game.state === 'ADJOURNED' ? 'adjourned' : 'no_result_yet',
            }),
          )),
      ),
      h('p', null, t('app.missing-results.draw-counts.message')),
      h('p', null, t('app.missing-results.nothing-recorded.message')),
      h('p', null, t('app.missing-results.later-counts.message', { round: missing.round })),
      h('p', null, t('app.missing-results.risk.message', { round: missing.round })),
      treatment.code === 'READ_AS_ADJOURNED' && h('p', null, t('app.missing-results.rule.message', { rule: treatment.rule })),
    ),
    box('understood', 'missing-results-acknowledge', t('app.missing-results.acknowledge.label')),
    earlier.length > 0 &&
      box(
        'earlier',
        'missing-results-acknowledge-earlier',
        t('app.missing-results.acknowledge-earlier-rounds.label', {
          count: earlier.length,
          rounds: earlier.map((round) => t('app.rounds.notice-round.link', { round })),
        }),
      ),
    missing.lastRound && box('lastRound', 'missing-results-acknowledge-last-round', t('app.missing-results.acknowledge-last-round.label')),
    h(
      'div',
      { class: 'rounds-dialog-actions' },
      h(
        'button',
        { type: 'button', class: 'primary', 'data-testid': 'missing-results-confirm', disabled: !complete, ...busyButton(underWay || busy), onClick: confirm },
        t('app.missing-results.confirm.button', { round: missing.round, games: missing.games.length }),
      ),
      h(
        'button',
        { type: 'button', 'data-testid': 'missing-results-cancel', 'data-autofocus': true, onClick: onCancel },
        t('app.missing-results.cancel.button'),
      ),
    ),
  );
}
