// A key pressed twice, as a hurried arbiter presses it, acts once: in Chromium against the real
// commands. Return is pressed twice on a dialog's confirming button with 0 to 500 ms between the
// presses; the second press must act nowhere: not on the button again (one request is sent), not
// on the control next to it, not behind the dialog once it has closed, and not on a dialog that
// came up as the answer. A refusal is shown in the dialog that asked. A key that arrives late (an
// engine hands over the keys typed while the page was busy afterwards; here a key given a moment
// of pressing in the past) counts by the moment it was pressed. Keys pressed once the answer has
// been shown for a moment act as always. Every key the page is handed is noted before the page
// sees it: where it was aimed and whether the page dropped it. Needs QUORVANE_UI_TEST_HOST (ctest
// sets it).

import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { after, before, describe, it } from 'node:test';
import { keysTaken, screenshot } from '../support/browser.mjs';
import { gate, lettered, namesSince, newTournament, notBusy, openDesk, plain, startDesk, waitForSent, waitOn } from '../support/uilist-desk.mjs';
import { cleanTournament } from '../support/uistand-play.mjs';

let desk;
const folder = mkdtempSync(path.join(tmpdir(), 'brenmoor-pressed-twice-'));
before(async () => {
  desk = await startDesk();
});
after(async () => {
  await desk?.stop();
  rmSync(folder, { recursive: true, force: true });
});

/** The gaps between the two presses, in ms. */
const GAPS = [0, 60, 150, 300, 500];
/** Longer than a dialog keeps the keys pressed after its answer came (the page's first moments). */
const SEEN_MS = 900;
/** How long an answer may take to show; past it, the case is a problem of its own. */
const ANSWERED_MS = 20_000;
/** Waits for `locator` (`state` as Playwright's), at most ANSWERED_MS; answers whether it came. */
const came = (locator, state = 'visible') => locator.waitFor({ state, timeout: ANSWERED_MS }).then(() => true, () => false);

// Run at document start, before the page's own scripts: every key the page is handed, the control
// it was aimed at, and whether it reached the document (a key the page drops goes no further than
// the window). `keyNotes` answers them and starts anew.
const NOTE_KEYS = `(() => {
  const notes = [];
  const pending = new WeakMap();
  const aimed = () => { const a = document.activeElement; return !a || a === document.body ? 'the page' : (a.dataset && a.dataset.testid) || a.tagName.toLowerCase(); };
  window.keyNotes = () => notes.splice(0).map((note) => note.key + ' at ' + note.aimed + (note.reached ? '' : ' dropped'));
  window.addEventListener('keydown', (event) => { const note = { key: event.key, aimed: aimed(), reached: false }; pending.set(event, note); notes.push(note); }, true);
  document.addEventListener('keydown', (event) => { const note = pending.get(event); if (note) note.reached = true; }, true);
})();`;
const keyNotes = (page) => page.evaluate(() => window.keyNotes());

const open = (options = {}) => openDesk(desk, { init: NOTE_KEYS, ...options });

/** Where the focus is: a control's test id, "the box <test id>" or "the page". */
const focused = (page) => page.evaluate(() => {
  const active = document.activeElement;
  if (!active || active === document.body) return 'the page';
  if (active.getAttribute('aria-modal') === 'true') return `the box ${active.dataset.testid}`;
  return active.dataset?.testid || active.tagName.toLowerCase();
});

/** Return on the focused control, again after `gap` ms. */
/**
 * Return pressed `presses` times, `gap` ms apart by the keys' own moments, which is how the page
 * judges them: on a loaded machine this script may hand a key over later than its moment, as the
 * engine hands over a key typed while the page was busy, and it still counts as pressed then.
 */
async function returnTwice(page, gap, presses = 2) {
  const first = Date.now();
  for (let press = 0; press < presses; press += 1) {
    const at = first + press * gap;
    await sleep(Math.max(0, at - Date.now()));
    await lateKey(page, at);
  }
}

/**
 * A key handed to the page now that was pressed at `pressedAt` (ms since the epoch), as an engine
 * hands over a key typed while the page was busy.
 */
async function lateKey(page, pressedAt, key = 'Enter') {
  // Never handed over before its moment: the page reckons its clock against the engine's from how
  // long keys take to arrive, and a key that came before it was pressed would set that wrong.
  await sleep(Math.max(0, pressedAt - Date.now()));
  const session = await page.context().newCDPSession(page);
  const codes = { Enter: { code: 'Enter', keyCode: 13, text: '\r' }, Tab: { code: 'Tab', keyCode: 9, text: '' }, 4: { code: 'Digit4', keyCode: 52, text: '4' } }[key];
  const base = { key, code: codes.code, windowsVirtualKeyCode: codes.keyCode, nativeVirtualKeyCode: codes.keyCode, timestamp: pressedAt / 1000 };
  await session.send('Input.dispatchKeyEvent', { type: codes.text ? 'keyDown' : 'rawKeyDown', ...(codes.text ? { text: codes.text } : {}), ...base });
  await session.send('Input.dispatchKeyEvent', { type: 'keyUp', ...base });
  await session.detach();
}

/** Waits until Pair can be pressed: the Rounds screen is not busy reading its games or pairing. */
const pairReady = (page, what) => waitOn(page, what, () => page.waitForFunction(() => document.querySelector('[data-testid="pair"]')?.disabled === false));

/** Closes the dialog `testId` by Escape when a case left it open. */
async function closeLeftOpen(page, testId) {
  if ((await page.getByTestId(testId).count()) === 0) return;
  await keysTaken(page);
  await page.keyboard.press('Escape');
  await came(page.getByTestId(testId), 'detached');
}

/** The changes dialog of the first player moved one place down, once it has been seen. */
async function changesDialog(page) {
  await page.getByTestId('select-player-1').check();
  await page.getByTestId('move-down').click();
  await page.getByTestId('changes-dialog').waitFor();
  await sleep(SEEN_MS);
}

/** With four rounds paired: the changes dialog asking for a correction, chosen and acknowledged, Change the numbers focused. */
async function correctionChosen(page) {
  await changesDialog(page);
  await page.getByTestId('reason-correction').check();
  await page.getByTestId('reason-acknowledged').check();
  await page.getByTestId('changes-confirm').focus();
}

describe('Return pressed twice on a dialog\'s confirming button acts once', () => {
  it('keeps the refusal that closes corrections in the changes dialog, the second press acting nowhere', async () => {
    await newTournament(desk.host, lettered(12), { rounds: 4 });
    const page = await open();
    const problems = [];
    for (const gap of GAPS) {
      await correctionChosen(page);
      await keyNotes(page);
      const mark = page.sent.length;
      await returnTwice(page, gap);
      await came(page.getByTestId('changes-problem'));
      await sleep(SEEN_MS);
      const notes = await keyNotes(page);
      const sent = namesSince(page, mark);
      const place = await focused(page);
      const shown = await page.getByTestId('changes-dialog').count();
      const problem = shown > 0 ? plain(await page.getByTestId('changes-problem').textContent()) : '';
      if (sent.length !== 1 || sent[0] !== 'move_player') problems.push(`${gap} ms: sent ${sent.join(', ')}`);
      if (shown === 0) problems.push(`${gap} ms: the changes dialog closed, its refusal shown nowhere`);
      else if (!/After the fourth round/.test(problem)) problems.push(`${gap} ms: the problem line reads ${problem}`);
      if (notes.length !== 2 || notes[0] !== 'Enter at changes-confirm' || !notes[1].endsWith(' dropped')) problems.push(`${gap} ms: the keys ${notes.join('; ')}`);
      if (!place.startsWith('the box') && place !== 'changes-confirm') problems.push(`${gap} ms: the focus is on ${place}`);
      if (shown > 0) {
        await page.keyboard.press('Escape');
        await page.getByTestId('changes-dialog').waitFor({ state: 'detached' });
      }
      await sleep(SEEN_MS);
    }
    assert.deepEqual(problems, []);
    assert.deepEqual(page.problems.filter((text) => !/status of 400/.test(text)), []);
    await page.context().close();
  });

  it('holds every key while the move is on its way, the button keeping the focus, and acts on keys pressed once the refusal has been seen', async () => {
    await newTournament(desk.host, lettered(12), { rounds: 4 });
    const page = await open();
    await correctionChosen(page);
    const release = (await gate(page, 'move_player')).hold();
    await keyNotes(page);
    await page.keyboard.press('Enter');
    assert.equal(await came(page.locator('[data-testid="changes-dialog"][aria-busy="true"]')), true, 'the dialog marked busy');
    for (const key of ['Enter', 'Tab', 'Shift+Tab', 'Space', 'Escape']) await page.keyboard.press(key);
    const pressedMeanwhile = Date.now();
    assert.equal(await focused(page), 'changes-confirm');
    assert.equal(await page.getByTestId('changes-confirm').getAttribute('aria-disabled'), 'true');
    assert.equal(await page.getByTestId('changes-confirm').evaluate((button) => button.disabled), false);
    await screenshot(page, 'pressed-twice-changes-busy');
    release();
    await page.getByTestId('changes-problem').waitFor();
    // The refusal cleared the reason, which disables the button: the box holds the focus.
    assert.equal(await focused(page), 'the box changes-dialog');
    await sleep(SEEN_MS);
    // A key pressed while the move was on its way and handed over only now acts nowhere.
    await lateKey(page, pressedMeanwhile, 'Tab');
    assert.equal(await focused(page), 'the box changes-dialog');
    const notes = await keyNotes(page);
    assert.equal(notes[0], 'Enter at changes-confirm');
    assert.deepEqual(notes.slice(1).filter((note) => !note.endsWith(' dropped')), [], notes.join('; '));
    assert.equal(notes.at(-1), 'Tab at changes-dialog dropped');
    // Keys pressed now act: Tab goes to the first control, late entries is chosen, and the move goes.
    await page.keyboard.press('Tab');
    assert.notEqual(await focused(page), 'the box changes-dialog');
    await page.getByTestId('reason-late-entries').check();
    await page.getByTestId('changes-confirm').focus();
    await page.keyboard.press('Enter');
    await page.getByTestId('changes-dialog').waitFor({ state: 'detached' });
    await page.context().close();
  });

  it('sends one acknowledged pairing from the missing-results dialog, the second press never reaching Pair once it has closed', async () => {
    await newTournament(desk.host, lettered(6), { rounds: 2 });
    // Round 2 without results: pairing round 3 asks about them.
    const page = await open();
    await page.getByTestId('nav-rounds').click();
    await page.waitForFunction(() => document.querySelector('[data-testid="pair"]')?.textContent.includes('3'));
    const problems = [];
    for (const gap of GAPS) {
      await page.getByTestId('pair').click();
      await page.getByTestId('missing-results-dialog').waitFor();
      await sleep(SEEN_MS);
      for (const box of await page.locator('[data-testid^="missing-results-acknowledge"]').all()) await box.check();
      await page.getByTestId('missing-results-confirm').focus();
      await keyNotes(page);
      const mark = page.sent.length;
      await returnTwice(page, gap);
      await came(page.getByTestId('missing-results-dialog'), 'detached');
      await sleep(SEEN_MS);
      const sent = namesSince(page, mark);
      const notes = await keyNotes(page);
      const generated = page.sent.slice(mark).filter((entry) => entry.name === 'generate_next_round');
      if (generated.length !== 1 || generated[0].args.acknowledgingMissingResults === null) problems.push(`${gap} ms: sent ${sent.join(', ')}`);
      if ((await page.getByTestId('missing-results-dialog').count()) > 0) problems.push(`${gap} ms: the question was asked again`);
      if ((await page.getByTestId('error-banner').count()) > 0) problems.push(`${gap} ms: the banner ${await page.getByTestId('error-banner').textContent()}`);
      if (notes.length !== 2 || notes[0] !== 'Enter at missing-results-confirm' || !notes[1].endsWith(' dropped')) problems.push(`${gap} ms: the keys ${notes.join('; ')}`);
      await closeLeftOpen(page, 'missing-results-dialog');
    }
    assert.deepEqual(problems, []);
    await page.context().close();
  });

  it('writes the acknowledged report once, the second press never cancelling the acknowledgement while the save dialog is open', async () => {
    await cleanTournament(desk.host, { fideId: false });
    const page = await open();
    await page.getByTestId('nav-report').click();
    const writes = await gate(page, 'export_rating_report');
    const problems = [];
    for (const gap of [0, 150, 300, 500]) {
      await page.waitForFunction(() => document.querySelector('[data-testid="report-write"]')?.disabled === false);
      await page.getByTestId('report-write').click();
      await page.getByTestId('report-ack-dialog').waitFor();
      await sleep(SEEN_MS);
      await page.getByTestId('report-ack-check').check();
      await page.getByTestId('report-ack-confirm').focus();
      // The save dialog answers once both presses are in: it stands open meanwhile.
      const release = writes.hold();
      await desk.host.answerDialog({ path: path.join(folder, `report-${gap}.txt`) });
      await keyNotes(page);
      const mark = page.sent.length;
      await returnTwice(page, gap);
      await sleep(100);
      const during = await focused(page);
      release();
      await came(page.getByTestId('report-ack-dialog'), 'detached');
      await sleep(SEEN_MS);
      const sent = namesSince(page, mark);
      const notes = await keyNotes(page);
      const acknowledged = sent.length === 1 ? page.sent[mark].args.request.acknowledged : [];
      if (sent.join(' ') !== 'export_rating_report' || acknowledged.length === 0) problems.push(`${gap} ms: sent ${JSON.stringify(page.sent.slice(mark))}`);
      if (during !== 'report-ack-confirm') problems.push(`${gap} ms: while the file was being written the focus was on ${during}`);
      if ((await page.getByTestId('report-written').count()) === 0) problems.push(`${gap} ms: no report written`);
      if ((await page.getByTestId('report-cancelled').count()) > 0) problems.push(`${gap} ms: the write shows cancelled`);
      if (notes.length !== 2 || notes[0] !== 'Enter at report-ack-confirm' || !notes[1].endsWith(' dropped')) problems.push(`${gap} ms: the keys ${notes.join('; ')}`);
      await closeLeftOpen(page, 'report-ack-dialog');
    }
    assert.deepEqual(problems, []);
    await page.context().close();
  });
});

describe('a key typed ahead never answers a dialog the arbiter has not seen, nor acts after the answer', () => {
  it('does not confirm the changes dialog that comes up as the answer of the move dialog\'s Continue', async () => {
    await newTournament(desk.host, lettered(6));
    const page = await open();
    const problems = [];
    // Return pressed twice, or three times half a second apart: each press dropped holds on.
    for (const [presses, gap] of [[2, 0], [2, 150], [2, 300], [2, 500], [3, 500]]) {
      await page.getByTestId('select-player-2').check();
      await page.getByTestId('move-to-number').click();
      await page.getByTestId('move-number').fill('5');
      await keyNotes(page);
      const mark = page.sent.length;
      await returnTwice(page, gap, presses);
      await came(page.getByTestId('changes-dialog'));
      await sleep(SEEN_MS);
      const sent = namesSince(page, mark);
      const notes = await keyNotes(page);
      if (sent.join(' ') !== 'move_changes') problems.push(`${presses} × ${gap} ms: sent ${sent.join(', ')}`);
      if ((await page.getByTestId('changes-dialog').count()) === 0) problems.push(`${presses} × ${gap} ms: the changes were made unseen`);
      if (notes.length !== presses || notes[0] !== 'Enter at move-number' || !notes.slice(1).every((note) => note.endsWith(' dropped'))) {
        problems.push(`${presses} × ${gap} ms: the keys ${notes.join('; ')}`);
      }
      if ((await page.getByTestId('changes-dialog').count()) > 0) {
        // Seen: Return now confirms.
        assert.equal(await focused(page), 'changes-confirm');
        await page.keyboard.press('Escape');
        await page.getByTestId('changes-dialog').waitFor({ state: 'detached' });
      }
    }
    assert.deepEqual(problems, []);
    await page.context().close();
  });

  it('holds a Return typed in the move dialog\'s first moments after its refusal, the number typed kept; a Return once they are over moves', async () => {
    // The dialog's first moments hold a typed value's Return, so that typing ahead never answers
    // a dialog unseen; a number typed (not pasted, tests/host/changed-value.test.mjs) with its
    // Return within them is kept in the dialog for the next Return.
    await newTournament(desk.host, lettered(6));
    const page = await open();
    await page.getByTestId('select-player-2').check();
    await page.getByTestId('move-to-number').click();
    await page.getByTestId('move-number').waitFor();
    await keysTaken(page);
    await page.getByTestId('move-number').fill('99');
    // When the refusal's first moments begin: the dialog's request over, its box no longer busy (epoch ms).
    await page.evaluate(() => {
      const box = document.querySelector('[data-testid="move-dialog"]');
      window.heldFrom = new Promise((resolve) => {
        const observer = new MutationObserver((records) => {
          if (!records.some((record) => record.oldValue === 'true') || box.getAttribute('aria-busy') === 'true') return;
          observer.disconnect();
          resolve(performance.timeOrigin + performance.now());
        });
        observer.observe(box, { attributes: true, attributeFilter: ['aria-busy'], attributeOldValue: true });
      });
    });
    const mark = page.sent.length;
    await keyNotes(page);
    await page.keyboard.press('Enter');
    const heldFrom = await page.evaluate(() => window.heldFrom);
    assert.match(plain(await page.getByTestId('move-problem').textContent()), /no place 99/);
    // 4 typed over the number 100 ms into them, Return 200 ms: by their own moments, however late they arrive.
    await page.getByTestId('move-number').evaluate((input) => input.select());
    await lateKey(page, heldFrom + 100, '4');
    await lateKey(page, heldFrom + 200);
    await sleep(SEEN_MS);
    assert.equal(await page.getByTestId('move-number').inputValue(), '4');
    assert.equal(await page.getByTestId('move-dialog').count(), 1, 'the dialog answered in its first moments');
    assert.deepEqual(namesSince(page, mark), ['move_changes']);
    assert.deepEqual(await keyNotes(page), ['Enter at move-number', '4 at move-number', 'Enter at move-number dropped']);
    // Once the page takes keys, Return moves the player to the number typed.
    await keysTaken(page);
    await page.keyboard.press('Enter');
    await came(page.getByTestId('changes-dialog'));
    assert.deepEqual(page.sent.slice(mark).map((entry) => [entry.name, entry.args]), [
      ['move_changes', { player: 2, place: 99 }], ['move_changes', { player: 2, place: 4 }],
    ]);
    await page.keyboard.press('Escape');
    await page.context().close();
  });

  it('drops a key pressed while a busy command was under way that arrives after it: Pair is not pressed again, the opener of a closed dialog not pressed', async () => {
    await newTournament(desk.host, lettered(6));
    const page = await open();
    await page.getByTestId('nav-rounds').click();
    // The Rounds screen reads its games with the page busy: Pair is pressed once that is over.
    await pairReady(page, 'the Rounds screen read');
    await page.getByTestId('pair').focus();
    let mark = page.sent.length;
    const release = (await gate(page, 'generate_next_round')).hold();
    await page.keyboard.press('Enter');
    await waitForSent(page, (sent) => sent.slice(mark).some((entry) => entry.name === 'generate_next_round'));
    await page.waitForFunction(() => document.querySelector('[data-testid="pair"]').disabled);
    const pressedMeanwhile = Date.now();
    release();
    await page.getByTestId('pairing-status').waitFor();
    await page.waitForFunction(() => document.activeElement?.dataset?.testid === 'pair');
    await sleep(300);
    await keyNotes(page);
    await lateKey(page, pressedMeanwhile);
    await sleep(500);
    const pairs = namesSince(page, mark).filter((name) => name === 'generate_next_round');
    assert.deepEqual(pairs, ['generate_next_round'], `the late key: sent ${namesSince(page, mark).join(', ')}; keys ${(await keyNotes(page)).join('; ')}`);
    // A key pressed once the page's rule lets it act presses Pair: the arbiter's next action, not
    // a second press of the first (which a fast build answers within its second).
    const pairings = () => namesSince(page, mark).filter((name) => name === 'generate_next_round').length;
    await keysTaken(page);
    await keyNotes(page);
    await page.keyboard.press('Enter');
    for (let waited = 0; pairings() < 2 && waited < 10_000; waited += 100) await sleep(100);
    assert.equal(pairings(), 2, `the key pressed once the answer was long shown: ${(await keyNotes(page)).join('; ')}, the page ${await page.evaluate(() => (document.documentElement.hasAttribute('data-keys-held') ? 'holding keys' : 'taking keys'))}`);
    // Its answer redraws the screens: the next case begins once it is in.
    await pairReady(page, 'the second pairing answered');

    // The changes dialog before round 1 confirmed by Return; a key pressed while its move was on its
    // way, handed over once the dialog has closed and its answer has long been shown, acts nowhere.
    await page.getByTestId('nav-tournament').click();
    await changesDialog(page);
    await page.getByTestId('changes-confirm').focus();
    mark = page.sent.length;
    const moving = (await gate(page, 'move_player')).hold();
    await page.keyboard.press('Enter');
    assert.equal(await came(page.locator('[data-testid="changes-dialog"][aria-busy="true"]')), true, 'the dialog marked busy');
    const pressedWhileMoving = Date.now();
    moving();
    await page.getByTestId('changes-dialog').waitFor({ state: 'detached' });
    await sleep(SEEN_MS);
    const opener = await focused(page);
    await keyNotes(page);
    await lateKey(page, pressedWhileMoving);
    await sleep(300);
    assert.deepEqual(await keyNotes(page), [`Enter at ${opener} dropped`]);
    assert.deepEqual(namesSince(page, mark), ['move_player']);
    assert.equal(await page.getByTestId('changes-dialog').count(), 0);
    await page.context().close();
  });
});

describe('a control answered once is pressed once, however fast its answer, and what a person types once the answer is shown is taken', () => {
  it('pairs once when Return is pressed twice on Pair, the pairing answering at once', async () => {
    await newTournament(desk.host, lettered(6));
    const page = await open();
    await page.getByTestId('nav-rounds').click();
    await pairReady(page, 'the Rounds screen read');
    const problems = [];
    for (const gap of [0, 100, 300, 500]) {
      await page.getByTestId('pair').focus();
      // Each round's first Return is the arbiter's next action: once the page's rule lets it act
      // (a fast build answers the round before within a second of its first press).
      await keysTaken(page);
      await keyNotes(page);
      const mark = page.sent.length;
      await returnTwice(page, gap);
      await waitForSent(page, (sent) => sent.slice(mark).some((entry) => entry.name === 'generate_next_round'));
      await page.getByTestId('pairing-status').waitFor();
      await pairReady(page, 'the pairing answered');
      await sleep(SEEN_MS);
      const pairs = namesSince(page, mark).filter((name) => name === 'generate_next_round');
      const notes = await keyNotes(page);
      if (pairs.length !== 1) problems.push(`${gap} ms: ${pairs.length} pairings sent; keys ${notes.join('; ')}`);
      else if (notes.length !== 2 || !notes[1].endsWith(' dropped')) problems.push(`${gap} ms: the keys ${notes.join('; ')}`);
    }
    assert.deepEqual(problems, []);
    // Seen: Return presses Pair again.
    await page.getByTestId('pair').focus();
    await keysTaken(page);
    const mark = page.sent.length;
    await page.keyboard.press('Enter');
    await waitForSent(page, (sent) => sent.slice(mark).some((entry) => entry.name === 'generate_next_round'));
    await page.context().close();
  });

  it('takes Return on Pair once its own answer is long seen, though another command begun at once kept the page busy', async () => {
    await newTournament(desk.host, lettered(6));
    const page = await open();
    await page.getByTestId('nav-rounds').click();
    await pairReady(page, 'the Rounds screen read');
    // Explain is clicked the instant the pairing's answer enables it, before the page has given
    // the keyboard its place back, and its answer is held for 1.5 s.
    const release = (await gate(page, 'explain_round')).hold();
    await page.evaluate(() => {
      const observer = new MutationObserver(() => {
        const explain = document.querySelector('[data-testid="explain"]');
        if (explain && !explain.disabled) {
          observer.disconnect();
          explain.click();
        }
      });
      observer.observe(document.body, { subtree: true, childList: true, attributes: true });
    });
    await page.getByTestId('pair').focus();
    let mark = page.sent.length;
    await page.keyboard.press('Enter');
    await waitForSent(page, (sent) => sent.slice(mark).some((entry) => entry.name === 'explain_round'));
    await sleep(1500);
    release();
    await page.getByTestId('explanation').waitFor();
    await pairReady(page, 'the explanation answered');
    // Pair's own answer came 1.5 s ago: Return on it pairs again.
    await page.getByTestId('pair').focus();
    mark = page.sent.length;
    await page.keyboard.press('Enter');
    await waitForSent(page, (sent) => sent.slice(mark).some((entry) => entry.name === 'generate_next_round'), 5000);
    await page.context().close();
  });

  it('adds one player when Return is pressed twice in the new player\'s form, the emptied form not submitted', async () => {
    await newTournament(desk.host, lettered(4));
    const page = await open();
    const problems = [];
    for (const [index, gap] of [0, 100, 300, 500].entries()) {
      await page.getByTestId('add-player-surname').fill(`Twice${'abcd'[index]}`);
      await page.getByTestId('add-player-surname').focus();
      await keyNotes(page);
      const mark = page.sent.length;
      await returnTwice(page, gap);
      await waitForSent(page, (sent) => sent.slice(mark).some((entry) => entry.name === 'add_player'));
      await notBusy(page, 'the player added');
      await sleep(SEEN_MS);
      const adds = namesSince(page, mark).filter((name) => name === 'add_player');
      const notes = await keyNotes(page);
      if (adds.length !== 1) problems.push(`${gap} ms: ${adds.length} players sent`);
      if ((await page.getByTestId('add-player-problem').count()) > 0) {
        problems.push(`${gap} ms: the form reads ${plain(await page.getByTestId('add-player-problem').textContent())}; keys ${notes.join('; ')}`);
      }
    }
    assert.deepEqual(problems, []);
    // A name typed at once after the answer is taken whole, and Return after a pause adds it.
    await page.getByTestId('add-player-surname').fill('Quick');
    await page.getByTestId('add-player-surname').focus();
    let mark = page.sent.length;
    await page.keyboard.press('Enter');
    await waitForSent(page, (sent) => sent.slice(mark).some((entry) => entry.name === 'add_player'));
    await page.waitForFunction(() => document.querySelector('[data-testid="add-player-surname"]').value === '');
    await page.keyboard.type('Newcomer', { delay: 60 });
    assert.equal(await page.getByTestId('add-player-surname').inputValue(), 'Newcomer');
    await sleep(SEEN_MS);
    mark = page.sent.length;
    await page.keyboard.press('Enter');
    await waitForSent(page, (sent) => sent.slice(mark).some((entry) => entry.name === 'add_player' && entry.args.player?.surname === 'Newcomer'));
    // A short name typed and entered at once after the answer: typing anew into the field ends its
    // hold, so the one Enter adds it.
    await page.waitForFunction(() => document.querySelector('[data-testid="add-player-surname"]').value === '');
    await page.keyboard.type('Ngo', { delay: 60 });
    mark = page.sent.length;
    await page.keyboard.press('Enter');
    await waitForSent(page, (sent) => sent.slice(mark).some((entry) => entry.name === 'add_player' && entry.args.player?.surname === 'Ngo'), 5000);
    await page.context().close();
  });

  it('keeps what the arbiter pasted into a form while its request was on its way, and the Return after it sends it', async () => {
    await newTournament(desk.host, lettered(4));
    const page = await open();
    // Each case: the form's field and the command held on its way; once the answer has come, the
    // form shows the value pasted meanwhile, whatever the answer did, and Return sends it.
    const cases = [
      { name: 'the new player\'s form', field: 'add-player-surname', command: 'add_player' },
      {
        name: 'a player\'s details editor',
        field: 'edit-player-surname',
        command: 'set_player_details',
        open: () => page.getByTestId('edit-details-1').click(),
      },
    ];
    for (const c of cases) {
      if (c.open) await c.open();
      const field = page.getByTestId(c.field);
      await field.fill(`Typed${c.command.length}`);
      await field.focus();
      const release = (await gate(page, c.command)).hold();
      let mark = page.sent.length;
      await page.keyboard.press('Enter');
      await waitForSent(page, (sent) => sent.slice(mark).some((entry) => entry.name === c.command));
      // Pasted while the first is on its way (no key that types), then let go.
      await field.fill(`Pasted${c.command.length}`);
      release();
      await notBusy(page, `${c.name}: the answer`);
      await sleep(SEEN_MS);
      assert.equal(await field.inputValue(), `Pasted${c.command.length}`, `${c.name}: the value pasted is still there`);
      mark = page.sent.length;
      await page.keyboard.press('Enter');
      await waitForSent(page, (sent) => sent.slice(mark).some((entry) => entry.name === c.command));
      const second = page.sent.slice(mark).find((entry) => entry.name === c.command);
      assert.match(JSON.stringify(second.args), new RegExp(`Pasted${c.command.length}`), `${c.name}: the Return after it sends it`);
      await notBusy(page, `${c.name}: the second answer`);
    }
    await page.context().close();
  });

  it('takes the Tabs typed once a confirmed dialog\'s answer is shown, while holding those typed before; Pair is not pressed again', async () => {
    await newTournament(desk.host, lettered(6), { rounds: 2 });
    const page = await open();
    await page.getByTestId('nav-rounds').click();
    await page.waitForFunction(() => document.querySelector('[data-testid="pair"]')?.textContent.includes('3'));
    await pairReady(page, 'the Rounds screen read');
    // The dialog that comes up as Pair's answer is marked while it holds the keys that would answer it.
    await page.evaluate(() => {
      window.heldMarks = [];
      new MutationObserver((records) => {
        for (const record of records) {
          const id = record.target.dataset?.testid;
          if (id) window.heldMarks.push(`${id} ${record.target.hasAttribute('data-held') ? 'held' : 'taken'}`);
        }
      }).observe(document.body, { subtree: true, attributes: true, attributeFilter: ['data-held'] });
    });
    await page.getByTestId('pair').click();
    await page.getByTestId('missing-results-dialog').waitFor();
    await screenshot(page, 'pressed-twice-missing-results-held');
    await page.waitForFunction(() => window.heldMarks.includes('missing-results-dialog taken'));
    assert.deepEqual(await page.evaluate(() => window.heldMarks), ['missing-results-dialog held', 'missing-results-dialog taken']);
    await screenshot(page, 'pressed-twice-missing-results-taken');
    for (const box of await page.locator('[data-testid^="missing-results-acknowledge"]').all()) await box.check();
    await page.getByTestId('missing-results-confirm').focus();
    const release = (await gate(page, 'generate_next_round')).hold();
    await keyNotes(page);
    const mark = page.sent.length;
    await page.keyboard.press('Enter');
    await waitForSent(page, (sent) => sent.slice(mark).some((entry) => entry.name === 'generate_next_round'));
    // Typed while the pairing is on its way: dropped.
    for (const key of ['Tab', 'Tab']) await page.keyboard.press(key);
    release();
    await came(page.getByTestId('missing-results-dialog'), 'detached');
    await page.waitForFunction(() => document.activeElement?.dataset?.testid === 'pair');
    await keyNotes(page);
    // Typed once the answer is shown, at 150 ms a key: each Tab moves the focus on.
    const places = [];
    for (let i = 0; i < 4; i += 1) {
      await page.keyboard.press('Tab');
      places.push(await focused(page));
      await sleep(150);
    }
    const notes = await keyNotes(page);
    assert.deepEqual(notes.filter((note) => note.endsWith(' dropped')), [], `the Tabs: ${notes.join('; ')}`);
    assert.notEqual(places[0], 'pair', `the focus went ${places.join(', ')}`);
    assert.equal(new Set(places).size, places.length, `the focus went ${places.join(', ')}`);
    await sleep(SEEN_MS);
    assert.deepEqual(namesSince(page, mark).filter((name) => name === 'generate_next_round'), ['generate_next_round']);
    assert.equal(await page.getByTestId('missing-results-dialog').count(), 0);
    await page.context().close();
  });
});
