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
//   is still there and enabled; the error banner, when the command was refused (`lost()`); the
//   place the screen named for the end of its action (`after`); the place nearest to where the
//   noted control stood (below); the heading of the screen (`home()`);
// - when the spell took the keyboard's place (the noted control disabled or gone, or the focus
//   on the page), drops also the keys pressed before the keyboard had its place again that arrive
//   only afterwards, as an engine hands over keys typed while the page was busy (by the moment
//   they were pressed: the key clock, key-clock.js). The second press of a button pressed twice
//   never presses it again;
// - when the spell began with a key that pressed the focused control (Enter on Pair, Enter in the
//   form of a new player, Return on Withdraw), holds that same key pressed again (below) until
//   SETTLE_MS after the last command under way has answered (`answered()`) and the keyboard's
//   place has been given back, the answer drawn. Another spell begun before that (a click in the
//   moment between the answer and the keyboard's place given back) does not carry the hold on.
//
// A key pressed twice acts once. The rule: a second press is judged by what the first press did,
// not by the element it happens to land on. When Enter or Space presses a control, the same key
// pressed again acts nowhere, wherever the keyboard is by then (on the control itself, a toggle
// that would flip back; on the control that took the pressed one's place, Edit after Withdraw,
// Cancel announcement after an announcement; in a form, an editor or a dialog the press brought
// up), until PRESSED_TWICE_MS after the press, and when the press began a spell, until SETTLE_MS
// after its answer is drawn; each press held holds on for SETTLE_MS more. It assumes that a person
// pressing a control again on purpose has seen what the first press did, so has either waited or
// done something between: typing or moving the focus (a key taken, key-clock.js) or a pointer
// press ends the hold at once, so the next name after Add, the next game's result and Tab on are
// all taken. The control that has the keyboard is marked `data-held` meanwhile. Two kinds of
// control hold nothing, every press of them being meant (`HOLDS_NOTHING`):
// - `data-typed-ahead`: its press hands the keyboard on to the next entry of a list a person types
//   ahead through (Save of a game's result, then Enter on the next game's Record, or on the game's
//   own Correct after the last game);
// - `data-repeatable`: a small step the person sees at once and undoes as easily, which a person
//   means each time they press it, however quick: the Up and Down of a list ordered on the page and
//   saved by its own button (ordered-list.js: the standings order, the tournament order of Order…,
//   a drawing of lots made at the venue), the keyboard staying on the arrow with the item moved;
//   but for the arrow whose press takes its item to the end of the list, which hands the keyboard
//   to the item's other arrow, where a second press would undo the first.
// Every other control holds: the second press of Withdraw, Add, Pair, Accept, Save, a dialog's
// confirming button, a box or a disclosure (a toggle that would flip back), Remove, the starting
// list's Move up and Move down (a command, with its dialog) repeats or undoes what was meant once.
//
// The keyboard stays where the person was. A control that has the keyboard and can no longer have
// it outside a spell (removed, disabled or hidden: by its own press, or by an answer drawn later,
// a reading of the standings without the tied group whose lots were drawn), gives it, once the
// page has drawn itself (or before the next key, whichever comes first), and only when nothing
// else took it meanwhile, to the first of:
// - the control itself, when it moved with what it moves (an item of a list put in another place);
// - the heading of the screen, when the screen shown is another one (its press brought it up);
// - the place nearest to where it stood, in its own part of the page (stops.js, `placeNear`): the
//   control that took its place, the next stop there, else the stop or heading before it (the
//   next item of a list, or the item before; the heading of the section it stood in);
// - the heading of the screen.
// When the part of the page the control stood in is itself gone (a banner dismissed by its own
// Dismiss or Not now), the place nearest to it is no place the person was: the keyboard goes back
// to the control it came into that part from (the one it had before it went to the banner, by a
// key, the pointer or the page), when that is still there and can act, else to the heading of the
// screen; never to a control the person was not on.
// A spell gives the keyboard its place the same way once it is over, after the place its screen
// names. Never the page itself, and never another part of the page: the place is looked for
// within the part the control stood in (the screen, the header), by the place it had when it last
// took the focus or a key. A control of a dialog is the dialog layer's (dialog.js), and a pointer
// press lets the keyboard go where the pointer put it.
//
// No key is ever stored or carried out afterwards.

import { createContext } from 'preact';
import { useContext } from 'preact/hooks';
import { FOCUSED, PRESSED_TWICE_MS, SAME_PRESS_MS, SETTLE_MS, answers } from './key-clock.js';
import { PARTS, placeNear, takeFocus, trailOf } from './stops.js';

/** The controls whose every press is meant, so hold nothing (the header). */
export const HOLDS_NOTHING = '[data-typed-ahead], [data-repeatable]';

/** The input types Space presses: the buttons and the boxes. */
const PRESSED_INPUTS = new Set(['button', 'submit', 'reset', 'checkbox', 'radio']);

/**
 * Whether the key of `event` presses a control: an answering Enter or Space (key-clock.js) with no
 * modifier but Shift, Space not on an input other than a button or a box (a range, a colour).
 */
function presses(event) {
  if (event.ctrlKey || event.metaKey || event.altKey || event.key === 'Escape' || !answers(event)) return false;
  if (event.key === 'Enter') return true;
  const { target } = event;
  return !(typeof target.tagName === 'string' && target.tagName.toLowerCase() === 'input') || PRESSED_INPUTS.has((target.type || '').toLowerCase());
}

/** The element that has the focus, or null when the page itself has it. */
export function focusedControl(doc) {
  const active = doc.activeElement;
  return active && active !== doc.body && active !== doc.documentElement ? active : null;
}

const usable = (element) => Boolean(element) && element.isConnected && !element.matches(':disabled') && element.closest('[hidden], [inert]') === null;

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
  let placeTrail = null; // where it stood (stops.js, `trailOf`)
  let aim = null; // the screen's place for the end of its action
  let released = false; // a pointer press has taken the keyboard's place over
  let taken = false; // the spell took the keyboard's place
  let scheduled = false;
  let watcher = null; // sees the noted control disabled
  let again = null; // the hold of the key that began the spell, pressed again
  let drawing = null; // that hold, answered, until the keyboard's place is given back

  const noPlace = () => !usable(focusedControl(doc));
  const onKeyDown = (event) => {
    if (!holding || !noPlace()) return;
    taken = true;
    if (clock) clock.drop(event, 'the keeper: no control can act while a command is under way');
    else {
      event.preventDefault();
      event.stopImmediatePropagation();
    }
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
    placeTrail = trail(place);
    watch(place);
  };
  const onPointerDown = () => {
    released = true;
  };

  const screenShown = () => {
    const main = doc.querySelector('main[data-screen]');
    return main ? main.getAttribute('data-screen') : null;
  };
  // Where a control stands, with the screen shown and the element the screen is drawn in: a
  // screen drawn anew (another tournament shown) is one the press brought up.
  const trail = (element) => {
    if (!(element instanceof win.Element)) return null;
    const taken = trailOf(element, screenShown());
    const main = doc.querySelector('main[data-screen]');
    taken.drawnIn = main && main.contains(element) ? Array.from(main.children).find((child) => child.contains(element)) || null : null;
    return taken;
  };

  // Where the keyboard is kept: the control that last had it (outside a dialog), with its place.
  let last = null; // {element, trail}
  let astray = false; // it has lost the keyboard, and its place is still to be given
  const note = (element) => {
    last = element instanceof win.Element && element !== doc.body && element.closest('[aria-modal="true"]') === null ? { element, trail: trail(element) } : null;
  };
  // The control the keyboard came into each part of the page outside the screen and the dialogs
  // (a banner) from, by the part; and the control that had it last, whatever moved it. A status
  // line inside the screen is the screen's.
  const OWN_PLACES = 'main, [aria-modal="true"]';
  const cameFrom = new WeakMap();
  let previous = null;
  const enter = (element) => {
    if (!(element instanceof win.Element) || element === doc.body) return;
    const part = element.closest(PARTS);
    if (part !== null && element.closest(OWN_PLACES) === null && (previous === null || !part.contains(previous))) cameFrom.set(part, previous);
    previous = element;
  };
  /** The part of the page `where` (a trail) stood in, when it is gone: a banner no longer there. */
  const partGone = (where) => {
    const nodes = [where.element, ...where.steps.map(({ node }) => node)];
    if (nodes.some((node) => node.matches(OWN_PLACES))) return null;
    const part = nodes.find((node) => node.matches(PARTS));
    return part !== undefined && !part.isConnected ? part : null;
  };
  /** The place for the keyboard when the control of `noted` ({element, trail}) can no longer have it. */
  const placeFor = (noted) => {
    if (usable(noted.element)) return noted.element;
    const { trail: where } = noted;
    if (where === null || where.screen !== screenShown() || (where.drawnIn !== null && !where.drawnIn.isConnected)) return home();
    const gone = partGone(where);
    if (gone !== null) {
      const from = cameFrom.get(gone);
      return usable(from) && from.closest(PARTS) !== null && from.closest('[aria-modal="true"]') === null ? from : home();
    }
    const near = placeNear(where);
    return near !== null ? near : home();
  };
  const give = (target) => {
    if (target && target !== doc.body) takeFocus(target);
  };
  const keep = () => {
    if (!astray) return;
    astray = false;
    const noted = last;
    if (holding || noted === null || usable(focusedControl(doc))) return;
    give(placeFor(noted));
  };
  const watchLoss = new win.MutationObserver(() => {
    if (astray || holding || last === null) return;
    const active = focusedControl(doc);
    if (usable(active) || (active !== null && active !== last.element) || doc.querySelector('[aria-modal="true"]') !== null) return;
    astray = true;
    afterSettling(clock ? clock.beforeNextKey(keep) : keep);
  });
  watchLoss.observe(doc.body, { childList: true, subtree: true, attributes: true, attributeFilter: ['disabled', 'hidden', 'inert'] });
  win.addEventListener('focusin', (event) => {
    enter(event.target);
    note(event.target);
  }, true);
  win.addEventListener('pointerdown', () => {
    last = null;
  }, true);
  // A key aimed at the control that has the keyboard: its place as it stands now.
  win.addEventListener('keydown', (event) => {
    if (last !== null && event.target === last.element) last.trail = trail(last.element);
  }, true);

  /** A press of Enter or Space taken: its key held against a second press (on its release, for Space, which presses on it). */
  let spaceOn = null; // the control Space went down on
  const onPress = (event) => {
    if (!clock || !presses(event) || event.repeat) return;
    const space = event.key !== 'Enter';
    if (event.type === 'keydown') {
      spaceOn = space ? event.target : null;
      if (space) return;
    } else if (!space || spaceOn !== event.target) {
      return;
    }
    const answer = clock.answeredBy(SAME_PRESS_MS);
    if (answer !== null && !(event.target instanceof win.Element && event.target.closest(HOLDS_NOTHING) !== null)) {
      clock.hold({ key: answer.key, until: answer.at, settle: SETTLE_MS, least: answer.at + PRESSED_TWICE_MS, mark: FOCUSED });
    }
  };
  if (clock) {
    win.addEventListener('keydown', onPress, true);
    win.addEventListener('keyup', onPress, true);
  }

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
    if (drawing) drawing.lift();
    drawing = null;
    if (focusedControl(doc) === null || (place !== null && !place.isConnected)) taken = true;
    // A spell begun with the focus on the page (at start-up, say) leaves it there.
    if (!released && place !== null && focusedControl(doc) === null) {
      give((usable(place) ? place : null) || found(lost) || found(aim) || placeFor({ element: place, trail: placeTrail }));
    }
    if (taken && !released && place !== null && clock) clock.hold({ until: clock.now() });
    holding = false;
    released = false;
    taken = false;
    place = null;
    placeTrail = null;
    aim = null;
    watch(null);
    listen(false);
  };

  return {
    begin() {
      const focused = focusedControl(doc);
      if (focused !== null) {
        place = focused;
        placeTrail = trail(focused);
        released = false;
        watch(place);
      }
      const answer = !holding && clock && focused !== null ? clock.answeredBy(SAME_PRESS_MS) : null;
      if (answer !== null && answer.target === focused) again = clock.hold({ key: answer.key, settle: SETTLE_MS, mark: FOCUSED });
      // Another spell begun before the keyboard's place was given back does not carry the hold on.
      drawing = null;
      if (!holding) {
        holding = true;
        listen(true);
      }
    },
    /**
     * The last command under way has answered: the hold of the key that began the spell counts
     * from now, and from when the keyboard's place is given back, once the answer is drawn.
     */
    answered() {
      if (again) again.lift();
      drawing = again;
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
