// A control pressed twice, as a hurried arbiter presses it, does what one press does: in Chromium
// against the real commands, on the Standings, Rating report, Print and Publication screens of a
// tournament with results. Every action control of the screens is found by looking
// (tests/support/second-press.mjs), pressed once with Return, then twice with Return and twice
// with Space, 100 to 700 ms apart: the second press acts nowhere (not on the control again, not in
// the dialog or the place the first press led to), and the keyboard is never left on the page.
// Needs QUORVANE_UI_TEST_HOST (ctest sets it).

import { pressedTwiceSuite } from '../support/second-press.mjs';
import { command, lettered, newTournament } from '../support/uilist-desk.mjs';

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

pressedTwiceSuite('a control pressed twice does what one press does, on the screens of the results', [WITH_RESULTS], {
  where: 'the screens',
  shot: () => 'second-press-results-screens',
});
