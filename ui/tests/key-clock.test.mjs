// The key clock's judgement of when a key was pressed, in node with a window of the test's own:
// the page's clock is the test's, and each key carries the moment an engine would give it. The
// cases are where the engine's moment cannot be taken as it stands: on another clock (WebKitGTK
// puts the X server's time on its own, tens of milliseconds to any distance off), jumping (the X
// clock wraps every 49.7 days), and keys handed over late.

import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { createKeyClock } from '../src/shell/key-clock.js';

/** A window whose clock the test sets (`at`), and a key given to it: whether the page dropped it. */
function fakeWindow() {
  const target = new EventTarget();
  const attributes = new Set();
  const win = {
    at: 1000,
    performance: { now: () => win.at },
    addEventListener: (...args) => target.addEventListener(...args),
    removeEventListener: (...args) => target.removeEventListener(...args),
    setTimeout: () => 0,
    clearTimeout: () => {},
    document: { documentElement: { toggleAttribute: (name, on) => (on ? attributes.add(name) : attributes.delete(name)) } },
    held: () => attributes.has('data-keys-held'),
  };
  /** Key `type` handed over now, pressed at `stamp` on the engine's clock: whether it was dropped. */
  win.key = (stamp, type = 'keydown') => {
    const event = new Event(type, { cancelable: true });
    Object.defineProperty(event, 'timeStamp', { value: stamp });
    target.dispatchEvent(event);
    return event.defaultPrevented;
  };
  return win;
}

// Each case: the engine's clock against the page's (`offset`, added to the page's moment), then
// keys given at page moments with the moment they were pressed.
const CASES = [
  { name: 'one clock', offset: 0 },
  { name: 'the engine\'s clock 5 s ahead', offset: 5000 },
  { name: 'the engine\'s clock 49.7 days behind (wrapped)', offset: -(2 ** 32) },
];

describe('the key clock judges a key by when it was pressed', () => {
  for (const c of CASES) {
    it(`drops a key pressed during a hold that arrives after it, and takes one pressed afterwards (${c.name})`, () => {
      const win = fakeWindow();
      const clock = createKeyClock(win);
      // A key handed over at once tells the distance between the clocks.
      assert.equal(win.key(win.at - 4 + c.offset), false);
      win.at = 2000;
      const hold = clock.hold();
      assert.equal(win.held(), true);
      win.at = 2100;
      hold.lift();
      assert.equal(win.held(), false);
      // Pressed at 2050, during the hold, handed over 2 s later.
      win.at = 4100;
      assert.equal(win.key(2050 + c.offset), true, 'the late key');
      assert.equal(win.key(2060 + c.offset, 'keyup'), true, 'its release');
      // Pressed at 4200, after the hold: taken, and the hold is over.
      win.at = 4210;
      assert.equal(win.key(4200 + c.offset), false, 'a key pressed afterwards');
      win.at = 4300;
      assert.equal(win.key(2070 + c.offset), false, 'a key arriving after one pressed later');
    });
  }

  it('takes a key whose moment its clock can no longer place (it jumped back) as pressed when it arrived', () => {
    const win = fakeWindow();
    const clock = createKeyClock(win);
    assert.equal(win.key(win.at - 3), false);
    win.at = 2000;
    clock.hold().lift(2100);
    // The engine's clock wraps: the moments it gives fall 49.7 days back.
    win.at = 2050;
    assert.equal(win.key(2049 - 2 ** 32), true, 'arriving before the hold\'s moment');
    win.at = 2200;
    assert.equal(win.key(2199 - 2 ** 32), false, 'arriving after it: never held for ever');
  });

  it('holds on after each key a settling hold drops, so that a burst of presses goes whole', () => {
    const win = fakeWindow();
    const clock = createKeyClock(win);
    win.at = 2000;
    clock.hold(2700, { again: 700 });
    // Return three times, half a second apart.
    for (const at of [2500, 3000, 3500]) {
      win.at = at;
      assert.equal(win.key(at), true, `the press at ${at}`);
    }
    assert.equal(win.held(), true);
    win.at = 4300;
    assert.equal(win.key(4300), false, 'a press after a pause');
  });
});
