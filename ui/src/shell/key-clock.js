// When a key was pressed, and the keys the page drops by that moment rather than by the moment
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
// A hold (`hold(until)`) drops every key pressed by `until`, on the page's clock, whenever it
// arrives: keydown, keypress and keyup, before anything else of the page sees them. A hold whose
// moment is not yet known (a request under way) holds every key until it is `lift`ed. A hold made
// `again` ms long holds on for that long after each key it drops (a burst of presses goes whole). A
// hold is
// over once a key pressed after its moment arrives (no later key can be pressed before), or when
// it is `cancel`led. While a key pressed now would be held, the document element carries the
// attribute `data-keys-held` (for tests, which wait until keys are taken again).

/** The keys whose delays set the distance between the clocks. */
const DELAYS = 64;
/** A key pressed longer than this before it arrives is taken to have been pressed as it arrived. */
const LONGEST_DELAY_MS = 10 * 60 * 1000;
const KEY_EVENTS = ['keydown', 'keypress', 'keyup'];

/** The key clock of one page: its listener is the first the page adds for keys, so that it sees every key. */
export function createKeyClock(win = window) {
  const delays = [];
  const holds = new Set();
  let marking = null; // the timer that marks the end of the holds

  /** Marks the document while a key pressed now would be held, until the holds' last moment. */
  const mark = () => {
    win.clearTimeout(marking);
    marking = null;
    const now = win.performance.now();
    const until = Math.max(-Infinity, ...Array.from(holds, (hold) => hold.until));
    win.document.documentElement.toggleAttribute('data-keys-held', until > now);
    if (until > now && Number.isFinite(until)) marking = win.setTimeout(mark, until - now + 1);
  };

  /** When `event`, arriving at `arrival` (the page's clock), was pressed. */
  const pressed = (event, arrival) => {
    const shift = delays.length > 0 ? Math.min(...delays) : arrival - event.timeStamp;
    const moment = Math.min(event.timeStamp + shift, arrival);
    return Number.isFinite(moment) && moment >= arrival - LONGEST_DELAY_MS ? moment : arrival;
  };

  const onKey = (event) => {
    const arrival = win.performance.now();
    if (Number.isFinite(event.timeStamp)) {
      delays.push(arrival - event.timeStamp);
      if (delays.length > DELAYS) delays.shift();
    }
    if (holds.size === 0) return;
    const moment = pressed(event, arrival);
    let held = false;
    for (const hold of holds) {
      if (moment > hold.until) {
        holds.delete(hold);
        continue;
      }
      held = true;
      if (event.type === 'keydown') hold.until = Math.max(hold.until, moment + hold.again);
    }
    mark();
    if (!held) return;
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
     * Drops every key pressed by `until` (default: until lifted), and with `again` every key pressed
     * within `again` ms after one it dropped. Answers the hold: `lift(at)` fixes its moment
     * (default now), `cancel()` ends it at once.
     */
    hold(until = Infinity, { again = 0 } = {}) {
      const hold = { until, again };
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
