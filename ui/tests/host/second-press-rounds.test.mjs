// A control pressed twice, as a hurried arbiter presses it, does what one press does: in Chromium
// against the real commands, once rounds are played. Every action control of the screens is
// found by looking (tests/support/second-press.mjs) after round 1 is accepted (the players again,
// the Rounds screen), with a round paired and not yet accepted, once it is accepted, and with a
// result recorded and corrected (the results, their editor, the history, the round dates); each is
// pressed once with Return, then twice with Return and twice with Space, 100 to 700 ms apart, and
// the second press must act nowhere. Save of a result is the one control whose second press is
// taken: it hands the keyboard at once to the next game's Record, and Return there is the next
// result typed ahead. Needs QUORVANE_UI_TEST_HOST (ctest sets it).

import { pressedTwiceSuite } from '../support/second-press.mjs';
import { command, lettered, newTournament } from '../support/uilist-desk.mjs';

/** Round 1 paired and accepted, its results recorded or not. */
async function roundOne(host, { results }) {
  await newTournament(host, lettered(6), { rounds: 1 });
  if (!results) return;
  for (const game of await command(host, 'games', { round: 1 })) {
    await command(host, 'record_result', { input: { game: game.id, result: { kind: 'whiteWins' } } });
  }
}

/** Round 1 with the first game's result recorded and corrected, the others to record; the participants told of the publication. */
async function resultCorrected(host) {
  await newTournament(host, lettered(6), { rounds: 1 });
  const [game] = await command(host, 'games', { round: 1 });
  await command(host, 'record_result', { input: { game: game.id, result: { kind: 'whiteWins' } } });
  await command(host, 'correct_result', { input: { game: game.id, result: { kind: 'draw' } } });
  const settings = JSON.parse(await command(host, 'publication_settings'));
  await command(host, 'set_publication_settings', { settings: JSON.stringify({ ...settings, participants_informed: true }) });
}

/** Pair pressed: the pairing shown with Explain and Accept. */
async function paired(page) {
  await page.getByTestId('pair').click();
  await page.getByTestId('accept').waitFor();
}

/** The games of the shown round listed. */
async function gamesListed(page) {
  await page.getByTestId('load-games').click();
  await page.getByTestId('games').waitFor();
}

// The controls a state shares with another are pressed in one of them (`within`): the header, the
// sort headers and the rest of the Tournament screen before round 1 (second-press.test.mjs); Pair
// and the manual pairing with round 1 or 2 played; the round list, the dates, the results and the
// history with a result recorded.
const PLAYERS = '[data-testid="players"] tbody, .starting-list-toolbar';
const ACTIONS = '.rounds-actions';
const PAIRING = '[data-testid="pair"], [data-testid="pairing"]';
const RESULTS = '[data-testid="rounds-list"], [data-testid="round-dates"], [data-testid="results"], [data-testid="round-history"], [data-testid="publish-offer"]';

const STATES = [
  {
    name: 'after round 1',
    setUp: (host) => roundOne(host, { results: false }),
    header: false,
    shotOf: 'withdraw',
    views: [
      { name: 'the players', screen: 'tournament', within: PLAYERS },
      { name: 'a player selected', screen: 'tournament', within: PLAYERS, prepare: (page) => page.getByTestId('select-player-2').check() },
      { name: 'the announcement choices', screen: 'tournament', within: PLAYERS, prepare: (page) => page.getByTestId('announce-menu-1').click() },
      { name: 'the Rounds screen', screen: 'rounds', within: ACTIONS },
      {
        name: 'the manual pairing',
        screen: 'rounds',
        within: `${ACTIONS}, [data-testid="manual-pairing"]`,
        prepare: (page) => page.getByTestId('toggle-manual-pairing').click(),
      },
    ],
  },
  {
    name: 'round 2 paired',
    setUp: (host) => roundOne(host, { results: true }),
    header: false,
    shotOf: 'accept',
    views: [{ name: 'the pairing shown', screen: 'rounds', within: PAIRING, prepare: paired }],
  },
  {
    name: 'round 2 accepted',
    setUp: (host) => roundOne(host, { results: true }),
    header: false,
    views: [
      {
        name: 'the acceptance shown',
        screen: 'rounds',
        within: PAIRING,
        async prepare(page) {
          await paired(page);
          await page.getByTestId('accept').click();
          await page.getByTestId('accept').waitFor({ state: 'detached' });
        },
      },
    ],
  },
  {
    name: 'a result recorded and corrected',
    setUp: resultCorrected,
    header: false,
    shotOf: 'save-result',
    // Save hands the keyboard to the next game's Record: a second press there is the next result.
    typedAhead: ['save-result'],
    views: [
      { name: 'the Rounds screen', screen: 'rounds', within: RESULTS },
      { name: 'the games listed', screen: 'rounds', within: RESULTS, prepare: gamesListed },
      {
        name: 'a correction being edited',
        screen: 'rounds',
        within: RESULTS,
        async prepare(page) {
          await gamesListed(page);
          await page.getByTestId('games').getByTestId('edit-result').first().click();
          await page.getByTestId('save-result').waitFor();
        },
      },
      {
        name: 'the history loaded',
        screen: 'rounds',
        within: RESULTS,
        async prepare(page) {
          await page.getByTestId('load-history').click();
          await page.getByTestId('history-games').waitFor();
        },
      },
      {
        name: 'the offer to publish again',
        screen: 'rounds',
        within: RESULTS,
        async prepare(page) {
          await gamesListed(page);
          await page.getByTestId('games').getByTestId('edit-result').nth(1).click();
          await page.getByTestId('save-result').click();
          await page.getByTestId('publish-offer').waitFor();
        },
      },
    ],
  },
];

pressedTwiceSuite('a control pressed twice does what one press does, once rounds are played', STATES, { where: 'the screens' });
