// The banners under the header: the error banner (the current `BridgeError`), the notices banner
// (what reading an older document, writing a TRF file or reading one could not keep) and the offer
// to publish again after a change.

import { h } from 'preact';
import { useL10n, useTexts } from '../l10n/texts.js';
import { BridgeError } from './client.js';

/**
 * The error of a document named at launch that could not be opened, from the one notice the
 * native side keeps of it: the notice's own error, and the file it names in its argument
 * "document" as the error's `document`, which the banner names above what is wrong.
 */
export function launchFailure(notice) {
  const args = Array.isArray(notice.arguments) ? notice.arguments : [];
  const named = args.find((a) => a && a.name === 'document' && a.kind === 'path' && typeof a.value === 'string');
  const error = new BridgeError(notice.code, notice.message, [], args.filter((a) => a !== named));
  if (named) error.document = named.value;
  return error;
}

export function ErrorBanner({ error, onDismiss }) {
  const l10n = useL10n();
  const { t, Phrase } = useTexts('app');
  return h(
    'div',
    // Focusable by the page (not by Tab), for the keyboard to go on from after a refusal.
    { class: 'error-banner', role: 'alert', tabIndex: -1, 'data-testid': 'error-banner' },
    error.document
      ? h('p', { class: 'error-document', 'data-testid': 'error-document' }, t('app.errors.launch-document.message', { file: error.document }))
      : null,
    h('p', { class: 'error-message', 'data-testid': 'error-message' }, l10n.refusalText(error)),
    error.violations && error.violations.length > 0
      ? h(
          'ul',
          { class: 'error-violations' },
          error.violations.map((violation, index) => h('li', { key: index }, l10n.refusalText(violation))),
        )
      : null,
    h(
      'p',
      { class: 'error-code' },
      h(Phrase, {
        id: 'app.errors.code.label',
        args: { code: error.code },
        elements: { code: (children) => h('code', { 'data-testid': 'error-code' }, children) },
      }),
    ),
    h('button', { type: 'button', 'data-testid': 'error-dismiss', onClick: onDismiss }, t('app.errors.dismiss.button')),
  );
}

/** The participant a notice is about, when its argument "player" names one by a numeric id. */
export function noticeParticipant(notice) {
  const argument = (notice.arguments || []).find((a) => a && a.name === 'player' && a.kind === 'participant');
  const value = argument ? argument.value : null;
  return value !== null && typeof value === 'object' && typeof value.id === 'number' ? value.id : null;
}

/**
 * Each notice keyed by its place in the list as well as its path, code and participant, so two
 * notices alike in all three are both shown.
 */
export function noticeKey(notice, index) {
  return `${index}|${notice.path ?? ''}|${notice.code}|${noticeParticipant(notice) ?? ''}`;
}

/** The heading of each kind of notices: a document read, a TRF file written, a TRF file read. */
const NOTICE_HEADINGS = {
  reading: 'app.notices.reading.heading',
  export: 'app.notices.export.heading',
  import: 'app.notices.import.heading',
};

export function NoticesBanner({ notices, onDismiss, onCheckParticipant }) {
  const l10n = useL10n();
  const { t } = useTexts('app');
  return h(
    'div',
    { class: 'notices-banner', role: 'status', 'data-testid': 'notices-banner' },
    h('p', { class: 'notices-heading' }, t(NOTICE_HEADINGS[notices.kind] ?? NOTICE_HEADINGS.reading)),
    h(
      'ul',
      null,
      notices.list.map((notice, index) => {
        const participant = noticeParticipant(notice);
        return h(
          'li',
          { key: noticeKey(notice, index), 'data-testid': `notice-${index}` },
          h('span', null, l10n.refusalText(notice)),
          participant !== null
            ? [' ', h('button', { type: 'button', onClick: () => onCheckParticipant(participant) }, t('app.notices.check-participant.button'))]
            : null,
        );
      }),
    ),
    h('button', { type: 'button', 'data-testid': 'notices-dismiss', onClick: onDismiss }, t('app.notices.dismiss.button')),
  );
}

export function PublishOffer({ onReview, onDismiss }) {
  const { t } = useTexts('app');
  return h(
    'div',
    { class: 'publish-offer', role: 'status', 'data-testid': 'publish-offer' },
    h('span', null, t('app.publish.offer.message')),
    ' ',
    h('button', { type: 'button', onClick: onReview }, t('app.publish.offer-review.button')),
    ' ',
    h('button', { type: 'button', onClick: onDismiss }, t('app.publish.offer-dismiss.button')),
  );
}
