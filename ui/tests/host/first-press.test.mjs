// One press of a control leaves the keyboard where the arbiter was, in the states the other
// enumerations do not reach: in Chromium against the real commands, every action control found
// by looking (tests/support/second-press.mjs) is pressed once with Return, and where the keyboard
// lands is judged (`judgeLanding`) and printed as a table; each is then pressed twice with Return
// and twice with Space, 100 to 700 ms apart, and must do what one press does. The states: a tied
// group waiting for lots (Draw lots and Record this order take the group away with the reading of
// the standings), the standings order corrected after round 1, the standings order with four
// items (Remove on the first hands its place to the item that moved up), the dialogs of the
// Tournament, Rounds and Rating report screens (the move, the changes, the participants import,
// the missing results, the acknowledgement) and the notices of an imported TRF file. Needs
// QUORVANE_UI_TEST_HOST (ctest sets it).

import { writeFile } from 'node:fs/promises';
import path from 'node:path';
import { pressedTwiceSuite } from '../support/second-press.mjs';
import { dropFile, lettered, newTournament } from '../support/uilist-desk.mjs';
import { cleanTournament, must, newTournament as standingsTournament, playRound } from '../support/uistand-play.mjs';

/** Four players level after a drawn round 1 and the whole order: one group waiting for lots; the order corrected before round 2. */
async function tiedGroup(host) {
  await standingsTournament(host, { players: 4, sequence: ['BH'] });
  await playRound(host);
  await must(host, 'correct_sequence', { sequence: ['BH', 'SB'], remainingTies: 'DRAWING_OF_LOTS' });
}

const TIED_GROUP = {
  name: 'a tied group waiting for lots',
  setUp: tiedGroup,
  header: false,
  shotOf: 'lots-draw',
  // The lots drawn order the tied group's rows by chance.
  byChance: ['lots-draw'],
  // The Down of the drawing's first member moves it short of the end: each press moves it.
  repeatable: ['lots-down'],
  views: [
    { name: 'the tied group', screen: 'standings', prepare: (page) => page.getByTestId('lots-group-1-2-3-4').waitFor() },
    {
      name: 'the drawing at the venue opened',
      screen: 'standings',
      prepare: (page) => page.getByTestId('lots-group-1-2-3-4').locator('summary').click(),
    },
    {
      name: 'the standings order corrected',
      screen: 'tournament',
      within: '[data-testid="rank-order"]',
      prepare: (page) => page.getByTestId('rank-order-corrections').waitFor(),
    },
  ],
};

/** The participants file of the import dialog: two new players. */
const PARTICIPANTS = new Uint8Array(Buffer.from('Surname;Rating\nLate;2500\nLater;1000\n', 'utf8'));

/** The participants file dropped on the window: the import dialog with its preview. */
async function importDialog(page) {
  await dropFile(page, 'late.csv', PARTICIPANTS);
  await page.getByTestId('import-counts').waitFor();
}

/** Player 2's "Move to number…" opened. */
async function moveDialog(page) {
  await page.getByTestId('select-player-2').check();
  await page.getByTestId('move-to-number').click();
  await page.getByTestId('move-dialog').waitFor();
}

const BEFORE_ROUND_ONE = {
  name: 'before round 1, the order and the dialogs',
  setUp: (host) => newTournament(host, lettered(6)),
  header: false,
  shotOf: 'rank-order-remove',
  // The Down of the first of four items moves it short of the end: each press moves it.
  repeatable: ['rank-order-down'],
  views: [
    {
      name: 'the standings order with four items',
      screen: 'tournament',
      within: '[data-testid="rank-order-list"]',
      async prepare(page) {
        for (const item of ['BH', 'SB', 'DE', 'WIN']) {
          await page.getByTestId('rank-order-typed').fill(item);
          await page.getByTestId('rank-order-add-typed').click();
        }
        await page.getByTestId('rank-order-item-4').waitFor();
      },
    },
    { name: 'the move dialog', screen: 'tournament', dialog: 'move-dialog', prepare: moveDialog },
    {
      name: 'the changes dialog',
      screen: 'tournament',
      dialog: 'changes-dialog',
      async prepare(page) {
        await moveDialog(page);
        await page.getByTestId('move-number').fill('5');
        await page.getByTestId('move-number').press('Enter');
        await page.getByTestId('changes-dialog').waitFor();
      },
    },
    { name: 'the participants import dialog', screen: 'tournament', dialog: 'import-dialog', prepare: importDialog },
  ],
};

/** Pair pressed with round 2's results missing: the missing-results dialog. */
async function missingResults(page) {
  await page.getByTestId('pair').filter({ hasText: '3' }).waitFor();
  await page.getByTestId('pair').click();
  await page.getByTestId('missing-results-dialog').waitFor();
}

const MISSING_RESULTS = {
  name: 'round 2 without results',
  setUp: (host) => newTournament(host, lettered(4), { rounds: 2 }),
  header: false,
  views: [
    { name: 'the missing-results dialog', screen: 'rounds', dialog: 'missing-results-dialog', prepare: missingResults },
    {
      name: 'the missing results acknowledged',
      screen: 'rounds',
      dialog: 'missing-results-dialog',
      async prepare(page) {
        await missingResults(page);
        for (const box of await page.getByTestId('missing-results-dialog').locator('input[type="checkbox"]').all()) await box.check();
      },
    },
  ],
};

/** Write the report pressed with a finding to acknowledge: the acknowledgement dialog. */
async function acknowledgement(page) {
  await page.waitForFunction(() => document.querySelector('[data-testid="report-write"]')?.disabled === false);
  await page.getByTestId('report-write').click();
  await page.getByTestId('report-ack-dialog').waitFor();
}

const ACKNOWLEDGEMENT = {
  name: 'a finding to acknowledge',
  setUp: (host) => cleanTournament(host, { fideId: false }),
  header: false,
  views: [
    { name: 'the acknowledgement dialog', screen: 'report', dialog: 'report-ack-dialog', prepare: acknowledgement },
    {
      name: 'the finding acknowledged',
      screen: 'report',
      dialog: 'report-ack-dialog',
      async prepare(page) {
        await acknowledgement(page);
        await page.getByTestId('report-ack-check').check();
      },
    },
  ],
};

/** A TRF file whose import leaves notices: a blank line, a record of another program, an announcement for a round the tournament lacks. */
const TRF = [
  '012 Notices Open', '142 3', '', '001    1      Abel', '001    2      Berg', '001    3      Cole', '001    4      Dahl', 'XXY 1', '240 F 9 2',
].join('\n');

const NOTICES = {
  name: 'the notices of an imported TRF file',
  async setUp(host) {
    await writeFile(path.join(host.dataDir, 'notices.trf'), `${TRF}\n`);
  },
  header: false,
  views: [
    {
      name: 'the notices banner',
      screen: 'tournament',
      within: '[data-testid="notices-banner"]',
      async prepare(page, bench) {
        await bench.answerDialog({ path: path.join(bench.host.dataDir, 'notices.trf') });
        await page.getByTestId('toolbar-import').click();
        await page.getByTestId('notices-banner').getByRole('button', { name: 'Check participant' }).waitFor();
      },
    },
  ],
};

pressedTwiceSuite('one press leaves the keyboard where the arbiter was', [TIED_GROUP, BEFORE_ROUND_ONE, MISSING_RESULTS, ACKNOWLEDGEMENT, NOTICES], {
  where: 'the screens, dialogs and banners',
  shot: (state) => `first-press-${state.name.replace(/\W+/g, '-')}`,
});
