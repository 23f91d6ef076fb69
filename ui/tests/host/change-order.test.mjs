// The order in which the native side takes what the page sends. It runs the commands on several
// workers, which take the session in the order the commands reach them, not the order sent; so the
// page must not send a change, or anything that reads what the changes made, while a change sent
// before it is still on its way. Each case holds the first command on its way to the native side
// (as a busy machine may hold it), does the next thing through the page as an arbiter would, then
// lets the first go: a value saved, corrected and saved again keeps the later; Pair pairs with the
// result, correction or date typed just before; the standings, the rating report, an export, Save
// and the question over unsaved changes see the change made before them. In Chromium against the
// real commands. Needs QUORVANE_UI_TEST_HOST (ctest sets it).

import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { after, afterEach, before, describe, it } from 'node:test';
import { screenshot } from '../support/browser.mjs';
import { field, ok, pairAndAccept, recordAll, waitText } from '../support/rounds-desk.mjs';
import { until } from '../support/time-limit.mjs';
import { openDesk, plain, startDesk, waitOn } from '../support/uilist-desk.mjs';

let desk;
before(async () => {
  desk = await startDesk();
});
after(async () => {
  await desk?.stop();
});

// The page of each case, closed after it whatever its outcome: a page left open would go on
// sending its readings to the next case's tournament.
const pages = [];
afterEach(async () => {
  for (const page of pages.splice(0)) await page.context().close();
});

/** The page on the open tournament (openDesk), closed after the case. */
async function deskPage() {
  const page = await openDesk(desk);
  pages.push(page);
  return page;
}

/** How long a page that sends at once is given to send the command it should have held back. */
const SENT_AT_ONCE_MS = 400;
/** The pause between two keys of the arbiter's. */
const PACE_MS = 60;

/**
 * Holds the first `first` command the page sends on its way to the native side until `release()`,
 * and notes for each later command of `watched` (and `first`) whether that first one had been
 * answered when the page sent it: `early()` lists the names of those sent before.
 */
async function holdFirst(page, first, watched = []) {
  const state = { sent: false, answered: false, later: [] };
  let release;
  const held = new Promise((resolve) => {
    release = resolve;
  });
  const handler = async (route) => {
    const name = /\/ipc\/([a-z_]+)$/.exec(route.request().url())[1];
    if (name === first && !state.sent) {
      state.sent = true;
      await held;
      const response = await route.fetch();
      // Noted before the page can have the answer, so that a command it sends on the answer is
      // never taken for one sent before.
      state.answered = true;
      await route.fulfill({ response });
      return;
    }
    state.later.push({ name, early: !state.answered });
    await route.continue();
  };
  for (const name of new Set([first, ...watched])) await page.route(`**/ipc/${name}`, handler);
  return {
    release,
    sent: () => state.sent,
    /** The names of the later commands sent while the first was still on its way. */
    early: () => state.later.filter((entry) => entry.early).map((entry) => entry.name),
    later: (name) => state.later.filter((entry) => entry.name === name).length,
  };
}

/** Waits until the held command has been sent. */
async function sentAndHeld(page, hold, what) {
  await waitOn(page, `${what} sent`, () => until(() => hold.sent()));
}

/**
 * Waits until the page is quiet: every command it sent answered, none for a moment, and the
 * busy flag clear.
 */
async function quiet(page) {
  await waitOn(page, 'the page to be quiet', async () => {
    let still = Date.now();
    let count = -1;
    await until(() => {
      const open = page.commands.some((entry) => entry.answered === null);
      if (open || page.commands.length !== count) {
        count = page.commands.length;
        still = Date.now();
        return false;
      }
      return Date.now() - still >= 300;
    });
    await page.waitForFunction(() => document.querySelector('[data-testid="toolbar-open"]')?.disabled === false);
  });
}

const bannerOf = async (page) => ((await page.getByTestId('error-banner').count()) > 0 ? plain(await page.getByTestId('error-banner').textContent()) : null);

/** Presses `keys`, PACE_MS after each. */
async function press(page, keys) {
  for (const key of keys) {
    await page.keyboard.press(key);
    await sleep(PACE_MS);
  }
}

const LETTERS = { whiteWins: 'w', blackWins: 'b', draw: 'd' };
const POINTS = { whiteWins: '1-0', blackWins: '0-1', draw: '1/2-1/2' };
const SHOWN = { whiteWins: '1–0 (played/played)', blackWins: '0–1 (played/played)', draw: '½–½ (played/played)' };
const stored = (game) => `${game.whiteResult?.points}-${game.blackResult?.points}`;

/** Round 1 of `players` players paired and accepted, every game recorded White wins but those of `skip`; its games. */
async function roundOne({ players = 4, skip = [] } = {}) {
  await field(desk.host, { players, rounds: 3, name: 'Change Order Open' });
  const games = await pairAndAccept(desk.host);
  await recordAll(desk.host, games, 'whiteWins', skip);
  return games;
}

/** The host's tournament saved as `name` in its data folder; answers the path. */
async function saveAs(name) {
  const file = path.join(desk.host.dataDir, name);
  await desk.host.answerDialog({ path: file });
  await ok(desk.host, 'save_document_as', { dialog: { filter: 'Brenmoor tournament', fileStem: 'tournament' } });
  return file;
}

/**
 * The page on the Rounds screen with round 1's games shown and their buttons enabled. Until the
 * rounds' statuses are read the screen offers the next round's games, none yet.
 */
async function roundsPage(page) {
  await page.getByTestId('nav-rounds').click();
  await waitText(page.getByTestId('load-games'), 'Show round 1\'s games');
  await page.waitForFunction(() => document.querySelector('[data-testid="load-games"]')?.disabled === false);
  await page.getByTestId('load-games').click();
  await waitOn(page, 'round 1\'s games, enabled', () =>
    page.waitForFunction(() => document.querySelector('[data-testid^="game-"] [data-testid="edit-result"]')?.disabled === false));
}

/**
 * A game's result (Record or Correct) typed from the keyboard: Enter, the letter, Tab, Enter on
 * Save. The keyboard is put on the game's button first, as a Tab there would.
 */
async function typeResult(page, game, kind) {
  await keyboardOn(page, game);
  await press(page, ['Enter', LETTERS[kind], 'Tab', 'Enter']);
}

/** The keyboard put on a game's Record or Correct button. */
async function keyboardOn(page, game) {
  await page.getByTestId(`game-${game.id}`).getByTestId('edit-result').focus();
  await waitOn(page, `the keyboard on game ${game.id}'s button`, () =>
    page.waitForFunction((id) => document.activeElement === document.querySelector(`[data-testid="game-${id}"] [data-testid="edit-result"]`), game.id));
}

/** A round's date typed into its field and saved with Enter. */
async function typeDate(page, round, date) {
  const input = page.getByTestId(`round-date-${round}`);
  await page.waitForFunction((testId) => document.querySelector(`[data-testid="${testId}"]`)?.disabled === false, `round-date-${round}`);
  await input.focus();
  await press(page, ['Control+A', ...date, 'Enter']);
}

const reportInputs = async () => JSON.parse(await ok(desk.host, 'report_inputs'));

describe('a value saved, corrected and saved again before the first save is answered', () => {
  // The report inputs on the Tournament screen: the value saved first is held on its way while
  // the arbiter corrects it and saves again.
  const CASES = [
    {
      name: 'the coded time control',
      command: 'set_time_control_code',
      testId: 'report-input-time-control-code',
      values: ['5400+30', '3600+30'],
      // Typed into the field and saved with Enter.
      async save(page, value) {
        await page.getByTestId(this.testId).focus();
        await press(page, ['Control+A', ...value, 'Enter']);
      },
      stored: (inputs) => inputs.time_control_code,
    },
    {
      name: 'the rating list',
      command: 'set_rating_list',
      testId: 'report-input-rating-list',
      values: ['standard', 'rapid'],
      // Chosen in the list with the arrow key, saved with Tab and Enter on Save.
      async save(page) {
        await page.getByTestId(this.testId).focus();
        await press(page, ['ArrowDown', 'Tab', 'Enter']);
      },
      stored: (inputs) => inputs.rating_list,
    },
  ];
  for (const c of CASES) {
    it(`keeps ${c.name} saved last, in the native side and in its field`, async () => {
      await roundOne();
      const page = await deskPage();
      await page.waitForFunction((testId) => document.querySelector(`[data-testid="${testId}"]`)?.disabled === false, c.testId);
      const hold = await holdFirst(page, c.command);
      await c.save(page, c.values[0]);
      await sentAndHeld(page, hold, `the first ${c.command}`);
      await c.save(page, c.values[1]);
      await sleep(SENT_AT_ONCE_MS);
      hold.release();
      await quiet(page);
      assert.equal(c.stored(await reportInputs()), c.values[1], 'the value the native side keeps');
      assert.equal(await page.getByTestId(c.testId).inputValue(), c.values[1], 'the value the field shows');
      assert.equal(hold.later(c.command), 1);
      assert.deepEqual(hold.early(), [], 'commands sent before the first save was answered');
      assert.equal(await bannerOf(page), null);
    });
  }
});

describe('Pair pressed while a change made just before it is on its way', () => {
  // Four players, round 1 paired and accepted. `skip`: the games left without a result by the
  // set-up; `change` makes the change held on its way through the Rounds screen.
  const CASES = [
    {
      name: 'the last result of the round, typed from the keyboard',
      command: 'record_result',
      skip: [1],
      change: (page, games) => typeResult(page, games[1], 'blackWins'),
      results: ['whiteWins', 'blackWins'],
    },
    {
      name: 'a correction of a result of the round',
      command: 'correct_result',
      skip: [],
      change: (page, games) => typeResult(page, games[0], 'draw'),
      results: ['draw', 'whiteWins'],
    },
    {
      name: 'the date of the round to pair',
      command: 'set_round_date',
      skip: [],
      change: (page) => typeDate(page, 2, '2026-03-08'),
      results: ['whiteWins', 'whiteWins'],
      date: { round: 2, date: '2026-03-08' },
    },
  ];
  for (const c of CASES) {
    it(`pairs with ${c.name}, and the round is accepted`, async () => {
      const games = await roundOne({ skip: c.skip });
      const page = await deskPage();
      await roundsPage(page);
      const hold = await holdFirst(page, c.command, ['generate_next_round', 'accept_round']);
      await c.change(page, games);
      await sentAndHeld(page, hold, c.command);
      await page.getByTestId('pair').click();
      await sleep(SENT_AT_ONCE_MS);
      hold.release();
      await quiet(page);
      await screenshot(page, `change-order-pair-${c.command}`);
      const dialog = page.getByTestId('missing-results-dialog');
      assert.equal((await dialog.count()) > 0 ? plain(await dialog.textContent()) : null, null, 'the missing-results dialog');
      assert.equal(await page.getByTestId('pairing-status').getAttribute('data-status'), 'SUCCESS');
      await page.getByTestId('accept').click();
      await quiet(page);
      assert.equal(await bannerOf(page), null);
      assert.equal((await ok(desk.host, 'tournament')).nextRound, 3, 'round 2 accepted');
      assert.deepEqual((await ok(desk.host, 'games', { round: 1 })).map(stored), c.results.map((kind) => POINTS[kind]));
      if (c.date) {
        assert.deepEqual((await reportInputs()).round_dates, [c.date]);
        assert.equal(await page.getByTestId(`round-date-${c.date.round}`).inputValue(), c.date.date);
      }
      assert.deepEqual(hold.early(), [], 'commands sent before the change was answered');
    });
  }
});

/** The codes of the findings the Rating report screen shows, and those the native side reports now. */
async function findings(page) {
  await waitOn(page, 'the findings', () => page.getByTestId('report-finding').first().waitFor());
  const shown = await page.getByTestId('report-finding').evaluateAll((items) => items.map((item) => item.dataset.code));
  const report = JSON.parse(await ok(desk.host, 'rating_report'));
  return { shown, reported: report.findings.map((finding) => finding.code) };
}

/** While the change is on its way: the screen shows no finding `code`, which the change settles. */
async function missingShown(page, code) {
  assert.equal(await page.locator(`[data-testid="report-finding"][data-code="${code}"]`).count(), 0, `${code} shown while the change settling it is on its way`);
}

describe('what reads the tournament, asked for while a change made before it is on its way', () => {
  // Round 1 of four players paired and accepted, its first game recorded. `document`: the
  // tournament is saved in a file first. `change` makes the change held (`command`) through the
  // page, `read` the next step, which must see it; `meanwhile` looks at the screen before the
  // change is let go, `check` at the outcome once all is answered. `watched`: the commands of the
  // next step.
  const CASES = [
    {
      name: 'the standings shown after the last result of the round',
      command: 'record_result',
      watched: ['standings'],
      change: (page, games) => typeResult(page, games[1], 'blackWins'),
      read: (page) => page.getByTestId('nav-standings').click(),
      async check(page) {
        await waitOn(page, 'the standings or their refusal', () => page.locator('[data-testid="standings-table"], [data-testid="standings-refusal"]').first().waitFor());
        const refusal = page.getByTestId('standings-refusal');
        assert.equal((await refusal.count()) > 0 ? plain(await refusal.textContent()) : null, null, 'the refusal shown instead of the standings');
        const shown = await page.locator('[data-testid^="standings-row-"]').evaluateAll((rows) => rows.map((row) => Number(row.dataset.testid.replace('standings-row-', ''))));
        const record = JSON.parse(await ok(desk.host, 'standings', { round: 1 }));
        assert.deepEqual(shown, record.rows.map((row) => row.participant), 'the order of the standings shown');
      },
    },
    {
      name: 'the rating report shown after a round\'s date',
      command: 'set_round_date',
      watched: ['rating_report'],
      change: (page) => typeDate(page, 1, '2026-03-07'),
      read: (page) => page.getByTestId('nav-report').click(),
      meanwhile: (page) => missingShown(page, 'RPT_ROUND_DATE_MISSING'),
      async check(page) {
        const { shown, reported } = await findings(page);
        assert.ok(!reported.includes('RPT_ROUND_DATE_MISSING'));
        assert.deepEqual(shown, reported, 'the findings shown');
      },
    },
    {
      name: 'the rating report shown after the coded time control',
      command: 'set_time_control_code',
      watched: ['rating_report'],
      screen: 'tournament',
      async change(page) {
        await page.waitForFunction(() => document.querySelector('[data-testid="report-input-time-control-code"]')?.disabled === false);
        await page.getByTestId('report-input-time-control-code').focus();
        await press(page, [...'5400+30', 'Enter']);
      },
      read: (page) => page.getByTestId('nav-report').click(),
      meanwhile: (page) => missingShown(page, 'RPT_TIME_CONTROL_CODE_MISSING'),
      async check(page) {
        const { shown, reported } = await findings(page);
        assert.ok(!reported.includes('RPT_TIME_CONTROL_CODE_MISSING'));
        assert.deepEqual(shown, reported, 'the findings shown');
      },
    },
    {
      name: 'the TRF file exported after the last result of the round',
      command: 'record_result',
      watched: ['export_trf'],
      change: (page, games) => typeResult(page, games[1], 'draw'),
      async read(page) {
        await desk.host.answerDialog({ path: path.join(desk.host.dataDir, 'change-order-page.trf') });
        await page.getByTestId('toolbar-export').click();
      },
      async check() {
        const file = path.join(desk.host.dataDir, 'change-order-now.trf');
        await desk.host.answerDialog({ path: file });
        await ok(desk.host, 'export_trf', { dialog: { filter: 'TRF', fileStem: 'tournament' } });
        assert.equal(readFileSync(path.join(desk.host.dataDir, 'change-order-page.trf'), 'utf8'), readFileSync(file, 'utf8'));
      },
    },
    {
      name: 'the document saved after the last result of the round',
      command: 'record_result',
      watched: ['save_document'],
      document: 'change-order-save.brenmoor',
      change: (page, games) => typeResult(page, games[1], 'draw'),
      read: (page) => page.getByTestId('toolbar-save').click(),
      async check(page, { file, mark }) {
        const view = await ok(desk.host, 'tournament');
        assert.deepEqual({ path: view.documentPath, unsaved: view.unsavedChanges }, { path: file, unsaved: false });
        assert.equal(plain(await page.getByTestId('document-status').textContent()), file);
        assert.equal(page.commands.slice(mark).filter((entry) => entry.name === 'save_document').length, 1, 'saves sent');
      },
    },
  ];
  for (const c of CASES) {
    it(`sees the change: ${c.name}`, async () => {
      const games = await roundOne({ skip: [1] });
      const file = c.document ? await saveAs(c.document) : null;
      const page = await deskPage();
      if (c.screen !== 'tournament') await roundsPage(page);
      const hold = await holdFirst(page, c.command, c.watched);
      const mark = page.commands.length;
      await c.change(page, games);
      await sentAndHeld(page, hold, c.command);
      await c.read(page);
      await sleep(SENT_AT_ONCE_MS);
      if (c.meanwhile) await c.meanwhile(page);
      hold.release();
      await quiet(page);
      await c.check(page, { file, mark });
      assert.ok(c.watched.every((name) => hold.later(name) > 0), `${c.watched.join(', ')} sent`);
      assert.deepEqual(hold.early(), [], 'commands sent before the change was answered');
      assert.equal(await bannerOf(page), null);
    });
  }
});

/** A file's bytes. */
const bytes = (file) => readFileSync(file, 'utf8');

describe('another tournament asked for while a change of the one shown is on its way', () => {
  // The tournament shown is saved in a file; a result typed (or the autosave that follows it) is
  // held on its way while the arbiter presses Open… or Import TRF….
  const SHOWING = [
    { name: 'Open…', button: 'toolbar-open', command: 'open_document' },
    { name: 'Import TRF…', button: 'toolbar-import', command: 'import_trf' },
  ];
  for (const c of SHOWING) {
    it(`${c.name} asks about the unsaved result typed just before, and declined leaves the tournament with it`, async () => {
      const games = await roundOne({ skip: [1] });
      const file = await saveAs(`change-order-question-${c.command}.brenmoor`);
      const page = await deskPage();
      await roundsPage(page);
      const questions = [];
      page.on('dialog', (question) => {
        questions.push(question.message());
        question.dismiss();
      });
      const dialogs = await desk.host.dialogs();
      const hold = await holdFirst(page, 'record_result', [c.command]);
      await typeResult(page, games[1], 'blackWins');
      await sentAndHeld(page, hold, 'record_result');
      await page.getByTestId(c.button).click();
      await sleep(SENT_AT_ONCE_MS);
      hold.release();
      await waitOn(page, 'the question or a file dialog', () => until(async () => questions.length > 0 || (await desk.host.dialogs()).open > dialogs.open));
      // A file dialog shown on the page's word would hold the session until answered.
      const shown = (await desk.host.dialogs()).open - dialogs.open;
      for (let i = 0; i < shown; i += 1) await desk.host.answerDialog({ cancel: true });
      await quiet(page);
      assert.equal(questions.length, 1, 'the question over unsaved changes');
      assert.equal(shown, 0, 'file dialogs shown');
      const view = await ok(desk.host, 'tournament');
      assert.deepEqual({ path: view.documentPath, unsaved: view.unsavedChanges }, { path: file, unsaved: true });
      assert.deepEqual((await ok(desk.host, 'games', { round: 1 })).map(stored), ['1-0', '0-1']);
      assert.deepEqual(hold.early(), []);
      assert.equal(await bannerOf(page), null);
    });
  }

  it('Open… pressed while the autosave is on its way: the save is taken first, nothing is asked, then the other document is opened', async () => {
    await field(desk.host, { players: 4, rounds: 3, name: 'Other Open' });
    const other = await saveAs('change-order-other.brenmoor');
    const games = await roundOne({ skip: [1] });
    const file = await saveAs('change-order-autosave.brenmoor');
    const before = bytes(file);
    const page = await deskPage();
    await roundsPage(page);
    const questions = [];
    page.on('dialog', (question) => {
      questions.push(question.message());
      question.accept();
    });
    const hold = await holdFirst(page, 'save_document', ['open_document']);
    await typeResult(page, games[1], 'blackWins');
    await waitOn(page, 'the autosave sent', () => until(() => hold.sent()));
    await desk.host.answerDialog({ path: other });
    await page.getByTestId('toolbar-open').click();
    await sleep(SENT_AT_ONCE_MS);
    hold.release();
    await waitOn(page, 'the other document', () => page.waitForFunction((name) => document.querySelector('[data-testid="document-status"]')?.textContent.includes(name), other));
    await quiet(page);
    assert.notEqual(bytes(file), before, 'the autosave wrote the document');
    assert.deepEqual(questions, [], 'asked about a document the autosave saved');
    const view = await ok(desk.host, 'tournament');
    assert.deepEqual({ path: view.documentPath, players: view.players.length }, { path: other, players: 4 });
    assert.deepEqual(hold.early(), []);
    assert.equal(await bannerOf(page), null);
    // The document holds the result: opened again, round 1 has it.
    await desk.host.answerDialog({ path: file });
    await ok(desk.host, 'open_document', { dialog: { filter: 'Brenmoor tournament', fileStem: 'tournament' } });
    assert.deepEqual((await ok(desk.host, 'games', { round: 1 })).map(stored), ['1-0', '0-1']);
  });
});

describe('a round of results typed quickly, then Pair', () => {
  it('keeps every result on its game, each slow on its way, and Pair pressed at once pairs with all of them', async () => {
    const boards = 6;
    const games = await roundOne({ players: 2 * boards, skip: Array.from({ length: boards }, (_, index) => index) });
    const plan = games.map((_, index) => ['whiteWins', 'blackWins', 'draw'][index % 3]);
    const page = await deskPage();
    await roundsPage(page);
    // Each result takes a while on its way, as on a busy machine: longer than the arbiter takes
    // to type the next.
    await page.route('**/ipc/record_result', async (route) => {
      await sleep(400);
      await route.continue();
    });
    await keyboardOn(page, games[0]);
    for (const kind of plan) await press(page, ['Enter', LETTERS[kind], 'Tab', 'Enter']);
    await page.getByTestId('pair').click();
    await quiet(page);
    await screenshot(page, 'change-order-typed-then-pair');
    const dialog = page.getByTestId('missing-results-dialog');
    assert.equal((await dialog.count()) > 0 ? plain(await dialog.textContent()) : null, null, 'the missing-results dialog');
    assert.equal(await page.getByTestId('pairing-status').getAttribute('data-status'), 'SUCCESS');
    assert.deepEqual((await ok(desk.host, 'games', { round: 1 })).map(stored), plan.map((kind) => POINTS[kind]));
    const shown = await page.getByTestId('games').locator('tbody [data-testid="result"]').allTextContents();
    assert.deepEqual(shown.map(plain), plan.map((kind) => SHOWN[kind]));
    assert.equal(page.commands.filter((entry) => entry.name === 'record_result').length, boards, 'results sent');
    assert.equal(await bannerOf(page), null);
  });
});
