// The Standings screen and the standings order editor, in Chromium against the real commands of
// ui_test_host. Tournaments are set up and played through the commands directly; a few records
// the native side cannot be brought to give (a value of 10/3, a row of a participant the view
// does not hold, a record of the wrong form) are answered by intercepting the one command.

import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { launchBrowser, screenshot } from '../support/browser.mjs';
import { startTestHost } from '../support/test-host.mjs';
import { answerOnce, bare, must, newTournament, openApp, playRound, sentSince, show } from '../support/uistand-play.mjs';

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

const text = async (locator) => bare(await locator.textContent()).trim();
const cellTexts = async (row) => (await row.locator('td').allTextContents()).map((cell) => bare(cell).trim());

/** Makes the next `name` command answer with the tournament as it now is (a fresh view). */
async function answerWithCurrentView(page, name) {
  await page.route(`**/ipc/${name}`, async (route) => {
    const view = await must(host, 'tournament');
    await route.fulfill({ status: 200, contentType: 'application/json', body: JSON.stringify(view) });
  }, { times: 1 });
}

describe('standings screen', () => {
  it('says there are no standings before a round is paired, and asks for a tournament without one', async () => {
    const page = await openApp(browser, host);
    await show(page, 'Standings');
    assert.equal(await text(page.getByTestId('standings-no-tournament')), 'Create or open a tournament first.');
    await newTournament(host);
    await page.reload();
    await page.locator('[data-engine="native"]').waitFor();
    await show(page, 'Standings');
    assert.equal(await text(page.getByTestId('standings-none-paired')), 'No round has been paired yet, so there are no standings.');
    assert.equal(await page.getByTestId('standings-round').count(), 0);
    assert.deepEqual(page.problems, []);
    await page.context().close();
  });

  it('shows the computed standings with rank marks, values, reasons, names and the key line', async () => {
    await newTournament(host, { players: 5, sequence: ['BH/C1', 'SB', 'KS/L-1', 'OTHER_X'] });
    await playRound(host);
    const page = await openApp(browser, host);
    await show(page, 'Standings');
    const table = page.getByTestId('standings-table');
    await table.waitFor();
    assert.equal(await text(page.getByTestId('standings-after')), 'Standings after round 1');
    assert.equal(await table.getAttribute('data-round'), '1');
    assert.equal(await text(page.getByTestId('standings-sequence')), 'Ranked by points, then by: BH/C1, SB, KS/L-1 and OTHER_X.');
    const headings = (await table.locator('thead th').allTextContents()).map((heading) => bare(heading));
    assert.deepEqual(headings, ['Rank', 'No.', 'Name', 'PTS', 'BH/C1', 'SB', 'KS/L-1', 'OTHER_Xdefined by the tournament']);
    assert.equal(await page.getByTestId('standings-entry-2').getAttribute('title'), 'Buchholz');
    assert.equal(await page.getByTestId('standings-entry-1').getAttribute('title'), 'Points');
    assert.equal(await page.getByTestId('standings-entry-5').getAttribute('title'), null);
    // The player with the bye leads alone; the four drawn players share the rank.
    const rows = table.locator('tbody tr');
    assert.equal(await rows.count(), 5);
    assert.deepEqual(await cellTexts(rows.nth(0)), ['1', '5', 'P5, A', '1', '0', '½', '0', '-']);
    assert.deepEqual(await cellTexts(rows.nth(1)), ['2=', '1', 'P1, A', '½', '0', '1/4', '½', '-']);
    assert.equal(
      await text(page.getByTestId('standings-key')),
      'Columns: PTS = Points, BH/C1 = Buchholz, SB = Sonneborn-Berger, KS/L-1 = Koya system and OTHER_X.',
    );
    // The tied group waits for lots.
    const group = page.getByTestId('lots-group-1-2-3-4');
    assert.equal(bare(await group.locator('p').first().textContent()), 'Level: P1, A (1), P2, A (2), P3, A (3) and P4, A (4).');
    await screenshot(page, 'standings-lots');
    await page.emulateMedia({ colorScheme: 'dark' });
    await screenshot(page, 'standings-lots-dark');
    await page.emulateMedia({ colorScheme: 'light' });
    assert.deepEqual(page.problems, []);
    await page.context().close();
  });

  it('ranks by points alone before an order is announced, as with an order announced empty', async () => {
    await newTournament(host, { players: 5 });
    await playRound(host, (game, index) => (index === 0 ? 'whiteWins' : 'draw'));
    // The native record leaves the sequence out while the tournament has none.
    assert.equal('sequence' in JSON.parse(await must(host, 'standings', { round: 1 })), false);
    const page = await openApp(browser, host);
    await show(page, 'Standings');
    // The reading ends in the table or in a refusal in its place.
    const read = page.locator('[data-testid="standings-table"], [data-testid="standings-refusal"]');
    await read.first().waitFor();
    assert.equal(await page.getByTestId('standings-refusal').count(), 0, await read.first().textContent());
    const table = page.getByTestId('standings-table');
    const pointsAlone = 'Ranked by points alone: the tournament has announced no further order, so participants level on points share the rank.';
    assert.equal(await text(page.getByTestId('standings-sequence')), pointsAlone);
    assert.deepEqual((await table.locator('thead th').allTextContents()).map(bare), ['Rank', 'No.', 'Name', 'PTS']);
    // The bye and the win lead, level; the two drawn share the third rank.
    const rows = [];
    for (const row of await table.locator('tbody tr').all()) rows.push(await cellTexts(row));
    assert.deepEqual(rows, [
      ['1=', '1', 'P1, A', '1'], ['1=', '5', 'P5, A', '1'], ['3=', '2', 'P2, A', '½'], ['3=', '4', 'P4, A', '½'], ['5', '3', 'P3, A', '0'],
    ]);
    assert.equal(await text(page.getByTestId('standings-key')), 'Columns: PTS = Points.');
    assert.equal(await page.getByTestId('standings-lots').count(), 0);
    await screenshot(page, 'standings-no-order');

    // An order announced empty is written as an empty list, and reads the same.
    await must(host, 'correct_sequence', { sequence: [], remainingTies: 'SHARED' });
    assert.deepEqual(JSON.parse(await must(host, 'standings', { round: 1 })).sequence, []);
    await page.reload();
    await page.locator('[data-engine="native"]').waitFor();
    await show(page, 'Standings');
    await read.first().waitFor();
    assert.equal(await page.getByTestId('standings-refusal').count(), 0, await read.first().textContent());
    assert.equal(await text(page.getByTestId('standings-sequence')), pointsAlone);
    assert.deepEqual(page.problems, []);
    await page.context().close();
  });

  it('writes a tie-break code that reads like a list placeholder as it was typed', async () => {
    await newTournament(host, { players: 2, sequence: ['OTHER_{1}', 'BH'] });
    await playRound(host);
    const page = await openApp(browser, host);
    await show(page, 'Standings');
    await page.getByTestId('standings-table').waitFor();
    assert.equal(await text(page.getByTestId('standings-sequence')), 'Ranked by points, then by: OTHER_{1} and BH.');
    assert.equal(await text(page.getByTestId('standings-key')), 'Columns: PTS = Points, OTHER_{1} and BH = Buchholz.');
    await screenshot(page, 'standings-placeholder-code');
    assert.deepEqual(page.problems, []);
    await page.context().close();
  });

  it('records a drawing made at the venue in the order the arbiter put it, then draws lots for another group', async () => {
    await newTournament(host, { players: 4, sequence: ['BH'] });
    await playRound(host);
    const page = await openApp(browser, host);
    await show(page, 'Standings');
    const group = page.getByTestId('lots-group-1-2-3-4');
    await group.waitFor();
    await group.getByText('Enter a draw made at the venue').click();
    // C, A, B, D: the third moved up twice.
    await page.getByTestId('lots-member-3').getByRole('button', { name: 'Up' }).click();
    await page.getByTestId('lots-member-3').getByRole('button', { name: 'Up' }).click();
    assert.equal(await page.getByTestId('lots-member-3').getByRole('button', { name: 'Up' }).isDisabled(), true);
    assert.equal(await page.getByTestId('lots-member-4').getByRole('button', { name: 'Down' }).isDisabled(), true);
    const from = page.commands.length;
    await page.getByTestId('lots-record-1-2-3-4').click();
    await page.getByTestId('standings-lots').waitFor({ state: 'detached' });
    const sent = sentSince(page, from, ['record_drawing_of_lots']);
    assert.deepEqual(sent.map((command) => command.args), [{ round: 1, order: [3, 1, 2, 4] }]);
    // The ranks now say they were decided by lots, in the order recorded.
    const rows = page.getByTestId('standings-table').locator('tbody tr');
    await page.getByTestId('standings-row-3').locator('td').first().filter({ hasText: '(lots)' }).waitFor();
    const ranks = [];
    for (let index = 0; index < 4; index++) ranks.push((await cellTexts(rows.nth(index))).slice(0, 2));
    assert.deepEqual(ranks, [['1 (lots)', '3'], ['2 (lots)', '1'], ['3 (lots)', '2'], ['4 (lots)', '4']]);

    // Round 2: the system draws the lots of the group left.
    await playRound(host);
    await page.reload();
    await page.locator('[data-engine="native"]').waitFor();
    await show(page, 'Standings');
    const pending = page.locator('.lots-group');
    await pending.first().waitFor();
    const before = page.commands.length;
    await pending.first().getByRole('button', { name: 'Draw lots' }).click();
    await page.getByTestId('standings-lots').waitFor({ state: 'detached' });
    const [draw] = sentSince(page, before, ['draw_lots']);
    assert.equal(draw.args.round, 2);
    assert.ok(Array.isArray(draw.args.group) && draw.args.group.length >= 2);
    assert.match(await text(page.getByTestId(`standings-row-${draw.args.group[0]}`).locator('td').first()), /^\d+ \(lots\)$/);
    assert.deepEqual(page.problems, []);
    await page.context().close();
  });

  it('shows a refused lots command in the error banner and keeps the standings', async () => {
    await newTournament(host, { players: 4, sequence: ['BH'] });
    await playRound(host);
    const page = await openApp(browser, host);
    await show(page, 'Standings');
    await page.getByTestId('lots-group-1-2-3-4').waitFor();
    // Meanwhile the drawing is recorded elsewhere: the group on the screen no longer waits.
    await must(host, 'record_drawing_of_lots', { round: 1, order: [1, 2, 3, 4] });
    await page.getByTestId('lots-draw-1-2-3-4').click();
    const banner = page.getByTestId('error-banner');
    await banner.waitFor();
    assert.equal(
      bare(await banner.getByTestId('error-message').textContent()),
      'These participants are not a tied group that waits for a drawing of lots after round 1.',
    );
    assert.equal(await banner.getByTestId('error-code').textContent(), 'APP_NO_PENDING_DRAWING_OF_LOTS');
    assert.equal(await page.getByTestId('standings-table').count(), 1);
    assert.equal(await page.getByTestId('lots-group-1-2-3-4').count(), 1);
    await page.context().close();
  });

  it('follows newly paired rounds until a round is chosen, then stays on it', async () => {
    await newTournament(host, { players: 5, rounds: 5, sequence: ['BH'] });
    await playRound(host);
    const page = await openApp(browser, host);
    await show(page, 'Standings');
    await page.locator('.lots-group').first().waitFor();
    assert.equal(await page.getByTestId('standings-round').inputValue(), '1');

    // Round 2 is played; the next view the page receives shows it.
    await playRound(host, (game, index) => (index === 0 ? 'whiteWins' : 'draw'));
    await answerWithCurrentView(page, 'draw_lots');
    await page.locator('.lots-group').first().getByRole('button', { name: 'Draw lots' }).click();
    await page.getByTestId('standings-after').filter({ hasText: 'round 2' }).waitFor();
    assert.equal(await page.getByTestId('standings-round').inputValue(), '2');
    assert.deepEqual(await page.getByTestId('standings-round').locator('option').allTextContents(), ['Round 1', 'Round 2']);

    // With round 1 chosen, round 3 being played changes nothing.
    await page.getByTestId('standings-round').selectOption('1');
    await page.getByTestId('standings-after').filter({ hasText: 'round 1' }).waitFor();
    await playRound(host, (game, index) => (index === 0 ? 'blackWins' : 'draw'));
    const group = page.locator('.lots-group').first();
    await group.waitFor();
    await answerWithCurrentView(page, 'draw_lots');
    await group.getByRole('button', { name: 'Draw lots' }).click();
    await page.getByTestId('standings-round').locator('option', { hasText: 'Round 3' }).waitFor({ state: 'attached' });
    assert.equal(await page.getByTestId('standings-round').inputValue(), '1');
    assert.equal(await text(page.getByTestId('standings-after')), 'Standings after round 1');

    // A round without results has no standings: the refusal stands in their place.
    await must(host, 'generate_next_round', { acknowledgingMissingResults: null });
    await must(host, 'accept_round');
    await page.reload();
    await page.locator('[data-engine="native"]').waitFor();
    await show(page, 'Standings');
    const refusal = page.getByTestId('standings-refusal');
    await refusal.waitFor();
    assert.equal(await page.getByTestId('standings-round').inputValue(), '4');
    assert.equal(await page.getByTestId('standings-table').count(), 0);
    assert.ok((await text(refusal)).length > 0);
    // The round choice stays usable.
    await page.getByTestId('standings-round').selectOption('3');
    await page.getByTestId('standings-table').waitFor();
    assert.equal(await page.getByTestId('standings-refusal').count(), 0);
    await page.context().close();
  });

  it('reads every shape of a record: 7/2, 10/3, none, an unknown participant, reasons and custom items', async () => {
    await newTournament(host, { players: 2, sequence: ['BH'] });
    await playRound(host);
    const page = await openApp(browser, host);
    const record = {
      schema_version: 1,
      regulations: 'fide:tiebreaks:2026-03-01',
      round: 1,
      sequence: [],
      remaining_ties: 'SHARED',
      entries: [{ descriptor: 'PTS' }, { descriptor: 'ARO/C1', not_computed: 'UNRATED_PARTICIPANTS' }, { descriptor: 'TPN/R' }, { descriptor: 'BHX' }, { descriptor: 'OTHER_X', not_computed: 'SOMETHING_NEW' }],
      rows: [
        { participant: 1, rank: 1, shared: false, decided_by_lots: false, score: { numerator: 7, denominator: 2 }, adjusted_score: { numerator: 7, denominator: 2 }, values: [{ numerator: 7, denominator: 2 }, null, { numerator: 10, denominator: 3 }, { numerator: 4, denominator: 2 }, null] },
        { participant: 99, rank: 2, shared: false, decided_by_lots: true, score: { numerator: 3, denominator: 1 }, adjusted_score: { numerator: 3, denominator: 1 }, values: [{ numerator: 3, denominator: 1 }, null, null, null, null] },
      ],
      pending_lots: [],
    };
    await answerOnce(page, 'standings', JSON.stringify(record));
    await show(page, 'Standings');
    const table = page.getByTestId('standings-table');
    await table.waitFor();
    assert.equal(
      await text(page.getByTestId('standings-sequence')),
      'Ranked by points alone: the tournament has announced no further order, so participants level on points share the rank.',
    );
    const headings = (await table.locator('thead th').allTextContents()).map(bare);
    assert.deepEqual(headings.slice(3), ['PTS', 'ARO/C1unrated participants', 'TPN/R', 'BHX', 'OTHER_Xnot computed: SOMETHING_NEW']);
    assert.equal(await page.getByTestId('standings-entry-3').getAttribute('title'), 'Pairing number, descending');
    assert.equal(await page.getByTestId('standings-entry-4').getAttribute('title'), null);
    assert.deepEqual(await cellTexts(page.getByTestId('standings-row-1')), ['1', '1', 'P1, A', '3½', '-', '10/3', '2', '-']);
    assert.deepEqual(await cellTexts(page.getByTestId('standings-row-99')), ['2 (lots)', '99', '', '3', '-', '-', '-', '-']);
    assert.equal(
      await text(page.getByTestId('standings-key')),
      'Columns: PTS = Points, ARO/C1 = Average rating of opponents, TPN/R = Pairing number, descending, BHX and OTHER_X.',
    );
    assert.equal(await page.getByTestId('standings-lots').count(), 0);

    // Without `pending_lots` the record is not in the form the page reads.
    const { pending_lots: _dropped, ...malformed } = record;
    await answerOnce(page, 'standings', JSON.stringify(malformed));
    await show(page, 'Tournament');
    await show(page, 'Standings');
    const refusal = page.getByTestId('standings-refusal');
    await refusal.waitFor();
    assert.equal(await text(refusal), "The operation failed: The engine's document (standings) is not in the form the interface reads.");
    assert.equal(await page.getByTestId('standings-table').count(), 0);
    await page.context().close();
  });
});

describe('standings order editor', () => {
  const editor = (page) => page.getByTestId('rank-order');
  const items = async (page) => (await editor(page).locator('[data-testid^="rank-order-item-"]').allTextContents()).map(bare);
  const addCode = async (page, code, inputs = {}) => {
    await page.getByTestId('rank-order-code').selectOption(code);
    for (const [key, value] of Object.entries(inputs)) {
      if (typeof value === 'boolean') await page.getByTestId(`rank-order-${key}`).setChecked(value);
      else await page.getByTestId(`rank-order-${key}`).fill(value);
    }
    await page.getByTestId('rank-order-add').click();
  };
  const idle = async (page) => {
    await page.waitForFunction(() => !document.querySelector('[data-testid="rank-order-add"][disabled]'));
  };

  it('composes items from a code and its variants, refuses numbers that do not read and takes typed items', async () => {
    await newTournament(host);
    const page = await openApp(browser, host);
    await editor(page).waitFor();
    await idle(page);
    assert.equal(await page.getByTestId('rank-order-none').count(), 1);
    assert.equal(await text(page.getByTestId('rank-order-empty')), 'The list has no code.');
    // Nothing changed and no order announced: nothing to save, discard or remove.
    for (const button of ['rank-order-save', 'rank-order-cancel', 'rank-order-clear']) {
      assert.equal(await page.getByTestId(button).isDisabled(), true, button);
    }
    assert.equal(await text(page.getByTestId('rank-order-save')), 'Announce the order');
    // The first code offered is DE, labelled with its name.
    assert.equal(await page.getByTestId('rank-order-code').inputValue(), 'DE');
    assert.equal(bare(await page.getByTestId('rank-order-code').locator('option').first().textContent()), 'Direct encounter (DE)');

    const cases = [
      ['BH', { cut: '1', forfeits: true }, 'BH/C1/P'],
      ['KS', { limit: '-1' }, 'KS/L-1'],
      ['KS', { limit: '-0' }, 'KS/L+0'],
      ['KS', { limit: ' +2 ' }, 'KS/L+2'],
      ['KS', { limit: '3' }, 'KS/L+3'],
      ['ARO', { cut: '1', median: '1' }, 'ARO/C1/M1'],
      ['SB', { cut: '', forfeits: true }, 'SB/P'],
      ['AOB', { fore: true }, 'AOB/F'],
      ['PS', { cut: '0' }, 'PS/C0'],
      ['TPN/R', {}, 'TPN/R'],
    ];
    const expected = [];
    for (const [code, inputs, item] of cases) {
      await addCode(page, code, inputs);
      expected.push(item);
      assert.ok((await items(page)).at(-1).endsWith(`(${item})`), item);
    }
    assert.equal((await items(page))[0], 'Buchholz (BH/C1/P)');
    assert.equal((await items(page))[2], 'Koya system (KS/L+0)');
    // Numbers that are not whole: the problem, and nothing added.
    for (const [code, inputs] of [['KS', { limit: '2.5' }], ['BH', { cut: 'x', forfeits: false }], ['ARO', { cut: '1', median: '-1' }], ['KS', { limit: '-' }]]) {
      await addCode(page, code, inputs);
      assert.equal(await text(page.getByTestId('rank-order-problem')), 'Enter a whole number.', JSON.stringify(inputs));
      assert.equal((await items(page)).length, expected.length);
    }
    // Only the chosen code's variants are shown.
    await page.getByTestId('rank-order-code').selectOption('WIN');
    assert.equal(await page.getByTestId('rank-order-cut').count(), 0);
    assert.equal(await page.getByTestId('rank-order-forfeits').count(), 0);
    // A typed item is trimmed, appended as it is, and the input emptied; the problem is cleared.
    await page.getByTestId('rank-order-typed').fill('  OTHER_TPN_DESC ');
    await page.getByTestId('rank-order-add-typed').click();
    assert.equal((await items(page)).at(-1), 'OTHER_TPN_DESC');
    assert.equal(await page.getByTestId('rank-order-typed').inputValue(), '');
    assert.equal(await page.getByTestId('rank-order-problem').count(), 0);
    // Moving and removing.
    await page.getByTestId('rank-order-up-2').click();
    assert.deepEqual((await items(page)).slice(0, 2), ['Koya system (KS/L-1)', 'Buchholz (BH/C1/P)']);
    assert.equal(await page.getByTestId('rank-order-up-1').isDisabled(), true);
    assert.equal(await page.getByTestId(`rank-order-down-${expected.length + 1}`).isDisabled(), true);
    await page.getByTestId('rank-order-remove-1').click();
    assert.equal((await items(page))[0], 'Buchholz (BH/C1/P)');
    assert.equal(await page.getByTestId('rank-order-save').isDisabled(), false);
    await screenshot(page, 'rank-order-editor');

    // The native side judges the texts when the order is announced: "KS/L+0" and "PS/C0" are
    // refused, the first in the message, each in a line of its own, named.
    await page.getByTestId('rank-order-save').click();
    const banner = page.getByTestId('error-banner');
    await banner.waitFor();
    const refusal = (item) => `The tie-break code "${item}" has a variant whose number is missing, zero or not a plain positive number.`;
    assert.equal(bare(await banner.getByTestId('error-message').textContent()), refusal('KS/L+0'));
    assert.deepEqual((await banner.locator('li').allTextContents()).map(bare), [refusal('KS/L+0'), refusal('PS/C0')]);
    assert.equal(await banner.getByTestId('error-code').textContent(), 'APP_TIEBREAK_INVALID_VARIANT_NUMBER');
    assert.equal((await items(page)).length, expected.length);
    assert.deepEqual(page.problems, []);
    await page.context().close();
  });

  it('chooses a code by the letters typed in its list, as the page\'s other lists do', async () => {
    await newTournament(host);
    const page = await openApp(browser, host);
    await editor(page).waitFor();
    await idle(page);
    const code = page.getByTestId('rank-order-code');
    await code.focus();
    // Each case: the letters typed (a new search, more than a second after the last), the code
    // chosen from DE onwards by the names the options begin with, and whether its variants show.
    const cases = [
      ['k', 'KS', 'rank-order-limit'],
      ['b', 'BH', 'rank-order-cut'],
      ['g', 'BPG', null],
      ['g', 'BWG', null],
      ['so', 'SB', 'rank-order-forfeits'],
      ['n', 'WIN', null],
    ];
    for (const [letters, chosen, variant] of cases) {
      await page.waitForTimeout(1100);
      await page.keyboard.type(letters);
      assert.equal(await code.inputValue(), chosen, letters);
      if (variant) await page.getByTestId(variant).waitFor();
    }
    await page.context().close();
  });

  it('names the typed code the native side refuses, in the message and in its violation', async () => {
    await newTournament(host);
    const page = await openApp(browser, host);
    await editor(page).waitFor();
    await idle(page);
    await addCode(page, 'BH', { forfeits: false });
    await page.getByTestId('rank-order-typed').fill('XYZ/Q');
    await page.getByTestId('rank-order-add-typed').click();
    await page.getByTestId('rank-order-save').click();
    const banner = page.getByTestId('error-banner');
    await banner.waitFor();
    const refusal = 'The tie-break code "XYZ/Q" has an unknown variant.';
    assert.equal(bare(await banner.getByTestId('error-message').textContent()), refusal);
    assert.deepEqual((await banner.locator('li').allTextContents()).map(bare), [refusal]);
    assert.equal(await banner.getByTestId('error-code').textContent(), 'APP_TIEBREAK_UNKNOWN_VARIANT');
    assert.deepEqual(await items(page), ['Buchholz (BH)', 'XYZ/Q']);
    await banner.scrollIntoViewIfNeeded();
    await screenshot(page, 'rank-order-refusal');
    assert.deepEqual(page.problems, []);
    await page.context().close();
  });

  it('sends set_sequence, set_remaining_ties or both as changed before the first round', async () => {
    await newTournament(host);
    const page = await openApp(browser, host);
    await editor(page).waitFor();
    await idle(page);

    // No order announced, only the rule changed: the list as it stands (empty), then the rule.
    let from = page.commands.length;
    await page.getByTestId('rank-order-rule').selectOption('SHARED');
    await page.getByTestId('rank-order-save').click();
    await page.getByTestId('rank-order-none').waitFor({ state: 'detached' });
    await idle(page);
    assert.deepEqual(sentSince(page, from, ['set_sequence', 'set_remaining_ties', 'correct_sequence']).map((c) => [c.name, c.args]), [
      ['set_sequence', { sequence: [] }],
      ['set_remaining_ties', { rule: 'SHARED' }],
    ]);
    assert.equal(await page.getByTestId('rank-order-rule').inputValue(), 'SHARED');
    assert.equal(await page.getByTestId('rank-order-clear').isDisabled(), false);

    // Only the list.
    from = page.commands.length;
    await addCode(page, 'WIN');
    await page.getByTestId('rank-order-save').click();
    await page.getByTestId('rank-order-save').and(page.locator('[disabled]')).waitFor();
    await idle(page);
    assert.deepEqual(sentSince(page, from, ['set_sequence', 'set_remaining_ties']).map((c) => c.name), ['set_sequence']);

    // Only the rule.
    from = page.commands.length;
    await page.getByTestId('rank-order-rule').selectOption('DRAWING_OF_LOTS');
    await page.getByTestId('rank-order-save').click();
    await page.getByTestId('rank-order-save').and(page.locator('[disabled]')).waitFor();
    await idle(page);
    assert.deepEqual(sentSince(page, from, ['set_sequence', 'set_remaining_ties']).map((c) => c.name), ['set_remaining_ties']);

    // Both: the list first.
    from = page.commands.length;
    await addCode(page, 'BH', { cut: '1', forfeits: false });
    await page.getByTestId('rank-order-rule').selectOption('SHARED');
    await page.getByTestId('rank-order-save').click();
    await page.getByTestId('rank-order-save').and(page.locator('[disabled]')).waitFor();
    await idle(page);
    assert.deepEqual(sentSince(page, from, ['set_sequence', 'set_remaining_ties']).map((c) => [c.name, c.args]), [
      ['set_sequence', { sequence: ['WIN', 'BH/C1'] }],
      ['set_remaining_ties', { rule: 'SHARED' }],
    ]);
    const stored = JSON.parse(await must(host, 'rank_order'));
    assert.deepEqual([stored.sequence, stored.remaining_ties], [['WIN', 'BH/C1'], 'SHARED']);

    // Discarding reads the stored order again.
    await page.getByTestId('rank-order-remove-1').click();
    await page.getByTestId('rank-order-cancel').click();
    await page.getByTestId('rank-order-item-2').waitFor();
    assert.deepEqual(await items(page), ['Number of wins (WIN)', 'Buchholz (BH/C1)']);

    // Unsaved edits give way to the stored list after "Set the rating"; a rating that does not
    // read sends nothing.
    await page.getByTestId('rank-order-remove-1').click();
    await page.getByTestId('rank-order-unrated').fill('12.5');
    from = page.commands.length;
    await page.getByTestId('rank-order-unrated-set').click();
    assert.equal(await text(page.getByTestId('rank-order-problem')), 'Enter a whole number.');
    assert.equal(sentSince(page, from, ['set_unrated_rating']).length, 0);
    assert.equal(await page.getByTestId('rank-order-unrated-remove').isDisabled(), true);
    await page.getByTestId('rank-order-unrated').fill('1000');
    await page.getByTestId('rank-order-unrated-set').click();
    await page.getByTestId('rank-order-unrated-remove').and(page.locator(':not([disabled])')).waitFor();
    await page.getByTestId('rank-order-item-2').waitFor();
    assert.deepEqual(await items(page), ['Number of wins (WIN)', 'Buchholz (BH/C1)']);
    assert.equal(await page.getByTestId('rank-order-unrated').inputValue(), '1000');
    assert.equal(await page.getByTestId('rank-order-problem').count(), 0);
    from = page.commands.length;
    await page.getByTestId('rank-order-unrated-remove').click();
    await page.getByTestId('rank-order-unrated-remove').and(page.locator('[disabled]')).waitFor();
    assert.deepEqual(sentSince(page, from, ['set_unrated_rating']).map((c) => c.args), [{ rating: null }]);

    // Removing the order before the start clears it.
    from = page.commands.length;
    await page.getByTestId('rank-order-clear').click();
    await page.getByTestId('rank-order-none').waitFor();
    assert.deepEqual(sentSince(page, from, ['clear_sequence', 'correct_sequence']).map((c) => c.name), ['clear_sequence']);
    assert.deepEqual(page.problems, []);
    await page.context().close();
  });

  it('records corrections once the first round is paired, and lists them', async () => {
    await newTournament(host, { sequence: ['BH', 'SB'] });
    await playRound(host);
    const page = await openApp(browser, host);
    await editor(page).waitFor();
    await idle(page);
    assert.equal(await page.getByTestId('rank-order-started').count(), 1);
    assert.equal(await text(page.getByTestId('rank-order-save')), 'Record the correction');
    assert.equal(await page.getByTestId('rank-order-corrections').count(), 0);

    let from = page.commands.length;
    await page.getByTestId('rank-order-down-1').click();
    await page.getByTestId('rank-order-rule').selectOption('SHARED');
    await page.getByTestId('rank-order-save').click();
    await page.getByTestId('rank-order-corrections').waitFor();
    assert.deepEqual(sentSince(page, from, ['set_sequence', 'set_remaining_ties', 'correct_sequence']).map((c) => [c.name, c.args]), [
      ['correct_sequence', { sequence: ['SB', 'BH'], remainingTies: 'SHARED' }],
    ]);
    const corrections = page.getByTestId('rank-order-corrections');
    assert.equal(bare(await corrections.locator('summary').textContent()), 'Corrections made since the first round: 1');
    await corrections.locator('summary').click();
    assert.equal(bare(await corrections.locator('li').first().textContent()), 'Before round 2: from BH and SB to SB and BH.');

    // Removing the order is a correction with no sequence; the list of it shows an empty text.
    from = page.commands.length;
    await page.getByTestId('rank-order-clear').click();
    await page.getByTestId('rank-order-none').waitFor();
    assert.deepEqual(sentSince(page, from, ['clear_sequence', 'correct_sequence']).map((c) => [c.name, c.args]), [
      ['correct_sequence', { sequence: null, remainingTies: 'SHARED' }],
    ]);
    await corrections.locator('summary').click();
    assert.equal(bare(await corrections.locator('li').nth(1).textContent()), 'Before round 2: from SB and BH to .');
    // A correction that changes nothing is the native side's to refuse.
    await addCode(page, 'WIN');
    await page.getByTestId('rank-order-remove-1').click();
    await page.getByTestId('rank-order-rule').selectOption('DRAWING_OF_LOTS');
    await page.getByTestId('rank-order-rule').selectOption('SHARED');
    assert.equal(await page.getByTestId('rank-order-save').isDisabled(), true);
    await screenshot(page, 'rank-order-corrections');
    assert.deepEqual(page.problems, []);
    await page.context().close();
  });

  it('stays hidden when the record is not in the form the page reads', async () => {
    await newTournament(host);
    const page = await openApp(browser, host);
    await editor(page).waitFor();
    await idle(page);
    await answerOnce(page, 'rank_order', JSON.stringify({ sequence: null, remaining_ties: 'SHARED', corrections: [], drawings_of_lots: [] }));
    await show(page, 'Standings');
    await show(page, 'Tournament');
    const banner = page.getByTestId('error-banner');
    await banner.waitFor();
    assert.equal(bare(await banner.getByTestId('error-message').textContent()), "The operation failed: The engine's document (standings-settings) is not in the form the interface reads.");
    assert.equal(await editor(page).count(), 0);
    await page.context().close();
  });
});
