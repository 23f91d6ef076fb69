// The Rating report screen and the Print screen, in Chromium against the real commands of
// ui_test_host: the findings by class with their places, the writing of the report file through
// the (scripted) save dialog with its acknowledgement, and the five printed lists, each shown
// under print media emulation and photographed into test-output/.

import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { mkdir } from 'node:fs/promises';
import path from 'node:path';
import { SCREENSHOTS, keysTaken, launchBrowser, screenshot } from '../support/browser.mjs';
import { startTestHost } from '../support/test-host.mjs';
import { answerOnce, bare, cleanTournament, must, newTournament, openApp, playRound, sentSince, show } from '../support/uistand-play.mjs';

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

const DEFINITION = 'fide:rating-report:2025-09-01';
const text = async (locator) => bare(await locator.textContent()).trim();

/** Waits for the report to be read. */
async function reportShown(page) {
  await show(page, 'Rating report');
  await page.getByTestId('report-state').waitFor();
}

describe('rating report screen', () => {
  it('with no finding: the clear state, no class sections, the outside section with four notices; trf16 adds notice 5', async () => {
    const page = await openApp(browser, host);
    await show(page, 'Rating report');
    assert.equal(await text(page.getByTestId('report').locator('p')), 'Create or open a tournament first.');
    await cleanTournament(host);
    await page.reload();
    await reportShown(page);
    const state = page.getByTestId('report-state');
    assert.equal(await state.getAttribute('data-state'), 'clear');
    assert.equal(await text(state), `No problem found by the definition ${DEFINITION}.`);
    assert.equal(await page.locator('[data-testid^="report-class-"]').count(), 0);
    assert.equal(await text(page.getByTestId('report-outside').locator('h3')), 'Outside the file (0)');
    assert.equal(await page.getByTestId('report-notices').locator('li').count(), 4);
    assert.equal(await page.getByTestId('report-notice-5').count(), 0);
    assert.equal(await page.getByTestId('report-blocked').count(), 0);
    assert.equal(await page.getByTestId('report-write').isDisabled(), false);
    assert.match(await text(page.getByTestId('report-edition-hint')), /^Every record of the definition/);

    await page.getByTestId('report-edition-trf16').check();
    assert.equal(await page.getByTestId('report-notices').locator('li').count(), 5);
    assert.match(await text(page.getByTestId('report-notices').locator('li').nth(4)), /^The TRF16 file does not carry/);
    assert.match(await text(page.getByTestId('report-notice-5')), /^The TRF16 file does not carry/);
    assert.equal(await text(page.getByTestId('report-edition-hint')), 'The same report without the records the 2016 edition does not define.');
    await page.getByTestId('report-edition-trf26').check();
    assert.equal(await page.getByTestId('report-notices').locator('li').count(), 4);
    assert.equal(await page.getByTestId('report-notice-5').count(), 0);

    // Writing: the save dialog answered with a path; then cancelled, which keeps the outcome.
    const target = `${host.dataDir}/clean.trf`;
    await host.answerDialog({ path: target });
    await page.getByTestId('report-write').click();
    const written = page.getByTestId('report-written');
    await written.waitFor();
    assert.equal(await text(written), `The report file ${target} was written.`);
    assert.equal(await page.getByTestId('report-written-acknowledged').count(), 0);
    await host.answerDialog({ cancel: true });
    await page.getByTestId('report-write').click();
    await page.getByTestId('report-cancelled').waitFor();
    assert.equal(await text(page.getByTestId('report-cancelled')), 'No file was written.');
    assert.equal(await text(written), `The report file ${target} was written.`);
    await screenshot(page, 'report-clear');
    assert.deepEqual(page.problems, []);
    await page.context().close();
  });

  it('groups findings by class, says what each concerns and offers to go where it is settled', async () => {
    await newTournament(host, { players: 5, info: { name: 'Finding Open' }, sequence: ['BH'] });
    await playRound(host);
    const page = await openApp(browser, host);
    await reportShown(page);
    const report = JSON.parse(await must(host, 'rating_report'));
    const count = report.findings.length;
    assert.equal(await page.getByTestId('report-state').getAttribute('data-state'), 'findings');
    assert.equal(await text(page.getByTestId('report-state')), `${count} findings by the definition ${DEFINITION}, listed by class below.`);
    // The classes in their order, each with its count, the findings in the order received.
    const sections = await page.locator('[data-testid^="report-class-"]').evaluateAll((nodes) => nodes.map((node) => node.dataset.testid));
    const present = ['BLOCKING', 'REQUIRED', 'REQUIRED_FOR_TITLE_EVENTS', 'WARNING'].filter((name) => report.findings.some((finding) => finding.class === name));
    assert.deepEqual(sections, present.map((name) => `report-class-${name}`));
    const required = report.findings.filter((finding) => finding.class === 'REQUIRED');
    const section = page.getByTestId('report-class-REQUIRED');
    assert.equal(await text(section.locator('h3')), `Required findings (${required.length})`);
    assert.deepEqual(await section.getByTestId('report-finding').evaluateAll((nodes) => nodes.map((node) => node.dataset.code)), required.map((finding) => finding.code));

    const item = (code) => page.locator(`[data-testid="report-finding"][data-code="${code}"]`).first();
    assert.equal(await text(item('RPT_CHIEF_ARBITER_MISSING').locator('.hint')), 'Concerns the tournament.');
    assert.equal(await text(item('RPT_ROUND_DATE_MISSING').locator('.hint')), 'Concerns round 1.');
    assert.equal(await text(item('RPT_FIDE_ID_MISSING').locator('.hint')), 'Concerns participant 1, P1, A.');
    assert.equal(await text(item('RPT_FIDE_ID_MISSING').getByTestId('report-finding-text')), 'The participant has no FIDE ID.');
    assert.equal(await text(item('RPT_FIDE_ID_MISSING').locator('code')), 'RPT_FIDE_ID_MISSING');
    // Lots pending are settled on the Standings screen.
    assert.equal(await item('RPT_RANK_LOTS_PENDING').getByTestId('report-finding-go').count(), 1);
    // RPT_RATING_LIST_MISSING is settled on the tournament screen's report inputs.
    assert.equal(await item('RPT_RATING_LIST_MISSING').getByTestId('report-finding-go').count(), 1);
    await screenshot(page, 'report-findings');

    // Go there: the round's date on the Rounds screen.
    await item('RPT_ROUND_DATE_MISSING').getByTestId('report-finding-go').click();
    await page.locator('nav [aria-current="page"]', { hasText: 'Rounds' }).waitFor();
    // Lots pending: the round choice of the Standings screen.
    await reportShown(page);
    await item('RPT_RANK_LOTS_PENDING').getByTestId('report-finding-go').click();
    await page.locator('nav [aria-current="page"]', { hasText: 'Standings' }).waitFor();
    await page.waitForFunction(() => document.activeElement && document.activeElement.dataset.testid === 'standings-round');
    // A missing FIDE ID: the participant's editor on the Tournament screen, its FIDE ID field focused.
    await reportShown(page);
    await page.locator('[data-testid="report-finding"][data-code="RPT_FIDE_ID_MISSING"]').nth(1).getByTestId('report-finding-go').click();
    await page.locator('nav [aria-current="page"]', { hasText: 'Tournament' }).waitFor();
    await page.waitForFunction(() => document.activeElement && document.activeElement.dataset.testid === 'edit-player-fide-id');
    assert.equal(await page.getByTestId('edit-player-surname').inputValue(), 'P2');
    // The tournament's information and the report inputs, on the Tournament screen too.
    for (const [code, field] of [['RPT_CHIEF_ARBITER_MISSING', 'edit-info-chief-arbiter'], ['RPT_TIME_CONTROL_CODE_MISSING', 'report-input-time-control-code']]) {
      await reportShown(page);
      await item(code).getByTestId('report-finding-go').click();
      await page.waitForFunction((testId) => document.activeElement && document.activeElement.dataset.testid === testId, field);
    }

    // Writing is refused while required findings stand: the refusal with one item per violation.
    await reportShown(page);
    await page.getByTestId('report-write').click();
    const refusal = page.getByTestId('report-refusal');
    await refusal.waitFor();
    assert.match(await text(refusal), /^The report file was not written\. /);
    assert.ok((await refusal.locator('li').count()) >= 1);
    assert.equal(await page.getByTestId('report-ack-dialog').count(), 0);
    assert.equal(await page.getByTestId('error-banner').count(), 0);
    assert.deepEqual(page.problems, []);
    await page.context().close();
  });

  it('maps each kind of finding to its place, and leaves those without one without a button', async () => {
    await newTournament(host, { players: 2 });
    const page = await openApp(browser, host);
    const finding = (code, extra = {}) => ({ code, class: 'WARNING', arguments: [], ...extra });
    const findings = [
      finding('RPT_ROUND_DATE_MISSING'),
      finding('RPT_GAME_WITHOUT_RESULT', { round: 3 }),
      finding('RPT_TIEBREAK_SEQUENCE_MISSING', { class: 'REQUIRED_FOR_TITLE_EVENTS' }),
      finding('RPT_NO_ROUND', { class: 'BLOCKING' }),
      finding('RPT_TIME_CONTROL_CODE_MISSING', { class: 'REQUIRED' }),
      finding('RPT_SOMETHING_ELSE', { participant: { id: 1, tpn: 1 }, round: 2 }),
      finding('RPT_REGISTRATION_30_DAYS', { class: 'OUTSIDE_THE_FILE' }),
    ];
    await answerOnce(page, 'rating_report', JSON.stringify({ definition: DEFINITION, findings }));
    await reportShown(page);
    assert.equal(await text(page.getByTestId('report-state')), `7 findings by the definition ${DEFINITION}, listed by class below.`);
    const sections = await page.locator('[data-testid^="report-class-"]').evaluateAll((nodes) => nodes.map((node) => node.dataset.testid));
    assert.deepEqual(sections, ['report-class-BLOCKING', 'report-class-REQUIRED', 'report-class-REQUIRED_FOR_TITLE_EVENTS', 'report-class-WARNING']);
    assert.equal(await text(page.getByTestId('report-outside').locator('h3')), 'Outside the file (1)');
    const item = (code) => page.locator(`[data-testid="report-finding"][data-code="${code}"]`);
    assert.equal(await item('RPT_ROUND_DATE_MISSING').getByTestId('report-finding-go').count(), 0);
    assert.equal(await text(item('RPT_SOMETHING_ELSE').locator('.hint')), 'Concerns participant 1, P1, A, in round 2.');
    // Without content the file cannot be written.
    assert.equal(await page.getByTestId('report-write').isDisabled(), true);
    assert.equal(await text(page.getByTestId('report-blocked')), 'The file cannot be written while a blocking finding stands.');
    // The go-there of a result of round 3 opens the Rounds screen.
    await item('RPT_GAME_WITHOUT_RESULT').getByTestId('report-finding-go').click();
    await page.locator('nav [aria-current="page"]', { hasText: 'Rounds' }).waitFor();
    await page.context().close();
  });

  it('asks for the acknowledgement the native side requires, and writes with it', async () => {
    await cleanTournament(host, { fideId: false });
    const page = await openApp(browser, host);
    await reportShown(page);
    assert.equal(await page.locator('[data-testid="report-finding"][data-code="RPT_FIDE_ID_MISSING"]').count(), 1);
    const from = page.commands.length;
    await page.getByTestId('report-write').click();
    const dialog = page.getByTestId('report-ack-dialog');
    await dialog.waitFor();
    // The missing-results dialog's kind: an alert dialog, described by its text, on Cancel.
    assert.equal(await dialog.getAttribute('aria-modal'), 'true');
    assert.equal(await dialog.getAttribute('role'), 'alertdialog');
    assert.equal(await page.getByRole('alertdialog', { name: 'Acknowledge before writing' }).count(), 1);
    assert.match(bare(await page.locator(`#${await dialog.getAttribute('aria-describedby')}`).textContent()), /^The engine writes the file only if you acknowledge exactly these findings\..*RPT_FIDE_ID_MISSING$/);
    await page.waitForFunction(() => document.activeElement && document.activeElement.dataset.testid === 'report-ack-cancel');
    assert.deepEqual(await dialog.getByTestId('report-ack-item').evaluateAll((nodes) => nodes.map((node) => node.dataset.code)), ['RPT_FIDE_ID_MISSING']);
    assert.equal(await text(dialog.getByTestId('report-ack-item')), 'The participant has no FIDE ID. RPT_FIDE_ID_MISSING');
    assert.equal(await page.getByTestId('report-refusal').count(), 0);
    // Escape cancels and sends nothing more, once the dialog has been seen.
    await keysTaken(page);
    await page.keyboard.press('Escape');
    await dialog.waitFor({ state: 'detached' });
    assert.equal(sentSince(page, from, ['export_rating_report']).length, 1);

    await page.getByTestId('report-edition-trf16').check();
    await page.getByTestId('report-write').click();
    await dialog.waitFor();
    assert.equal(await dialog.getByTestId('report-ack-confirm').isDisabled(), true);
    await screenshot(page, 'report-acknowledge-dialog');
    await dialog.getByTestId('report-ack-check').check();
    const target = `${host.dataDir}/acknowledged.trf`;
    await host.answerDialog({ path: target });
    // By the keyboard, in a window too low for the whole screen: the confirmation and the findings
    // acknowledged come into view with the focus, not the screen's heading.
    await page.setViewportSize({ width: 1000, height: 360 });
    await dialog.getByTestId('report-ack-confirm').focus();
    await keysTaken(page);
    await page.keyboard.press('Enter');
    await page.getByTestId('report-written').waitFor();
    await dialog.waitFor({ state: 'detached' });
    await page.waitForFunction(() => document.activeElement && document.activeElement.dataset.testid === 'report-written');
    // The busy spell is over and the keyboard keeps its place.
    await page.waitForFunction(() => !document.querySelector('[data-testid="report-write"]').disabled);
    await page.waitForTimeout(200);
    assert.equal(await page.evaluate(() => document.activeElement.dataset.testid), 'report-written');
    for (const testId of ['report-written', 'report-written-acknowledged']) {
      const shown = await page.getByTestId(testId).evaluate((node) => {
        const box = node.getBoundingClientRect();
        return box.top >= 0 && box.bottom <= window.innerHeight;
      });
      assert.equal(shown, true, `${testId} in view`);
    }
    await page.setViewportSize({ width: 1100, height: 800 });
    const exports = sentSince(page, from, ['export_rating_report']).map((command) => command.args.request);
    assert.deepEqual(exports, [
      { edition: 'trf26', acknowledged: [] },
      { edition: 'trf16', acknowledged: [] },
      { edition: 'trf16', acknowledged: [{ code: 'RPT_FIDE_ID_MISSING', participant: 1 }] },
    ]);
    assert.match(await text(page.getByTestId('report-written')), new RegExp(`^The report file ${target} was written\\.`));
    assert.equal(
      await text(page.getByTestId('report-written-acknowledged')),
      'It was written with these findings acknowledged:The participant has no FIDE ID. RPT_FIDE_ID_MISSING',
    );
    await screenshot(page, 'report-acknowledged');

    // The printable summary opens the Print screen on the report summary, with the file written.
    await page.getByTestId('report-open-summary').click();
    await page.getByTestId('print-report').waitFor();
    assert.equal(await page.getByTestId('print-list').inputValue(), 'report');
    const file = page.getByTestId('print-report-file');
    assert.match(await text(file), new RegExp(`^A report file of the edition trf16 was written as ${target}\\.`));
    assert.match(await text(file), /2 findings stood when it was written:/);
    assert.match(await text(page.getByTestId('print-report-acknowledged')), /RPT_FIDE_ID_MISSING/);
    assert.match(await text(page.getByTestId('print-report-notice-5')), /^The TRF16 file does not carry/);
    assert.equal(await text(page.getByTestId('print-report-participants').locator('tbody td').last()), 'RPT_FIDE_ID_MISSING, RPT_RATED_WITHOUT_FIDE_ID');
    assert.deepEqual(page.problems, []);
    await page.context().close();
  });

  it('states a single finding in the singular', async () => {
    await cleanTournament(host, { sequence: false });
    const page = await openApp(browser, host);
    await reportShown(page);
    assert.equal(await text(page.getByTestId('report-state')), `One finding by the definition ${DEFINITION}, listed below.`);
    assert.equal(await text(page.getByTestId('report-class-REQUIRED_FOR_TITLE_EVENTS').locator('h3')), 'Required for title events (1)');
    // No tie-break sequence: settled in the standings order editor of the Tournament screen.
    await page.getByTestId('report-finding-go').click();
    await page.waitForFunction(() => document.activeElement && document.activeElement.dataset.testid === 'rank-order-code');
    await page.context().close();
  });

  it('shows a report of the wrong form as unreadable', async () => {
    await newTournament(host, { players: 2 });
    const page = await openApp(browser, host);
    await answerOnce(page, 'rating_report', JSON.stringify({ definition: DEFINITION, findings: [{ code: 'X', class: 'NOT_A_CLASS', arguments: [] }] }));
    await show(page, 'Rating report');
    const unreadable = page.getByTestId('report-unreadable');
    await unreadable.waitFor();
    assert.equal(await text(unreadable), "The operation failed: The engine's document (report-finding) is not in the form the interface reads.");
    assert.equal(await page.getByTestId('report-state').count(), 0);
    assert.equal(await page.getByTestId('report-write-section').count(), 0);
    await page.context().close();
  });
});

describe('print screen', () => {
  /** Shows the printable area alone as the printer would get it, photographed. */
  async function printed(page, name) {
    await page.emulateMedia({ media: 'print' });
    const hidden = await page.evaluate(() => {
      const shown = (selector) => {
        const node = document.querySelector(selector);
        return node !== null && getComputedStyle(node).display !== 'none';
      };
      return {
        nav: shown('.app-header nav'),
        toolbar: shown('.document-toolbar'),
        controls: shown('.print-controls'),
        heading: shown('.print-screen > h2'),
        printable: shown('.printable'),
      };
    });
    assert.deepEqual(hidden, { nav: false, toolbar: false, controls: false, heading: false, printable: true }, name);
    await mkdir(SCREENSHOTS, { recursive: true });
    await page.screenshot({ path: path.join(SCREENSHOTS, `print-${name}.png`), fullPage: true });
    await page.emulateMedia({ media: 'screen' });
  }

  it('with no round paired: the round selector disabled, the lists of rounds empty, participants and summary printable', async () => {
    await cleanTournament(host, { play: false });
    const page = await openApp(browser, host);
    await show(page, 'Print');
    assert.equal(await page.getByTestId('print-list').inputValue(), 'pairings');
    assert.deepEqual(await page.getByTestId('print-list').locator('option').allTextContents(), ['Pairings', 'Results', 'Standings', 'Participants', 'Rating report summary']);
    assert.equal(await page.getByTestId('print-round').isDisabled(), true);
    assert.equal(await text(page.getByTestId('print-round')), 'No round paired yet');
    assert.equal(await page.getByTestId('print-language').count(), 0);
    for (const list of ['pairings', 'results', 'standings']) {
      await page.getByTestId('print-list').selectOption(list);
      assert.equal(await text(page.getByTestId('print-none-paired')), 'No round has been paired yet.', list);
    }
    await page.getByTestId('print-list').selectOption('participants');
    assert.equal(await page.getByTestId('print-round').count(), 0);
    await page.getByTestId('print-participants').waitFor();
    assert.equal(
      await text(page.getByTestId('print-participants-order')),
      'Numbered by: International rating (descending), Title (descending), National rating (descending), Surname (ascending), Given name (ascending). The order is stated here as C.04.2 Art. 2.2.3 requires when a criterion replaces the alphabetical one.',
    );
    await page.getByTestId('print-list').selectOption('report');
    await page.getByTestId('print-report').waitFor();
    assert.equal(await text(page.getByTestId('print-report-file')), 'No report file has been written since this tournament was opened.');
    // Without content (a blocking finding) the data give way to the message.
    assert.equal(await text(page.getByTestId('print-report-no-content')), "The report's content is not available while a blocking finding stands.");
    await page.context().close();
  });

  it('ends the pairings and the results with the participants without a game, and marks a forfeit', async () => {
    // Seven players: round 1 has a pairing-allocated bye and two forfeits; round 2 a requested
    // half-point bye, an absence and a pairing-allocated bye.
    await newTournament(host, { players: 7, rounds: 3, info: { name: 'Bye Open', place: 'Brenmoor' } });
    await must(host, 'generate_next_round', { acknowledgingMissingResults: null });
    await must(host, 'accept_round');
    const [first, second, third] = await must(host, 'games', { round: 1 });
    await must(host, 'record_result', { input: { game: first.id, result: { kind: 'forfeitWin', colour: 'white' } } });
    await must(host, 'record_result', { input: { game: second.id, result: { kind: 'forfeitWin', colour: 'black' } } });
    await must(host, 'record_result', { input: { game: third.id, result: { kind: 'draw' } } });
    const view = await must(host, 'tournament');
    const player = (surname) => view.players.find((entry) => entry.surname === surname);
    await must(host, 'request_bye', { request: { player: player('P1').id, round: 2, value: 'half' } });
    await must(host, 'announce_absence', { announcement: { player: player('P2').id, round: 2 } });
    await must(host, 'generate_next_round', { acknowledgingMissingResults: null });
    await must(host, 'accept_round');
    const page = await openApp(browser, host);
    await show(page, 'Print');
    const rows = (table) => table.locator('tbody tr').evaluateAll((trs) => trs.map((tr) => [...tr.cells].map((cell) => cell.textContent.replace(/[\u2068\u2069]/g, '')).join(' | ')));

    // Round 1's results: the forfeits marked as the published page marks them, then the bye.
    await page.getByTestId('print-list').selectOption('results');
    const results = page.getByTestId('print-results');
    await results.locator('h4', { hasText: 'Round 1 — results' }).waitFor();
    assert.deepEqual((await results.locator('td.result').allTextContents()).map(bare), ['1 – 0 (won by forfeit)', '0 – 1 (lost by forfeit)', '½ – ½']);
    const unpaired = results.getByTestId('print-unpaired');
    assert.equal(await text(unpaired.locator('caption')), 'Without a game in round 1');
    assert.deepEqual(await unpaired.locator('thead th').allTextContents(), ['Participant', 'Status', 'Points']);
    assert.deepEqual(await rows(unpaired), ['7. P7, A | Pairing-allocated bye | 1']);
    await printed(page, 'results-bye-forfeit');

    // Round 2's pairings end with the bye, the requested bye and the absence.
    await page.getByTestId('print-list').selectOption('pairings');
    await page.getByTestId('print-round').selectOption('2');
    const pairings = page.getByTestId('print-pairings');
    await pairings.locator('h4', { hasText: 'Round 2 — pairings' }).waitFor();
    assert.equal(await pairings.getByTestId('print-boards').locator('tbody tr').count(), 2);
    assert.deepEqual(await rows(pairings.getByTestId('print-unpaired')), [
      '1. P1, A | Requested bye | ½',
      '2. P2, A | Absent | 0',
      '5. P5, A | Pairing-allocated bye | 1',
    ]);
    await printed(page, 'pairings-bye');
    assert.deepEqual(page.problems, []);
    await page.context().close();
  });

  it('prints the standings of a tournament that has announced no order, ranked by points alone', async () => {
    await newTournament(host, { players: 3, rounds: 3, info: { name: 'Plain Open' } });
    await playRound(host, () => 'whiteWins');
    const page = await openApp(browser, host);
    await show(page, 'Print');
    await page.getByTestId('print-list').selectOption('standings');
    // The reading ends in the list or in the statement that there is none.
    await page.locator('[data-testid="print-standings"], [data-testid="print-standings-unavailable"]').first().waitFor();
    assert.equal(await page.getByTestId('print-standings-unavailable').count(), 0);
    const standings = page.getByTestId('print-standings');
    assert.equal(await text(standings.locator('p').nth(1)), 'Ranked by points alone.');
    assert.deepEqual((await standings.locator('thead th').allTextContents()).map(bare), ['Rank', 'No.', 'Name', 'PTS']);
    assert.equal(await standings.locator('tbody tr').count(), 3);
    await printed(page, 'standings-no-order');
    assert.deepEqual(page.problems, []);
    await page.context().close();
  });

  it('prints the five lists: pairings, results, standings, participants and the report summary', async () => {
    await newTournament(host, { players: 5, rounds: 3, sequence: ['BH/C1', 'SB', 'OTHER_X'], info: { name: 'Print Open', place: 'Brenmoor Hall', federation: 'ENG', chiefArbiter: 'Arbiter, A', timeControl: '90 min + 30 s' } });
    await must(host, 'set_time_control_code', { code: '5400+30' });
    await must(host, 'set_round_date', { round: 1, date: '2026-03-01' });
    await playRound(host, (game, index) => (index === 0 ? 'whiteWins' : 'draw'));
    await playRound(host, (game, index) => (index === 0 ? 'blackWins' : null));
    const page = await openApp(browser, host);
    await show(page, 'Print');
    await page.evaluate(() => {
      window.printed = 0;
      window.print = () => {
        window.printed += 1;
      };
    });

    // Pairings of round 1 (the default round), boards numbered by position.
    const pairings = page.getByTestId('print-pairings');
    await pairings.waitFor();
    assert.equal(await text(pairings.locator('.printable-heading h3')), 'Print Open');
    assert.equal(await text(pairings.locator('.printable-heading p')), 'Brenmoor Hall');
    assert.equal(await text(pairings.locator('h4')), 'Round 1 — pairings');
    assert.deepEqual(await pairings.getByTestId('print-boards').locator('thead th').allTextContents(), ['Board', 'White', 'Black']);
    const games = await must(host, 'games', { round: 1 });
    const boards = await pairings.getByTestId('print-boards').locator('tbody tr').evaluateAll((rows) => rows.map((row) => [...row.cells].map((cell) => cell.textContent.replace(/[\u2068\u2069]/g, ''))));
    assert.deepEqual(boards, games.map((game, index) => [String(index + 1), `${game.white.tpn}. ${game.white.name}`, `${game.black.tpn}. ${game.black.name}`]));
    await page.getByTestId('print-button').click();
    assert.equal(await page.evaluate(() => window.printed), 1);
    await printed(page, 'pairings');

    // Results of round 2: one decided game, the others without a result.
    await page.getByTestId('print-list').selectOption('results');
    await page.getByTestId('print-round').selectOption('2');
    const results = page.getByTestId('print-results');
    await results.locator('h4', { hasText: 'Round 2 — results' }).waitFor();
    assert.deepEqual(await results.getByTestId('print-boards').locator('thead th').allTextContents(), ['Board', 'White', 'Result', 'Black']);
    const scores = await results.locator('tbody td.result').allTextContents();
    assert.deepEqual(scores, ['0 – 1', '—']);
    await page.getByTestId('print-round').selectOption('1');
    await results.locator('h4', { hasText: 'Round 1 — results' }).waitFor();
    assert.deepEqual(await results.locator('tbody td.result').allTextContents(), ['1 – 0', '½ – ½']);
    await printed(page, 'results');

    // Standings after round 1 (round 2 lacks results: no standings for it).
    await page.getByTestId('print-list').selectOption('standings');
    const standings = page.getByTestId('print-standings');
    await standings.waitFor();
    assert.equal(await text(standings.locator('h4')), 'Standings after round 1');
    assert.equal(await text(standings.locator('p').nth(1)), 'Ranked by points, then by: BH/C1, SB and OTHER_X.');
    assert.deepEqual((await standings.locator('thead th').allTextContents()).map(bare), ['Rank', 'No.', 'Name', 'PTS', 'BH/C1', 'SB', 'OTHER_X (not computed)']);
    assert.equal(await text(page.getByTestId('print-standings-key')), 'Columns: PTS = Points, BH/C1 = Buchholz, SB = Sonneborn-Berger and OTHER_X.');
    const cells = (await standings.locator('tbody tr').first().locator('td').allTextContents()).map(bare);
    assert.equal(cells.at(-1), '—');
    await printed(page, 'standings');
    await page.getByTestId('print-round').selectOption('2');
    await page.getByTestId('print-standings-unavailable').waitFor();
    assert.equal(await text(page.getByTestId('print-standings-unavailable')), 'There are no standings for this round yet: its games need results.');
    assert.equal(await page.getByTestId('error-banner').count(), 0);
    // A participant the view does not hold prints by its id and without a name; 1/3 as a fraction.
    await answerOnce(page, 'standings', JSON.stringify({
      regulations: 'fide:tiebreaks:2026-03-01', round: 1, sequence: [], remaining_ties: 'SHARED', pending_lots: [],
      entries: [{ descriptor: 'PTS' }, { descriptor: 'AOB' }],
      rows: [{ participant: 77, rank: 1, shared: true, decided_by_lots: false, score: { numerator: 1, denominator: 1 }, adjusted_score: { numerator: 1, denominator: 1 }, values: [{ numerator: 1, denominator: 1 }, { numerator: 1, denominator: 3 }] }],
    }));
    await page.getByTestId('print-round').selectOption('1');
    await standings.waitFor();
    assert.equal(await text(standings.locator('p').nth(1)), 'Ranked by points alone.');
    assert.deepEqual((await standings.locator('tbody tr').first().locator('td').allTextContents()).map(bare), ['1=', '77', '—', '1', '1/3']);

    // Participants with the tournament's order.
    await page.getByTestId('print-list').selectOption('participants');
    const participants = page.getByTestId('print-participants');
    await participants.waitFor();
    assert.deepEqual(await participants.locator('thead th').allTextContents(), ['TPN', 'Name', 'International rating', 'National rating', 'Federation', 'Title']);
    assert.deepEqual((await participants.locator('tbody tr').first().locator('td').allTextContents()).map(bare), ['1', 'P1, A', '2090', '—', '—', '—']);
    await printed(page, 'participants');

    // The report summary: the state, the 18 items of data, the findings by class, the participants.
    // Its content needs every game of the reported rounds to have a result.
    const [open] = (await must(host, 'games', { round: 2 })).filter((game) => game.state !== 'completed');
    await must(host, 'record_result', { input: { game: open.id, result: { kind: 'draw' } } });
    await page.reload();
    await page.locator('[data-engine="native"]').waitFor();
    await show(page, 'Print');
    await page.getByTestId('print-list').selectOption('report');
    const summary = page.getByTestId('print-report');
    await summary.waitFor();
    const report = JSON.parse(await must(host, 'rating_report'));
    assert.equal(await text(page.getByTestId('print-report-state')), `${report.findings.length} findings by the definition ${DEFINITION}, listed by class below.`);
    const data = page.getByTestId('print-report-data');
    assert.equal(await data.locator('dt').count(), 18);
    assert.deepEqual((await data.locator('dt').allTextContents()), [
      'Name', 'Place', 'Federation', 'Start date', 'End date', 'Chief arbiter', 'Deputy chief arbiters', 'Time control',
      'Coded time control', 'Rating list', 'Participants', 'Participants with an international rating', 'Rounds reported',
      'Rounds announced', 'Dates of the rounds', 'Pairings made by', 'Type of the tournament', 'Order that breaks ties',
    ]);
    const value = async (key) => text(page.getByTestId(`print-report-data-${key}`));
    assert.equal(await value('name'), 'Print Open');
    assert.equal(await value('start-date'), 'not given');
    assert.equal(await value('deputies'), 'not given');
    assert.equal(await value('time-control-code'), '5400+30');
    assert.equal(await value('rating-list'), 'not given');
    assert.equal(await value('participants'), '5');
    assert.equal(await value('rounds-reported'), '2');
    assert.equal(await value('rounds-announced'), '3');
    assert.equal(await value('round-dates'), '2026-03-01, —');
    assert.equal(await value('rank-order'), 'BH/C1, SB, OTHER_X');
    const classes = await page.getByTestId('print-report-findings').locator('section').evaluateAll((nodes) => nodes.map((node) => node.dataset.testid));
    const order = ['BLOCKING', 'REQUIRED', 'REQUIRED_FOR_TITLE_EVENTS', 'WARNING', 'OUTSIDE_THE_FILE'];
    assert.deepEqual(classes, order.filter((name) => report.findings.some((finding) => finding.class === name)).map((name) => `print-report-findings-${name}`));
    assert.match(await text(page.getByTestId('print-report-findings')), /Concerns participant 1, P1, A\. RPT_/);
    assert.equal(await page.getByTestId('print-report-participants').locator('tbody tr').count(), 5);
    assert.equal(await page.getByTestId('print-report-notices').locator('li').count(), 4);
    await printed(page, 'report');
    await screenshot(page, 'print-report-screen');
    assert.deepEqual(page.problems, []);
    await page.context().close();
  });
});
