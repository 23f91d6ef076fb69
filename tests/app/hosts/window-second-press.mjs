// A key pressed twice on a control of the Tournament screen that goes with its own action, or that
// puts the keyboard somewhere new, acts once; the keys a person types deliberately afterwards are
// taken. In the real window; run inside Xvfb (ctest starts it through in-xvfb.sh):
//
//   node window-second-press.mjs BRENMOOR ARTEFACTS
//
// QUORVANE_UI_TEST_HOST names ui_test_host, which makes the document: sixteen players, round 1
// paired and accepted (so round 2 is the next). openbox manages the display; brenmoor opens the
// document with the key log module (QUORVANE_KEY_LOG_MODULE), which notes every key handed to the
// window and every key that reached the page's controls; the test reaches into the page through it
// (QUORVANE_PAGE_SCRIPTS). Keys are typed by xdotool, 100 ms a key unless a gap is named, the gap
// from one press to the next (a key pressed twice is held 80 ms each time):
//
// - a player's Announce… opened with Return, Tab to Announce absence (or three Tabs to Request
//   half bye), then Return twice 300 to 600 ms apart: one Return reaches the choice, none reaches
//   Cancel announcement, which takes Announce…'s place and has the keyboard; the row reads
//   "Absent, round 2" (or "Bye requested, round 2 …") once the page has handled both Returns and
//   takes keys again. Then Return on Cancel announcement cancels it (the row reads Active, the
//   keyboard on Announce… again), or Tab moves the keyboard on;
// - a player's Withdraw pressed with Return twice, or Space twice, 300 to 800 ms apart: one press
//   reaches Withdraw, none reaches Edit, which has the keyboard next; the row reads "Withdrawn,
//   round 2" and the player's details editor is not open once the page has handled both presses.
//   Then, once the page takes keys again, Return on Edit opens the editor with the keyboard in the
//   surname (closed again), or Tab moves the keyboard on;
// - a player selected in the starting list, Move to number… pressed with Return twice 100 to
//   400 ms apart: the move dialog opens and stays open, its number field keeping the player's
//   number, with no "already has number" status and no player moved once the page has handled both
//   Returns. Then, once the page takes keys again, Tab moves to its OK button, Shift+Tab back into
//   the number, another number typed and, after a pause, Return answers the dialog: the changes it
//   asks about are shown (cancelled by Escape);
// - the tournament's Edit pressed with Return, "Zed" typed 300 or 600 ms later: the form is open
//   with the keyboard in its first field, the name, the caret at the end of its text and nothing
//   selected, so that the name reads exactly what it read before with "Zed" after it ("Second
//   Press OpenZed" the first time), and all three letters reached it, once the page has handled
//   them. Then Tab moves the keyboard to Place, and Return after a pause saves the form: the
//   tournament's name is the one typed, the keyboard back on Edit.
//
// Each case runs rounds on a quiet machine and rounds beside busy loops on every core. Pictures,
// ARTEFACTS/window-second-*.png: a row after its announcement, a row after its withdrawal (no
// editor), the move dialog left open, the information form with "Zed" typed.

import { mkdir, mkdtemp } from 'node:fs/promises';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { field, pairAndAccept } from '../../../ui/tests/support/rounds-desk.mjs';
import {
  activate, heldKey,
  closeBrenmoor, deadline, focusOn, focusedTestId, keys, keysHandled, keysTaken, loadMachine, logSince, makeDocuments, openInWindow, pressIn,
  removeWork, run, runMain, shown, startOpenbox, textOf, until, untilPage,
} from './window-support.mjs';

const [brenmoor, artefacts] = process.argv.slice(2);
if (!brenmoor || !artefacts) {
  console.error('usage: node window-second-press.mjs BRENMOOR ARTEFACTS');
  process.exit(2);
}
const end = deadline(900);
const left = () => Math.max(end - Date.now(), 1000);
/** The longest wait for an answer, a control or the keys taken again, on a loaded machine too. */
const within = () => Math.min(30_000, left());

const documentIn = (work) => makeDocuments(work, async ({ host, save }) => {
  await field(host, { players: 16, rounds: 7, name: 'Second Press Open' });
  await pairAndAccept(host);
  return save('accepted.brenmoor');
});

/** The keys typed, as xdotool and the page name them. */
const KEYS = { Return: { window: 'Return', page: 'Enter' }, space: { window: 'space', page: ' ' } };

/**
 * What the key log noted from `at` on, once the page has handled the `typed` keys typed from then
 * on (keysHandled): `window` the keys handed to the main window ("Return"; a key the page leaves
 * unhandled is handed to it twice), `page` the keys that reached the page's controls as [key,
 * place] ("Enter", "withdraw-7"), `timeline` the keys, the keyboard's moves and the document's
 * status in ms from `at` (for a failure's message).
 */
async function keysFrom(log, at, typed) {
  await keysHandled(log, at, within(), typed);
  const lines = await logSince(log, at);
  return {
    timeline: lines.filter((line) => ['window', 'key', 'focus', 'status'].includes(line.kind))
      .map((line) => `+${line.at - at} ${line.kind} ${line.rest.replace(/^ /, 'Space')}`).join('; '),
    window: lines.filter((line) => line.kind === 'window' && line.rest.endsWith(' main')).map((line) => line.rest.slice(0, -' main'.length)),
    page: lines.filter((line) => line.kind === 'key').map((line) => {
      const cut = line.rest.lastIndexOf(' ');
      return [line.rest.slice(0, cut), line.rest.slice(cut + 1)];
    }),
  };
}
/** The presses of `key` (a page key name) among `typed` that reached the control `place`. */
const reaching = (typed, key, place) => typed.page.filter(([pressed, at]) => pressed === key && at === place).length;
/** The page's keys for a failure's message: "Enter withdraw-7; Space edit-details-7". */
const described = (typed) => typed.page.map(([key, place]) => `${key === ' ' ? 'Space' : key} ${place}`).join('; ') || 'none';

/**
 * `key` pressed twice as a person presses it, each press held 80 ms, the second pressed `gap` ms
 * after the first (xdotool's own --delay would hold each key for half the gap, and a button
 * pressed by Space acts only on its release). One xdotool run, so that its start does not
 * lengthen the gap.
 */
const pressTwice = (env, key, gap) => {
  const press = heldKey(key);
  return run('xdotool', [...press, 'sleep', String((gap - 80) / 1000), ...press], { env });
};
const picture = ({ env }, name) => run('import', ['-window', 'root', path.join(artefacts, `window-second-${name}.png`)], { env });
/**
 * Waits until the page takes keys again (no hold left): a key pressed then is no second press of
 * one before it. (The holds are those of keys the page has handled: the callers wait for that first.)
 */
async function settled({ page }, what) {
  await untilPage(page, `${what}: keys taken`, keysTaken, 'taken', within());
}
/** Gives `testId` the focus and the window the keyboard; fails the round when the control is not there. */
async function keyboardOn(inWindow, testId, what) {
  await until(`${what}: ${testId} focused`, async () => ((await inWindow.page(focusOn(testId))) === 'focused' ? true : null), 20_000, 250);
  await activate(inWindow);
}

/**
 * Announce… opened on `player` with Return, Tab to `choice` (announce-absence, request-bye-half),
 * Return twice `gap` ms apart: the announcement made once and kept; then `next` ('Return' on Cancel
 * announcement once the page takes keys again, or 'Tab'). `look` names the picture taken of the row, if any.
 */
async function announceTwice(inWindow, { player, choice, gap, next, busy, look }) {
  const { page, log, env } = inWindow;
  const name = `${choice} of player ${player}, Return twice ${gap} ms apart${busy ? ' beside busy loops' : ''}`;
  const status = `player-status-${player}`;
  const cancel = `cancel-announcement-${player}`;
  const wanted = choice === 'announce-absence' ? /^Absent, round 2$/ : /^Bye requested, round 2 \(/;
  const problems = [];
  await settled(inWindow, name);
  await keyboardOn(inWindow, `announce-menu-${player}`, name);
  await keys(env, ['Return']);
  if (!(await untilPage(page, `${name}: the choices`, shown(`announce-row-${player}`), 'shown', within()))) return [`${name}: Return on Announce… showed no choices`];
  await keys(env, Array(choice === 'announce-absence' ? 1 : 3).fill('Tab'), 100);
  if (!(await untilPage(page, `${name}: ${choice} focused`, focusedTestId, `${choice}-${player}`))) return [`${name}: Tab did not reach ${choice} (the focus on ${await page(focusedTestId)})`];
  await settled(inWindow, name);
  const at = Date.now() - 20;
  await pressTwice(env, 'Return', gap);
  // The choices go with the press; the answer has come once the row's buttons are enabled again.
  await untilPage(page, `${name}: answered`, `(${shown(`announce-row-${player}`)}) + ' ' + document.querySelector('[data-testid="edit-details-${player}"]').disabled`, 'none false', within());
  const typed = await keysFrom(log, at, 2);
  await settled(inWindow, name);
  const reads = await page(textOf(status));
  if (look) await picture(inWindow, look);
  if (typed.window.filter((key) => key === 'Return').length < 2) problems.push(`${name}: the window was handed ${typed.window.join(', ') || 'no key'}`);
  if (reaching(typed, 'Enter', `${choice}-${player}`) !== 1) problems.push(`${name}: ${reaching(typed, 'Enter', `${choice}-${player}`)} Returns reached ${choice}; the page's keys: ${described(typed)}`);
  if (reaching(typed, 'Enter', cancel) !== 0) problems.push(`${name}: the second Return reached Cancel announcement; the log: ${typed.timeline}`);
  if (!wanted.test(reads)) {
    problems.push(`${name}: the row reads ${reads}, the keyboard on ${await page(focusedTestId)}; the page's keys: ${described(typed)}`);
    return problems;
  }
  const focus = await page(focusedTestId);
  if (focus !== cancel) problems.push(`${name}: the keyboard is on ${focus}, not on Cancel announcement`);
  // The person's next key, once they have seen the row and the page takes keys again.
  const nextAt = Date.now() - 20;
  await keys(env, [next]);
  if (next === 'Return') {
    const cancelled = await untilPage(page, `${name}: Active again`, textOf(status), 'Active', 20_000);
    const after = await keysFrom(log, nextAt, 1);
    await settled(inWindow, name);
    if (!cancelled || reaching(after, 'Enter', cancel) !== 1) problems.push(`${name}: Return on Cancel announcement once keys were taken: the row reads ${await page(textOf(status))}; the page's keys: ${described(after)}`);
    else if ((await page(focusedTestId)) !== `announce-menu-${player}`) problems.push(`${name}: after the cancellation the keyboard is on ${await page(focusedTestId)}, not on Announce…`);
  } else {
    const after = await keysFrom(log, nextAt, 1);
    const moved = await page(focusedTestId);
    if (reaching(after, 'Tab', cancel) !== 1 || moved === cancel || moved === 'the page') problems.push(`${name}: Tab after the announcement: the keyboard on ${moved}; the page's keys: ${described(after)}`);
    if (!wanted.test(await page(textOf(status)))) problems.push(`${name}: after Tab the row reads ${await page(textOf(status))}`);
  }
  return problems;
}

/**
 * Withdraw of `player` pressed with `key` (Return, space) twice `gap` ms apart: withdrawn once, no
 * editor; then `next` ('Return' on Edit once the page takes keys again, which opens the editor, or 'Tab').
 */
async function withdrawTwice(inWindow, { player, key, gap, next, busy, look }) {
  const { page, log, env } = inWindow;
  const name = `Withdraw of player ${player}, ${key} twice ${gap} ms apart${busy ? ' beside busy loops' : ''}`;
  const status = `player-status-${player}`;
  const edit = `edit-details-${player}`;
  const editor = `player-edit-row-${player}`;
  const problems = [];
  await settled(inWindow, name);
  await keyboardOn(inWindow, `withdraw-${player}`, name);
  const at = Date.now() - 20;
  await pressTwice(env, key, gap);
  await untilPage(page, `${name}: withdrawn`, shown(`withdraw-${player}`), 'none', within());
  const typed = await keysFrom(log, at, 2);
  await settled(inWindow, name);
  const reads = await page(textOf(status));
  const opened = await page(shown(editor));
  if (look) await picture(inWindow, look);
  const pressed = KEYS[key].page;
  if (typed.window.filter((one) => one === KEYS[key].window).length < 2) problems.push(`${name}: the window was handed ${typed.window.join(', ') || 'no key'}`);
  if (reaching(typed, pressed, `withdraw-${player}`) !== 1) problems.push(`${name}: ${reaching(typed, pressed, `withdraw-${player}`)} presses reached Withdraw; the page's keys: ${described(typed)}`);
  if (reaching(typed, pressed, edit) !== 0) problems.push(`${name}: the second press reached Edit; the log: ${typed.timeline}`);
  if (reads !== 'Withdrawn, round 2') problems.push(`${name}: the row reads ${reads}`);
  if (opened === 'shown') {
    problems.push(`${name}: the player's details editor opened, the keyboard on ${await page(focusedTestId)}`);
    await pressIn(page, 'edit-player-cancel', within());
    await untilPage(page, `${name}: the editor closed`, shown(editor), 'none');
    return problems;
  }
  const focus = await page(focusedTestId);
  if (focus !== edit) {
    problems.push(`${name}: the keyboard is on ${focus}, not on Edit`);
    return problems;
  }
  const nextAt = Date.now() - 20;
  await keys(env, [next]);
  if (next === 'Return') {
    const shownNow = await untilPage(page, `${name}: the editor`, shown(editor), 'shown', 20_000);
    const into = shownNow ? await until(`${name}: the surname focused`, async () => ((await page(focusedTestId)) === 'edit-player-surname' ? 'edit-player-surname' : null), 5000, 250).catch(() => 'elsewhere') : 'none';
    if (!shownNow || into !== 'edit-player-surname') problems.push(`${name}: Return on Edit once keys were taken: the editor ${shownNow ? 'open' : 'not open'}, the keyboard on ${await page(focusedTestId)}; the page's keys: ${described(await keysFrom(log, nextAt, 1))}`);
    if (shownNow) {
      await pressIn(page, 'edit-player-cancel', within());
      await untilPage(page, `${name}: the editor closed`, shown(editor), 'none');
    }
  } else {
    const after = await keysFrom(log, nextAt, 1);
    const moved = await page(focusedTestId);
    if (reaching(after, 'Tab', edit) !== 1 || moved === edit || moved === 'the page') problems.push(`${name}: Tab after the withdrawal: the keyboard on ${moved}; the page's keys: ${described(after)}`);
  }
  return problems;
}

/** As JSON: whether the move dialog is shown, its number field's text, the starting list's status line and each row's number. */
const moveState = `(() => { const field = document.querySelector('[data-testid="move-number"]'); const status = document.querySelector('[data-testid="starting-list-status"]'); return JSON.stringify({ dialog: document.querySelector('[data-testid="move-dialog"]') ? 'shown' : 'none', number: field ? field.value : null, status: status ? status.textContent.replace(/[\\u2068\\u2069]/g, '') : null, numbers: [...document.querySelectorAll('[data-testid="players"] tr.player-row')].map((row) => row.dataset.testid + ':' + row.querySelector('td.tpn').textContent).join(',') }); })()`;

/**
 * Player `player` selected, Move to number… pressed with Return twice `gap` ms apart: the dialog
 * opens and stays, nothing changed; then Tab, Shift+Tab, another number, a pause and Return answer it.
 */
async function moveTwice(inWindow, { player, gap, busy, look }) {
  const { page, log, env } = inWindow;
  const name = `Move to number… of player ${player}, Return twice ${gap} ms apart${busy ? ' beside busy loops' : ''}`;
  const problems = [];
  await settled(inWindow, name);
  await pressIn(page, `select-player-${player}`, within());
  const before = JSON.parse(await page(moveState));
  await keyboardOn(inWindow, 'move-to-number', name);
  const at = Date.now() - 20;
  await pressTwice(env, 'Return', gap);
  const typed = await keysFrom(log, at, 2);
  await settled(inWindow, name);
  const now = JSON.parse(await page(moveState));
  if (look) await picture(inWindow, look);
  if (typed.window.filter((key) => key === 'Return').length < 2) problems.push(`${name}: the window was handed ${typed.window.join(', ') || 'no key'}`);
  if (reaching(typed, 'Enter', 'move-to-number') !== 1) problems.push(`${name}: ${reaching(typed, 'Enter', 'move-to-number')} Returns reached Move to number…; the page's keys: ${described(typed)}`);
  const inDialog = typed.page.filter(([key, place]) => key === 'Enter' && place !== 'move-to-number');
  if (inDialog.length > 0) problems.push(`${name}: the second Return reached ${inDialog.map(([, place]) => place).join(', ')}; the log: ${typed.timeline}`);
  if (now.dialog !== 'shown') problems.push(`${name}: the move dialog closed; the status reads ${JSON.stringify(now.status)}; the page's keys: ${described(typed)}`);
  if (now.status !== before.status) problems.push(`${name}: the status changed from ${JSON.stringify(before.status)} to ${JSON.stringify(now.status)}`);
  if (now.numbers !== before.numbers) problems.push(`${name}: the players' numbers changed`);
  if (now.dialog !== 'shown') return problems;
  const number = new RegExp(`(?:^|,)player-row-${player}:(\\d+)`).exec(before.numbers)?.[1];
  if (now.number !== number) problems.push(`${name}: the dialog's number reads ${now.number}, not the player's ${number}`);
  const focus = await page(focusedTestId);
  if (focus !== 'move-number') problems.push(`${name}: the keyboard is on ${focus}, not in the number`);
  // The person answers it: to the OK button and back, another number, and Return once they see it.
  const nextAt = Date.now() - 20;
  await keys(env, ['Tab'], 100);
  const onOk = await untilPage(page, `${name}: Tab to OK`, focusedTestId, 'move-ok', 5000);
  await keys(env, ['shift+Tab'], 100);
  const back = await untilPage(page, `${name}: back in the number`, focusedTestId, 'move-number', 5000);
  if (!onOk || !back) problems.push(`${name}: Tab and Shift+Tab in the dialog: the keyboard on ${await page(focusedTestId)}; the page's keys: ${described(await keysFrom(log, nextAt, 2))}`);
  const other = String(player === 5 ? 6 : 5);
  await run('xdotool', ['type', '--delay', '100', other], { env });
  await sleep(1000);
  await keys(env, ['Return']);
  const answered = await untilPage(page, `${name}: the changes asked`, `(${shown('changes-dialog')}) + ' ' + (${shown('move-dialog')})`, 'shown none', 20_000);
  if (!answered) {
    const state = JSON.parse(await page(moveState));
    problems.push(`${name}: ${other} and Return after a pause: the move dialog ${state.dialog} (its number ${state.number}), no changes asked; the page's keys: ${described(await keysFrom(log, nextAt, 4))}`);
  }
  // Cancelled, whichever dialog is open.
  for (const dialog of ['changes-dialog', 'move-dialog']) {
    if ((await page(shown(dialog))) !== 'shown') continue;
    await settled(inWindow, name);
    await keys(env, ['Escape']);
    if (!(await untilPage(page, `${name}: ${dialog} closed`, shown(dialog), 'none'))) problems.push(`${name}: Escape did not close ${dialog}`);
  }
  return problems;
}

/** The information form's name field: its value, or "none". */
const nameField = `(() => { const e = document.querySelector('[data-testid="edit-info-name"]'); return e ? JSON.stringify({ value: e.value }) : 'none'; })()`;

/**
 * The tournament's Edit pressed with Return, "Zed" typed `gap` ms later: the form open, the name
 * reading what it read with "Zed" after it; then Tab to Place, and Return after a pause saves.
 */
async function editInfoThenType(inWindow, { gap, busy, look }) {
  const { page, log, env } = inWindow;
  const name = `Edit of the tournament, Return then Zed ${gap} ms later${busy ? ' beside busy loops' : ''}`;
  const problems = [];
  await settled(inWindow, name);
  const before = await page(textOf('tournament-name'));
  const wanted = `${before}Zed`;
  await keyboardOn(inWindow, 'edit-info', name);
  const at = Date.now() - 20;
  // One xdotool run, so that its own start does not lengthen the gap.
  await run('xdotool', ['key', 'Return', 'sleep', String(gap / 1000), 'type', '--delay', '100', 'Zed'], { env });
  await untilPage(page, `${name}: the form`, shown('tournament-info-edit'), 'shown', 20_000);
  const typed = await keysFrom(log, at, 4);
  const reads = await page(nameField);
  const focus = await page(focusedTestId);
  if (look) await picture(inWindow, look);
  const letters = typed.page.filter(([key]) => /^[Zed](\+shift)?$/.test(key));
  if (['Return', 'Z', 'e', 'd'].some((key) => !typed.window.includes(key))) problems.push(`${name}: the window was handed ${typed.window.join(', ') || 'no key'}`);
  if (reaching(typed, 'Enter', 'edit-info') !== 1) problems.push(`${name}: ${reaching(typed, 'Enter', 'edit-info')} Returns reached Edit; the page's keys: ${described(typed)}`);
  if (reads === 'none') return [...problems, `${name}: no form opened; the page's keys: ${described(typed)}`];
  const value = JSON.parse(reads).value;
  if (value !== wanted || letters.length !== 3 || letters.some(([, place]) => place !== 'edit-info-name')) {
    problems.push(`${name}: the name reads ${JSON.stringify(value)}, not ${JSON.stringify(wanted)}, the keyboard on ${focus}; the page's keys: ${described(typed)}`);
  }
  if (focus !== 'edit-info-name') {
    problems.push(`${name}: the keyboard is on ${focus}, not in the name`);
    await pressIn(page, 'edit-info-cancel', within());
    await untilPage(page, `${name}: the form closed`, shown('tournament-info-edit'), 'none');
    return problems;
  }
  // The person goes on: Tab to Place, then Return, which saves the form once they have looked.
  const nextAt = Date.now() - 20;
  await keys(env, ['Tab'], 100);
  if (!(await untilPage(page, `${name}: Tab to Place`, focusedTestId, 'edit-info-place', 5000))) problems.push(`${name}: Tab from the name: the keyboard on ${await page(focusedTestId)}`);
  await sleep(1000);
  await keys(env, ['Return']);
  const saved = await untilPage(page, `${name}: the form saved`, `(${shown('tournament-info-edit')}) + ' ' + ${textOf('tournament-name')}`, `none ${value}`, 20_000);
  if (!saved) problems.push(`${name}: Return in the form after a pause: the form ${await page(shown('tournament-info-edit'))}, the name ${await page(textOf('tournament-name'))}; the page's keys: ${described(await keysFrom(log, nextAt, 2))}`);
  else if (!(await untilPage(page, `${name}: back on Edit`, focusedTestId, 'edit-info', 5000))) problems.push(`${name}: after the save the keyboard is on ${await page(focusedTestId)}, not on Edit`);
  if ((await page(shown('tournament-info-edit'))) === 'shown') {
    await pressIn(page, 'edit-info-cancel', within());
    await untilPage(page, `${name}: the form closed`, shown('tournament-info-edit'), 'none');
  }
  return problems;
}

/** Runs `rounds` (functions answering problems) quiet and then `busyRounds` beside busy loops. */
async function quietAndBusy(what, rounds, busyRounds) {
  const problems = [];
  for (const round of rounds) problems.push(...await round(false));
  const stopLoad = loadMachine();
  try {
    for (const round of busyRounds) problems.push(...await round(true));
  } finally {
    stopLoad();
  }
  console.log(`${what}: ${problems.length} problems`);
  return problems;
}

async function main() {
  await mkdir(artefacts, { recursive: true });
  const work = await mkdtemp('/tmp/bs-');
  try {
    const document = await documentIn(work);
    await startOpenbox(work);
    const inWindow = await openInWindow(brenmoor, document, { work, artefacts, name: 'second-press', left });
    const problems = [];
    try {
      const announce = (player, choice, gap, next, look) => (busy) => announceTwice(inWindow, { player, choice, gap, next, busy, look });
      problems.push(...await quietAndBusy('Announce absence and Request half bye, Return twice',
        [announce(1, 'announce-absence', 300, 'Return', 'absence'), announce(2, 'announce-absence', 600, 'Tab'), announce(3, 'request-bye-half', 450, 'Return', 'half-bye')],
        [announce(4, 'announce-absence', 450, 'Tab'), announce(5, 'request-bye-half', 300, 'Tab'), announce(6, 'request-bye-half', 600, 'Return')]));
      const withdraw = (player, key, gap, next, look) => (busy) => withdrawTwice(inWindow, { player, key, gap, next, busy, look });
      problems.push(...await quietAndBusy('Withdraw, Return or Space twice',
        [withdraw(7, 'Return', 300, 'Return', 'withdraw'), withdraw(8, 'Return', 800, 'Tab'), withdraw(9, 'space', 500, 'Return', 'withdraw-space'), withdraw(13, 'space', 800, 'Tab')],
        [withdraw(10, 'Return', 550, 'Tab'), withdraw(11, 'space', 300, 'Return'), withdraw(12, 'space', 800, 'Tab')]));
      const move = (player, gap, look) => (busy) => moveTwice(inWindow, { player, gap, busy, look });
      problems.push(...await quietAndBusy('Move to number…, Return twice',
        [move(2, 100, 'move'), move(3, 250), move(2, 400)],
        [move(3, 100), move(2, 400)]));
      const info = (gap, look) => (busy) => editInfoThenType(inWindow, { gap, busy, look });
      problems.push(...await quietAndBusy('Edit of the tournament, then Zed', [info(300, 'info'), info(600)], [info(300), info(600)]));
    } finally {
      await closeBrenmoor(inWindow);
    }
    if (problems.length > 0) {
      console.error(`FAILED:\n${problems.join('\n')}\nthe key log: ${artefacts}/window-second-press-keys.log`);
      return 1;
    }
    console.log('A second press of Announce absence, Request half bye, Withdraw and Move to number… acts nowhere, letters typed after Edit reach the name, and the keys typed deliberately afterwards are taken');
    return 0;
  } finally {
    await removeWork(work);
  }
}

runMain(main);
