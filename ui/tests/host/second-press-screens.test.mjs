// A control pressed twice, as a hurried arbiter presses it, does what one press does: in Chromium
// against the real commands, on the Standings, Rating report, Print and Publication screens of a
// tournament with results. Every action control of the screens is found by looking
// (tests/support/second-press.mjs), pressed once with Return, then twice with Return and twice
// with Space, 100 to 700 ms apart: the second press acts nowhere (not on the control again, not in
// the dialog or the place the first press led to), and the keyboard is never left on the page.
// Needs QUORVANE_UI_TEST_HOST (ctest sets it).

import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { gapTurns, pressEveryControl, startBenches } from '../support/second-press.mjs';
import { command, lettered, newTournament } from '../support/uilist-desk.mjs';

let desk;
before(async () => {
  desk = await startBenches();
});
after(async () => {
  await desk?.stop();
});

const gaps = gapTurns();

/** Two rounds of six players played, every game won by White; the participants told of the publication. */
async function twoRoundsPlayed(host) {
  await newTournament(host, lettered(6), { rounds: 2 });
  for (const game of await command(host, 'games', { round: 2 })) {
    await command(host, 'record_result', { input: { game: game.id, result: { kind: 'whiteWins' } } });
  }
  const settings = JSON.parse(await command(host, 'publication_settings'));
  await command(host, 'set_publication_settings', { settings: JSON.stringify({ ...settings, participants_informed: true }) });
}

const WITH_RESULTS = {
  name: 'two rounds played',
  setUp: twoRoundsPlayed,
  // The header with a tournament is pressed before round 1 (second-press.test.mjs).
  header: false,
  shotOf: 'report-finding-go',
  views: ['standings', 'report', 'print', 'publish'].map((screen) => ({ name: `the ${screen} screen`, screen })),
};

describe('a control pressed twice does what one press does, on the screens of the results', () => {
  it(`${WITH_RESULTS.name}: every control of the screens`, async () => {
    const { controls, problems } = await pressEveryControl(desk.benches, WITH_RESULTS, gaps, { shot: 'second-press-results-screens' });
    console.log(`${WITH_RESULTS.name}: ${controls.length} controls: ${controls.join(', ')}`);
    assert.deepEqual(problems, [], problems.join('\n'));
  });
});
