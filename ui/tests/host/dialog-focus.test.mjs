// The keyboard inside every modal dialog of the screens, in Chromium against the real commands:
// from each of a dialog's controls, Tab and Shift+Tab leave the focus on a control of the dialog
// (radio groups with a choice and without one included, which the engine enters at their chosen
// or, going backwards, their last choice); a focus moved behind the open dialog comes back to the
// control that had it; Escape then still cancels. A focus lost to the page (a click on the
// backdrop, a blur, the focused control disabled or gone with its own press, by the dialog itself
// or by a command's answer) comes back at once to the nearest control of the dialog, with no key
// ever typed at the page or behind; once the dialog closes, the control that opened it has the
// keyboard again, as soon as the busy state that disabled it is over. Needs QUORVANE_UI_TEST_HOST
// (ctest sets it).

import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { keysTaken, screenshot } from '../support/browser.mjs';
import { dropFile, gate, lettered, namesSince, newTournament, notBusy, openDesk, startDesk, waitOn } from '../support/uilist-desk.mjs';
import { cleanTournament } from '../support/uistand-play.mjs';

let desk;
before(async () => {
  desk = await startDesk();
});
after(async () => {
  await desk?.stop();
});

/** Player 2's "Move to number…" typed to 5: the changes dialog (with the reasons once a round is paired). */
async function changesDialog(page) {
  await page.getByTestId('select-player-2').check();
  await page.getByTestId('move-to-number').click();
  await page.getByTestId('move-number').fill('5');
  await page.getByTestId('move-number').press('Enter');
  await page.getByTestId('changes-dialog').waitFor();
}

// Each dialog in the states that change its controls: how the tournament is set up, how the
// dialog is opened from the Tournament screen, and its test id.
const DIALOGS = [
  {
    name: 'the move dialog',
    dialog: 'move-dialog',
    setUp: () => newTournament(desk.host, lettered(6), { rounds: 1 }),
    async open(page) {
      await page.getByTestId('select-player-2').check();
      await page.getByTestId('move-to-number').click();
    },
  },
  {
    name: 'the changes dialog before the first round (no reason asked)',
    dialog: 'changes-dialog',
    setUp: () => newTournament(desk.host, lettered(6)),
    open: changesDialog,
  },
  {
    name: 'the changes dialog, no reason chosen',
    dialog: 'changes-dialog',
    setUp: () => newTournament(desk.host, lettered(6), { rounds: 1 }),
    open: changesDialog,
  },
  {
    name: 'the changes dialog, the last reason chosen',
    dialog: 'changes-dialog',
    setUp: () => newTournament(desk.host, lettered(6), { rounds: 1 }),
    async open(page) {
      await changesDialog(page);
      await page.getByTestId('reason-late-entries').check();
    },
  },
  {
    name: 'the changes dialog, the first reason chosen and acknowledged (Confirm enabled)',
    dialog: 'changes-dialog',
    setUp: () => newTournament(desk.host, lettered(6), { rounds: 1 }),
    async open(page) {
      await changesDialog(page);
      await page.getByTestId('reason-correction').check();
      await page.getByTestId('reason-acknowledged').check();
    },
  },
  {
    name: 'the participants import numbering by order after round 1 (numbering chosen, no reason chosen)',
    dialog: 'import-dialog',
    setUp: () => newTournament(desk.host, lettered(3), { rounds: 1 }),
    async open(page) {
      await dropFile(page, 'late.csv', new Uint8Array(Buffer.from('Surname;Rating\nLate;2500\nLater;1000\n', 'utf8')));
      await waitOn(page, 'the import preview', () => page.getByTestId('import-counts').waitFor());
      await page.getByTestId('import-numbering-order').check();
      await page.getByTestId('renumbering-reason').waitFor();
    },
  },
  {
    name: 'the missing-results dialog',
    dialog: 'missing-results-dialog',
    setUp: () => newTournament(desk.host, lettered(4), { rounds: 2 }),
    async open(page) {
      await page.getByTestId('nav-rounds').click();
      await page.waitForFunction(() => document.querySelector('[data-testid="pair"]')?.textContent.includes('3'));
      await page.getByTestId('pair').click();
    },
  },
  {
    name: 'the rating report\'s acknowledgement dialog',
    dialog: 'report-ack-dialog',
    setUp: () => cleanTournament(desk.host, { fideId: false }),
    async open(page) {
      await page.getByTestId('nav-report').click();
      await page.waitForFunction(() => document.querySelector('[data-testid="report-write"]')?.disabled === false);
      await page.getByTestId('report-write').click();
    },
  },
];

// The dialog's controls that can take the focus, every choice of a radio group included; each is
// named by its test id (or its tag and place).
const CONTROLS = 'button, input, select, textarea, a[href], [tabindex]';

const controlsOf = (box) =>
  box.evaluate((element, selector) => Array.from(element.querySelectorAll(selector))
    .filter((control) => !control.matches(':disabled') && control.getAttribute('tabindex') !== '-1')
    .map((control, index) => control.dataset.testid || `${control.tagName.toLowerCase()} ${index}`), CONTROLS);

/** Gives the focus to the dialog's control `index` by script; whether it took it. */
const focusControl = (box, index) =>
  box.evaluate((element, { selector, at }) => {
    const control = Array.from(element.querySelectorAll(selector))
      .filter((candidate) => !candidate.matches(':disabled') && candidate.getAttribute('tabindex') !== '-1')[at];
    control.focus();
    return document.activeElement === control;
  }, { selector: CONTROLS, at: index });

/** Where the focus is: a control's name, "the box", "not a control: …", "outside: …" or "no dialog". */
const placeOfFocus = (page, testId) =>
  page.evaluate(({ id, selector }) => {
    const box = document.querySelector(`[data-testid="${id}"]`);
    const active = document.activeElement;
    if (!box) return 'no dialog';
    const named = (element) => (element ? element.dataset?.testid || element.tagName.toLowerCase() : 'none');
    if (active === box) return 'the box';
    if (!box.contains(active)) return `outside: ${named(active)}`;
    const controls = Array.from(box.querySelectorAll(selector))
      .filter((control) => !control.matches(':disabled') && control.getAttribute('tabindex') !== '-1');
    const at = controls.indexOf(active);
    return at < 0 ? `not a control: ${named(active)}` : active.dataset.testid || `${active.tagName.toLowerCase()} ${at}`;
  }, { id: testId, selector: CONTROLS });

/**
 * Notes from now on, while a modal dialog is open, every focus that lands behind it or on the page
 * itself, whether it is still there at the next task (where a key could find it), and every key
 * typed at something not in it; `notes(page)` answers them and starts anew. The phrase
 * inspector's own elements are not behind the dialog.
 */
const watchFocus = (page) =>
  page.evaluate(() => {
    const noted = [];
    window.focusNotes = noted;
    const open = () => document.querySelector('[aria-modal="true"]');
    const name = (element) => (!element || element === document.body ? 'the page' : element.dataset?.testid || element.tagName.toLowerCase());
    const outside = (element) => {
      const box = open();
      return box !== null && !box.contains(element) && !element?.closest?.('[data-l10n-inspector]');
    };
    const stillThere = () => setTimeout(() => {
      if (outside(document.activeElement ?? document.body)) noted.push(`the focus is still on ${name(document.activeElement)} at the next task`);
    }, 0);
    document.addEventListener('focusin', (event) => {
      if (!outside(event.target)) return;
      noted.push(`focus behind the dialog on ${name(event.target)}`);
      stillThere();
    }, true);
    document.addEventListener('focusout', (event) => {
      const active = document.activeElement;
      if (!open() || event.relatedTarget !== null || (active !== null && active !== document.body)) return;
      noted.push(`focus lost to the page from ${name(event.target)}`);
      stillThere();
    }, true);
    window.addEventListener('keydown', (event) => {
      if (outside(event.target)) noted.push(`${event.key} typed at ${name(event.target)}`);
    }, true);
  });
const notes = (page) => page.evaluate(() => window.focusNotes.splice(0));

/**
 * Once the page has drawn twice and run the tasks queued meanwhile: an engine takes the focus from
 * a control disabled under it in a task of its own, after the change.
 */
const settled = (page) => page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(resolve, 0)))));

/** A click on the backdrop, in the window's corner. */
const clickBackdrop = (page) => page.mouse.click(4, 4);

describe('the keyboard in the modal dialogs', () => {
  for (const c of DIALOGS) {
    it(`keeps Tab and Shift+Tab on the controls of ${c.name}, from each of them`, async () => {
      await c.setUp();
      const page = await openDesk(desk);
      await c.open(page);
      const box = page.getByTestId(c.dialog);
      await waitOn(page, c.name, () => box.waitFor());
      await waitOn(page, `the focus in ${c.name}`, () => page.waitForFunction((id) => document.querySelector(`[data-testid="${id}"]`)?.contains(document.activeElement), c.dialog));
      await keysTaken(page);
      const names = await controlsOf(box);
      await screenshot(page, `dialog-focus-${c.dialog}-${DIALOGS.indexOf(c)}`);
      assert.ok(names.length >= 2, `${c.name}: ${names.join(', ')}`);
      const problems = [];
      for (const [index, name] of names.entries()) {
        for (const key of ['Tab', 'Shift+Tab']) {
          assert.equal(await focusControl(box, index), true, `${name} takes the focus`);
          await page.keyboard.press(key);
          const place = await placeOfFocus(page, c.dialog);
          if (place === 'the box' || place === 'no dialog' || /^(outside|not a control)/.test(place)) problems.push(`${key} from ${name}: ${place}`);
        }
      }
      assert.deepEqual(problems, [], `${c.name}, controls ${names.join(', ')}`);

      // A focus moved behind the dialog comes back to the control that had it; Escape cancels.
      const last = names.length - 1;
      await focusControl(box, last);
      await page.evaluate(() => document.querySelector('[data-testid="nav-tournament"]').focus());
      assert.equal(await placeOfFocus(page, c.dialog), names[last]);
      await page.keyboard.press('Escape');
      await box.waitFor({ state: 'detached' });
      assert.deepEqual(page.problems.filter((text) => !/status of 400/.test(text)), []);
      await page.context().close();
    });

    it(`brings back a focus lost to the page in ${c.name}: a click on the backdrop, a blur, the focused control disabled`, async () => {
      await c.setUp();
      const page = await openDesk(desk);
      await c.open(page);
      const box = page.getByTestId(c.dialog);
      await waitOn(page, c.name, () => box.waitFor());
      await keysTaken(page);
      const names = await controlsOf(box);
      await watchFocus(page);
      const last = names.length - 1;
      await focusControl(box, last);
      await clickBackdrop(page);
      assert.equal(await placeOfFocus(page, c.dialog), names[last], 'after a click on the backdrop');
      assert.deepEqual(await notes(page), []);
      // A blur gives the focus to the page; it comes back before anything else runs.
      const blurred = await page.evaluate(() => {
        document.activeElement.blur();
        return document.activeElement === document.body;
      });
      assert.equal(blurred, true);
      assert.equal(await placeOfFocus(page, c.dialog), names[last], 'after a blur');
      await settled(page);
      assert.deepEqual(await notes(page), [`focus lost to the page from ${names[last]}`]);
      // The first control disabled under the focus: the next stop takes it, before the engine
      // gives it to the page.
      assert.equal(await focusControl(box, 0), true);
      await page.evaluate(() => {
        document.activeElement.disabled = true;
      });
      await settled(page);
      const place = await placeOfFocus(page, c.dialog);
      assert.ok(names.slice(1).includes(place), `after ${names[0]} was disabled: ${place}`);
      assert.deepEqual(await notes(page), []);
      await page.keyboard.press('Escape');
      await box.waitFor({ state: 'detached' });
      await page.context().close();
    });
  }
});

describe('the keyboard stays with an open dialog whatever takes its control, and goes back to its opener', () => {
  const folder = mkdtempSync(path.join(tmpdir(), 'brenmoor-dialog-focus-'));
  after(() => rmSync(folder, { recursive: true, force: true }));
  /** A participants file in the folder, for the scripted native dialog. */
  const participantsFile = (name, text) => {
    const file = path.join(folder, name);
    writeFileSync(file, text);
    return file;
  };
  const MARKED = '\ufeffSurname;Given name;Rating\nÖzil;Ann;2100\nLate;Bo;1900\n';

  /** Import participants… pressed from the keyboard, the native dialog answering `file`: the import dialog with its preview. */
  async function importByKeyboard(page, file) {
    await desk.host.answerDialog({ path: file });
    await page.getByTestId('import-participants').focus();
    await page.keyboard.press('Enter');
    await waitOn(page, 'the import preview', () => page.getByTestId('import-counts').waitFor());
    await keysTaken(page);
  }

  it('keeps the keyboard in the import dialog when the preview disables the Encoding selector that has it (a byte-order mark)', async () => {
    await newTournament(desk.host, lettered(3));
    const page = await openDesk(desk);
    await watchFocus(page);
    await importByKeyboard(page, participantsFile('marked.csv', MARKED));
    assert.equal(await page.getByTestId('import-encoding').isDisabled(), true);
    await settled(page);
    assert.deepEqual(await notes(page), []);
    // The nearest stop after the selector.
    assert.equal(await placeOfFocus(page, 'import-dialog'), 'import-separator');
    await screenshot(page, 'dialog-focus-import-marked');
    // Return acts in the dialog, not at the page behind it: on the selector it opens its menu,
    // which the first Escape closes; then Escape closes the dialog.
    const mark = page.sent.length;
    await page.keyboard.press('Enter');
    await settled(page);
    assert.deepEqual(await notes(page), []);
    assert.deepEqual(namesSince(page, mark), []);
    assert.equal(await placeOfFocus(page, 'import-dialog'), 'import-separator');
    await page.keyboard.press('Escape');
    if ((await page.getByTestId('import-dialog').count()) > 0) await page.keyboard.press('Escape');
    await page.getByTestId('import-dialog').waitFor({ state: 'detached' });
    assert.deepEqual(namesSince(page, mark), ['discard_participants_file']);
    await page.context().close();
  });

  // A file whose byte-order mark decides its encoding, and the keys pressed on the Encoding
  // selector while it could still take them (its first preview held back): the encoding the mark
  // decided, its option's text.
  const utf16 = (text, bigEndian) => {
    const bytes = Buffer.from(`\ufeff${text}`, 'utf16le');
    if (bigEndian) for (let at = 0; at + 1 < bytes.length; at += 2) [bytes[at], bytes[at + 1]] = [bytes[at + 1], bytes[at]];
    return bytes;
  };
  const PARTICIPANTS = 'Surname;Given name;Rating\nÖzil;Ann;2100\nLate;Bo;1900\n';
  const MARKS = [
    { name: 'UTF-16 LE, Down', bytes: utf16(PARTICIPANTS, false), keys: ['ArrowDown'], encoding: 'utf-16le' },
    { name: 'UTF-16 BE, Down twice', bytes: utf16(PARTICIPANTS, true), keys: ['ArrowDown', 'ArrowDown'], encoding: 'utf-16be' },
    { name: 'UTF-8, End', bytes: Buffer.from(`\ufeff${PARTICIPANTS}`, 'utf8'), keys: ['End'], encoding: 'utf-8' },
  ];
  for (const c of MARKS) {
    it(`shows in the disabled Encoding selector the encoding a byte-order mark decided, after keys changed it (${c.name})`, async () => {
      await newTournament(desk.host, lettered(3));
      const page = await openDesk(desk);
      const release = (await gate(page, 'preview_participants_file')).hold();
      const file = path.join(folder, `marked-${MARKS.indexOf(c)}.csv`);
      writeFileSync(file, c.bytes);
      await desk.host.answerDialog({ path: file });
      await page.getByTestId('import-participants').focus();
      await page.keyboard.press('Enter');
      await page.getByTestId('import-dialog').waitFor();
      await keysTaken(page);
      assert.equal(await placeOfFocus(page, 'import-dialog'), 'import-encoding');
      for (const key of c.keys) await page.keyboard.press(key);
      const chosen = await page.getByTestId('import-encoding').inputValue();
      assert.notEqual(chosen, c.encoding, 'the keys chose another encoding than the mark');
      release();
      await waitOn(page, 'the import preview', () => page.getByTestId('import-counts').waitFor());
      await page.waitForFunction(() => document.querySelector('[data-testid="import-encoding"]').disabled);
      await settled(page);
      const shown = await page.getByTestId('import-encoding').evaluate((select) => ({
        value: select.value,
        text: select.selectedOptions[0]?.textContent ?? '',
        options: Array.from(select.options, (option) => option.value),
      }));
      const label = await page.getByTestId('import-encoding').evaluate((select, value) => Array.from(select.options).find((option) => option.value === value)?.textContent, c.encoding);
      assert.deepEqual({ value: shown.value, text: shown.text }, { value: c.encoding, text: label });
      assert.equal(shown.options.includes(''), false, `the options ${shown.options.join(', ')}`);
      await screenshot(page, `dialog-focus-import-mark-${MARKS.indexOf(c)}`);
      await page.keyboard.press('Escape');
      if ((await page.getByTestId('import-dialog').count()) > 0) await page.keyboard.press('Escape');
      await page.getByTestId('import-dialog').waitFor({ state: 'detached' });
      await page.context().close();
    });
  }

  it('gives the focus to the nearest stop when the control that has it goes with its own press (Reset the columns)', async () => {
    await newTournament(desk.host, lettered(3));
    const page = await openDesk(desk);
    await importByKeyboard(page, participantsFile('columns.csv', 'Surname;Given name;Rating\nNew;Ann;2100\n'));
    await page.getByTestId('import-column-field-3').selectOption('');
    await page.getByTestId('import-reset-columns').waitFor();
    await watchFocus(page);
    await page.getByTestId('import-reset-columns').focus();
    await page.keyboard.press('Enter');
    await page.getByTestId('import-reset-columns').waitFor({ state: 'detached' });
    await settled(page);
    // The engine gives the focus of a removed control to the page as it removes it; it is back
    // before that task ends.
    assert.deepEqual(await notes(page), ['focus lost to the page from import-reset-columns']);
    assert.equal(await placeOfFocus(page, 'import-dialog'), 'import-select-all');
    await page.keyboard.press('Escape');
    await page.getByTestId('import-dialog').waitFor({ state: 'detached' });
    await page.context().close();
  });

  it('keeps the focus in the changes dialog while the move is on its way and when its refusal disables Change the numbers', async () => {
    await newTournament(desk.host, lettered(12), { rounds: 4 });
    const page = await openDesk(desk);
    await page.getByTestId('select-player-1').check();
    await page.getByTestId('move-down').click();
    await page.getByTestId('changes-dialog').waitFor();
    await keysTaken(page);
    await page.getByTestId('reason-correction').check();
    await page.getByTestId('reason-acknowledged').check();
    await watchFocus(page);
    // The answer held back: the button keeps the focus, marked busy, while the move is on its way,
    // and the keys typed then act nowhere.
    const release = (await gate(page, 'move_player')).hold();
    await page.getByTestId('changes-confirm').focus();
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.querySelector('[data-testid="changes-confirm"]').getAttribute('aria-disabled') === 'true');
    await settled(page);
    assert.equal(await placeOfFocus(page, 'changes-dialog'), 'changes-confirm');
    await page.keyboard.press('Shift+Tab');
    assert.equal(await placeOfFocus(page, 'changes-dialog'), 'changes-confirm');
    release();
    await page.getByTestId('changes-problem').waitFor();
    assert.equal(await page.getByTestId('reason-correction').isDisabled(), true);
    assert.equal(await page.getByTestId('changes-confirm').isDisabled(), true);
    await settled(page);
    assert.deepEqual(await notes(page), []);
    // The refusal disabled the button under the focus: the box holds it.
    assert.equal(await placeOfFocus(page, 'changes-dialog'), 'the box');
    await keysTaken(page);
    await page.keyboard.press('Shift+Tab');
    assert.equal(await placeOfFocus(page, 'changes-dialog'), 'changes-cancel');
    await page.keyboard.press('Escape');
    await page.getByTestId('changes-dialog').waitFor({ state: 'detached' });
    await page.context().close();
  });

  it('lets the phrase inspector label and copy the dialog\'s texts while the dialog keeps the keyboard', async () => {
    await newTournament(desk.host, lettered(6), { rounds: 1 });
    const page = await openDesk(desk);
    await page.context().grantPermissions(['clipboard-read', 'clipboard-write']);
    await page.getByTestId('select-player-2').check();
    await page.getByTestId('move-to-number').click();
    const box = page.getByTestId('move-dialog');
    await box.waitFor();
    await watchFocus(page);
    await page.keyboard.press('Control+Alt+KeyI');
    await page.locator('.inspector-badge').waitFor();
    await box.locator('h3').hover();
    const label = page.locator('.inspector-label');
    await label.waitFor();
    assert.equal(await label.locator('code').textContent(), 'app.move.heading');
    await screenshot(page, 'dialog-focus-inspector');
    // Shift+click copies the id of Cancel's text and does not press it.
    await page.getByTestId('move-cancel').click({ modifiers: ['Shift'] });
    await page.locator('.inspector-hint', { hasText: 'Copied' }).waitFor();
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), 'app.move.cancel.button');
    assert.equal(await placeOfFocus(page, 'move-dialog'), 'move-number');
    assert.deepEqual(await notes(page), []);
    await page.keyboard.press('Control+Alt+KeyI');
    await page.locator('.inspector-badge').waitFor({ state: 'detached' });
    await page.keyboard.press('Escape');
    await box.waitFor({ state: 'detached' });
    await page.context().close();
  });

  // How the import dialog opened from the keyboard closes, and where the keyboard is then: back on
  // Import participants…, which the busy state had disabled when the dialog opened, or where the
  // screen leads after an import (the players' heading).
  const CLOSINGS = [
    { name: 'Escape', focused: 'import-participants', close: (page) => page.keyboard.press('Escape') },
    {
      name: 'Cancel',
      focused: 'import-participants',
      async close(page) {
        await page.getByTestId('import-cancel').focus();
        await page.keyboard.press('Enter');
      },
    },
    {
      name: 'Import',
      focused: 'players-heading',
      async close(page) {
        await page.getByTestId('import-confirm').focus();
        await page.keyboard.press('Enter');
      },
    },
  ];
  for (const c of CLOSINGS) {
    it(`gives the keyboard back after the import dialog is closed by ${c.name}: ${c.focused}`, async () => {
      await newTournament(desk.host, lettered(3));
      const page = await openDesk(desk);
      // The choice answered while the button is disabled, so that the dialog opens with the page
      // busy and the focus lost to it.
      let release;
      const held = new Promise((resolve) => {
        release = resolve;
      });
      await page.route('**/ipc/choose_participants_file', async (route) => {
        await held;
        await route.continue();
      });
      await desk.host.answerDialog({ path: participantsFile('late.csv', 'Surname;Given name;Rating\nLate;Bo;1900\n') });
      await page.getByTestId('import-participants').focus();
      await page.keyboard.press('Enter');
      await page.waitForFunction(() => document.querySelector('[data-testid="import-participants"]').disabled);
      await settled(page);
      release();
      await waitOn(page, 'the import preview', () => page.getByTestId('import-counts').waitFor());
      await keysTaken(page);
      await c.close(page);
      await page.getByTestId('import-dialog').waitFor({ state: 'detached' });
      await notBusy(page);
      await settled(page);
      assert.equal(await page.evaluate(() => document.activeElement?.dataset?.testid ?? document.activeElement?.tagName), c.focused);
      await page.context().close();
    });
  }
});
