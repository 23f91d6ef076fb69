// Results typed from the keyboard on the Rounds screen as an arbiter types a pile of scoresheets,
// against the real commands: for each game Enter on its Record button, a letter for the result
// ("w" White wins, "b" Black wins, "d" a draw, or none for the White win the choice starts with),
// Tab, and Enter on Save; after every fourth game a correction of the game just saved (Shift+Tab
// back to it, Enter, a letter, Tab, Enter), a fixed time between two keys. The tournament is saved
// in a document of its own, so the autosave runs while the results are typed. Every game must end
// up holding the result typed for it, whatever the pace. Needs QUORVANE_UI_TEST_HOST (ctest sets it).

import assert from 'node:assert/strict';
import { setTimeout as sleep } from 'node:timers/promises';
import { after, before, describe, it } from 'node:test';
import { keysTaken, launchBrowser, screenshot } from '../support/browser.mjs';
import { RESULT_LETTERS as LETTERS, field, finalKind, ok, openRounds, pairAndAccept, plain, scoresheets, waitText } from '../support/rounds-desk.mjs';
import { startTestHost } from '../support/test-host.mjs';
import { timeLeft } from '../support/time-limit.mjs';

let host;
let browser;

before(async () => {
  host = await startTestHost();
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await host?.stop();
});

const KEYS = { whiteWins: [], blackWins: ['b'], draw: ['d'] };
const SHOWN = { whiteWins: '1–0 (played/played)', blackWins: '0–1 (played/played)', draw: '½–½ (played/played)' };
const POINTS = { whiteWins: '1-0', blackWins: '0-1', draw: '1/2-1/2' };

/** A tournament of `boards` games in round 1, saved as a document so that the autosave runs. */
async function savedRound(boards, name) {
  await field(host, { players: 2 * boards, rounds: 3 });
  const games = await pairAndAccept(host);
  assert.equal(games.length, boards);
  await host.answerDialog({ path: `${host.dataDir}/${name}.brenmoor` });
  await ok(host, 'save_document_as', { dialog: { filter: 'Brenmoor tournament', fileStem: 'tournament' } });
  return games;
}

/** The Rounds screen at 1100 × 760 with round 1's games shown and the first game's Record focused. */
async function openGames(games) {
  const page = await openRounds(browser, host, { height: 760 });
  await waitText(page.getByTestId('load-games'), 'Show round 1\'s games');
  await page.getByTestId('load-games').click();
  const first = page.getByTestId(`game-${games[0].id}`).getByTestId('edit-result');
  await page.waitForFunction((testId) => {
    const button = document.querySelector(`[data-testid="${testId}"] [data-testid="edit-result"]`);
    return button !== null && !button.disabled;
  }, `game-${games[0].id}`);
  await first.focus();
  return page;
}

/** Presses `keys`, `pace` ms after each. */
async function press(page, keys, pace) {
  for (const key of keys) {
    await page.keyboard.press(key);
    await sleep(pace);
  }
}

/** Types one game's keys, `pace` ms after each; `midway()` runs once the result is chosen. */
async function typeGame(page, kind, pace, midway = async () => {}) {
  for (const key of ['Enter', ...KEYS[kind], 'Tab', 'Enter']) {
    await page.keyboard.press(key);
    await sleep(pace);
    if (key === 'Tab') await midway();
  }
}

/** Until every result sent has been answered and shown, and no command is under way. */
async function settled(page) {
  const deadline = Date.now() + 60_000;
  while (Date.now() < deadline) {
    const sending = await page.locator('[data-sending="true"]').count();
    if (sending === 0 && page.pending === 0) return;
    await sleep(50);
  }
  assert.fail(`results still waiting for their answers (${page.pending} commands under way)`);
}

const resultsSent = (page) => page.sent.filter((command) => command.name === 'record_result' || command.name === 'correct_result');
const stored = (game) => `${game.whiteResult?.points}-${game.blackResult?.points}`;
const focusedTestId = (page) => page.evaluate(() => {
  const element = document.activeElement;
  const game = element.closest('[data-testid^="game-"]');
  return `${game ? `${game.dataset.testid} ` : ''}${element.dataset.testid || element.tagName}`;
});

/**
 * The number of saves sent and the document's status once the page has sent two saves, is waiting
 * for nothing and shows the document saved, or when the time is up.
 */
async function savedTwice(page, file) {
  const saves = () => page.sent.filter((command) => command.name === 'save_document').length;
  const status = async () => plain(await page.getByTestId('document-status').textContent());
  const deadline = Date.now() + timeLeft();
  while (Date.now() < deadline && !(saves() === 2 && page.pending === 0 && (await status()) === file)) await sleep(50);
  return [saves(), await status()];
}

describe('results typed from the keyboard', () => {
  for (const pace of [30, 400]) {
    it(`keeps a round of 60 boards typed at ${pace} ms a key with a correction after every fourth, the autosave running meanwhile, each result on its own game`, async () => {
      const games = await savedRound(60, `keyboard-${pace}`);
      const sheets = scoresheets(games.length, pace);
      const page = await openGames(games);
      const from = page.sent.length;
      for (const [index, sheet] of sheets.entries()) {
        await press(page, ['Enter', ...(sheet.letter ? [sheet.letter] : []), 'Tab'], pace);
        // The screen photographed during entry: a game's editor open, the results before it.
        if (index === 30) await screenshot(page, `results-keyboard-entry-${pace}ms`);
        await press(page, ['Enter'], pace);
        if (sheet.correction === null) continue;
        // Back to the game just saved, whose result may still be on its way; after the last game
        // the keyboard is on that game's own Correct.
        await press(page, [...(index + 1 < sheets.length ? ['Shift+Tab'] : []), 'Enter', sheet.correction, 'Tab', 'Enter'], pace);
      }
      const typedUntil = page.sent.length;
      await settled(page);

      // The autosave ran while the results were typed.
      const autosaves = page.sent.slice(from, typedUntil).filter((command) => command.name === 'save_document').length;
      assert.ok(autosaves >= 2, `${autosaves} autosaves while typing`);
      // For each game the result typed for it, and its correction after it; each stored and shown
      // on its game.
      const expected = [];
      for (const [index, sheet] of sheets.entries()) {
        expected.push(['record_result', games[index].id, sheet.kind]);
        if (sheet.correction !== null) expected.push(['correct_result', games[index].id, LETTERS[sheet.correction]]);
      }
      assert.deepEqual(resultsSent(page).map((command) => [command.name, command.args.input.game, command.args.input.result.kind]), expected);
      assert.deepEqual((await ok(host, 'games', { round: 1 })).map(stored), sheets.map((sheet) => POINTS[finalKind(sheet)]));
      const shown = await page.getByTestId('games').locator('tbody [data-testid="result"]').allTextContents();
      assert.deepEqual(shown.map(plain), sheets.map((sheet) => SHOWN[finalKind(sheet)]));
      // The keyboard waits on the last game, on its Correct button.
      assert.equal(await focusedTestId(page), `game-${games.at(-1).id} edit-result`);
      assert.equal(await page.getByTestId('error-banner').count(), 0);
      assert.deepEqual(page.problems, []);
      await page.context().close();
    });
  }

  it('corrects a game right after its save, before its result is answered: the correction follows it, the next game keeps its own', async () => {
    const games = await savedRound(3, 'right-after');
    const page = await openGames(games);
    // The second game's result is answered only once the arbiter has typed its correction and
    // the third game.
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    await page.route('**/ipc/record_result', async (route) => {
      if (JSON.parse(route.request().postData()).input.game === games[1].id) await held;
      await route.continue();
    });
    await press(page, ['Enter', 'b', 'Tab', 'Enter', 'Enter', 'w', 'Tab', 'Enter', 'Shift+Tab'], 30);
    assert.equal(await focusedTestId(page), `game-${games[1].id} edit-result`);
    assert.equal(plain(await page.getByTestId(`game-${games[1].id}`).getByTestId('edit-result').textContent()), 'Correct');
    await press(page, ['Enter'], 30);
    // The correction opens on the result just sent.
    assert.equal(await page.getByTestId(`game-${games[1].id}`).getByTestId('result-kind').inputValue(), 'whiteWins');
    await press(page, ['d', 'Tab', 'Enter'], 30);
    assert.equal(await focusedTestId(page), `game-${games[2].id} edit-result`);
    await press(page, ['Enter', 'b', 'Tab', 'Enter'], 30);
    // Nothing after the held result is sent before its answer.
    await sleep(300);
    assert.deepEqual(resultsSent(page).map((command) => command.args.input.game), [games[0].id, games[1].id]);
    release();
    await settled(page);
    assert.deepEqual(resultsSent(page).map((command) => [command.name, command.args.input.game, command.args.input.result.kind]), [
      ['record_result', games[0].id, 'blackWins'],
      ['record_result', games[1].id, 'whiteWins'],
      ['correct_result', games[1].id, 'draw'],
      ['record_result', games[2].id, 'blackWins'],
    ]);
    assert.deepEqual((await ok(host, 'games', { round: 1 })).map(stored), ['0-1', '1/2-1/2', '0-1']);
    assert.equal(await page.getByTestId('error-banner').count(), 0);
    assert.deepEqual(page.problems, []);
    await page.context().close();
  });

  it('opens again a result refused after the keyboard went on, beside its refusal, and the keys that follow stay on their own games', async () => {
    const games = await savedRound(6, 'refused');
    const plan = ['blackWins', 'draw', 'whiteWins', 'blackWins', 'draw', 'blackWins'];
    const page = await openGames(games);
    // Game 3 is given a result elsewhere while the page's recording of it is on its way, which
    // is then refused; the refusal comes back once the arbiter has started on game 4.
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    await page.route('**/ipc/record_result', async (route) => {
      if (JSON.parse(route.request().postData()).input.game === games[2].id) {
        await held;
        await ok(host, 'record_result', { input: { game: games[2].id, result: { kind: 'draw' } } });
      }
      await route.continue();
    });
    for (const kind of plan.slice(0, 3)) await typeGame(page, kind, 30);
    await page.keyboard.press('Enter');
    await page.keyboard.press('b');
    release();
    const refused = page.getByTestId(`game-${games[2].id}`);
    await waitText(refused.getByTestId('result-refusal'), `Game ${games[2].id} already has a result.`);
    await sleep(30);
    await page.keyboard.press('Tab');
    await sleep(30);
    await page.keyboard.press('Enter');
    await sleep(30);
    for (const kind of plan.slice(4)) await typeGame(page, kind, 30);
    await settled(page);

    // Game 3 keeps the result given elsewhere; its row is open with the arbiter's choice and the
    // refusal beside it, the banner shows the refusal, and every other game has its own result.
    assert.deepEqual((await ok(host, 'games', { round: 1 })).map(stored), plan.map((kind, index) => POINTS[index === 2 ? 'draw' : kind]));
    assert.deepEqual(resultsSent(page).map((command) => command.args.input.game), games.map((game) => game.id));
    assert.equal(await refused.getByTestId('result-kind').inputValue(), 'whiteWins');
    assert.equal(await page.getByTestId('error-code').textContent(), 'APP_RESULT_ALREADY_RECORDED');
    assert.equal(await page.locator('[data-testid^="game-"] [data-testid="save-result"]').count(), 1);

    // Escape closes the reopened row's editor as Cancel does: nothing sent, the keyboard on the
    // row's button, which corrects the result now shown.
    await refused.getByTestId('result-kind').focus();
    const before = page.sent.length;
    await page.keyboard.press('Escape');
    await waitText(refused.getByTestId('result'), SHOWN.draw);
    assert.equal(await focusedTestId(page), `game-${games[2].id} edit-result`);
    assert.equal(plain(await refused.getByTestId('edit-result').textContent()), 'Correct');
    // The autosave of the changes before may fire meanwhile; Escape itself sends nothing.
    assert.deepEqual(page.sent.slice(before).filter((command) => command.name !== 'save_document'), []);
    assert.deepEqual(page.problems, []);
    await page.context().close();
  });

  it('records a result typed while the autosave is on its way after the save, shows the document unsaved and saves it again', async () => {
    const games = await savedRound(2, 'late-save');
    const file = `${host.dataDir}/late-save.brenmoor`;
    const page = await openGames(games);
    // The first autosave reaches the native side at once; its answer (saved, without game 2's
    // result) is held back while game 2's result is typed.
    let saved;
    const savedNatively = new Promise((resolve) => { saved = resolve; });
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    await page.route('**/ipc/save_document', async (route) => {
      const response = await route.fetch();
      saved();
      await held;
      await route.fulfill({ response });
    }, { times: 1 });
    await typeGame(page, 'draw', 30);
    await savedNatively;
    const results = () => page.sent.filter((command) => command.name === 'record_result').length;
    await typeGame(page, 'blackWins', 30);
    // The keyboard went on; the result waits for the save before it, however long.
    assert.equal(await focusedTestId(page), `game-${games[1].id} edit-result`);
    await sleep(300);
    assert.equal(results(), 1, 'the result was sent before the save on its way was answered');
    const recorded = page.waitForResponse((response) => response.url().endsWith('/ipc/record_result'));
    release();
    await recorded;
    await waitText(page.getByTestId(`game-${games[1].id}`).getByTestId('result'), SHOWN.blackWins);
    await waitText(page.getByTestId('document-status'), `${file} (unsaved changes)`);
    // Saved again by the autosave, game 2's result with it.
    assert.deepEqual(await savedTwice(page, file), [2, file]);
    assert.deepEqual(page.problems, []);
    await page.context().close();
  });

  it('saves again when the autosave is answered together with a later result, the document never drawn saved between', async () => {
    const games = await savedRound(2, 'drawn-together');
    const file = `${host.dataDir}/drawn-together.brenmoor`;
    const page = await openGames(games);
    // The first autosave's answer as the page draws it when a later result's answer is drawn
    // with it: the document still has unsaved changes. Only a save armed after it saves them.
    await page.route('**/ipc/save_document', async (route) => {
      const response = await route.fetch();
      const body = (await response.text()).replaceAll('"unsavedChanges":false', '"unsavedChanges":true');
      assert.ok(body.includes('"unsavedChanges":true'), body.slice(0, 200));
      await route.fulfill({ response, body });
    }, { times: 1 });
    await typeGame(page, 'draw', 30);
    assert.deepEqual(await savedTwice(page, file), [2, file]);
    assert.deepEqual(page.problems, []);
    await page.context().close();
  });

  it('reads the round\'s lists again once for a burst of results typed ahead, not once for each, and not for a save', async () => {
    const games = await savedRound(6, 'burst');
    const page = await openGames(games);
    // The first result is answered only once the five others have been typed behind it.
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    await page.route('**/ipc/record_result', async (route) => {
      if (JSON.parse(route.request().postData()).input.game === games[0].id) await held;
      await route.continue();
    }, { times: 1 });
    const from = page.sent.length;
    const kinds = ['draw', 'blackWins', 'whiteWins', 'draw', 'blackWins', 'whiteWins'];
    for (const kind of kinds) await typeGame(page, kind, 30);
    release();
    await settled(page);
    // Every game shows its result as stored, read by the one list loaded after the last answer;
    // then the autosave, whose answer asks for nothing again.
    for (const [index, kind] of kinds.entries()) await waitText(page.getByTestId(`game-${games[index].id}`).getByTestId('result'), SHOWN[kind]);
    const file = `${host.dataDir}/burst.brenmoor`;
    await waitText(page.getByTestId('document-status'), file);
    await sleep(300);
    const count = (name) => page.sent.slice(from).filter((command) => command.name === name).length;
    assert.equal(count('record_result'), kinds.length);
    assert.deepEqual(['games', 'round_statuses', 'round_history', 'publication_settings', 'report_inputs'].map((name) => [name, count(name)]),
      [['games', 1], ['round_statuses', 1], ['round_history', 1], ['publication_settings', 1], ['report_inputs', 0]]);
    assert.ok(count('save_document') >= 1);
    assert.deepEqual(page.problems, []);
    await page.context().close();
  });

  it('opens and closes a game\'s editor in its own row\'s height: no other row moves', async () => {
    const games = await savedRound(4, 'in-place');
    const page = await openGames(games);
    // Each row's top and bottom, from the top of the page (the focus may scroll it).
    const tops = () => page.evaluate(() => [...document.querySelectorAll('[data-testid="games"] tbody > tr')]
      .map((row) => row.getBoundingClientRect()).map((box) => [box.top + window.scrollY, box.bottom + window.scrollY]));
    const before = await tops();
    await page.getByTestId(`game-${games[1].id}`).getByTestId('edit-result').focus();
    await page.keyboard.press('Enter');
    assert.equal(await focusedTestId(page), `game-${games[1].id} result-kind`);
    await screenshot(page, 'results-editor-in-place');
    assert.deepEqual(await tops(), before);
    await press(page, ['d', 'Tab', 'Enter'], 30);
    assert.equal(await focusedTestId(page), `game-${games[2].id} edit-result`);
    assert.deepEqual(await tops(), before);
    await settled(page);
    assert.deepEqual(page.problems, []);
    await page.context().close();
  });

  it('drops the keys typed while the arbiter\'s own command runs: nothing is pressed then or later', async () => {
    const games = await savedRound(4, 'own-command');
    const page = await openGames(games);
    // The games shown again by their button, answered only after a burst of keys that, carried
    // out from the top of the page, would go through the toolbar and the navigation.
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    await page.route('**/ipc/games', async (route) => { await held; await route.continue(); }, { times: 1 });
    await page.getByTestId('load-games').focus();
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.activeElement === document.body);
    const from = page.sent.length;
    for (const key of ['Enter', 'Tab', 'Enter', 'Tab', 'Tab', 'Enter', 'd', ' ', 'Tab', 'Enter']) {
      await page.keyboard.press(key);
      await sleep(30);
    }
    release();
    await page.waitForFunction(() => document.activeElement.dataset.testid === 'load-games')
      .catch(async () => assert.fail(`the focus back on the games button, found ${await focusedTestId(page)}`));
    await sleep(300);
    assert.deepEqual(page.sent.slice(from).map((command) => command.name), []);
    assert.equal(await page.locator('main').getAttribute('data-screen'), 'rounds');
    assert.equal(await page.locator('[data-testid^="game-"] [data-testid="save-result"]').count(), 0);
    assert.equal(await page.getByTestId('error-banner').count(), 0);
    assert.deepEqual(page.problems, []);
    await page.context().close();
  });
});

describe('the result editor from the keyboard', () => {
  it('opens a correction on the stored result: its kind, the colour that wins and the awards', async () => {
    const award = (numerator, denominator, nominal) => ({ points: { numerator, denominator }, nominal });
    // Each result recorded, and what the correction opens on: kind, colour, White's and Black's award.
    const cases = [
      [{ kind: 'whiteWins' }, ['whiteWins']],
      [{ kind: 'blackWins' }, ['blackWins']],
      [{ kind: 'draw' }, ['draw']],
      [{ kind: 'bothLose' }, ['bothLose']],
      [{ kind: 'whiteDrawBlackLoss' }, ['whiteDrawBlackLoss']],
      [{ kind: 'whiteLossBlackDraw' }, ['whiteLossBlackDraw']],
      [{ kind: 'forfeitWin', colour: 'white' }, ['forfeitWin', 'white']],
      [{ kind: 'forfeitWin', colour: 'black' }, ['forfeitWin', 'black']],
      [{ kind: 'withdrawalForfeit', colour: 'white' }, ['withdrawalForfeit', 'white']],
      [{ kind: 'withdrawalForfeit', colour: 'black' }, ['withdrawalForfeit', 'black']],
      [{ kind: 'doubleForfeit' }, ['doubleForfeit']],
      [{ kind: 'unplayed', white: award(1, 1, 'win'), black: award(1, 2, 'loss') }, ['unplayed', null, '1', '1/2']],
    ];
    const games = await savedRound(cases.length, 'stored');
    for (const [index, [result]] of cases.entries()) {
      // A forfeit by withdrawal is recorded against a player who has withdrawn.
      if (result.kind === 'withdrawalForfeit') {
        await ok(host, 'withdraw_player', { player: (result.colour === 'white' ? games[index].black : games[index].white).id });
      }
      await ok(host, 'record_result', { input: { game: games[index].id, result } });
    }
    const page = await openGames(games);
    for (const [index, [result, [kind, colour = null, white = null, black = null]]] of cases.entries()) {
      const row = page.getByTestId(`game-${games[index].id}`);
      await row.getByTestId('edit-result').focus();
      // Put on the row's Correct by the test, not by a key of the arbiter's (Tab or an arrow, which
      // end the hold of the Enter before): Enter once the page takes it again.
      await keysTaken(page);
      await page.keyboard.press('Enter');
      const opened = {
        kind: await row.getByTestId('result-kind').inputValue(),
        colour: (await row.getByTestId('result-colour').count()) === 1 ? await row.getByTestId('result-colour').inputValue() : null,
        white: (await row.getByTestId('result-white-points').count()) === 1 ? await row.getByTestId('result-white-points').inputValue() : null,
        black: (await row.getByTestId('result-black-points').count()) === 1 ? await row.getByTestId('result-black-points').inputValue() : null,
      };
      assert.deepEqual(opened, { kind, colour, white, black }, JSON.stringify(result));
      assert.equal(await focusedTestId(page), `game-${games[index].id} result-kind`);
      await page.keyboard.press('Escape');
    }
    // Correct, Tab, Enter keeps a stored draw a draw.
    await page.getByTestId(`game-${games[2].id}`).getByTestId('edit-result').focus();
    await keysTaken(page);
    await press(page, ['Enter', 'Tab', 'Enter'], 30);
    await settled(page);
    assert.deepEqual(resultsSent(page).map((command) => [command.name, command.args]), [['correct_result', { input: { game: games[2].id, result: { kind: 'draw' } } }]]);
    assert.equal(stored((await ok(host, 'games', { round: 1 }))[2]), '1/2-1/2');
    // Record still opens on White wins.
    await ok(host, 'correct_result', { input: { game: games[0].id, result: { kind: 'adjourned' } } });
    await page.getByTestId('load-games').click();
    await waitText(page.getByTestId(`game-${games[0].id}`).getByTestId('edit-result'), 'Record');
    await page.getByTestId(`game-${games[0].id}`).getByTestId('edit-result').click();
    assert.equal(await page.getByTestId(`game-${games[0].id}`).getByTestId('result-kind').inputValue(), 'whiteWins');
    assert.deepEqual(page.problems, []);
    await page.context().close();
  });

  it('moves the keyboard through an open editor from the Tab key itself, even where the engine does not carry the key out', async () => {
    // The window's engine was seen to leave the focus on the result choice after a Tab had
    // reached it, while the answers of the results before were on their way. A key dispatched by
    // the page has no default action at all: it moves the focus only where the editor moves it.
    // For each kind chosen by the arrows from White wins, the editor's controls in Tab's order.
    const cases = [
      [0, ['result-kind', 'save-result', 'cancel-result']],
      [6, ['result-kind', 'result-colour', 'save-result', 'cancel-result']],
      [9, ['result-kind', 'result-white-points', 'result-black-points', 'save-result', 'cancel-result']],
    ];
    const games = await savedRound(cases.length + 1, 'tab-itself');
    const page = await openGames(games);
    // The first game's result is answered only once every editor has been gone through.
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    await page.route('**/ipc/record_result', async (route) => {
      await held;
      await route.continue();
    }, { times: 1 });
    await typeGame(page, 'draw', 30);
    /** A Tab (Shift+Tab when `back`) dispatched on the focused control: whether the editor took it, and where the focus is then. */
    const tab = async (back) => {
      const taken = await page.evaluate((shiftKey) => !document.activeElement.dispatchEvent(new KeyboardEvent('keydown', {
        key: 'Tab', code: 'Tab', shiftKey, bubbles: true, cancelable: true,
      })), back);
      return [taken, await focusedTestId(page)];
    };
    for (const [index, [downs, controls]] of cases.entries()) {
      const game = `game-${games[index + 1].id}`;
      await press(page, ['Enter', ...Array(downs).fill('ArrowDown')], 30);
      assert.equal(await focusedTestId(page), `${game} result-kind`);
      for (const control of controls.slice(1)) assert.deepEqual(await tab(false), [true, `${game} ${control}`]);
      // From the last control the key goes on as the page's own, and from the first back.
      assert.deepEqual(await tab(false), [false, `${game} cancel-result`]);
      for (const control of controls.slice(0, -1).reverse()) assert.deepEqual(await tab(true), [true, `${game} ${control}`]);
      assert.deepEqual(await tab(true), [false, `${game} result-kind`]);
      await page.keyboard.press('Escape');
      await page.getByTestId(`game-${games[index + 2]?.id ?? games[1].id}`).getByTestId('edit-result').focus();
    }
    release();
    await settled(page);
    assert.deepEqual(resultsSent(page).map((command) => [command.args.input.game, command.args.input.result.kind]), [[games[0].id, 'draw']]);
    assert.deepEqual(page.problems, []);
    await page.context().close();
  });

  it('chooses White wins, Black wins and Draw by w, b and d whatever the list shows, and the other kinds by the arrows; Enter and Space leave the choice', async () => {
    // The keys typed on the result list after Record, and the result then saved by Tab, Enter.
    const cases = [
      [['w'], 'whiteWins'],
      [['w', 'w'], 'whiteWins'],
      [['b', 'b'], 'blackWins'],
      [['d', 'd'], 'draw'],
      [['d', 'w'], 'whiteWins'],
      [['b', 'd', 'b'], 'blackWins'],
      [['D'], 'draw'],
      [['ArrowDown', 'ArrowDown', 'ArrowDown'], 'bothLose'],
      [['d', 'ArrowDown', 'ArrowDown'], 'whiteDrawBlackLoss'],
      [['ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown'], 'adjourned'],
      [['ArrowUp', 'b', 'ArrowUp', 'ArrowUp'], 'whiteWins'],
      [['ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'w'], 'whiteWins'],
      [['d', 'Enter', ' '], 'draw'],
    ];
    const games = await savedRound(cases.length, 'letters');
    const page = await openGames(games);
    for (const [index, [keys, kind]] of cases.entries()) {
      const row = page.getByTestId(`game-${games[index].id}`);
      await press(page, ['Enter', ...keys], 30);
      assert.equal(await row.getByTestId('result-kind').inputValue(), kind, keys.join(' '));
      assert.equal(await focusedTestId(page), `game-${games[index].id} result-kind`);
      await press(page, ['Tab', 'Enter'], 30);
    }
    await settled(page);
    assert.deepEqual(resultsSent(page).map((command) => [command.name, command.args.input.result.kind]), cases.map(([, kind]) => ['record_result', kind]));
    // On the colour of a forfeit the letters choose White and Black.
    const row = page.getByTestId(`game-${games[0].id}`);
    await row.getByTestId('edit-result').focus();
    await press(page, ['Enter', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'Tab', 'b', 'Enter'], 30);
    assert.equal(await row.getByTestId('result-kind').inputValue(), 'forfeitWin');
    assert.equal(await row.getByTestId('result-colour').inputValue(), 'black');
    assert.equal(await focusedTestId(page), `game-${games[0].id} result-colour`);
    await press(page, ['w', 'w'], 30);
    assert.equal(await row.getByTestId('result-colour').inputValue(), 'white');
    assert.equal(await page.getByTestId('error-banner').count(), 0);
    assert.deepEqual(page.problems, []);
    await page.context().close();
  });
});
