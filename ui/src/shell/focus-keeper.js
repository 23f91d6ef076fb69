// The keyboard's place through a busy spell. While a command the arbiter started runs under the
// shell's busy flag, the action buttons are disabled, and a focused control that is disabled
// loses the focus to the page. A key typed then must not act anywhere else (Tab from the page
// would start again at the top of the window, and Enter there could press whatever Tab reached),
// and it must not act later either: the arbiter has moved on by then. So the keeper
//
// - notes the control that has the focus when a spell begins (and any control the focus moves
//   to during it; a pointer press lets go of it all);
// - drops every key typed while no control that can act has the focus (the page itself has it, or
//   a control the spell disabled, which an engine leaves focused for a while), from the beginning
//   of the spell until the keyboard has its place again; a key typed into a control that kept the
//   focus acts there at once, as it always does;
// - once the spell is over and the page has drawn itself, and only when the focus is still on
//   the page and a control had it before, gives it to the first of: the noted control, when it
//   is still there and enabled;
//   the error banner, when the command was refused (`lost()`); the place the screen named for
//   the end of its action (`after`); the heading of the screen (`home()`);
// - when the spell took the keyboard's place (the noted control disabled or gone, or the focus
//   on the page), drops also the keys pressed before the keyboard had its place again that arrive
//   only afterwards, as an engine hands over keys typed while the page was busy (by the moment
//   they were pressed: the key clock, key-clock.js). The second press of a button pressed twice
//   never presses it again;
// - when the spell began with a key that answered the focused control (Enter on Pair, Enter in
//   the form of a new player), holds the answering keys aimed at that same control (key-clock.js)
//   from then until SETTLE_MS after the last command under way has answered (`answered()`), each
//   one held holding on for SETTLE_MS more, the control marked `data-held` meanwhile: Pair or Add
//   pressed twice is one press, however fast the answer, while every other key, and an answering
//   key aimed elsewhere, is taken as always. Another spell begun before this one is over (a click
//   in the moment between the answer drawn and the keyboard's place given back) does not carry
//   the hold on.
//
// No key is ever stored or carried out afterwards.

import { createContext } from 'preact';
import { useContext } from 'preact/hooks';
import { SETTLE_MS } from './key-clock.js';

/**
 * How soon after an answering key a spell begins when that key began it: the spell begins in the
 * handler of the key's own click or submission, which a busy machine may run a while after the
 * key's press (no other key pressed meanwhile).
 */
const SAME_PRESS_MS = 2000;

/** The element that has the focus, or null when the page itself has it. */
export function focusedControl(doc) {
  const active = doc.activeElement;
  return active && active !== doc.body && active !== doc.documentElement ? active : null;
}

const usable = (element) => Boolean(element) && element.isConnected && !element.matches(':disabled');

/**
 * The keeper of one page. `isBusy()` tells whether a spell is under way; `lost()` names the
 * element to take the focus when the control that had it is gone and the command was refused,
 * `home()` the one to take it when nothing else can (null: none); `clock` is the page's key clock,
 * which drops the keys that arrive late. The shell calls `begin()` as a spell begins, `answered()`
 * once no command is under way any more, and `end()` after it has drawn the page idle again; a
 * screen calls `after(find)` right after starting its action, `find()` answering the element (or
 * null) where the keyboard goes on when the control used went away with the action.
 */
export function createFocusKeeper({ isBusy, lost = () => null, home = () => null, clock = null, doc = document, win = window }) {
  let holding = false; // from the beginning of a spell until the keyboard has its place again
  let place = null; // the control to give the focus back to
  let aim = null; // the screen's place for the end of its action
  let released = false; // a pointer press has taken the keyboard's place over
  let taken = false; // the spell took the keyboard's place
  let scheduled = false;
  let watcher = null; // sees the noted control disabled
  let again = null; // the hold of the answering keys aimed at the control whose key began the spell

  const noPlace = () => !usable(focusedControl(doc));
  const onKeyDown = (event) => {
    if (!holding || !noPlace()) return;
    taken = true;
    event.preventDefault();
    event.stopImmediatePropagation();
  };
  const watch = (element) => {
    if (watcher) watcher.disconnect();
    watcher = null;
    if (!(element instanceof win.Element)) return;
    watcher = new win.MutationObserver(() => {
      if (!usable(element)) taken = true;
    });
    watcher.observe(element, { attributes: true, attributeFilter: ['disabled'] });
  };
  const onFocusIn = (event) => {
    if (!holding || !(event.target instanceof win.Element)) return;
    place = event.target;
    watch(place);
  };
  const onPointerDown = () => {
    released = true;
  };

  const listen = (on) => {
    const method = on ? 'addEventListener' : 'removeEventListener';
    win[method]('keydown', onKeyDown, true);
    win[method]('focusin', onFocusIn, true);
    win[method]('pointerdown', onPointerDown, true);
  };

  /** After the page has drawn a frame and run what it does after drawing. */
  const afterSettling = (then) => {
    win.requestAnimationFrame(() => win.setTimeout(then, 0));
  };

  const found = (find) => {
    if (!find) return null;
    const element = find();
    return usable(element) ? element : null;
  };

  const finish = () => {
    scheduled = false;
    if (!holding || isBusy()) return;
    if (focusedControl(doc) === null || (place !== null && !place.isConnected)) taken = true;
    // A spell begun with the focus on the page (at start-up, say) leaves it there.
    if (!released && place !== null && focusedControl(doc) === null) {
      const target = (usable(place) ? place : null) || found(lost) || found(aim) || found(home);
      if (target) target.focus();
    }
    if (taken && !released && place !== null && clock) clock.hold({ until: clock.now() });
    holding = false;
    released = false;
    taken = false;
    place = null;
    aim = null;
    watch(null);
    listen(false);
  };

  return {
    begin() {
      const focused = focusedControl(doc);
      if (focused !== null) {
        place = focused;
        released = false;
        watch(place);
      }
      if (!holding && clock && focused !== null && clock.answeredBy(SAME_PRESS_MS) === focused) {
        again = clock.hold({ blind: false, on: focused, settle: SETTLE_MS, mark: focused });
      }
      if (!holding) {
        holding = true;
        listen(true);
      }
    },
    /** The last command under way has answered: the hold on the control whose key began the spell counts from now. */
    answered() {
      if (again) again.lift();
      again = null;
    },
    end() {
      if (!holding || scheduled) return;
      scheduled = true;
      afterSettling(finish);
    },
    after(find) {
      if (holding) aim = find;
    },
    /**
     * The control the keyboard is to go back to when the spell is over (the one that had it as
     * the spell began, or moved to during it); null outside a spell. The dialog frame takes it
     * for the opener of a dialog drawn while the spell has the focus on the page.
     */
    noted() {
      return holding ? place : null;
    },
  };
}

/**
 * The keeper for the screens and the dialog frame: {after(find), noted()}, with the page's dialog
 * layer (`dialogs`, dialog.js); outside the shell it does nothing, notes nothing and has no layer.
 */
export const KeyboardContext = createContext({ after: () => {}, noted: () => null, dialogs: null });

export const useKeyboard = () => useContext(KeyboardContext);
