// A whole tournament of 40 players and 9 rounds run through the Rounds screen, clicking and
// typing as an arbiter would: each round paired, explained and accepted, every result entered in
// its row. Before each round the tournament is exported as a TRF file and paired by the
// developer's tool pair_next_round; the page's pairing must be the tool's. The tournament and
// its players are entered on the Tournament screen. Needs QUORVANE_UI_TEST_HOST (ctest sets it) and
// QUORVANE_PAIR_NEXT_ROUND (else the tool beside the host's build).

import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdir } from 'node:fs/promises';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { promisify } from 'node:util';
import { SCREENSHOTS, launchBrowser } from '../support/browser.mjs';
import { ok, openRounds, plain, textOf, waitText } from '../support/rounds-desk.mjs';
import { startTestHost, testHostPath } from '../support/test-host.mjs';

const run = promisify(execFile);
const PLAYERS = 40;
const ROUNDS = 9;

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

function pairNextRoundTool() {
  return process.env.QUORVANE_PAIR_NEXT_ROUND || path.join(path.dirname(testHostPath()), '..', 'bench', 'pair_next_round');
}

/** The tool's pairing of the next round of the tournament as it stands: "white black" lines, "N 0" for the bye. */
async function toolPairing(round) {
  const file = path.join(host.dataDir, `before-round-${round}.trf`);
  await host.answerDialog({ path: file });
  const exported = await ok(host, 'export_trf', { dialog: { filter: 'TRF-2026 tournament', fileStem: 'tournament' } });
  assert.equal(exported.completed, true);
  const { stdout } = await run(pairNextRoundTool(), [file]);
  return stdout.split('\n').filter((line) => /^\d+ \d+$/.test(line));
}

/** The page's pairing in the tool's form. */
async function pagePairing(page) {
  const lines = [];
  for (const board of await page.getByTestId('boards').locator('tbody tr').all()) {
    lines.push(`${await board.getAttribute('data-white')} ${await board.getAttribute('data-black')}`);
  }
  if ((await page.getByTestId('bye').count()) === 1) lines.push(`${await page.getByTestId('bye').getAttribute('data-tpn')} 0`);
  return lines;
}

/** A result for each board: mostly decisive or drawn, now and then a forfeit. */
function resultsFor(round, boards) {
  let state = 7919 * round + 17;
  const next = (bound) => {
    state = (state * 1103515245 + 12345) % 2147483648;
    return state % bound;
  };
  return Array.from({ length: boards }, () => {
    if (next(25) === 0) return { kind: 'forfeitWin', colour: next(2) === 0 ? 'white' : 'black' };
    return { kind: ['whiteWins', 'blackWins', 'draw'][next(3)] };
  });
}

const RESULT_TEXTS = {
  whiteWins: '1–0 (played/played)',
  blackWins: '0–1 (played/played)',
  draw: '½–½ (played/played)',
  'forfeitWin:white': '1–0 (forfeit win/forfeit loss)',
  'forfeitWin:black': '0–1 (forfeit loss/forfeit win)',
};

/** The tournament created and its players entered on the Tournament screen, in falling rating. */
async function createThroughPage(page) {
  await page.getByRole('navigation', { name: 'Main' }).getByRole('button', { name: 'Tournament' }).click();
  await page.getByTestId('new-name').fill('Forty Open');
  await page.getByTestId('new-rounds').fill(String(ROUNDS));
  await page.getByTestId('new-colour-white').check();
  await page.getByTestId('create-tournament').click();
  await page.getByTestId('add-player-form').waitFor();
  const surname = page.getByTestId('add-player-surname');
  for (let index = 0; index < PLAYERS; index += 1) {
    await surname.fill(`Player${String(index + 1).padStart(2, '0')}`);
    await page.getByTestId('add-player-international-rating').fill(String(2400 - 10 * index));
    // Enter submits only once the page is no longer busy with the previous player: while the
    // form's button is disabled the browser ignores it, as it would the arbiter's key; and only once
    // the previous Enter's moment is over, which holds an Enter into the same field meanwhile.
    await page.waitForFunction(() => !document.querySelector('[data-testid="add-player-submit"]').disabled
      && !document.documentElement.hasAttribute('data-keys-held'));
    await page.getByTestId('add-player-international-rating').press('Enter');
    await page.waitForFunction(() => document.querySelector('[data-testid="add-player-surname"]').value === '');
  }
  const players = (await ok(host, 'tournament')).players;
  assert.deepEqual(players.map((player) => [player.tpn, player.internationalRating]),
    Array.from({ length: PLAYERS }, (_, index) => [index + 1, 2400 - 10 * index]));
}

describe('a whole tournament through the Rounds screen', () => {
  it('pairs 9 rounds of 40 players as the engine pairs the exported TRF, explained, accepted, every result entered', async () => {
    const page = await openRounds(browser, host);
    await createThroughPage(page);
    if (process.env.QUORVANE_TEST_TIMING) console.log(`players entered at ${Math.round(performance.now())} ms`);
    await page.getByRole('navigation', { name: 'Main' }).getByRole('button', { name: /^Rounds/ }).click();
    for (let round = 1; round <= ROUNDS; round += 1) {
      const expected = await toolPairing(round);
      await waitText(page.getByTestId('pair'), `Pair round ${round}`);
      await page.getByTestId('pair').click();
      await waitText(page.getByTestId('pairing-status'), `Round ${round} is paired. Check it, then accept it.`);
      assert.deepEqual(await pagePairing(page), expected, `round ${round}`);

      await page.getByTestId('explain').click();
      const explanation = page.getByTestId('explanation');
      await explanation.waitFor();
      const groups = (await page.getByTestId('explanation-groups').locator('li').allTextContents()).map(plain);
      assert.ok(groups.length >= 1, `round ${round}: the score groups`);
      // Every player in one group, named with the starting number the players table shows.
      const numbers = groups.join('; ').split('; ').map((member) => Number(/ \((\d+)\)$/.exec(member)?.[1])).sort((a, b) => a - b);
      assert.deepEqual(numbers, Array.from({ length: PLAYERS }, (_, index) => index + 1), `round ${round}: every player in a group`);
      const decisions = (await page.getByTestId('explanation-decisions').locator('li').allTextContents()).map(plain);
      assert.ok(decisions.some((decision) => /^dutch\.[a-z_.]+: selected (\d+|—); rejected .+$/.test(decision)), decisions.join('\n'));
      if (round === 5) {
        await mkdir(SCREENSHOTS, { recursive: true });
        for (const colorScheme of ['light', 'dark']) {
          await page.emulateMedia({ colorScheme });
          await page.screenshot({ path: path.join(SCREENSHOTS, `rounds-${colorScheme}.png`), fullPage: true });
        }
        await page.emulateMedia({ colorScheme: 'light' });
      }

      if (process.env.QUORVANE_TEST_TIMING) console.log(`round ${round} paired and explained at ${Math.round(performance.now())} ms`);
      await page.getByTestId('accept').click();
      await waitText(page.getByTestId('pairing-status'), `Round ${round} is accepted.`);
      assert.equal(await page.getByTestId('explain').count(), 0);

      // The arbiter chooses the round in the list; its games are loaded.
      await page.getByTestId(`round-entry-${round}`).click();
      await waitText(page.getByTestId('load-games'), `Show round ${round}'s games`);
      const rows = page.getByTestId('games').locator('tbody tr');
      await page.waitForFunction((count) => document.querySelectorAll('[data-testid="games"] tbody tr').length === count, expected.length);
      const results = resultsFor(round, expected.length);
      const ids = await rows.evaluateAll((elements) => elements.map((element) => element.dataset.testid));
      for (const [index, id] of ids.entries()) {
        const row = page.getByTestId(id);
        const result = results[index];
        // Each result is sent without waiting for the answer to the one before.
        await row.getByTestId('edit-result').click();
        if (result.kind !== 'whiteWins') await row.getByTestId('result-kind').selectOption(result.kind);
        if (result.colour) await row.getByTestId('result-colour').selectOption(result.colour);
        await row.getByTestId('save-result').click();
      }
      await waitText(page.getByTestId(`round-entry-${round}`), `Round ${round}, all results in`);
      const expectedTexts = results.map((result) => RESULT_TEXTS[result.colour ? `${result.kind}:${result.colour}` : result.kind]);
      await page.waitForFunction((count) => document.querySelectorAll('[data-testid="games"] [data-state="completed"]').length === count, expectedTexts.length);
      assert.deepEqual((await rows.getByTestId('result').allInnerTexts()).map(plain), expectedTexts, `round ${round}`);
      if (process.env.QUORVANE_TEST_TIMING) console.log(`round ${round} done at ${Math.round(performance.now())} ms`);
    }
    await waitText(page.getByTestId('history-provenance'), 'Provenance: Generated by the engine');
    assert.equal(await textOf(page.getByRole('navigation', { name: 'Main' }).getByRole('button', { name: /^Rounds/ })), 'Rounds');
    assert.deepEqual(page.problems, []);
    await page.context().close();
  });
});
