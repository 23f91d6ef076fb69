// A whole round's results typed into the real window, as an arbiter types a pile of scoresheets,
// while other work loads the machine. Run inside Xvfb (ctest starts it through in-xvfb.sh):
//
//   node window-keyboard.mjs BRENMOOR ARTEFACTS [--paces 40,300] [--quiet | --pinned] [--figures]
//
// QUORVANE_UI_TEST_HOST names ui_test_host, which makes the document: a tournament of 120 players
// whose round 1 (60 games) is paired and accepted, saved. For each pace (ms between two keys):
//
// 1. openbox manages the display, as a desktop does, and places brenmoor's window; brenmoor opens
//    a fresh copy of the document.
// 2. The keyboard goes to the Rounds screen and round 1's games. What the page shows is read from
//    the page's own text (select all, copy: xclip reads the clipboard), so that the keys are typed
//    once the page shows what an arbiter would wait for.
// 3. Busy loops on every core load the machine (they end with this script at the latest), and
//    xdotool types the round at the pace, held still now and then as a busy machine holds it (a
//    key it holds down included): for each game Enter on its Record, "b", "d", "w" or no
//    letter (the editor opens on White wins), Tab, Enter; after every fourth game a correction of
//    the game just saved: Shift+Tab back to it, Enter, a letter, Tab, Enter (after the last game,
//    whose row keeps the keyboard, without the Shift+Tab). A picture of the screen is taken
//    midway, ARTEFACTS/window-keyboard-<pace>ms.png.
// 4. The autosaved document is read until every game holds what was typed for it, corrections
//    included, or until the pace's share of the time left is over; then the run fails naming each
//    game that is wrong, with the counts of games right, without a result and holding another
//    result. A picture of the screen at the end, ARTEFACTS/window-keyboard-<pace>ms-end.png, and
//    the page's text, ARTEFACTS/window-keyboard-<pace>ms-end.txt.
//
// QUORVANE_KEY_LOG_MODULE names the key-log module (key_log_module.cpp), which GTK loads into
// brenmoor: the page's log of every key it received, where the key acted, and every game row drawn
// anew is kept as ARTEFACTS/window-keyboard-<pace>ms-keys.log; a failing run names it, and prints
// for the first wrong game the lines from the key that opened its editor.
//
// --quiet types without the busy loops (to compare); every wait is bounded and says what it
// waited for. --figures measures the window's pace, as scripts/run-benchmarks does: xdotool types
// steadily, never held still, and for each pace the run prints how far the window fell behind the
// typing (from the key log): when the page handled the last key, showed every result as stored on
// its game, and the document held every result, each after the last key typed; and the
// processor time a key of brenmoor, its web and network processes (the sandbox's helpers as
// "others") and the X server, each read from /proc from before the first key until the autosaved
// document has been still for 3 s (longer than the autosave's wait). --pinned types without the
// busy loops on every core, but with brenmoor and its web processes held to one processor that a
// busy loop shares, as a small laptop doing other work; its artefacts are named "-pinned", a quiet
// run's "-quiet".

import assert from 'node:assert/strict';
import { copyFile, mkdir, mkdtemp, readdir, readFile, rm, stat, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { RESULT_LETTERS as LETTERS, field, finalKind, ok, pairAndAccept, scoresheets } from '../../../ui/tests/support/rounds-desk.mjs';
import { startTestHost } from '../../../ui/tests/support/test-host.mjs';
import {
  busyLoop, deadline as deadlineOf, keyLogReader, keysHandled, loadMachine, mainWindow, run, runMain, running, startBrenmoor, startOpenbox, until, removeWork,
} from './window-support.mjs';

const [brenmoor, artefacts, ...options] = process.argv.slice(2);
if (!brenmoor || !artefacts) {
  console.error('usage: node window-keyboard.mjs BRENMOOR ARTEFACTS [--paces 40,300] [--quiet | --pinned] [--figures]');
  process.exit(2);
}
const option = (name) => {
  const at = options.indexOf(name);
  return at < 0 ? null : options[at + 1];
};
const paces = (option('--paces') ?? '40,300').split(',').map(Number);
const loaded = !options.includes('--quiet') && !options.includes('--pinned');
const figures = options.includes('--figures');
const pinned = options.includes('--pinned');
// The artefacts of a quiet or a pinned run are named apart from a loaded run's.
const RUN_TAG = pinned ? '-pinned' : loaded ? '' : '-quiet';
const keyLogModule = process.env.QUORVANE_KEY_LOG_MODULE || null;

const BOARDS = 60;
/**
 * Every wait lasts until what it waits for is there, bounded by the time the test has left: ctest's
 * time limit (QUORVANE_TEST_TIMEOUT seconds, which ctest passes beside the entry's own) less a
 * minute to end and report, shared equally among the paces still to type. A loaded machine may
 * take minutes to handle keys typed ahead; a wrong result is found when the time is up.
 */
const deadline = deadlineOf(1500);
let paceDeadline = deadline;
const left = () => Math.max(paceDeadline - Date.now(), 1000);

/**
 * One processor shared by the window and a busy loop, as on a small laptop doing other work: the
 * last processor, on which brenmoor is started (its web processes inherit it). Answers the
 * processor's number and the loop's stop.
 */
function shareOneProcessor() {
  const processor = String(os.availableParallelism() - 1);
  const loop = busyLoop(processor);
  return { processor, stop: () => loop.kill('SIGKILL') };
}

// The processor time of the window's processes, read from /proc: for each process its own
// utime + stime (its children are read through their own ids, so none is counted twice).
const TICK_MS = 1000 / (Number(process.env.QUORVANE_CLK_TCK) || 100);

/** Every process as {pid, ppid, name, ms}: its name and the processor time it has used so far. */
async function processes() {
  const found = [];
  for (const entry of await readdir('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    const text = await readFile(`/proc/${entry}/stat`, 'utf8').catch(() => null);
    if (text === null) continue;
    // pid (comm) state ppid ...: the name may hold spaces and parentheses, the last ')' ends it.
    const close = text.lastIndexOf(')');
    const fields = text.slice(close + 2).split(' ');
    found.push({
      pid: Number(entry),
      name: text.slice(text.indexOf('(') + 1, close),
      ppid: Number(fields[1]),
      ms: (Number(fields[11]) + Number(fields[12])) * TICK_MS,
    });
  }
  return found;
}

/**
 * The processor time so far of brenmoor (`root`), each process it started (its web and network
 * processes, and the sandbox's helpers between), and the X server this script's display runs on
 * (the Xvfb that in-xvfb.sh, this script's parent, started): a Map from pid to {name, ms}.
 */
async function windowTime(root) {
  const all = await processes();
  const below = new Map();
  for (const entry of all) {
    if (!below.has(entry.ppid)) below.set(entry.ppid, []);
    below.get(entry.ppid).push(entry);
  }
  const taken = new Map();
  const own = all.find((entry) => entry.pid === root);
  for (const queue = own ? [own] : []; queue.length > 0;) {
    const entry = queue.pop();
    taken.set(entry.pid, { name: entry.pid === root ? 'brenmoor' : entry.name, ms: entry.ms });
    queue.push(...(below.get(entry.pid) ?? []));
  }
  for (const entry of below.get(process.ppid) ?? []) {
    if (entry.name === 'Xvfb') taken.set(entry.pid, { name: 'Xvfb', ms: entry.ms });
  }
  return taken;
}

/** The groups the figures name: the program, its web and network processes, the X server, the rest. */
const TIME_GROUPS = [
  ['brenmoor', (name) => name === 'brenmoor'],
  ['web', (name) => /^WebKitWebProces/.test(name)],
  ['network', (name) => /^WebKitNetworkPr/.test(name)],
  ['X server', (name) => name === 'Xvfb'],
  ['others', () => true],
];

/** From two readings of windowTime, the processor time used between them by group, in ms; a process gone meanwhile is left out. */
function timeUsed(before, after) {
  const used = new Map(TIME_GROUPS.map(([group]) => [group, 0]));
  for (const [pid, { name, ms }] of after) {
    const [group] = TIME_GROUPS.find(([, belongs]) => belongs(name));
    used.set(group, used.get(group) + ms - (before.get(pid)?.ms ?? 0));
  }
  return used;
}

/** Waits until `file` has not changed for `quiet` ms (at most `limit` ms); answers whether it did. */
async function still(file, quiet, limit) {
  const mark = async () => {
    const info = await stat(file).catch(() => null);
    return info ? `${info.mtimeMs} ${info.size} ${info.ino}` : '';
  };
  let seen = await mark();
  let since = Date.now();
  const end = Date.now() + limit;
  while (Date.now() < end) {
    await sleep(100);
    const now = await mark();
    if (now !== seen) {
      seen = now;
      since = Date.now();
    } else if (Date.now() - since >= quiet) {
      return true;
    }
  }
  return false;
}

/**
 * Holds `child` still now and then, as a busy machine does: every 4 s it is stopped for 1.2 s,
 * wherever it is, between a key's press and its release included. 1.2 s is longer than a display's
 * usual repeat delay (660 ms): the typing must come out the same, the display repeating no key.
 * Answers the end of these pauses.
 */
function pauseNowAndThen(child) {
  let timer = null;
  const next = () => {
    timer = setTimeout(() => {
      if (!running(child)) return;
      child.kill('SIGSTOP');
      timer = setTimeout(() => {
        if (running(child)) child.kill('SIGCONT');
        next();
      }, 1200);
    }, 4000);
  };
  next();
  return () => {
    clearTimeout(timer);
    if (running(child)) child.kill('SIGCONT');
  };
}

/** The document to type into: 120 players, round 1 of 60 games paired and accepted; its games. */
async function makeDocument(file) {
  const host = await startTestHost();
  try {
    await field(host, { players: 2 * BOARDS, rounds: 3, name: 'Window Open' });
    const games = await pairAndAccept(host);
    assert.equal(games.length, BOARDS);
    await host.answerDialog({ path: file });
    await ok(host, 'save_document_as', { dialog: { filter: 'Brenmoor tournament', fileStem: 'tournament' } });
    return games;
  } finally {
    await host.stop();
  }
}

// The results typed (the same every run), and their names in a failure.
const SEED = 20_260_201;
const NAMES = { whiteWins: 'White wins', blackWins: 'Black wins', draw: 'Draw' };

/** The keys of a round: each game, and the corrections after every fourth. */
function roundKeys(sheets) {
  const keys = [];
  for (const [index, sheet] of sheets.entries()) {
    keys.push('Return', ...(sheet.letter ? [sheet.letter] : []), 'Tab', 'Return');
    if (sheet.correction === null) continue;
    // After the last game the keyboard stays on its row: its Correct button is pressed at once.
    if (index + 1 < sheets.length) keys.push('shift+Tab');
    keys.push('Return', sheet.correction, 'Tab', 'Return');
  }
  return keys;
}

/** A game's result as the document holds it: a result kind, the name of another, or null. */
function heldKind(encounter) {
  const seats = Object.fromEntries((encounter.seats || []).map((seat) => [seat.role, seat.outcome]));
  if (!seats.WHITE || !seats.BLACK) return null;
  const side = (outcome) => `${outcome.nominal?.kind}/${outcome.realization?.kind}`;
  const pair = `${side(seats.WHITE)} ${side(seats.BLACK)}`;
  return HELD[pair] ?? pair;
}
const HELD = {
  'WIN/PLAYED LOSS/PLAYED': 'whiteWins',
  'LOSS/PLAYED WIN/PLAYED': 'blackWins',
  'DRAW/PLAYED DRAW/PLAYED': 'draw',
  'LOSS/PLAYED LOSS/PLAYED': 'Both lose',
  'DRAW/PLAYED LOSS/PLAYED': 'White draws, Black loses',
  'LOSS/PLAYED DRAW/PLAYED': 'White loses, Black draws',
  'WIN/FORFEIT_WIN LOSS/FORFEIT_LOSS': 'Forfeit win (White)',
  'LOSS/FORFEIT_LOSS WIN/FORFEIT_WIN': 'Forfeit win (Black)',
  'LOSS/FORFEIT_LOSS LOSS/FORFEIT_LOSS': 'Double forfeit',
};

/** Round 1's results in the document's text: by game, the held kind or null; null for a text that does not read. */
function documentResults(text) {
  let document;
  try {
    document = JSON.parse(text);
  } catch {
    return null; // written atomically, but read again rather than trusted half-way
  }
  const round = document.snapshot.rounds.find((entry) => entry.number === 1);
  return new Map(round.encounters.map((encounter) => [encounter.id, heldKind(encounter)]));
}

// The results as a game row shows them once stored (SHOWN), and the key log's lines.
const SHOWN = { whiteWins: '1–0 (played/played)', blackWins: '0–1 (played/played)', draw: '½–½ (played/played)' };

/** The key log's lines as {at, kind, rest} (key_log_module.cpp); none when it cannot be read. */
async function readKeyLog(file) {
  const text = await readFile(file, 'utf8').catch(() => '');
  return text.split('\n').map((line) => /^(\d+) (\S+) ?(.*)$/.exec(line)).filter(Boolean)
    .map(([, at, kind, rest]) => ({ at: Number(at), kind, rest, line: `${at} ${kind} ${rest}` }));
}

/**
 * From the key log: when the page handled its last key typed, and from when on every game row
 * showed the result `shownAs` gives it, stored (page clock; null when never).
 */
function catchUp(log, shownAs) {
  let handled = null;
  let shown = null;
  const rows = new Map();
  for (const entry of log) {
    // The keys of the page's text copied after the typing are not typed keys.
    if (entry.kind === 'key' && !/^(Control|a|c) /.test(entry.rest)) handled = entry.at;
    if (entry.kind !== 'row') continue;
    const id = entry.rest.split(' ', 1)[0];
    rows.set(id, entry.rest.slice(id.length + 1));
    const all = [...shownAs].every(([row, text]) => rows.get(row) === text);
    shown = all ? shown ?? entry.at : null;
  }
  return { handled, shown };
}

/** The key log's lines from the key that first opened game `id`'s editor, forty at most. */
function aroundGame(log, id) {
  const start = log.findIndex((entry) => entry.kind === 'key' && entry.rest.endsWith(` game-${id}/edit-result`));
  return log.slice(Math.max(start, 0), Math.max(start, 0) + 40).map((entry) => entry.line).join('\n');
}

/** The page's text as the window shows it: select all and copy, read from the clipboard. */
async function pageText(env) {
  await run('xdotool', ['key', 'ctrl+a', 'ctrl+c'], { env });
  const copied = await run('xclip', ['-o', '-selection', 'clipboard'], { env, timeout: 10_000 });
  return copied.status === 0 ? copied.stdout.replace(/[\u2068\u2069]/g, '') : '';
}

/** Until the page's text passes `test`; the last text seen is kept for the failure. */
async function untilShown(what, env, test, app) {
  let seen = '';
  try {
    return await until(what, async () => {
      if (!running(app)) throw new Error(`brenmoor ended while waiting for ${what}`);
      seen = await pageText(env);
      return test(seen) ? seen : null;
    }, left(), 500);
  } catch (failure) {
    throw new Error(`${failure.message}; the page's text was:\n${seen.slice(0, 2000)}`);
  }
}

/** Types one round into a fresh window at `pace` ms a key; answers the problems found. */
async function typeRound({ pace, sheets, games, work, template }) {
  const document = path.join(work, `w${pace}.brenmoor`);
  await copyFile(template, document);
  const keyLog = path.join(artefacts, `window-keyboard-${pace}ms${RUN_TAG}-keys.log`);
  await rm(keyLog, { force: true });
  const share = pinned ? shareOneProcessor() : null;
  const { app, env } = await startBrenmoor(brenmoor, document, {
    work,
    keyLog,
    stderrFile: path.join(artefacts, `window-keyboard-${pace}ms${RUN_TAG}-stderr.txt`),
    processor: share ? share.processor : null,
  });
  try {
    await mainWindow(app, env, left());

    // The Tournament screen once the page has read the tournament; from the page, Tab reaches the
    // navigation's first two buttons, Tournament and Rounds.
    await untilShown('the page started on the tournament', env, (text) => text.includes('Engine: built in') && text.includes('Window Open'), app);
    await run('xdotool', ['key', '--delay', '100', 'Tab', 'Tab', 'Return'], { env });
    await untilShown('the Rounds screen', env, (text) => text.includes('Pair round 2') && text.includes('Provenance:'), app);
    // From Rounds: the other six screens, the toolbar's five buttons (the interface has one
    // language, the recent list is empty) and the first entry of the list of rounds, which shows
    // round 1's games.
    await run('xdotool', ['key', '--delay', '100', ...Array(12).fill('Tab'), 'Return'], { env });
    await untilShown('round 1\'s games', env, (text) => text.includes('Actions') && (text.match(/Record/g) || []).length === BOARDS, app);
    // From the first entry: the second ("not paired"), Pair, the manual pairing, the three round
    // dates with their Save buttons, the games button, and the first game's Record.
    const tabsAt = Date.now() - 20;
    await run('xdotool', ['key', '--delay', '100', ...Array(11).fill('Tab')], { env });

    const stopLoad = loaded ? loadMachine() : () => {};
    const keys = roundKeys(sheets);
    // The processor time the typing costs: from before the first key until the autosaved
    // document is still. The page has handled the Tabs to the first game first (without the key
    // log, which tells it, they are given a second).
    if (figures && keyLogModule) await keysHandled(keyLogReader(keyLog), tabsAt, left(), 11);
    else if (figures) await sleep(1000);
    const timeBefore = figures ? await windowTime(app.pid) : null;
    const typedAt = Date.now();
    let typing;
    let endPauses = () => {};
    try {
      typing = run('xdotool', ['key', '--delay', String(pace), ...keys], {
        env,
        timeout: 600_000,
        started: (child) => {
          if (!figures) endPauses = pauseNowAndThen(child);
        },
      });
      // Midway, a picture of the screen.
      await sleep((keys.length * pace) / 2);
      await run('import', ['-window', 'root', path.join(artefacts, `window-keyboard-${pace}ms${RUN_TAG}.png`)], { env });
      const typed = await typing;
      if (typed.status !== 0) throw new Error(`xdotool ended with ${typed.status}: ${typed.stderr}`);
      const typedFor = Date.now() - typedAt;

      // Every game as typed, its correction included, or the last reading once the wait is over.
      const expected = new Map(games.map((game, index) => [game.id, finalKind(sheets[index])]));
      const allRight = (held) => held !== null && games.every((game) => held.get(game.id) === expected.get(game.id));
      let held = null;
      let text = null;
      const savedAfter = await until('the autosaved document holding every result', async () => {
        const now = await readFile(document, 'utf8').catch(() => text);
        if (now !== text) {
          text = now;
          held = documentResults(text) ?? held;
        }
        if (allRight(held)) return Date.now() - typedAt - typedFor;
        return null;
      }, left(), 100).catch(() => null);
      if (timeBefore && savedAfter !== null) {
        // Still for longer than the autosave's wait (2 s): nothing more is on its way.
        const settled = await still(document, 3000, left());
        const used = timeUsed(timeBefore, await windowTime(app.pid));
        const total = [...used.values()].reduce((sum, ms) => sum + ms, 0);
        const perKey = (ms) => `${(ms / keys.length).toFixed(1)} ms`;
        console.log(`${pace} ms a key${pinned ? ', on one processor a busy loop shares' : ''}: processor time a key `
          + `(${keys.length} keys, until the document was ${settled ? 'still' : 'read last'}): `
          + `${[...used].map(([group, ms]) => `${group} ${perKey(ms)}`).join(', ')}; ${perKey(total)} in all`);
      }
      // The key log, once the page has handled every key typed (the Tabs to the first game and the
      // round's) and the module has written what it noted; at most 30 s.
      if (keyLogModule) await keysHandled(keyLogReader(keyLog), tabsAt, Math.min(left(), 30_000), 11 + keys.length);
      const log = keyLogModule ? await readKeyLog(keyLog) : null;
      await run('import', ['-window', 'root', path.join(artefacts, `window-keyboard-${pace}ms${RUN_TAG}-end.png`)], { env });
      // What the page shows at the end, its messages included, for a run that fails.
      await writeFile(path.join(artefacts, `window-keyboard-${pace}ms${RUN_TAG}-end.txt`), await pageText(env));
      const wrong = [];
      let right = 0;
      let missing = 0;
      for (const [index, game] of games.entries()) {
        const found = held ? held.get(game.id) ?? null : null;
        if (found === expected.get(game.id)) {
          right += 1;
          continue;
        }
        if (found === null) missing += 1;
        const sheet = sheets[index];
        const typedText = `${NAMES[sheet.kind]}${sheet.correction ? `, corrected to ${NAMES[LETTERS[sheet.correction]]}` : ''}`;
        wrong.push(`game ${game.id} (board ${index + 1}): typed ${typedText}; the document holds ${found === null ? 'no result' : NAMES[found] ?? found}`);
      }
      console.log(`${pace} ms a key${loaded ? ', machine loaded' : ''}: ${keys.length} keys typed in ${(typedFor / 1000).toFixed(1)} s; `
        + `${right} games right, ${missing} without a result, ${BOARDS - right - missing} holding another result`
        + (savedAfter === null ? '' : `; all saved ${(savedAfter / 1000).toFixed(1)} s after the last key`));
      const lastKeyAt = typedAt + typedFor;
      if (log && figures) {
        const shownAs = new Map(games.map((game) => [`game-${game.id}`, `completed ${SHOWN[expected.get(game.id)]}`]));
        const { handled, shown } = catchUp(log, shownAs);
        const after = (at) => (at === null ? 'never' : `${((at - lastKeyAt) / 1000).toFixed(1)} s`);
        console.log(`${pace} ms a key: after the last key typed, the page handled its last key ${after(handled)}, `
          + `showed every result stored ${after(shown)}, and the document held every result `
          + `${savedAfter === null ? 'never' : after(lastKeyAt + savedAfter)}`);
      }
      if (!running(app)) wrong.push('brenmoor ended during the entry');
      if (wrong.length > 0 && log) {
        const first = games.find((game) => (held ? held.get(game.id) ?? null : null) !== expected.get(game.id));
        wrong.push(`the page's key log: ${keyLog}`);
        if (first) wrong.push(`the key log from the key that opened game ${first.id}'s editor:\n${aroundGame(log, first.id)}`);
      }
      return wrong;
    } finally {
      endPauses();
      stopLoad();
    }
  } finally {
    if (share) share.stop();
    if (running(app)) app.kill('SIGTERM');
    await until('brenmoor to end', () => !running(app), 30_000).catch(() => app.kill('SIGKILL'));
  }
}

async function main() {
  await mkdir(artefacts, { recursive: true });
  // A short path: the toolbar shows it, and a long one would wrap the header.
  const work = await mkdtemp('/tmp/bk-');
  try {
    const template = path.join(work, 'round.brenmoor');
    const games = await makeDocument(template);
    const sheets = scoresheets(BOARDS, SEED);

    // A window manager places and focuses the window, as on a desktop; without one, WebKitGTK's
    // drop-down menus would take every key.
    await startOpenbox(work);

    const problems = [];
    for (const [index, pace] of paces.entries()) {
      paceDeadline = Date.now() + (deadline - Date.now()) / (paces.length - index);
      const wrong = await typeRound({ pace, sheets, games, work, template });
      for (const line of wrong) problems.push(`${pace} ms: ${line}`);
    }
    if (problems.length > 0) {
      console.error(`FAILED:\n${problems.join('\n')}`);
      return 1;
    }
    console.log(`every game holds its result at ${paces.join(' and ')} ms a key; pictures in ${artefacts}`);
    return 0;
  } finally {
    await removeWork(work);
  }
}

runMain(main);
