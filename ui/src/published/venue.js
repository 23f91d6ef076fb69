// The venue display: the latest round's boards on a hall screen, ten at a time, turning the page
// every 12 seconds by itself. Its timer is the application's only timed work: it goes when the
// display goes, when paging is paused, and when the number of pages changes.

import { h } from 'preact';
import { useEffect, useRef, useState } from 'preact/hooks';
import { Result, boardMark, eventTitle, latestRound, nameOf } from './pages.js';
import { canonicalFragment } from './route.js';

export const BOARDS_PER_PAGE = 10;
export const TURN_MS = 12000;

export function pageCount(boards) {
  return Math.max(1, Math.ceil(boards / BOARDS_PER_PAGE));
}

export function VenueDisplay({ record, choice, updated }) {
  const round = latestRound(record);
  const boards = round ? round.boards : [];
  const count = pageCount(boards.length);
  const [index, setIndex] = useState(0);
  const [paused, setPaused] = useState(false);
  const [full, setFull] = useState(false);
  const display = useRef(null);
  const shown = Math.min(index, count - 1);

  useEffect(() => {
    if (paused || count < 2) return undefined;
    const timer = setInterval(() => setIndex((current) => (current + 1) % count), TURN_MS);
    return () => clearInterval(timer);
  }, [paused, count]);

  useEffect(() => {
    const follow = () => setFull(Boolean(display.current) && document.fullscreenElement === display.current);
    document.addEventListener('fullscreenchange', follow);
    return () => document.removeEventListener('fullscreenchange', follow);
  }, []);

  const canFullScreen = Boolean(document.fullscreenEnabled);
  const toggleFullScreen = () => {
    try {
      const request = full ? document.exitFullscreen() : display.current.requestFullscreen();
      if (request && typeof request.catch === 'function') request.catch(() => {});
    } catch {
      // a refused request leaves the display as it is
    }
  };

  const heading = round ? `${eventTitle(record)} — round ${round.round}` : eventTitle(record);
  const first = boards.length ? shown * BOARDS_PER_PAGE : 0;
  const page = boards.slice(first, first + BOARDS_PER_PAGE);
  const firstNumber = page.length ? page[0].board : 0;
  const lastNumber = page.length ? page[page.length - 1].board : 0;
  return h(
    'main',
    { id: 'main', ref: display, class: full ? 'venue full' : 'venue' },
    h('h1', { id: 'page-heading', tabIndex: -1 }, heading),
    h(
      'div',
      { class: 'venue-controls' },
      h('button', { type: 'button', onClick: () => setIndex((shown + count - 1) % count) }, 'Previous page'),
      h(
        'button',
        { type: 'button', 'aria-pressed': paused ? 'true' : 'false', onClick: () => setPaused(!paused) },
        paused ? 'Resume paging' : 'Pause paging',
      ),
      h('button', { type: 'button', onClick: () => setIndex((shown + 1) % count) }, 'Next page'),
      canFullScreen ? h('button', { type: 'button', onClick: toggleFullScreen }, full ? 'Leave full screen' : 'Full screen') : null,
      h('a', { href: canonicalFragment({ kind: 'home' }, choice) }, 'Back to the pages'),
    ),
    round
      ? [
          h(
            'p',
            { class: 'venue-page', 'aria-hidden': 'true', key: 'page' },
            `Page ${shown + 1} of ${count}, boards ${firstNumber}–${lastNumber}`,
          ),
          h(
            'table',
            { class: 'venue-table', key: 'table' },
            h('caption', { class: 'visually-hidden' }, `Pairings of round ${round.round}`),
            h('thead', null, h('tr', null, ['Board', 'White', 'Result', 'Black'].map((text) => h('th', { scope: 'col', key: text }, text)))),
            h(
              'tbody',
              null,
              page.map((board) =>
                h(
                  'tr',
                  { key: board.board, class: boardMark(choice, board) ?? undefined },
                  h('th', { scope: 'row' }, String(board.board)),
                  h('td', null, nameOf(record, board.white)),
                  h('td', null, h(Result, { result: board.result })),
                  h('td', null, nameOf(record, board.black)),
                ),
              ),
            ),
          ),
        ]
      : h('p', { class: 'venue-empty' }, 'No round has been published yet.'),
    h('p', { class: 'venue-updated' }, `Updated ${updated}`),
  );
}
