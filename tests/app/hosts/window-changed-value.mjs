// A value pasted into a field right after Return, and Return pressed on it, is submitted: the
// tournament keeps what the field shows. In the real window; run inside Xvfb (ctest starts it
// through in-xvfb.sh):
//
//   node window-changed-value.mjs BRENMOOR ARTEFACTS [--only TEXT] [--rounds N]
//
// QUORVANE_UI_TEST_HOST names ui_test_host, which makes the document: sixteen players, nine rounds,
// none paired. openbox manages the display; brenmoor opens the document with the key log module
// (QUORVANE_KEY_LOG_MODULE), which notes every key handed to the window and every key that reached
// the page's controls; the test reaches into the page through it (QUORVANE_PAGE_SCRIPTS). xclip
// puts the value to paste on the clipboard. Keys are typed by xdotool as a person types them: each
// held 80 ms, Ctrl held down across A and V. Each try is Return, and `gap` ms (100 or 300) from
// that press Ctrl+A, Ctrl+V and Return:
//
// - the time control code (Tournament screen): 5400+30 typed, Return, 3600+30 pasted, Return;
// - a round's date (Rounds screen): a date typed, Return, another date pasted, Return;
// - a player's Edit pressed with Return, a surname pasted into the details editor it opens,
//   Return; and in the open editor, the surname erased and Return (refused: a surname is needed),
//   a surname pasted, Return;
// - the tournament's Edit pressed with Return, a name pasted into the information form, Return;
// - a surname typed into the new player's form, Return (the player added), a second player's
//   surname pasted, Return;
// - a player selected, Move to number… pressed with Return, a number pasted into the dialog it
//   opens, Return.
//
// After each try the autosaved document must hold the value pasted (both players added, for the
// new player's form), the editor or form closed; the move must ask about the changes for the
// number pasted (cancelled then). The page's own events must show each change made while the key
// that made it was being handled: a typed character's `input` between that key's keydown and its
// keyup, the paste's between Ctrl+V's, which is what the page's key clock tells a change made by
// no key that types by. Each case runs rounds on a quiet machine and rounds beside busy loops on
// every core. A picture of the window after each case's first try: ARTEFACTS/window-changed-*.png.
// By hand, --only runs the cases whose name holds TEXT, --rounds N runs each case's tries N times
// over.

import { mkdir, mkdtemp, readFile } from 'node:fs/promises';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { field } from '../../../ui/tests/support/rounds-desk.mjs';
import {
  activate, heldKey,
  closeBrenmoor, deadline, focusOn, focusedTestId, keysTaken, loadMachine, logSince, makeDocuments, openInWindow, pressIn, removeWork, run,
  runMain, shown, start, startOpenbox, textOf, until, untilPage,
} from './window-support.mjs';

const [brenmoor, artefacts, ...options] = process.argv.slice(2);
const option = (name) => (options.includes(name) ? options[options.indexOf(name) + 1] : undefined);
const ONLY = option('--only') ?? '';
const ROUNDS = Number(option('--rounds') ?? 1);
if (!brenmoor || !artefacts || !(ROUNDS >= 1)) {
  console.error('usage: node window-changed-value.mjs BRENMOOR ARTEFACTS [--only TEXT] [--rounds N]');
  process.exit(2);
}
const end = deadline(900);
const left = () => Math.max(end - Date.now(), 1000);
/** The longest wait for an answer, a control or the keys taken again, on a loaded machine too. */
const within = () => Math.min(30_000, left());

const documentIn = (work) => makeDocuments(work, async ({ host, save }) => {
  await field(host, { players: 16, rounds: 9, name: 'Changed Value Open' });
  return save('entries.brenmoor');
});

/** `key` pressed and held 80 ms, for one xdotool run. */
const press = heldKey;
/** Ctrl held around `keys`, as a person presses Ctrl+A, or Ctrl+A and Ctrl+V with Ctrl held down. */
const withCtrl = (...keys) => ['keydown', '--delay', '0', 'ctrl', 'sleep', '0.03', ...keys.flatMap((key, at) => [...(at > 0 ? ['sleep', '0.05'] : []), ...press(key)]), 'sleep', '0.03', 'keyup', '--delay', '0', 'ctrl'];
/** `text` typed (letters, digits, + and -), each key held 80 ms, Shift held around a capital or +. */
const typing = (text) => [...text].flatMap((character) => {
  const shifted = character === '+' || /[A-Z]/.test(character);
  const key = { '+': 'equal', '-': 'minus' }[character] ?? character.toLowerCase();
  const keys = shifted ? ['keydown', '--delay', '0', 'shift', 'sleep', '0.03', ...press(key), 'sleep', '0.02', 'keyup', '--delay', '0', 'shift'] : press(key);
  return [...keys, 'sleep', '0.08'];
});
const selectAll = [...withCtrl('a'), 'sleep', '0.06'];
/** A date of the year's `month` or after, one of its own for each `n`. */
const day = (year, month, n) => `${year}-${String(month + Math.floor(n / 28)).padStart(2, '0')}-${String((n % 28) + 1).padStart(2, '0')}`;

/**
 * The clipboard holding `text`: xclip in the foreground serves it until the next one takes it
 * over (the one before is ended then).
 */
let clipboard = null;
async function toClipboard(text) {
  const before = clipboard;
  clipboard = start('xclip', ['-quiet', '-selection', 'clipboard', '-i'], { stdio: ['pipe', 'ignore', 'ignore'] });
  clipboard.stdin.end(text);
  await until(`the clipboard holding ${text}`, async () => ((await run('xclip', ['-o', '-selection', 'clipboard'])).stdout === text ? true : null), 10_000, 100);
  if (before) before.kill('SIGKILL');
}

/** The saved document, or null while it cannot be read whole. */
async function savedDocument(file) {
  try {
    return JSON.parse(await readFile(file, 'utf8'));
  } catch {
    return null;
  }
}
const playerNamed = (document, id) => document.players.find((player) => player.id === id)?.surname ?? null;

/**
 * Each case: the `screen` it is on, `values(n)` of its try n ({typed, pasted, player, round}),
 * `ready(inWindow, values)` puts the keyboard where the try begins (answers a problem or null),
 * `first(values)` the keys before the first Return, `field` the field pasted into, `kept(document,
 * values)` what the document holds of it (compared with `wanted(values)`, default the value
 * pasted), `asked` for the move (the changes the page asks about are read instead), `closed` the
 * form that goes with its save, `tidy` the buttons that close what a failed try left open.
 */
const CASES = [
  {
    name: 'the time control code',
    screen: 'tournament',
    values: (n) => ({ typed: `5400+${30 + n}`, pasted: `3600+${30 + n}` }),
    ready: (inWindow) => keyboardOn(inWindow, 'report-input-time-control-code'),
    first: ({ typed }) => [...selectAll, ...typing(typed)],
    kept: (document) => document.rating_report?.time_control_code ?? null,
    field: 'report-input-time-control-code',
  },
  {
    name: 'a round date',
    screen: 'rounds',
    values: (n) => ({ round: (n % 9) + 1, typed: day(2025, 3, n), pasted: day(2025, 4, n) }),
    ready: (inWindow, { round }) => keyboardOn(inWindow, `round-date-${round}`),
    first: ({ typed }) => [...selectAll, ...typing(typed)],
    kept: (document, { round }) => document.rating_report?.round_dates?.find((entry) => entry.round === round)?.date ?? null,
    field: ({ round }) => `round-date-${round}`,
  },
  {
    name: "a surname in the player's details editor opened with Return",
    screen: 'tournament',
    values: (n) => ({ player: (n % 8) + 1, pasted: `Pastedname${n}` }),
    ready: (inWindow, { player }) => keyboardOn(inWindow, `edit-details-${player}`),
    first: () => [],
    kept: (document, { player }) => playerNamed(document, player),
    field: 'edit-player-surname',
    closed: ({ player }) => `player-edit-row-${player}`,
    tidy: ['edit-player-cancel'],
  },
  {
    name: "a surname in the player's details editor after a save refused",
    screen: 'tournament',
    values: (n) => ({ player: (n % 8) + 9, pasted: `Refusedfirst${n}` }),
    ready: async (inWindow, { player }) => {
      await pressIn(inWindow.page, `edit-details-${player}`, within());
      if (!(await untilPage(inWindow.page, 'the details editor', shown(`player-edit-row-${player}`), 'shown', within()))) return 'the details editor did not open';
      return keyboardOn(inWindow, 'edit-player-surname');
    },
    first: () => [...selectAll, ...press('BackSpace'), 'sleep', '0.1'],
    kept: (document, { player }) => playerNamed(document, player),
    field: 'edit-player-surname',
    closed: ({ player }) => `player-edit-row-${player}`,
    tidy: ['edit-player-cancel'],
  },
  {
    name: "the tournament's name in the information form opened with Return",
    screen: 'tournament',
    values: (n) => ({ pasted: `Pasted Open ${n}` }),
    ready: (inWindow) => keyboardOn(inWindow, 'edit-info'),
    first: () => [],
    kept: (document) => document.tournament?.name ?? null,
    field: 'edit-info-name',
    closed: () => 'tournament-info-edit',
    tidy: ['edit-info-cancel'],
  },
  {
    name: "a second player's surname in the new player's form",
    screen: 'tournament',
    values: (n) => ({ typed: `Typedentry${n}`, pasted: `Pastedentry${n}` }),
    ready: (inWindow) => keyboardOn(inWindow, 'add-player-surname'),
    first: ({ typed }) => [...selectAll, ...typing(typed)],
    kept: (document, { typed, pasted }) => {
      const names = document.players.map((player) => player.surname);
      return [typed, pasted].filter((name) => names.includes(name)).join(' and ') || 'neither';
    },
    wanted: ({ typed, pasted }) => `${typed} and ${pasted}`,
    field: 'add-player-surname',
  },
  {
    name: 'the number in the dialog of Move to number…',
    screen: 'tournament',
    values: (n) => ({ player: 2 + (n % 4), pasted: String(12 - (n % 3)) }),
    ready: async (inWindow, { player }) => {
      await pressIn(inWindow.page, `select-player-${player}`, within());
      return keyboardOn(inWindow, 'move-to-number');
    },
    first: () => [],
    asked: true,
    field: 'move-number',
    tidy: ['changes-cancel', 'move-cancel'],
  },
];

/** Gives `testId` the focus and the window the keyboard: null, or the problem. */
async function keyboardOn(inWindow, testId) {
  const focused = await until(`${testId} focused`, async () => ((await inWindow.page(focusOn(testId))) === 'focused' ? true : null), within(), 250).catch(() => false);
  if (!focused) return `${testId} did not take the keyboard (it is on ${await inWindow.page(focusedTestId)})`;
  await activate(inWindow);
  return null;
}
/** Waits until the page takes keys again (no hold left), then `pause` ms more. */
async function settled({ page }, pause = 600) {
  await untilPage(page, 'keys taken', keysTaken, 'taken', within());
  await sleep(pause);
}
/** The screen `screen` shown. */
async function onScreen({ page }, screen) {
  const showing = `(() => { const main = document.querySelector('main[data-screen]'); return main ? main.dataset.screen : 'none'; })()`;
  if ((await page(showing)) === screen) return true;
  await pressIn(page, `nav-${screen}`, within());
  return untilPage(page, `the ${screen} screen`, showing, screen, within());
}

/**
 * A listener of the page's keys and changes in the key log's world, noting each keydown (with its
 * moment, `timeStamp`), keyup and input as it comes, as [type, key, code, ctrl, inputType, data,
 * timeStamp, the target's test id]. The keys the page drops never reach it.
 */
const recorder = `(() => { if (globalThis.changedValueEvents) return 'listening'; globalThis.changedValueEvents = []; for (const type of ['keydown', 'keyup', 'input']) window.addEventListener(type, (event) => globalThis.changedValueEvents.push([type, event.key || '', event.code || '', event.ctrlKey ? 1 : 0, event.inputType || '', event.data ?? null, Math.round(event.timeStamp), (event.target && event.target.dataset && event.target.dataset.testid) || '']), true); return 'listening'; })()`;
/**
 * What the listener noted since the last call, forgotten then. Read again while the answer is not
 * whole: the key log's module may be writing a long line out as it is read.
 */
async function eventsNoted(page) {
  const noted = await until('the events noted in the page', async () => {
    try {
      return JSON.parse(await page('JSON.stringify(globalThis.changedValueEvents)'));
    } catch {
      return null;
    }
  }, within(), 100);
  await page(`globalThis.changedValueEvents.splice(0, ${noted.length}).length`);
  return noted.map(([type, key, code, ctrl, inputType, data, stamp, at]) => ({ type, key, code, ctrl: ctrl === 1, inputType, data, stamp, at }));
}

/**
 * Whether each change came while the key that made it was being handled: a typed character's
 * input while that character's key was down, the paste's while Ctrl+V was down. Answers problems.
 */
function changesByKeys(events, { typed = '' }) {
  const problems = [];
  const down = new Map(); // code → its keydown, until its keyup
  let last = null; // the last keydown
  let pastes = 0;
  let characters = '';
  for (const event of events) {
    if (event.type === 'keydown') {
      down.set(event.code, event);
      last = event;
    } else if (event.type === 'keyup') {
      down.delete(event.code);
    } else {
      const by = last !== null && down.get(last.code) === last ? last : null;
      const what = `an input (${event.inputType}${event.data === null ? '' : ` ${JSON.stringify(event.data)}`}) on ${event.at}`;
      if (by === null) problems.push(`${what} came after the key before it (${last ? last.key : 'none'}) was released`);
      else if (by.ctrl && by.key.toLowerCase() === 'v') pastes += 1;
      else if (by.key.length === 1) {
        if (event.data !== by.key) problems.push(`${what} came while ${JSON.stringify(by.key)} was down`);
        characters += by.key;
      } else if (by.key !== 'Backspace') problems.push(`${what} came while ${by.key} was down`);
    }
  }
  if (pastes !== 1) problems.push(`${pastes} inputs came while Ctrl+V was down`);
  if (typed !== '' && !characters.endsWith(typed)) problems.push(`the inputs of typed characters read ${JSON.stringify(characters)}, not ${JSON.stringify(typed)}`);
  return problems;
}

/** The keys handed to the window and those that reached the page's controls from `at` on, ms from `at`. */
async function timeline(log, at) {
  const lines = await logSince(log, at);
  return lines.filter((line) => ['window', 'key', 'focus', 'status'].includes(line.kind))
    .map((line) => `+${line.at - at} ${line.kind} ${line.rest}`).join('; ');
}

/**
 * What the document holds of a case's try once it is saved: {ok, reads}. Over when it holds what
 * is wanted, or when the page has shown the document saved (no unsaved changes) for longer than
 * the autosave's wait (2 s), at least 4 s after the keys, with no key held any more.
 */
async function keptInDocument({ page }, file, kase, values, at) {
  const wanted = kase.wanted ? kase.wanted(values) : values.pasted;
  let savedSince = null;
  let reads = 'nothing readable';
  const stop = Date.now() + within();
  for (;;) {
    const document = await savedDocument(file);
    if (document !== null) {
      reads = kase.kept(document, values);
      if (reads === wanted) return { ok: true, reads };
    }
    const saved = (await page(textOf('document-status'))) === file && (await page(keysTaken)) === 'taken';
    savedSince = saved ? savedSince ?? Date.now() : null;
    if ((savedSince !== null && Date.now() - savedSince > 3000 && Date.now() - at > 4000) || Date.now() > stop) return { ok: false, reads };
    await sleep(250);
  }
}

/**
 * One try of `kase`: Return, Ctrl+A and Ctrl+V `gap` ms after its press, Return. Answers its
 * problems and how far apart the two Returns were pressed (null when the page did not take both).
 */
async function pasteAfterReturn(inWindow, file, kase, { n, gap, busy }) {
  const { page, log, env } = inWindow;
  const values = kase.values(n);
  const name = `${kase.name}, ${values.pasted} pasted ${gap} ms after Return${busy ? ' beside busy loops' : ''}`;
  const fieldId = typeof kase.field === 'function' ? kase.field(values) : kase.field;
  const problems = [];
  await toClipboard(values.pasted);
  if (!(await onScreen(inWindow, kase.screen))) return { problems: [`${name}: the ${kase.screen} screen is not shown`], apart: null };
  await settled(inWindow, 0);
  const notReady = await kase.ready(inWindow, values);
  if (notReady !== null) return { problems: [`${name}: ${notReady}`], apart: null };
  await settled(inWindow);
  await eventsNoted(page);
  const at = Date.now() - 20;
  await run('xdotool', [
    ...kase.first(values), ...press('Return'), 'sleep', String((gap - 80) / 1000),
    ...withCtrl('a', 'v'), 'sleep', '0.06', ...press('Return'),
  ], { env });
  let outcome; // {ok, says}
  if (kase.asked) {
    const asking = `(${shown('changes-dialog')}) === 'shown' ? ${textOf('changes-dialog')} : 'none'`;
    const heading = await until(`${name}: the changes asked`, async () => {
      const text = await page(asking);
      return text === 'none' ? null : text;
    }, 10_000, 250).catch(() => null);
    outcome = { ok: heading !== null && heading.includes(`to number ${values.pasted}`), says: heading === null ? 'no changes asked' : `the changes asked: ${heading}` };
  } else {
    const { ok, reads } = await keptInDocument(inWindow, file, kase, values, at);
    outcome = { ok, says: `the tournament holds ${reads}` };
  }
  const events = await eventsNoted(page);
  // What the arbiter sees after a case's first try: the field with the value pasted, and the status.
  if (n === 0) await run('import', ['-window', 'root', path.join(artefacts, `window-changed-${kase.name.replace(/[^a-z0-9]+/gi, '-').toLowerCase()}.png`)], { env });
  if (!outcome.ok) {
    await sleep(1000); // the key log's notes of the last keys, written at its next tick
    const shows = await page(`(() => { const e = document.querySelector('[data-testid="${fieldId}"]'); return e ? JSON.stringify(e.value) : 'gone'; })()`);
    problems.push(`${name}: ${outcome.says}, the field ${fieldId} shows ${shows}; the keys: ${await timeline(log, at)}`);
  } else if (kase.closed && (await page(shown(kase.closed(values)))) === 'shown') {
    problems.push(`${name}: saved, but the form ${kase.closed(values)} is still open`);
  }
  problems.push(...changesByKeys(events, values).map((problem) => `${name}: ${problem}`));
  // What a try left open, closed before the next.
  for (const testId of kase.tidy ?? []) {
    if ((await page(shown(testId))) !== 'shown') continue;
    await settled(inWindow, 0);
    await pressIn(page, testId, within());
  }
  // From the first Return's press to the second's, when the page took both.
  const returns = events.filter((event) => event.type === 'keydown' && event.key === 'Enter').map((event) => event.stamp);
  return { problems, apart: returns.length === 2 ? Math.round(returns[1] - returns[0]) : null };
}

/**
 * A case's tries on a quiet machine (`quiet`, their gaps) and then beside busy loops (`loaded`).
 * Tells how many failed, and how far apart the two Returns were pressed in those that the page took
 * both of (a hold of the first Return's key lasts a second).
 */
async function quietAndBusy(inWindow, file, kase, quiet, loaded) {
  const tries = [];
  let n = 0;
  for (const gap of quiet) tries.push(await pasteAfterReturn(inWindow, file, kase, { n: n++, gap, busy: false }));
  const stopLoad = loadMachine();
  try {
    for (const gap of loaded) tries.push(await pasteAfterReturn(inWindow, file, kase, { n: n++, gap, busy: true }));
  } finally {
    stopLoad();
  }
  const failed = tries.filter((one) => one.problems.length > 0).length;
  const apart = tries.map((one) => one.apart).filter((ms) => ms !== null);
  console.log(`${kase.name}: ${failed} of ${tries.length} tries failed; Returns pressed ${apart.join(', ') || 'no two'} ms apart where both were taken`);
  return tries.flatMap((one) => one.problems);
}

async function main() {
  await mkdir(artefacts, { recursive: true });
  const work = await mkdtemp('/tmp/cv-');
  try {
    const file = await documentIn(work);
    await startOpenbox(work);
    const inWindow = await openInWindow(brenmoor, file, { work, artefacts, name: 'changed-value', left });
    const problems = [];
    try {
      await inWindow.page(recorder);
      for (const kase of CASES.filter((one) => one.name.includes(ONLY))) {
        // The time control code more often; each of the others twice quiet and twice loaded.
        const [quiet, loaded] = kase === CASES[0] ? [[100, 300, 100], [300, 100, 300]] : [[100, 300], [300, 100]];
        const times = (gaps) => Array.from({ length: ROUNDS }, () => gaps).flat();
        problems.push(...await quietAndBusy(inWindow, file, kase, times(quiet), times(loaded)));
      }
    } finally {
      await closeBrenmoor(inWindow);
    }
    if (problems.length > 0) {
      console.error(`FAILED:\n${problems.join('\n')}\nthe key log: ${artefacts}/window-changed-value-keys.log`);
      return 1;
    }
    console.log('A value pasted right after Return and submitted with Return is kept, in every field tried');
    return 0;
  } finally {
    await removeWork(work);
  }
}

runMain(main);
