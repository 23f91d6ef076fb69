// Every list the arbiter orders on the page with Up and Down and saves with a button of its own, in
// Chromium against the real commands: the standings order (Tournament screen), the tournament order
// of the starting list's Order… panel, and a drawing of lots made at the venue (Standings screen).
// Every press of an arrow moves its item, however quick (60 to 700 ms apart by the keys' own
// moments, Return and Space), the keyboard goes with the item (on the same arrow, in the item's new
// place), and where the item reached the end of the list, on the item's other arrow, where a press
// more than was meant, as quick, is held rather than moving the item straight back; a press there
// once the page takes keys again moves it. A move sends nothing. Every ordered list the screens draw
// is found by looking and must be one of these. Needs QUORVANE_UI_TEST_HOST (ctest sets it).

import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';
import { keysTaken, screenshot } from '../support/browser.mjs';
import { openDesk, startDesk } from '../support/uilist-desk.mjs';
import { must, newTournament, playRound } from '../support/uistand-play.mjs';

let desk;
before(async () => {
  desk = await startDesk();
});
after(async () => {
  await desk?.stop();
});

/** Four players level after a drawn round 1 with the whole order read: one group of four waiting for lots. */
async function tiedGroup(host) {
  await newTournament(host, { players: 4, sequence: ['BH'] });
  await playRound(host);
}

/**
 * The lists: how to set each up and open it, the selector of the list (its items are its `li`
 * children), and what names an item (its text, or a test id that names the item).
 */
const LISTS = [
  {
    name: 'the standings order',
    setUp: (host) => newTournament(host, { players: 6, sequence: ['BH', 'SB', 'PS', 'DE'] }),
    list: '[data-testid="rank-order-list"]',
    item: (li) => li.querySelector('[data-testid^="rank-order-item-"]').textContent,
    open: (page) => page.getByTestId('rank-order-item-4').waitFor(),
  },
  {
    name: 'the tournament order of Order…',
    async setUp(host) {
      await newTournament(host, { players: 4 });
      const order = ['international_rating', 'title', 'surname', 'given_name'].map((key) => ({ key, direction: key.endsWith('name') ? 'ascending' : 'descending' }));
      await must(host, 'set_order_specification', { order });
    },
    list: '[data-testid="order-keys"]',
    item: (li) => li.dataset.testid,
    open: async (page) => {
      await page.getByTestId('order-toggle').click();
      await page.getByTestId('order-keys').locator(':scope > li').nth(3).waitFor();
    },
  },
  {
    name: 'a drawing of lots made at the venue',
    setUp: tiedGroup,
    list: '[data-testid^="lots-order-"]',
    item: (li) => li.dataset.testid,
    open: async (page) => {
      await page.getByTestId('nav-standings').click();
      await page.locator('[data-testid^="lots-group-"] summary').click();
      await page.locator('[data-testid^="lots-order-"] > li').nth(3).waitFor();
    },
  },
];

/** The two keys that press a button, as the browser's protocol takes them. */
const KEYS = {
  Return: { key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13, nativeVirtualKeyCode: 13, text: '\r' },
  Space: { key: ' ', code: 'Space', windowsVirtualKeyCode: 32, nativeVirtualKeyCode: 32, text: ' ' },
};

/**
 * `key` pressed at `at` (ms since the epoch, not in the future) by its own moment, released up to
 * 30 ms later, never later than now: the page reckons its clock against the engine's from how long
 * keys took to arrive, and no key arrives before it was pressed.
 */
async function strike(session, key, at) {
  const { text, ...codes } = KEYS[key];
  await session.send('Input.dispatchKeyEvent', { type: 'keyDown', text, unmodifiedText: text, timestamp: at / 1000, ...codes });
  await session.send('Input.dispatchKeyEvent', { type: 'keyUp', timestamp: Math.min(at + 30, Date.now()) / 1000, ...codes });
}

/** The items of the list, top to bottom, and where the keyboard is: {item, arrow} or a description. */
function readList({ list, item }) {
  const box = document.querySelector(list);
  const name = new Function('li', `return (${item})(li)`);
  const items = Array.from(box.querySelectorAll(':scope > li')).map((li) => name(li).replace(/[\u2068\u2069]/g, '').trim());
  const active = document.activeElement;
  const li = active && active.closest(`${list} > li`);
  const arrow = active && active.tagName === 'BUTTON' ? { Up: 'up', Down: 'down' }[active.textContent.trim()] : undefined;
  const keyboard = li && arrow ? { item: name(li).replace(/[\u2068\u2069]/g, '').trim(), arrow } : (active && (active.dataset.testid || active.tagName.toLowerCase())) || 'the page';
  return { items, keyboard, held: document.documentElement.hasAttribute('data-keys-held') };
}

const read = (page, kase) => page.evaluate(readList, { list: kase.list, item: kase.item.toString() });

/** `items` with the item at `from` (0-based) moved to `to`. */
function moved(items, from, to) {
  const next = [...items];
  const [item] = next.splice(from, 1);
  next.splice(to, 0, item);
  return next;
}

/** The arrow `direction` ("up" or "down") of the item at `place` (1-based). */
const arrowOf = (page, kase, place, direction) => page.locator(`${kase.list} > li`).nth(place - 1).getByRole('button', { name: direction === 'up' ? /^Up$|up in the order/ : /^Down$|down in the order/ });

/** Waits until the page has handled every key given to it and draws nothing more (two frames). */
const drawn = (page) => page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(resolve, 0)))));

describe('an ordered list moves with each press, the keyboard with the item', () => {
  for (const kase of LISTS) {
    it(`${kase.name}: Up and Down pressed quickly move the item each time, and a press past the end is held`, async () => {
      await kase.setUp(desk.host);
      const page = await openDesk(desk);
      const session = await page.context().newCDPSession(page);
      await kase.open(page);
      const problems = [];
      const cases = [
        // [key, gap between presses]
        ['Return', 100], ['Space', 300], ['Return', 700], ['Space', 60],
      ];
      for (const [key, gap] of cases) {
        const start = await read(page, kase);
        const mark = page.sent.length;
        const label = `${key} ${gap} ms apart`;
        // Up on the third item twice: it goes to the top, the keyboard with it, on its Down there.
        await arrowOf(page, kase, 3, 'up').focus();
        await keysTaken(page);
        let first = Date.now();
        for (let press = 0; press < 3; press += 1) {
          await sleep(Math.max(0, first + press * gap - Date.now()));
          await strike(session, key, first + press * gap);
          await drawn(page);
          const now = await read(page, kase);
          const item = start.items[2];
          // The third press lands on Down within the hold of the second, which took the item to the top.
          const want = moved(start.items, 2, press === 0 ? 1 : 0);
          const arrow = press === 0 ? 'up' : 'down';
          if (JSON.stringify(now.items) !== JSON.stringify(want)) problems.push(`${label}, Up press ${press + 1}: the list reads ${now.items.join(', ')}, not ${want.join(', ')}`);
          if (JSON.stringify(now.keyboard) !== JSON.stringify({ item, arrow })) problems.push(`${label}, Up press ${press + 1}: the keyboard on ${JSON.stringify(now.keyboard)}, not on ${arrow} of ${item}`);
        }
        // Once the page takes keys, a press of Down there is the arbiter's next action: it moves the item.
        await keysTaken(page);
        await strike(session, key, Date.now());
        await drawn(page);
        const back = await read(page, kase);
        const atTop = moved(start.items, 2, 0);
        if (JSON.stringify(back.items) !== JSON.stringify(moved(atTop, 0, 1))) problems.push(`${label}, Down once the keys are taken: the list reads ${back.items.join(', ')}`);
        if (JSON.stringify(back.keyboard) !== JSON.stringify({ item: start.items[2], arrow: 'down' })) problems.push(`${label}, Down once the keys are taken: the keyboard on ${JSON.stringify(back.keyboard)}`);
        // Down on the first item three times and once more: to the bottom, the keyboard on its Up there.
        const before = (await read(page, kase)).items;
        const last = before.length - 1;
        await arrowOf(page, kase, 1, 'down').focus();
        await keysTaken(page);
        first = Date.now();
        for (let press = 0; press < last + 1; press += 1) {
          await sleep(Math.max(0, first + press * gap - Date.now()));
          await strike(session, key, first + press * gap);
          await drawn(page);
          const now = await read(page, kase);
          const place = Math.min(press + 1, last);
          const want = moved(before, 0, place);
          const arrow = place === last ? 'up' : 'down';
          if (JSON.stringify(now.items) !== JSON.stringify(want)) problems.push(`${label}, Down press ${press + 1}: the list reads ${now.items.join(', ')}, not ${want.join(', ')}`);
          if (JSON.stringify(now.keyboard) !== JSON.stringify({ item: before[0], arrow })) problems.push(`${label}, Down press ${press + 1}: the keyboard on ${JSON.stringify(now.keyboard)}, not on ${arrow} of ${before[0]}`);
        }
        if (page.sent.length > mark) problems.push(`${label}: the moves sent ${page.sent.slice(mark).map((entry) => entry.name).join(', ')}`);
        await keysTaken(page);
      }
      await screenshot(page, `ordered-list-${kase.name.replace(/\W+/g, '-')}`);
      assert.deepEqual(problems, []);
      assert.deepEqual(page.problems.filter((text) => !/status of 400/.test(text)), []);
      await page.context().close();
    });
  }

  it('every ordered list the screens draw is one of these', async () => {
    // Every button that moves something up or down, on every screen, in the states in which the
    // screens draw lists with arrows (an order with items and Order… open before round 1; a group
    // waiting for lots with the drawing at the venue open), named by its list.
    const found = new Set();
    for (const kase of [LISTS[1], LISTS[2]]) {
      await kase.setUp(desk.host);
      await must(desk.host, 'correct_sequence', { sequence: ['BH', 'SB'], remainingTies: 'DRAWING_OF_LOTS' }).catch(() => must(desk.host, 'set_sequence', { sequence: ['BH', 'SB'] }));
      const page = await openDesk(desk);
      for (const screen of ['tournament', 'rounds', 'standings', 'report', 'print', 'publish', 'help', 'about']) {
        await page.getByTestId(`nav-${screen}`).click();
        await page.locator(`main[data-screen="${screen}"]`).waitFor();
        if (screen === 'tournament') {
          await page.getByTestId('order-toggle').click();
          await page.getByTestId('order-panel').waitFor();
        }
        if (screen === 'standings' && kase === LISTS[2]) await page.locator('[data-testid^="lots-group-"] summary').click();
        await drawn(page);
        const lists = await page.evaluate(() => Array.from(document.querySelectorAll('main button'))
          .filter((button) => /^(Up|Down|Move up|Move down)$/.test(button.textContent.replace(/[\u2068\u2069]/g, '').trim()))
          .map((button) => {
            const list = button.closest('ol, ul');
            if (list === null) return `outside a list: ${button.dataset.testid || button.textContent.trim()}`;
            return (list.dataset.testid || 'a list without a name').replace(/-[\d-]+$/, '');
          }));
        for (const list of lists) found.add(list);
      }
      await page.context().close();
    }
    // The starting list's Move up and Move down change pairing numbers through a command and its
    // dialog: no list ordered on the page, and held as a command is.
    assert.deepEqual([...found].sort(), ['lots-order', 'order-keys', 'outside a list: move-down', 'outside a list: move-up', 'rank-order-list']);
  });
});
