// The Rounds screen in Chromium against the real commands: the list of rounds, pairing and
// acceptance, the missing-results dialog, the manual pairing with overrides, results, round dates
// and the round history. Tournaments are set up through the commands; the screen is driven as an
// arbiter would. Needs QUORVANE_UI_TEST_HOST (ctest sets it).

import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { keysTaken, launchBrowser, screenshot } from '../support/browser.mjs';
import {
  field, ok, openRounds, pairAndAccept, plain, recordAll, sentSince, settled, textOf, waitText,
} from '../support/rounds-desk.mjs';
import { startTestHost } from '../support/test-host.mjs';

let host;
let browser;

before(async () => {
  host = await startTestHost();
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await host?.stop();
});

const entries = async (page) =>
  (await page.getByTestId('rounds-list').locator('li button').allTextContents()).map(plain);

async function close(page) {
  assert.deepEqual(page.problems, []);
  await page.context().close();
}

describe('the list of rounds and the pairing', () => {
  it('without a tournament shows only the heading and "Create a tournament first."', async () => {
    const page = await openRounds(browser, host);
    assert.equal(await textOf(page.getByTestId('rounds-none')), 'Rounds Create a tournament first.');
    assert.equal(await page.getByTestId('pair').count(), 0);
    await close(page);
  });

  it('pairs, explains and accepts a fresh tournament\'s first round', async () => {
    await field(host, { players: 6, rounds: 4 });
    const page = await openRounds(browser, host);
    await waitText(page.getByTestId('pair'), 'Pair round 1');
    assert.deepEqual(await entries(page), ['Round 1, not paired']);
    assert.equal(await page.getByTestId('rounds-notice').count(), 0);
    assert.equal(await page.getByTestId('round-history').count(), 0);

    await page.getByTestId('pair').click();
    await waitText(page.getByTestId('pairing-status'), 'Round 1 is paired. Check it, then accept it.');
    assert.equal(await page.getByTestId('pairing-status').getAttribute('data-status'), 'SUCCESS');
    assert.equal(await page.getByTestId('boards').locator('tbody tr').count(), 3);
    assert.equal(await textOf(page.getByTestId('boards').locator('caption')), 'Round 1');
    assert.equal(await textOf(page.getByTestId('board-1').locator('td').nth(1)), 'Player01, A (1)');

    await page.getByTestId('explain').click();
    await page.getByTestId('explanation').waitFor();
    assert.match(await textOf(page.getByTestId('explanation')), /^Ruleset fide:dutch:2026-02-01 Determined by swiss\.initial_colour Drawn by lot none Normatively unique yes /);
    assert.equal(await textOf(page.getByTestId('explanation-groups')), [1, 2, 3, 4, 5, 6].map((n) => `Player0${n}, A (${n})`).join('; '));
    assert.match(await textOf(page.getByTestId('explanation-decisions')), /dutch\.bracket\.candidate_selection: selected \d+; rejected/);

    await page.getByTestId('accept').click();
    await waitText(page.getByTestId('pairing-status'), 'Round 1 is accepted.');
    assert.equal(await page.getByTestId('accept').count(), 0);
    // Once accepted the round is not explained again: the button goes.
    assert.equal(await page.getByTestId('explain').count(), 0);
    await waitText(page.getByTestId('pair'), 'Pair round 2');
    await waitText(page.getByTestId('round-entry-1'), 'Round 1, 3 of 3 results missing');
    assert.deepEqual(await entries(page), ['Round 1, 3 of 3 results missing', 'Round 2, not paired']);

    // A new pairing drops the explanation of the one before.
    await page.getByTestId('pair').click();
    await waitText(page.getByTestId('pairing-status'), /^(A game of an earlier round has no result\.|3 games of earlier rounds have no result\.)$/);
    await page.getByTestId('missing-results-cancel').click();
    assert.equal(await page.getByTestId('explanation').count(), 0);
    await close(page);
  });

  it('reads the shown round\'s games again once it is accepted, and when its entry is chosen again', async () => {
    await field(host, { players: 6, rounds: 4 });
    const page = await openRounds(browser, host);
    await waitText(page.getByTestId('round-entry-1'), 'Round 1, not paired');
    await page.getByTestId('round-entry-1').focus();
    await page.keyboard.press('Enter');
    await page.getByTestId('games').waitFor();
    const rows = page.getByTestId('games').locator('tbody tr');
    assert.equal(await rows.count(), 0);

    await page.getByTestId('pair').click();
    await waitText(page.getByTestId('pairing-status'), 'Round 1 is paired. Check it, then accept it.');
    await page.getByTestId('accept').click();
    await waitText(page.getByTestId('round-entry-1'), 'Round 1, 3 of 3 results missing');
    await waitText(rows.first().getByTestId('result'), 'No result yet');
    assert.equal(await rows.count(), 3);

    // A result recorded elsewhere shows once the entry is chosen again.
    const games = await ok(host, 'games', { round: 1 });
    await ok(host, 'record_result', { input: { game: games[0].id, result: { kind: 'draw' } } });
    await page.getByTestId('round-entry-1').focus();
    await page.keyboard.press('Enter');
    await waitText(page.getByTestId(`game-${games[0].id}`).getByTestId('result'), '½–½ (played/played)');
    await close(page);
  });

  it('shows the texts of the statuses that cannot be accepted, without explain or accept', async () => {
    // Two players who have met cannot be paired again.
    await field(host, { players: 2, rounds: 3 });
    await recordAll(host, await pairAndAccept(host));
    const page = await openRounds(browser, host);
    await page.getByTestId('pair').click();
    await waitText(page.getByTestId('pairing-status'), 'No pairing satisfies the FIDE rules (C.04.3 Art. 1.9.3). Nothing was changed.');

    const cases = [
      [{ status: 'NO_FIDE_PAIRING', noFidePairing: null }, 'No pairing satisfies the FIDE rules. Nothing was changed.', null],
      [{ status: 'CONFIGURATION_INCOMPLETE', missingParameters: ['pointsWin', 'pabPoints'] }, 'The pairing needs values that are missing: pointsWin and pabPoints.', null],
      [
        { status: 'INVALID_INPUT', problems: [{ code: 'SOME_PROBLEM', message: 'The field is not as it should be.', arguments: [] }] },
        'The tournament cannot be paired as it stands:', 'The field is not as it should be. SOME_PROBLEM',
      ],
    ];
    for (const [reply, status, problems] of cases) {
      const full = { status: 'SUCCESS', round: 2, boards: [], bye: null, determinacy: null, noFidePairing: null, missingParameters: [], problems: [], missingResults: null, engineBuild: '0.1.0', ...reply };
      await page.route('**/ipc/generate_next_round', (route) => route.fulfill({ status: 200, contentType: 'application/json', body: JSON.stringify(full) }));
      await page.getByTestId('pair').click();
      await waitText(page.getByTestId('pairing-status'), status);
      await page.unroute('**/ipc/generate_next_round');
      assert.equal(problems === null ? 0 : 1, await page.getByTestId('pairing-problems').count());
      if (problems) assert.equal(await textOf(page.getByTestId('pairing-problems')), problems);
      assert.equal(await page.getByTestId('explain').count(), 0);
      assert.equal(await page.getByTestId('accept').count(), 0);
    }
    await close(page);
  });

  it('keeps the pairing and its accept button when acceptance is refused', async () => {
    await field(host, { players: 4, rounds: 3 });
    const page = await openRounds(browser, host);
    await page.getByTestId('pair').click();
    await waitText(page.getByTestId('pairing-status'), 'Round 1 is paired. Check it, then accept it.');
    // A change elsewhere drops the round that waited on the native side.
    await ok(host, 'add_player', { player: { surname: 'Latecomer', internationalRating: 1500 } });
    await page.getByTestId('accept').click();
    await waitText(page.locator('.error-banner .error-message'), 'No generated round waits to be accepted.');
    assert.equal(await textOf(page.getByTestId('pairing-status')), 'Round 1 is paired. Check it, then accept it.');
    assert.equal(await page.getByTestId('accept').isEnabled(), true);
    await close(page);
  });

  it('shows the pairing-allocated bye with its points written by POINTS', async () => {
    await field(host, { players: 5, rounds: 3, configuration: { pabPoints: { numerator: 1, denominator: 2 } } });
    const page = await openRounds(browser, host);
    await page.getByTestId('pair').click();
    await waitText(page.getByTestId('bye'), 'Pairing-allocated bye: Player05, A (5), ½ point(s)');
    await page.getByTestId('accept').click();
    await waitText(page.getByTestId('history-participations'), 'Player05, A (5): pairing-allocated bye (½ point(s))');
    assert.equal(await page.getByTestId('history-games').locator('tbody tr').count(), 2);
    await close(page);
  });
});

describe('the keyboard after an action', () => {
  it('goes on from the place that follows each action whose button goes or changes, never from the page', async () => {
    await field(host, { players: 6, rounds: 3 });
    const engine = (await ok(host, 'generate_next_round', { acknowledgingMissingResults: null })).boards;
    const page = await openRounds(browser, host);
    // The keyboard put on the control by the test, which is no key of the arbiter's: Enter once the
    // page takes it again, as after a Tab.
    const pressOn = async (testId) => {
      await page.getByTestId(testId).focus();
      await keysTaken(page);
      await page.keyboard.press('Enter');
    };
    const focusOn = (testId) => page.waitForFunction((id) => document.activeElement.dataset.testid === id, testId)
      .catch(async () => assert.fail(`the focus on ${testId}, found ${await page.evaluate(() => document.activeElement.dataset.testid || document.activeElement.tagName)}`));

    // A manual pairing recorded: its section goes, and the keyboard goes on from the button that
    // opens it.
    await pressOn('toggle-manual-pairing');
    for (const [index, board] of engine.entries()) {
      if (index > 0) await page.getByTestId('add-manual-board').click();
      await page.getByTestId(`manual-white-${index}`).fill(String(board.white.tpn));
      await page.getByTestId(`manual-black-${index}`).fill(String(board.black.tpn));
    }
    await pressOn('validate-manual');
    await page.getByTestId('record-manual').waitFor();
    await pressOn('record-manual');
    await page.getByTestId('manual-pairing').waitFor({ state: 'detached' });
    await focusOn('toggle-manual-pairing');
    // Pairing with round 1's results missing: the dialog takes the keyboard and, cancelled, gives
    // it back to the pair button, whose command had opened it.
    await pressOn('pair');
    await focusOn('missing-results-cancel');
    await keysTaken(page);
    await page.keyboard.press('Escape');
    await page.getByTestId('missing-results-dialog').waitFor({ state: 'detached' });
    await focusOn('pair');
    // Paired, the keyboard is back on the pair button; accepted, the accept button goes and the
    // keyboard goes on from the status line.
    await recordAll(host, await ok(host, 'games', { round: 1 }), 'draw');
    await pressOn('pair');
    await waitText(page.getByTestId('pairing-status'), 'Round 2 is paired. Check it, then accept it.');
    await focusOn('pair');
    await pressOn('accept');
    await waitText(page.getByTestId('pairing-status'), 'Round 2 is accepted.');
    await focusOn('pairing-status');
    await close(page);
  });
});

describe('the missing-results dialog', () => {
  it('asks before pairing with a missing result, confirms, accepts and marks the round in the list', async () => {
    await field(host, { players: 4, rounds: 4 });
    await recordAll(host, await pairAndAccept(host));
    await recordAll(host, await pairAndAccept(host), 'draw', [0]);
    const page = await openRounds(browser, host);
    await waitText(page.getByTestId('pair'), 'Pair round 3');

    // Cancelling sends nothing and keeps the reply that asked.
    await page.getByTestId('pair').click();
    const dialog = page.getByTestId('missing-results-dialog');
    await dialog.waitFor();
    assert.equal(await dialog.getAttribute('role'), 'alertdialog');
    assert.equal(await page.evaluate(() => document.activeElement.dataset.testid), 'missing-results-cancel');
    assert.match(await textOf(page.getByTestId('missing-results-games')), /^Round 2, board 1: Player0\d, A \(\d\) – Player0\d, A \(\d\) — no result yet$/);
    assert.match(await textOf(dialog), /The rule: .+\./);
    assert.equal(await page.getByTestId('missing-results-acknowledge-earlier').count(), 0);
    assert.equal(await page.getByTestId('missing-results-acknowledge-last-round').count(), 0);
    const confirm = page.getByTestId('missing-results-confirm');
    assert.equal(await textOf(confirm), 'Pair round 3 with 1 result missing');
    assert.equal(await confirm.isDisabled(), true);
    const before = page.sent.length;
    await page.getByTestId('missing-results-cancel').click();
    assert.equal(await dialog.count(), 0);
    assert.deepEqual(sentSince(page, before, 'generate_next_round'), []);
    await waitText(page.getByTestId('pairing-status'), 'A game of an earlier round has no result.');

    // Escape cancels as well, once the dialog has been seen.
    await page.getByTestId('pair').click();
    await dialog.waitFor();
    await keysTaken(page);
    await page.keyboard.press('Escape');
    assert.equal(await dialog.count(), 0);

    await page.getByTestId('pair').click();
    await page.getByTestId('missing-results-acknowledge').check();
    assert.equal(await confirm.isDisabled(), false);
    const confirming = page.sent.length;
    await confirm.click();
    await waitText(page.getByTestId('pairing-status'), 'Round 3 is paired. Check it, then accept it.');
    assert.equal(await dialog.count(), 0);
    const sent = sentSince(page, confirming, 'generate_next_round');
    assert.equal(sent.length, 1);
    assert.equal(sent[0].args.acknowledgingMissingResults.round, 3);
    assert.equal(await textOf(page.getByTestId('pairing-missing-results-recorded')), 'Paired with 1 result missing, counted as a draw for this pairing only.');

    await page.getByTestId('accept').click();
    await waitText(page.getByTestId('pairing-status'), 'Round 3 is accepted.');
    await waitText(page.getByTestId('pair'), 'Pair round 4');
    await waitText(page.getByTestId('round-entry-2'), 'Round 2, 1 of 2 results missing ⚠ Results missing');
    assert.equal(await page.getByTestId('round-marker-2').getAttribute('aria-hidden'), 'true');
    await waitText(page.getByTestId('rounds-notice'), 'Results are still missing for round 2.');
    await waitText(page.getByRole('navigation', { name: 'Main' }).getByRole('button', { name: /^Rounds/ }), 'Rounds (1 with results missing)');
    // The history of round 3 records the acknowledged game.
    await waitText(page.getByTestId('history-missing-results-recorded'), 'Paired with 1 result missing, counted as a draw for this pairing only.');

    // The last round, with a round that has had results missing since a later one was paired:
    // every box must be ticked.
    await recordAll(host, await ok(host, 'games', { round: 3 }), 'draw');
    await page.getByTestId('pair').click();
    await dialog.waitFor();
    assert.equal(await textOf(confirm), 'Pair round 4 with 1 result missing');
    await waitText(page.getByTestId('missing-results-acknowledge-earlier').locator('xpath=..'),
      'round 2 has had results missing since a later round was paired; FIDE\'s guidance is to keep the rounds paired without a real result as few as possible.');
    await page.getByTestId('missing-results-acknowledge').check();
    await page.getByTestId('missing-results-acknowledge-earlier').check();
    assert.equal(await confirm.isDisabled(), true);
    await page.getByTestId('missing-results-acknowledge-last-round').check();
    assert.equal(await confirm.isDisabled(), false);
    for (const colorScheme of ['light', 'dark']) {
      await page.emulateMedia({ colorScheme });
      await screenshot(page, `rounds-missing-results-${colorScheme}`);
    }

    // A reply that asks again for another snapshot starts with every box clear.
    const asked = (await ok(host, 'generate_next_round', { acknowledgingMissingResults: null }));
    asked.missingResults.acknowledgement.snapshot = 'f'.repeat(64);
    await page.route('**/ipc/generate_next_round', (route) => route.fulfill({ status: 200, contentType: 'application/json', body: JSON.stringify(asked) }));
    await confirm.click();
    await page.waitForFunction(() => !document.querySelector('[data-testid="missing-results-acknowledge"]').checked);
    await page.unroute('**/ipc/generate_next_round');
    assert.equal(await dialog.count(), 1);
    assert.equal(await confirm.isDisabled(), true);
    // Confirming that snapshot is refused as stale: the banner, and the dialog goes.
    for (const box of ['missing-results-acknowledge', 'missing-results-acknowledge-earlier', 'missing-results-acknowledge-last-round']) {
      await page.getByTestId(box).check();
    }
    await confirm.click();
    await page.locator('.error-banner').waitFor();
    assert.equal(await dialog.count(), 0);
    await close(page);
  });

  it('reads a round with one game without result and one adjourned', async () => {
    await field(host, { players: 8, rounds: 5 });
    await recordAll(host, await pairAndAccept(host), 'draw');
    await recordAll(host, await pairAndAccept(host), 'draw');
    const third = await pairAndAccept(host);
    await ok(host, 'record_result', { input: { game: third[0].id, result: { kind: 'adjourned' } } });
    await ok(host, 'record_result', { input: { game: third[1].id, result: { kind: 'draw' } } });
    await ok(host, 'record_result', { input: { game: third[2].id, result: { kind: 'blackWins' } } });
    const asked = await ok(host, 'generate_next_round', { acknowledgingMissingResults: null });
    const fourth = await ok(host, 'generate_next_round', { acknowledgingMissingResults: asked.missingResults.acknowledgement });
    assert.equal(fourth.status, 'SUCCESS', JSON.stringify(fourth));
    await ok(host, 'accept_round');
    const page = await openRounds(browser, host);
    await waitText(page.getByTestId('round-entry-3'), 'Round 3, 1 of 4 results missing and 1 adjourned ⚠ Results missing');
    await page.getByTestId('round-entry-3').click();
    assert.equal(await page.getByTestId('round-entry-3').getAttribute('aria-current'), 'true');
    const adjourned = page.getByTestId(`game-${third[0].id}`);
    await waitText(adjourned.getByTestId('result'), 'Adjourned');
    assert.equal(await textOf(adjourned.getByTestId('edit-result')), 'Record');
    await waitText(page.getByTestId(`game-${third[1].id}`).getByTestId('result'), '½–½ (played/played)');
    assert.equal(await textOf(page.getByTestId(`game-${third[1].id}`).getByTestId('edit-result')), 'Correct');
    await waitText(page.getByTestId('history-provenance'), 'Provenance: Generated by the engine');
    await close(page);
  });
});

describe('the manual pairing', () => {
  const fill = async (page, rows, bye = '') => {
    for (let index = 0; index < rows.length; index += 1) {
      if ((await page.getByTestId(`manual-white-${index}`).count()) === 0) await page.getByTestId('add-manual-board').click();
      await page.getByTestId(`manual-white-${index}`).fill(rows[index][0]);
      await page.getByTestId(`manual-black-${index}`).fill(rows[index][1]);
    }
    await page.getByTestId('manual-bye').fill(bye);
  };

  it('refuses unreadable boards and byes without sending, validates, overrides and records', async () => {
    await field(host, { players: 6, rounds: 3 });
    const engine = (await ok(host, 'generate_next_round', { acknowledgingMissingResults: null })).boards
      .map((board) => [String(board.white.tpn), String(board.black.tpn)]);
    const idOf = new Map((await ok(host, 'tournament')).players.map((player) => [String(player.tpn), player.id]));
    const page = await openRounds(browser, host);
    await page.getByTestId('toggle-manual-pairing').click();
    assert.equal(await textOf(page.getByTestId('toggle-manual-pairing')), 'Hide manual pairing');
    assert.equal(await textOf(page.getByTestId('manual-pairing').locator('h3')), 'Manual pairing for round 1');

    // All rows empty and no bye: an empty list, the bye null.
    let mark = page.sent.length;
    await page.getByTestId('validate-manual').click();
    await page.getByTestId('manual-verdict').waitFor();
    assert.deepEqual(sentSince(page, mark, 'validate_manual_pairing').map((entry) => entry.args), [{ pairing: { round: 1, boards: [], bye: null } }]);

    // Sides and byes that are no starting number, or one no participant has: nothing is sent.
    const unreadable = 'Enter each board\'s White and Black as the participants\' starting numbers.';
    const refused = [
      [[['1', '']], '', unreadable],
      [[['0', '2']], '', unreadable],
      [[['-3', '2']], '', unreadable],
      [[['2.5', '1']], '', unreadable],
      [[['1', '9007199254740992']], '', unreadable],
      [[['1', '7']], '', 'No participant has the starting number 7.'],
      [[[' 1 ', '2']], 'x', unreadable],
      [[[' 1 ', '2']], '-1', unreadable],
      [[[' 1 ', '2']], '1/2', unreadable],
      [[[' 1 ', '2']], '12', 'No participant has the starting number 12.'],
    ];
    for (const [rows, bye, message] of refused) {
      await fill(page, rows, bye);
      mark = page.sent.length;
      await page.getByTestId('validate-manual').click();
      await waitText(page.getByTestId('manual-invalid'), message);
      assert.deepEqual(sentSince(page, mark, 'validate_manual_pairing'), [], JSON.stringify([rows, bye]));
    }

    // The engine's boards with a middle row left empty and spaces around a number.
    await fill(page, [[` ${engine[0][0]} `, engine[0][1]], ['', ''], engine[1], engine[2]], '');
    mark = page.sent.length;
    await page.getByTestId('validate-manual').click();
    await waitText(page.getByTestId('manual-verdict'), 'This is the FIDE Dutch pairing. It can be recorded without an override.');
    assert.equal(await page.getByTestId('manual-invalid').count(), 0);
    assert.deepEqual(sentSince(page, mark, 'validate_manual_pairing')[0].args.pairing.boards,
      engine.map(([white, black]) => ({ white: idOf.get(white), black: idOf.get(black) })));
    assert.equal(await page.getByTestId('override-reason').count(), 0);
    assert.equal(await page.getByTestId('record-manual').count(), 1);

    // An invalid pairing cannot be recorded.
    await fill(page, [[engine[0][0], engine[0][1]], ['', ''], [engine[0][0], engine[1][1]], ['', '']]);
    await page.getByTestId('validate-manual').click();
    await waitText(page.getByTestId('manual-verdict'), 'This pairing is invalid and cannot be recorded, with or without an override.');
    assert.equal(await page.getByTestId('record-manual').count(), 0);

    // Hidden and shown again: one empty row, the last report still there.
    await page.getByTestId('toggle-manual-pairing').click();
    await page.getByTestId('toggle-manual-pairing').click();
    assert.equal(await page.getByTestId('manual-white-1').count(), 0);
    assert.equal(await page.getByTestId('manual-white-0').inputValue(), '');
    assert.equal(await page.getByTestId('manual-verdict').count(), 1);

    // Board 1 with its colours swapped: valid, not the engine's, an override needed. The two
    // texts go as typed, even empty; the native side judges them.
    const swapped = (boards) => [[boards[0][1], boards[0][0]], ...boards.slice(1)];
    await fill(page, swapped(engine));
    await page.getByTestId('validate-manual').click();
    await waitText(page.getByTestId('manual-verdict'), 'This pairing is valid, but is not the FIDE Dutch pairing. An override is needed to record it.');
    assert.ok((await page.getByTestId('manual-diverging-rules').locator('li').count()) > 0);
    mark = page.sent.length;
    await page.getByTestId('record-manual').click();
    await page.getByTestId('manual-pairing').waitFor({ state: 'detached' });
    assert.deepEqual(sentSince(page, mark, 'record_manual_pairing')[0].args, { overrideInput: { reasonCode: '', explanation: '' } });
    assert.equal(await page.getByTestId('pairing').count(), 0);
    await waitText(page.getByTestId('pair'), 'Pair round 2');
    await waitText(page.getByTestId('history-provenance'), 'Provenance: Entered manually, overridden');

    // Round 2 with an override that gives its reason: the history names the rules of the report.
    const engineBoards = async (round) => {
      await recordAll(host, await ok(host, 'games', { round }), 'draw');
      return (await ok(host, 'generate_next_round', { acknowledgingMissingResults: null })).boards
        .map((board) => [String(board.white.tpn), String(board.black.tpn)]);
    };
    await page.getByTestId('toggle-manual-pairing').click();
    await fill(page, swapped(await engineBoards(1)));
    await page.getByTestId('validate-manual').click();
    await page.getByTestId('override-reason').waitFor();
    const rules = (await page.getByTestId('manual-diverging-rules').locator('li').allTextContents()).map(plain);
    await page.getByTestId('override-reason').fill('ARBITER');
    await page.getByTestId('override-explanation').fill('Board 1 by hand');
    await page.getByTestId('record-manual').click();
    await page.getByTestId('manual-pairing').waitFor({ state: 'detached' });
    await waitText(page.getByTestId('pair'), 'Pair round 3');
    await waitText(page.getByTestId('history-provenance'), 'Provenance: Entered manually, overridden');
    // Round 1's history may still be shown until round 2's arrives.
    const override = await waitText(page.getByTestId('history-overrides'), /^ARBITER: Board 1 by hand \(diverges from .+\)$/);
    for (const rule of rules) assert.ok(override.includes(rule), `${override} names ${rule}`);

    // The engine's pairing of round 3 is recorded without an override.
    await page.getByTestId('toggle-manual-pairing').click();
    await fill(page, await engineBoards(2));
    await page.getByTestId('validate-manual').click();
    await waitText(page.getByTestId('manual-verdict'), 'This is the FIDE Dutch pairing. It can be recorded without an override.');
    mark = page.sent.length;
    await page.getByTestId('record-manual').click();
    await page.getByTestId('manual-pairing').waitFor({ state: 'detached' });
    assert.deepEqual(sentSince(page, mark, 'record_manual_pairing')[0].args, { overrideInput: null });
    await waitText(page.getByTestId('history-provenance'), 'Provenance: Entered manually (the FIDE Dutch pairing)');
    await close(page);
  });

  it('reads the boards as the starting numbers the players table shows, whatever the identifiers', async () => {
    // Added in an order that the numbering changes: identifiers in the order added, starting
    // numbers by rating.
    await ok(host, 'create_tournament', { setup: { numberOfRounds: 3, initialColour: 'white', configuration: {}, info: { name: 'Renumbered' } } });
    for (const [surname, rating] of [['Delta', 1500], ['Charlie', 1600], ['Bravo', 1700], ['Alpha', 1800], ['Echo', 2000], ['Foxtrot', 1550]]) {
      await ok(host, 'add_player', { player: { surname, givenName: '', internationalRating: rating } });
    }
    const players = new Map((await ok(host, 'number_players', { request: {} })).players.map((player) => [player.surname, player]));
    assert.deepEqual(['Echo', 'Alpha', 'Bravo', 'Charlie', 'Foxtrot', 'Delta'].map((name) => players.get(name).tpn), [1, 2, 3, 4, 5, 6]);
    assert.ok([...players.values()].some((player) => player.id !== player.tpn));
    const page = await openRounds(browser, host);

    // The engine pairs 1-4, 5-2 and 3-6; its explanation names the participants by starting number.
    await page.getByTestId('pair').click();
    await waitText(page.getByTestId('pairing-status'), 'Round 1 is paired. Check it, then accept it.');
    const engine = await page.getByTestId('boards').locator('tbody tr').evaluateAll((rows) => rows.map((row) => [row.dataset.white, row.dataset.black]));
    assert.deepEqual(engine, [['1', '4'], ['5', '2'], ['3', '6']]);
    await page.getByTestId('explain').click();
    await waitText(page.getByTestId('explanation-groups'), 'Echo (1); Alpha (2); Bravo (3); Charlie (4); Foxtrot (5); Delta (6)');

    // Typed as the table shows them, each number read as its participant's name, and sent as the
    // identifiers: the engine's pairing.
    await page.getByTestId('toggle-manual-pairing').click();
    assert.equal(await textOf(page.getByTestId('manual-pairing').locator('.hint')), 'Enter each board by the participants\' starting numbers (TPN in the players table).');
    await fill(page, engine, '');
    const names = [];
    for (let index = 0; index < engine.length; index += 1) {
      names.push([await textOf(page.getByTestId(`manual-white-name-${index}`)), await textOf(page.getByTestId(`manual-black-name-${index}`))]);
    }
    assert.deepEqual(names, [['Echo', 'Charlie'], ['Foxtrot', 'Alpha'], ['Bravo', 'Delta']]);
    const mark = page.sent.length;
    await page.getByTestId('validate-manual').click();
    await waitText(page.getByTestId('manual-verdict'), 'This is the FIDE Dutch pairing. It can be recorded without an override.');
    const id = (name) => players.get(name).id;
    assert.deepEqual(sentSince(page, mark, 'validate_manual_pairing')[0].args.pairing, {
      round: 1,
      boards: [{ white: id('Echo'), black: id('Charlie') }, { white: id('Foxtrot'), black: id('Alpha') }, { white: id('Bravo'), black: id('Delta') }],
      bye: null,
    });
    await page.getByTestId('manual-bye').fill('2');
    assert.equal(await textOf(page.getByTestId('manual-bye-name')), 'Alpha');
    await page.getByTestId('manual-bye').fill('');
    await page.getByTestId('manual-pairing').scrollIntoViewIfNeeded();
    await screenshot(page, 'rounds-manual-starting-numbers');

    await page.getByTestId('record-manual').click();
    await page.getByTestId('manual-pairing').waitFor({ state: 'detached' });
    await waitText(page.getByTestId('history-provenance'), 'Provenance: Entered manually (the FIDE Dutch pairing)');
    const history = await page.getByTestId('history-games').locator('tbody tr').evaluateAll((rows) => rows.map((row) => [...row.cells].slice(0, 2).map((cell) => cell.innerText.replace(/[\u2068\u2069]/g, ''))));
    assert.deepEqual(history, [['Echo (1)', 'Charlie (4)'], ['Foxtrot (5)', 'Alpha (2)'], ['Bravo (3)', 'Delta (6)']]);
    await close(page);
  });

  it('asks for the acknowledgement of missing results before validating', async () => {
    await field(host, { players: 4, rounds: 3 });
    await recordAll(host, await pairAndAccept(host), 'whiteWins', [1]);
    const page = await openRounds(browser, host);
    await page.getByTestId('toggle-manual-pairing').click();
    await fill(page, [['1', '2'], ['3', '4']]);
    await page.getByTestId('validate-manual').click();
    await page.getByTestId('missing-results-dialog').waitFor();
    assert.equal(await page.locator('.error-banner').count(), 0);
    assert.equal(await textOf(page.getByTestId('missing-results-confirm')), 'Pair round 2 with 1 result missing');
    await page.getByTestId('missing-results-acknowledge').check();
    const mark = page.sent.length;
    await page.getByTestId('missing-results-confirm').click();
    await page.getByTestId('manual-verdict').waitFor();
    assert.equal(await page.getByTestId('missing-results-dialog').count(), 0);
    const validations = sentSince(page, mark, 'validate_manual_pairing');
    assert.equal(validations.length, 1);
    assert.equal(validations[0].args.pairing.acknowledgingMissingResults.round, 2);
    assert.equal(await page.getByTestId('pairing-status').getAttribute('data-status'), 'RESULTS_MISSING');
    await close(page);
  });
});

describe('results, round dates and history', () => {
  it('records and corrects results row by row, refusing unreadable awards', async () => {
    await field(host, { players: 6, rounds: 4 });
    await recordAll(host, await pairAndAccept(host));
    const games = await pairAndAccept(host);
    const page = await openRounds(browser, host);
    await waitText(page.getByTestId('load-games'), 'Show round 2\'s games');
    await waitText(page.getByTestId('history-provenance'), 'Provenance: Generated by the engine');
    assert.equal(await page.getByTestId('games').count(), 0);
    await page.getByTestId('load-games').click();
    const row = (index) => page.getByTestId(`game-${games[index].id}`);
    await waitText(row(0).getByTestId('result'), 'No result yet');

    // A game's editor keeps its row's place and height: no other row moves, and none of its
    // controls reaches past the table.
    const rows = () => page.getByTestId('games').evaluate((table) =>
      [...table.querySelectorAll('tbody tr')].map((tr) => [tr.getBoundingClientRect().top, tr.getBoundingClientRect().height, tr.cells.length]));
    const shown = await rows();
    await row(0).getByTestId('edit-result').click();
    await row(0).getByTestId('save-result').waitFor();
    assert.deepEqual(await rows(), shown);
    assert.equal(await page.getByTestId('games').evaluate((table) => [...table.querySelectorAll('tbody select, tbody button')]
      .every((control) => control.getBoundingClientRect().right <= table.getBoundingClientRect().right)), true);
    await row(0).getByTestId('cancel-result').click();

    const record = async (index, kind, more = async () => {}) => {
      await row(index).getByTestId('edit-result').click();
      await row(index).getByTestId('result-kind').selectOption(kind);
      await more(row(index));
      const mark = page.sent.length;
      await row(index).getByTestId('save-result').click();
      return mark;
    };
    await record(0, 'draw');
    await waitText(row(0).getByTestId('result'), '½–½ (played/played)');
    await waitText(row(0).getByTestId('edit-result'), 'Correct');
    await record(1, 'adjourned');
    await waitText(row(1).getByTestId('result'), 'Adjourned');
    assert.equal(await textOf(row(1).getByTestId('edit-result')), 'Record');
    let mark = await record(2, 'forfeitWin', (r) => r.getByTestId('result-colour').selectOption('black'));
    await waitText(row(2).getByTestId('result'), '0–1 (forfeit loss/forfeit win)');
    assert.deepEqual(sentSince(page, mark, 'record_result')[0].args, { input: { game: games[2].id, result: { kind: 'forfeitWin', colour: 'black' } } });

    // Cancel sends nothing.
    await row(0).getByTestId('edit-result').click();
    mark = page.sent.length;
    await row(0).getByTestId('cancel-result').click();
    assert.deepEqual(page.sent.slice(mark), []);

    // An unplayed game: awards read as whole numbers or fractions, the nominal results follow them.
    await row(0).getByTestId('edit-result').click();
    await row(0).getByTestId('result-kind').selectOption('unplayed');
    for (const [white, black] of [['0.5', '1'], ['1/0', '1'], ['', '1'], ['1', 'one']]) {
      await row(0).getByTestId('result-white-points').fill(white);
      await row(0).getByTestId('result-black-points').fill(black);
      mark = page.sent.length;
      await row(0).getByTestId('save-result').click();
      await waitText(row(0).getByTestId('result-invalid'), 'Enter each side\'s award as a whole number or a fraction, for example 1 or 1/2.');
      assert.deepEqual(sentSince(page, mark, 'correct_result'), []);
    }
    await row(0).getByTestId('result-white-points').fill(' 1 ');
    await row(0).getByTestId('result-black-points').fill('1/2');
    mark = page.sent.length;
    await row(0).getByTestId('save-result').click();
    await waitText(row(0).getByTestId('result'), '1–½ (unplayed/unplayed)');
    assert.deepEqual(sentSince(page, mark, 'correct_result')[0].args.input.result, {
      kind: 'unplayed',
      white: { points: { numerator: 1, denominator: 1 }, nominal: 'win' },
      black: { points: { numerator: 1, denominator: 2 }, nominal: 'loss' },
    });
    // Equal awards are a draw for both.
    assert.deepEqual((await import('../../src/screens/rounds/read.js')).buildChoice({ kind: 'unplayed', whiteAward: '1/2', blackAward: '2/4' }).choice,
      { kind: 'unplayed', white: { points: { numerator: 1, denominator: 2 }, nominal: 'draw' }, black: { points: { numerator: 2, denominator: 4 }, nominal: 'draw' } });

    // A refused recording keeps the row in edit mode.
    await page.route('**/ipc/record_result', (route) => route.fulfill({
      status: 400, contentType: 'application/json',
      body: JSON.stringify({ code: 'APP_RESULT_ALREADY_RECORDED', message: 'Game 2 already has a result.', violations: [], arguments: [{ name: 'game', kind: 'int', value: 2 }] }),
    }));
    await record(1, 'whiteWins');
    await page.locator('.error-banner').waitFor();
    assert.equal(await row(1).getByTestId('save-result').count(), 1);
    await page.unroute('**/ipc/record_result');
    await close(page);
  });

  it('types a round\'s results board after board from the keyboard, the history following each one', async () => {
    await field(host, { players: 6, rounds: 3 });
    const games = await pairAndAccept(host);
    const page = await openRounds(browser, host);
    const historyResults = async () =>
      (await page.getByTestId('history-games').locator('tbody tr td:nth-child(3)').allTextContents()).map(plain);
    await waitText(page.getByTestId('history-provenance'), 'Provenance: Generated by the engine');
    assert.deepEqual(await historyResults(), ['No result yet', 'No result yet', 'No result yet']);
    await page.getByTestId('load-games').click();
    const row = (index) => page.getByTestId(`game-${games[index].id}`);
    const focused = () => page.evaluate(() => {
      const element = document.activeElement;
      const game = element && element.closest('[data-testid^="game-"]');
      return `${game ? game.dataset.testid : 'none'} ${element ? element.dataset.testid || element.tagName : 'none'}`;
    });
    const waitFocus = (expected) => page.waitForFunction(
      ([testId, control]) => {
        const element = document.activeElement;
        return element && element.dataset.testid === control && element.closest(`[data-testid="${testId}"]`) !== null;
      },
      expected,
    ).catch(async () => assert.fail(`focus on ${expected.join(' ')}, found ${await focused()}`));

    // Enter opens a row with its result choice focused; Tab and Enter save; the next game's
    // control has the focus at once, and the last game's keeps it. The history shows each result
    // without being asked; its reload runs beside the arbiter's typing, even held back it
    // disables nothing.
    await row(0).getByTestId('edit-result').focus();
    const typed = [['draw', '½–½ (played/played)'], ['whiteWins', '1–0 (played/played)'], ['blackWins', '0–1 (played/played)']];
    for (const [index, [kind, result]] of typed.entries()) {
      await page.keyboard.press('Enter');
      await waitFocus([`game-${games[index].id}`, 'result-kind']);
      await page.locator(':focus').selectOption(kind);
      await page.keyboard.press('Tab');
      let release = () => {};
      if (index === 1) {
        const held = new Promise((resolve) => { release = resolve; });
        await page.route('**/ipc/round_history', async (route) => { await held; await route.continue(); }, { times: 1 });
      }
      await page.keyboard.press('Enter');
      await waitText(row(index).getByTestId('result'), result);
      if (index === 1) {
        await page.waitForTimeout(150);
        assert.equal(await page.getByTestId('load-games').isDisabled(), false);
        assert.equal(await row(2).getByTestId('edit-result').isDisabled(), false);
        await waitFocus([`game-${games[2].id}`, 'edit-result']);
        release();
      }
      await waitFocus([`game-${games[Math.min(index + 1, games.length - 1)].id}`, 'edit-result']);
      const expected = typed.slice(0, index + 1).map(([, text]) => text);
      while (expected.length < games.length) expected.push('No result yet');
      await page.waitForFunction(
        (texts) => [...document.querySelectorAll('[data-testid="history-games"] tbody tr td:nth-child(3)')]
          .map((cell) => cell.textContent.replace(/[\u2068\u2069]/g, '')).join('|') === texts.join('|'),
        expected,
      );
    }

    // A busy spell of the arbiter's own (here the history shown again by its button) disables
    // the control and the focus falls to the page; it comes back when the page is idle.
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    await page.route('**/ipc/round_history', async (route) => { await held; await route.continue(); }, { times: 1 });
    await page.evaluate(() => document.querySelector('[data-testid="load-history"]').click());
    await page.waitForFunction(() => document.activeElement === document.body);
    release();
    await waitFocus([`game-${games[2].id}`, 'edit-result']);

    // A correction reaches the history too; Cancel gives the focus back to the row's control.
    await row(0).getByTestId('edit-result').click();
    await row(0).getByTestId('result-kind').selectOption('bothLose');
    await row(0).getByTestId('save-result').click();
    await waitText(row(0).getByTestId('result'), '0–0 (played/played)');
    await page.waitForFunction(() => document.querySelector('[data-testid="history-games"] tbody td:nth-child(3)').textContent.replace(/[\u2068\u2069]/g, '') === '0–0 (played/played)');
    await waitFocus([`game-${games[1].id}`, 'edit-result']);
    await page.keyboard.press('Enter');
    await waitFocus([`game-${games[1].id}`, 'result-kind']);
    await row(1).getByTestId('cancel-result').click();
    await waitFocus([`game-${games[1].id}`, 'edit-result']);
    assert.equal(await page.getByTestId('load-history').count(), 1);
    await close(page);
  });

  it('keeps the dates of the rounds: one field per round, saved, removed, refused beside the field', async () => {
    await field(host, { players: 4, rounds: 4 });
    const page = await openRounds(browser, host);
    const dateField = (round) => page.getByTestId(`round-date-${round}`);
    await page.waitForFunction(() => !document.querySelector('[data-testid="round-date-1"]').disabled);
    assert.equal(await page.getByTestId('round-dates').locator('input').count(), 4);
    assert.equal(await dateField(1).getAttribute('placeholder'), 'YYYY-MM-DD');

    await dateField(1).fill(' 2026-03-07 ');
    let mark = page.sent.length;
    await Promise.all([page.waitForResponse('**/ipc/set_round_date'), page.getByTestId('round-date-save-1').click()]);
    // A date stored elsewhere reaches an untouched field at the next load; an edited one keeps its text.
    await ok(host, 'set_round_date', { round: 3, date: '2026-03-09' });
    await dateField(2).fill('2026-03-0');
    await dateField(4).fill('2026-13-45');
    await dateField(4).press('Enter');
    await waitText(page.getByTestId('round-date-problem-4'), /2026-13-45/);
    assert.equal(await dateField(4).getAttribute('aria-invalid'), 'true');
    assert.equal(await dateField(4).inputValue(), '2026-13-45');
    await dateField(1).fill('');
    // The field is cleared only once the native side has answered; the reload after the refusal
    // above can bring round 3's date before that.
    await Promise.all([page.waitForResponse('**/ipc/set_round_date'), page.getByTestId('round-date-save-1').click()]);
    await page.waitForFunction(() => document.querySelector('[data-testid="round-date-3"]').value === '2026-03-09');
    assert.equal(await dateField(2).inputValue(), '2026-03-0');
    assert.equal(await dateField(1).inputValue(), '');
    const saves = sentSince(page, mark, 'set_round_date').map((entry) => entry.args);
    assert.deepEqual(saves, [{ round: 1, date: '2026-03-07' }, { round: 4, date: '2026-13-45' }, { round: 1, date: null }]);
    const inputs = JSON.parse(await ok(host, 'report_inputs'));
    assert.deepEqual(inputs.round_dates, [{ round: 3, date: '2026-03-09' }]);
    await close(page);
  });

  it('stores the date saved last when a round\'s date is saved twice without waiting, however the native side orders them', async () => {
    await field(host, { players: 4, rounds: 4 });
    const page = await openRounds(browser, host);
    const dateField = page.getByTestId('round-date-1');
    await page.waitForFunction(() => !document.querySelector('[data-testid="round-date-1"]').disabled);
    // The first save is held on its way to the native side, as a busy machine may hold a command.
    let release;
    const held = new Promise((resolve) => {
      release = resolve;
    });
    const reached = [];
    await page.route('**/ipc/set_round_date', async (route) => {
      const { date } = JSON.parse(route.request().postData());
      if (reached.length === 0) {
        reached.push(date);
        await held;
      } else reached.push(date);
      await route.continue();
    });
    let answered = 0;
    page.on('response', (response) => {
      if (response.url().endsWith('/set_round_date')) answered += 1;
    });
    await dateField.fill('2026-03-07');
    await dateField.press('Enter');
    // Corrected as a person corrects it: the last character typed again.
    await dateField.press('Backspace');
    await dateField.pressSequentially('8');
    await dateField.press('Enter');
    await page.waitForTimeout(300);
    assert.deepEqual(reached, ['2026-03-07'], 'the second date was sent before the first was answered');
    release();
    for (let waited = 0; answered < 2 && waited < 20_000; waited += 100) await page.waitForTimeout(100);
    assert.equal(answered, 2, `answered ${answered} of the two saves`);
    const inputs = JSON.parse(await ok(host, 'report_inputs'));
    assert.deepEqual(inputs.round_dates, [{ round: 1, date: '2026-03-08' }]);
    await close(page);
  });

  it('lists the first 999 rounds of a tournament scheduled for as many rounds as set-up takes', async () => {
    await field(host, { players: 4, rounds: 4294967295 });
    await ok(host, 'set_round_date', { round: 999, date: '2026-03-09' });
    const page = await openRounds(browser, host);
    await page.waitForFunction(() => document.querySelector('[data-testid="round-date-999"]')?.value === '2026-03-09');
    assert.equal(await page.getByTestId('round-dates').locator('input').count(), 999);
    assert.equal(await page.getByTestId('round-date-1000').count(), 0);
    await page.getByRole('button', { name: 'Publish', exact: true }).click();
    await page.getByTestId('publish-schedule-999').waitFor();
    assert.equal(await page.getByTestId('publish-schedule-1000').count(), 0);
    await close(page);
  });
});
