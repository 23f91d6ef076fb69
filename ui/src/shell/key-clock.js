// When a key was pressed, and the keys the page holds back by that moment rather than by the moment
// they arrive.
//
// An engine hands the page a key when the page can take it: keys typed while the page draws, or
// while the machine is busy elsewhere, arrive late, one after another in the order typed. Whether
// a key was typed while a request was under way, or before a dialog could be seen, is therefore a
// question of when it was pressed, which its event carries (`timeStamp`). Chromium gives that
// moment on the page's clock (`performance.now()`). WebKitGTK gives the window system's time of the
// key (the X server's milliseconds, 32 bits wide, so it wraps every 49.7 days of the machine's
// uptime) put on its own clock as though the two were one, which they are only roughly: tens of
// milliseconds either way, and nothing alike once the X clock has wrapped. So the moment a key was
// pressed is taken here as its `timeStamp` moved by the smallest delay seen among the last keys
// between a key's `timeStamp` and its arrival (a key handed over at once: no delay on one clock,
// the distance between the clocks on two), never after its arrival; and a moment still more than
// ten minutes before its arrival (the window system's clock jumped since the last keys) is taken as
// its arrival. A key judged wrongly by that is judged by its arrival, as it was before any of this.
//
// What is held, and why. A hold exists to stop a key that would answer something the person has
// not seen. So a hold has a moment (`until`): when what it waits for (a dialog, the answer of a
// request) is on the screen; not yet known (Infinity) while a request is under way.
//
// - A blind hold drops every key pressed by its moment, whenever it arrives: the key was typed
//   before there was anything to see.
// - After its moment, for `settle` ms, a hold holds only the keys that would answer or activate
//   (`answers`: Enter, Escape, Space on anything but a text field, an access key with Alt): each
//   one it drops holds on for `settle` ms more from its own press, so a burst of presses goes whole.
//   Keys that type into a field or move the focus (letters, digits, Backspace, Tab, the arrows) are
//   taken at once where the focus is, and never hold anything on: a person typing a name or moving
//   through a dialog loses nothing.
// - A hold of a `key` holds only that key pressed again, wherever the keyboard is by then (the
//   second press of a key that pressed a control, which may have moved the keyboard: onto the
//   control that took the pressed one's place, into a form or a dialog it brought up), never blind,
//   and whatever the key would do there (Space in a text field too), for `settle` ms after its
//   moment and in any case until `least`. Once the person has typed or moved the focus after its
//   moment (`turns`: a character, Backspace, Delete, Tab, an arrow, Home, End, a page key), a key
//   taken and not dropped by any part of the page (`drop`), or has pressed the pointer, the hold
//   is over: the next press is the person's next action. It marks the control that has the
//   keyboard (FOCUSED), or for a text field the submit button Enter there would press.
// - The release and the character of a key whose press was dropped are dropped with it, whenever
//   they come, so that no half of a dropped key acts (Space activates a button on its release).
//
// What a field holds changed by the person is their next action, however it came: typed, or with
// no key that types (Ctrl+V or Shift+Insert, Ctrl+X, Ctrl+Z, the context menu, the middle button,
// a drop, an input method's commit, autofill), each of which the engine tells by an `input` event
// on the field. The rule: a Return is never dropped as the second press of the one that submitted
// a field or form whose values now differ from what that submission sent. So
//
// - a change of a text field's value or of a list's choice ends every hold of a key (the second
//   press of the one that submitted), whenever it comes, also while the submission's request is
//   under way; a box or a radio button changed by a key ends the holds of the other keys (its own
//   key is the press itself);
// - a change that no key that types made (`keying` below: the key being handled when it came is
//   not one that types) ends the first moments of every other hold whose moment came before it:
//   the person has seen what the hold waited for, and chose to change a value in it. Typing alone
//   does not end them, so that a letter typed ahead into a dialog that has just come up does not
//   let the Return after it answer the dialog. This is the one exception to the rule above: a
//   value typed into a dialog and its Return within its first moments (after it, or the answer of
//   its own request, is drawn) are held, the value kept for the next Return; a number typed into
//   Move to number… just after its refusal is one. Nothing tells a typed correction from keys
//   typed ahead by their moments alone;
// - a key an input method is composing (`Process`, or marked `isComposing`) is never held: it
//   belongs to a text being written, and its Return commits that text rather than answering.
//
// It assumes that the engine tells every change of a field by `input` (the engines do, for each
// way above) and that the change a key makes comes while that key is being handled (from its press
// until its release has been), which is how a change made by no key is told apart.
//
// Every key press the page drops is told, with why, as the event KEY_DROPPED on the document (its
// `detail` a line of text: the key, when it was pressed, when it arrived, the engine's own moment
// and the distance between the clocks taken, and the hold or the part of the page that dropped
// it), so that a log of a run in the real window shows whether a key the person pressed was
// dropped as pressed before what a hold waited for, or on a moment misjudged.
//
// A hold is over once a key pressed after its last moment arrives (no later key can be pressed
// before), or when it is `cancel`led. While a key pressed now would be held, the person sees it:
// the element a hold marks (`mark`, a dialog box, or the control that has the keyboard) carries
// `data-held`, which the stylesheet dims; and while any hold lasts, the document element carries
// `data-keys-held` (for tests, which wait until keys are taken again).

/**
 * How long what has just come up on the screen holds the keys that would answer it: the moment a
 * person needs to see it, the same as the program's own dialog windows take.
 */
export const SETTLE_MS = 700;

/**
 * How soon after an answering key what it began begins, for it to count as begun by that key: a
 * command's spell or a dialog begins in the handler of the key's own click or submission, which a
 * busy machine may run a while after the key's press (no other key, no pointer press meanwhile).
 */
export const SAME_PRESS_MS = 2000;

/**
 * How long after a key's press the same key pressed again is a second press of it, whatever the
 * page has drawn meanwhile: a hurried person presses a key twice up to 800 ms apart.
 */
export const PRESSED_TWICE_MS = 1000;

/** The `mark` of a hold that marks whatever control has the keyboard while it lasts. */
export const FOCUSED = 'focused';

/** The event that tells a key press dropped (the header). */
export const KEY_DROPPED = 'brenmoor-key-dropped';

/** The keys whose delays set the distance between the clocks. */
const DELAYS = 64;
/** A key pressed longer than this before it arrives is taken to have been pressed as it arrived. */
const LONGEST_DELAY_MS = 10 * 60 * 1000;
const KEY_EVENTS = ['keydown', 'keypress', 'keyup'];
const TEXT_INPUTS = new Set(['text', 'search', 'number', 'email', 'tel', 'url', 'password', 'date', 'time', 'datetime-local', 'month', 'week']);

/** Whether `element` takes typed text, so that Space types a space there. */
function typesText(element) {
  if (!element || typeof element.tagName !== 'string') return false;
  const tag = element.tagName.toLowerCase();
  if (tag === 'textarea') return true;
  if (tag === 'input') return TEXT_INPUTS.has((element.type || 'text').toLowerCase());
  return element.isContentEditable === true;
}

/** Whether the key of `event` is one an input method is composing text with. */
export function composing(event) {
  return event.isComposing === true || event.key === 'Process' || event.keyCode === 229;
}

/** Whether `element` holds a value a person edits: a text field or a list (not a box or a radio button, which a press toggles). */
function editable(element) {
  return typesText(element) || (Boolean(element) && typeof element.tagName === 'string' && element.tagName.toLowerCase() === 'select');
}

/**
 * Whether the key of `event` would answer or activate what has the focus: Enter (but a line break
 * in a text area), Escape, Space anywhere but in a text field, an access key (Alt and a character).
 * Every other key types into a field or moves the focus, as does every key an input method is
 * composing with.
 */
export function answers(event) {
  const { key, target } = event;
  if (composing(event)) return false;
  if (key === 'Enter') return !(target && typeof target.tagName === 'string' && target.tagName.toLowerCase() === 'textarea');
  if (key === 'Escape') return true;
  if (key === ' ' || event.code === 'Space') return !typesText(target);
  return Boolean(event.altKey) && !event.ctrlKey && !event.metaKey && typeof key === 'string' && key.length === 1;
}

const MOVES = new Set(['Tab', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Home', 'End', 'PageUp', 'PageDown']);

/**
 * Whether the key of `event` types (a character, Backspace, Delete) or moves the focus or the
 * choice (Tab and Shift+Tab, which WebKitGTK hands over as "Unidentified" with the code Tab, the
 * arrows, Home, End, the page keys): what a person does between two actions. Answering keys, keys
 * with Ctrl or the Meta key (Ctrl+A) and modifiers alone are not.
 */
export function turns(event) {
  if (composing(event)) return true;
  if (answers(event) || event.ctrlKey || event.metaKey) return false;
  const { key } = event;
  if (MOVES.has(key) || event.code === 'Tab' || event.keyCode === 9) return true;
  if (event.altKey) return false;
  return (typeof key === 'string' && key.length === 1) || key === 'Backspace' || key === 'Delete';
}

/**
 * The element that shows a key held on the control that has the keyboard (`focused`): the control
 * itself, or for a text field the button that Enter there would press, its form's submit button.
 */
function shownHeld(focused, doc) {
  if (!focused || focused === doc.body) return null;
  if (typesText(focused) && focused.form) return focused.form.querySelector('button[type="submit"], input[type="submit"]') || focused;
  return focused;
}

/** The key clock of one page: its listener is the first the page adds for keys, so that it sees every key. */
export function createKeyClock(win = window) {
  const delays = [];
  const holds = new Set();
  const dropped = new Set(); // the keys whose press was dropped, until their release
  const marked = new Set(); // the elements carrying data-held
  let marking = null; // the timer that marks the end of the holds
  let lastAnswer = null; // {target, arrival, id, moment} of the last answering key taken, until another key or a pointer press
  const thrown = new WeakSet(); // the key events another part of the page dropped (`drop`)
  let turning = null; // {event, moment}: the last key that types or moves the focus, until judged taken or not
  let keying = null; // {event, moment}: the key being handled, from its press taken until its release has been

  /** The last moment the hold holds anything: the end of its answering keys (a blind one's moment is before it), never before `least`. */
  const end = (hold) => Math.max(hold.until + hold.settle, hold.extended, hold.least);

  /** Marks the document and the holds' elements while a key pressed now would be held, until the holds' last moment. */
  const mark = () => {
    win.clearTimeout(marking);
    marking = null;
    const now = win.performance.now();
    let next = Infinity;
    let page = false;
    const holding = new Set();
    const focused = win.document.activeElement;
    for (const hold of holds) {
      const last = end(hold);
      if (last <= now) {
        if (last < now - LONGEST_DELAY_MS) holds.delete(hold);
        continue;
      }
      page = true;
      const element = hold.mark === FOCUSED ? shownHeld(focused, win.document) : hold.mark;
      if (element) holding.add(element);
      next = Math.min(next, last);
    }
    win.document.documentElement.toggleAttribute('data-keys-held', page);
    for (const element of marked) if (!holding.has(element)) element.removeAttribute('data-held');
    for (const element of holding) if (!marked.has(element)) element.setAttribute('data-held', '');
    marked.clear();
    for (const element of holding) marked.add(element);
    if (Number.isFinite(next)) marking = win.setTimeout(mark, next - now + 1);
  };

  /** The distance between the engine's clock and the page's, as the last keys tell it. */
  const distance = (event, arrival) => (delays.length > 0 ? Math.min(...delays) : arrival - event.timeStamp);
  /** When `event`, arriving at `arrival` (the page's clock), was pressed. */
  const pressed = (event, arrival) => {
    const shift = distance(event, arrival);
    const moment = Math.min(event.timeStamp + shift, arrival);
    return Number.isFinite(moment) && moment >= arrival - LONGEST_DELAY_MS ? moment : arrival;
  };

  /**
   * Whether `hold` drops the key `id` pressed at `moment`, answering or not; an answering key (or
   * the key a hold is of) dropped holds it on.
   */
  const drops = (hold, moment, answering, id) => {
    if (hold.key !== null) {
      if (hold.key !== id || moment > end(hold)) return false;
      hold.extended = Math.max(hold.extended, moment + hold.settle);
      return true;
    }
    if (hold.blind && moment <= hold.until) {
      if (answering) hold.extended = Math.max(hold.extended, moment + hold.settle);
      return true;
    }
    if (!answering || moment > end(hold)) return false;
    hold.extended = Math.max(hold.extended, moment + hold.settle);
    return true;
  };

  const keyOf = (event) => `${event.code || ''}|${event.key || ''}`;

  /** Tells the press of `event` dropped, by `why` (the header). */
  const tell = (event, why) => {
    const { document: doc, CustomEvent: Told } = win;
    if (typeof Told !== 'function' || typeof doc.dispatchEvent !== 'function') return;
    const arrival = win.performance.now();
    const at = (value) => (Number.isFinite(value) ? value.toFixed(1) : String(value));
    const detail = `${event.key === ' ' ? 'Space' : event.key} pressed ${at(pressed(event, arrival))} arrived ${at(arrival)}`
      + ` stamp ${at(event.timeStamp)} distance ${at(distance(event, arrival))} by ${why}`;
    doc.dispatchEvent(new Told(KEY_DROPPED, { detail }));
  };
  /** A hold as the record names it. */
  const named = (hold) => `${hold.key !== null ? `the hold of ${hold.key}` : hold.blind ? 'a blind hold' : 'a hold'} until ${hold.until.toFixed(1)} to ${end(hold).toFixed(1)}`;

  /** The holds of a key whose moment came by `at` are over: the person has done something else since. */
  const endKeyHolds = (at) => {
    let ended = false;
    for (const hold of holds) {
      if (hold.key !== null && hold.until < at) {
        holds.delete(hold);
        ended = true;
      }
    }
    if (ended) mark();
  };

  /** The last key that types or moves the focus, once its handling is over: taken, it ends the holds of a key whose moment came before its press. */
  const judgeTurn = () => {
    const last = turning;
    turning = null;
    if (last !== null && !thrown.has(last.event)) endKeyHolds(last.moment);
  };

  const before = new Set(); // what is to be done before the next key is judged (`beforeNextKey`)
  const runBefore = () => {
    for (const task of [...before]) {
      before.delete(task);
      task();
    }
  };

  const onKey = (event) => {
    const arrival = win.performance.now();
    if (event.type === 'keydown') {
      runBefore();
      judgeTurn();
    }
    if (Number.isFinite(event.timeStamp)) {
      delays.push(arrival - event.timeStamp);
      if (delays.length > DELAYS) delays.shift();
    }
    if (event.type !== 'keydown') {
      // The character or the release of a key: dropped with its press.
      const id = keyOf(event);
      // A key's release may still change a value as it acts (Space toggles a box on it): the key
      // is done with once the release has been handled.
      if (event.type === 'keyup' && keying !== null && keyOf(keying.event) === id) {
        const done = keying;
        win.setTimeout(() => {
          if (keying === done) keying = null;
        }, 0);
      }
      if (!dropped.has(id)) {
        if (event.type === 'keyup' && answers(event)) lastAnswer = { target: event.target, arrival, id, moment: pressed(event, arrival) };
        return;
      }
      if (event.type === 'keyup') dropped.delete(id);
      event.preventDefault();
      event.stopImmediatePropagation();
      return;
    }
    const answering = answers(event);
    const id = keyOf(event);
    if (lastAnswer !== null && lastAnswer.id !== id) lastAnswer = null;
    const moment = pressed(event, arrival);
    keying = null;
    let held = null;
    // A key an input method composes with is part of the text being written: never held.
    if (holds.size > 0 && !composing(event)) {
      for (const hold of holds) {
        if (drops(hold, moment, answering, id)) held ??= named(hold);
        else if (moment > end(hold)) holds.delete(hold);
      }
      mark();
    }
    if (held === null) {
      dropped.delete(id);
      keying = { event, moment };
      if (answering) lastAnswer = { target: event.target, arrival, id, moment };
      if (turns(event)) {
        const candidate = { event, moment };
        turning = candidate;
        // Judged once every part of the page has handled it (or by the next key, whichever comes first).
        win.setTimeout(() => {
          if (turning === candidate) judgeTurn();
        }, 0);
      }
      return;
    }
    dropped.add(id);
    event.preventDefault();
    event.stopImmediatePropagation();
    tell(event, held);
  };
  /**
   * A value changed in a field (the header): the person's next action. Ends the holds of a key
   * (but that of the key making the change, on a box or a radio button), and, when no key that
   * types made it, the first moments of the holds whose moment came before it.
   */
  const onInput = (event) => {
    const target = event.target;
    const by = keying === null ? null : keyOf(keying.event);
    const typed = keying !== null && turns(keying.event);
    // Made now: a key pressed before a hold's moment that arrives after it is dropped, and changes nothing.
    const moment = win.performance.now();
    lastAnswer = null;
    let ended = false;
    for (const hold of holds) {
      if (hold.key !== null) {
        if (editable(target) || hold.key !== by) {
          holds.delete(hold);
          ended = true;
        }
      } else if (!typed && hold.until <= moment && end(hold) > hold.until) {
        // Its first moments are over; a key pressed before its moment is still dropped.
        hold.settle = 0;
        hold.extended = -Infinity;
        hold.least = -Infinity;
        ended = true;
      }
    }
    if (ended) mark();
  };
  /** A pointer press: what a key began is over, and the next key begins anew. */
  const onPointer = () => {
    lastAnswer = null;
    keying = null;
    for (const hold of holds) if (hold.key !== null) holds.delete(hold);
    mark();
  };
  /** The keyboard moved: a hold that marks the control having it marks the new one. */
  const onFocus = () => {
    for (const hold of holds) {
      if (hold.mark === FOCUSED) {
        mark();
        return;
      }
    }
  };
  for (const type of KEY_EVENTS) win.addEventListener(type, onKey, true);
  win.addEventListener('input', onInput, true);
  win.addEventListener('pointerdown', onPointer, true);
  win.addEventListener('focusin', onFocus, true);

  return {
    /** The page's clock. */
    now: () => win.performance.now(),
    /** When the key of `event` was pressed, on the page's clock. */
    pressedAt: (event) => pressed(event, win.performance.now()),
    /**
     * The last answering key taken, {target: the control it was aimed at, key: which key, at: when
     * it was pressed (its release, for a key handed over as it comes up)}, when no
     * other key and no pointer press has come since and it arrived no more than `within` ms ago:
     * the press that started what is now beginning (the engine hands its press, its character and
     * its release over one by one, which a busy machine may hold apart); null otherwise.
     */
    answeredBy(within) {
      if (lastAnswer === null || win.performance.now() - lastAnswer.arrival > within) return null;
      return { target: lastAnswer.target, key: lastAnswer.id, at: lastAnswer.moment };
    },
    /**
     * Runs `task` before the next key is judged, unless it has run by then: what a key did is
     * looked at once the page has handled it, which may be after the next key has arrived. Answers
     * a function that runs it now, if it has not run yet.
     */
    beforeNextKey(task) {
      before.add(task);
      return () => {
        if (before.delete(task)) task();
      };
    },
    /**
     * Drops the key of `event` for another part of the page (the focus keeper, the dialog layer),
     * `why` naming it: it acts nowhere and, typing or moving nothing, ends no hold of a key.
     */
    drop(event, why = 'another part of the page') {
      thrown.add(event);
      event.preventDefault();
      event.stopImmediatePropagation();
      if (event.type === 'keydown') tell(event, why);
    },
    /**
     * Holds keys as the header says: every key pressed by `until` when `blind` (default: until
     * lifted), and the answering keys pressed within `settle` ms after it, and in any case until
     * `least`; only the presses of `key` (an answer of `answeredBy`), wherever they are aimed,
     * when given. `mark` carries
     * `data-held` meanwhile (FOCUSED: whatever control has the keyboard). Answers the hold:
     * `lift(at)` fixes its moment (default now), `cancel()` ends it at once.
     */
    hold({ until = Infinity, settle = 0, blind = true, key = null, least = -Infinity, mark: element = null } = {}) {
      const hold = { until, settle, blind: blind && key === null, key, least, mark: element, extended: -Infinity };
      holds.add(hold);
      mark();
      return {
        lift(at = win.performance.now()) {
          hold.until = at;
          mark();
        },
        cancel() {
          holds.delete(hold);
          mark();
        },
      };
    },
    stop() {
      for (const type of KEY_EVENTS) win.removeEventListener(type, onKey, true);
      win.removeEventListener('input', onInput, true);
      win.removeEventListener('pointerdown', onPointer, true);
      win.removeEventListener('focusin', onFocus, true);
      holds.clear();
      before.clear();
      mark();
    },
  };
}
