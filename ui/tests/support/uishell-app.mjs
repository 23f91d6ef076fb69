// The real page against a test host, as the shell's tests drive it: a context with the injected
// channel, a record of every command the page sends, and commands whose answers a test holds back
// or replaces (Playwright routes over the channel's /ipc/ requests).

import { recordCommands } from './test-host.mjs';

export const NO_INFO = { name: null, place: null, federation: null, startDate: null, endDate: null, chiefArbiter: null, timeControl: null, nationalRatingFederation: null };
export const DEFAULT_SCORING = { pointsWin: null, pointsDraw: null, pointsLoss: null, pabPoints: null, absencePoints: null, lateEntryMissedRoundPoints: null };
export const NO_DETAILS = { federation: null, title: null, unrecognizedTitle: null, fideId: null, sex: null, birthDate: null };

/** A tournament made directly through the commands; answers its view. */
export async function createTournament(host, { rounds = 7, info = {}, colour = 'white' } = {}) {
  const reply = await host.call('create_tournament', {
    setup: { numberOfRounds: rounds, initialColour: colour, configuration: DEFAULT_SCORING, info: { ...NO_INFO, ...info } },
  });
  if (reply.status !== 200) throw new Error(`create_tournament: ${JSON.stringify(reply.value)}`);
  return reply.value;
}

export async function addPlayer(host, surname, { givenName = '', rating = null, details = {} } = {}) {
  const reply = await host.call('add_player', {
    player: { surname, givenName, internationalRating: rating, nationalRating: null, details: { ...NO_DETAILS, ...details } },
  });
  if (reply.status !== 200) throw new Error(`add_player: ${JSON.stringify(reply.value)}`);
  return reply.value;
}

/**
 * Opens the page. `routes`: {command: async (route, request) => ...} handled instead of the host
 * (call `route.continue()` or `route.fetch()` to reach it); `clock`: install the page clock first;
 * `colorScheme`: "light" or "dark". The page's `sent` lists {name, args} of every command sent.
 */
export async function openApp(browser, host, { routes = {}, clock = false, colorScheme = 'light', waitForEngine = true } = {}) {
  const context = await browser.newContext({ viewport: { width: 1100, height: 760 }, colorScheme, locale: 'en-GB' });
  await context.addInitScript({ content: await host.channelScript() });
  const page = await context.newPage();
  page.sent = [];
  page.problems = [];
  page.dialogs = [];
  page.on('pageerror', (error) => page.problems.push(error.message));
  recordCommands(page, page.sent);
  for (const [name, handler] of Object.entries(routes)) await page.route(`**/ipc/${name}`, (route) => handler(route, route.request()));
  if (clock) await page.clock.install();
  await page.goto(`${host.origin}/`);
  if (waitForEngine) await page.locator('[data-engine="native"]').waitFor();
  return page;
}

/** The names of the commands sent so far, in order. */
export const sentNames = (page) => page.sent.map((command) => command.name);

/** The last arguments sent with a command. */
export function lastSent(page, name) {
  const found = page.sent.filter((command) => command.name === name);
  return found.length ? found[found.length - 1].args : undefined;
}

/** An answer the route gives instead of the host: 200 with the value, or 400 with an error. */
export const reply = (value, status = 200) => (route) =>
  route.fulfill({ status, contentType: 'application/json', body: JSON.stringify(value) });

/** A hold on a command: its answer waits until `release()`. */
export function holdBack() {
  let release;
  const released = new Promise((resolve) => {
    release = resolve;
  });
  return {
    release: () => release(),
    handler: async (route) => {
      await released;
      await route.continue();
    },
  };
}
