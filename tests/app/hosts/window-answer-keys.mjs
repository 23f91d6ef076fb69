// What an arbiter types once an answer is on the screen is taken, a control answered twice in a
// hurry acts once, and an old tournament's autosave never acts on the one opened after it: in the
// real window. Run inside Xvfb (ctest starts it through in-xvfb.sh):
//
//   node window-answer-keys.mjs BRENMOOR ARTEFACTS
//
// QUORVANE_UI_TEST_HOST names ui_test_host, which makes the documents: six players with round 1
// paired and no result (pairing round 2 asks about the missing results), four players not yet
// paired, and a tournament of twelve players saved and exported as an exchange file. openbox
// manages the display; brenmoor opens each document in a working folder of its own with the key
// log module (QUORVANE_KEY_LOG_MODULE), which notes every key that reached the page's controls;
// the test reaches into the page through it (QUORVANE_PAGE_SCRIPTS). Keys are typed by xdotool:
//
// - Return on the missing-results confirmation, then Tab at 150 ms a key: the Tabs pressed once
//   the pairing is shown move the focus on from Pair, and Pair is not pressed again;
// - Return twice on Pair, 100 to 500 ms apart, the pairing answering at once: one pairing;
// - a surname typed into the new player's form, then Return twice: one player added, the emptied
//   form not submitted;
// - a round's date changed in a saved document, then at once Import TRF… (or Open…), the question
//   over the unsaved changes answered and a file chosen: the old document's autosave, due
//   meanwhile, acts on nothing: no save chooser comes, the imported tournament stays unsaved, the
//   opened file is not rewritten, and the document left is not saved.
//
// Some rounds run while busy loops load every core. Pictures: ARTEFACTS/window-answer-*.png.

import { mkdir, mkdtemp, readFile, readdir, stat, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { field, pairAndAccept } from '../../../ui/tests/support/rounds-desk.mjs';
import {
  DIALOG_SETTLED_MS, click, closeBrenmoor, deadline, dialogSettled, focusOn, focusedTestId, keys, keysHandled, loadMachine, makeDocuments, openInWindow,
  otherWindowOf, otherWindowsOf, keysSince, keysTaken, logSince, pressIn, run, runMain, shown, startOpenbox, textOf, until, untilPage, workFolder,
  removeWork,
} from './window-support.mjs';

const [brenmoor, artefacts] = process.argv.slice(2);
if (!brenmoor || !artefacts) {
  console.error('usage: node window-answer-keys.mjs BRENMOOR ARTEFACTS');
  process.exit(2);
}
const end = deadline(900);
const left = () => Math.max(end - Date.now(), 1000);
const press = (page, testId) => pressIn(page, testId, left());

const documentsIn = (work) => makeDocuments(work, async ({ host, save }) => {
  await field(host, { players: 6, rounds: 5, name: 'Answers Open' });
  await pairAndAccept(host);
  const missing = await save('missing.brenmoor');
  await field(host, { players: 4, rounds: 3, name: 'Answers Open' });
  const fresh = await save('fresh.brenmoor');
  await field(host, { players: 12, rounds: 7, name: 'Other Open' });
  const other = await save('other.brenmoor');
  const trf = path.join(work, 'other.trf');
  await host.answerDialog({ path: trf });
  const exported = await host.call('export_trf', { dialog: { filter: 'TRF', fileStem: 'tournament' } });
  if (exported.status !== 200) throw new Error(`export_trf: ${JSON.stringify(exported.value)}`);
  return { missing, fresh, other, trf };
});

/** The log's key lines from `at` on (the system's clock, ms): ["key Tab pair", …], in order. */
const pageKeysSince = async (log, at) => (await keysSince(log, at)).filter((line) => line.startsWith('key '));
const enabled = (testId) => `(() => { const e = document.querySelector('[data-testid="${testId}"]'); return !e ? 'none' : e.disabled ? 'busy' : 'ready'; })()`;

const activate = (env, window) => run('xdotool', ['windowactivate', '--sync', window], { env });


/** Return on the missing-results confirmation, then Tabs at 150 ms a key once the pairing shows. */
async function tabsAfterAnswer({ env, window, page, log }, name) {
  const problems = [];
  await untilPage(page, `${name}: Pair ready`, enabled('pair'), 'ready', left());
  await press(page, 'pair');
  await untilPage(page, `${name}: the dialog`, shown('missing-results-dialog'), 'shown', left());
  await untilPage(page, `${name}: keys taken`, keysTaken, 'taken');
  await page(`(() => { for (const box of document.querySelectorAll('[data-testid^="missing-results-acknowledge"]')) if (!box.checked) box.click(); return 'ticked'; })()`);
  await page(focusOn('missing-results-confirm'));
  await activate(env, window);
  await keys(env, ['Return']);
  await untilPage(page, `${name}: the dialog closed`, shown('missing-results-dialog'), 'none', left());
  await untilPage(page, `${name}: the pairing shown`, `(${shown('pairing-status')}) + ' ' + ${focusedTestId}`, 'shown pair', 60_000);
  const at = Date.now();
  await keys(env, Array(6).fill('Tab'), 150);
  await keysHandled(log, at, left(), 6);
  const typed = await pageKeysSince(log, at);
  const focus = await page(focusedTestId);
  if (typed.filter((line) => line.startsWith('key Tab')).length !== 6) problems.push(`${name}: the Tabs that reached the page: ${typed.join('; ') || 'none'}`);
  if (focus === 'pair') problems.push(`${name}: the focus stayed on Pair`);
  if ((await page(shown('missing-results-dialog'))) === 'shown') problems.push(`${name}: the question was asked again`);
  return problems;
}

/** Whether a dialog window came on the screen (its first picture drawn) since `at`, waiting at most 20 s. */
const onScreen = (log, at, what) =>
  until(`${what} on the screen`, async () => (await logSince(log, at)).some((line) => line.kind === 'dialog-drawn') || null, 20_000, 50).catch(() => false);
/** What the key log noted from `at` on: for a failure's message. */
const seenSince = async (log, at) => (await logSince(log, at)).map((line) => `${line.at - at} ${line.kind} ${line.rest}`).join('; ');

/** The widget the key log last saw take the keyboard in a dialog window ('GtkFileChooserEntry', …), or 'none'. */
const dialogFocus = async (log) => (await log.lines()).filter((line) => line.kind === 'dialog-focus').map((line) => line.rest.split(' ')[0]).pop() ?? 'none';

/**
 * `file` chosen in the file chooser `chooser` as a person would: Ctrl+L, which shows the location
 * field and puts the keyboard there, then the path typed at 60 ms a key, a pause once the chooser
 * has taken every key typed, Return. (A '/' typed into the file list opens the field as well, but
 * under load GTK loses the key after it.) Under load GTK's field, completing the path from folders
 * it reads meanwhile, can still garble a path typed at speed, and then complains in a window of
 * its own: that window is closed once it has settled, and the path typed again over the field's
 * text. Answers whether the chooser took the file; `picture` names the screenshot of each refusal.
 */
async function chooseIn({ app, env, window, log }, chooser, file, what, picture) {
  for (let attempt = 1; attempt <= 3; attempt += 1) {
    await run('xdotool', ['windowactivate', '--sync', chooser], { env });
    if (attempt === 1) {
      await keys(env, ['ctrl+l']);
      await until(`${what}: the location field`, async () => ((await dialogFocus(log)) === 'GtkFileChooserEntry' ? true : null), 3000, 50).catch(() => false);
    }
    const typedAt = Date.now() - 20;
    await keys(env, ['ctrl+a']);
    await run('xdotool', ['type', '--delay', '60', file], { env });
    // The person's pause, from when the chooser shows the whole path.
    await keysHandled(log, typedAt, Math.min(left(), 30_000), 1 + file.length);
    await sleep(DIALOG_SETTLED_MS);
    const answeredAt = Date.now() - 20;
    await keys(env, ['Return']);
    const chosen = await until(`${what} gone`, async () => (!(await otherWindowsOf(app, env, window)).includes(chooser) || null), 5000, 200).catch(() => false);
    if (chosen) return true;
    await run('import', ['-window', 'root', path.join(artefacts, `${picture}-${attempt}.png`)], { env });
    for (const complaint of (await otherWindowsOf(app, env, window)).filter((id) => id !== chooser)) {
      await run('xdotool', ['windowactivate', '--sync', complaint], { env });
      await dialogSettled(log, answeredAt);
      await keys(env, ['Escape']);
    }
  }
  return false;
}

/** The Returns of the log from `at` on that reached the page's control `testId`. */
const returnsReaching = async (log, at, testId) => (await pageKeysSince(log, at)).filter((line) => line === `key Enter ${testId}`).length;

/** Return twice on Pair, `gap` ms apart: one Return reaches it. */
async function pairTwice({ env, window, page, log }, gaps) {
  const problems = [];
  for (const gap of gaps) {
    const name = `Pair, Return twice ${gap} ms apart`;
    await untilPage(page, `${name}: Pair ready`, enabled('pair'), 'ready', left());
    await page(focusOn('pair'));
    await activate(env, window);
    // The first Return is no second press of the last round's: pressed once the page takes keys again.
    await untilPage(page, `${name}: keys taken`, keysTaken, 'taken', left());
    const at = Date.now() - 20;
    await keys(env, ['Return', 'Return'], gap);
    await keysHandled(log, at, left(), 2);
    await untilPage(page, `${name}: Pair ready`, enabled('pair'), 'ready', left());
    const reached = await returnsReaching(log, at, 'pair');
    if (reached !== 1) problems.push(`${name}: ${reached} Returns reached Pair; the keys ${(await pageKeysSince(log, at)).join('; ')}`);
    if ((await page(shown('pairing-status'))) !== 'shown') problems.push(`${name}: no pairing shown`);
    // Round 1 has no results: Pair asks about them again. The question, left for the arbiter by
    // the second Return, is closed before the next round of the case.
    if ((await page(shown('missing-results-dialog'))) === 'shown') {
      await untilPage(page, `${name}: keys taken`, keysTaken, 'taken');
      await keys(env, ['Escape']);
      await untilPage(page, `${name}: the question closed`, shown('missing-results-dialog'), 'none', left());
    }
  }
  return problems;
}

/** A surname typed into the new player's form, then Return twice `gap` ms apart: one Return reaches the form. */
async function addTwice({ env, window, page, log }, gaps) {
  const problems = [];
  for (const [index, gap] of gaps.entries()) {
    const name = `Add player, Return twice ${gap} ms apart`;
    await untilPage(page, `${name}: the form ready`, enabled('add-player-submit'), 'ready', left());
    await page(focusOn('add-player-surname'));
    await activate(env, window);
    // No key of the last round's is held any more when this round's are typed.
    await untilPage(page, `${name}: keys taken`, keysTaken, 'taken', left());
    const at = Date.now() - 20;
    await run('xdotool', ['type', '--delay', '80', `Twice${'abcdefgh'[index]}`], { env });
    await keys(env, ['Return', 'Return'], gap);
    await keysHandled(log, at, left(), 8);
    await untilPage(page, `${name}: the form ready`, enabled('add-player-submit'), 'ready', left());
    const reached = await returnsReaching(log, at, 'add-player-surname');
    if (reached !== 1) problems.push(`${name}: ${reached} Returns reached the form; the keys ${(await pageKeysSince(log, at)).join('; ')}`);
    const problem = await page(textOf('add-player-problem'));
    if (problem !== 'none') problems.push(`${name}: the form reads ${problem}`);
    const typed = await pageKeysSince(log, at);
    if (typed.filter((line) => /^key [A-Za-z](\+shift)? add-player-surname$/.test(line)).length !== 6) problems.push(`${name}: the letters that reached the page: ${typed.join('; ')}`);
  }
  return problems;
}

/**
 * A round's date changed in the saved document, then at once `button` (Import TRF… or Open…): the
 * question over the unsaved changes answered OK, `file` typed into the chooser. Nothing of the old
 * document's autosave acts afterwards.
 */
async function switchWhileUnsaved(inWindow, button, file, cwd, saved, name) {
  // The autosave must still be due when the page takes Return on the button: on a loaded machine
  // the test's own steps may take longer than its wait, the change is saved first, and Open… or
  // Import TRF… rightly asks nothing. Such a try tested nothing: it is made again, with another date.
  for (let day = 1; day <= 5; day += 1) {
    const tried = await switchWhileUnsavedOnce(inWindow, button, file, cwd, saved, name, `2026-04-0${day}`);
    if (tried !== 'saved first') return tried;
    console.log(`${name}: the change was saved before the page took Return on ${button}; tried again`);
  }
  return [`${name}: the change was saved before the page took Return on ${button}, five times`];
}

/** The page's wait before it saves a change of a saved document (AUTOSAVE_DELAY_MS, ui/src/shell/app.js). */
const AUTOSAVE_DELAY_MS = 2000;

/**
 * Waits until the page's own clock has passed `moment` (the system's clock, ms): a timer the test
 * sets in the page for that moment has fired. The page's timers fire in the order they are due, on
 * a loaded machine late, so every wait of the page's that was due by then (the autosave's) has
 * ended too. Answers whether it fired within `limit` ms.
 */
async function pageClockPast(page, moment, limit) {
  const flag = `quorvanePast${moment}`;
  await page(`(() => { globalThis.${flag} = false; setTimeout(() => { globalThis.${flag} = true; }, Math.max(0, ${moment} - Date.now())); return 'set'; })()`);
  return untilPage(page, `the page's clock past ${moment}`, `globalThis.${flag} ? 'past' : 'not yet'`, 'past', limit);
}

/** The key log's `status` line the page noted last before its key `key` aimed at `button` after `at`, or null. */
async function statusAtKey(log, at, key, button) {
  const lines = await logSince(log, at);
  const pressed = lines.find((line) => line.kind === 'key' && line.rest === `${key} ${button}`);
  if (!pressed) return null;
  const before = (await log.lines()).filter((line) => line.kind === 'status' && line.at <= pressed.at);
  return before.length > 0 ? before[before.length - 1].rest : null;
}

/** One try of switchWhileUnsaved, with `date` typed: its problems, or 'saved first'. */
async function switchWhileUnsavedOnce({ app, env, window, page, log }, button, file, cwd, saved, name, date) {
  const problems = [];
  const filesBefore = (await readdir(cwd)).sort();
  const savedBefore = await readFile(saved);
  const fileBefore = await stat(file);
  await untilPage(page, `${name}: the Rounds screen`, shown('round-date-1'), 'shown', left());
  await page(focusOn('round-date-1'));
  await activate(env, window);
  const changedAt = Date.now() - 20;
  await keys(env, ['ctrl+a']);
  await run('xdotool', ['type', '--delay', '20', date], { env });
  await keys(env, ['Tab', 'Return']);
  await untilPage(page, `${name}: unsaved`, `document.querySelector('[data-testid="document-status"]').textContent.includes('unsaved') ? 'unsaved' : 'saved'`, 'unsaved');
  await page(focusOn(button));
  // The keyboard put on the button by the test, which is no key of the arbiter's: Return once the
  // page takes it again (a person moves there by keys or the pointer, which end the hold at once).
  await untilPage(page, `${name}: keys taken`, keysTaken, 'taken');
  const askedAt = Date.now() - 20;
  await keys(env, ['Return']);
  const question = await until(`${name}: the question`, () => otherWindowOf(app, env, window), 20_000, 200).catch(() => null);
  // The page asks its question only over unsaved changes, and it asks by window.confirm, which
  // stops the page, its notes of the keys with it, until the question is answered: when the
  // window that came is the question (a file chooser is over 700 pixels wide), the change was
  // unsaved as the page took Return. Otherwise the status the page noted before it took Return
  // tells whether the change was saved first.
  const width = question === null ? 0 : Number(/Width: (\d+)/.exec((await run('xwininfo', ['-id', question], { env })).stdout)?.[1] ?? 0);
  const statusAtReturn = question !== null && width <= 700 ? null
    : await until(`${name}: the page taking Return`, () => statusAtKey(log, askedAt, 'Enter', button), 20_000, 250).catch(() => null);
  if (statusAtReturn !== null && !statusAtReturn.includes('unsaved')) {
    // A file chooser came at once, as it should for a saved document: closed before the next try.
    if (question !== null) {
      await dialogSettled(log, askedAt);
      await run('xdotool', ['windowactivate', '--sync', question], { env });
      await keys(env, ['Escape']);
      await until(`${name}: the chooser closed`, async () => ((await otherWindowOf(app, env, window)) === null ? true : null), 20_000, 200).catch(() => null);
    }
    return 'saved first';
  }
  if (question === null) return [`${name}: no question came`];
  if (!(await onScreen(log, askedAt, `${name}: the question`))) return [`${name}: the question never came on the screen (the log: ${await seenSince(log, askedAt)})`];
  await dialogSettled(log, askedAt);
  await run('xdotool', ['windowactivate', '--sync', question], { env });
  const answeredAt = Date.now();
  await keys(env, ['Return']);
  const chooser = await until(`${name}: the file chooser`, async () => {
    const other = await otherWindowOf(app, env, window);
    return other !== null && other !== question ? other : null;
  }, 20_000, 200).catch(() => null);
  if (chooser === null) return [`${name}: no file chooser came after the question (the log: ${await seenSince(log, askedAt)})`];
  if (!(await onScreen(log, answeredAt, `${name}: the file chooser`))) return [`${name}: the file chooser never came on the screen (the log: ${await seenSince(log, askedAt)})`];
  // Past the old document's autosave wait before the file is chosen: the chooser has settled, and
  // the page's clock has passed the moment the autosave was due, 2 s after the page showed the
  // change unsaved.
  await dialogSettled(log, answeredAt);
  const unsavedAt = (await logSince(log, changedAt)).find((line) => line.kind === 'status' && line.rest.includes('unsaved'))?.at ?? askedAt;
  await pageClockPast(page, unsavedAt + AUTOSAVE_DELAY_MS + 100, left());
  if (!(await chooseIn({ app, env, window, log }, chooser, file, `${name}: the file chooser`, `window-answer-${button}-chooser`))) {
    return [`${name}: the file chooser did not take ${file}, typed three times (the log: ${await seenSince(log, askedAt)})`];
  }
  // The autosave would have come 2 s after the change, before the file was chosen, and a wait of
  // it armed again as the switch ends 2 s after that: the checks are made once the page shows the
  // tournament chosen and its clock is well past the latter (as long again, for a save sent then
  // to act).
  const chosen = button === 'toolbar-import' ? 'Not saved yet' : file;
  const shownAt = await until(`${name}: the tournament chosen shown`, async () =>
    (await logSince(log, answeredAt)).find((line) => line.kind === 'status' && line.rest === chosen)?.at ?? null, Math.min(left(), 60_000), 250).catch(() => Date.now());
  await pageClockPast(page, shownAt + 2 * AUTOSAVE_DELAY_MS, left());
  const another = await otherWindowOf(app, env, window);
  if (another !== null) {
    await run('import', ['-window', 'root', path.join(artefacts, `window-answer-${button}-unasked.png`)], { env });
    problems.push(`${name}: a window nobody asked for came (a save chooser?)`);
    await run('xdotool', ['windowactivate', '--sync', another], { env });
    await dialogSettled(log, answeredAt);
    await keys(env, ['Escape']);
  }
  const status = await page(textOf('document-status'));
  if (button === 'toolbar-import' && status !== 'Not saved yet') problems.push(`${name}: the imported tournament's status reads ${status}`);
  if (button === 'toolbar-open' && status !== file) problems.push(`${name}: the opened document's status reads ${status}`);
  const filesAfter = (await readdir(cwd)).sort();
  if (filesAfter.join() !== filesBefore.join()) problems.push(`${name}: files written: ${filesAfter.filter((entry) => !filesBefore.includes(entry)).join(', ')}`);
  if (!(await readFile(saved)).equals(savedBefore)) problems.push(`${name}: the document left was saved after all`);
  const fileAfter = await stat(file);
  if (fileAfter.mtimeMs !== fileBefore.mtimeMs) problems.push(`${name}: ${path.basename(file)} was rewritten`);
  return problems;
}

async function main() {
  await mkdir(artefacts, { recursive: true });
  const work = await mkdtemp('/tmp/ba-');
  try {
    const documents = await documentsIn(work);
    await startOpenbox(work);
    const problems = [];
    const folder = (name) => workFolder(work, name);
    const open = async (document, name, cwd) => openInWindow(brenmoor, document, { work, artefacts, name: `answer-${name}`, left, cwd });

    // Tab after the missing-results answer; then Pair pressed twice, the last beside busy loops.
    let inWindow = await open(documents.missing, 'rounds', await folder('rounds'));
    await inWindow.page(click('nav-rounds'));
    problems.push(...await tabsAfterAnswer(inWindow, 'Tab after the missing results'));
    console.log(`Tab after the missing results: ${problems.length} problems so far`);
    problems.push(...await pairTwice(inWindow, [100, 300]));
    let stopLoad = loadMachine();
    try {
      problems.push(...await pairTwice(inWindow, [250]));
    } finally {
      stopLoad();
    }
    console.log(`Pair twice: ${problems.length} problems so far`);
    await closeBrenmoor(inWindow);

    // The new player's form.
    inWindow = await open(documents.fresh, 'players', await folder('players'));
    problems.push(...await addTwice(inWindow, [100, 400]));
    stopLoad = loadMachine();
    try {
      problems.push(...await addTwice(inWindow, [250]));
    } finally {
      stopLoad();
    }
    console.log(`Add player twice: ${problems.length} problems so far`);
    await run('import', ['-window', 'root', path.join(artefacts, 'window-answer-players.png')], { env: inWindow.env });
    await closeBrenmoor(inWindow);

    // Another tournament while the autosave is due: imported, then opened.
    for (const [button, file] of [['toolbar-import', documents.trf], ['toolbar-open', documents.other]]) {
      const cwd = await folder(button);
      const saved = path.join(cwd, 'saved.brenmoor');
      await writeFile(saved, await readFile(documents.missing));
      inWindow = await open(saved, button, cwd);
      await inWindow.page(click('nav-rounds'));
      problems.push(...await switchWhileUnsaved(inWindow, button, file, cwd, saved, `${button} while the autosave is due`));
      console.log(`${button} while the autosave is due: ${problems.length} problems so far`);
      await closeBrenmoor(inWindow);
    }

    if (problems.length > 0) {
      console.error(`FAILED:\n${problems.join('\n')}\nthe key logs: ${artefacts}/window-answer-*-keys.log`);
      return 1;
    }
    console.log('Tabs after an answer are taken, Pair and Add pressed twice act once, and an old tournament\'s autosave acts on no tournament opened or imported after it');
    return 0;
  } finally {
    await removeWork(work);
  }
}

runMain(main);
