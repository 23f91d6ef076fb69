// A control pressed twice, as a hurried arbiter presses it, does what one press does: in Chromium
// against the real commands, without a tournament and before the first round. Every action
// control of the header, the banners and the screen is found by looking (tests/support/
// second-press.mjs), pressed once with Return, then twice with Return and twice with Space, 100 to
// 700 ms apart: the second press acts nowhere, neither on the control again nor on what took its
// place (Edit after Withdraw, "Cancel announcement" after an announcement), nor in the form or
// dialog the first press brought up (the information editor, the move dialog), and the keyboard
// is never left on the page. Needs QUORVANE_UI_TEST_HOST (ctest sets it).

import { pressedTwiceSuite } from '../support/second-press.mjs';
import { command, lettered, newTournament } from '../support/uilist-desk.mjs';

/** The screens besides the Tournament screen, as they stand without a tournament. */
const OTHER_SCREENS = ['rounds', 'standings', 'report', 'print', 'publish', 'help', 'about'].map((screen) => ({ name: `the ${screen} screen`, screen }));

const NO_TOURNAMENT = {
  name: 'no tournament',
  setUp: null,
  views: [
    {
      name: 'the new-tournament form filled in',
      screen: 'tournament',
      async prepare(page) {
        await page.getByTestId('new-name').fill('Second Press Open');
        await page.getByTestId('new-rounds').fill('5');
      },
    },
    ...OTHER_SCREENS,
  ],
};

/** Six players, the last announced absent from round 1. */
async function beforeRoundOne(host) {
  await newTournament(host, lettered(6));
  await command(host, 'announce_absence', { announcement: { player: 6, round: 1 } });
}

const BEFORE_ROUND_ONE = {
  name: 'before round 1',
  setUp: beforeRoundOne,
  shotOf: 'withdraw',
  // The Down of Order…'s first key moves it short of the end: each press moves it. (The Up of the
  // second takes it to the top, and the two items of the standings order each go to an end: a
  // second press there is held.)
  repeatable: ['order-down'],
  views: [
    { name: 'the Tournament screen', screen: 'tournament' },
    { name: 'a player selected', screen: 'tournament', prepare: (page) => page.getByTestId('select-player-2').check() },
    { name: 'the announcement choices', screen: 'tournament', prepare: (page) => page.getByTestId('announce-menu-1').click() },
    { name: 'the order panel', screen: 'tournament', prepare: (page) => page.getByTestId('order-toggle').click() },
    { name: 'the information editor', screen: 'tournament', prepare: (page) => page.getByTestId('edit-info').click() },
    { name: 'a player\'s editor', screen: 'tournament', prepare: (page) => page.getByTestId('edit-details-1').click() },
    {
      name: 'the standings order with items',
      screen: 'tournament',
      async prepare(page) {
        await page.getByTestId('rank-order-add').click();
        await page.getByTestId('rank-order-add').click();
      },
    },
    {
      name: 'a refusal in the banner',
      screen: 'tournament',
      async prepare(page) {
        // An item the native side does not know: saving the order is refused.
        await page.getByTestId('rank-order-typed').fill('XYZ');
        await page.getByTestId('rank-order-add-typed').click();
        await page.getByTestId('rank-order-save').click();
        await page.getByTestId('error-banner').waitFor();
      },
    },
  ],
};

pressedTwiceSuite('a control pressed twice does what one press does', [NO_TOURNAMENT, BEFORE_ROUND_ONE], { where: 'the header and the screens' });
