// Return pressed twice, as a hurried arbiter presses it, in the real window: the second press acts
// nowhere. Run inside Xvfb (ctest starts it through in-xvfb.sh):
//
//   node window-dialog-keys.mjs BRENMOOR ARTEFACTS
//
// QUORVANE_UI_TEST_HOST names ui_test_host, which makes three documents: twelve players with four
// rounds paired (a move for a correction is refused), six players with round 1 paired and no
// result (pairing round 2 asks about the missing results), and a played tournament whose rating
// report needs a finding acknowledged. openbox manages the display; brenmoor opens each document
// in a working folder of its own (where a save dialog opens) with the key log module
// (QUORVANE_KEY_LOG_MODULE), which notes every key handed to a window of the program and every key
// that reached the page's controls, with where each went; the test reaches into the page through
// it (QUORVANE_PAGE_SCRIPTS). The keys are typed by xdotool, the two Returns 0 to 500 ms apart:
//
// - the changes dialog, a correction chosen and acknowledged: one Return reaches Change the
//   numbers, the other none; the dialog stays open with the refusal in its problem line;
// - the missing-results dialog, its boxes ticked: one Return reaches its confirmation, the pairing
//   is shown, the question is not asked again and Pair has no Return;
// - the rating report's acknowledgement, its box ticked: one Return reaches its confirmation, the
//   save dialog opens and stays open (the acknowledgement waiting, busy); no file is written;
// - Save as… and Export exchange file…: the save dialog opens and stays open for the arbiter, no
//   file is written, the document keeps its path; three Returns 500 ms apart on Save as…, a file
//   of the name it suggests in its folder, do not replace that file;
// - Open… with changes not yet saved: the question whether to open another tournament stays open,
//   no file chooser comes, and Escape keeps the document;
// - Open… and Import TRF… with every change saved: the file chooser opens and stays, a document
//   in the folder beside it is not opened, the document keeps its path;
// - Save as…, then, once the chooser is on the screen (its Save button drawn faded: the keys that
//   answer are held), a name of 8 letters typed at 60 to 200 ms a key, from 0 to 500 ms after it
//   came, a pause and Return: the document is written under that name in the chooser's folder, and
//   keeps that path; the file of the name the chooser suggested is neither written nor replaced;
//   Save is drawn in full again before the Return. Typed as soon as it is on the screen, a Tab
//   (which GTK's chooser keeps in the name) ends the selection of the suggested stem, so that the
//   letters after it follow the stem, and a Shift+Tab moves the chooser's focus out of the name
//   (the key log notes each move of a dialog's focus).
//
// Some rounds run while busy loops load every core. Pictures: ARTEFACTS/window-keys-*.png (the
// file choosers left open, the question left open, the save chooser while it holds Return and
// after).

import { mkdir, mkdtemp, readFile, readdir, rename, rm, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { field, pairAndAccept, recordAll } from '../../../ui/tests/support/rounds-desk.mjs';
import { cleanTournament } from '../../../ui/tests/support/uistand-play.mjs';
import {
  click, closeBrenmoor, deadline, dialogSettled, focusOn, focusedTestId, keys, keysHandedOver, keysHandled, loadMachine, makeDocuments, openInWindow, otherWindowOf,
  keysSince, keysTaken, logSince, otherWindowShown, pressIn, run, runMain, shown, startOpenbox, textOf, until, untilPage, workFolder,
  removeWork,
} from './window-support.mjs';

const [brenmoor, artefacts] = process.argv.slice(2);
if (!brenmoor || !artefacts) {
  console.error('usage: node window-dialog-keys.mjs BRENMOOR ARTEFACTS');
  process.exit(2);
}
const end = deadline(900);
const left = () => Math.max(end - Date.now(), 1000);
const press = (page, testId) => pressIn(page, testId, left());

const documentsIn = (work) => makeDocuments(work, async ({ host, save }) => {
  await field(host, { players: 12, rounds: 7, name: 'Keys Open' });
  for (let round = 1; round <= 4; round += 1) await recordAll(host, await pairAndAccept(host));
  const four = await save('four.brenmoor');
  await field(host, { players: 6, rounds: 3, name: 'Keys Open' });
  await pairAndAccept(host);
  const missing = await save('missing.brenmoor');
  await cleanTournament(host, { fideId: false });
  const report = await save('report.brenmoor');
  return { four, missing, report };
});





/** The files of `folder`. */
const filesIn = async (folder) => (await readdir(folder)).sort();

/**
 * Cancels the dialog windows of `app` (a file chooser, a question over it), shown since `at`, by
 * Escape once each has settled (counted from the last picture of a dialog window the key log
 * notes since `at`); an Escape the window does not go for is typed again, four at most. Answers
 * {gone: whether none is left, escapes: the Escapes typed}.
 */
async function cancelDialogs({ app, env, window: main, log }, at) {
  let escapes = 0;
  for (let tries = 0; tries < 4; tries += 1) {
    const other = await otherWindowOf(app, env, main);
    if (other === null) return { gone: true, escapes };
    await dialogSettled(log, at);
    await run('xdotool', ['windowactivate', '--sync', other], { env });
    await keys(env, ['Escape']);
    escapes += 1;
    await until('the dialog window gone', async () => (await otherWindowOf(app, env, main)) !== other || null, Math.min(left(), 10_000), 100).catch(() => null);
  }
  return { gone: (await otherWindowOf(app, env, main)) === null, escapes };
}

/** Return twice, `gap` ms apart, on the focused control of `window`; answers the moment (system clock) before the first. */
async function returnTwice(env, window, gap) {
  await run('xdotool', ['windowactivate', '--sync', window], { env });
  const at = Date.now() - 20;
  await keys(env, ['Return', 'Return'], gap);
  return at;
}

async function changesRounds({ env, window, page, log }, gaps) {
  const problems = [];
  for (const gap of gaps) {
    const name = `changes, ${gap} ms`;
    await press(page, 'select-player-1');
    await press(page, 'move-down');
    await untilPage(page, `${name}: the changes dialog`, shown('changes-dialog'), 'shown', left());
    await untilPage(page, `${name}: keys taken`, keysTaken, 'taken');
    await press(page, 'reason-correction');
    await press(page, 'reason-acknowledged');
    await page(focusOn('changes-confirm'));
    const at = await returnTwice(env, window, gap);
    await untilPage(page, `${name}: the refusal`, shown('changes-problem'), 'shown');
    await keysHandled(log, at, left(), 2);
    const typed = await keysSince(log, at);
    const problem = await page(textOf('changes-problem'));
    if (!/After the fourth round/.test(problem)) problems.push(`${name}: the problem line reads ${problem} (the dialog ${await page(shown('changes-dialog'))})`);
    const reached = typed.filter((line) => line.startsWith('key '));
    if (reached.join('; ') !== 'key Enter changes-confirm') problems.push(`${name}: the keys ${typed.join('; ')}`);
    const focus = await page(focusedTestId);
    if (focus !== 'changes-dialog' && focus !== 'changes-confirm') problems.push(`${name}: the focus is on ${focus}`);
    await untilPage(page, `${name}: keys taken`, keysTaken, 'taken');
    await run('xdotool', ['windowactivate', '--sync', window], { env });
    await keys(env, ['Escape']);
    await untilPage(page, `${name}: the dialog closed`, shown('changes-dialog'), 'none');
  }
  return problems;
}

async function missingRounds({ env, window, page, log }, gaps) {
  const problems = [];
  for (const gap of gaps) {
    const name = `missing results, ${gap} ms`;
    await press(page, 'pair');
    await untilPage(page, `${name}: the dialog`, shown('missing-results-dialog'), 'shown', left());
    await untilPage(page, `${name}: keys taken`, keysTaken, 'taken');
    await page(`(() => { for (const box of document.querySelectorAll('[data-testid^="missing-results-acknowledge"]')) if (!box.checked) box.click(); return 'ticked'; })()`);
    await page(focusOn('missing-results-confirm'));
    const at = await returnTwice(env, window, gap);
    await untilPage(page, `${name}: the dialog closed`, shown('missing-results-dialog'), 'none');
    await keysHandled(log, at, left(), 2);
    await untilPage(page, `${name}: the pairing`, shown('pairing-status'), 'shown', Math.min(left(), 60_000));
    const typed = await keysSince(log, at);
    const reached = typed.filter((line) => line.startsWith('key '));
    if (reached.join('; ') !== 'key Enter missing-results-confirm') problems.push(`${name}: the keys ${typed.join('; ')}`);
    if ((await page(shown('missing-results-dialog'))) === 'shown') problems.push(`${name}: the question was asked again`);
    if ((await page(shown('error-banner'))) === 'shown') problems.push(`${name}: the banner ${await page(textOf('error-banner'))}`);
    if ((await page(shown('pairing-status'))) !== 'shown') problems.push(`${name}: no pairing shown`);
    if ((await page(shown('missing-results-dialog'))) === 'shown') {
      await untilPage(page, `${name}: keys taken`, keysTaken, 'taken');
      await keys(env, ['Escape']);
      await untilPage(page, `${name}: the question closed`, shown('missing-results-dialog'), 'none');
    }
  }
  return problems;
}

async function reportRounds({ app, env, window, page, log }, gaps, cwd) {
  const problems = [];
  const before = await filesIn(cwd);
  for (const gap of gaps) {
    const name = `acknowledgement, ${gap} ms`;
    await press(page, 'report-write');
    await untilPage(page, `${name}: the acknowledgement`, shown('report-ack-dialog'), 'shown', left());
    await untilPage(page, `${name}: keys taken`, keysTaken, 'taken');
    await press(page, 'report-ack-check');
    await page(focusOn('report-ack-confirm'));
    const at = await returnTwice(env, window, gap);
    const chooser = await otherWindowShown(app, env, window, `${name}: the save dialog`);
    if (chooser === null) problems.push(`${name}: no save dialog came, or it went at once`);
    // Whether it stays is seen once both Returns have been handed over, and the dialog has settled.
    await keysHandled(log, at, left(), 2);
    await dialogSettled(log, at);
    if (gap === gaps[0]) await run('import', ['-window', 'root', path.join(artefacts, 'window-keys-acknowledgement.png')], { env });
    const typed = await keysSince(log, at);
    if (chooser !== null && (await otherWindowOf(app, env, window)) !== chooser) problems.push(`${name}: the save dialog did not stay open`);
    if ((await page(`document.querySelector('[data-testid="report-ack-dialog"]')?.getAttribute('aria-busy') ?? 'none'`)) !== 'true') problems.push(`${name}: the acknowledgement is not waiting for the save dialog`);
    const reached = typed.filter((line) => line.startsWith('key '));
    if (reached.join('; ') !== 'key Enter report-ack-confirm') problems.push(`${name}: the keys ${typed.join('; ')}`);
    if (!(await cancelDialogs({ app, env, window, log }, at)).gone) problems.push(`${name}: the save dialog does not go`);
    if (!(await untilPage(page, `${name}: the acknowledgement closed`, shown('report-ack-dialog'), 'none'))) {
      problems.push(`${name}: the acknowledgement stays open`);
      await keys(env, ['Escape']);
    }
    if ((await page(shown('report-cancelled'))) !== 'shown') problems.push(`${name}: the write does not show cancelled`);
    const now = await filesIn(cwd);
    if (now.join() !== before.join()) problems.push(`${name}: files written: ${now.filter((file) => !before.includes(file)).join(', ')}`);
    await untilPage(page, `${name}: keys taken`, keysTaken, 'taken');
  }
  return problems;
}

/**
 * Return twice on Open… with changes not yet saved (a round's date typed): the page's question
 * whether to open another tournament comes up and stays for the arbiter, no file chooser with it;
 * Escape answers Cancel and the document stays open. The changes must still be unsaved when the
 * page takes the first Return, however long a loaded machine takes to get there: the document's
 * path is made a folder meanwhile (`document`), so that the autosave, 2 s after the change, fails
 * and the change stays unsaved; its refusal shows in the banner, which is dismissed afterwards.
 */
async function unsavedOpenRounds({ app, env, window, page, log }, gaps, document) {
  const problems = [];
  const kept = `${document}.kept`;
  await rename(document, kept);
  await mkdir(path.join(document, 'not a document'), { recursive: true });
  try {
    problems.push(...await unsavedOpenRoundsAt({ app, env, window, page, log }, gaps));
  } finally {
    await rm(document, { recursive: true, force: true });
    await rename(kept, document);
  }
  await page(`(() => { const b = document.querySelector('[data-testid="error-banner"] button'); if (b) b.click(); return b ? 'dismissed' : 'none'; })()`);
  return problems;
}

async function unsavedOpenRoundsAt({ app, env, window, page, log }, gaps) {
  const problems = [];
  for (const [index, gap] of gaps.entries()) {
    const name = `Open… over unsaved changes, ${gap} ms`;
    const status = await page(textOf('document-status'));
    await page(focusOn('round-date-1'));
    await run('xdotool', ['windowactivate', '--sync', window], { env });
    await keys(env, ['ctrl+a']);
    await run('xdotool', ['type', '--delay', '20', `2026-03-0${index + 1}`], { env });
    await keys(env, ['Tab', 'Return']);
    await untilPage(page, `${name}: unsaved`, `document.querySelector('[data-testid="document-status"]').textContent.includes('unsaved') ? 'unsaved' : 'saved'`, 'unsaved');
    await page(focusOn('toolbar-open'));
    // The keyboard put on Open… by the test, which is no key of the arbiter's: Return once the
    // page takes it again after the date's (a person moves there by keys or the pointer, which
    // end that hold at once).
    await untilPage(page, `${name}: keys taken`, keysTaken, 'taken');
    const at = await returnTwice(env, window, gap);
    const question = await otherWindowShown(app, env, window, `${name}: the question`);
    if (question === null) problems.push(`${name}: no question came`);
    // Whether it stays is seen once both Returns have been handed over, and the question has
    // settled. (The page asks it by window.confirm, which stops the page, its notes of the keys
    // with it, until it is answered.)
    await keysHandedOver(log, at, left(), 2);
    await dialogSettled(log, at);
    if (index === 0) await run('import', ['-window', 'root', path.join(artefacts, 'window-keys-unsaved-question.png')], { env });
    const width = question === null ? 0 : Number(/Width: (\d+)/.exec((await run('xwininfo', ['-id', question], { env })).stdout)?.[1] ?? 0);
    if (question !== null && (await otherWindowOf(app, env, window)) !== question) problems.push(`${name}: the question did not stay`);
    else if (width > 700) problems.push(`${name}: a file chooser came (a window ${width} pixels wide), the question answered`);
    const cancelled = await cancelDialogs({ app, env, window, log }, at);
    if (!cancelled.gone) problems.push(`${name}: the question does not go`);
    // The keys that reached the page, read once the page, going on after the question, has noted them.
    await keysHandled(log, at, left(), 2 + cancelled.escapes);
    const typed = await keysSince(log, at);
    const reached = typed.filter((line) => line.startsWith('key '));
    if (reached.join('; ') !== 'key Enter toolbar-open') problems.push(`${name}: the keys ${typed.join('; ')}`);
    const now = await page(textOf('document-status'));
    if (now.replace(' (unsaved changes)', '') !== status.replace(' (unsaved changes)', '')) problems.push(`${name}: the document's status reads ${now}`);
  }
  return problems;
}

/**
 * Return twice (or `presses` times) on the toolbar's `button`: its file chooser (to save, or to
 * open a document or an exchange file) opens and stays; nothing is written, nothing opened, the
 * document keeps its path.
 */
async function chooserRounds({ app, env, window, page, log }, button, gaps, cwd, { presses = 2, picture = null } = {}) {
  const problems = [];
  const before = await filesIn(cwd);
  const contents = await Promise.all(before.map((file) => readFile(path.join(cwd, file), 'utf8')));
  const status = await page(textOf('document-status'));
  for (const gap of gaps) {
    const name = `${button}, ${presses} × Return ${gap} ms apart`;
    await untilPage(page, `${name}: ${button} enabled`, `document.querySelector('[data-testid="${button}"]').disabled ? 'busy' : 'ready'`, 'ready', left());
    await page(focusOn(button));
    await run('xdotool', ['windowactivate', '--sync', window], { env });
    const at = Date.now() - 20;
    await keys(env, Array(presses).fill('Return'), gap);
    const chooser = await otherWindowShown(app, env, window, `${name}: the file chooser`);
    if (chooser === null) problems.push(`${name}: no file chooser came, or it went at once`);
    // Whether it stays is seen once every Return has been handed over, and the chooser has settled.
    await keysHandled(log, at, left(), presses);
    await dialogSettled(log, at);
    if (picture && gap === gaps[0]) await run('import', ['-window', 'root', path.join(artefacts, picture)], { env });
    const typed = await keysSince(log, at);
    if (chooser !== null && (await otherWindowOf(app, env, window)) !== chooser) problems.push(`${name}: the file chooser did not stay open`);
    const reached = typed.filter((line) => line.startsWith('key '));
    if (reached.join('; ') !== `key Enter ${button}`) problems.push(`${name}: the keys ${typed.join('; ')}`);
    if (!(await cancelDialogs({ app, env, window, log }, at)).gone) problems.push(`${name}: the file chooser does not go`);
    const now = await filesIn(cwd);
    if (now.join() !== before.join()) problems.push(`${name}: files written: ${now.filter((file) => !before.includes(file)).join(', ')}`);
    const kept = await Promise.all(before.map((file) => readFile(path.join(cwd, file), 'utf8').catch(() => null)));
    for (const [index, file] of before.entries()) if (kept[index] !== contents[index]) problems.push(`${name}: ${file} was replaced`);
    // The document keeps its path; the autosave may meanwhile save a change made before the case.
    const after = await page(textOf('document-status'));
    const path_ = (text) => text.replace(' (unsaved changes)', '');
    if (path_(after) !== path_(status)) problems.push(`${name}: the document's status reads ${after}, not ${status}`);
    await untilPage(page, `${name}: keys taken`, keysTaken, 'taken');
  }
  return problems;
}

/** The chooser's default button drawn faded (the keys that answer held) or in full, as the key log notes it from `at` on: [{at, held}]. */
const fadesSince = async (log, at) => (await logSince(log, at)).filter((line) => line.kind === 'opacity' && line.rest.includes(' dialog '))
  .map((line) => ({ at: line.at, held: Number(line.rest.split(' ')[0]) < 1 }));

/**
 * Return on Save as… with the focus on it; answers {at, drawn, faded}: the moment before the key,
 * when the chooser was on the screen (its first picture since mapped drawn, as the key log notes
 * it; null when it never was within 20 s) and when its default button was first drawn faded (null
 * when it was not by then).
 */
async function openSaveChooser({ env, window, page, log }, name) {
  await untilPage(page, `${name}: Save as… enabled`, `document.querySelector('[data-testid="toolbar-save-as"]').disabled ? 'busy' : 'ready'`, 'ready', left());
  // Save as… answered by Return a moment ago holds Return until that moment has passed.
  await untilPage(page, `${name}: keys taken`, keysTaken, 'taken');
  await page(focusOn('toolbar-save-as'));
  await run('xdotool', ['windowactivate', '--sync', window], { env });
  const at = Date.now() - 20;
  await keys(env, ['Return']);
  const drawn = await until(`${name}: the file chooser on the screen`, async () =>
    (await logSince(log, at)).find((line) => line.kind === 'dialog-drawn') ?? null, 20_000, 50).catch(() => null);
  const faded = drawn === null ? null : (await fadesSince(log, at)).find((fade) => fade.held) ?? null;
  return { at, drawn: drawn?.at ?? null, faded: faded?.at ?? null };
}

/** The window's title, or what xdotool says. */
const titleOf = async (env, id) => (await run('xdotool', ['getwindowname', id], { env })).stdout.trim();

/** What the key log noted from `at` on, one line each kind and text: for a failure's message. */
const seenSince = async (log, at) => (await logSince(log, at)).map((line) => `${line.at - at} ${line.kind} ${line.rest}`).join('; ');

/**
 * Save as…, and once the chooser is on the screen a name typed into it (`start` ms after it came,
 * `delay` ms a key), a pause and Return: the document is written under that name in the chooser's
 * folder `cwd`, and only there; the file of the suggested name in it keeps what it held.
 */
async function namedSaveRounds(inWindow, runs, cwd) {
  const { app, env, window, page, log } = inWindow;
  const problems = [];
  const suggested = path.join(cwd, 'tournament.brenmoor');
  await writeFile(suggested, 'kept as it was\n');
  for (const { word, start, delay } of runs) {
    const name = `Save as… named ${word}, from ${start} ms at ${delay} ms a key`;
    const before = await filesIn(cwd);
    const { at, drawn, faded } = await openSaveChooser(inWindow, name);
    if (drawn === null) {
      const other = await otherWindowOf(app, env, window);
      problems.push(`${name}: no file chooser on the screen within 20 s (${other === null ? 'no dialog open' : `the dialog "${await titleOf(env, other)}" open`})`);
      if (!(await cancelDialogs({ app, env, window, log }, at)).gone) problems.push(`${name}: the dialog does not go`);
      continue;
    }
    if (faded === null) problems.push(`${name}: Save was not drawn faded as the chooser came on the screen (the log: ${await seenSince(log, at)})`);
    await sleep(Math.max(0, drawn + start - Date.now()));
    const typedAt = Date.now();
    await keys(env, [...word], delay);
    // The arbiter pauses to look at the name, then answers.
    await sleep(1000);
    const chooser = await otherWindowOf(app, env, window);
    const answeredAt = Date.now();
    await keys(env, ['Return']);
    const file = path.join(cwd, `${word}.brenmoor`);
    const done = await until(`${name}: the document written`, async () =>
      (await readFile(file).then(() => true, () => false)) && (await otherWindowOf(app, env, window)) === null, 30_000, 200).catch(() => false);
    const fades = await fadesSince(log, at);
    const lastBefore = fades.filter((fade) => fade.at <= answeredAt).at(-1);
    if (faded !== null && lastBefore?.held !== false) problems.push(`${name}: Save was still drawn faded when Return was pressed (${JSON.stringify(fades)})`);
    if (!done) {
      const other = await otherWindowOf(app, env, window);
      problems.push(`${name}: ${word}.brenmoor was not written (typing began ${typedAt - drawn} ms after the chooser was on the screen; ${chooser === null ? 'no chooser open before the Return' : 'the chooser open before the Return'}; ${other === null ? 'no dialog open now' : `the dialog "${await titleOf(env, other)}" open now`}; the log: ${await seenSince(log, at)})`);
      if (!(await cancelDialogs({ app, env, window, log }, at)).gone) problems.push(`${name}: the dialog does not go`);
    }
    const now = await filesIn(cwd);
    const written = now.filter((entry) => !before.includes(entry));
    if (written.join() !== (done ? `${word}.brenmoor` : '')) problems.push(`${name}: files written: ${written.join(', ') || 'none'}`);
    if ((await readFile(suggested, 'utf8').catch(() => 'gone')) !== 'kept as it was\n') problems.push(`${name}: tournament.brenmoor, the name suggested, was replaced`);
    const status = await page(textOf('document-status'));
    if (!status.includes(`${word}.brenmoor`)) problems.push(`${name}: the document's status reads ${status}`);
    await untilPage(page, `${name}: keys taken`, keysTaken, 'taken');
  }
  return problems;
}

/**
 * Save as…, and Tab or Shift+Tab typed as soon as the chooser is on the screen. Tab in the name
 * (GTK's chooser keeps it there) ends the selection of the suggested stem: the letters typed next
 * follow it, and Return writes tournamentxy.brenmoor. Shift+Tab moves the chooser's focus out of
 * the name to the control before it. Pictures of the chooser as it holds Return (Save drawn faded)
 * and once it takes it.
 */
async function tabRounds(inWindow, cwd) {
  const { app, env, window, log } = inWindow;
  const problems = [];
  for (const key of ['Tab', 'shift+Tab']) {
    const name = `Save as…, ${key} at once`;
    const before = await filesIn(cwd);
    const { at, drawn, faded } = await openSaveChooser(inWindow, name);
    if (drawn === null) problems.push(`${name}: no file chooser on the screen within 20 s`);
    else if (faded === null) problems.push(`${name}: Save was not drawn faded as the chooser came on the screen (the log: ${await seenSince(log, at)})`);
    const tabAt = Date.now();
    if (key === 'Tab') {
      await keys(env, ['Tab', 'x', 'y'], 100);
      await sleep(1000);
      await keys(env, ['Return']);
      const file = path.join(cwd, 'tournamentxy.brenmoor');
      const done = await until(`${name}: the document written`, async () =>
        (await readFile(file).then(() => true, () => false)) && (await otherWindowOf(app, env, window)) === null, 30_000, 200).catch(() => false);
      if (!done) {
        const other = await otherWindowOf(app, env, window);
        problems.push(`${name}: tournamentxy.brenmoor was not written (${other === null ? 'no dialog open' : `the dialog "${await titleOf(env, other)}" open`}; the log: ${await seenSince(log, at)})`);
      }
      const written = (await filesIn(cwd)).filter((entry) => !before.includes(entry));
      if (written.join() !== (done ? 'tournamentxy.brenmoor' : '')) problems.push(`${name}: files written: ${written.join(', ') || 'none'}`);
    } else {
      await keys(env, [key]);
      await run('import', ['-window', 'root', path.join(artefacts, 'window-keys-save-as-held.png')], { env });
      await until(`${name}: Save drawn in full`, async () => (await fadesSince(log, at)).at(-1)?.held === false || null, 10_000, 100).catch(() => null);
      await run('import', ['-window', 'root', path.join(artefacts, 'window-keys-save-as-taken.png')], { env });
      // GTK takes the focus from the name before it gives it to the next control.
      const moved = await until(`${name}: the focus moved`, async () =>
        (await logSince(log, tabAt)).find((line) => line.kind === 'dialog-focus' && !line.rest.startsWith('none ')) ?? null, 10_000, 100).catch(() => null);
      if (moved === null) problems.push(`${name}: the focus did not move to another control (the log: ${await seenSince(log, at)})`);
      else if (moved.rest.startsWith('GtkFileChooserEntry ')) problems.push(`${name}: the focus went to ${moved.rest}`);
      const written = (await filesIn(cwd)).filter((entry) => !before.includes(entry));
      if (written.length > 0) problems.push(`${name}: files written: ${written.join(', ')}`);
    }
    if (!(await cancelDialogs({ app, env, window, log }, at)).gone) problems.push(`${name}: the file chooser does not go`);
  }
  return problems;
}

async function main() {
  await mkdir(artefacts, { recursive: true });
  const work = await mkdtemp('/tmp/bk-');
  try {
    const documents = await documentsIn(work);
    await startOpenbox(work);
    const problems = [];
    const folder = (name) => workFolder(work, name);
    const open = async (document, name, cwd) => openInWindow(brenmoor, document, { work, artefacts, name: `keys-${name}`, left, cwd });

    // The refused correction, the last round beside busy loops.
    let inWindow = await open(documents.four, 'changes', await folder('changes'));
    problems.push(...await changesRounds(inWindow, [0, 150, 400]));
    let stopLoad = loadMachine();
    try {
      problems.push(...await changesRounds(inWindow, [250]));
    } finally {
      stopLoad();
    }
    await closeBrenmoor(inWindow);

    // The missing results; then Save as… and Export exchange file… on the same document.
    const saving = await folder('save');
    inWindow = await open(documents.missing, 'missing', saving);
    await inWindow.page(click('nav-rounds'));
    problems.push(...await missingRounds(inWindow, [0, 150, 400]));
    stopLoad = loadMachine();
    try {
      problems.push(...await missingRounds(inWindow, [250]));
      problems.push(...await chooserRounds(inWindow, 'toolbar-save-as', [250], saving));
    } finally {
      stopLoad();
    }
    problems.push(...await chooserRounds(inWindow, 'toolbar-save-as', [100, 400], saving, { picture: 'window-keys-save-as.png' }));
    problems.push(...await chooserRounds(inWindow, 'toolbar-export', [100, 250, 400], saving));
    problems.push(...await unsavedOpenRounds(inWindow, [150, 400], documents.missing));
    // A file of the name Save as… suggests, in the folder it opens in: three Returns do not replace it.
    await writeFile(path.join(saving, 'tournament.brenmoor'), 'kept as it was\n');
    problems.push(...await chooserRounds(inWindow, 'toolbar-save-as', [500], saving, { presses: 3 }));
    await closeBrenmoor(inWindow);

    // The rating report's acknowledgement.
    const reporting = await folder('report');
    inWindow = await open(documents.report, 'report', reporting);
    // Open… and Import TRF… on a document with every change saved: their choosers stay, and a
    // document beside it in the folder they may open in is not opened.
    await writeFile(path.join(reporting, 'other.brenmoor'), await readFile(documents.four));
    problems.push(...await chooserRounds(inWindow, 'toolbar-open', [0, 250], reporting, { picture: 'window-keys-open.png' }));
    problems.push(...await chooserRounds(inWindow, 'toolbar-import', [150, 400], reporting));
    await inWindow.page(click('nav-report'));
    problems.push(...await reportRounds(inWindow, [100, 400], reporting));
    stopLoad = loadMachine();
    try {
      problems.push(...await reportRounds(inWindow, [250], reporting));
    } finally {
      stopLoad();
    }
    await closeBrenmoor(inWindow);

    // A name typed into Save as… once it is on the screen, some runs beside busy loops; a Tab.
    const naming = await folder('name');
    inWindow = await open(documents.missing, 'name', naming);
    problems.push(...await tabRounds(inWindow, naming));
    problems.push(...await namedSaveRounds(inWindow, [
      { word: 'kestrels', start: 0, delay: 60 }, { word: 'harbours', start: 250, delay: 200 }, { word: 'lanterns', start: 500, delay: 120 },
    ], naming));
    stopLoad = loadMachine();
    try {
      problems.push(...await namedSaveRounds(inWindow, [{ word: 'marigold', start: 100, delay: 90 }, { word: 'pinecone', start: 400, delay: 160 }], naming));
    } finally {
      stopLoad();
    }
    await closeBrenmoor(inWindow);

    if (problems.length > 0) {
      console.error(`FAILED:\n${problems.join('\n')}\nthe key logs: ${artefacts}/window-keys-*-keys.log`);
      return 1;
    }
    console.log('Return twice 0 to 500 ms apart acts once: in the changes, missing-results and acknowledgement dialogs and on Save as…, Export exchange file…, Open… and Import TRF…, no file written, replaced or opened; a name and a Tab typed into Save as… once it is on the screen are taken');
    return 0;
  } finally {
    await removeWork(work);
  }
}

runMain(main);
