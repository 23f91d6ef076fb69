// Another tournament shown (opened or imported) drops what the screens showed of the one before;
// a change on its way is answered in its own tournament before the other is asked for, and nothing
// of the tournament before acts on the new one; the autosave of the one before never saves the
// new one. In Chromium against the real commands, the documents saved and the file dialogs
// answered through the test host. Needs QUORVANE_UI_TEST_HOST (ctest sets it).

import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { after, before, describe, it } from 'node:test';
import { screenshot } from '../support/browser.mjs';
import { until } from '../support/time-limit.mjs';
import { command, gate, lettered, namesSince, newTournament, openDesk, plain, startDesk, waitOn } from '../support/uilist-desk.mjs';

let desk;
const folder = mkdtempSync(path.join(tmpdir(), 'brenmoor-another-tournament-'));
before(async () => {
  desk = await startDesk();
});
after(async () => {
  await desk?.stop();
  rmSync(folder, { recursive: true, force: true });
});

/** Waits until no command keeps the page busy (the toolbar is enabled again). */
const idle = (page) => waitOn(page, 'the page to be no longer busy', () => page.waitForFunction(() => document.querySelector('[data-testid="toolbar-open"]')?.disabled === false));

/** Saves the host's tournament as `name` in the folder; answers the path. */
async function saveAs(name) {
  const file = path.join(folder, name);
  await desk.host.answerDialog({ path: file });
  await command(desk.host, 'save_document_as', { dialog: { filter: 'Brenmoor tournament', fileStem: 'tournament' } });
  return file;
}

/** Exports the host's tournament as a TRF file `name` in the folder; answers the path. */
async function exportTrf(name) {
  const file = path.join(folder, name);
  await desk.host.answerDialog({ path: file });
  await command(desk.host, 'export_trf', { dialog: { filter: 'TRF', fileStem: 'tournament' } });
  return file;
}

/**
 * Six players and round 1 paired and accepted, saved as six.brenmoor and shown in the page on the
 * Rounds screen with round 1's games; `other`, a document or TRF file of four players and no round
 * paired. `options` go to openDesk. Answers the page.
 */
async function roundOneShown(options = {}) {
  await newTournament(desk.host, lettered(4));
  const other = { document: await saveAs('four.brenmoor'), trf: await exportTrf('four.trf') };
  await newTournament(desk.host, lettered(6), { rounds: 1 });
  await saveAs('six.brenmoor');
  const page = await openDesk(desk, options);
  await page.getByTestId('nav-rounds').click();
  await page.getByTestId('round-entry-1').click();
  await waitOn(page, 'round 1\'s games', () => page.locator('[data-testid^="game-"]').first().waitFor());
  return { page, other };
}

// How another tournament is shown: the toolbar's button and the file the host's dialog answers.
const SHOWING = [
  { name: 'Open…', button: 'toolbar-open', file: (other) => other.document, command: 'open_document' },
  { name: 'Import TRF…', button: 'toolbar-import', file: (other) => other.trf, command: 'import_trf' },
];

describe('another tournament shown', () => {
  for (const c of SHOWING) {
    it(`drops the round the Rounds screen showed and asks nothing of it in the tournament ${c.name} shows`, async () => {
      const { page, other } = await roundOneShown();
      const mark = page.sent.length;
      await desk.host.answerDialog({ path: c.file(other) });
      await page.getByTestId(c.button).click();
      await waitOn(page, 'the other tournament', () => page.waitForFunction(() => /\b1\b/.test(document.querySelector('[data-testid="pair"]')?.textContent ?? '')));
      await idle(page);
      await sleep(1500);
      await screenshot(page, `another-tournament-${c.button}`);
      const banner = (await page.getByTestId('error-banner').count()) > 0 ? plain(await page.getByTestId('error-banner').textContent()) : null;
      assert.equal(banner, null);
      assert.deepEqual(namesSince(page, mark).filter((name) => name !== c.command), []);
      assert.equal(await page.locator('[data-testid^="game-"]').count(), 0);
      await page.context().close();
    });
  }

  // A change on its way when Open… is pressed (its answer held back) is answered first, in the
  // tournament it was made for, and asked about as an unsaved change; only then is the other
  // document asked for and opened, and nothing of the tournament before acts on it.
  const ON_THE_WAY = [
    {
      name: 'a result typed',
      command: 'record_result',
      async make(page) {
        const game = page.locator('[data-testid^="game-"]').first();
        await game.getByTestId('edit-result').click();
        for (const key of ['w', 'Tab', 'Enter']) await page.keyboard.press(key);
      },
    },
    {
      name: 'a round\'s date saved',
      command: 'set_round_date',
      async make(page) {
        await page.waitForFunction(() => document.querySelector('[data-testid="round-date-1"]')?.disabled === false);
        await page.getByTestId('round-date-1').fill('2026-03-07');
        await page.getByTestId('round-date-1').press('Enter');
      },
    },
  ];
  for (const c of ON_THE_WAY) {
    it(`takes ${c.name} on its way into its own tournament before another is opened, asking about it first, and lets nothing of it act on the other`, async () => {
      const { page, other } = await roundOneShown();
      const questions = [];
      page.on('dialog', (question) => {
        questions.push(question.message());
        question.accept();
      });
      const release = (await gate(page, c.command)).hold();
      await c.make(page);
      await waitOn(page, `${c.command} sent`, () => until(() => page.commands.some((entry) => entry.name === c.command)));
      const change = page.commands.find((entry) => entry.name === c.command);
      const shown = await desk.host.dialogs();
      await desk.host.answerDialog({ path: other.document });
      await page.getByTestId('toolbar-open').click();
      // Nothing of the opening while the change is on its way: no question, no file dialog, no command.
      await sleep(800);
      assert.deepEqual(questions, []);
      assert.equal((await desk.host.dialogs()).open, shown.open);
      assert.equal(page.commands.some((entry) => entry.name === 'open_document'), false, 'open_document sent before the change was answered');
      release();
      await waitOn(page, 'the other document', () => page.waitForFunction((file) => document.querySelector('[data-testid="document-status"]')?.textContent.includes(file), other.document));
      await idle(page);
      await sleep(500);
      const opening = page.commands.find((entry) => entry.name === 'open_document');
      assert.ok(change.answered !== null && opening.sent >= change.answered.at, `${c.command} answered at ${change.answered?.at}, open_document sent at ${opening.sent}`);
      assert.equal(questions.length, 1, 'the change, answered, left the tournament unsaved: asked once');
      const banner = (await page.getByTestId('error-banner').count()) > 0 ? plain(await page.getByTestId('error-banner').textContent()) : null;
      assert.equal(banner, null);
      const view = await command(desk.host, 'tournament');
      assert.deepEqual(
        { players: view.players.length, path: view.documentPath, unsaved: view.unsavedChanges },
        { players: 4, path: other.document, unsaved: false },
      );
      assert.doesNotMatch(JSON.stringify(await command(desk.host, 'report_inputs')), /2026-03-07/);
      assert.match(plain(await page.getByTestId('pair').textContent()), /\b1\b/);
      assert.equal(await page.locator('[data-testid^="game-"]').count(), 0);
      // The change named the tournament it was made for; what the page sent since the other was
      // opened names the one open.
      const sent = page.sent.find((entry) => entry.name === c.command);
      assert.equal(sent.serial, view.serial - 1);
      const after = page.sent.slice(page.sent.findIndex((entry) => entry.name === 'open_document') + 1);
      assert.deepEqual(after.map((entry) => [entry.name, entry.serial]), after.map((entry) => [entry.name, view.serial]));
      await page.context().close();
    });
  }
});

/** The first game's result typed (White wins); answers once the document shows it unsaved. */
async function recordResult(page) {
  const game = page.locator('[data-testid^="game-"]').first();
  await game.getByTestId('edit-result').click();
  for (const key of ['w', 'Tab', 'Enter']) await page.keyboard.press(key);
  await waitOn(page, 'the document shown with unsaved changes', () => page.getByTestId('document-status').filter({ hasText: 'unsaved changes' }).waitFor());
}

/** A file's bytes and when it was last written. */
const written = (file) => ({ bytes: readFileSync(file, 'utf8'), at: statSync(file).mtimeMs });

describe('the autosave of the tournament before', () => {
  // The arbiter presses the button within the autosave's wait (`sent` false): the wait ends, the
  // question is asked and nothing is saved. Or the wait has run out and its save is on its way,
  // held back a while (`sent` true): the button waits for it, the document left is saved, and
  // there is nothing to ask about.
  for (const c of SHOWING) {
    for (const sent of [false, true]) {
      const when = sent ? 'a save on its way saves the document left first, and nothing is asked' : 'the wait of a result recorded just before saves nothing';
      it(`${c.name} answered over unsaved changes: ${when}; no file name is asked for and the other file is left alone`, async () => {
        const { page, other } = await roundOneShown({ clock: true });
        // From here on the page's time moves only when the test moves it.
        await page.clock.pauseAt(Date.now() + 60_000);
        await recordResult(page);
        const files = { document: written(other.document), trf: written(other.trf) };
        const left = written(path.join(folder, 'six.brenmoor'));
        const dialogs = await desk.host.dialogs();
        const mark = page.commands.length;
        const saves = () => page.commands.slice(mark).filter((entry) => entry.name === 'save_document');
        let release = () => {};
        if (sent) {
          release = (await gate(page, 'save_document')).hold();
          await page.clock.runFor(2_000);
          await waitOn(page, 'the autosave sent', () => until(() => saves().length === 1));
        } else {
          await page.clock.runFor(1_000);
        }
        const questions = [];
        page.once('dialog', (question) => {
          questions.push(question.message());
          question.accept();
        });
        await page.getByTestId(c.button).click();
        if (sent) {
          // The save on its way is answered first: nothing is asked, no dialog shown, meanwhile.
          await sleep(800);
          assert.deepEqual(questions, []);
          assert.equal((await desk.host.dialogs()).open, dialogs.open);
          assert.equal(page.commands.some((entry) => entry.name === c.command), false, `${c.command} sent before the save was answered`);
          release();
        }
        await waitOn(page, `the file dialog of ${c.command}`, () => until(async () => (await desk.host.dialogs()).open > dialogs.open));
        assert.equal(questions.length, sent ? 0 : 1, sent ? 'asked about a document just saved' : 'the question over unsaved changes was asked');
        // The file dialog stays open while the page's time runs past any wait of the tournament before.
        await page.clock.runFor(5_000);
        await desk.host.answerDialog({ path: c.file(other) });
        await waitOn(page, 'the other tournament', () => page.waitForFunction(() => /\b1\b/.test(document.querySelector('[data-testid="pair"]')?.textContent ?? '')));
        await waitOn(page, 'every save answered, or a file name asked for', () => until(async () => saves().every((entry) => entry.answered !== null) || (await desk.host.dialogs()).save > dialogs.save));
        await page.clock.runFor(5_000);
        await idle(page);

        const now = await desk.host.dialogs();
        const shown = { open: now.open - dialogs.open, save: now.save - dialogs.save };
        // A worker left waiting on a file name would answer the next case's dialog.
        for (let i = 0; i < shown.save; i += 1) await desk.host.answerDialog({ cancel: true });
        await screenshot(page, `another-tournament-autosave-${c.button}-${sent ? 'sent' : 'waiting'}`);
        assert.deepEqual(shown, { open: 1, save: 0 }, `the dialogs shown: ${JSON.stringify(shown)}; the saves sent: ${saves().length}`);
        assert.deepEqual({ document: written(other.document), trf: written(other.trf) }, files, 'the other files were written');
        // The document left holds the result once its save on its way was answered, and only then.
        const leftNow = written(path.join(folder, 'six.brenmoor'));
        if (sent) assert.ok(leftNow.at > left.at && leftNow.bytes !== left.bytes, 'the document left was not saved');
        else assert.deepEqual(leftNow, left, 'the document left was written');
        const view = await command(desk.host, 'tournament');
        assert.equal(view.players.length, 4);
        assert.deepEqual(
          { path: view.documentPath, unsaved: view.unsavedChanges },
          c.command === 'open_document' ? { path: other.document, unsaved: false } : { path: null, unsaved: true },
        );
        assert.equal(saves().length, sent ? 1 : 0, 'saves sent by the page');
        const banner = (await page.getByTestId('error-banner').count()) > 0 ? plain(await page.getByTestId('error-banner').textContent()) : null;
        assert.equal(banner, null);
        await page.context().close();
      });
    }
  }
});
