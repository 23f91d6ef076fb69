// The tournament desk for the starting-list and import tests: tournaments set up through the
// real commands, the page opened on them in Chromium with every command it sends recorded, and
// synthetic file drops.

import { launchBrowser } from './browser.mjs';
import { commandRecord, startTestHost } from './test-host.mjs';
import { timeLeft } from './time-limit.mjs';

export const NO_DETAILS = Object.freeze({ federation: null, title: null, unrecognizedTitle: null, fideId: null, sex: null, birthDate: null });

/** A new-player record. */
export function newPlayer(surname, givenName = '', internationalRating = null, details = {}) {
  return { surname, givenName, internationalRating, nationalRating: null, details: { ...NO_DETAILS, ...details } };
}

/** Players named by letters with descending ratings: "Player A" has the highest. */
export const lettered = (count) =>
  Array.from({ length: count }, (_, index) => newPlayer(`Player ${String.fromCharCode(65 + index)}`, 'X', 2400 - 10 * index));

/** Starts the host and the browser; `stop` ends both. */
export async function startDesk() {
  const host = await startTestHost();
  const browser = await launchBrowser();
  const channel = await host.channelScript();
  return {
    host,
    browser,
    channel,
    async stop() {
      await browser.close();
      await host.stop();
    },
  };
}

/** Sends a command and answers its reply; a refusal throws. */
export async function command(host, name, args = {}) {
  const { status, value } = await host.call(name, args);
  if (status !== 200) throw new Error(`${name}: ${JSON.stringify(value)}`);
  return value;
}

/**
 * A fresh tournament with these players (new-player records), and `rounds` rounds paired and
 * accepted, every game of the earlier rounds won by White. Answers the tournament view.
 */
export async function newTournament(host, players, { rounds = 0, numberOfRounds = 7 } = {}) {
  await command(host, 'create_tournament', {
    setup: { numberOfRounds, initialColour: 'white', configuration: {}, info: { name: 'Desk test' } },
  });
  for (const player of players) await command(host, 'add_player', { player });
  for (let round = 1; round <= rounds; round += 1) {
    if (round > 1) {
      for (const game of await command(host, 'games', { round: round - 1 })) {
        await command(host, 'record_result', { input: { game: game.id, result: { kind: 'whiteWins' } } });
      }
    }
    const pairing = await command(host, 'generate_next_round', { acknowledgingMissingResults: null });
    if (pairing.status !== 'SUCCESS') throw new Error(`round ${round}: ${pairing.status}`);
    await command(host, 'accept_round', {});
  }
  return command(host, 'tournament', {});
}

/** Commands other parts of the page send by themselves (start-up, background readers). */
const BACKGROUND = new Set([
  'engine_info', 'tournament', 'restored_notices', 'recent_documents', 'interface_settings', 'set_interface_settings',
  'set_menu_labels', 'report_inputs', 'rank_order', 'standings', 'round_statuses', 'publication_settings', 'save_document',
]);

/**
 * The page on the open tournament, with `page.sent` the commands it sent ({name, args}, args
 * {bytes: n} for a raw body) but those of the background, `page.problems` its console errors and
 * `page.commands` every command with when it was sent and how it was answered (for `waitOn`).
 * `init`, when given, is a script run at document start, before the page's own; `clock`: install
 * the page clock first (it runs on until the test pauses it).
 */
export async function openDesk(desk, { width = 1100, height = 760, colorScheme = 'light', init = null, clock = false } = {}) {
  const context = await desk.browser.newContext({ viewport: { width, height }, locale: 'en-GB', colorScheme });
  await context.addInitScript({ content: desk.channel });
  if (init) await context.addInitScript({ content: init });
  const page = await context.newPage();
  if (clock) await page.clock.install();
  page.sent = [];
  page.problems = [];
  page.commands = [];
  const commands = new WeakMap();
  page.on('request', (request) => {
    const match = /\/ipc\/([a-z_]+)$/.exec(request.url());
    if (!match) return;
    const command = { name: match[1], sent: Date.now(), answered: null };
    commands.set(request, command);
    page.commands.push(command);
    if (BACKGROUND.has(match[1])) return;
    const type = request.headers()['content-type'] || '';
    const body = request.postDataBuffer();
    const args = type.startsWith('application/octet-stream') ? { bytes: body ? body.length : 0 } : JSON.parse(body ? body.toString('utf8') : '{}');
    page.sent.push(commandRecord(match[1], args));
  });
  const answered = (request, how) => {
    const command = commands.get(request);
    if (command) command.answered = { at: Date.now(), how };
  };
  // The response may be gone with a page already closed: the command was answered all the same.
  page.on('requestfinished', (request) => {
    request.response().then(
      (response) => answered(request, `status ${response ? response.status() : 'unknown'}`),
      () => answered(request, 'answered'),
    );
  });
  page.on('requestfailed', (request) => answered(request, `failed: ${request.failure()?.errorText ?? 'unknown'}`));
  page.on('console', (message) => message.type() === 'error' && page.problems.push(message.text()));
  page.on('pageerror', (error) => page.problems.push(error.message));
  await waitOn(page, 'the page from the test host', () => page.goto(`${desk.host.origin}/`));
  await waitOn(page, 'the engine line of the start-up', () => page.locator('[data-engine="native"]').waitFor());
  await waitOn(page, 'the participants import', () => page.getByTestId('participants-import').waitFor());
  // The start-up runs with the page busy, and a drop while busy is ignored.
  await notBusy(page, 'the end of the start-up');
  return page;
}

/**
 * What the page was doing when a wait ran out: the commands not yet answered and for how long,
 * the last ones answered, whether a command kept it busy, and its console errors.
 */
async function pageState(page) {
  const now = Date.now();
  const seconds = (ms) => `${(ms / 1000).toFixed(1)} s`;
  const commands = page.commands || [];
  const open = commands.filter((c) => c.answered === null).map((c) => `${c.name} (sent ${seconds(now - c.sent)} ago)`);
  const done = commands.filter((c) => c.answered !== null).slice(-5).map((c) => `${c.name} (${c.answered.how} after ${seconds(c.answered.at - c.sent)})`);
  let busy;
  try {
    busy = await page.evaluate(() => {
      const button = document.querySelector('[data-testid="import-participants"]');
      return button === null ? 'no import button' : button.disabled ? 'busy' : 'not busy';
    });
  } catch (error) {
    busy = `not readable (${error.message.split('\n')[0]})`;
  }
  return [
    `commands unanswered: ${open.length > 0 ? open.join(', ') : 'none'}`,
    `last answered: ${done.length > 0 ? done.join(', ') : 'none'}`,
    `the page: ${busy}`,
    `console errors: ${page.problems && page.problems.length > 0 ? page.problems.join(' | ') : 'none'}`,
  ].join('\n  ');
}

/** Runs a wait on the page; when it fails, the error says what it waited for and what the page was doing. */
export async function waitOn(page, what, wait) {
  try {
    return await wait();
  } catch (error) {
    throw new Error(`waited in vain for ${what}: ${error.message.split('\n')[0]}\n  ${await pageState(page)}`, { cause: error });
  }
}

/** Waits until no command keeps the page busy (the import button is enabled again). */
export function notBusy(page, what = 'the page to be no longer busy') {
  return waitOn(page, what, () => page.waitForFunction(() => {
    const button = document.querySelector('[data-testid="import-participants"]');
    return button !== null && !button.disabled;
  }));
}

/**
 * A gate on the answers of `command` in `page`: `hold()` holds them back (the request sent, its
 * answer not yet given to the page) until the `release()` it answers.
 */
export async function gate(page, command) {
  let held = null;
  await page.route(`**/ipc/${command}`, async (route) => {
    if (held) await held;
    await route.continue();
  });
  return {
    hold() {
      let release;
      held = new Promise((resolve) => {
        release = resolve;
      });
      return () => {
        held = null;
        release();
      };
    },
  };
}

/** The commands sent from the mark on (an index into `page.sent`). */
export const sentSince = (page, mark) => page.sent.slice(mark);
export const namesSince = (page, mark) => sentSince(page, mark).map((entry) => entry.name);

/** Text arguments are set off by isolation marks; tests compare without them. */
export const plain = (text) => String(text).replace(/[\u2068\u2069]/g, '');

export async function textOf(page, testId) {
  return plain(await page.getByTestId(testId).textContent());
}

/** The identifiers of the players table's rows, top to bottom. */
export async function rowIds(page) {
  return page.locator('table#players tbody tr[data-place], [data-testid="players"] tbody tr[data-place]').evaluateAll((rows) =>
    rows.map((row) => Number(/(\d+)$/.exec(row.getAttribute('data-testid') || row.id)[1])),
  );
}

/**
 * Drops a file made in the page (`bytes` a Uint8Array, or {size, fill} for a large one made
 * there) onto the window; answers whether the drop's default action was prevented.
 */
export async function dropFile(page, name, bytes, target = 'body') {
  const content = bytes instanceof Uint8Array ? { data: Array.from(bytes) } : bytes;
  return page.evaluate(
    ({ name, content, target }) => {
      const data = content.data ? new Uint8Array(content.data) : new Uint8Array(content.size).fill(content.fill);
      const transfer = new DataTransfer();
      transfer.items.add(new File([data], name, { type: 'text/csv' }));
      const element = document.querySelector(target);
      const over = new DragEvent('dragover', { dataTransfer: transfer, bubbles: true, cancelable: true });
      element.dispatchEvent(over);
      const drop = new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true });
      element.dispatchEvent(drop);
      return drop.defaultPrevented;
    },
    { name, content, target },
  );
}

/** Waits until `predicate` holds for the recorded commands (polling), at most the time the test has left. */
export async function waitForSent(page, predicate, timeout = timeLeft()) {
  const start = Date.now();
  while (!predicate(page.sent)) {
    if (Date.now() - start > timeout) {
      throw new Error(`no such command sent within ${timeout} ms: ${JSON.stringify(page.sent.map((s) => s.name))}\n  ${await pageState(page)}`);
    }
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}
