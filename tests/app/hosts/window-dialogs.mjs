// Tab and Shift+Tab inside each of the page's modal dialogs, in the real window: WebKitGTK hands
// Shift+Tab (ISO_Left_Tab) to the page as a key of its own, which the dialogs must still take as
// Tab. Run inside Xvfb (ctest starts it through in-xvfb.sh):
//
//   node window-dialogs.mjs BRENMOOR ARTEFACTS
//
// QUORVANE_UI_TEST_HOST names ui_test_host, which makes three documents: six players (the move
// dialog, the changes dialog), the same with round 1 accepted and no result (the
// missing-results dialog), and a played tournament whose rating report needs a finding
// acknowledged (the acknowledgement dialog). openbox manages the display; brenmoor opens each
// document with the key log module (QUORVANE_KEY_LOG_MODULE), through which the test presses the
// page's buttons that open a dialog and reads where the focus is (QUORVANE_PAGE_SCRIPTS). The keys
// themselves are typed by xdotool. For each dialog, from its first control: Shift+Tab goes to its
// last, Tab from there back to the first, and Shift+Tab twice more stays inside. The changes
// dialog once round 1 is paired asks for a reason, a radio group that WebKit enters going
// backwards at its last choice when none is chosen: from each of its controls, with no reason
// chosen and with one, Tab and Shift+Tab go where the table says, never out of the dialog, and
// Escape still closes it. A picture of each dialog: ARTEFACTS/window-dialog-<name>.png.
//
// Last, the participants import typed from the keyboard four times, the last two while busy loops
// load every core: Return on Import participants… opens the native file chooser, where the path of
// a file with UTF-8's byte-order mark is typed; the import dialog opens with the focus on its
// Encoding selector, which the preview disables. The focus must then be on the Separator selector,
// never on the page or behind the dialog; Return must act there (it opens the selector's menu),
// Escape must close the menu and then the dialog, and the focus must be back on Import
// participants…, where the next round starts. A picture: ARTEFACTS/window-dialog-import-<n>.png.

import { mkdir, mkdtemp, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { field, pairAndAccept } from '../../../ui/tests/support/rounds-desk.mjs';
import { cleanTournament } from '../../../ui/tests/support/uistand-play.mjs';
import {
  click, closeBrenmoor as close, deadline, dialogSettled, focusOn, focusedTestId, keys, keysHandled, loadMachine, makeDocuments, openInWindow,
  otherWindowOf as chooserOf, run, runMain, startOpenbox, until,
  removeWork,
} from './window-support.mjs';

const [brenmoor, artefacts] = process.argv.slice(2);
if (!brenmoor || !artefacts) {
  console.error('usage: node window-dialogs.mjs BRENMOOR ARTEFACTS');
  process.exit(2);
}
const end = deadline(600);
const left = () => Math.max(end - Date.now(), 1000);

const documentsIn = (work) => makeDocuments(work, async ({ host, save }) => {
  await field(host, { players: 6, rounds: 3, name: 'Dialogs Open' });
  const players = await save('players.brenmoor');
  await pairAndAccept(host);
  const rounds = await save('rounds.brenmoor');
  await cleanTournament(host, { fideId: false });
  const report = await save('report.brenmoor');
  return { players, rounds, report };
});

// The scripts the test runs in the page (one line each).
const FOCUSABLE = 'button:not([disabled]),input:not([disabled]),select:not([disabled]),textarea:not([disabled]),a[href],[tabindex]:not([tabindex="-1"])';
const items = `Array.from(document.querySelector('[aria-modal="true"]').querySelectorAll('${FOCUSABLE}')).filter((e) => e.getAttribute('tabindex') !== '-1')`;
const focusPlace = `(() => { const a = document.activeElement; const box = document.querySelector('[aria-modal="true"]'); if (!box) return 'no dialog'; const list = ${items}; const at = list.indexOf(a); return at === 0 ? 'first' : at === list.length - 1 ? 'last' : at > 0 ? 'inside' : box.contains(a) ? 'box' : 'outside ' + (a && a.dataset ? a.dataset.testid || a.tagName : 'none'); })()`;
const focusFirst = `(() => { const list = ${items}; list[0].focus(); return document.activeElement === list[0] ? 'first' : 'not focused'; })()`;
const dialogShown = (testId) => `document.querySelector('[data-testid="${testId}"]') ? 'shown' : 'none'`;
/** Waits until the dialog `testId` is shown (or, `shown` false, gone), at most `limit` ms. */
const untilDialog = (page, testId, { shown = true, limit = left() } = {}) =>
  until(`${testId} ${shown ? 'shown' : 'gone'}`, async () => (await page(dialogShown(testId))) === (shown ? 'shown' : 'none') || null, limit, 250);
/** Waits until the page takes keys again: a dialog that comes up as a request's answer takes none in its first moments. */
const untilKeysTaken = (page) =>
  until('the page to take keys', async () => (await page(`document.documentElement.hasAttribute('data-keys-held') ? 'held' : 'taken'`)) === 'taken' || null, left(), 100);
// What the engine hands the page for a key: noted by a listener of the test's own.
const noteKeys = `(() => { if (!globalThis.keysNoted) { globalThis.keysNoted = []; window.addEventListener('keydown', (e) => globalThis.keysNoted.push(e.key + '/' + e.code + '/' + e.keyCode + (e.shiftKey ? '/shift' : '')), true); } globalThis.keysNoted.length = 0; return 'noting'; })()`;
const keysNoted = `globalThis.keysNoted.join(' ')`;

// The notes of the page tests (ui/tests/host/dialog-focus.test.mjs): while a modal dialog is open,
// every focus behind it or lost to the page, whether it is still there at the next task, and every
// key typed at something not in it. `focusNotes` answers them and starts anew.
const watchFocus = `(() => { if (globalThis.focusNotes) return 'watching'; const noted = []; globalThis.focusNotes = noted; const open = () => document.querySelector('[aria-modal="true"]'); const name = (e) => (!e || e === document.body ? 'the page' : (e.dataset && e.dataset.testid) || e.tagName.toLowerCase()); const outside = (e) => { const box = open(); return box !== null && !box.contains(e) && !(e && e.closest && e.closest('[data-l10n-inspector]')); }; const still = () => setTimeout(() => { const a = document.activeElement || document.body; if (outside(a)) noted.push('the focus is still on ' + name(a) + ' at the next task'); }, 0); document.addEventListener('focusin', (e) => { if (outside(e.target)) { noted.push('focus behind the dialog on ' + name(e.target)); still(); } }, true); document.addEventListener('focusout', (e) => { const a = document.activeElement; if (open() && e.relatedTarget === null && (a === null || a === document.body)) { noted.push('focus lost to the page from ' + name(e.target)); still(); } }, true); window.addEventListener('keydown', (e) => { if (outside(e.target)) noted.push(e.key + ' typed at ' + name(e.target)); }, true); return 'watching'; })()`;
const focusNotes = `JSON.stringify(globalThis.focusNotes.splice(0))`;

const openDocument = (document, work, name) => openInWindow(brenmoor, document, { work, artefacts, name: `dialogs-${name}`, left });

/**
 * Waits until the page has handled the `typed` keys typed from `at` on, at most 20 s: a Tab the
 * dialog sends back inside from behind it is not noted, and the check after it tells.
 */
const handled = (log, at, typed) => keysHandled(log, at, Math.min(left(), 20_000), typed);

/** Answers the problems of one dialog's Tab and Shift+Tab. */
async function checkDialog({ env, page, log }, name, testId) {
  await untilDialog(page, testId);
  await untilKeysTaken(page);
  await run('import', ['-window', 'root', path.join(artefacts, `window-dialog-${name}.png`)], { env });
  const problems = [];
  const expect = async (what, wanted) => {
    // The page handles the key when it can: its answer is awaited, bounded.
    const place = await until(`${what}`, async () => {
      const now = await page(focusPlace);
      return now === wanted ? now : null;
    }, 5000, 200).catch(async () => page(focusPlace));
    if (place !== wanted) problems.push(`${name}: ${what}: the focus is ${place}, not ${wanted}`);
  };
  if ((await page(focusFirst)) !== 'first') return [`${name}: its first control does not take the focus`];
  await page(noteKeys);
  let at = Date.now() - 20;
  await keys(env, ['shift+Tab']);
  await handled(log, at, 1);
  await expect('Shift+Tab on the first control', 'last');
  const noted = await page(keysNoted);
  at = Date.now() - 20;
  await keys(env, ['Tab']);
  await handled(log, at, 1);
  await expect('Tab on the last control', 'first');
  at = Date.now() - 20;
  await keys(env, ['shift+Tab', 'shift+Tab'], 200);
  await handled(log, at, 2);
  const place = await page(focusPlace);
  if (place === 'outside' || place.startsWith('outside') || place === 'no dialog') problems.push(`${name}: Shift+Tab twice from the first: the focus is ${place}`);
  console.log(`${name}: the page was handed ${noted} for Shift+Tab`);
  return problems;
}

// The changes dialog after round 1 is paired: from each control, a key and where it takes the
// focus. With no reason chosen the group is one stop, entered at its first choice going forwards
// and at its last going backwards; with one chosen, at that choice (here the last, so only Tab from
// Cancel differs). Confirm stays disabled until the reason is acknowledged, and is no stop.
const changesKeys = (enteredForwardsAt) => [
  ['reason-correction', 'shift+Tab', 'changes-cancel'],
  ['reason-late-entries', 'shift+Tab', 'changes-cancel'],
  ['reason-acknowledged', 'shift+Tab', 'reason-late-entries'],
  ['changes-cancel', 'shift+Tab', 'reason-acknowledged'],
  ['reason-correction', 'Tab', 'reason-acknowledged'],
  ['reason-late-entries', 'Tab', 'reason-acknowledged'],
  ['reason-acknowledged', 'Tab', 'changes-cancel'],
  ['changes-cancel', 'Tab', enteredForwardsAt],
];
const CHANGES_KEYS = {
  'no reason chosen': changesKeys('reason-correction'),
  'late entries chosen': changesKeys('reason-late-entries'),
};

const focusedId = `(() => { const a = document.activeElement; const box = document.querySelector('[data-testid="changes-dialog"]'); if (!box) return 'no dialog'; const name = a && a.dataset ? a.dataset.testid || a.tagName : 'none'; return box.contains(a) ? name : 'outside ' + name; })()`;

/** Answers the problems of the keys of CHANGES_KEYS[state] in the open changes dialog. */
async function checkChangesKeys({ env, page, log }, state) {
  const problems = [];
  for (const [from, key, wanted] of CHANGES_KEYS[state]) {
    if ((await page(focusOn(from))) !== 'focused') {
      problems.push(`changes (${state}): ${from} does not take the focus`);
      continue;
    }
    const at = Date.now() - 20;
    await keys(env, [key]);
    await handled(log, at, 1);
    const place = await until(`${key} from ${from}`, async () => {
      const now = await page(focusedId);
      return now === wanted ? now : null;
    }, 5000, 200).catch(async () => page(focusedId));
    if (place !== wanted) problems.push(`changes (${state}): ${key} from ${from}: the focus is on ${place}, not ${wanted}`);
  }
  return problems;
}

/**
 * One round of the import from the keyboard, the focus on Import participants…: Return, the path of
 * `file` typed into the native file chooser, then Return and Escape in the import dialog. Answers
 * the problems found.
 */
async function importRound({ app, env, window, page, log }, file, round) {
  const name = `import ${round}`;
  const problems = [];
  const start = await page(focusedTestId);
  if (start !== 'import-participants') return [`${name}: the focus is on ${start}, not Import participants…`];
  await page(watchFocus);
  await page(focusNotes);
  const openedAt = Date.now() - 20;
  await keys(env, ['Return']);
  // The path typed into the chooser's location field, and typed again while the chooser stays
  // open: GTK takes no Return until it has looked the typed path up (Open stays insensitive).
  // The keys go to the chooser only once it is the active window.
  for (let attempt = 1; ; attempt += 1) {
    if (attempt > 5) throw new Error(`${name}: the file chooser did not take the path typed five times`);
    const chooser = await until(`${name}: the file chooser`, () => chooserOf(app, env, window), left(), 250);
    // It takes no key in its first moments, counted from when it came on the screen.
    await dialogSettled(log, openedAt);
    await run('xdotool', ['windowactivate', '--sync', chooser], { env });
    if ((await run('xdotool', ['getactivewindow'], { env })).stdout.trim() !== chooser) continue;
    await keys(env, ['ctrl+l', 'ctrl+a']);
    await run('xdotool', ['type', '--delay', '30', file], { env });
    await keys(env, ['Return']);
    const gone = await until(`${name}: the file chooser gone`, async () => (await chooserOf(app, env, window)) === null || null, 5000, 250).catch(() => false);
    if (gone) break;
  }
  await until(`${name}: the preview`, async () =>
    (await page(`document.querySelector('[data-testid="import-counts"]') && document.querySelector('[data-testid="import-encoding"]').disabled ? 'shown' : 'not yet'`)) === 'shown' || null, left(), 250);
  await run('xdotool', ['windowactivate', '--sync', window], { env });
  await run('import', ['-window', 'root', path.join(artefacts, `window-dialog-import-${round}.png`)], { env });
  const place = await page(focusedTestId);
  if (place !== 'import-separator') problems.push(`${name}: after the preview the focus is on ${place}, not the Separator selector`);
  await untilKeysTaken(page);
  const enterAt = (await log.lines()).length;
  await keys(env, ['Return']);
  const enter = await until(`${name}: Return in the page`, async () =>
    (await log.lines()).slice(enterAt).find((line) => line.kind === 'key' && line.rest.startsWith('Enter ')) ?? null, 10_000, 200).catch(() => null);
  if (!enter) problems.push(`${name}: Return did not reach the page`);
  else if (enter.rest !== 'Enter import-separator') problems.push(`${name}: Return went to ${enter.rest.slice('Enter '.length)}, not the Separator selector`);
  const notes = JSON.parse(await page(focusNotes));
  if (notes.length > 0) problems.push(`${name}: ${notes.join('; ')}`);
  // Escape closes the selector's menu that Return opened, then the dialog.
  for (let escapes = 1; escapes <= 2; escapes += 1) {
    await keys(env, ['Escape']);
    if (await untilDialog(page, 'import-dialog', { shown: false, limit: 3000 }).catch(() => false)) break;
    if (escapes === 2) problems.push(`${name}: Escape twice does not close the import dialog`);
  }
  const back = await until(`${name}: the focus back on Import participants…`, async () =>
    ((await page(focusedTestId)) === 'import-participants' ? 'back' : null), 10_000, 250).catch(async () => page(focusedTestId));
  if (back !== 'back') problems.push(`${name}: after the dialog closed the focus is on ${back}, not Import participants…`);
  return problems;
}

async function main() {
  await mkdir(artefacts, { recursive: true });
  const work = await mkdtemp('/tmp/bd-');
  try {
    const documents = await documentsIn(work);
    await startOpenbox(work);
    const problems = [];

    // Six players: the move dialog, the changes dialog after it.
    let brenmoorRun = await openDocument(documents.players, work, 'players');
    let { page, env } = brenmoorRun;
    await page(click('select-player-2'));
    await page(click('move-to-number'));
    problems.push(...await checkDialog(brenmoorRun, 'move', 'move-dialog'));
    await page(`(() => { const e = document.querySelector('[data-testid="move-number"]'); e.focus(); return 'focused'; })()`);
    await keys(env, ['5', 'Return']);
    problems.push(...await checkDialog(brenmoorRun, 'changes', 'changes-dialog'));
    await page(click('changes-cancel'));
    await close(brenmoorRun);

    // Round 1 paired: the changes dialog asks for a reason, none chosen; then late entries.
    brenmoorRun = await openDocument(documents.rounds, work, 'rounds');
    ({ page, env } = brenmoorRun);
    await page(click('select-player-2'));
    await page(click('move-to-number'));
    await untilDialog(page, 'move-dialog');
    await page(focusOn('move-number'));
    // The number and its Return are the arbiter's, typed once the dialog takes keys.
    await untilKeysTaken(page);
    await keys(env, ['5', 'Return']);
    await untilDialog(page, 'changes-dialog');
    await untilKeysTaken(page);
    await until('the reasons', async () => (await page(focusOn('reason-correction'))) === 'focused' || null, left(), 250);
    await run('import', ['-window', 'root', path.join(artefacts, 'window-dialog-changes-reasons.png')], { env });
    problems.push(...await checkChangesKeys(brenmoorRun, 'no reason chosen'));
    await page(click('reason-late-entries'));
    problems.push(...await checkChangesKeys(brenmoorRun, 'late entries chosen'));
    // The walk: Shift+Tab five times from Cancel, then Escape closes the dialog.
    await page(focusOn('changes-cancel'));
    const walkedAt = Date.now() - 20;
    await keys(env, ['shift+Tab', 'shift+Tab', 'shift+Tab', 'shift+Tab', 'shift+Tab'], 200);
    await handled(brenmoorRun.log, walkedAt, 5);
    const walked = await page(focusedId);
    if (walked.startsWith('outside') || walked === 'no dialog') problems.push(`changes: Shift+Tab five times from Cancel: the focus is ${walked}`);
    await run('import', ['-window', 'root', path.join(artefacts, 'window-dialog-changes-walked.png')], { env });
    await keys(env, ['Escape']);
    const closed = await untilDialog(page, 'changes-dialog', { shown: false, limit: 5000 }).catch(() => false);
    if (!closed) problems.push('changes: Escape does not close the dialog');

    // Round 1 without results: Pair asks about them.
    await page(click('nav-rounds'));
    await until('the Pair button', async () => (await page(click('pair'))) === 'clicked' || null, left(), 250);
    problems.push(...await checkDialog(brenmoorRun, 'missing-results', 'missing-results-dialog'));
    await close(brenmoorRun);

    // The rating report's acknowledgement.
    brenmoorRun = await openDocument(documents.report, work, 'report');
    ({ page } = brenmoorRun);
    await page(click('nav-report'));
    await until('the Write button', async () => (await page(click('report-write'))) === 'clicked' || null, left(), 250);
    problems.push(...await checkDialog(brenmoorRun, 'acknowledgement', 'report-ack-dialog'));
    await close(brenmoorRun);

    // The participants import from the keyboard, a file with a byte-order mark.
    const marked = path.join(work, 'marked.csv');
    await writeFile(marked, '\ufeffSurname;Given name;Rating\nÖzil;Ann;2100\nLate;Bo;1900\n');
    brenmoorRun = await openDocument(documents.players, work, 'import');
    ({ page } = brenmoorRun);
    await page(focusOn('import-participants'));
    // A round that went wrong leaves the keyboard elsewhere: the rounds after it would not start.
    for (let round = 1, found = []; round <= 4 && found.length === 0; round += 1) {
      const stopLoad = round > 2 ? loadMachine() : () => {};
      try {
        found = await importRound(brenmoorRun, marked, round);
      } finally {
        stopLoad();
      }
      problems.push(...found);
    }
    await close(brenmoorRun);

    if (problems.length > 0) {
      console.error(`FAILED:\n${problems.join('\n')}`);
      return 1;
    }
    console.log('Tab and Shift+Tab stay inside the four dialogs, from each control of the changes dialog; the import dialog keeps the keyboard and gives it back');
    return 0;
  } finally {
    await removeWork(work);
  }
}

runMain(main);
