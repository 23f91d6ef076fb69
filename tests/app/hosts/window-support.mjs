// What the window tests share: the processes they start (ended with the script), bounded waits,
// a machine loaded by busy loops, openbox managing the display, brenmoor started with the key log
// module on a document, its main window and its other windows (a file chooser, a question) found,
// the key log read as it grows and scripts run in the page. Run inside Xvfb.

import { spawn } from 'node:child_process';
import { appendFile, mkdir, open, readFile, rm, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { startTestHost } from '../../../ui/tests/support/test-host.mjs';

/** Every wait is bounded by the time the ctest entry has left, less a minute to end and report. */
const startedAt = Date.now();
export const deadline = (limit) => startedAt + (Number(process.env.QUORVANE_TEST_TIMEOUT) || limit) * 1000 - 60_000;

// Every process started here, ended by its id when the script ends.
const children = new Set();
export function start(command, args, settings = {}) {
  const child = spawn(command, args, { stdio: 'ignore', ...settings });
  children.add(child);
  child.once('exit', () => children.delete(child));
  child.once('error', () => children.delete(child));
  return child;
}
export function stopAll() {
  for (const child of children) child.kill('SIGKILL');
}
process.on('exit', stopAll);
for (const signal of ['SIGINT', 'SIGTERM']) {
  process.on(signal, () => {
    stopAll();
    process.exit(1);
  });
}
export const running = (child) => child.exitCode === null && child.signalCode === null;

/** Runs a command to its end (at most `timeout` ms): {status, stdout, stderr}; `started(child)` is told its process. */
export function run(command, args, { timeout = 30_000, env = process.env, started = () => {} } = {}) {
  return new Promise((resolve) => {
    const child = spawn(command, args, { env, timeout, killSignal: 'SIGKILL', stdio: ['ignore', 'pipe', 'pipe'] });
    started(child);
    let stdout = '';
    let stderr = '';
    child.stdout.on('data', (data) => { stdout += data; });
    child.stderr.on('data', (data) => { stderr += data; });
    child.once('error', (error) => resolve({ status: -1, stdout, stderr: String(error) }));
    child.once('close', (code, signal) => resolve({ status: code ?? signal, stdout, stderr }));
  });
}

/** Waits until `check()` answers a value other than null/false/undefined, at most `limit` ms; else fails with `what`. */
export async function until(what, check, limit, every = 100) {
  const end = Date.now() + limit;
  for (;;) {
    const value = await check();
    if (value !== null && value !== false && value !== undefined) return value;
    if (Date.now() > end) throw new Error(`${what}: not within ${limit / 1000} s`);
    await sleep(every);
  }
}

/** A busy loop, on `processor` where one is named, ending with this script at the latest. */
export function busyLoop(processor = null) {
  const loop = ['sh', '-c', `while kill -0 ${process.pid} 2>/dev/null; do i=0; while [ $i -lt 50000 ]; do i=$((i + 1)); done; done`];
  return processor === null ? start(loop[0], loop.slice(1)) : start('taskset', ['-c', processor, ...loop]);
}

/** Busy loops on every core, each ending with this script at the latest; answers their stop. */
export function loadMachine() {
  const loops = Array.from({ length: os.availableParallelism() }, () => busyLoop());
  return () => {
    for (const loop of loops) loop.kill('SIGKILL');
  };
}

/**
 * openbox managing the display, as on a desktop (its keys: Alt+F4 closes the active window). The
 * window manager is the test's setting, not what it tests: one that ends before it manages the
 * display is started again, three times at most, and then the failure tells how each one ended and
 * what it wrote.
 */
export async function startOpenbox(home) {
  const endings = [];
  for (let attempt = 1; attempt <= 3; attempt += 1) {
    const manager = start('openbox', ['--sm-disable'], { env: { ...process.env, HOME: home }, stdio: ['ignore', 'ignore', 'pipe'] });
    let output = '';
    manager.stderr.on('data', (chunk) => { output += chunk; });
    const managing = await until('openbox managing the display', async () => {
      if (!running(manager)) return 'ended';
      return (await run('xprop', ['-root', '_NET_SUPPORTING_WM_CHECK'])).stdout.includes('window id') ? 'managing' : null;
    }, 30_000, 250);
    if (managing === 'managing') return manager;
    await new Promise((resolve) => (manager.exitCode !== null || manager.signalCode !== null ? resolve() : manager.once('close', resolve)));
    endings.push(`openbox ended (${manager.signalCode ?? `status ${manager.exitCode}`}), its output: ${output.trim() || 'none'}`);
    console.log(`try ${attempt}: ${endings.at(-1)}`);
  }
  throw new Error(endings.join('; '));
}

/**
 * brenmoor on `document` with a home of its own under `work` and the key log module
 * (QUORVANE_KEY_LOG_MODULE, where it is named) writing to `keyLog`: {app, env}. With `processor`,
 * brenmoor is held to that processor (its web processes inherit it); `cwd` is its working folder
 * (where a save dialog opens).
 */
export async function startBrenmoor(brenmoor, document, { work, keyLog, stderrFile, processor = null, cwd = undefined }) {
  const home = path.join(work, `home-${path.basename(document)}`);
  await mkdir(home, { recursive: true });
  const env = {
    ...process.env,
    HOME: home,
    XDG_CONFIG_HOME: `${home}/config`,
    XDG_DATA_HOME: `${home}/data`,
    XDG_CACHE_HOME: `${home}/cache`,
    // GTK keeps its settings in memory: no session bus or dconf here.
    GSETTINGS_BACKEND: 'memory',
    NO_AT_BRIDGE: '1',
    // The window system's own allocations are not the program's leaks.
    ASAN_OPTIONS: [process.env.ASAN_OPTIONS, 'detect_leaks=0'].filter(Boolean).join(':'),
  };
  if (process.env.QUORVANE_KEY_LOG_MODULE) Object.assign(env, { GTK_MODULES: process.env.QUORVANE_KEY_LOG_MODULE, QUORVANE_KEY_LOG: keyLog });
  const stderr = await open(stderrFile, 'w');
  const settings = { env, cwd, stdio: ['ignore', 'ignore', stderr.fd] };
  const app = processor === null ? start(brenmoor, [document], settings) : start('taskset', ['-c', processor, brenmoor, document], settings);
  app.once('exit', () => stderr.close().catch(() => {}));
  return { app, env };
}

/** The visible windows titled by `name` (a regular expression) with a real size (not a 10 × 10 helper). */
export async function windowsNamed(name, env) {
  // xdotool can end on BadWindow while another window goes away: the caller asks again.
  const found = await run('xdotool', ['search', '--onlyvisible', '--name', name], { env, timeout: 10_000 });
  const ids = [];
  for (const id of found.stdout.split('\n').filter(Boolean)) {
    const info = await run('xwininfo', ['-id', id], { env, timeout: 10_000 });
    if (Number(/Width: (\d+)/.exec(info.stdout)?.[1] ?? 0) >= 200) ids.push(id);
  }
  return ids;
}

/** brenmoor's main window, active. */
export async function mainWindow(app, env, limit) {
  const id = await until('a visible window titled Brenmoor', async () => {
    if (!running(app)) throw new Error('brenmoor ended before showing its window');
    return (await windowsNamed('^Brenmoor$', env))[0] ?? null;
  }, limit, 250);
  const activated = await run('xdotool', ['windowactivate', '--sync', id], { env });
  if (activated.status !== 0) throw new Error(`the window did not take the keyboard: ${activated.stderr}`);
  return id;
}

/** Keys typed into the window with `delay` ms between two. */
export const keys = (env, list, delay = 60) => run('xdotool', ['key', '--delay', String(delay), ...list], { env });

/** The key log read as it grows: `lines()` all lines so far ({at, kind, rest}). */
export function keyLogReader(file) {
  return {
    async lines() {
      const text = await readFile(file, 'utf8').catch(() => '');
      return text.split('\n').map((line) => /^(\d+) (\S+) ?(.*)$/.exec(line)).filter(Boolean)
        .map(([, at, kind, rest]) => ({ at: Number(at), kind, rest }));
    },
  };
}

/**
 * The page of a brenmoor started with QUORVANE_PAGE_SCRIPTS set to `scripts`: `script(text)` runs a
 * line in the page (key_log_module.cpp) and answers its value, waiting at most `limit()` ms.
 */
export function pageOf(scripts, log, limit) {
  let count = 0;
  return async (text) => {
    count += 1;
    const number = count;
    await appendFile(scripts, `${text}\n`);
    const line = await until(`the page's answer to script ${number}`, async () =>
      (await log.lines()).find((entry) => entry.kind === 'eval' && entry.rest.startsWith(`${number} `)) ?? null, limit(), 100);
    return line.rest.slice(String(number).length + 1);
  };
}

/** A script that clicks the page's control `testId` when it is there and enabled. */
export const click = (testId) =>
  `(() => { const e = document.querySelector('[data-testid="${testId}"]'); if (!e || e.disabled) return 'missing'; e.click(); return 'clicked'; })()`;

/** Runs the script's `main()`, which answers its exit status; every process started ends with it. */
export function runMain(main) {
  main().then(
    (status) => {
      stopAll();
      process.exit(status);
    },
    (failure) => {
      console.error(`FAILED: ${failure.message}`);
      stopAll();
      process.exit(1);
    },
  );
}

/** A script that answers the data-testid of the control that has the focus, or "the page". */
export const focusedTestId = `(() => { const a = document.activeElement; return !a || a === document.body ? 'the page' : (a.dataset && a.dataset.testid) || a.tagName.toLowerCase(); })()`;

/** A script that gives the page's control `testId` the focus; answers "focused" when it took it. */
export const focusOn = (testId) => `(() => { const e = document.querySelector('[data-testid="${testId}"]'); if (!e) return 'missing'; e.focus(); return document.activeElement === e ? 'focused' : 'not focused'; })()`;

/**
 * brenmoor on `document` as the window tests drive it, its key log and stderr in `artefacts`
 * (window-NAME-keys.log, window-NAME-stderr.txt) and its page scripts under `work`, once the page
 * shows the document: {app, env, window, page, log}. `left()` bounds every wait.
 */
export async function openInWindow(brenmoor, document, { work, artefacts, name, left, cwd = undefined }) {
  const keyLog = path.join(artefacts, `window-${name}-keys.log`);
  const scripts = path.join(work, `${name}.scripts`);
  await rm(keyLog, { force: true });
  await writeFile(scripts, '');
  process.env.QUORVANE_PAGE_SCRIPTS = scripts;
  const { app, env } = await startBrenmoor(brenmoor, document, { work, keyLog, cwd, stderrFile: path.join(artefacts, `window-${name}-stderr.txt`) });
  const log = keyLogReader(keyLog);
  const window = await mainWindow(app, env, left());
  const page = pageOf(scripts, log, left);
  await until('the page showing the document', async () => (await page(`document.querySelector('[data-testid="document-status"]') ? 'shown' : 'not yet'`)) === 'shown' || null, left(), 250);
  return { app, env, window, page, log };
}

/** Ends brenmoor, by SIGTERM and, should it not end within 30 s, SIGKILL. */
export async function closeBrenmoor({ app }) {
  app.kill('SIGTERM');
  await until('brenmoor to end', () => !running(app), 30_000, 100).catch(() => app.kill('SIGKILL'));
}

/**
 * Removes a test's working folder. The web view's helper processes may still be writing their
 * caches into it for a moment after brenmoor ended: the removal is tried again, and a folder that
 * still cannot go is left with a warning (it is only a leftover in /tmp, not a failure of the test).
 */
export async function removeWork(work) {
  await rm(work, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 })
    .catch((error) => console.warn(`left ${work}: ${error.message}`));
}

/** The visible windows of `app` with a real size other than its main window `main` (a file chooser, a question). */
export async function otherWindowsOf(app, env, main, { first = false } = {}) {
  const found = await run('xdotool', ['search', '--onlyvisible', '--pid', String(app.pid)], { env, timeout: 10_000 });
  const windows = [];
  for (const id of found.stdout.split('\n').filter((line) => line && line !== main)) {
    const info = await run('xwininfo', ['-id', id], { env, timeout: 10_000 });
    if (Number(/Width: (\d+)/.exec(info.stdout)?.[1] ?? 0) >= 200) windows.push(id);
    if (first && windows.length > 0) break;
  }
  return windows;
}

/** One visible window of `app` with a real size other than its main window `main`, or null. */
export const otherWindowOf = async (app, env, main) => (await otherWindowsOf(app, env, main, { first: true }))[0] ?? null;

/** The key log's lines from `at` on (the system's clock, ms), in the order of their moments. */
export const logSince = async (log, at) => (await log.lines()).filter((line) => line.at >= at).sort((one, other) => one.at - other.at);
/** The keys handed to windows and the keys that reached the page, from `at` on: ["window Return main", "key Enter changes-confirm", …]. */
export const keysSince = async (log, at) => (await logSince(log, at)).filter((line) => line.kind === 'window' || line.kind === 'key').map((line) => `${line.kind} ${line.rest}`.trim());
/** Page scripts: whether the control `testId` is shown, its text, whether the page holds the keys that answer. */
export const shown = (testId) => `document.querySelector('[data-testid="${testId}"]') ? 'shown' : 'none'`;
export const textOf = (testId) => `(() => { const e = document.querySelector('[data-testid="${testId}"]'); return e ? e.textContent.replace(/[\\u2068\\u2069]/g, '') : 'none'; })()`;
export const keysTaken = `document.documentElement.hasAttribute('data-keys-held') ? 'held' : 'taken'`;

/** Waits until `script` answers `wanted` in the page, at most `limit` ms; answers whether it did. */
export const untilPage = (page, what, script, wanted, limit = 20_000) =>
  until(what, async () => ((await page(script)) === wanted ? true : null), limit, 200).catch(() => false);

/** Clicks the page's control `testId` once it is there and enabled, waiting at most `limit` ms. */
export const pressIn = (page, testId, limit) => until(`the control ${testId}`, async () => ((await page(click(testId))) === 'clicked' ? true : null), limit, 200);

/** The other window of `app` (a file chooser, a question) once it shows, at most 20 s; null when none came. */
export const otherWindowShown = (app, env, main, what) => until(what, () => otherWindowOf(app, env, main), 20_000, 200).catch(() => null);

/** A working folder of its own under `work`, where brenmoor's save dialog opens. */
export async function workFolder(work, name) {
  const cwd = path.join(work, `cwd-${name}`);
  await mkdir(cwd, { recursive: true });
  return cwd;
}

/**
 * How long to wait after a dialog window has come on the screen (its first picture drawn, as the
 * key log notes it: dialogSettled) before answering it: the program's dialog windows hold the keys
 * that answer for their first 700 ms from then (app/desktop/settling.hpp), with room to spare.
 */
export const DIALOG_SETTLED_MS = 1500;

/**
 * The documents a test opens, made in `work` by ui_test_host (QUORVANE_UI_TEST_HOST): `make({host,
 * save})` sets tournaments up through the host's commands, `save(name)` saving the one open as
 * `name` in `work` and answering its path. Answers what `make` answers.
 */
export async function makeDocuments(work, make) {
  const host = await startTestHost();
  const save = async (name) => {
    const file = path.join(work, name);
    await host.answerDialog({ path: file });
    const { status, value } = await host.call('save_document_as', { dialog: { filter: 'Brenmoor tournament', fileStem: 'tournament' } });
    if (status !== 200) throw new Error(`save_document_as ${name}: ${JSON.stringify(value)}`);
    return file;
  };
  try {
    return await make({ host, save });
  } finally {
    await host.stop();
  }
}

/** A modifier's name as GTK hands it to a window (the key log's `window` lines). */
const gtkModifier = /^(Control|Shift|Alt|Meta|Super|Hyper)_[LR]$|^ISO_Level3_Shift$/;

/** xdotool's arguments for `key` pressed and held 80 ms, as a person presses it. */
export const heldKey = (key) => ['keydown', '--delay', '0', key, 'sleep', '0.08', 'keyup', '--delay', '0', key];

/** The program's main window made the active one: `inWindow` as openInWindow answers it. */
export const activate = ({ env, window }) => run('xdotool', ['windowactivate', '--sync', window], { env });

/**
 * Waits until the page has handled every key handed to the main window from `at` on (the system's
 * clock, ms): each one noted by the key log as reaching the page's document or as dropped by the
 * page, at most `limit` ms; answers whether it has. A key typed into the window is handed over at
 * once, but a loaded machine may run the page's handling of it seconds later: what the key did is
 * read once it has been handled, not after a guess of how long that takes. Modifiers are not
 * counted (GTK hands the main window each modifier's press twice), nor keys handed to another
 * window of the program.
 *
 * With `typed`, the number of keys other than modifiers typed from `at` on (Ctrl+A one, a Shift+Tab
 * one, a capital letter one), it waits until each of them has been handed to a window of the
 * program and, when that was the main window, handled by the page: a busy program may not yet have
 * taken from the display the keys xdotool has typed, when no key is handed over yet and none
 * handled. It then counts the keys the page noted and those handed to another window (a file
 * chooser, a question, which take them as they are handed over), not the keys handed to the main
 * window, which GTK hands it a second time when the page leaves them unhandled (a letter on a
 * button, an Escape with nothing to close).
 */
export async function keysHandled(log, at, limit, typed = null) {
  const pageModifier = /^(Control|Shift|Alt|Meta|AltGraph)(\+shift)? /;
  return until('the page handling every key typed', async () => {
    const lines = await logSince(log, at);
    const keysTo = (place) => lines.filter((line) => line.kind === 'window' && line.rest.split(' ')[1] === place && !gtkModifier.test(line.rest.split(' ', 1)[0])).length;
    const handled = lines.filter((line) => (line.kind === 'key' || line.kind === 'dropped') && !pageModifier.test(line.rest)).length;
    if (typed !== null) return handled + keysTo('dialog') >= typed || null;
    return handled >= keysTo('main') || null;
  }, limit, 100).catch(() => false);
}

/**
 * Waits until GTK has handed `typed` key presses other than modifiers to the program's windows from
 * `at` on, whichever window took them, at most `limit` ms; answers whether it has. Unlike
 * keysHandled it does not wait for the page to note them: a question of the page's
 * (window.confirm, asked in a window of the program) stops the page, and its notes, until it is
 * answered. (A key the page leaves unhandled is handed to the main window a second time, once the
 * page has handled it.)
 */
export async function keysHandedOver(log, at, limit, typed) {
  return until('every key typed handed to a window', async () => (await logSince(log, at))
    .filter((line) => line.kind === 'window' && !gtkModifier.test(line.rest.split(' ', 1)[0])).length >= typed || null, limit, 100).catch(() => false);
}

/**
 * Waits until a dialog window of the program has come on the screen from `at` on (the key log's
 * `dialog-drawn` line: its first picture since it was shown), then until DIALOG_SETTLED_MS have
 * passed since the last such picture: the program's dialog windows count their first moments from
 * there, by the display's clock, however late a loaded machine lets a script notice the window.
 * Answers that moment (the system's clock, ms), or null when no picture was noted within `limit`
 * ms, and then it waits DIALOG_SETTLED_MS from now.
 */
export async function dialogSettled(log, at, limit = 20_000) {
  const drawn = await until('a dialog window on the screen', async () =>
    (await logSince(log, at)).filter((line) => line.kind === 'dialog-drawn').at(-1) ?? null, limit, 50).catch(() => null);
  await sleep(Math.max(0, (drawn === null ? Date.now() : drawn.at) + DIALOG_SETTLED_MS - Date.now()));
  return drawn === null ? null : drawn.at;
}
