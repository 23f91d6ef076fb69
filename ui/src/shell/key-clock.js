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
// - A hold `on` a control holds only the answering keys aimed at it (the same control pressed again
//   within its first moments after its own answer), never blind. A key that changes the text of
//   that control (a character, Backspace or Delete in a text field) once its moment is past ends
//   the hold: what the next Enter answers is what was typed, not the press before.
// - The release and the character of a key whose press was dropped are dropped with it, whenever
//   they come, so that no half of a dropped key acts (Space activates a button on its release).
//
// A hold is over once a key pressed after its last moment arrives (no later key can be pressed
// before), or when it is `cancel`led. While a key pressed now would be held, the person sees it: the
// element a hold marks (`mark`, a dialog box or the control pressed) carries `data-held`, which the
// stylesheet dims; and while any hold lasts, the document element carries `data-keys-held` (for
// tests, which wait until keys are taken again).

/**
 * How long what has just come up on the screen holds the keys that would answer it: the moment a
 * person needs to see it, the same as the program's own dialog windows take.
 */
export const SETTLE_MS = 700;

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

/**
 * Whether the key of `event` would answer or activate what has the focus: Enter (but a line break
 * in a text area), Escape, Space anywhere but in a text field, an access key (Alt and a character).
 * Every other key types into a field or moves the focus.
 */
export function answers(event) {
  const { key, target } = event;
  if (key === 'Enter') return !(target && typeof target.tagName === 'string' && target.tagName.toLowerCase() === 'textarea');
  if (key === 'Escape') return true;
  if (key === ' ' || event.code === 'Space') return !typesText(target);
  return Boolean(event.altKey) && !event.ctrlKey && !event.metaKey && typeof key === 'string' && key.length === 1;
}

/** Whether the key of `event` changes the text of the field it is aimed at: a character, Backspace or Delete. */
function edits(event) {
  if (!typesText(event.target) || event.ctrlKey || event.metaKey || event.altKey) return false;
  return (typeof event.key === 'string' && event.key.length === 1) || event.key === 'Backspace' || event.key === 'Delete';
}

/** The key clock of one page: its listener is the first the page adds for keys, so that it sees every key. */
export function createKeyClock(win = window) {
  const delays = [];
  const holds = new Set();
  const dropped = new Set(); // the keys whose press was dropped, until their release
  const marked = new Set(); // the elements carrying data-held
  let marking = null; // the timer that marks the end of the holds
  let lastAnswer = null; // {target, arrival, id} of the last answering key taken, until another key is pressed

  /** The last moment the hold holds anything: the end of its answering keys (a blind one's moment is before it). */
  const end = (hold) => Math.max(hold.until + hold.settle, hold.extended);

  /** Marks the document and the holds' elements while a key pressed now would be held, until the holds' last moment. */
  const mark = () => {
    win.clearTimeout(marking);
    marking = null;
    const now = win.performance.now();
    let next = Infinity;
    let page = false;
    const holding = new Set();
    for (const hold of holds) {
      const last = end(hold);
      if (last <= now) {
        if (last < now - LONGEST_DELAY_MS) holds.delete(hold);
        continue;
      }
      page = true;
      if (hold.mark) holding.add(hold.mark);
      next = Math.min(next, last);
    }
    win.document.documentElement.toggleAttribute('data-keys-held', page);
    for (const element of marked) if (!holding.has(element)) element.removeAttribute('data-held');
    for (const element of holding) if (!marked.has(element)) element.setAttribute('data-held', '');
    marked.clear();
    for (const element of holding) marked.add(element);
    if (Number.isFinite(next)) marking = win.setTimeout(mark, next - now + 1);
  };

  /** When `event`, arriving at `arrival` (the page's clock), was pressed. */
  const pressed = (event, arrival) => {
    const shift = delays.length > 0 ? Math.min(...delays) : arrival - event.timeStamp;
    const moment = Math.min(event.timeStamp + shift, arrival);
    return Number.isFinite(moment) && moment >= arrival - LONGEST_DELAY_MS ? moment : arrival;
  };

  /** Whether `hold` drops the key pressed at `moment`, answering or not, aimed at `target`; an answering key dropped holds it on. */
  const drops = (hold, moment, answering, target) => {
    if (hold.on !== null && hold.on !== target) return false;
    if (hold.blind && moment <= hold.until) {
      if (answering) hold.extended = Math.max(hold.extended, moment + hold.settle);
      return true;
    }
    if (!answering || moment > end(hold)) return false;
    hold.extended = Math.max(hold.extended, moment + hold.settle);
    return true;
  };

  const keyOf = (event) => `${event.code || ''}|${event.key || ''}`;

  const onKey = (event) => {
    const arrival = win.performance.now();
    if (Number.isFinite(event.timeStamp)) {
      delays.push(arrival - event.timeStamp);
      if (delays.length > DELAYS) delays.shift();
    }
    if (event.type !== 'keydown') {
      // The character or the release of a key: dropped with its press.
      const id = keyOf(event);
      if (!dropped.has(id)) {
        if (event.type === 'keyup' && answers(event)) lastAnswer = { target: event.target, arrival, id };
        return;
      }
      if (event.type === 'keyup') dropped.delete(id);
      event.preventDefault();
      event.stopImmediatePropagation();
      return;
    }
    const answering = answers(event);
    if (lastAnswer !== null && lastAnswer.id !== keyOf(event)) lastAnswer = null;
    let held = false;
    if (holds.size > 0) {
      const moment = pressed(event, arrival);
      for (const hold of holds) {
        if (drops(hold, moment, answering, event.target)) held = true;
        else if (moment > end(hold) && (hold.on === null || hold.on === event.target)) holds.delete(hold);
        else if (hold.on !== null && hold.on === event.target && moment > hold.until && edits(event)) holds.delete(hold);
      }
      mark();
    }
    if (!held) {
      dropped.delete(keyOf(event));
      if (answering) lastAnswer = { target: event.target, arrival, id: keyOf(event) };
      return;
    }
    dropped.add(keyOf(event));
    event.preventDefault();
    event.stopImmediatePropagation();
  };
  for (const type of KEY_EVENTS) win.addEventListener(type, onKey, true);

  return {
    /** The page's clock. */
    now: () => win.performance.now(),
    /** When the key of `event` was pressed, on the page's clock. */
    pressedAt: (event) => pressed(event, win.performance.now()),
    /**
     * The control the last answering key taken was aimed at, when no other key has been pressed
     * since and it arrived no more than `within` ms ago: the press that started what is now
     * beginning (the engine hands its press, its character and its release over one by one, which
     * a busy machine may hold apart); null otherwise.
     */
    answeredBy(within) {
      if (lastAnswer === null || win.performance.now() - lastAnswer.arrival > within) return null;
      return lastAnswer.target;
    },
    /**
     * Holds keys as the header says: every key pressed by `until` when `blind` (default: until
     * lifted), and the answering keys pressed within `settle` ms after it; only those aimed at `on`
     * when given; `mark` carries `data-held` meanwhile. Answers the hold: `lift(at)` fixes its
     * moment (default now), `cancel()` ends it at once.
     */
    hold({ until = Infinity, settle = 0, blind = true, on = null, mark: element = null } = {}) {
      const hold = { until, settle, blind: blind && on === null, on, mark: element, extended: -Infinity };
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
      holds.clear();
      mark();
    },
  };
}
