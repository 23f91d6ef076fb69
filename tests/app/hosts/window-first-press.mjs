// One press of a control that goes away with its own action, or sends the keyboard somewhere by
// redrawing what it stood in, leaves the keyboard where the arbiter was, and the arbiter's next key
// acts there. In the real window; run inside Xvfb (ctest starts it through in-xvfb.sh):
//
//   node window-first-press.mjs BRENMOOR ARTEFACTS [--only TEXT]
//
// QUORVANE_UI_TEST_HOST names ui_test_host, which makes the documents: four players level after a
// drawn round 1 with the whole order (BH, SB) read, one group waiting for lots; and six players
// before round 1 with four items in the standings order (BH, SB, DE, WIN). openbox manages the
// display; brenmoor opens a document with the key log module (QUORVANE_KEY_LOG_MODULE), which
// notes every key handed to the window and every key that reached the page's controls; the test
// reaches into the page through it (QUORVANE_PAGE_SCRIPTS). The keyboard is put on the control,
// and once the page takes keys the control is pressed with Return or Space (held 80 ms) typed by
// xdotool. Once the page has handled the press and is quiet again:
//
// - Draw lots, and Record this order in the drawing at the venue opened (Standings screen; each
//   press on a copy of the tied document of its own, in a brenmoor of its own, since the press
//   takes the group away): the standings read again without the group, the keyboard is in the
//   Standings screen, not on the page itself; Tab then reaches the control it is on, not the page.
//   (The group is the screen's last stop: from either, Tab goes on to the navigation's first
//   button, so where it goes tells nothing);
// - Remove on the order's first item (Tournament screen): the list reads the three items left, the
//   keyboard is on the item that moved up into its place, not past the list (in the Add group's
//   Code list, where Return would open the list of codes: no next key then); Return then reaches
//   the control it is on, which removes that item too when it is its Remove. The order is set back
//   (Cancel) after each press;
// - Up pressed twice on the third item of each list ordered on the page, 60 to 700 ms apart: the
//   standings order (Tournament screen) and the drawing at the venue (Standings screen, on a copy of
//   the tied document): the item moves to the top, the keyboard with it, on its Down (its Up
//   disabled there); Return then moves it one place down, the keyboard on its Down still. Down
//   pressed twice on the first key of Order… (five keys): the key moves two places, the keyboard
//   with it; Return moves it once more. Each list is set back after each;
// - Dismiss of the refusal of Withdraw (player 1 before round 1, the Return on Withdraw typed, the
//   keyboard then put on the banner's Dismiss): the banner goes, the keyboard back on Withdraw,
//   not on the screen's first control (Edit, whose Return opens the information editor); Return
//   then presses Withdraw, refused again. Dismiss of the notices of a document of an older version
//   (a copy opened anew for each press), the keyboard put there from Order…: back on Order…, whose
//   Return then opens it;
// - Show notices (About screen): the notices take the button's place, the keyboard is in the About
//   screen, not on the toolbar's Export; a Return 1.5 s after the press reaches the control it is
//   on and no other: no export starts, no window (a file chooser) comes. The screen is drawn anew
//   after each press, the button back.
//
// The next key is typed at least 1.5 s after the press, once the page takes keys again (the arbiter
// has looked). Each control is pressed with Return on a quiet machine and beside busy loops on
// every core, and with Space in one of them. A picture of the window after each press:
// ARTEFACTS/window-first-CONTROL-KEY-quiet|loaded.png, and of a file chooser that came after Show
// notices, window-first-notices-export.png. By hand, --only runs the presses of the controls whose
// name holds TEXT.

import { copyFile, mkdir, mkdtemp } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { setTimeout as sleep } from 'node:timers/promises';
import { must, newTournament, playRound } from '../../../ui/tests/support/uistand-play.mjs';
import {
  activate, heldKey,
  closeBrenmoor, deadline, dialogSettled, focusOn, keys, keysHandled, keysTaken, loadMachine, logSince, makeDocuments, openInWindow, otherWindowOf,
  otherWindowShown, pressIn, removeWork, run, runMain, shown, startOpenbox, until, untilPage, workFolder,
} from './window-support.mjs';

const [brenmoor, artefacts, ...options] = process.argv.slice(2);
const ONLY = options[0] === '--only' ? options[1] ?? '' : '';
if (!brenmoor || !artefacts || (options.length > 0 && options[0] !== '--only')) {
  console.error('usage: node window-first-press.mjs BRENMOOR ARTEFACTS [--only TEXT]');
  process.exit(2);
}
const end = deadline(900);
/** A document of an older version, whose reading leaves notices (a name split without a comma). */
const OLDER_DOCUMENT = fileURLToPath(new URL('../../quorvane_json/fixtures/documents/schema-01.brenmoor', import.meta.url));
const left = () => Math.max(end - Date.now(), 1000);
/** The longest wait for an answer, a control or the keys taken again, on a loaded machine too. */
const within = () => Math.min(30_000, left());
/** From the press to the arbiter's next key, at the least: they look at what the press did. */
const LOOK_MS = 1500;

const documentsIn = (work) => makeDocuments(work, async ({ host, save }) => {
  await newTournament(host, { players: 4, sequence: ['BH'] });
  await playRound(host);
  await must(host, 'correct_sequence', { sequence: ['BH', 'SB'], remainingTies: 'DRAWING_OF_LOTS' });
  const tied = await save('tied.brenmoor');
  await newTournament(host, { players: 6, sequence: ['BH', 'SB', 'DE', 'WIN'] });
  await must(host, 'set_order_specification', {
    order: ['international_rating', 'title', 'national_rating', 'surname', 'given_name'].map((key) => ({ key, direction: key.endsWith('name') ? 'ascending' : 'descending' })),
  });
  const order = await save('order.brenmoor');
  return { tied, order };
});

/**
 * Where the keyboard is, as JSON: `focus` the control's data-testid (else its tag, as the key log
 * names it) or "the page", `text` its text, `part` "screen NAME", "header" or "elsewhere", `item`
 * the text of the standings order's item it stands in (or null).
 */
const whereScript = `(() => { const a = document.activeElement; if (!a || a === document.body || a === document.documentElement) return JSON.stringify({ focus: 'the page', text: '', part: 'none', item: null }); const plain = (e) => (e ? e.textContent : '').replace(/[\\u2068\\u2069]/g, '').replace(/\\s+/g, ' ').trim(); const main = document.querySelector('main.app-main'); const part = main && main.contains(a) ? 'screen ' + main.dataset.screen : a.closest('header') ? 'header' : 'elsewhere'; const li = a.closest('[data-testid="rank-order-list"] > li'); return JSON.stringify({ focus: (a.dataset && a.dataset.testid) || a.tagName.toLowerCase(), text: plain(a).slice(0, 40), part, item: li ? plain(li.querySelector('[data-testid^="rank-order-item-"]')) : null }); })()`;
const described = (where) => (where.focus === 'the page' ? 'the page' : `${where.focus}${where.text ? ` "${where.text}"` : ''} (${where.part})`);
/** The page is quiet: no key held, nothing busy, the toolbar enabled. */
const quiet = `(() => { if (document.documentElement.hasAttribute('data-keys-held') || document.querySelector('[aria-busy="true"]')) return 'busy'; const open = document.querySelector('[data-testid="toolbar-open"]'); return open && !open.disabled ? 'quiet' : 'busy'; })()`;
/** The data-testid of the first control whose data-testid starts with `prefix`, or "none". */
const firstWith = (prefix) => `(() => { const e = document.querySelector('[data-testid^="${prefix}"]'); return e ? e.dataset.testid : 'none'; })()`;
/** The standings order's items, as JSON: their texts. */
const orderItems = `JSON.stringify([...document.querySelectorAll('[data-testid^="rank-order-item-"]')].map((e) => e.textContent.replace(/[\\u2068\\u2069]/g, '').trim()))`;
/** The members of the drawing at the venue, as JSON: their test ids, in order. */
const lotsMembers = `JSON.stringify([...document.querySelectorAll('[data-testid^="lots-order-"] > li')].map((e) => e.dataset.testid))`;
/** The keys of Order…, as JSON: their test ids, in order. */
const orderKeys = `JSON.stringify([...document.querySelectorAll('[data-testid="order-keys"] > li')].map((e) => e.dataset.testid))`;
const screenShown = `(() => { const main = document.querySelector('main[data-screen]'); return main ? main.dataset.screen : 'none'; })()`;

/** The keys pressed, as xdotool and the page name them. */
const KEYS = { Return: 'Enter', space: ' ' };
const keyName = (key) => (key === ' ' ? 'Space' : key);

/** The keys that reached the page's controls from `at` on, as [key, place]. */
async function pageKeys(log, at) {
  return (await logSince(log, at)).filter((line) => line.kind === 'key').map((line) => {
    const cut = line.rest.lastIndexOf(' ');
    return [line.rest.slice(0, cut), line.rest.slice(cut + 1)];
  });
}
const listed = (typed) => typed.map(([key, place]) => `${keyName(key)} ${place}`).join('; ') || 'none';
/** The keys, the keyboard's moves and the windows' keys from `at` on, ms from `at` (for a failure's message). */
async function timeline(log, at) {
  return (await logSince(log, at)).filter((line) => ['window', 'key', 'focus', 'dropped'].includes(line.kind))
    .map((line) => `+${line.at - at} ${line.kind} ${line.rest}`).join('; ');
}

/** The screen `screen` shown. */
async function onScreen({ page }, screen) {
  if ((await page(screenShown)) === screen) return true;
  await pressIn(page, `nav-${screen}`, within());
  return untilPage(page, `the ${screen} screen`, screenShown, screen, within());
}

/** The other windows of the program (a file chooser) cancelled by Escape once each has settled. */
async function cancelOtherWindows({ app, env, window: main, log }, at) {
  for (let tries = 0; tries < 4; tries += 1) {
    const other = await otherWindowOf(app, env, main);
    if (other === null) return;
    await dialogSettled(log, at);
    await run('xdotool', ['windowactivate', '--sync', other], { env });
    await keys(env, ['Escape']);
    await until('the other window gone', async () => (await otherWindowOf(app, env, main)) !== other || null, within(), 100).catch(() => null);
  }
}

/** The first group waiting for lots, once the standings show it: its Draw lots' data-testid (or a problem). */
const tiedGroup = ({ page }) => until('the tied group', async () => {
  const id = await page(firstWith('lots-draw-'));
  return id === 'none' ? null : id;
}, within(), 250).catch(() => ({ problem: 'no group waiting for lots is shown' }));

/** Draw lots and Record this order: the press takes the group away, the standings read again. */
const TAKES_THE_GROUP = {
  screen: 'standings',
  done: `(${firstWith('lots-group-')}) === 'none' ? 'done' : 'not yet'`,
  landing: (where) => (where.part === 'screen standings' ? null : `the keyboard is on ${described(where)}, not in the Standings screen`),
  next: 'Tab',
};

/**
 * Each control: its `screen`, `ready(inWindow)` readying it and answering its data-testid (or a
 * problem), `before(page)` what the landing is judged by, `done` a page script answering "done"
 * once the press has acted, `landing(where, before)` the problem of where the keyboard landed (or
 * null), `next` the arbiter's next key (typed only where the keyboard landed right, with
 * `nextOnceLanded`), `afterNext(inWindow, where, before, at)` its problems, `tidy` setting the
 * screen back for the next press.
 */
const CONTROLS = {
  draw: { name: 'Draw lots', ...TAKES_THE_GROUP, ready: tiedGroup },
  record: {
    name: 'Record this order',
    ...TAKES_THE_GROUP,
    ready: async (inWindow) => {
      const { page } = inWindow;
      const group = await tiedGroup(inWindow);
      if (typeof group !== 'string') return group;
      // The drawing at the venue opened, as the arbiter opens it.
      await page(`(() => { const s = document.querySelector('[data-testid^="lots-group-"] details:not([open]) > summary'); if (s) s.click(); return 'opened'; })()`);
      return until('Record this order', async () => {
        const id = await page(`(() => { const e = document.querySelector('[data-testid^="lots-group-"] details[open] [data-testid^="lots-record-"]'); return e && e.checkVisibility() ? e.dataset.testid : 'none'; })()`);
        return id === 'none' ? null : id;
      }, within(), 250).catch(() => ({ problem: 'the drawing at the venue did not open' }));
    },
  },
  remove: {
    name: "Remove on the standings order's first item",
    screen: 'tournament',
    ready: async ({ page }) => ((await untilPage(page, 'the four items', shown('rank-order-item-4'), 'shown', within())) ? 'rank-order-remove-1' : { problem: 'the order has no four items' }),
    before: async (page) => JSON.parse(await page(orderItems)),
    done: `document.querySelectorAll('[data-testid^="rank-order-item-"]').length === 3 ? 'done' : 'not yet'`,
    landing: (where, items) => (where.item === items[1] ? null : `the keyboard is on ${described(where)}, not on the item that moved up (${items[1]})`),
    next: 'Return',
    // Return on the Code list, past the items, would open its list of codes over the window.
    nextOnceLanded: true,
    afterNext: async ({ page }, where, items) => {
      if (where.focus !== 'rank-order-remove-1') return [];
      const wanted = JSON.stringify(items.slice(2));
      return (await untilPage(page, 'the item that moved up removed', orderItems, wanted, within())) ? [] : [`Return on Remove: the order reads ${await page(orderItems)}, not ${wanted}`];
    },
    tidy: async ({ page }) => {
      if ((await page(shown('rank-order-item-4'))) === 'shown') return;
      await pressIn(page, 'rank-order-cancel', within());
      await untilPage(page, 'the order set back', shown('rank-order-item-4'), 'shown', within());
    },
  },
  up: {
    name: "Up pressed twice on the standings order's third item",
    screen: 'tournament',
    ready: async ({ page }) => ((await untilPage(page, 'the four items', shown('rank-order-item-4'), 'shown', within())) ? 'rank-order-up-3' : { problem: 'the order has no four items' }),
    before: async (page) => JSON.parse(await page(orderItems)),
    // Both presses moved the item: it stands first.
    done: (items) => `JSON.parse(${orderItems})[0] === ${JSON.stringify(items[2])} ? 'done' : 'not yet'`,
    landing: (where, items) => (where.focus === 'rank-order-down-1' && where.item === items[2] ? null : `the keyboard is on ${described(where)}, not on the Down of the item moved up (${items[2]}), first now`),
    // The arbiter's next key, once the page takes keys: Down moves the item one place back.
    next: 'Return',
    nextOnceLanded: true,
    afterNext: async ({ page }, where, items) => {
      const wanted = JSON.stringify([items[0], items[2], items[1], items[3]]);
      const problems = [];
      if (!(await untilPage(page, 'the item moved down once', orderItems, wanted, within()))) problems.push(`Return on its Down: the order reads ${await page(orderItems)}, not ${wanted}`);
      const after = JSON.parse(await page(whereScript));
      if (after.focus !== 'rank-order-down-2' || after.item !== items[2]) problems.push(`Return on its Down: the keyboard on ${described(after)}, not on the Down of ${items[2]}`);
      return problems;
    },
    tidy: async ({ page }) => {
      if ((await page(`document.querySelector('[data-testid="rank-order-cancel"]').disabled ? 'kept' : 'changed'`)) === 'kept') return;
      await pressIn(page, 'rank-order-cancel', within());
      await untilPage(page, 'the order set back', `document.querySelector('[data-testid="rank-order-cancel"]').disabled ? 'kept' : 'changed'`, 'kept', within());
    },
  },
  lotsUp: {
    name: "Up pressed twice on the third member of the drawing at the venue",
    screen: 'standings',
    ready: async (inWindow) => {
      const ready = await CONTROLS.record.ready(inWindow);
      if (typeof ready !== 'string') return ready;
      const third = await inWindow.page(`(() => { const li = document.querySelector('[data-testid^="lots-order-"] > li:nth-child(3)'); return li ? li.dataset.testid.replace('lots-member-', '') : 'none'; })()`);
      return third === 'none' ? { problem: 'the drawing has no third member' } : `lots-up-${third}`;
    },
    before: async (page) => JSON.parse(await page(lotsMembers)),
    done: (members) => `JSON.parse(${lotsMembers})[0] === ${JSON.stringify(members[2])} ? 'done' : 'not yet'`,
    landing: (where, members) => (where.focus === members[2].replace('lots-member-', 'lots-down-') ? null : `the keyboard is on ${described(where)}, not on the Down of the member moved up (${members[2]}), first now`),
    next: 'Return',
    nextOnceLanded: true,
    afterNext: async ({ page }, where, members) => {
      const wanted = JSON.stringify([members[0], members[2], members[1], members[3]]);
      const problems = [];
      if (!(await untilPage(page, 'the member moved down once', lotsMembers, wanted, within()))) problems.push(`Return on its Down: the drawing reads ${await page(lotsMembers)}, not ${wanted}`);
      const after = JSON.parse(await page(whereScript));
      if (after.focus !== members[2].replace('lots-member-', 'lots-down-')) problems.push(`Return on its Down: the keyboard on ${described(after)}`);
      return problems;
    },
  },
  orderDown: {
    name: "Down pressed twice on the first key of Order…",
    screen: 'tournament',
    ready: async ({ page }) => {
      if ((await page(shown('order-panel'))) !== 'shown') await pressIn(page, 'order-toggle', within());
      if (!(await untilPage(page, 'the order keys', `document.querySelectorAll('[data-testid="order-keys"] > li').length >= 5 ? 'shown' : 'none'`, 'shown', within()))) return { problem: 'the order has no five keys' };
      const keys = JSON.parse(await page(orderKeys));
      return `order-down-${keys[0].replace('order-key-', '')}`;
    },
    before: async (page) => JSON.parse(await page(orderKeys)),
    done: (keys) => `JSON.parse(${orderKeys})[2] === ${JSON.stringify(keys[0])} ? 'done' : 'not yet'`,
    landing: (where, keys) => (where.focus === keys[0].replace('order-key-', 'order-down-') ? null : `the keyboard is on ${described(where)}, not on the Down of the key moved (${keys[0]}), third now`),
    next: 'Return',
    nextOnceLanded: true,
    afterNext: async ({ page }, where, keys) => {
      const wanted = JSON.stringify([keys[1], keys[2], keys[3], keys[0], ...keys.slice(4)]);
      return (await untilPage(page, 'the key moved down again', orderKeys, wanted, within())) ? [] : [`Return on its Down: the order reads ${await page(orderKeys)}, not ${wanted}`];
    },
    // Closed and opened again, Order… starts from the saved order.
    tidy: async ({ page }) => {
      if ((await page(shown('order-panel'))) === 'shown') await pressIn(page, 'order-toggle', within());
      await untilPage(page, 'Order… closed', shown('order-panel'), 'none', within());
    },
  },
  noticesDismiss: {
    name: "Dismiss of the notices of an older document",
    screen: 'tournament',
    // The arbiter was on Order… when they went to the banner's Dismiss.
    ready: async ({ page }) => {
      if (!(await untilPage(page, 'the notices', shown('notices-dismiss'), 'shown', within()))) return { problem: 'no notices are shown' };
      return (await page(focusOn('order-toggle'))) === 'focused' ? 'notices-dismiss' : { problem: 'Order… did not take the keyboard' };
    },
    done: `document.querySelector('[data-testid="notices-banner"]') ? 'not yet' : 'done'`,
    landing: (where) => (where.focus === 'order-toggle' ? null : `the keyboard is on ${described(where)}, not back on Order…, where it came from`),
    next: 'Return',
    nextOnceLanded: true,
    afterNext: async ({ page }) => ((await untilPage(page, 'Order… opened', shown('order-panel'), 'shown', within())) ? [] : ['the Return did not open Order…']),
  },
  dismiss: {
    name: 'Dismiss of a refusal of Withdraw',
    screen: 'tournament',
    // The arbiter's Return on Withdraw, refused before round 1: the keyboard stays on Withdraw.
    ready: async (inWindow) => {
      const { page, env } = inWindow;
      if ((await page(focusOn('withdraw-1'))) !== 'focused') return { problem: 'Withdraw of player 1 did not take the keyboard' };
      await activate(inWindow);
      await untilPage(page, 'quiet before Withdraw', quiet, 'quiet', within());
      await press(env, 'Return');
      if (!(await untilPage(page, 'the refusal', shown('error-banner'), 'shown', within()))) return { problem: 'Withdraw was not refused' };
      await untilPage(page, 'quiet after the refusal', quiet, 'quiet', within());
      const where = JSON.parse(await page(whereScript));
      return where.focus === 'withdraw-1' ? 'error-dismiss' : { problem: `the refusal left the keyboard on ${described(where)}, not on Withdraw` };
    },
    done: `document.querySelector('[data-testid="error-banner"]') ? 'not yet' : 'done'`,
    landing: (where) => (where.focus === 'withdraw-1' ? null : `the keyboard is on ${described(where)}, not back on Withdraw, where it came from`),
    // The arbiter's next Return acts where the keyboard landed: Withdraw, refused again; no editor opens.
    next: 'Return',
    nextOnceLanded: true,
    afterNext: async ({ page }) => {
      const problems = [];
      if (!(await untilPage(page, 'the refusal again', shown('error-banner'), 'shown', within()))) problems.push('the Return did not press Withdraw');
      if ((await page(shown('edit-info-save'))) === 'shown') problems.push("the Return opened the tournament's information editor");
      return problems;
    },
    tidy: async ({ page }) => {
      if ((await page(shown('error-banner'))) === 'shown') await pressIn(page, 'error-dismiss', within());
      if ((await page(shown('edit-info-save'))) === 'shown') await pressIn(page, 'edit-info-cancel', within());
    },
  },
  notices: {
    name: 'Show notices',
    screen: 'about',
    ready: async ({ page }) => ((await untilPage(page, 'Show notices', shown('about-notices-show'), 'shown', within())) ? 'about-notices-show' : { problem: 'Show notices is not shown' }),
    done: `document.querySelector('[data-testid^="about-notices"]:not([data-testid="about-notices-show"])') ? 'done' : 'not yet'`,
    landing: (where) => (where.part === 'screen about' ? null : `the keyboard is on ${described(where)}, out of the About screen`),
    next: 'Return',
    afterNext: async (inWindow, where, _, at) => {
      const { app, env, window: main, log, page } = inWindow;
      const typed = await pageKeys(log, at);
      const problems = [];
      if (typed.some(([key, place]) => key === 'Enter' && place === 'toolbar-export')) {
        problems.push('the Return reached Export');
        const chooser = await otherWindowShown(app, env, main, 'the export\'s file chooser');
        if (chooser !== null) {
          await run('import', ['-window', 'root', path.join(artefacts, 'window-first-notices-export.png')], { env });
          problems.push('a window came (the export\'s file chooser)');
          await cancelOtherWindows(inWindow, at);
        }
        return problems;
      }
      await untilPage(page, 'the page quiet', quiet, 'quiet', within());
      if ((await otherWindowOf(app, env, main)) !== null) {
        problems.push('a window came after the Return');
        await cancelOtherWindows(inWindow, at);
      }
      return problems;
    },
    tidy: async (inWindow) => {
      await onScreen(inWindow, 'tournament');
      await onScreen(inWindow, 'about');
    },
  },
};

/** `key` pressed and held 80 ms, as a person presses it (a button pressed by Space acts on its release). */
const press = (env, key) => run('xdotool', heldKey(key), { env });

/**
 * `control` pressed once with `key` (Return, space), `busy` beside busy loops: the press acts, the
 * keyboard lands where the arbiter was, and the next key acts there. Answers problems.
 */
async function firstPress(inWindow, control, key, busy, gap = null) {
  const { page, log, env } = inWindow;
  const kase = CONTROLS[control];
  const name = `${kase.name}, ${key}${gap !== null ? ` ${gap} ms apart` : ''}${busy ? ' beside busy loops' : ''}`;
  if (!(await onScreen(inWindow, kase.screen))) return [`${name}: the ${kase.screen} screen is not shown`];
  const target = await kase.ready(inWindow);
  if (typeof target !== 'string') return [`${name}: ${target.problem}`];
  const stopLoad = busy ? loadMachine() : () => {};
  try {
    const focused = await until(`${name}: ${target} focused`, async () => ((await page(focusOn(target))) === 'focused' ? true : null), within(), 250).catch(() => false);
    if (!focused) return [`${name}: ${target} did not take the keyboard`];
    await activate(inWindow);
    // The keyboard put there by the test is no key of the arbiter's: the press once the page takes keys.
    await untilPage(page, `${name}: quiet`, quiet, 'quiet', within());
    const before = kase.before ? await kase.before(page) : null;
    const at = Date.now() - 20;
    // Twice, `gap` ms apart by the display's clock, each held as a person holds it, at most half
    // the gap: one command of xdotool.
    if (gap !== null) {
      const hold = Math.min(80, Math.floor(gap / 2));
      const once = ['keydown', '--delay', '0', key, 'sleep', String(hold / 1000), 'keyup', '--delay', '0', key];
      await run('xdotool', [...once, 'sleep', String((gap - hold) / 1000), ...once], { env });
    }
    else await press(env, key);
    const done = typeof kase.done === 'function' ? kase.done(before) : kase.done;
    const acted = await untilPage(page, `${name}: acted`, done, 'done', within());
    await keysHandled(log, at, within(), gap !== null ? 2 : 1);
    await untilPage(page, `${name}: quiet again`, quiet, 'quiet', within());
    const where = JSON.parse(await page(whereScript));
    await run('import', ['-window', 'root', path.join(artefacts, `window-first-${control}-${key}${gap !== null ? `-${gap}` : ''}-${busy ? 'loaded' : 'quiet'}.png`)], { env });
    const pressed = await pageKeys(log, at);
    console.log(`${name}: the keyboard landed on ${described(where)}`);
    const problems = [];
    if (!pressed.some(([one, place]) => one === KEYS[key] && place === target)) problems.push(`${name}: the press did not reach ${target}; the page's keys: ${listed(pressed)}`);
    if (!acted) return [...problems, `${name}: the press did not act; the log: ${await timeline(log, at)}`];
    const landed = kase.landing(where, before);
    if (landed !== null) problems.push(`${name}: ${landed}; the log: ${await timeline(log, at)}`);
    if (landed !== null && kase.nextOnceLanded) return problems;
    // The arbiter's next key, once they have looked and the page takes keys.
    await sleep(Math.max(0, at + LOOK_MS - Date.now()));
    await untilPage(page, `${name}: keys taken`, keysTaken, 'taken', within());
    const nextAt = Date.now() - 20;
    await keys(env, [kase.next]);
    await keysHandled(log, nextAt, within(), 1);
    const typed = await pageKeys(log, nextAt);
    const nextKey = kase.next === 'Return' ? 'Enter' : kase.next;
    if (!typed.some(([one, place]) => one === nextKey && place === (where.focus === 'the page' ? 'page' : where.focus))) {
      problems.push(`${name}: the next ${kase.next} did not reach ${described(where)}; the page's keys: ${listed(typed)}`);
    }
    if (kase.afterNext) problems.push(...(await kase.afterNext(inWindow, where, before, nextAt)).map((problem) => `${name}: ${problem}`));
    console.log(`${name}: the next ${kase.next} reached ${listed(typed)}, the keyboard then on ${described(JSON.parse(await page(whereScript)))}`);
    return problems;
  } finally {
    stopLoad();
    await untilPage(page, `${name}: quiet at the end`, quiet, 'quiet', within());
    if (kase.tidy) await kase.tidy(inWindow);
  }
}

async function main() {
  await mkdir(artefacts, { recursive: true });
  const work = await mkdtemp('/tmp/fp-');
  try {
    const documents = await documentsIn(work);
    await startOpenbox(work);
    const problems = [];
    // Each press of the tied group in a brenmoor of its own, on a copy of the document.
    const only = (list) => list.filter(([control]) => CONTROLS[control].name.includes(ONLY));
    const lots = [
      ['draw', 'Return', false], ['record', 'Return', false], ['draw', 'space', false], ['draw', 'Return', true], ['record', 'Return', true], ['record', 'space', true],
      ['lotsUp', 'Return', false, 100], ['lotsUp', 'space', true, 300],
    ];
    for (const [n, [control, key, busy, gap]] of only(lots).entries()) {
      const copy = path.join(work, `tied-${n + 1}.brenmoor`);
      await copyFile(documents.tied, copy);
      const inWindow = await openInWindow(brenmoor, copy, { work, artefacts, name: `first-press-lots-${n + 1}`, left });
      try {
        problems.push(...await firstPress(inWindow, control, key, busy, gap ?? null));
      } finally {
        await closeBrenmoor(inWindow);
      }
    }
    // The notices of a document of an older version, each press on a copy opened anew: Dismiss takes them away.
    for (const [n, [control, key, busy]] of only([['noticesDismiss', 'Return', false], ['noticesDismiss', 'space', false], ['noticesDismiss', 'Return', true], ['noticesDismiss', 'space', true]]).entries()) {
      const copy = path.join(work, `older-${n + 1}.brenmoor`);
      await copyFile(OLDER_DOCUMENT, copy);
      const inWindow = await openInWindow(brenmoor, copy, { work, artefacts, name: `first-press-notices-${n + 1}`, left });
      try {
        problems.push(...await firstPress(inWindow, control, key, busy));
      } finally {
        await closeBrenmoor(inWindow);
      }
    }
    // A file chooser an Export would open opens in a folder of the test's own.
    const inWindow = await openInWindow(brenmoor, documents.order, { work, artefacts, name: 'first-press-order', left, cwd: await workFolder(work, 'order') });
    try {
      for (const [control, key, busy, gap] of only([
        ['remove', 'Return', false], ['notices', 'Return', false], ['remove', 'space', false], ['notices', 'space', false],
        ['remove', 'Return', true], ['notices', 'Return', true],
        ['up', 'Return', false, 100], ['up', 'space', false, 300], ['up', 'Return', true, 700], ['up', 'space', true, 100], ['up', 'Return', true, 60],
        ['orderDown', 'Return', false, 200], ['orderDown', 'space', true, 100],
        ['dismiss', 'Return', false], ['dismiss', 'space', false], ['dismiss', 'Return', true], ['dismiss', 'space', true],
      ])) problems.push(...await firstPress(inWindow, control, key, busy, gap ?? null));
    } finally {
      await closeBrenmoor(inWindow);
    }
    if (problems.length > 0) {
      console.error(`FAILED:\n${problems.join('\n')}\nthe key logs: ${artefacts}/window-first-press-*-keys.log`);
      return 1;
    }
    console.log('One press of Draw lots, Record this order, Remove, Show notices and a refusal\'s Dismiss, and two quick presses of Up, leave the keyboard where the arbiter was, and the next key acts there');
    return 0;
  } finally {
    await removeWork(work);
  }
}

runMain(main);
