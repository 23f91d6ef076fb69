// Tournaments for the Rounds screen's tests, set up directly through the commands of a running
// test host, and the page opened on the Rounds screen with every command it sends recorded.

import assert from 'node:assert/strict';
import { recordCommands } from './test-host.mjs';
import { timeLeft } from './time-limit.mjs';

/** The reply of a command that must succeed. */
export async function ok(host, name, args = {}) {
  const answer = await host.call(name, args);
  assert.equal(answer.status, 200, `${name}: ${JSON.stringify(answer.value)}`);
  return answer.value;
}

/** A fresh tournament of `players` players (ratings falling from 2400), numbered. */
export async function field(host, { players, rounds, configuration = {}, name = 'Rounds Open' }) {
  await ok(host, 'create_tournament', {
    setup: { numberOfRounds: rounds, initialColour: 'white', configuration, info: { name } },
  });
  for (let index = 0; index < players; index += 1) {
    const surname = `Player${String(index + 1).padStart(2, '0')}`;
    await ok(host, 'add_player', { player: { surname, givenName: 'A', internationalRating: 2400 - 10 * index } });
  }
  return ok(host, 'number_players', { request: {} });
}

/** Pairs and accepts the next round through the commands; its games. */
export async function pairAndAccept(host) {
  const pairing = await ok(host, 'generate_next_round', { acknowledgingMissingResults: null });
  assert.equal(pairing.status, 'SUCCESS', JSON.stringify(pairing));
  await ok(host, 'accept_round');
  return ok(host, 'games', { round: pairing.round });
}

/** Records `kind` for each game but those whose index is in `skip`. */
export async function recordAll(host, games, kind = 'whiteWins', skip = []) {
  for (const [index, game] of games.entries()) {
    if (skip.includes(index)) continue;
    await ok(host, 'record_result', { input: { game: game.id, result: { kind } } });
  }
}

/**
 * The page on the Rounds screen, `page.sent` the commands it sent ({name, args}) in order,
 * `page.pending` the number of commands under way. `colorScheme` chooses light or dark, `height`
 * the window's (1100 pixels wide).
 */
export async function openRounds(browser, host, { colorScheme = 'light', height = 900 } = {}) {
  const context = await browser.newContext({ viewport: { width: 1100, height }, colorScheme, locale: 'en-GB' });
  await context.addInitScript({ content: await host.channelScript() });
  const page = await context.newPage();
  page.sent = [];
  page.problems = [];
  recordCommands(page, page.sent);
  page.pending = 0;
  const ended = (request) => {
    if (request.url().includes('/ipc/')) page.pending -= 1;
  };
  page.on('request', (request) => {
    if (request.url().includes('/ipc/')) page.pending += 1;
  });
  page.on('requestfinished', ended);
  page.on('requestfailed', ended);
  page.on('pageerror', (error) => page.problems.push(error.message));
  // Refused commands log their 400 answers; anything else logged as an error is a fault (a phrase
  // that cannot be formatted, for one).
  page.on('console', (message) => {
    if (message.type() === 'error' && !/status of 400/.test(message.text())) page.problems.push(message.text());
  });
  await page.goto(`${host.origin}/`);
  await page.locator('[data-engine="native"]').waitFor();
  await page.getByRole('navigation').getByRole('button', { name: /^Rounds/ }).click();
  await page.getByRole('heading', { level: 2, name: 'Rounds' }).waitFor();
  return page;
}

/** The commands of `name` sent since `from` (an index into page.sent). */
export const sentSince = (page, from, name) => page.sent.slice(from).filter((entry) => entry.name === name);

/** Text without the isolation marks the localisation runtime puts around arguments. */
export const plain = (text) => String(text).replace(/[\u2068\u2069]/g, '').replace(/\s+/g, ' ').trim();

/** The rendered text (blocks apart) without the isolation marks. */
export async function textOf(locator) {
  return plain(await locator.innerText());
}

/** Waits until the shell's busy flag is clear: the pair button is enabled again. */
export async function settled(page) {
  await page.waitForFunction(() => {
    const pair = document.querySelector('[data-testid="pair"]');
    return pair && !pair.disabled;
  });
}

/**
 * Waits until the locator's text (marks removed) is `expected` or matches it, at most the time the
 * test has left; asserts at the end.
 */
export async function waitText(locator, expected, timeout = timeLeft()) {
  const deadline = Date.now() + timeout;
  const fits = (text) => (expected instanceof RegExp ? expected.test(text) : text === expected);
  let text = null;
  while (Date.now() < deadline) {
    text = (await locator.count()) === 1 ? plain(await locator.innerText()) : null;
    if (text !== null && fits(text)) return text;
    await new Promise((resolve) => setTimeout(resolve, 25));
  }
  assert.fail(`expected ${expected}, found ${text === null ? 'no single element' : JSON.stringify(text)}`);
}

/** The letters typed in the result list and the kinds they choose; none leaves White wins. */
export const RESULT_LETTERS = { w: 'whiteWins', '': 'whiteWins', b: 'blackWins', d: 'draw' };

/**
 * A scoresheet for each of `count` games, the same for the same seed: the letter typed ("w", "b",
 * "d" or none, in no order a shift keeps) and, for every fourth game, the letter of a correction to
 * another result.
 */
export function scoresheets(count, seed) {
  let state = seed;
  const next = (n) => {
    state = (state * 1103515245 + 12345) % 2147483648;
    return Math.floor(state / 65536) % n;
  };
  return Array.from({ length: count }, (_, index) => {
    const letter = ['w', '', 'b', 'd'][next(4)];
    const sheet = { letter, kind: RESULT_LETTERS[letter], correction: null };
    if ((index + 1) % 4 === 0) {
      const others = ['w', 'b', 'd'].filter((other) => RESULT_LETTERS[other] !== sheet.kind);
      sheet.correction = others[next(others.length)];
    }
    return sheet;
  });
}

/** The result a scoresheet leaves: the correction's, else the one first typed. */
export const finalKind = (sheet) => RESULT_LETTERS[sheet.correction ?? sheet.letter];
