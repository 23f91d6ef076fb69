// Closing the real window right after a change, again and again, while busy loops load the
// machine: no recorded change is ever lost. Run inside Xvfb (ctest starts it through in-xvfb.sh):
//
//   node window-close.mjs BRENMOOR ARTEFACTS [--trials N]
//
// QUORVANE_UI_TEST_HOST names ui_test_host, which makes the document: round 1 paired, with a game
// for each trial. openbox manages the display; brenmoor opens the document with the key log module
// (QUORVANE_KEY_LOG_MODULE), whose log tells when the page shows a result stored and the document
// saved, and through which the test opens round 1's games and puts the keyboard on the first
// game's Record (QUORVANE_PAGE_SCRIPTS). Then, for each trial (N, 10 unless given):
//
// 1. once the document shows no unsaved change, the trial's game gets a result (Enter on Record,
//    a letter, Tab, Enter); as soon as the page shows it stored, or 0.3 or 0.8 s later, Alt+F4
//    asks openbox to close the window (WM_DELETE_WINDOW); every third trial types Return right
//    after it, a key typed ahead;
// 2. the question "Unsaved changes" must come, the window staying: once it has settled on the
//    screen, Return (its default, Stay) or Escape answers it, after which the first key typed into
//    the window must reach the page, and the window must still be there once the page has taken
//    it; a key typed ahead that reached the page instead is undone by Escape.
//
// Afterwards the autosaved document must hold every trial's result. Last, a change, Alt+F4 and
// "Close without saving" (Alt+C): the window goes and brenmoor ends with status 0 (the page's
// autosave goes on while the question shows, so the change may be saved meanwhile). Pictures: ARTEFACTS/window-close-question.png (the question as it
// first shows) and window-close-end.png.

import assert from 'node:assert/strict';
import { copyFile, mkdir, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { field, ok, pairAndAccept } from '../../../ui/tests/support/rounds-desk.mjs';
import { startTestHost } from '../../../ui/tests/support/test-host.mjs';
import {
  click, deadline, dialogSettled, keyLogReader, keys, keysHandled, loadMachine, mainWindow, pageOf, run, running, runMain, startBrenmoor,
  startOpenbox, until, windowsNamed,
  removeWork,
} from './window-support.mjs';

const [brenmoor, artefacts, ...options] = process.argv.slice(2);
if (!brenmoor || !artefacts) {
  console.error('usage: node window-close.mjs BRENMOOR ARTEFACTS [--trials N]');
  process.exit(2);
}
const at = options.indexOf('--trials');
const TRIALS = at < 0 ? 10 : Number(options[at + 1]);
const end = deadline(900);
const left = () => Math.max(end - Date.now(), 1000);

const QUESTION = '^Unsaved changes$';
const LETTERS = ['d', 'b', 'w'];
const HELD = { d: 'DRAW/PLAYED DRAW/PLAYED', b: 'LOSS/PLAYED WIN/PLAYED', w: 'WIN/PLAYED LOSS/PLAYED' };
const SHOWN = { d: '½–½', b: '0–1', w: '1–0' };

/** The document: round 1 with at least `games` games; answers its games. */
async function makeDocument(file, games) {
  const host = await startTestHost();
  try {
    await field(host, { players: 2 * games, rounds: 3, name: 'Window Close' });
    const list = await pairAndAccept(host);
    await host.answerDialog({ path: file });
    await ok(host, 'save_document_as', { dialog: { filter: 'Brenmoor tournament', fileStem: 'tournament' } });
    return list;
  } finally {
    await host.stop();
  }
}

/** Round 1's results in the document: by game id, the two seats' outcomes, or null. */
async function held(file) {
  try {
    const document = JSON.parse(await readFile(file, 'utf8'));
    const round = document.snapshot.rounds.find((entry) => entry.number === 1);
    return new Map(round.encounters.map((encounter) => {
      const seats = Object.fromEntries((encounter.seats || []).map((seat) => [seat.role, seat.outcome]));
      const side = (outcome) => `${outcome?.nominal?.kind}/${outcome?.realization?.kind}`;
      return [encounter.id, seats.WHITE && seats.BLACK ? `${side(seats.WHITE)} ${side(seats.BLACK)}` : null];
    }));
  } catch {
    return null;
  }
}

async function main() {
  await mkdir(artefacts, { recursive: true });
  const work = await mkdtemp('/tmp/bc-');
  try {
    const template = path.join(work, 'round.brenmoor');
    const games = await makeDocument(template, Math.max(TRIALS + 1, 4));
    const document = path.join(work, 'c.brenmoor');
    await copyFile(template, document);
    await startOpenbox(work);
    // brenmoor on the document, round 1's games shown; again after a close that lost nothing.
    let launches = 0;
    let app;
    let env;
    let window;
    let page;
    let log;
    const since = async (from, test) => (await log.lines()).find((line) => line.at >= from && test(line)) ?? null;
    const saved = (line) => line.kind === 'status' && !line.rest.includes('unsaved') && line.rest.includes(document);
    const lastStatus = async () => (await log.lines()).filter((line) => line.kind === 'status').at(-1)?.rest ?? '';
    const launch = async () => {
      launches += 1;
      const keyLog = path.join(artefacts, `window-close-keys-${launches}.log`);
      await rm(keyLog, { force: true });
      const scripts = path.join(work, `page-${launches}.scripts`);
      await writeFile(scripts, '');
      process.env.QUORVANE_PAGE_SCRIPTS = scripts;
      ({ app, env } = await startBrenmoor(brenmoor, document, { work, keyLog, stderrFile: path.join(artefacts, `window-close-stderr-${launches}.txt`) }));
      log = keyLogReader(keyLog);
      page = pageOf(scripts, log, left);
      window = await mainWindow(app, env, left());
      await until('the page showing the document', async () => (await lastStatus()).includes(document) || null, left());
      await until('the Rounds screen', async () => (await page(click('nav-rounds'))) === 'clicked' || null, left(), 250);
      await until('the list of rounds', async () => (await page(click('round-entry-1'))) === 'clicked' || null, left(), 250);
      const record = `[data-testid="game-${games[0].id}"] [data-testid="edit-result"]`;
      await until('round 1\'s games', async () => (await page(`document.querySelector('${record}') ? 'shown' : 'missing'`)) === 'shown' || null, left(), 250);
    };
    await launch();
    // The window has the keyboard and the page the game's Record: a Shift reaches it there.
    const ready = async (game) => {
      await run('xdotool', ['windowactivate', '--sync', window], { env });
      const button = `[data-testid="game-${game.id}"] [data-testid="edit-result"]`;
      const focused = await page(`document.querySelector('${button}').focus()`);
      if (focused.startsWith('error:')) throw new Error(`game ${game.id}'s Record is not on the page (${focused})`);
      await until(`the keyboard on game ${game.id}'s Record`, async () => {
        const from = Date.now() - 50;
        await keys(env, ['shift'], 0);
        // Where the page took the Shift, once it has; a Shift that went elsewhere is typed again.
        const taken = await until('the page taking the Shift', () => since(from, (line) => (line.kind === 'key' || line.kind === 'dropped')
          && line.rest.startsWith('Shift ')), Math.min(left(), 10_000), 50).catch(() => null);
        return taken !== null && taken.kind === 'key' && taken.rest === `Shift game-${game.id}/edit-result` ? taken : null;
      }, left(), 0);
    };
    const stopLoad = loadMachine();
    const problems = [];
    let questions = 0;
    let closedSaved = 0;
    let pictured = false;
    try {
      for (let trial = 0; trial < TRIALS; trial += 1) {
        const game = games[trial];
        const letter = LETTERS[trial % LETTERS.length];
        if (trial > 0) await until('the document saved before the trial', async () => saved({ kind: 'status', rest: await lastStatus() }) || null, left());
        await ready(game);
        const typedAt = Date.now() - 50;
        await keys(env, ['Return', letter, 'Tab', 'Return'], 40);
        // The page shows the result stored (the row's own text) before the close.
        await until(`game ${game.id} shown stored`, () => since(typedAt, (line) => line.kind === 'row'
          && line.rest.startsWith(`game-${game.id} completed ${SHOWN[letter]}`)), left(), 50);
        await sleep([0, 300, 800][trial % 3]);
        const typedAhead = trial % 3 === 2;
        const closedAt = Date.now() - 50;
        await keys(env, typedAhead ? ['alt+F4', 'Return'] : ['alt+F4'], 0);
        const question = await until('the question or the window gone', async () => {
          if (!running(app)) return 'gone';
          return (await windowsNamed(QUESTION, env))[0] ?? null;
        }, left(), 50).catch((failure) => failure.message);
        if (question === 'gone') {
          // Closed with no question: only right when the page had saved everything meanwhile.
          const now = await held(document);
          const lost = games.slice(0, trial + 1).filter((game, index) => now?.get(game.id) !== HELD[LETTERS[index % LETTERS.length]]);
          if (lost.length > 0) {
            problems.push(`trial ${trial + 1}: the window closed with no question, games ${lost.map((game) => game.id).join(', ')} lost`);
            break;
          }
          closedSaved += 1;
          await launch();
          continue;
        }
        if (!/^\d+$/.test(question)) {
          problems.push(`trial ${trial + 1}: ${question}`);
          break;
        }
        questions += 1;
        if (!pictured) {
          pictured = true;
          await run('import', ['-window', 'root', path.join(artefacts, 'window-close-question.png')], { env });
        }
        // Answered once its buttons take keys: its first moments, counted from when it came on the
        // screen, are over.
        await dialogSettled(log, closedAt);
        await run('xdotool', ['windowactivate', '--sync', question], { env });
        await keys(env, [trial % 2 === 0 ? 'Return' : 'Escape'], 0);
        await until('the question to go', async () => (await windowsNamed(QUESTION, env)).length === 0 || null, left(), 100);
        // The first key typed into the window once the question has gone reaches the page. A key
        // the page left to the window (the Alt of Alt+F4 let go) went to the question, which held
        // the keyboard: it must not cost the page the next key.
        await run('xdotool', ['windowactivate', '--sync', window], { env });
        const firstAt = Date.now() - 50;
        await keys(env, ['shift'], 0);
        const first = await until('the first key after the question', () => since(firstAt, (line) => line.kind === 'key' && line.rest.startsWith('Shift')),
          Math.min(left(), 15_000), 100).catch(() => null);
        // The window must still be there once the page has taken that key: a close the answer had
        // begun would have reached the page before it.
        if (!running(app) || (await windowsNamed('^Brenmoor$', env)).length === 0) {
          problems.push(`trial ${trial + 1}: the window closed although Stay was chosen`);
          break;
        }
        if (first === null) problems.push(`trial ${trial + 1}: the first key typed after the question did not reach the page`);
        if (typedAhead) {
          // A key that reached the page before the question: the editor it opened is closed. A key
          // typed while the question goes away can miss the window, so Escape is typed until the
          // page shows no editor.
          await run('xdotool', ['windowactivate', '--sync', window], { env });
          await until('the editor the key typed ahead opened closed', async () => {
            if (await page(`!!document.querySelector('[data-testid="result-kind"]')`) !== 'true') return true;
            const escapedAt = Date.now() - 50;
            await keys(env, ['Escape'], 0);
            await keysHandled(log, escapedAt, Math.min(left(), 15_000), 1);
            return null;
          }, left(), 0);
        }
      }

      // Every trial's result in the autosaved document.
      const done = games.slice(0, TRIALS).map((game, index) => [game.id, HELD[LETTERS[index % LETTERS.length]]]);
      let last = null;
      const allHeld = await until('the document holding every trial\'s result', async () => {
        last = await held(document);
        return last && done.every(([id, kind]) => last.get(id) === kind);
      }, Math.min(left(), 60_000), 250).catch(() => false);
      if (!allHeld) {
        for (const [index, [id, kind]] of done.entries()) {
          if (last?.get(id) !== kind) problems.push(`trial ${index + 1}: game ${id} holds ${last?.get(id) ?? 'no result'}, not ${kind}`);
        }
      }
      await run('import', ['-window', 'root', path.join(artefacts, 'window-close-end.png')], { env });

      // "Close without saving" closes; the change goes with it.
      if (problems.length === 0 && running(app)) {
        const game = games[TRIALS];
        await ready(game);
        const typedAt = Date.now() - 50;
        await keys(env, ['Return', 'd', 'Tab', 'Return'], 40);
        await until(`game ${game.id} shown stored`, () => since(typedAt, (line) => line.kind === 'row'
          && line.rest.startsWith(`game-${game.id} completed`)), left(), 50);
        const closedAt = Date.now() - 50;
        await keys(env, ['alt+F4'], 0);
        const question = await until('the last question', async () => (await windowsNamed(QUESTION, env))[0] ?? null, left(), 50);
        await dialogSettled(log, closedAt);
        await run('xdotool', ['windowactivate', '--sync', question], { env });
        await keys(env, ['alt+c'], 0);
        await until('brenmoor to end after "Close without saving"', () => !running(app), left(), 100);
        assert.equal(app.exitCode, 0, 'brenmoor\'s status after closing');
      }
    } finally {
      stopLoad();
    }
    console.log(`${TRIALS} closes right after a change under load: ${questions} questions, ${closedSaved} closed once the `
      + `autosave had saved everything, ${problems.length} problems`);
    if (problems.length > 0) {
      console.error(`FAILED:\n${problems.join('\n')}\nthe key logs: ${artefacts}/window-close-keys-*.log`);
      return 1;
    }
    return 0;
  } finally {
    await removeWork(work);
  }
}

runMain(main);
