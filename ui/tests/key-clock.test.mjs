// The key clock's judgement of when a key was pressed, in node with a window of the test's own:
// the page's clock is the test's, and each key carries the moment an engine would give it. The
// cases are where the engine's moment cannot be taken as it stands: on another clock (WebKitGTK
// puts the X server's time on its own, tens of milliseconds to any distance off), jumping (the X
// clock wraps every 49.7 days), and keys handed over late.

import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { FOCUSED, createKeyClock } from '../src/shell/key-clock.js';

/** Fake elements a key is aimed at: a button, a text field, and another button. */
function element(tagName, type = '') {
  const attributes = new Set();
  return {
    tagName,
    type,
    setAttribute: (name) => attributes.add(name),
    removeAttribute: (name) => attributes.delete(name),
    held: () => attributes.has('data-held'),
  };
}
const BUTTON = element('BUTTON');
const FIELD = element('INPUT', 'text');
const OTHER = element('BUTTON');
const LIST = element('SELECT');
const BOX = element('INPUT', 'checkbox');

/** A window whose clock the test sets (`at`), and a key given to it: whether the page dropped it. */
function fakeWindow() {
  const target = new EventTarget();
  const attributes = new Set();
  const win = {
    at: 1000,
    performance: { now: () => win.at },
    addEventListener: (...args) => target.addEventListener(...args),
    removeEventListener: (...args) => target.removeEventListener(...args),
    // What the page runs once a task is over: run when a key has been handled (`press`, `input`).
    tasks: [],
    setTimeout: (task) => win.tasks.push(task),
    clearTimeout: () => {},
    flush: () => {
      for (const task of win.tasks.splice(0)) task();
    },
    document: { body: null, activeElement: null, documentElement: { toggleAttribute: (name, on) => (on ? attributes.add(name) : attributes.delete(name)) } },
    held: () => attributes.has('data-keys-held'),
    dispatchEvent: (event) => target.dispatchEvent(event),
  };
  /**
   * Key `type` handed over now, pressed at `stamp` on the engine's clock, aimed at `at` (a fake
   * element): whether it was dropped. Enter unless `key` says otherwise.
   */
  win.key = (stamp, type = 'keydown', { key = 'Enter', code = key, at = BUTTON, altKey = false, ctrlKey = false, shiftKey = false, isComposing = false } = {}) => {
    const event = new Event(type, { cancelable: true });
    Object.defineProperty(event, 'timeStamp', { value: stamp });
    for (const [name, value] of Object.entries({ key, code, altKey, ctrlKey, shiftKey, isComposing, metaKey: false })) Object.defineProperty(event, name, { value });
    Object.defineProperty(event, 'target', { value: at });
    target.dispatchEvent(event);
    return event.defaultPrevented;
  };
  /**
   * Press and release of `key` at `stamp`: whether each was dropped. `changes` (an element) is
   * changed by the key as it acts, unless the key was dropped: on its press, or on its release for
   * a box.
   */
  win.press = (stamp, { changes = null, ...options } = {}) => {
    const down = win.key(stamp, 'keydown', options);
    if (changes && !down && changes !== BOX) win.input(changes);
    const up = win.key(stamp, 'keyup', options);
    if (changes && !up && changes === BOX) win.input(changes);
    win.flush();
    return [down, up];
  };
  /** The value of `at` changed (an `input` event), by the key being handled or by none. */
  win.input = (at) => {
    const event = new Event('input');
    Object.defineProperty(event, 'target', { value: at });
    target.dispatchEvent(event);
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

  it('holds on after each answering key a settling hold drops, so that a burst of presses goes whole', () => {
    const win = fakeWindow();
    const clock = createKeyClock(win);
    win.at = 2000;
    clock.hold({ until: 2000, settle: 700 });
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

describe('a hold takes what a person types once there is something to see, and holds only what would answer it', () => {
  // Each key: [what, options, pressed at]; the hold: blind until 2000, answering keys held 700 ms after.
  const KEYS = [
    ['Return typed ahead', { key: 'Enter' }, 1900, true],
    ['a letter typed ahead', { key: 'a', at: FIELD }, 1950, true],
    ['a letter once shown', { key: 'a', at: FIELD }, 2010, false],
    ['Backspace once shown', { key: 'Backspace', at: FIELD }, 2020, false],
    ['Tab once shown', { key: 'Tab' }, 2030, false],
    ['an arrow once shown', { key: 'ArrowDown' }, 2040, false],
    ['Space in a text field', { key: ' ', code: 'Space', at: FIELD }, 2050, false],
    ['Space on a button', { key: ' ', code: 'Space' }, 2060, true],
    ['Escape', { key: 'Escape' }, 2070, true],
    ['an access key', { key: 'o', altKey: true }, 2080, true],
    ['Return in its first moments', { key: 'Enter', at: FIELD }, 2600, true],
  ];
  for (const [what, options, pressed, dropped] of KEYS) {
    it(`${dropped ? 'drops' : 'takes'} ${what}`, () => {
      const win = fakeWindow();
      const clock = createKeyClock(win);
      // A key handed over at once tells the distance between the clocks, so that a key is late.
      win.key(win.at - 4, 'keydown', { key: 'Shift' });
      clock.hold({ until: 2000, settle: 700 });
      win.at = 2100;
      assert.deepEqual(win.press(pressed, options), [dropped, dropped]);
    });
  }

  it('lets typing at any pace through without holding on, and holds Return until a pause once seen', () => {
    const win = fakeWindow();
    const clock = createKeyClock(win);
    clock.hold({ until: 2000, settle: 700 });
    // Eight letters from 100 ms on, 60 ms apart: none held, and the hold ends at 2700 all the same.
    for (let i = 0; i < 8; i += 1) {
      win.at = 2100 + i * 60;
      assert.deepEqual(win.press(win.at, { key: 'abcdefgh'[i], at: FIELD }), [false, false], `letter ${i + 1}`);
    }
    win.at = 2650;
    assert.equal(win.held(), true);
    assert.deepEqual(win.press(2650, { key: 'Enter', at: FIELD }), [true, true], 'Return before the first moments end');
    win.at = 3300;
    assert.deepEqual(win.press(3300, { key: 'Enter', at: FIELD }), [true, true], 'Return held on by the one before');
    win.at = 4100;
    assert.deepEqual(win.press(4100, { key: 'Enter', at: FIELD }), [false, false], 'Return after a pause');
  });

  it('holds every key while what it waits for is not yet shown, and only answering keys once it is', () => {
    const win = fakeWindow();
    const clock = createKeyClock(win);
    const hold = clock.hold({ settle: 700 });
    win.at = 5000;
    assert.deepEqual(win.press(5000, { key: 'Tab' }), [true, true], 'Tab while under way');
    hold.lift(5100);
    win.at = 5200;
    assert.deepEqual(win.press(5200, { key: 'Tab' }), [false, false], 'Tab once shown');
    assert.deepEqual(win.press(5210), [true, true], 'Return once shown');
  });

  it('holds the key it is of pressed again wherever it is aimed, and marks the control that has the keyboard', () => {
    const win = fakeWindow();
    const clock = createKeyClock(win);
    win.document.activeElement = BUTTON;
    win.at = 2000;
    const hold = clock.hold({ key: 'Enter|Enter', settle: 700, mark: FOCUSED });
    assert.equal(BUTTON.held(), true);
    assert.deepEqual(win.press(2010), [true, true], 'Return while the answer is on its way');
    win.at = 2040;
    hold.lift();
    // The answer took the pressed button away and put the keyboard on another one.
    win.document.activeElement = OTHER;
    win.dispatchEvent(new Event('focusin'));
    assert.equal(OTHER.held(), true, 'the control that has the keyboard is marked');
    win.at = 2300;
    assert.deepEqual(win.press(2300, { key: 'Enter', at: OTHER }), [true, true], 'Return on the control that took its place');
    assert.deepEqual(win.press(2310, { key: 'Enter', at: FIELD }), [true, true], 'Return in a field it brought up');
    assert.deepEqual(win.press(2320, { key: ' ', code: 'Space', at: OTHER }), [false, false], 'Space, another key');
    win.at = 2900;
    assert.deepEqual(win.press(2900, { key: 'Enter', at: OTHER }), [true, true], 'held on by the press at 2310');
    win.at = 3700;
    assert.deepEqual(win.press(3700, { key: 'Enter', at: OTHER }), [false, false], 'after a pause');
    assert.equal(OTHER.held(), false);
  });

  it('holds the key it is of at least until its least moment, however soon its own moment was', () => {
    const win = fakeWindow();
    const clock = createKeyClock(win);
    // A press at 2000 whose answer was drawn at once: the second press up to 1 s after it is held.
    clock.hold({ key: 'Enter|Enter', until: 2000, settle: 700, least: 3000, mark: FOCUSED });
    win.at = 2850;
    assert.deepEqual(win.press(2850, { at: OTHER }), [true, true], 'Return 850 ms after the press');
    // Held on by that press for its own 700 ms.
    win.at = 3400;
    assert.deepEqual(win.press(3400, { at: OTHER }), [true, true], 'Return 550 ms after the one held');
    win.at = 4200;
    assert.deepEqual(win.press(4200, { at: OTHER }), [false, false], 'after a pause');
  });

  it('ends the hold of a key once the person has typed or moved the focus after its moment, and only then', () => {
    // Enter pressed, the answer shown at 2040; then what the person does, and Enter.
    const cases = [
      { name: 'a letter typed', keys: [{ key: 'k', at: FIELD }], enter: false },
      { name: 'Backspace', keys: [{ key: 'Backspace', at: FIELD }], enter: false },
      { name: 'a space in a text field', keys: [{ key: ' ', code: 'Space', at: FIELD }], enter: false },
      { name: 'a letter typed into another field', keys: [{ key: 'k', at: element('INPUT', 'text') }], enter: false },
      { name: 'a letter on a list', keys: [{ key: 'w', at: element('SELECT') }], enter: false },
      { name: 'Tab', keys: [{ key: 'Tab' }], enter: false },
      { name: 'Shift+Tab as WebKitGTK hands it over', keys: [{ key: 'Unidentified', code: 'Tab' }], enter: false },
      { name: 'an arrow', keys: [{ key: 'ArrowDown' }], enter: false },
      { name: 'a pointer press', keys: [], pointer: true, enter: false },
      // Handed over late: Shift, handed over at once, sets the clocks' distance.
      { name: 'a letter pressed while the request was under way', keys: [{ key: 'Shift' }, { key: 'k', at: FIELD, stamp: 2020 }], enter: true },
      { name: 'Ctrl+A', keys: [{ key: 'a', ctrlKey: true, at: FIELD }], enter: true },
      { name: 'Shift alone', keys: [{ key: 'Shift' }], enter: true },
      { name: 'Tab dropped by another part of the page', keys: [{ key: 'Tab', thrown: true }], enter: true },
    ];
    for (const c of cases) {
      const win = fakeWindow();
      const clock = createKeyClock(win);
      win.at = 2000;
      const hold = clock.hold({ key: 'Enter|Enter', settle: 700, mark: FOCUSED });
      win.at = 2040;
      hold.lift();
      let at = 2100;
      for (const { stamp = at, thrown = false, ...key } of c.keys) {
        win.at = at;
        const drop = (event) => clock.drop(event);
        if (thrown) win.addEventListener('keydown', drop, true);
        assert.deepEqual(win.press(stamp, key), [thrown, false], `${c.name}: the key itself is ${thrown ? 'dropped' : 'taken'}`);
        if (thrown) win.removeEventListener('keydown', drop, true);
        at += 60;
      }
      if (c.pointer) win.dispatchEvent(new Event('pointerdown'));
      win.at = at;
      assert.deepEqual(win.press(at, { at: OTHER })[0], c.enter, `${c.name}: Enter at ${at} ${c.enter ? 'held' : 'taken'}`);
    }
  });

  it('drops the release of a key whose press it dropped, also once the hold is over', () => {
    const win = fakeWindow();
    const clock = createKeyClock(win);
    clock.hold({ until: 2000, settle: 700 });
    win.at = 2500;
    assert.equal(win.key(2500, 'keydown', { key: ' ', code: 'Space' }), true);
    win.at = 4000;
    assert.equal(win.key(4000, 'keyup', { key: ' ', code: 'Space' }), true, 'its release');
    assert.equal(win.key(4000, 'keyup', { key: 'a', at: FIELD }), false, 'the release of a key taken');
  });
});

describe('a value the person changed, however it came, is their next action', () => {
  // The second press of Enter: held from its press at 2000 until its least moment 3000. Then what
  // the person does at 2100 (or while the press's request is under way, `underWay`), then Enter.
  const PASTE = { key: 'v', ctrlKey: true, at: FIELD, changes: FIELD };
  const CASES = [
    { name: 'Ctrl+V into the field', steps: [PASTE], enter: false },
    { name: 'Shift+Insert into the field', steps: [{ key: 'Insert', shiftKey: true, at: FIELD, changes: FIELD }], enter: false },
    { name: 'Ctrl+Z in the field', steps: [{ key: 'z', ctrlKey: true, at: FIELD, changes: FIELD }], enter: false },
    { name: 'a change by no key (the middle button, a drop, autofill, an input method\'s commit)', steps: [{ input: FIELD }], enter: false },
    { name: 'another choice of a list from its menu', steps: [{ input: LIST }], enter: false },
    { name: 'a box toggled by Space', steps: [{ key: ' ', code: 'Space', at: BOX, changes: BOX }], enter: false },
    { name: 'Ctrl+V while the request is under way', steps: [PASTE], underWay: true, enter: false },
    { name: 'a letter typed into the field while the request is under way', steps: [{ key: 'k', at: FIELD, changes: FIELD }], underWay: true, enter: false },
    { name: 'a key typed while the request is under way that changes nothing', steps: [{ key: 'k' }], underWay: true, enter: true },
    { name: 'Ctrl+A, which changes nothing', steps: [{ key: 'a', ctrlKey: true, at: FIELD }], enter: true },
    { name: 'Ctrl+V on a button, which changes nothing', steps: [{ key: 'v', ctrlKey: true }], enter: true },
  ];
  for (const c of CASES) {
    it(`${c.enter ? 'still holds' : 'ends the hold of'} Enter after ${c.name}`, () => {
      const win = fakeWindow();
      const clock = createKeyClock(win);
      win.at = 2000;
      const hold = c.underWay
        ? clock.hold({ key: 'Enter|Enter', settle: 700, mark: FOCUSED })
        : clock.hold({ key: 'Enter|Enter', until: 2000, settle: 700, least: 3000, mark: FOCUSED });
      win.at = 2100;
      for (const { input, ...step } of c.steps) {
        if (input) win.input(input);
        else assert.deepEqual(win.press(win.at, step), [false, false], `${c.name}: taken itself`);
      }
      win.at = 2200;
      if (c.underWay) hold.lift();
      win.at = 2300;
      assert.deepEqual(win.press(2300, { at: FIELD })[0], c.enter, `${c.name}: Enter at 2300 ${c.enter ? 'held' : 'taken'}`);
    });
  }

  it('keeps the hold of Space on the box it toggles, and of another key the change came by', () => {
    const win = fakeWindow();
    const clock = createKeyClock(win);
    win.at = 2000;
    // Space went down and up on the box; its hold begins as it comes up, before the box changes.
    win.key(2000, 'keydown', { key: ' ', code: 'Space', at: BOX });
    clock.hold({ key: 'Space| ', until: 2000, settle: 700, least: 3000, mark: FOCUSED });
    win.key(2000, 'keyup', { key: ' ', code: 'Space', at: BOX });
    win.input(BOX);
    win.flush();
    win.at = 2300;
    assert.deepEqual(win.press(2300, { key: ' ', code: 'Space', at: BOX }), [true, true], 'Space again on the box');
  });

  it('ends the first moments of a dialog only for a change no key that types made, once the dialog is shown', () => {
    // A dialog shown at 2000, its answering keys held 700 ms; the change at 2100, Enter at 2300.
    const cases = [
      { name: 'Ctrl+V into its field', step: PASTE, enter: false },
      { name: 'a change by no key', input: FIELD, enter: false },
      { name: 'a letter typed ahead into its field', step: { key: 'k', at: FIELD, changes: FIELD }, enter: true },
      { name: 'a change by no key before it was shown', input: FIELD, at: 1950, enter: true },
    ];
    for (const c of cases) {
      const win = fakeWindow();
      const clock = createKeyClock(win);
      win.key(win.at - 4, 'keydown', { key: 'Shift' });
      win.flush();
      clock.hold({ until: 2000, settle: 700 });
      win.at = c.at ?? 2100;
      if (c.input) {
        win.input(c.input);
        // A key pressed before the dialog was shown that arrives only now is dropped all the same.
        win.at = 2110;
        assert.deepEqual(win.press(1990, { key: 'k', at: FIELD })[0], true, `${c.name}: a key typed before it was shown`);
      } else {
        win.press(win.at, c.step);
      }
      win.at = 2300;
      assert.deepEqual(win.press(2300, { at: FIELD })[0], c.enter, `${c.name}: Enter ${c.enter ? 'held' : 'taken'}`);
    }
  });

  it('never holds a key an input method is composing with', () => {
    const win = fakeWindow();
    const clock = createKeyClock(win);
    win.at = 2000;
    clock.hold({ key: 'Enter|Enter', until: 2000, settle: 700, least: 3000, mark: FOCUSED });
    clock.hold({ until: 2000, settle: 700 });
    win.at = 2100;
    assert.deepEqual(win.press(2100, { key: 'Process', code: 'KeyK', at: FIELD }), [false, false], 'a key the input method takes');
    assert.deepEqual(win.press(2150, { key: 'Enter', at: FIELD, isComposing: true }), [false, false], 'Enter committing the text');
  });
});
