// The bench of the second-press tests: every action control the page draws in a tournament state,
// found by looking, each pressed once and then twice, the two compared.
//
// A state is a tournament set up through the commands of a test host (or none: a fresh host) and
// the views of it a person reaches: a screen, and what a few pointer clicks open on it (a player
// selected, an editor, a row of choices, the games of a round). In each view every visible,
// enabled control a key presses (button, summary, role=button) of the main area, the banners and,
// unless the state says `header: false`, the header is collected (only those `within` an element of
// the view, when it names one); a control repeated per row counts once, the first row's (its test
// id without the row's identifier; one without an identifier once per label, numbers aside). A
// view that names a `dialog` (its test id) collects the controls of that open dialog instead. Each
// control is then pressed from a fresh copy of the view:
//
// - once with Return, the baseline: the commands the page sent (the background reads aside), what
//   is open (dialogs, editors, forms, banners, expanded and sorted controls, the file, print and
//   confirmation dialogs of the window), the test ids shown in order, and where the keyboard is,
//   which must be where the person was (`judgeLanding`): each state's landings are printed as a
//   table, control by control;
// - twice with Return, then twice with Space, the second press `gap` ms after the first by the
//   keys' own timestamps (which is how the page judges them): the outcome must be the baseline's.
//
// A control marked `typedAhead` hands the keyboard on to a control already on the screen whose
// press is the person's next action, and one marked `repeatable` (an arrow of a list ordered on
// the page, short of the list's end: tests/host/ordered-lists.test.mjs) is meant at each press:
// the outcome of either is that of the two presses made one after the other, each seen. Every
// other control's second press must act nowhere. The keyboard is never to be left on the page itself, and the page reports no
// error.
//
// A fresh copy of a view is the tournament set up again and the page loaded again; after a run that
// sent no command but those that only look and left no dialog or banner, it is the page shown on
// another screen and then on the view again, provided it then reads as the view freshly loaded.
// The runs share out over a few benches, each with its own test host and browser context, one
// browser for all. The file dialogs the commands show are answered as cancelled once the presses
// are in (a command waiting for its dialog holds the native side's worker).

import assert from 'node:assert/strict';
import { availableParallelism } from 'node:os';
import { after, before, describe, it } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';
import { launchBrowser, screenshot } from './browser.mjs';
import { commandRecord, startTestHost } from './test-host.mjs';
import { timeLeft } from './time-limit.mjs';

/** The gaps between the two presses, in ms, taken in turn from one control and key to the next. */
const GAPS = [100, 250, 400, 550, 700];

/** The two keys that press a control. */
const KEYS = {
  Return: { key: 'Enter', code: 'Enter', keyCode: 13, text: '\r' },
  Space: { key: ' ', code: 'Space', keyCode: 32, text: ' ' },
};

/** How long the page must stay quiet (nothing under way, no key held) for a run to be read. */
const CALM_MS = 300;
/** The same while a view is being opened: only the next step waits for it. */
const OPENING_CALM_MS = 150;

/** Commands the page sends by itself to read what it shows: not what a press asked for. */
const READS = new Set([
  'engine_info', 'tournament', 'restored_notices', 'recent_documents', 'interface_settings', 'set_interface_settings',
  'set_menu_labels', 'report_inputs', 'rank_order', 'standings', 'round_statuses', 'publication_settings',
]);

/**
 * Commands a press may send that only look (a preview, a list, an explanation): after them, as
 * after no command at all, the page is set back by showing another screen and the view again,
 * rather than by setting the tournament up and loading the page again.
 */
const LOOKS = new Set(['starting_order', 'move_changes', 'games', 'round_history', 'explain_round', 'publication', 'rating_report']);

// Run at document start: every key the page is handed, the control it was aimed at and whether the
// page let it reach the document (a key dropped goes no further than the window), for the
// messages; and the print dialogs asked for (there is no printer behind the test host).
const INIT = `(() => {
  const notes = [];
  const pending = new WeakMap();
  const aimed = () => { const a = document.activeElement; return !a || a === document.body ? 'the page' : (a.dataset && a.dataset.testid) || a.tagName.toLowerCase(); };
  window.secondPressNotes = () => notes.splice(0).map((note) => note.key + ' at ' + note.aimed + (note.reached ? '' : ' (dropped)'));
  window.addEventListener('keydown', (event) => { const note = { key: event.key === ' ' ? 'Space' : event.key, aimed: aimed(), reached: false }; pending.set(event, note); notes.push(note); }, true);
  document.addEventListener('keydown', (event) => { const note = pending.get(event); if (note) note.reached = true; }, true);
  window.focusTrail = [];
  window.addEventListener('focusin', (event) => { window.focusTrail.push(event.target); if (window.focusTrail.length > 64) window.focusTrail.shift(); }, true);
  window.secondPressPrints = 0;
  window.print = () => { window.secondPressPrints += 1; };
})();`;

/** The controls a key presses. */
const CONTROLS = 'button, summary, [role="button"], input[type="button"], input[type="submit"], input[type="reset"]';
/** Where they are looked for: the banners and the screen, and the header. */
const ZONES = 'main.app-main, [data-testid="error-banner"], [data-testid="notices-banner"], [data-testid="publish-offer"]';
const HEADER = 'header.app-header';

/** The parts of the page the keyboard is kept within: the header, the screen, a banner, a dialog. */
const PARTS = `${HEADER}, ${ZONES}, [aria-modal="true"]`;
/** What a control stands in: a list of items, and the sections around it, innermost first. */
const LISTS = 'ol, ul, tbody, table';
const SECTIONS = 'section, fieldset, details, form, [role="group"], [role="region"]';

/**
 * In the page: every control a key presses in the zones, visible, enabled and reached by Tab, each
 * with the selector that finds it again, its name for the messages and its key for repeats.
 */
function listControls({ controls, zones, within }) {
  const testId = (element) => (element && element.dataset ? element.dataset.testid : undefined);
  const unique = (id) => document.querySelectorAll(`[data-testid="${CSS.escape(id)}"]`).length === 1;
  const words = (element) => (element.textContent || element.getAttribute('aria-label') || '').replace(/[\u2068\u2069]/g, '').replace(/\s+/g, ' ').trim();
  // A control's test id without the identifier of the row it is repeated in: a trailing number,
  // or the ending it shares with its row's test id (order-up-surname in order-key-surname).
  const stem = (element, id) => {
    const row = element.closest('li, tr');
    const rowId = row ? testId(row) || '' : '';
    const shared = /-([^-]+)$/.exec(id);
    if (shared && rowId.endsWith(`-${shared[1]}`)) return id.slice(0, -shared[0].length);
    return id.replace(/-\d+$/, '');
  };
  const found = [];
  for (const element of document.querySelectorAll(controls)) {
    if (!element.closest(zones) || (within && !element.closest(within))) continue;
    if (element.closest('[aria-hidden="true"], [inert]')) continue;
    const modal = element.closest('[aria-modal="true"]');
    if (modal && !modal.matches(zones)) continue;
    if (element.matches(':disabled') || element.tabIndex < 0 || !element.checkVisibility({ visibilityProperty: true })) continue;
    const id = testId(element);
    const label = words(element).slice(0, 40);
    let holder = element.parentElement && element.parentElement.closest('[data-testid]');
    while (holder && !unique(testId(holder))) holder = holder.parentElement && holder.parentElement.closest('[data-testid]');
    let selector;
    if (id && unique(id)) selector = `[data-testid="${id}"]`;
    else {
      const own = id ? `[data-testid="${id}"]` : element.tagName.toLowerCase();
      selector = holder ? `[data-testid="${testId(holder)}"] ${own}` : own;
    }
    const index = Array.from(document.querySelectorAll(selector)).indexOf(element);
    const where = holder ? testId(holder) : element.closest('header') ? 'the header' : 'the page';
    const name = id || `"${label}" in ${where}`;
    // Repeated per row: the same stem. A control whose test id names no row (Record and Correct
    // of a game, a toggle that reads "Show" or "Hide") counts once per label, numbers aside.
    const repeat = id ? stem(element, id) : `${holder ? stem(holder, testId(holder)) : where} "${label}"`;
    const key = id && repeat !== id ? repeat : `${repeat}|${label.replace(/\d+/g, '#')}`;
    found.push({ selector, index, name, key });
  }
  return found;
}

/** In the page: where the keyboard is, what is open and the test ids shown, in order. */
function readPage() {
  const testId = (element) => (element && element.dataset ? element.dataset.testid : undefined);
  const words = (element) => (element.textContent || '').replace(/[\u2068\u2069]/g, '').replace(/\s+/g, ' ').trim().slice(0, 30);
  const nameOf = (element) => {
    const id = testId(element);
    if (id) return id;
    const holder = element.parentElement && element.parentElement.closest('[data-testid]');
    return `${element.tagName.toLowerCase()} "${words(element)}"${holder ? ` in ${testId(holder)}` : ''}`;
  };
  const active = document.activeElement;
  let focus;
  if (!active || active === document.body || active === document.documentElement) focus = 'the page';
  else if (active.getAttribute('aria-modal') === 'true') focus = `the box of ${testId(active)}`;
  else focus = nameOf(active);
  const surfaces = [];
  const main = document.querySelector('main.app-main');
  if (main) surfaces.push(`screen ${main.dataset.screen}`);
  for (const dialog of document.querySelectorAll('[aria-modal="true"]')) surfaces.push(`dialog ${testId(dialog)}`);
  const editors = '[data-testid$="-edit"], [data-testid^="player-edit-row-"], tr.rounds-editing, [data-testid^="announce-row-"], [data-testid="manual-pairing"], [data-testid="order-panel"]';
  for (const editor of document.querySelectorAll(editors)) surfaces.push(`editor ${nameOf(editor)}`);
  for (const banner of document.querySelectorAll('[data-testid="error-banner"], [data-testid="notices-banner"], [data-testid="publish-offer"]')) surfaces.push(`banner ${testId(banner)}`);
  for (const control of document.querySelectorAll('[aria-expanded="true"]')) surfaces.push(`expanded ${nameOf(control)}`);
  for (const details of document.querySelectorAll('details[open]')) surfaces.push(`open ${nameOf(details.querySelector('summary') || details)}`);
  for (const header of document.querySelectorAll('th[aria-sort]:not([aria-sort="none"])')) {
    surfaces.push(`sorted ${nameOf(header.querySelector('button') || header)} ${header.getAttribute('aria-sort')}`);
  }
  const shown = Array.from(document.querySelectorAll('body [data-testid]'))
    .filter((element) => element.closest('[data-l10n-inspector]') === null)
    .map(testId);
  return { focus, surfaces, shown, prints: window.secondPressPrints };
}

/**
 * In the page, with the keyboard on the control about to be pressed: what the landing is judged
 * by, kept in the page (`window.firstPress`) — the control, its part of the page, the list and the
 * sections it stands in, the screen shown and what the screen is drawn in, and every element drawn.
 */
function notePress({ parts, lists, sections }) {
  const element = document.activeElement;
  const part = element.closest(parts);
  const main = document.querySelector('main.app-main');
  const around = [];
  for (let node = element.parentElement; node !== null && node !== part; node = node.parentElement) {
    if (node.matches(sections)) around.push(node);
  }
  const list = element.closest(lists);
  // Where the keyboard came into the control's part of the page from: the last control it had
  // outside that part.
  const cameFrom = [...window.focusTrail].reverse().find((other) => other !== element && other !== document.body && !(part !== null && part.contains(other))) || null;
  const drawn = new WeakSet();
  for (const node of document.querySelectorAll('body *')) if (node.getClientRects().length > 0) drawn.add(node);
  window.firstPress = {
    element,
    part,
    cameFrom,
    list: list !== null && part !== null && part.contains(list) ? list : null,
    sections: around,
    screen: main ? main.dataset.screen : null,
    roots: main ? Array.from(main.children) : [],
    drawn,
  };
}

/** In the page, once the press is done: the facts `judgeLanding` judges (null: the page was loaded anew). */
function readLanding({ parts }) {
  const before = window.firstPress;
  if (!before) return null;
  const active = document.activeElement;
  const onPage = !active || active === document.body || active === document.documentElement;
  const usable = (element) => element.isConnected && !element.matches(':disabled') && element.closest('[inert]') === null && element.checkVisibility();
  const holds = (element) => element.contains(active);
  const there = (element) => element !== null && element.isConnected;
  const kind = (part) => {
    if (part === null) return 'none';
    if (part.matches('header')) return 'header';
    if (part.matches('main')) return 'screen';
    return part.matches('[aria-modal="true"]') ? 'dialog' : 'banner';
  };
  // A list with items left, a section with a heading or a control left to land on.
  const items = (list) => there(list) && list.querySelector(':scope > li, :scope > tr, :scope > tbody > tr') !== null;
  const landable = (section) => there(section) && Array.from(section.querySelectorAll('h1, h2, h3, h4, h5, h6, button, input, select, textarea, a[href], summary'))
    .some((element) => (/^H\d$/.test(element.tagName) || element.tabIndex >= 0) && usable(element));
  const dialogs = document.querySelectorAll('[aria-modal="true"]');
  const main = document.querySelector('main.app-main');
  const section = before.sections.find(landable) || null;
  return {
    onPage,
    usable: !onPage && usable(active),
    dialog: dialogs.length > 0,
    inDialog: dialogs.length > 0 && !onPage && holds(dialogs[dialogs.length - 1]),
    pressed: active === before.element,
    pressedUsable: usable(before.element),
    screenChanged: (main ? main.dataset.screen : null) !== before.screen || !before.roots.some(there),
    inScreen: there(main) && !onPage && holds(main),
    part: kind(before.part),
    partThere: there(before.part),
    inPart: there(before.part) && !onPage && holds(before.part),
    landedPart: onPage ? 'none' : kind(active.closest(parts)),
    list: items(before.list) ? { inside: !onPage && holds(before.list) } : null,
    section: section !== null ? { inside: !onPage && holds(section) } : null,
    broughtUp: !onPage && !before.drawn.has(active),
    cameFrom: before.cameFrom !== null && usable(before.cameFrom) && before.cameFrom.closest('[aria-modal="true"]') === null
      ? { landed: active === before.cameFrom } : null,
    onHeading: !onPage && active === document.querySelector('main.app-main h2'),
  };
}

/**
 * Where the keyboard landed after one press of a control, from the facts `readLanding` found:
 * {where, problem}, `where` the kind of landing for the table and `problem` the rule broken (or
 * null). The keyboard is where the person was:
 * - never on the page itself, nor on a control that can no longer act;
 * - inside the dialog the press opened, while one is open;
 * - on the control pressed, while it can act; else on what the press brought up (an editor, a
 *   form, a section's heading) in the control's own part of the page, the screen or a banner;
 * - in the screen, when the press brought up another screen or drew it anew;
 * - the control gone or disabled: in its own part of the page (the header, the screen, a banner)
 *   while that is there, or on the refusal the press brought up in the error banner; a banner
 *   gone with its own press (Dismiss, Not now) hands it back to the control it came into the
 *   banner from, while that can act, else to the screen's heading; a dialog closed to wherever
 *   the dialog gives it back;
 *   and, unless on the refusal, inside its list while the list has items left (the item that took
 *   its place, the next or the one before), else inside the innermost section it stood in that
 *   still has a heading or a control (the section the group stood in).
 */
export function judgeLanding(facts) {
  if (facts === null) return { where: 'a page loaded anew', problem: 'the page was loaded anew' };
  const refusal = facts.broughtUp && facts.landedPart === 'banner';
  if (facts.onPage) return { where: 'the page', problem: 'the keyboard was left on the page' };
  if (facts.dialog) return facts.inDialog ? { where: 'in the dialog', problem: null } : { where: 'behind the dialog', problem: 'a dialog is open, the keyboard is behind it' };
  if (!facts.usable) return { where: 'a control that cannot act', problem: 'the keyboard is on a control that can no longer act' };
  if (facts.pressed) return { where: 'the control itself', problem: null };
  if (facts.screenChanged) return facts.inScreen ? { where: 'the screen brought up', problem: null } : { where: `the ${facts.landedPart}`, problem: `the press brought another screen up, the keyboard went to the ${facts.landedPart}` };
  if (facts.part === 'banner' && !facts.partThere) {
    // The banner gone with its own press: back where the keyboard came into it from, else the
    // screen's heading; never a control the person was not on.
    if (facts.cameFrom !== null) return facts.cameFrom.landed ? { where: 'where it came from, its banner gone', problem: null } : { where: `the ${facts.landedPart}, its banner gone`, problem: 'the banner went, the keyboard did not go back to the control it came from' };
    return facts.onHeading ? { where: 'the screen\'s heading, its banner gone', problem: null } : { where: `the ${facts.landedPart}, its banner gone`, problem: 'the banner went, the keyboard went neither back where it came from nor to the screen\'s heading' };
  }
  if (facts.pressedUsable) {
    return facts.broughtUp && [facts.part, 'screen', 'banner'].includes(facts.landedPart)
      ? { where: 'brought up by the press', problem: null }
      : { where: `elsewhere in the ${facts.landedPart}`, problem: 'the control can still act, the keyboard went to another control that was there before' };
  }
  const kept = facts.partThere ? facts.inPart || refusal : facts.part === 'dialog' || ['screen', 'banner'].includes(facts.landedPart);
  if (!kept) return { where: `the ${facts.landedPart}`, problem: `the control went from the ${facts.part}, the keyboard went to the ${facts.landedPart}` };
  if (!facts.partThere) return { where: `the ${facts.landedPart}, its ${facts.part} gone`, problem: null };
  if (refusal) return { where: 'the refusal', problem: null };
  if (facts.list) return facts.list.inside ? { where: 'its list', problem: null } : { where: 'past its list', problem: 'the control went from a list that still has items, the keyboard went past the list' };
  if (facts.section) return facts.section.inside ? { where: 'its section', problem: null } : { where: 'out of its section', problem: 'the control went, the keyboard left the section it stood in, which is still there' };
  return { where: `its ${facts.part}`, problem: null };
}

/**
 * Whether the page is quiet: nothing marked busy, the toolbar enabled (no busy spell) and, with
 * `keys`, no key that would be held.
 */
function pageQuiet(keys) {
  if (keys && document.documentElement.hasAttribute('data-keys-held')) return false;
  if (document.querySelector('[aria-busy="true"]')) return false;
  const open = document.querySelector('[data-testid="toolbar-open"]');
  return open !== null && !open.disabled;
}

/**
 * One bench: a test host of its own and a page on it in the shared browser, every command the page
 * sends recorded as {name, args} with whether it has been answered.
 */
class Bench {
  constructor(browser) {
    this.browser = browser;
    this.host = null;
    this.page = null;
    this.session = null;
    this.commands = [];
    this.answeredDialogs = 0;
    this.confirms = 0;
    // Whether the host has a tournament: a state without one needs a fresh host.
    this.tournament = false;
    // The state of the last run, and whether the page may be set back without loading it again.
    this.settled = null;
  }

  async start() {
    await this.close();
    this.settled = null;
    this.host = await startTestHost();
    this.tournament = false;
    this.answeredDialogs = 0;
    const context = await this.browser.newContext({ viewport: { width: 1100, height: 900 }, locale: 'en-GB', colorScheme: 'light' });
    await context.addInitScript({ content: await this.host.channelScript() });
    await context.addInitScript({ content: INIT });
    const page = await context.newPage();
    page.problems = [];
    page.on('console', (message) => {
      if (message.type() === 'error' && !/status of 400/.test(message.text())) page.problems.push(message.text());
    });
    page.on('pageerror', (error) => page.problems.push(error.message));
    // The window's confirmation (unsaved changes before opening another document) is accepted,
    // so that the command behind it runs.
    page.on('dialog', (dialog) => {
      this.confirms += 1;
      dialog.accept().catch(() => {});
    });
    const requests = new WeakMap();
    page.on('request', (request) => {
      const match = /\/ipc\/([a-z_]+)$/.exec(request.url());
      if (!match) return;
      const type = request.headers()['content-type'] || '';
      const body = request.postDataBuffer();
      let args = null;
      if (type.startsWith('application/octet-stream')) args = { bytes: body ? body.length : 0 };
      else if (body) args = JSON.parse(body.toString('utf8'));
      const record = commandRecord(match[1], args);
      record.answered = false;
      requests.set(request, record);
      this.commands.push(record);
    });
    const answered = (request) => {
      const record = requests.get(request);
      if (record) record.answered = true;
    };
    page.on('requestfinished', answered);
    page.on('requestfailed', answered);
    this.page = page;
    this.session = await context.newCDPSession(page);
  }

  async close() {
    if (this.page) await this.page.context().close().catch(() => {});
    if (this.host) await this.host.stop();
    this.page = null;
    this.host = null;
  }

  /** Answers the next file dialog the host shows with `answer` (a view's preparation). */
  async answerDialog(answer) {
    this.answeredDialogs += 1;
    await this.host.answerDialog(answer);
  }

  /** Answers as cancelled every file dialog shown and not yet answered; how many the host has shown. */
  async answerDialogs() {
    const { open, save } = await this.host.dialogs();
    while (this.answeredDialogs < open + save) {
      await this.host.answerDialog({ cancel: true });
      this.answeredDialogs += 1;
    }
    return { open, save };
  }

  /**
   * Waits until no command is under way and the page is quiet, for `calmMs` on end; with `keys`
   * (the default) also until the page takes keys again, as the next press needs.
   */
  async quiet(what, { calmMs = CALM_MS, keys = true } = {}) {
    const deadline = Date.now() + timeLeft();
    let calm = null;
    for (;;) {
      const under = this.commands.filter((record) => !record.answered).map((record) => record.name);
      // A command under way may be waiting for its file dialog.
      if (under.length > 0) await this.answerDialogs();
      const still = under.length === 0 && (await this.page.evaluate(pageQuiet, keys));
      if (still) {
        calm ??= Date.now();
        if (Date.now() - calm >= calmMs) return;
      } else {
        calm = null;
      }
      if (Date.now() > deadline) throw new Error(`the page never fell quiet after ${what}: commands under way ${under.join(', ') || 'none'}`);
      await sleep(50);
    }
  }

  /** A press of `key` on what has the keyboard, pressed at `at` (ms since the epoch, not later than now). */
  async strike(key, at) {
    const { text, ...codes } = KEYS[key];
    const base = { key: codes.key, code: codes.code, windowsVirtualKeyCode: codes.keyCode, nativeVirtualKeyCode: codes.keyCode };
    await this.session.send('Input.dispatchKeyEvent', { type: 'keyDown', text, unmodifiedText: text, timestamp: at / 1000, ...base });
    await this.session.send('Input.dispatchKeyEvent', { type: 'keyUp', timestamp: Date.now() / 1000, ...base });
  }
}

/**
 * Starts the shared browser and `count` benches: by default one for each processor, three to four
 * (a bench mostly waits, for the page to load and for its keys' moments to pass).
 */
export async function startBenches(count = Math.min(4, Math.max(3, availableParallelism()))) {
  const browser = await launchBrowser();
  const benches = Array.from({ length: count }, () => new Bench(browser));
  await Promise.all(benches.map((bench) => bench.start()));
  return {
    benches,
    async stop() {
      await Promise.all(benches.map((bench) => bench.close()));
      await browser.close();
    },
  };
}

/**
 * Opens the view of the state on the bench as a fresh copy: set back (another screen shown, then
 * the view again) after a run of the same state that changed nothing and left nothing open but
 * the screen's own, when it then reads as freshly loaded; else the state set up afresh and the
 * page loaded again.
 */
async function openView(bench, state, view) {
  const last = bench.settled;
  bench.settled = null;
  if (last && last.state === state && last.clean && view.fresh && (await setBack(bench, view))) return;
  if (state.setUp) {
    if (!bench.host) await bench.start();
    await state.setUp(bench.host);
    bench.tournament = true;
  } else if (bench.tournament || !bench.host) {
    await bench.start();
  }
  const { page } = bench;
  await page.goto(`${bench.host.origin}/`);
  await page.locator('[data-engine="native"]').waitFor();
  await bench.quiet('loading the page', { calmMs: OPENING_CALM_MS });
  await showView(bench, view);
}

/** Shows the view's screen and prepares the view. */
async function showView(bench, view) {
  const { page } = bench;
  if (view.screen !== 'tournament') {
    await page.getByTestId(`nav-${view.screen}`).click();
    await bench.quiet(`showing the ${view.screen} screen`, { calmMs: OPENING_CALM_MS });
  }
  if (view.prepare) {
    await view.prepare(page, bench);
    await bench.quiet(`preparing ${view.name}`, { calmMs: OPENING_CALM_MS });
  }
}

/** Sets the page back to the view through another screen; whether it then reads as the view freshly opened. */
async function setBack(bench, view) {
  const { page } = bench;
  const away = view.screen === 'help' ? 'about' : 'help';
  await page.getByTestId(`nav-${away}`).click();
  await bench.quiet(`showing the ${away} screen`, { calmMs: OPENING_CALM_MS });
  if (view.screen === 'tournament') {
    await page.getByTestId('nav-tournament').click();
    await bench.quiet('showing the tournament screen', { calmMs: OPENING_CALM_MS });
  }
  await showView(bench, view);
  const read = await page.evaluate(readPage);
  return JSON.stringify([read.shown, read.surfaces]) === JSON.stringify([view.fresh.shown, view.fresh.surfaces]);
}

/** The controls of every view of the state, each once (the first view's and row's). */
async function enumerate(bench, state) {
  const seen = new Set();
  const controls = [];
  for (const view of state.views) {
    await openView(bench, state, view);
    view.fresh = await bench.page.evaluate(readPage);
    let zones = state.header === false ? ZONES : `${HEADER}, ${ZONES}`;
    if (view.dialog) zones = `[data-testid="${view.dialog}"]`;
    for (const control of await bench.page.evaluate(listControls, { controls: CONTROLS, zones, within: view.within ?? null })) {
      if (seen.has(control.key)) continue;
      seen.add(control.key);
      controls.push({ ...control, view });
    }
  }
  return controls;
}

/**
 * One run: the state afresh, the keyboard on the control, the presses (`gap` ms apart; `after`
 * "quiet": the second once the first's outcome is shown), and what came of them.
 */
async function pressRun(bench, state, control, { key, presses, gap = 0, after = 'gap' }, shot) {
  await openView(bench, state, control.view);
  const { page } = bench;
  const target = page.locator(control.selector).nth(control.index);
  if ((await target.count()) === 0 || !(await target.isEnabled())) return { missing: true };
  await target.focus();
  await page.evaluate(notePress, { parts: PARTS, lists: LISTS, sections: SECTIONS });
  await page.evaluate(() => window.secondPressNotes());
  const printsBefore = await page.evaluate(() => window.secondPressPrints);
  const errorsBefore = page.problems.length;
  const mark = bench.commands.length;
  const dialogsBefore = await bench.answerDialogs();
  const confirmsBefore = bench.confirms;
  const first = Date.now();
  await bench.strike(key, first);
  for (let press = 1; press < presses; press += 1) {
    if (after === 'quiet') {
      await bench.quiet(`the press of ${control.name}`);
      await bench.strike(key, Date.now());
    } else {
      const at = first + press * gap;
      await sleep(Math.max(0, at - Date.now()));
      await bench.strike(key, at);
    }
  }
  // What the presses did is all shown once nothing is under way; the keys the page still holds
  // are no longer of this run (the next one waits for them).
  await bench.quiet(`the presses of ${control.name}`, { keys: false });
  const dialogs = await bench.answerDialogs();
  const read = await page.evaluate(readPage);
  const landing = await page.evaluate(readLanding, { parts: PARTS });
  const notes = await page.evaluate(() => window.secondPressNotes());
  if (shot) await screenshot(page, shot);
  const sent = bench.commands.slice(mark).filter((record) => !READS.has(record.name)).map(({ name, args }) => ({ name, args: comparable(args) }));
  // A command of the page itself changes the tournament, or the host's files: the next run of a
  // state without a tournament needs a fresh host.
  if (sent.length > 0) bench.tournament = true;
  const native = [];
  const opened = dialogs.open - dialogsBefore.open;
  const saved = dialogs.save - dialogsBefore.save;
  if (opened > 0) native.push(`${opened} open-file dialog(s)`);
  if (saved > 0) native.push(`${saved} save-file dialog(s)`);
  if (bench.confirms > confirmsBefore) native.push(`${bench.confirms - confirmsBefore} confirmation(s)`);
  if (read.prints > printsBefore) native.push(`${read.prints - printsBefore} print dialog(s)`);
  const surfaces = [...read.surfaces, ...native].sort();
  const clean = native.length === 0 && sent.every((record) => LOOKS.has(record.name)) && !surfaces.some((surface) => /^(dialog|banner) /.test(surface));
  bench.settled = { state, clean };
  return { sent, surfaces, shown: read.shown, focus: read.focus, landing, notes, errors: page.problems.slice(errorsBefore) };
}

/**
 * Arguments as two runs can agree on them: the moments stamped now (the publication's time, also
 * inside a page file) read as "now", and the handle of a participants file read (counted by the
 * host from its start) as "a file".
 */
const comparable = (args) => (args === null
  ? null
  : JSON.parse(JSON.stringify(args).replace(/\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d+)?Z/g, 'now').replace(/"file":\d+/g, '"file":"a file"')));

/** A command as the messages name it, its arguments cut short (a page file is long). */
function commandText(record) {
  if (record.args === null) return record.name;
  const args = JSON.stringify(record.args);
  return `${record.name} ${args.length > 160 ? `${args.slice(0, 160)}…` : args}`;
}

/** What differs between two lists of test ids shown, in a few words. */
function shownDifference(expected, actual) {
  const count = (list) => list.reduce((map, id) => map.set(id, (map.get(id) || 0) + 1), new Map());
  const want = count(expected);
  const have = count(actual);
  const more = [...have].filter(([id, n]) => n > (want.get(id) || 0)).map(([id]) => id);
  const fewer = [...want].filter(([id, n]) => n > (have.get(id) || 0)).map(([id]) => id);
  const parts = [];
  if (more.length > 0) parts.push(`shown besides: ${more.slice(0, 8).join(', ')}${more.length > 8 ? ', …' : ''}`);
  if (fewer.length > 0) parts.push(`no longer shown: ${fewer.slice(0, 8).join(', ')}${fewer.length > 8 ? ', …' : ''}`);
  if (parts.length === 0) {
    const at = expected.findIndex((id, index) => id !== actual[index]);
    parts.push(`shown in another order from ${expected[at]} (expected) / ${actual[at]} (found) on`);
  }
  return parts.join('; ');
}

/**
 * The differences of `actual` from `expected`, as lines; none when they agree. `byChance`: the
 * press orders what it shows by chance (the lots drawn), so the test ids shown are compared
 * whatever their order.
 */
function differences(expected, actual, { byChance = false } = {}) {
  const lines = [];
  if (JSON.stringify(expected.sent) !== JSON.stringify(actual.sent)) {
    lines.push(`commands sent: [${actual.sent.map(commandText).join('; ')}], expected [${expected.sent.map(commandText).join('; ')}]`);
  }
  if (JSON.stringify(expected.surfaces) !== JSON.stringify(actual.surfaces)) {
    lines.push(`open: [${actual.surfaces.join(', ')}], expected [${expected.surfaces.join(', ')}]`);
  }
  const shown = (list) => JSON.stringify(byChance ? [...list].sort() : list);
  if (shown(expected.shown) !== shown(actual.shown)) lines.push(shownDifference(expected.shown, actual.shown));
  if (expected.focus !== actual.focus) lines.push(`the keyboard on ${actual.focus}, expected on ${expected.focus}`);
  return lines;
}

/**
 * Presses every control of `state` as the header says; answers the problems found, each naming
 * the control, the key, the gap and what differed. `gaps` hands out the gaps in turn (shared
 * across states so that every gap is used); `shot` names the screenshot taken after the double
 * Return of the state's first control, or of the control whose key is `state.shotOf`. The
 * controls of `state.byChance` show what they show in an order drawn by chance.
 */
export async function pressEveryControl(benches, state, gaps, { shot } = {}) {
  const controls = await enumerate(benches[0], state);
  const problems = [];
  if (controls.length === 0) problems.push(`${state.name}: no control found`);
  // A control named by the beginning of its key: its test id's stem, or that of a group (lots-draw of lots-draw-1-2-3-4).
  const named = (control, stem) => control.key === stem || control.key.startsWith(`${stem}|`) || control.key.startsWith(`${stem}-`);
  const shotKey = state.shotOf ? controls.find((control) => named(control, state.shotOf))?.key : controls[0]?.key;
  // The runs of each control: the reference, then each key pressed twice; independent of one
  // another, shared out over the benches.
  const runs = [];
  for (const control of controls) {
    // Both kinds act on each press: their second press is compared with two presses each seen.
    const meantEachTime = [...(state.typedAhead ?? []), ...(state.repeatable ?? [])].some((stem) => named(control, stem));
    control.runs = {};
    const add = (name, how) => runs.push({ control, name, how });
    add('once', { key: 'Return', presses: 1 });
    for (const key of Object.keys(KEYS)) {
      const gap = gaps.next();
      if (meantEachTime) add(`${key} then ${key} once seen`, { key, presses: 2, after: 'quiet' });
      add(`${key} twice`, { key, presses: 2, gap, expected: meantEachTime ? `${key} then ${key} once seen` : 'once' });
    }
  }
  let next = 0;
  await Promise.all(benches.map(async (bench) => {
    while (next < runs.length) {
      const run = runs[next];
      next += 1;
      const name = run.control.key === shotKey && run.name === 'Return twice' && shot ? shot : null;
      try {
        run.control.runs[run.name] = await pressRun(bench, state, run.control, run.how, name);
      } catch (error) {
        run.control.runs[run.name] = { failed: error.message.split('\n')[0] };
        // The page or the host may be in any state: the bench starts again.
        await bench.start().catch(() => {});
      }
    }
  }));
  for (const control of controls) {
    const where = `${state.name}, ${control.view.name}: ${control.name}`;
    for (const run of runs.filter((entry) => entry.control === control)) {
      const outcome = control.runs[run.name];
      const label = run.how.presses === 2 && run.how.after !== 'quiet' ? `${run.name}, ${run.how.gap} ms apart` : run.name;
      if (outcome.missing) {
        problems.push(`${where}: not found again for ${label}`);
        continue;
      }
      if (outcome.failed) {
        problems.push(`${where}, ${label}: ${outcome.failed}`);
        continue;
      }
      if (outcome.errors.length > 0) problems.push(`${where}, ${label}: the page reported ${outcome.errors.join(' | ')}`);
      if (outcome.focus === 'the page') problems.push(`${where}, ${label}: the keyboard was left on the page (keys: ${outcome.notes.join('; ')})`);
      if (run.name === 'once') {
        const { where: how, problem } = judgeLanding(outcome.landing);
        control.landing = `${outcome.focus} (${how})`;
        if (problem !== null && outcome.focus !== 'the page') problems.push(`${where}, ${label}: the keyboard landed on ${control.landing}: ${problem}`);
      }
      if (!run.how.expected) continue;
      const expected = control.runs[run.how.expected];
      if (!expected || expected.missing || expected.failed) continue;
      const lines = differences(expected, outcome, { byChance: state.byChance?.some((stem) => named(control, stem)) ?? false });
      if (lines.length > 0) problems.push(`${where}, ${label}:\n    ${lines.join('\n    ')}\n    keys: ${outcome.notes.join('; ')}`);
    }
  }
  const landings = controls.map((control) => ({ control: control.name, view: control.view.name, landing: control.landing ?? 'not pressed' }));
  return { controls: controls.map((control) => control.name), landings, problems };
}

/** The table of where the keyboard lands after one press, a line for each control. */
export function landingTable(state, landings) {
  const width = Math.max(0, ...landings.map(({ control }) => control.length));
  return [`${state.name}: control → where the keyboard lands after one press`, ...landings.map(({ control, view, landing }) => `  ${control.padEnd(width)} → ${landing}   [${view}]`)].join('\n');
}

/** The gaps in turn, from one control and key to the next. */
export function gapTurns() {
  let turn = 0;
  return {
    next: () => GAPS[turn++ % GAPS.length],
  };
}

/**
 * The test file's suite `title`: every control of each of `states` (each case named "<state>:
 * every control of <where>") pressed as pressEveryControl does, on benches started for the file.
 * The picture of a state is named by `shot(state)`.
 */
export function pressedTwiceSuite(title, states, { where, shot = (state) => `second-press-${state.name.replace(/\W+/g, '-')}` }) {
  let desk;
  before(async () => {
    desk = await startBenches();
  });
  after(async () => {
    await desk?.stop();
  });
  const gaps = gapTurns();
  describe(title, () => {
    for (const state of states) {
      it(`${state.name}: every control of ${where}`, async () => {
        const { controls, landings, problems } = await pressEveryControl(desk.benches, state, gaps, { shot: shot(state) });
        console.log(`${state.name}: ${controls.length} controls: ${controls.join(', ')}`);
        console.log(landingTable(state, landings));
        assert.deepEqual(problems, [], problems.join('\n'));
      });
    }
  });
}
