// The keyboard inside every modal dialog of the screens, in Chromium against the real commands:
// from each of a dialog's controls, Tab and Shift+Tab leave the focus on a control of the dialog
// (radio groups with a choice and without one included, which the engine enters at their chosen
// or, going backwards, their last choice); a focus moved behind the open dialog comes back to the
// control that had it; Escape then still cancels. Needs QUORVANE_UI_TEST_HOST (ctest sets it).

import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { screenshot } from '../support/browser.mjs';
import { dropFile, lettered, newTournament, openDesk, startDesk, waitOn } from '../support/uilist-desk.mjs';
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

describe('the keyboard in the modal dialogs', () => {
  for (const c of DIALOGS) {
    it(`keeps Tab and Shift+Tab on the controls of ${c.name}, from each of them`, async () => {
      await c.setUp();
      const page = await openDesk(desk);
      await c.open(page);
      const box = page.getByTestId(c.dialog);
      await waitOn(page, c.name, () => box.waitFor());
      await waitOn(page, `the focus in ${c.name}`, () => page.waitForFunction((id) => document.querySelector(`[data-testid="${id}"]`)?.contains(document.activeElement), c.dialog));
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
  }
});
