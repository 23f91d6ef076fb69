// The shell and the Tournament screen in Chromium against the real native commands (ui_test_host):
// start-up, the toolbar and its status, the autosave on the page clock, the unsaved-changes guard,
// the banners, About, the new-tournament form, the information editor, the report inputs, the
// players table and its forms; the dialog frame and the go-there search on a probe page.
// Needs QUORVANE_UI_TEST_HOST (ctest sets it).

import assert from 'node:assert/strict';
import { mkdir, mkdtemp, readFile, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import * as esbuild from 'esbuild';
import { UI_ROOT, keysTaken, launchBrowser } from '../support/browser.mjs';
import { startTestHost } from '../support/test-host.mjs';
import { until } from '../support/time-limit.mjs';
import { addPlayer, createTournament, holdBack, lastSent, openApp, reply, sentNames } from '../support/uishell-app.mjs';

let browser;
let work;
const hosts = [];

before(async () => {
  browser = await launchBrowser();
  work = await mkdtemp(path.join(tmpdir(), 'brenmoor-uishell-'));
});

after(async () => {
  await browser?.close();
  for (const host of hosts) await host.stop();
});

async function freshHost(options) {
  const host = await startTestHost(options);
  hosts.push(host);
  return host;
}

/** Text without the isolation marks around formatted arguments. */
const plain = (text) => text.replace(/[\u2068\u2069]/g, '');
const text = async (locator) => plain(await locator.textContent());
/** The header's height at window widths from 640 to 1400 pixels; the window is left at its own size. */
async function headerHeights(page) {
  const own = page.viewportSize();
  const heights = [];
  for (let width = 640; width <= 1400; width += 20) {
    await page.setViewportSize({ width, height: own.height });
    heights.push(await page.locator('header.app-header').evaluate((header) => header.getBoundingClientRect().height));
  }
  await page.setViewportSize(own);
  return heights;
}
const NAV = ['Tournament', 'Rounds', 'Standings', 'Rating report', 'Print', 'Publish', 'Help', 'About'];

describe('start-up and the frame', () => {
  it('starts with the engine line connecting, the toolbar waiting, then eight screens and an empty desk', async () => {
    const host = await freshHost();
    const engine = holdBack();
    const page = await openApp(browser, host, { routes: { engine_info: engine.handler }, waitForEngine: false });
    const status = page.getByTestId('engine-status');
    await status.waitFor();
    assert.equal(await status.getAttribute('data-engine'), 'loading');
    assert.equal(await status.textContent(), 'Engine: connecting…');
    assert.equal(await page.getByTestId('toolbar-open').isDisabled(), true);
    assert.equal(await page.getByTestId('toolbar-import').isDisabled(), true);
    engine.release();
    await page.locator('[data-engine="native"]').waitFor();
    assert.equal(await status.textContent(), 'Engine: built in');
    await page.waitForFunction(() => !document.querySelector('[data-testid="toolbar-open"]').disabled);
    assert.deepEqual(await page.locator('nav.main-nav button').allTextContents(), NAV);
    assert.equal(await page.locator('nav.main-nav button[aria-current="page"]').textContent(), 'Tournament');
    // No document: Open… and Import TRF… only, no recent files, no status.
    assert.deepEqual(await page.getByTestId('document-toolbar').locator('button, select').allTextContents(), ['Open…', 'Import TRF…']);
    assert.equal(await page.getByTestId('document-status').count(), 0);
    await page.getByTestId('new-tournament-form').waitFor();
    assert.deepEqual(sentNames(page).filter((name) => ['engine_info', 'tournament', 'restored_notices'].includes(name)), ['engine_info', 'tournament', 'restored_notices']);
    assert.ok(sentNames(page).includes('recent_documents'));
    // The menu labels: 21 texts in the current language.
    const labels = lastSent(page, 'set_menu_labels').labels;
    assert.equal(Object.keys(labels).length, 21);
    assert.equal(labels.about, 'About Brenmoor');
    assert.equal(labels.fullScreen, 'Enter Full Screen');
    assert.equal(await page.evaluate(() => [document.documentElement.lang, document.documentElement.dir].join()), 'en,ltr');
    // Each screen is reached by its button; About shows the version, the texts and what is missing.
    await page.getByRole('button', { name: 'About', exact: true }).click();
    assert.equal(await page.getByTestId('about-version').textContent(), '0.1.0');
    assert.match(await text(page.getByTestId('about-texts')), /^[0-9a-f]{12} \([0-9a-f]{12}\)$/);
    await page.getByTestId('about-licence-missing').waitFor();
    assert.equal(
      await page.getByTestId('about-licence-missing').textContent(),
      'The licence is not part of this build; the installer carries it and installs it next to the program.',
    );
    await page.getByTestId('about-notices-show').click();
    await page.getByTestId('about-notices-missing').waitFor();
    assert.equal(await page.getByTestId('about-notices-missing').textContent(), 'The notices are not part of this build; the installer carries them next to the program.');
    assert.deepEqual(page.problems, []);
    await page.context().close();
  });

  it('shows a refusal with its phrase and code, a plain-text failure and a malformed record as the operation failing', async () => {
    const host = await freshHost();
    const page = await openApp(browser, host);
    // A cancelled open with no tournament: the native side answers BRIDGE_NO_TOURNAMENT.
    await host.answerDialog({ cancel: true });
    await page.getByTestId('toolbar-open').click();
    const banner = page.getByTestId('error-banner');
    await banner.waitFor();
    assert.equal(await banner.getAttribute('role'), 'alert');
    assert.equal(await page.getByTestId('error-message').textContent(), 'No tournament is open.');
    assert.equal(await page.getByTestId('error-code').textContent(), 'BRIDGE_NO_TOURNAMENT');
    assert.equal(await banner.locator('.error-code').textContent(), 'Code: BRIDGE_NO_TOURNAMENT');
    await page.screenshot({ path: path.join(UI_ROOT, 'test-output', 'uishell-error-banner.png') });
    await banner.getByRole('button', { name: 'Dismiss' }).click();
    assert.equal(await banner.count(), 0);

    const sentence = "The engine's document (standings) is not in the form the interface reads.";
    const answers = [
      [400, 'the channel broke', 'The operation failed: \u2068the channel broke\u2069'],
      [400, { code: 'BRIDGE_FAILURE', message: sentence, violations: [], arguments: [{ name: 'detail', kind: 'text', value: sentence }] }, `The operation failed: \u2068${sentence}\u2069`],
      [400, { code: 'APP_NO_SUCH_CODE', message: 'Native English.', violations: [{ code: 'BRIDGE_NO_TOURNAMENT', message: 'x', arguments: [] }] }, 'Native English.'],
    ];
    for (const [status, value, shown] of answers) {
      await page.route('**/ipc/import_trf', reply(value, status));
      await page.getByTestId('toolbar-import').click();
      await page.getByTestId('error-banner').waitFor();
      assert.equal(await page.getByTestId('error-message').textContent(), shown);
      await page.unroute('**/ipc/import_trf');
    }
    // The violations, one line each, in the phrase of their code.
    assert.deepEqual(await page.getByTestId('error-banner').locator('li').allTextContents(), ['No tournament is open.']);
    // The next wrapped command clears the banner when it starts.
    await host.answerDialog({ cancel: true });
    await page.getByTestId('toolbar-import').click();
    await page.getByTestId('error-code').filter({ hasText: 'BRIDGE_NO_TOURNAMENT' }).waitFor();
    await page.context().close();
  });

  // A document named at launch that cannot be opened: the banner names the file, then says what is
  // wrong with it in the phrase of its code.
  const launchFailures = [
    { name: 'broken', bytes: '{ this is not a tournament', code: 'JSN_SYNTAX', wrong: /^The text is not valid JSON \(line 1, column 3\)/ },
    { name: 'missing', bytes: null, code: 'BRIDGE_DOCUMENT_READ', wrong: /^Could not read .*missing\.brenmoor/ },
  ];
  for (const c of launchFailures) {
    it(`reports a document named at launch that cannot be opened (${c.name}), naming the file, instead of dropping it`, async () => {
      const named = path.join(work, `${c.name}.brenmoor`);
      if (c.bytes !== null) await writeFile(named, c.bytes);
      const host = await freshHost({ document: named });
      const page = await openApp(browser, host);
      await page.getByTestId('error-banner').waitFor();
      assert.equal(
        await text(page.getByTestId('error-document')),
        `The document ${named} named at start could not be opened, so no tournament is open:`,
      );
      assert.match(await text(page.getByTestId('error-message')), c.wrong);
      assert.equal(await page.getByTestId('error-code').textContent(), c.code);
      assert.equal(await page.getByTestId('notices-banner').count(), 0);
      await page.getByTestId('new-tournament-form').waitFor();
      if (c.name === 'broken') await page.screenshot({ path: path.join(UI_ROOT, 'test-output', 'uishell-launch-document-error.png') });
      // Handed over once: a reload starts clean.
      await page.reload();
      await page.locator('[data-engine="native"]').waitFor();
      await page.getByTestId('new-tournament-form').waitFor();
      assert.equal(await page.getByTestId('error-banner').count(), 0);
      await page.context().close();
    });
  }
});

describe('refusals where the arbiter sees them', () => {
  /** The box of the element with `testId` against the window: {top, bottom, inside}. */
  const placed = (page, testId) =>
    page.evaluate((id) => {
      const box = document.querySelector(`[data-testid="${id}"]`).getBoundingClientRect();
      return { top: Math.round(box.top), bottom: Math.round(box.bottom), inside: box.top >= 0 && box.bottom <= window.innerHeight };
    }, testId);
  const focusedTestId = (page) => page.evaluate(() => document.activeElement.dataset.testid || document.activeElement.tagName);

  // Each case: the command is started from a control at the bottom of a long screen and refused;
  // the banner is in the window, the control (or what the screen gives the keyboard next) keeps
  // the focus, and the screen has not moved.
  const cases = [
    {
      name: 'a late entry in round 0, from the add-player form below the players',
      act: async (page) => {
        await page.getByTestId('add-player-surname').fill('Late');
        await page.getByTestId('add-player-late-entry').fill('0');
        await page.getByTestId('add-player-submit').scrollIntoViewIfNeeded();
        await page.getByTestId('add-player-submit').click();
        return 'add-player-submit';
      },
      kept: async (page) => {
        assert.equal(await page.getByTestId('add-player-surname').inputValue(), 'Late');
        assert.equal(await page.getByTestId('add-player-late-entry').inputValue(), '0');
      },
    },
    {
      name: 'withdrawing, from the last row of the players table, a player withdrawn meanwhile',
      act: async (page, { host, last }) => {
        const withdraw = page.getByTestId(`withdraw-${last.id}`);
        await withdraw.scrollIntoViewIfNeeded();
        await host.call('withdraw_player', { player: last.id });
        await withdraw.focus();
        await page.keyboard.press('Enter');
        return `withdraw-${last.id}`;
      },
    },
    {
      name: 'an absence, from the choices below the last row, of a player withdrawn meanwhile',
      act: async (page, { host, last }) => {
        await page.getByTestId(`announce-menu-${last.id}`).scrollIntoViewIfNeeded();
        await page.getByTestId(`announce-menu-${last.id}`).click();
        await host.call('withdraw_player', { player: last.id });
        await page.getByTestId(`announce-absence-${last.id}`).focus();
        await page.keyboard.press('Enter');
        // The choices close as one is taken: the keyboard goes on from the banner.
        return 'error-banner';
      },
    },
    {
      name: 'recording, on the Rounds screen, the last game\'s result recorded meanwhile',
      act: async (page, { host, games }) => {
        await page.getByRole('navigation').getByRole('button', { name: /^Rounds/ }).click();
        const last = games[games.length - 1];
        // Until the rounds' statuses are read, the screen offers round 2's games, none yet.
        await page.waitForFunction(() => document.querySelector('[data-testid="load-games"]')?.textContent.replace(/[\u2068\u2069]/g, '').includes('round 1\'s'));
        await page.getByTestId('load-games').click();
        const row = page.getByTestId(`game-${last.id}`);
        await row.getByTestId('edit-result').waitFor();
        await row.getByTestId('edit-result').scrollIntoViewIfNeeded();
        await row.getByTestId('edit-result').focus();
        await page.keyboard.press('Enter');
        await row.getByTestId('save-result').waitFor();
        await host.call('record_result', { input: { game: last.id, result: { kind: 'draw' } } });
        await row.getByTestId('save-result').focus();
        // Put on Save by the test, not by a key of the arbiter's (Tab, which ends the hold of
        // Record's Enter): Enter once the page takes it again.
        await keysTaken(page);
        await page.keyboard.press('Enter');
        // Refused, the row stays open with the keyboard on its result choice.
        return 'result-kind';
      },
    },
  ];
  for (const c of cases) {
    it(`shows in the window a refusal of ${c.name}`, async () => {
      const host = await freshHost();
      await createTournament(host);
      let view;
      for (let index = 1; index <= 40; index += 1) view = await addPlayer(host, `Player${String(index).padStart(2, '0')}`, { rating: 2400 - index });
      const last = view.players[view.players.length - 1];
      await host.call('generate_next_round', { acknowledgingMissingResults: null });
      await host.call('accept_round');
      const games = (await host.call('games', { round: 1 })).value;
      for (const colorScheme of ['light', 'dark']) {
        if (colorScheme === 'dark' && c !== cases[0]) continue;
        const page = await openApp(browser, host, { colorScheme });
        await page.getByTestId('players').waitFor();
        const control = await c.act(page, { host, last, games });
        await page.getByTestId('error-banner').waitFor();
        await page.waitForFunction((id) => document.activeElement.dataset.testid === id || document.activeElement.closest('[data-testid="error-banner"]'), control)
          .catch(async () => assert.fail(`the focus on ${control}, found ${await focusedTestId(page)}`));
        const banner = await placed(page, 'error-banner');
        assert.ok(banner.inside, `the banner at ${banner.top}–${banner.bottom}px`);
        assert.ok(await page.evaluate(() => window.scrollY) > 760, 'the screen kept its place low on the page');
        const used = await page.evaluate(() => {
          const box = document.activeElement.getBoundingClientRect();
          return box.top >= 0 && box.bottom <= window.innerHeight;
        });
        assert.ok(used, 'the focused control in the window');
        if (c.kept) await c.kept(page);
        await page.screenshot({ path: path.join(UI_ROOT, 'test-output', `uishell-refusal-${cases.indexOf(c) + 1}-${colorScheme}.png`) });
        await page.context().close();
      }
    });
  }

  it('writes the refusals of a damaged document in its own words, points as points', async () => {
    const host = await freshHost();
    await createTournament(host);
    await addPlayer(host, 'Abel');
    const view = await addPlayer(host, 'Baker');
    const baker = view.players.find((p) => p.surname === 'Baker');
    await host.call('request_bye', { request: { player: baker.id, round: 1, value: 'full' } });
    const saved = path.join(work, 'damaged-source.brenmoor');
    await host.answerDialog({ path: saved });
    assert.equal((await host.call('save_document_as', { dialog: { filter: 'Brenmoor tournament', fileStem: 'tournament' } })).status, 200);
    const source = await readFile(saved, 'utf8');
    const edited = (change) => {
      const document = JSON.parse(source);
      change(document);
      return JSON.stringify(document, null, 2);
    };
    // Each case: the document's text, the code the native side refuses it with and the text shown.
    const documents = [
      {
        name: 'points',
        text: edited((d) => { d.announcements[0].points = { numerator: 1, denominator: 2 }; }),
        code: 'APP_DOCUMENT_POINTS',
        shown: "The document's announcement awards ½, but the tournament gives 1.",
      },
      {
        name: 'unknown-field',
        text: edited((d) => { d.players[0].nickname = 'Ab'; }),
        code: 'JSN_UNKNOWN_FIELD',
        shown: 'The text holds a field that does not belong where it stands.',
      },
      {
        name: 'invalid-type',
        text: edited((d) => { d.players[0].international_rating = 'high'; }),
        code: 'JSN_INVALID_TYPE',
        shown: 'A value in the text is of the wrong type (a text where a number belongs, for example).',
      },
      // A member given twice, an integer out of its member's range, and a value the document's
      // own checks refuse: three records of one code, with and without "field".
      { name: 'repeated', text: source.replace('{', '{\n  "schema_version": 11,'), code: 'JSN_INVALID_VALUE', shown: 'A value in the text is not valid where it stands.' },
      { name: 'range', text: edited((d) => { d.players[0].id = -1; }), code: 'JSN_INVALID_VALUE', shown: 'A value in the text is not valid where it stands.' },
      { name: 'checked', text: edited((d) => { d.identity = 'not hexadecimal'; }), code: 'JSN_INVALID_VALUE', shown: 'A value in the text is not valid where it stands.' },
    ];
    const page = await openApp(browser, host);
    await page.getByTestId('players').waitFor();
    for (const d of documents) {
      const file = path.join(work, `damaged-${d.name}.brenmoor`);
      await writeFile(file, d.text);
      await host.answerDialog({ path: file });
      const opens = page.sent.filter((c) => c.name === 'open_document').length;
      await page.getByTestId('toolbar-open').click();
      // Sent a task later at the least (once the changes before it have been answered): the banner
      // of the document before stays until then.
      await until(() => page.sent.filter((c) => c.name === 'open_document').length > opens);
      await page.getByTestId('error-banner').waitFor();
      await page.waitForFunction(() => !document.querySelector('[data-testid="toolbar-open"]').disabled);
      assert.equal(await page.getByTestId('error-code').textContent(), d.code, d.name);
      assert.equal(await text(page.getByTestId('error-message')), d.shown, d.name);
      assert.doesNotMatch(await page.getByTestId('error-banner').textContent(), /\[[A-Z]+_/, d.name);
      if (d.name === 'points') await page.screenshot({ path: path.join(UI_ROOT, 'test-output', 'uishell-refusal-document-points.png') });
    }
    await page.screenshot({ path: path.join(UI_ROOT, 'test-output', 'uishell-refusal-document-checked.png') });
    await page.context().close();
  });
});

describe('the document toolbar, autosave and the unsaved-changes guard', () => {
  it('goes from "Not saved yet" to the path, to unsaved, and autosaves once, 2,000 ms after the first change', async () => {
    const host = await freshHost();
    const page = await openApp(browser, host, { clock: true });
    // From here on the page's time moves only when the test moves it.
    await page.clock.pauseAt(Date.now() + 60_000);
    await page.getByTestId('new-rounds').fill('5');
    await page.getByTestId('create-tournament').click();
    const status = page.getByTestId('document-status');
    await status.waitFor();
    assert.equal(await status.textContent(), 'Not saved yet');
    // Never saved: never saved automatically.
    await page.clock.runFor(10_000);
    assert.equal(sentNames(page).includes('save_document'), false);
    assert.equal(await status.textContent(), 'Not saved yet');

    const file = path.join(work, 'autosave.brenmoor');
    await host.answerDialog({ path: file });
    await page.getByTestId('toolbar-save-as').click();
    await page.getByTestId('document-status').filter({ hasText: file }).waitFor();
    assert.equal(await status.textContent(), file);
    assert.equal(lastSent(page, 'save_document_as').dialog.filter, 'Brenmoor tournament');
    assert.equal(lastSent(page, 'save_document_as').dialog.fileStem, 'tournament');
    // The recent list now holds the file; its first entry does nothing.
    const recent = page.getByTestId('toolbar-recent');
    await recent.waitFor();
    assert.deepEqual(await recent.locator('option').allTextContents(), ['Recent files…', file]);
    const before = page.sent.length;
    await recent.selectOption('');
    assert.equal(page.sent.slice(before).some((c) => c.name === 'open_recent_document'), false);
    const savedHeights = await headerHeights(page);

    // Three changes 500 ms apart: one save, 2,000 ms after the first.
    const addPlayerByForm = async (surname) => {
      await page.getByTestId('add-player-surname').fill(surname);
      await page.getByTestId('add-player-submit').click();
      await page.locator('table.players td', { hasText: surname }).first().waitFor();
    };
    await addPlayerByForm('Abel');
    assert.equal(plain(await status.textContent()), `${file} (unsaved changes)`);
    assert.equal(await status.textContent(), `\u2068${file}\u2069 (unsaved changes)`);
    // The status's longer text has its room while the shorter one is shown: the header, and the
    // whole page below it, never moves as the document turns unsaved and saved again.
    assert.deepEqual(await headerHeights(page), savedHeights);
    await page.clock.runFor(500);
    await addPlayerByForm('Baker');
    await page.clock.runFor(500);
    await addPlayerByForm('Cole');
    await page.clock.runFor(999);
    assert.equal(sentNames(page).filter((n) => n === 'save_document').length, 0);
    await page.clock.runFor(1);
    await page.getByTestId('document-status').filter({ hasNotText: 'unsaved' }).waitFor();
    assert.equal(await status.textContent(), file);
    await page.clock.runFor(5_000);
    assert.equal(sentNames(page).filter((n) => n === 'save_document').length, 1);
    // An autosave does not refresh the recent list.
    const afterSave = page.sent.slice(page.sent.findIndex((c) => c.name === 'save_document'));
    assert.equal(afterSave.some((c) => c.name === 'recent_documents'), false);
    await page.context().close();
  });

  it('shows an autosave refused for the document\'s size like any failed save, and keeps the changes unsaved', async () => {
    const host = await freshHost();
    await createTournament(host);
    const file = path.join(work, 'too-large.brenmoor');
    const page = await openApp(browser, host, { clock: true });
    await page.clock.pauseAt(Date.now() + 60_000);
    await host.answerDialog({ path: file });
    await page.getByTestId('toolbar-save-as').click();
    const status = page.getByTestId('document-status');
    await status.filter({ hasText: file }).waitFor();
    // The native refusal as the save command sends it for a document too large to open again.
    const refusal = {
      code: 'BRIDGE_DOCUMENT_TOO_LARGE',
      message: `Could not save ${file}: the document would be 70000000 bytes, more than the 67108864 bytes a document may have to be opened again; the file keeps what it held.`,
      violations: [],
      arguments: [
        { name: 'path', kind: 'path', value: file },
        { name: 'size', kind: 'int', value: 70000000 },
        { name: 'limit', kind: 'int', value: 67108864 },
        { name: 'file', kind: 'keyword', value: 'kept' },
      ],
    };
    await page.route('**/ipc/save_document', reply(refusal, 400));
    await page.getByTestId('add-player-surname').fill('Abel');
    await page.getByTestId('add-player-submit').click();
    await page.locator('table.players td', { hasText: 'Abel' }).first().waitFor();
    await page.clock.runFor(2_000);
    await page.getByTestId('error-banner').waitFor();
    assert.equal(await page.getByTestId('error-code').textContent(), 'BRIDGE_DOCUMENT_TOO_LARGE');
    assert.equal(
      await text(page.getByTestId('error-message')),
      `The tournament was not saved: its document would be 70000000 bytes, more than the 67108864 bytes a document may have to be opened again. ${file} keeps what it held.`,
    );
    assert.equal(await text(status), `${file} (unsaved changes)`);
    await page.evaluate(() => window.scrollTo(0, 0));
    await page.screenshot({ path: path.join(UI_ROOT, 'test-output', 'uishell-autosave-too-large.png') });
    // Not tried again while nothing changes.
    await page.clock.runFor(10_000);
    assert.equal(sentNames(page).filter((name) => name === 'save_document').length, 1);
    await page.context().close();
  });

  it('asks before open and import with unsaved changes, never before save, and cancels leaving only while unsaved', async () => {
    const host = await freshHost();
    await createTournament(host);
    const page = await openApp(browser, host);
    await page.getByTestId('document-status').waitFor();
    const questions = [];
    page.on('dialog', (dialog) => {
      questions.push(dialog.message());
      dialog.dismiss();
    });
    await page.getByTestId('toolbar-open').click();
    await page.getByTestId('toolbar-import').click();
    await page.waitForFunction(() => true);
    assert.deepEqual(questions, [
      'This tournament has unsaved changes.\nOpen another tournament anyway?',
      'This tournament has unsaved changes.\nImport a TRF-2026 tournament anyway?',
    ]);
    assert.equal(sentNames(page).some((n) => n === 'open_document' || n === 'import_trf'), false);
    const unloadCancelled = () =>
      page.evaluate(() => {
        const event = new Event('beforeunload', { cancelable: true });
        window.dispatchEvent(event);
        return event.defaultPrevented;
      });
    assert.equal(await unloadCancelled(), true);
    // Save as… and Export never ask.
    const file = path.join(work, 'guard.brenmoor');
    await host.answerDialog({ path: file });
    await page.getByTestId('toolbar-save-as').click();
    await page.getByTestId('document-status').filter({ hasText: file }).waitFor();
    assert.equal(await unloadCancelled(), false);
    // Saved, but a change on its way (a round date here, as a result is sent): leaving is cancelled
    // until its answer has made the tournament unsaved.
    const held = holdBack();
    await page.route('**/ipc/set_round_date', held.handler);
    await page.getByTestId('nav-rounds').click();
    await page.getByTestId('round-date-1').fill('2026-03-01');
    const asked = page.waitForRequest('**/ipc/set_round_date');
    await page.getByTestId('round-date-save-1').click();
    await asked;
    assert.equal(await unloadCancelled(), true);
    held.release();
    await page.getByTestId('document-status').filter({ hasText: 'unsaved' }).waitFor();
    assert.equal(await unloadCancelled(), true);
    await host.answerDialog({ path: file });
    await page.getByTestId('toolbar-save-as').click();
    await page.getByTestId('document-status').filter({ hasNotText: 'unsaved' }).waitFor();
    assert.equal(await unloadCancelled(), false);
    await host.answerDialog({ path: path.join(work, 'guard.trf') });
    await page.getByTestId('toolbar-export').click();
    await page.waitForFunction(() => !document.querySelector('[data-testid="toolbar-export"]').disabled);
    assert.equal(questions.length, 2);
    assert.equal(lastSent(page, 'export_trf').dialog.filter, 'TRF-2026 tournament');
    // An export shows the "export" heading only when it has notices; Dismiss clears it.
    const notices = page.getByTestId('notices-banner');
    if (await notices.count()) {
      assert.match(await notices.textContent(), /^The TRF file was written, but it does not hold everything:/);
      await notices.getByRole('button', { name: 'Dismiss' }).click();
      assert.equal(await notices.count(), 0);
    }
    // A consented open goes on.
    page.removeAllListeners('dialog');
    await page.context().close();
  });

  it('browses the recent files with the arrow keys, opening one only on Enter or a pointer\'s choice', async () => {
    const host = await freshHost();
    await createTournament(host);
    const page = await openApp(browser, host);
    const status = page.getByTestId('document-status');
    await status.waitFor();
    const first = path.join(work, 'recent-a.brenmoor');
    const second = path.join(work, 'recent-b.brenmoor');
    for (const file of [first, second]) {
      await host.answerDialog({ path: file });
      await page.getByTestId('toolbar-save-as').click();
      await status.filter({ hasText: file }).waitFor();
    }
    const recent = page.getByTestId('toolbar-recent');
    await recent.locator('option').nth(2).waitFor({ state: 'attached' });
    assert.deepEqual(await recent.locator('option').allTextContents(), ['Recent files…', second, first]);
    const opened = () => page.sent.filter((c) => c.name === 'open_recent_document').map((c) => c.args.path);
    await recent.focus();
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowUp');
    await page.keyboard.press('ArrowDown');
    assert.equal(await recent.inputValue(), first);
    assert.deepEqual(opened(), []);
    await page.keyboard.press('Enter');
    // Sent once the changes before it have been answered (a task later at the least), then answered.
    await until(() => opened().length > 0);
    await page.waitForFunction(() => !document.querySelector('[data-testid="toolbar-open"]').disabled);
    assert.deepEqual(opened(), [first]);
    await status.filter({ hasText: 'recent-a' }).waitFor();
    await recent.locator('option').nth(2).waitFor({ state: 'attached' });
    assert.equal(await recent.inputValue(), '');
    // Enter on the first entry opens nothing, pressed once the page takes keys (else the hold of
    // the Enter that opened the entry before would drop it, and the check would check nothing);
    // an entry chosen with the pointer opens at once.
    await recent.focus();
    await keysTaken(page);
    await page.keyboard.press('Enter');
    // A command is sent a task after the key at the least: looked for once the page has drawn.
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 100))));
    assert.deepEqual(opened(), [first]);
    await recent.dispatchEvent('pointerdown');
    await recent.selectOption(second);
    await status.filter({ hasText: 'recent-b' }).waitFor();
    assert.deepEqual(opened(), [first, second]);
    await page.context().close();
  });

  it('lists alike notices each, and "Check participant" opens that participant on the Tournament screen', async () => {
    const host = await freshHost();
    await createTournament(host);
    await addPlayer(host, 'Abel');
    const view = await addPlayer(host, 'Baker');
    const baker = view.players.find((p) => p.surname === 'Baker');
    const notice = {
      path: '/players/1', code: 'APP_NO_PHRASE_FOR_THIS', message: 'Check the player.',
      arguments: [{ name: 'player', kind: 'participant', value: { id: baker.id, tpn: baker.tpn, name: baker.fullName } }],
    };
    // A refused set_menu_labels is ignored: no banner.
    const refusal = { code: 'BRIDGE_SESSION_LOST', message: 'lost', violations: [], arguments: [] };
    const page = await openApp(browser, host, {
      routes: { restored_notices: reply([notice, { ...notice }, { ...notice, arguments: [] }]), set_menu_labels: reply(refusal, 400) },
    });
    const banner = page.getByTestId('notices-banner');
    await banner.waitFor();
    assert.equal(await banner.getAttribute('role'), 'status');
    assert.match(await banner.textContent(), /^This tournament was saved by an earlier version of Brenmoor\. Please check:/);
    assert.equal(await banner.locator('li').count(), 3);
    assert.equal(await banner.getByRole('button', { name: 'Check participant' }).count(), 2);
    await page.getByRole('button', { name: 'Help', exact: true }).click();
    await banner.getByRole('button', { name: 'Check participant' }).first().click();
    await page.getByTestId(`player-edit-row-${baker.id}`).waitFor();
    assert.equal(await page.getByTestId('edit-player-surname').inputValue(), 'Baker');
    await banner.getByRole('button', { name: 'Dismiss' }).click();
    assert.equal(await banner.count(), 0);
    assert.ok(sentNames(page).includes('set_menu_labels'));
    assert.equal(await page.getByTestId('error-banner').count(), 0);
    await page.context().close();
  });
});

describe('importing a TRF file', () => {
  it('shows what the file gives that the tournament does not keep under the import heading, each notice in its phrase', async () => {
    const host = await freshHost();
    const page = await openApp(browser, host);
    const player = (rank, surname) => `001 ${String(rank).padStart(4)}      ${surname}`;
    const dates = `132${' '.repeat(88)}${[1, 2, 3, 4, 5].map((round) => `26/03/0${round}`).join('  ')}`;
    const file = path.join(work, 'beyond.trf');
    await writeFile(file, ['012 Club Open', '142 3', dates, '', player(1, 'Abel'), player(2, 'Berg'), player(3, 'Cole'), player(4, 'Dahl'), 'XXY 1', '240 F 9 2', '172 GER list of 2026-01', '172 POL', `GER    1      Abel, Anna${' '.repeat(24)}2100`, `GER    2${' '.repeat(55)}67890`, '### written by hand'].join('\n') + '\n');
    await host.answerDialog({ path: file });
    await page.getByTestId('toolbar-import').click();
    const banner = page.getByTestId('notices-banner');
    await banner.waitFor();
    assert.equal(await text(banner.locator('.notices-heading')), 'The TRF file was imported, but not all of it was taken as it stands:');
    assert.deepEqual((await banner.locator('li > span').allTextContents()).map(plain), [
      'Line 4 is blank and was skipped.',
      "Line 9: record XXY of a pairing program's extension is left out; the tournament does not use it.",
      'Line 3: the date of round 4 is not imported: the tournament has no round 4.',
      'Line 3: the date of round 5 is not imported: the tournament has no round 5.',
      'Line 10: the announcement F of player 2, Berg, for round 9 is not imported: the tournament has no round 9.',
      'Line 11: the text “list of 2026-01” after the federation GER of record 172 is not kept: the tournament keeps only the federation.',
      'Line 12: record 172 is not kept: the tournament has no place for what it says.',
      'Line 13: what the national rating records of federation GER hold besides the starting rank and the rating (2 records) is not kept: the tournament keeps only the national ratings.',
      'Line 15: the comment is not kept: a tournament keeps no comments.',
    ]);
    await page.evaluate(() => window.scrollTo(0, 0));
    await page.screenshot({ path: path.join(UI_ROOT, 'test-output', 'uishell-import-notices.png') });
    // The announcement names a player of the imported tournament, whom the arbiter can check.
    await banner.getByRole('button', { name: 'Check participant' }).click();
    await page.getByTestId('player-edit-row-2').waitFor();
    assert.equal(await page.getByTestId('edit-player-surname').inputValue(), 'Berg');
    await banner.getByRole('button', { name: 'Dismiss' }).click();
    assert.equal(await banner.count(), 0);
    assert.deepEqual(page.problems, []);
    await page.context().close();
  });
});

describe('the new-tournament form', () => {
  it('refuses what its readers cannot read and sends the setup as typed', async () => {
    const host = await freshHost();
    const page = await openApp(browser, host);
    const problem = page.getByTestId('new-tournament-problem');
    await page.getByTestId('create-tournament').click();
    assert.equal(await problem.textContent(), 'Enter the number of rounds as a whole number.');
    assert.equal(await page.getByTestId('new-rounds').getAttribute('aria-describedby'), 'new-tournament-problem');
    for (const rounds of ['+5', '5.0', '-1', '1e3', '9007199254740992']) {
      await page.getByTestId('new-rounds').fill(rounds);
      await page.getByTestId('create-tournament').click();
      assert.equal(await problem.textContent(), 'Enter the number of rounds as a whole number.', rounds);
    }
    await page.getByTestId('new-rounds').fill(' 9 ');
    const points = [['config-points-win', '1/0', 'win points'], ['config-points-draw', '0.5', 'draw points'], ['config-points-loss', '-1', 'loss points'], ['config-late-entry-points', '1 / 2', "late entry's missed-round points"]];
    for (const [testId, typed, named] of points) {
      await page.getByTestId(testId).fill(typed);
      await page.getByTestId('create-tournament').click();
      assert.equal(await problem.textContent(), `Enter the ${named} as a whole number or a fraction, for example 1 or 1/2.`);
    }
    assert.equal(sentNames(page).includes('create_tournament'), false);
    for (const [testId] of points) await page.getByTestId(testId).fill('');
    await page.getByTestId('config-points-draw').fill('1/2');
    await page.getByTestId('config-pab-points').fill('3/6');
    await page.getByTestId('new-name').fill(' Open ');
    await page.getByTestId('new-place').fill('   ');
    await page.getByTestId('new-nationalRatingFederation').fill('pola');
    assert.equal(await page.getByTestId('new-nationalRatingFederation').inputValue(), 'pol');
    await page.getByTestId('new-colour-black').check();
    await page.getByTestId('create-tournament').click();
    await page.getByTestId('tournament-open').waitFor();
    assert.deepEqual(lastSent(page, 'create_tournament'), {
      setup: {
        numberOfRounds: 9,
        initialColour: 'black',
        configuration: { pointsWin: null, pointsDraw: { numerator: 1, denominator: 2 }, pointsLoss: null, pabPoints: { numerator: 3, denominator: 6 }, absencePoints: null, lateEntryMissedRoundPoints: null },
        info: { name: ' Open ', place: null, federation: null, startDate: null, endDate: null, chiefArbiter: null, timeControl: null, nationalRatingFederation: 'pol' },
      },
    });
    assert.equal(await page.getByTestId('summary-rounds').textContent(), '9');
    assert.equal(await page.getByTestId('summary-colour').textContent(), 'Black');
    assert.equal(await page.getByTestId('summary-ruleset').textContent(), 'fide:dutch:2026-02-01');
    assert.equal(await page.getByTestId('players-none').textContent(), 'No players yet.');
    // Created: the engine is asked again.
    assert.equal(sentNames(page).filter((n) => n === 'engine_info').length, 2);
    await page.context().close();
  });
});

describe('the tournament desk', () => {
  it('shows and edits the information, sending back every key it does not edit', async () => {
    const host = await freshHost();
    await createTournament(host);
    const page = await openApp(browser, host);
    const line = page.getByTestId('tournament-info');
    await line.waitFor();
    assert.equal(await text(line), '(unnamed tournament) Edit');
    await page.getByTestId('edit-info').click();
    await page.getByTestId('edit-info-name').fill('Spring Open');
    await page.getByTestId('edit-info-place').fill('Open');
    await page.getByTestId('edit-info-national-federation').fill('POL');
    await page.getByTestId('edit-info-save').click();
    await page.getByTestId('tournament-info').filter({ hasText: 'Spring' }).waitFor();
    assert.equal(await text(page.getByTestId('tournament-info')), 'Spring Open — Open National ratings: POL Edit');
    // The place emptied: null, every other key as the view had it.
    await page.getByTestId('edit-info').click();
    await page.getByTestId('edit-info-place').fill('  ');
    await page.getByTestId('edit-info-save').click();
    await page.getByTestId('tournament-info').filter({ hasNotText: '—' }).waitFor();
    assert.deepEqual(lastSent(page, 'set_tournament_info'), {
      info: { name: 'Spring Open', place: null, federation: null, startDate: null, endDate: null, chiefArbiter: null, deputyChiefArbiters: [], timeControl: null, nationalRatingFederation: 'POL' },
    });
    // Cancel sends nothing.
    const count = page.sent.length;
    await page.getByTestId('edit-info').click();
    await page.getByTestId('edit-info-cancel').click();
    assert.equal(page.sent.slice(count).some((c) => c.name === 'set_tournament_info'), false);
    await page.context().close();
  });

  it('keeps the rating report inputs the arbiter edited across a reading, and shows a refusal under its form', async () => {
    const host = await freshHost();
    await createTournament(host);
    const page = await openApp(browser, host);
    const code = page.getByTestId('report-input-time-control-code');
    await page.waitForFunction(() => !document.querySelector('[data-testid="report-input-time-control-code"]').disabled);
    const answered = (name) => page.waitForResponse((response) => response.url().endsWith(`/ipc/${name}`));
    const readings = () => sentNames(page).filter((n) => n === 'report_inputs').length;
    await code.fill('  5400+30  ');
    let done = answered('set_time_control_code');
    await page.getByTestId('report-input-time-control-save').click();
    await done;
    assert.deepEqual(lastSent(page, 'set_time_control_code'), { code: '5400+30' });
    // The saved value comes back by a new reading: the typed text differs from the value of the
    // last reading, so the input keeps it as typed.
    await page.waitForFunction(() => true);
    // An unsaved edit survives a reading caused by another command; an untouched input follows.
    await code.fill('60+1');
    done = answered('set_rating_list');
    await page.getByTestId('report-input-rating-list').selectOption('rapid');
    await page.getByTestId('report-input-rating-list-save').click();
    await done;
    const before = readings();
    done = answered('report_inputs');
    await page.getByTestId('add-player-surname').fill('Abel');
    await page.getByTestId('add-player-submit').click();
    await done;
    await page.locator('table.players').waitFor();
    assert.ok(readings() > before);
    assert.equal(await code.inputValue(), '60+1');
    assert.equal(await page.getByTestId('report-input-rating-list').inputValue(), 'rapid');
    assert.deepEqual(lastSent(page, 'set_rating_list'), { list: 'rapid' });
    // A value saved elsewhere reaches an input nobody touched since the last reading.
    await host.call('set_rating_list', { list: 'blitz' });
    done = answered('report_inputs');
    await page.getByTestId('add-player-surname').fill('Baker');
    await page.getByTestId('add-player-submit').click();
    await done;
    await page.waitForFunction(() => document.querySelector('[data-testid="report-input-rating-list"]').value === 'blitz');
    // A code the report file cannot take: its refusal under the code form, the text kept.
    await code.fill('fast');
    await page.getByTestId('report-input-time-control-save').click();
    const problem = page.getByTestId('report-input-time-control-problem');
    await problem.waitFor();
    assert.equal(await problem.getAttribute('role'), 'alert');
    assert.equal(await code.getAttribute('aria-invalid'), 'true');
    assert.equal(await code.inputValue(), 'fast');
    assert.equal(await page.getByTestId('error-banner').count(), 0);
    // "Not given" sends null; an empty code sends null.
    await page.getByTestId('report-input-rating-list').selectOption('');
    await page.getByTestId('report-input-rating-list-save').click();
    await code.fill('');
    await page.getByTestId('report-input-time-control-save').click();
    await page.waitForFunction(() => !document.querySelector('[data-testid="report-input-time-control-problem"]'));
    assert.deepEqual(lastSent(page, 'set_rating_list'), { list: null });
    assert.deepEqual(lastSent(page, 'set_time_control_code'), { code: null });
    await page.context().close();
  });

  it('reads again after a change, the change sent only once the reading before it is answered, and shows the latest reading', async () => {
    const host = await freshHost();
    await createTournament(host);
    let readingsAsked = 0;
    let releaseFirst;
    const firstHeld = new Promise((resolve) => {
      releaseFirst = resolve;
    });
    const page = await openApp(browser, host, {
      routes: {
        report_inputs: async (route) => {
          readingsAsked += 1;
          if (readingsAsked > 1) return route.continue();
          await firstHeld;
          return route.fulfill({ status: 200, contentType: 'application/json', body: JSON.stringify('{"round_dates":[],"rating_list":"blitz","time_control_code":"1+1"}') });
        },
      },
    });
    await page.getByTestId('add-player-surname').fill('Abel');
    await page.getByTestId('add-player-submit').click();
    // The player is added only once the reading sent before has been answered: its answer could
    // otherwise be of the tournament before or after the change, whichever the native side took first.
    await page.waitForTimeout(300);
    assert.equal(sentNames(page).includes('add_player'), false, 'add_player sent before the reading before it was answered');
    const second = page.waitForResponse((response) => response.url().endsWith('/ipc/report_inputs') && readingsAsked === 2);
    releaseFirst();
    await second;
    await page.waitForFunction(() => !document.querySelector('[data-testid="report-input-rating-list"]').disabled);
    await page.waitForTimeout(200);
    assert.equal(readingsAsked, 2);
    assert.equal(await page.getByTestId('report-input-rating-list').inputValue(), '');
    assert.equal(await page.getByTestId('report-input-time-control-code').inputValue(), '');
    await page.context().close();
  });

  it('disables both report inputs silently when the reading is malformed', async () => {
    const host = await freshHost();
    await createTournament(host);
    const page = await openApp(browser, host, { routes: { report_inputs: reply('{"round_dates":[],"rating_list":"classic"}') } });
    await page.getByTestId('report-inputs').waitFor();
    await page.waitForTimeout(200);
    for (const testId of ['report-input-time-control-code', 'report-input-rating-list', 'report-input-time-control-save', 'report-input-rating-list-save'])
      assert.equal(await page.getByTestId(testId).isDisabled(), true, testId);
    assert.equal(await page.getByTestId('error-banner').count(), 0);
    await page.context().close();
  });
});

describe('the players', () => {
  async function desk({ paired = false } = {}) {
    const host = await freshHost();
    await createTournament(host, { info: { name: 'Spring Open', place: 'Open' } });
    await addPlayer(host, 'Abel', { givenName: 'Ann', rating: 2210, details: { title: 'IM', federation: 'POL' } });
    await addPlayer(host, 'Baker', { givenName: 'Bo', rating: 2105 });
    await addPlayer(host, 'Cole', { rating: 1980, details: { federation: 'GER' } });
    const late = await host.call('add_late_entry', {
      entry: { player: { surname: 'Dunn', givenName: 'Di', internationalRating: null, nationalRating: 1700, details: { federation: null, title: null, unrecognizedTitle: null, fideId: null, sex: null, birthDate: null } }, round: 3 },
    });
    const view = late.value;
    const id = (surname) => view.players.find((p) => p.surname === surname).id;
    if (paired) {
      const pairing = await host.call('generate_next_round', { acknowledgingMissingResults: null });
      if (pairing.status !== 200) throw new Error(`generate_next_round: ${JSON.stringify(pairing.value)}`);
      const accepted = await host.call('accept_round');
      if (accepted.status !== 200) throw new Error(`accept_round: ${JSON.stringify(accepted.value)}`);
    }
    return { host, view, id };
  }

  it('puts the keyboard where the arbiter goes on after each action whose button goes or changes, never on the page', async () => {
    const { host, id } = await desk();
    const page = await openApp(browser, host);
    const ready = async () => {
      await page.getByTestId('players').waitFor();
      await page.waitForFunction(() => !document.querySelector('[data-testid="rank-order-add"][disabled]'));
    };
    await ready();
    const focused = () => page.evaluate(() => document.activeElement.dataset.testid || document.activeElement.tagName);
    // A player withdraws from a round after the first: round 1 is paired for the last step.
    const pairRoundOne = async () => {
      for (const name of ['generate_next_round', 'accept_round']) {
        assert.equal((await host.call(name, { acknowledgingMissingResults: null })).status, 200, name);
      }
      await page.reload();
      await ready();
    };
    // Each step: what comes first (a click that opens the control), the control Enter is pressed
    // on, the command it sends, and the control that has the keyboard once the command is done.
    const steps = [
      { name: 'Edit: the editor\'s first field', press: `edit-details-${id('Abel')}`, sends: null, focused: 'edit-player-surname' },
      { name: 'the editor\'s Save: the row\'s Edit', press: 'edit-player-save', sends: 'set_player_details', focused: `edit-details-${id('Abel')}` },
      { name: 'Request half bye: Cancel announcement', open: `announce-menu-${id('Baker')}`, press: `request-bye-half-${id('Baker')}`, sends: 'request_bye', focused: `cancel-announcement-${id('Baker')}` },
      { name: 'Cancel announcement: Announce…', press: `cancel-announcement-${id('Baker')}`, sends: 'cancel_announcement', focused: `announce-menu-${id('Baker')}` },
      { name: 'Announce the order: the order\'s heading', open: 'rank-order-add', press: 'rank-order-save', sends: 'set_sequence', focused: 'rank-order-heading' },
      { name: 'Withdraw: the row\'s Edit', first: pairRoundOne, press: `withdraw-${id('Cole')}`, sends: 'withdraw_player', focused: `edit-details-${id('Cole')}` },
    ];
    for (const step of steps) {
      if (step.first) await step.first();
      if (step.open) await page.getByTestId(step.open).click();
      const from = page.sent.length;
      await page.getByTestId(step.press).focus();
      // The keyboard put there by the test, which is no key of the arbiter's: Enter once the page
      // takes it again, as after a Tab.
      await keysTaken(page);
      await page.keyboard.press('Enter');
      // The screen reads the standings order again after each change: the keyboard's place is
      // judged once the page has been idle a while.
      const idleOn = () => page.waitForFunction((testId) => document.activeElement.dataset.testid === testId
        && !document.querySelector('[data-testid="toolbar-open"]').disabled, step.focused)
        .catch(async () => assert.fail(`${step.name}: found the focus on ${await focused()}`));
      await idleOn();
      await page.waitForTimeout(250);
      await idleOn();
      if (step.sends) assert.ok(sentNames({ sent: page.sent.slice(from) }).includes(step.sends), step.name);
      assert.equal(await page.getByTestId('error-banner').count(), 0, step.name);
    }
    await page.context().close();
  });

  it('shows each status and the actions that apply, and sends the announcements', async () => {
    // Round 1 paired and accepted: the next round is 2.
    const { host, id } = await desk({ paired: true });
    for (const [name, args] of [['request_bye', { request: { player: id('Baker'), round: 2, value: 'half' } }], ['withdraw_player', { player: id('Cole') }]]) {
      const answer = await host.call(name, args);
      assert.equal(answer.status, 200, JSON.stringify(answer.value));
    }
    const page = await openApp(browser, host);
    await page.getByTestId('players').waitFor();
    const status = (surname) => text(page.getByTestId(`player-status-${id(surname)}`));
    assert.equal(await status('Abel'), 'Active');
    assert.equal(await status('Baker'), 'Bye requested, round 2 (½ pt)');
    assert.equal(await status('Cole'), 'Withdrawn, round 2');
    assert.equal(await status('Dunn'), 'Late entry, round 3');
    const actions = async (surname) => page.getByTestId(`player-row-${id(surname)}`).locator('td.actions .action-buttons > button').allTextContents();
    assert.deepEqual(await actions('Abel'), ['Edit', 'Withdraw', 'Announce…']);
    assert.deepEqual(await actions('Baker'), ['Edit', 'Withdraw', 'Cancel announcement']);
    assert.deepEqual(await actions('Cole'), ['Edit']);
    assert.deepEqual(await actions('Dunn'), ['Edit', 'Withdraw']);
    const columns = await page.getByTestId('players').locator('thead th').allTextContents();
    // The starting list's selection column first; the number column's heading carries its sort mark.
    assert.equal(columns.length, 10);
    assert.match(columns[1], /^TPN/);
    assert.deepEqual(columns.slice(2), ['Surname', 'Given name', 'Title', 'International rating', 'National rating', 'Federation', 'Status', 'Actions']);
    const abel = page.getByTestId(`player-row-${id('Abel')}`);
    assert.deepEqual((await abel.locator('td').allTextContents()).slice(2, 8), ['Abel', 'Ann', 'IM', '2210', '', 'POL']);

    // The choices open in a row below the player's, and close again.
    const menu = page.getByTestId(`announce-menu-${id('Abel')}`);
    const choices = page.getByTestId(`announce-row-${id('Abel')}`);
    assert.equal(await choices.count(), 0);
    await menu.click();
    assert.equal(await menu.getAttribute('aria-expanded'), 'true');
    assert.deepEqual(await choices.locator('.announce-choices button').allTextContents(), ['Announce absence', 'Request full bye', 'Request half bye', 'Request zero bye']);
    assert.equal(await abel.evaluate((row) => row.nextElementSibling.dataset.testid), `announce-row-${id('Abel')}`);
    await menu.click();
    assert.equal(await choices.count(), 0);
    await menu.click();
    await page.getByTestId(`announce-absence-${id('Abel')}`).click();
    await page.getByTestId(`cancel-announcement-${id('Abel')}`).waitFor();
    assert.equal(await status('Abel'), 'Absent, round 2');
    assert.deepEqual(lastSent(page, 'announce_absence'), { announcement: { player: id('Abel'), round: 2 } });
    await page.getByTestId(`cancel-announcement-${id('Abel')}`).click();
    await page.getByTestId(`announce-menu-${id('Abel')}`).waitFor();
    assert.deepEqual(lastSent(page, 'cancel_announcement'), { announcement: { player: id('Abel'), round: 2 } });
    // Cancelled and requested again, now a full bye.
    await page.getByTestId(`cancel-announcement-${id('Baker')}`).click();
    await page.getByTestId(`announce-menu-${id('Baker')}`).waitFor();
    await page.getByTestId(`announce-menu-${id('Baker')}`).click();
    await page.getByTestId(`request-bye-full-${id('Baker')}`).click();
    await page.getByTestId(`cancel-announcement-${id('Baker')}`).waitFor();
    assert.deepEqual(lastSent(page, 'request_bye'), { request: { player: id('Baker'), round: 2, value: 'full' } });
    assert.equal(await status('Baker'), 'Bye requested, round 2 (1 pt)');
    await page.getByTestId(`withdraw-${id('Abel')}`).click();
    await page.getByTestId(`player-status-${id('Abel')}`).filter({ hasText: 'Withdrawn' }).waitFor();
    assert.deepEqual(lastSent(page, 'withdraw_player'), { player: id('Abel') });
    await page.context().close();
  });

  it('edits the details: checks the surname and ratings, keeps an unrecognised title unless another is chosen', async () => {
    const { host, id } = await desk();
    // A player holding an unrecognised title, as an import can leave one.
    const page = await openApp(browser, host, {
      routes: {
        tournament: async (route) => {
          const response = await route.fetch();
          const view = await response.json();
          const abel = view.players.find((p) => p.surname === 'Abel');
          abel.details = { ...abel.details, title: null, unrecognizedTitle: 'GMX' };
          await route.fulfill({ response, json: view });
        },
      },
    });
    const row = page.getByTestId(`player-row-${id('Abel')}`);
    await row.waitFor();
    assert.equal(await row.locator('td').nth(4).textContent(), '\u2068GMX\u2069 (waiting for a choice)');
    await page.getByTestId(`edit-details-${id('Abel')}`).click();
    const title = page.getByTestId('edit-player-title');
    assert.equal(await title.inputValue(), 'kept');
    assert.deepEqual((await title.locator('option').allTextContents()).map(plain).slice(0, 4), ['GMX — not a FIDE title; choose one', 'No title', 'GM — Grandmaster', 'IM — International Master']);
    const problem = page.getByTestId('edit-player-problem');
    await page.getByTestId('edit-player-surname').fill('  ');
    await page.getByTestId('edit-player-save').click();
    assert.equal(await problem.textContent(), "Enter the participant's surname.");
    await page.getByTestId('edit-player-surname').fill('Abel ');
    for (const rating of ['2 100', '2100.0']) {
      await page.getByTestId('edit-player-international-rating').fill(rating);
      await page.getByTestId('edit-player-save').click();
      assert.equal(await problem.textContent(), 'Enter both ratings as whole numbers.');
    }
    assert.equal(sentNames(page).includes('set_player_details'), false);
    await page.getByTestId('edit-player-international-rating').fill('');
    await page.getByTestId('edit-player-save').click();
    await page.waitForFunction(() => document.querySelector('[data-testid="edit-player-save"]') === null || document.querySelector('.error-banner'));
    const kept = lastSent(page, 'set_player_details').update;
    assert.deepEqual(kept, {
      player: id('Abel'), surname: 'Abel ', givenName: 'Ann', internationalRating: null, nationalRating: null,
      details: { federation: 'POL', title: null, unrecognizedTitle: 'GMX', fideId: null, sex: null, birthDate: null },
    });
    // Whether or not the native side takes the kept text, "No title" replaces it.
    if (await page.getByTestId('edit-player-title').count() === 0) await page.getByTestId(`edit-details-${id('Abel')}`).click();
    await page.getByTestId('edit-player-title').selectOption('');
    await page.getByTestId('edit-player-save').click();
    await page.getByTestId(`player-row-${id('Abel')}`).waitFor();
    assert.deepEqual(lastSent(page, 'set_player_details').update.details, { federation: 'POL', title: null, unrecognizedTitle: null, fideId: null, sex: null, birthDate: null });
    // Cancel sends nothing.
    const count = page.sent.length;
    await page.getByTestId(`edit-details-${id('Baker')}`).click();
    await page.getByTestId('edit-player-cancel').click();
    await page.getByTestId(`player-row-${id('Baker')}`).waitFor();
    assert.equal(page.sent.slice(count).some((c) => c.name === 'set_player_details'), false);
    await page.context().close();
  });

  it('adds players and late entrants, empties the form after a success and keeps it after a refusal', async () => {
    const { host } = await desk();
    const page = await openApp(browser, host);
    await page.getByTestId('add-player-form').waitFor();
    const problem = page.getByTestId('add-player-problem');
    const submit = () => page.getByTestId('add-player-submit').click();
    assert.equal(await page.getByTestId('add-player-late-entry').getAttribute('placeholder'), 'round 1');
    await page.getByTestId('add-player-surname').fill('   ');
    await submit();
    assert.equal(await problem.textContent(), "Enter the participant's surname.");
    await page.getByTestId('add-player-surname').fill(' Evans');
    await page.getByTestId('add-player-national-rating').fill('2 100');
    await submit();
    assert.equal(await problem.textContent(), 'Enter both ratings as whole numbers.');
    await page.getByTestId('add-player-national-rating').fill('1850');
    await page.getByTestId('add-player-late-entry').fill('x');
    await submit();
    assert.equal(await problem.textContent(), "Enter the late entry's round as a whole number, or leave it blank.");
    assert.equal(sentNames(page).some((n) => n === 'add_player' || n === 'add_late_entry'), false);
    // Round 0 goes to the native side, which judges it; a refusal keeps every input.
    await page.getByTestId('add-player-late-entry').fill('0');
    await page.getByTestId('add-player-title').selectOption('FM');
    await submit();
    await page.waitForFunction(() => !document.querySelector('[data-testid="add-player-submit"]').disabled);
    assert.deepEqual(lastSent(page, 'add_late_entry'), {
      entry: { player: { surname: ' Evans', givenName: '', internationalRating: null, nationalRating: 1850, details: { federation: null, title: 'FM', unrecognizedTitle: null, fideId: null, sex: null, birthDate: null } }, round: 0 },
    });
    if (await page.getByTestId('error-banner').count()) {
      assert.equal(await page.getByTestId('add-player-surname').inputValue(), ' Evans');
      assert.equal(await page.getByTestId('add-player-title').inputValue(), 'FM');
    }
    await page.getByTestId('add-player-late-entry').fill('');
    await page.getByTestId('add-player-surname').fill('Evans');
    await submit();
    await page.locator('table.players td', { hasText: 'Evans' }).first().waitFor();
    for (const testId of ['add-player-surname', 'add-player-national-rating', 'add-player-late-entry']) assert.equal(await page.getByTestId(testId).inputValue(), '', testId);
    assert.equal(await page.getByTestId('add-player-title').inputValue(), '');
    assert.equal(lastSent(page, 'add_player').player.surname, 'Evans');
    await page.context().close();
  });

  it('shows the late-entry round\'s whole placeholder in a narrow field, for round 9 and round 999 and with the phrase inspector on', async () => {
    const { host } = await desk();
    // The placeholder's width in the input's own font, and the input's content box.
    const fit = (page) => page.getByTestId('add-player-late-entry').evaluate((input) => {
      const style = getComputedStyle(input);
      const probe = document.createElement('span');
      const { fontFamily, fontSize, fontStyle, fontWeight, letterSpacing } = style;
      Object.assign(probe.style, { fontFamily, fontSize, fontStyle, fontWeight, letterSpacing, whiteSpace: 'pre' });
      probe.textContent = input.placeholder;
      document.body.append(probe);
      const text = probe.getBoundingClientRect().width;
      probe.remove();
      return { placeholder: input.placeholder, text, box: input.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight), em: parseFloat(style.fontSize) };
    });
    for (const round of [9, 999]) {
      // The next round as the view gives it.
      const nextRound = async (route) => {
        const response = await route.fetch();
        await route.fulfill({ response, json: { ...(await response.json()), nextRound: round } });
      };
      const page = await openApp(browser, host, { routes: { tournament: nextRound } });
      await page.getByTestId('add-player-form').waitFor();
      const shown = await fit(page);
      assert.equal(shown.placeholder, `round ${round}`);
      assert.ok(shown.text <= shown.box, `round ${round}: a placeholder ${shown.text}px wide in a box of ${shown.box}px`);
      assert.ok(shown.box <= shown.text + shown.em / 2, `round ${round}: a box of ${shown.box}px for a placeholder ${shown.text}px wide`);
      await page.locator('section.add-player').screenshot({ path: path.join(UI_ROOT, 'test-output', `uishell-add-player-round-${round}.png`) });
      // The inspector's mode marks the placeholder with its phrase: the marks take no room.
      await page.keyboard.press('Control+Alt+KeyI');
      await page.waitForFunction(() => /\u{E0001}/u.test(document.querySelector('[data-testid="add-player-late-entry"]').placeholder));
      const inspected = await fit(page);
      assert.ok(inspected.text <= inspected.box, `round ${round}, inspector on: a placeholder ${inspected.text}px wide in a box of ${inspected.box}px`);
      assert.equal(inspected.box, shown.box, `round ${round}, inspector on`);
      await page.locator('section.add-player').screenshot({ path: path.join(UI_ROOT, 'test-output', `uishell-add-player-round-${round}-inspector.png`) });
      assert.deepEqual(page.problems, []);
      await page.context().close();
    }
  });

  it('shows at least 15 players a screen at 1100×760, one line each, the table within its column in every row state, light and dark', async () => {
    const { host, id } = await desk();
    const long = 'Wolfeschlegelsteinhausenbergerdorff';
    await addPlayer(host, 'Van der Berg', { givenName: 'Annemarie Johanna', rating: 2000, details: { title: 'WFM', federation: 'NED' } });
    await addPlayer(host, long, { givenName: 'Hubert Blaine Maximilian', rating: 1990, details: { federation: 'GER' } });
    await addPlayer(host, 'Kowalczyk', { givenName: 'Katarzyna', rating: 1985, details: { title: 'WGM', federation: 'POL' } });
    for (let index = 1; index <= 20; index += 1) await addPlayer(host, `Field${String(index).padStart(2, '0')}`, { givenName: 'Given', rating: 1900 - index, details: { federation: 'ENG' } });
    const ids = (await host.call('tournament')).value.players.reduce((all, player) => ({ ...all, [player.surname]: player.id }), {});
    // Every state a row has after round 1: active, a half and a full bye requested, an absence, a
    // withdrawal, a late entry for a later round and one for the next round with an absence.
    for (const [name, args] of [
      ['generate_next_round', { acknowledgingMissingResults: null }], ['accept_round', {}],
      ['request_bye', { request: { player: id('Baker'), round: 2, value: 'half' } }], ['withdraw_player', { player: id('Cole') }],
      ['request_bye', { request: { player: ids.Field01, round: 2, value: 'full' } }],
      ['request_bye', { request: { player: ids.Kowalczyk, round: 2, value: 'half' } }],
      ['announce_absence', { announcement: { player: ids['Van der Berg'], round: 2 } }],
      ['add_late_entry', { entry: { player: { surname: 'Eve', givenName: '', internationalRating: null, nationalRating: null, details: { federation: null, title: null, unrecognizedTitle: null, fideId: null, sex: null, birthDate: null } }, round: 2 } }],
    ]) {
      const answer = await host.call(name, args);
      assert.equal(answer.status, 200, JSON.stringify(answer.value));
    }
    const eve = (await host.call('tournament')).value.players.find((p) => p.surname === 'Eve').id;
    assert.equal((await host.call('announce_absence', { announcement: { player: eve, round: 2 } })).status, 200);
    // And an unrecognised title, as an import can leave one.
    const unrecognized = {
      tournament: async (route) => {
        const response = await route.fetch();
        const view = await response.json();
        view.players.find((p) => p.surname === 'Field02').details.unrecognizedTitle = 'Grandmaster of the Isles';
        await route.fulfill({ response, json: view });
      },
    };
    // The table's width beyond the column's content box (at most 0), and the tallest row.
    const measure = (page) => page.evaluate(() => {
      const table = document.querySelector('[data-testid="players"]');
      const main = document.querySelector('main.app-main');
      const column = main.getBoundingClientRect().right - parseFloat(getComputedStyle(main).paddingRight);
      const rows = [...table.querySelectorAll('tr.player-row')].map((row) => row.getBoundingClientRect());
      return {
        beyond: table.getBoundingClientRect().right - column,
        visible: rows.filter((box) => box.top >= 0 && box.bottom <= window.innerHeight).length,
        tallest: Math.max(...rows.map((box) => box.height)),
        line: parseFloat(getComputedStyle(table.querySelector('td')).lineHeight),
        overflow: document.documentElement.scrollWidth - window.innerWidth,
      };
    });
    for (const colorScheme of ['light', 'dark']) {
      const page = await openApp(browser, host, { colorScheme, routes: unrecognized });
      const first = page.getByTestId(`player-row-${id('Abel')}`);
      await first.waitFor();
      assert.deepEqual(await page.getByTestId(`player-row-${eve}`).locator('td.actions button').allTextContents(), ['Edit', 'Withdraw', 'Cancel announcement']);
      // The first player's row at the top of the window.
      await page.evaluate((testId) => window.scrollBy(0, document.querySelector(`[data-testid="${testId}"]`).getBoundingClientRect().top), `player-row-${id('Abel')}`);
      const measured = await measure(page);
      await page.screenshot({ path: path.join(UI_ROOT, 'test-output', `uishell-players-1100x760-${colorScheme}.png`) });
      assert.ok(measured.visible >= 15, `${colorScheme}: ${measured.visible} rows in view`);
      assert.ok(measured.tallest < 2 * measured.line, `${colorScheme}: a row ${measured.tallest}px high, a line ${measured.line}px`);
      assert.ok(measured.beyond <= 0.5, `${colorScheme}: the table ${measured.beyond}px wider than its column`);
      assert.ok(measured.overflow <= 0, `${colorScheme}: ${measured.overflow}px wider than the window`);
      // A name too long for its cell is cut with an ellipsis; the cell's title holds all of it.
      const cut = await page.getByTestId(`player-row-${ids[long]}`).locator('td.surname').evaluate((cell) => ({
        cut: cell.scrollWidth > cell.clientWidth, ellipsis: getComputedStyle(cell).textOverflow, title: cell.title, text: cell.textContent,
      }));
      assert.deepEqual(cut, { cut: true, ellipsis: 'ellipsis', title: long, text: long });
      const status = page.getByTestId(`player-status-${ids.Field01}`);
      assert.equal(await status.getAttribute('title'), await status.textContent());
      // A long status beside them cuts neither names of a usual length nor itself.
      const whole = await page.getByTestId(`player-row-${ids.Kowalczyk}`).evaluate((row) => ['td.surname', 'td.given-name', 'td.status']
        .map((selector) => row.querySelector(selector))
        .map((cell) => `${cell.textContent}${cell.scrollWidth > cell.clientWidth ? ' (cut)' : ''}`));
      assert.deepEqual(whole.map(plain), ['Kowalczyk', 'Katarzyna', 'Bye requested, round 2 (½ pt)'], colorScheme);

      // Asked for, the announcement's choices open below the row, which stays one line high.
      const height = await first.evaluate((row) => row.getBoundingClientRect().height);
      await page.getByTestId(`announce-menu-${id('Abel')}`).click();
      await page.getByTestId(`announce-row-${id('Abel')}`).waitFor();
      assert.equal(await first.evaluate((row) => row.getBoundingClientRect().height), height);
      assert.ok((await measure(page)).beyond <= 0.5, `${colorScheme}: the table with the choices open within its column`);
      await page.screenshot({ path: path.join(UI_ROOT, 'test-output', `uishell-players-announce-${colorScheme}.png`) });
      // The details editor wraps its fields within the table's width.
      await page.getByTestId(`edit-details-${id('Baker')}`).click();
      await page.getByTestId('edit-player-surname').waitFor();
      assert.ok((await measure(page)).beyond <= 0.5, `${colorScheme}: the editor within the column`);
      await page.context().close();
    }
  });

  it('keeps the Actions column and the buttons of every row in place while an announcement is made and cancelled, light and dark', async () => {
    const { host, id } = await desk();
    const announced = id('Abel');
    // The Actions heading's left edge and width, and those of each row's buttons but the one the
    // announcement changes.
    const places = (page) => page.getByTestId('players').evaluate((table, player) => {
      const box = (element) => {
        const { left, width } = element.getBoundingClientRect();
        return `${left} ${width}`;
      };
      const rows = [...table.querySelectorAll('tr.player-row')].map((row) => {
        const buttons = [...row.querySelectorAll('td.actions button')].map(box);
        return [row.dataset.testid, row.dataset.testid === `player-row-${player}` ? buttons.slice(0, 2) : buttons];
      });
      return { column: box([...table.querySelectorAll('thead th')].at(-1)), rows: Object.fromEntries(rows) };
    }, announced);
    const picture = (page, name) => page.getByTestId('players').screenshot({ path: path.join(UI_ROOT, 'test-output', `uishell-players-actions-${name}.png`) });
    for (const colorScheme of ['light', 'dark']) {
      const page = await openApp(browser, host, { colorScheme });
      await page.getByTestId(`announce-menu-${announced}`).waitFor();
      const before = await places(page);
      await picture(page, `none-${colorScheme}`);
      await page.getByTestId(`announce-menu-${announced}`).click();
      await page.getByTestId(`announce-absence-${announced}`).click();
      await page.getByTestId(`cancel-announcement-${announced}`).waitFor();
      assert.deepEqual(await places(page), before, `${colorScheme}: with the announcement`);
      await picture(page, `announced-${colorScheme}`);
      await page.getByTestId(`cancel-announcement-${announced}`).click();
      await page.getByTestId(`announce-menu-${announced}`).waitFor();
      assert.deepEqual(await places(page), before, `${colorScheme}: with the announcement cancelled`);
      // The heading reads "Actions" alone.
      assert.equal(await page.getByTestId('players').locator('thead th').last().textContent(), 'Actions');
      assert.deepEqual(page.problems, []);
      await page.context().close();
    }
  });

  it('takes pictures of the Tournament screen and its players, light and dark', async () => {
    const { host, id } = await desk();
    await host.call('request_bye', { request: { player: id('Baker'), round: 1, value: 'half' } });
    await mkdir(path.join(UI_ROOT, 'test-output'), { recursive: true });
    for (const colorScheme of ['light', 'dark']) {
      const page = await openApp(browser, host, { colorScheme });
      await page.getByTestId('players').waitFor();
      await page.waitForFunction(() => !document.querySelector('[data-testid="report-input-rating-list"]').disabled);
      await page.screenshot({ path: path.join(UI_ROOT, 'test-output', `uishell-tournament-${colorScheme}.png`), fullPage: true });
      await page.getByTestId(`edit-details-${id('Abel')}`).click();
      await page.getByTestId('players').scrollIntoViewIfNeeded();
      await page.getByTestId('players').screenshot({ path: path.join(UI_ROOT, 'test-output', `uishell-players-${colorScheme}.png`) });
      const background = await page.evaluate(() => getComputedStyle(document.body).backgroundColor);
      assert.equal(background, colorScheme === 'light' ? 'rgb(251, 250, 247)' : 'rgb(22, 26, 24)');
      await page.context().close();
    }
  });
});

describe('the dialog frame, the go-there search and the focus keeper (probe page)', () => {
  let host;
  let probeScript;

  before(async () => {
    host = await freshHost();
    const built = await esbuild.build({
      entryPoints: [path.join(UI_ROOT, 'tests', 'support', 'uishell-probe.js')],
      bundle: true,
      format: 'esm',
      write: false,
      logLevel: 'silent',
      jsx: 'preserve',
    });
    probeScript = built.outputFiles[0].text;
  });

  async function probePage() {
    const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
    const page = await context.newPage();
    await page.route('**/__uishell-probe/**', (route) => {
      const script = route.request().url().endsWith('.js');
      return route.fulfill({
        status: 200,
        contentType: script ? 'text/javascript' : 'text/html',
        body: script ? probeScript : '<!doctype html><html><body><div id="root"></div><script type="module" src="/__uishell-probe/probe.js"></script></body></html>',
      });
    });
    await page.goto(`${host.origin}/__uishell-probe/`);
    await page.waitForFunction(() => window.shellProbe !== undefined);
    return page;
  }

  it('traps the focus, cancels with Escape and gives the focus back', async () => {
    const page = await probePage();
    const focused = () => page.evaluate(() => document.activeElement.id || document.activeElement.dataset.testid);
    await page.evaluate(() => window.shellProbe.dialog(false));
    await page.locator('#opener').focus();
    await page.keyboard.press('Enter');
    const box = page.getByTestId('probe-dialog');
    await box.waitFor();
    assert.equal(await box.getAttribute('role'), 'dialog');
    assert.equal(await box.getAttribute('aria-modal'), 'true');
    assert.equal(await box.getAttribute('tabindex'), '-1');
    assert.equal(await box.getAttribute('aria-describedby'), 'probe-text');
    assert.equal(await page.locator(`#${await box.getAttribute('aria-labelledby')}`).textContent(), 'Move');
    assert.equal(await focused(), 'first');
    await page.keyboard.press('Shift+Tab');
    assert.equal(await focused(), 'last');
    await page.keyboard.press('Tab');
    assert.equal(await focused(), 'first');
    await page.keyboard.press('Escape');
    assert.equal(await box.count(), 0);
    assert.equal(await page.locator('#cancelled').textContent(), '1');
    assert.equal(await focused(), 'opener');
    // A field marked for autofocus takes the focus first.
    await page.evaluate(() => window.shellProbe.dialog(true));
    await page.locator('#opener').click();
    await box.waitFor();
    assert.equal(await focused(), 'middle');
    await page.context().close();
  });

  it('focuses a place as soon as it can, and gives up after 120 frames on one that is disabled or absent', async () => {
    const page = await probePage();
    assert.deepEqual(await page.evaluate(() => window.shellProbe.seek('nowhere', 120)), { found: false, frames: 120, focused: null });
    await page.evaluate(() => document.body.insertAdjacentHTML('beforeend', '<input data-testid="later-field" disabled>'));
    assert.deepEqual(await page.evaluate(() => window.shellProbe.seek('later-field', 120)), { found: false, frames: 120, focused: null });
    const found = await page.evaluate(() => {
      const seeking = window.shellProbe.seek('later-field', 120);
      requestAnimationFrame(() => requestAnimationFrame(() => {
        document.querySelector('[data-testid="later-field"]').disabled = false;
      }));
      return seeking;
    });
    assert.equal(found.found, true);
    assert.ok(found.frames <= 4, JSON.stringify(found));
    assert.equal(found.focused, 'later-field');
    await page.context().close();
  });

  // A busy spell disables the buttons and a focused one loses the focus to the page. Each case: the
  // control focused as the spell begins (and how the spell begins), the keys typed during it, what
  // the page did for them while the spell lasted (`during`: the field's text), which is all it
  // ever does for them, and where the focus is once the spell is over. A key typed while the focus
  // is on the page is dropped: nothing is done for it then or later, and the focus does not go on
  // from the top of the page.
  const spells = [
    { name: 'Enter on a button the spell disabled is dropped; the focus comes back to the button', focus: 'save', keys: ['Enter'], done: '', focused: 'save' },
    { name: 'Space likewise', focus: 'save', keys: [' '], done: '', focused: 'save' },
    { name: 'Tab, Enter and a letter are dropped, not carried out from the top of the page', focus: 'save', keys: ['Tab', 'Enter', 'Tab', 'Tab', 'c'], done: '', focused: 'save' },
    { name: 'a field that keeps the focus takes the letters at once; Enter there, its submit button disabled, submits nothing', focus: 'field', keys: ['B', 'o', 'Enter'], during: 'Bo', done: '', focused: 'field' },
    { name: 'a choice that keeps the focus takes its letter at once', focus: 'choice', keys: ['c'], done: 'choose c', focused: 'choice' },
    { name: 'the button gone with the command: the place named for the end of the action', focus: 'save', spell: { drop: true, after: 'choice' }, keys: ['Enter', 'c'], done: '', focused: 'choice' },
    { name: 'the button gone and the named place absent: the control that took its place', focus: 'save', spell: { drop: true, after: 'gone' }, keys: ['Tab'], done: '', focused: 'choice' },
    { name: 'every control gone and the named place absent: the heading before the button\'s place', focus: 'save', spell: { drop: 'all', after: 'gone' }, keys: ['Tab'], done: '', focused: 'heading' },
    { name: 'a pointer press elsewhere lets the button go', focus: 'save', keys: [], press: true, done: '', focused: 'BODY' },
  ];
  for (const c of spells) {
    it(`keeps the focus's place through a busy spell: ${c.name}`, async () => {
      const page = await probePage();
      await page.evaluate(() => window.shellProbe.keeper());
      await page.locator(`#${c.focus}`).focus();
      await page.evaluate((options) => window.shellProbe.spell(true, options), c.spell || {});
      if (c.focus === 'save') await page.waitForFunction(() => document.activeElement === document.body);
      for (const key of c.keys) await page.keyboard.press(key);
      if (c.press) await page.mouse.click(700, 500);
      const fieldText = async () => ((await page.locator('#field').count()) > 0 ? page.locator('#field').inputValue() : '');
      assert.equal(await page.locator('#done').textContent(), c.done);
      assert.equal(await fieldText(), c.during ?? '');
      await page.evaluate(() => window.shellProbe.spell(false));
      const settled = () => page.evaluate(() => [document.querySelector('#done').textContent, document.activeElement.id || document.activeElement.tagName]);
      await page.waitForFunction(([done, focused]) => document.querySelector('#done').textContent === done && (document.activeElement.id || document.activeElement.tagName) === focused, [c.done, c.focused])
        .catch(async () => assert.fail(`expected ${JSON.stringify([c.done, c.focused])}, found ${JSON.stringify(await settled())}`));
      // Nothing comes later.
      await page.waitForTimeout(150);
      assert.deepEqual(await settled(), [c.done, c.focused]);
      assert.equal(await fieldText(), c.during ?? '');
      await page.context().close();
    });
  }
});
