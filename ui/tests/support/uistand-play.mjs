// Tournaments set up and played directly through the native commands, and the page opened on
// them, for the tests of the standings, rating report and print screens.

import assert from 'node:assert/strict';
import { recordCommands } from './test-host.mjs';

/** Calls a command that must succeed; returns its reply. */
export async function must(host, name, args = {}) {
  const { status, value } = await host.call(name, args);
  assert.equal(status, 200, `${name} ${JSON.stringify(args)}: ${JSON.stringify(value)}`);
  return value;
}

/**
 * A new tournament of `players` (surname P1, P2 … by falling rating) with `info` and, when given,
 * the tie-break `sequence` and `rule`; returns the view.
 */
export async function newTournament(host, { players = 4, rounds = 3, info = {}, sequence, rule } = {}) {
  await must(host, 'create_tournament', {
    setup: { numberOfRounds: rounds, initialColour: 'white', configuration: {}, info: { name: 'Stand Open', place: 'Brenmoor', ...info } },
  });
  let view;
  for (let index = 1; index <= players; index++) {
    view = await must(host, 'add_player', { player: { surname: `P${index}`, givenName: 'A', internationalRating: 2100 - 10 * index } });
  }
  if (sequence) view = await must(host, 'set_sequence', { sequence });
  if (rule) view = await must(host, 'set_remaining_ties', { rule });
  return view;
}

/**
 * A one-round tournament of two players that the rating report finds nothing wrong with, unless
 * told: `sequence` false leaves the tie-breaks out (a finding for title events), `fideId` false
 * the first player's FIDE ID (a required finding that may be acknowledged), `play` false leaves
 * the round unpaired.
 */
export async function cleanTournament(host, { sequence = true, fideId = true, play = true } = {}) {
  await must(host, 'create_tournament', {
    setup: {
      numberOfRounds: 1,
      initialColour: 'white',
      configuration: {},
      info: {
        name: 'Clean Open', place: 'Brenmoor', federation: 'ENG', startDate: '2026/03/01', endDate: '2026/03/01',
        chiefArbiter: 'Arbiter, A', timeControl: '90 min + 30 s',
      },
    },
  });
  for (let index = 1; index <= 2; index++) {
    const details = { federation: 'ENG', fideId: fideId || index > 1 ? `${1000 + index}` : null, sex: 'm', birthDate: '1990/01/01' };
    await must(host, 'add_player', { player: { surname: `P${index}`, givenName: 'A', internationalRating: 2010 - 10 * index, details } });
  }
  if (sequence) await must(host, 'set_sequence', { sequence: ['BH'] });
  await must(host, 'set_time_control_code', { code: '5400+30' });
  await must(host, 'set_rating_list', { list: 'standard' });
  await must(host, 'set_round_date', { round: 1, date: '2026-03-01' });
  if (play) await playRound(host, () => 'whiteWins');
}

/** Pairs and accepts the next round, then records `result(game, index)` for each game (null: none). */
export async function playRound(host, result = () => 'draw') {
  await must(host, 'generate_next_round', { acknowledgingMissingResults: null });
  const view = await must(host, 'accept_round');
  const round = view.nextRound - 1;
  const games = await must(host, 'games', { round });
  for (const [index, game] of games.entries()) {
    const kind = result(game, index);
    if (kind) await must(host, 'record_result', { input: { game: game.id, result: { kind } } });
  }
  return { round, games };
}

/** A text without the isolation marks around its arguments. */
export const bare = (text) => String(text).replace(/[\u2068\u2069]/g, '');

/** A page of a new context with the injected channel, opened at the origin; problems collected. */
export async function openApp(browser, host, { viewport = { width: 1100, height: 800 }, colorScheme = 'light' } = {}) {
  const context = await browser.newContext({ viewport, colorScheme, locale: 'en-GB' });
  await context.addInitScript({ content: await host.channelScript() });
  const page = await context.newPage();
  page.problems = [];
  // A refused command is a 400 reply, which the browser reports as a failed resource; any other
  // console error is a problem.
  page.on('console', (message) => {
    if (message.type() === 'error' && !/status of 400/.test(message.text())) page.problems.push(message.text());
  });
  page.on('pageerror', (error) => page.problems.push(error.message));
  page.commands = [];
  recordCommands(page, page.commands);
  await page.goto(`${host.origin}/`);
  await page.locator('[data-engine="native"]').waitFor();
  return page;
}

/** Shows a screen through the navigation. */
export async function show(page, label) {
  await page.getByRole('navigation').getByRole('button', { name: label, exact: true }).click();
}

/** The names of the commands sent since `from` (an index into page.commands), `filter` kept. */
export function sentSince(page, from, names) {
  return page.commands.slice(from).filter((command) => names.includes(command.name));
}

/** Answers the next `name` command with `reply` (the JSON value of a successful reply). */
export async function answerOnce(page, name, reply, status = 200) {
  await page.route(`**/ipc/${name}`, (route) => route.fulfill({ status, contentType: 'application/json', body: JSON.stringify(reply) }), { times: 1 });
}
