// The Up and Down of a list the arbiter orders on the page and saves with a button of its own: the
// standings order (standings/order-editor.js), the tournament order of the starting list's Order…
// panel (starting-list/starting-list.js) and a drawing of lots made at the venue
// (standings/standings.js). A move sends nothing; it is a small step the arbiter sees at once and
// undoes with the other arrow. The starting list's own "Move up" and "Move down" are not of these:
// they change pairing numbers through a command and a dialog.
//
// The rule, for every such list:
//
// - every press of an arrow moves its item, however quick (the arrows are repeatable, which the
//   focus keeper reads from `data-repeatable`, focus-keeper.js): moving a tie-break from place 5 to
//   place 1 is four presses of Up, each meant;
// - the keyboard goes with the item: after a move it is on the same arrow of the item moved, in
//   the item's new place; when that arrow is now disabled (the item reached the end of the list),
//   on the item's other arrow. The arrow whose press takes its item to the end is therefore not
//   repeatable: the keyboard then goes to the other arrow, where a press more than was meant would
//   move the item straight back, so the same key pressed again there is held as the second press
//   of the one before (focus-keeper.js).
//
// It assumes that the list draws its items keyed by the item, not by the place (so that an item's
// elements move with it), and that an item's two arrows are inside one element of their own (the
// item's), each carrying `data-arrow` ("up" or "down"). The keyboard is moved only when it was on
// the arrow pressed, or was lost to the page by the move: a pointer press elsewhere keeps it there.

import { useLayoutEffect, useRef } from 'preact/hooks';

/** What an arrow moves by, and its other arrow. */
const ARROWS = {
  up: { by: -1, other: 'down' },
  down: { by: 1, other: 'up' },
};

/** Whether `element` can take the keyboard. */
const usable = (element) => element instanceof HTMLElement && element.isConnected && !element.matches(':disabled') && element.closest('[hidden], [inert]') === null;

/**
 * The arrows of one ordered list: answers `arrow(direction, {index, count, busy, move, ...attributes})`,
 * the properties of the button `direction` ("up" or "down") of the item at `index` (0-based) of
 * `count` items, disabled while `busy` or where the item cannot move that way; its press calls
 * `move(index, by)` (by −1 or +1), and once the list is drawn again the keyboard goes with the
 * item, as the header says.
 */
export function useItemArrows() {
  const pressed = useRef(null); // {button, other}: the arrow pressed and the name of the other
  useLayoutEffect(() => {
    const moved = pressed.current;
    pressed.current = null;
    if (moved === null || !moved.button.isConnected) return;
    const { button, other } = moved;
    const doc = button.ownerDocument;
    const active = doc.activeElement;
    if (active !== button && active !== null && active !== doc.body && active !== doc.documentElement) return;
    const target = usable(button) ? button : button.parentElement && button.parentElement.querySelector(`[data-arrow="${other}"]`);
    if (usable(target) && doc.activeElement !== target) target.focus();
  });
  return (direction, { index, count, busy = false, move, ...attributes }) => {
    const { by, other } = ARROWS[direction];
    const to = index + by;
    const atEnd = to === 0 || to === count - 1;
    return {
      type: 'button',
      ...attributes,
      'data-arrow': direction,
      'data-repeatable': atEnd ? undefined : '',
      disabled: busy || to < 0 || to >= count,
      onClick: (event) => {
        pressed.current = { button: event.currentTarget, other };
        move(index, by);
      },
    };
  };
}

/** `list` with the item at `index` and the one `by` places from it swapped (a copy). */
export function swapped(list, index, by) {
  const next = [...list];
  [next[index], next[index + by]] = [next[index + by], next[index]];
  return next;
}
