// The starting list in Chromium against the real commands: sorting by the column headers, the
// order panel, selecting and moving participants (toolbar, keyboard, dragging, typed numbers),
// numbering by the tournament order, the reason asked once a round has been paired, and the
// record of renumberings. Needs QUORVANE_UI_TEST_HOST (ctest sets it).

import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { keysTaken, screenshot } from '../support/browser.mjs';
import {
  command, lettered, namesSince, newPlayer, newTournament, openDesk, plain, rowIds, sentSince, startDesk, textOf, waitForSent,
} from '../support/uilist-desk.mjs';

let desk;
before(async () => {
  desk = await startDesk();
});
after(async () => {
  await desk?.stop();
});

const FIVE = [
  newPlayer('Cole', 'Ann', 2400, { title: 'IM' }),
  newPlayer('Abel', 'Ben', 2500),
  newPlayer('Baker', 'Cy', 2400, { title: 'GM' }),
  newPlayer('Dunn', 'Di', null, { federation: 'NOR' }),
  newPlayer('Abel', 'Al', 2300),
];

const header = (page, key) => page.locator(`th:has([data-testid="sort-${key}"])`);
const ariaSortOf = (page, key) => header(page, key).getAttribute('aria-sort');
const markOf = async (page, key) => header(page, key).locator('.sort-mark').textContent();
const row = (page, id) => page.getByTestId(`player-row-${id}`);

/** The order the native side lists for `order`, which the page must show. */
const nativeOrder = async (order) => (await command(desk.host, 'starting_order', { order })).order;

async function expectRows(page, order) {
  const expected = await nativeOrder(order);
  await page.waitForFunction(
    (ids) => Array.from(document.querySelectorAll('[data-testid="players"] tbody tr[data-place]')).map((tr) => Number(tr.dataset.testid.replace('player-row-', ''))).join() === ids.join(),
    expected,
  );
  assert.deepEqual(await rowIds(page), expected);
}

async function closePage(page) {
  assert.deepEqual(page.problems.filter((text) => !/status of 400/.test(text)), []);
  await page.context().close();
}

describe('sorting by the column headers', () => {
  it('reverses a sole key, replaces it without a modifier, and appends or reverses with Shift, Ctrl or Meta', async () => {
    await newTournament(desk.host, FIVE);
    const page = await openDesk(desk);
    assert.equal(await ariaSortOf(page, 'tpn'), 'ascending');
    assert.equal(await textOf(page, 'view-order-text'), 'Ordered by: TPN ↑');

    // A step that cannot be taken leaves a status, which the next header click clears.
    await page.getByTestId('select-player-1').check();
    await page.getByTestId('move-up').click();
    assert.equal(await textOf(page, 'starting-list-status'), 'Cole, Ann is already first.');

    const steps = [
      // [key, modifiers, the view order after the click]
      ['surname', [], [['surname', 'ascending']]],
      ['surname', [], [['surname', 'descending']]],
      ['international_rating', [], [['international_rating', 'ascending']]],
      ['surname', ['Shift'], [['international_rating', 'ascending'], ['surname', 'ascending']]],
      ['international_rating', ['Shift'], [['international_rating', 'descending'], ['surname', 'ascending']]],
      ['title', ['Control'], [['international_rating', 'descending'], ['surname', 'ascending'], ['title', 'ascending']]],
      ['surname', ['Meta'], [['international_rating', 'descending'], ['surname', 'descending'], ['title', 'ascending']]],
      ['given_name', ['Meta'], [['international_rating', 'descending'], ['surname', 'descending'], ['title', 'ascending'], ['given_name', 'ascending']]],
      ['federation', [], [['federation', 'ascending']]],
    ];
    for (const [key, modifiers, expected] of steps) {
      await page.getByTestId(`sort-${key}`).click({ modifiers });
      const order = expected.map(([k, direction]) => ({ key: k, direction }));
      await expectRows(page, order);
      assert.equal(await textOf(page, 'starting-list-status'), '');
      for (const [index, [k, direction]] of expected.entries()) {
        assert.equal(await ariaSortOf(page, k), index === 0 ? direction : 'other', `${key} ${modifiers}: ${k}`);
        const arrow = direction === 'ascending' ? '↑' : '↓';
        assert.equal(await markOf(page, k), expected.length > 1 ? ` ${arrow}${index + 1}` : ` ${arrow}`);
      }
      for (const other of ['tpn', 'surname', 'given_name', 'title', 'international_rating', 'national_rating', 'federation']) {
        if (!expected.some(([k]) => k === other)) assert.equal(await ariaSortOf(page, other), 'none', other);
      }
    }
    // The sort of the last step but one, as assistive technology hears it.
    await page.getByTestId('sort-surname').click();
    await page.getByTestId('sort-title').click({ modifiers: ['Shift'] });
    await page.getByTestId('sort-given_name').click({ modifiers: ['Shift'] });
    assert.equal(await ariaSortOf(page, 'title'), 'other');
    assert.equal(await markOf(page, 'title'), ' ↑2');
    assert.equal(plain(await header(page, 'title').locator('.visually-hidden').textContent()), ' sort key 2, ascending');
    assert.equal(plain(await page.getByTestId('view-order').locator('.visually-hidden').textContent()), 'Ordered by Surname ascending, Title ascending, Given name ascending');
    assert.equal(await textOf(page, 'view-order-text'), 'Ordered by: Surname ↑, Title ↑, Given name ↑');
    await closePage(page);
  });

  it('takes TPN descending for another order than the number order: no moves until "Show by number"', async () => {
    await newTournament(desk.host, FIVE);
    const page = await openDesk(desk);
    assert.equal(await page.getByTestId('show-by-number').count(), 0);
    assert.equal(await page.getByTestId('drag-handle-3').isDisabled(), false);
    await page.getByTestId('select-player-3').check();
    assert.equal(await page.getByTestId('move-down').isDisabled(), false);

    await page.getByTestId('sort-tpn').click();
    await expectRows(page, [{ key: 'tpn', direction: 'descending' }]);
    assert.equal(await ariaSortOf(page, 'tpn'), 'descending');
    assert.equal(await textOf(page, 'move-needs-number-order'), 'Participants can be moved only while the list is ordered by number.');
    for (const id of ['move-to-number', 'move-up', 'move-down', 'drag-handle-3', 'drag-handle-1']) {
      assert.equal(await page.getByTestId(id).isDisabled(), true, id);
    }
    const mark = page.sent.length;
    await page.getByTestId('select-player-3').press('Alt+ArrowUp');
    assert.deepEqual(namesSince(page, mark), []);

    await page.getByTestId('show-by-number').click();
    await expectRows(page, [{ key: 'tpn', direction: 'ascending' }]);
    assert.equal(await page.getByTestId('show-by-number').count(), 0);
    assert.equal(await page.getByTestId('move-needs-number-order').count(), 0);
    assert.equal(await page.getByTestId('move-down').isDisabled(), false);
    await closePage(page);
  });

  it('keeps a sorted view sorted after a change and clears a selection whose player has gone', async () => {
    const other = `${desk.host.dataDir}/two-players.brenmoor`;
    await newTournament(desk.host, FIVE.slice(0, 2));
    await desk.host.answerDialog({ path: other });
    await command(desk.host, 'save_document_as', { dialog: { filter: 'Tournament', fileStem: 'two' } });
    await newTournament(desk.host, FIVE);
    const page = await openDesk(desk);
    await page.getByTestId('sort-surname').click();
    await expectRows(page, [{ key: 'surname', direction: 'ascending' }]);
    await page.getByTestId('edit-details-4').click();
    await page.getByTestId('edit-player-surname').fill('Aaron');
    const mark = page.sent.length;
    await page.getByTestId('edit-player-surname').press('Enter');
    await waitForSent(page, (sent) => sent.slice(mark).some((entry) => entry.name === 'starting_order'));
    await expectRows(page, [{ key: 'surname', direction: 'ascending' }]);
    assert.equal((await rowIds(page))[0], 4);

    await page.getByTestId('show-by-number').click();
    await page.getByTestId('select-player-5').check();
    assert.equal(await page.getByTestId('move-up').isDisabled(), false);
    assert.match(await row(page, 5).getAttribute('class'), /\bselected\b/);
    page.once('dialog', (dialog) => dialog.accept());
    await desk.host.answerDialog({ path: other });
    await page.getByTestId('toolbar-open').click();
    await page.getByTestId('player-row-5').waitFor({ state: 'detached' });
    assert.equal(await page.getByTestId('move-up').isDisabled(), true);
    assert.equal(await page.getByTestId('select-player-1').isChecked(), false);
    await closePage(page);
  });
});

describe('the order panel', () => {
  it('edits, saves, restores the default and shows the list in the saved order', async () => {
    await newTournament(desk.host, FIVE);
    const page = await openDesk(desk);
    const toggle = page.getByTestId('order-toggle');
    assert.equal(await toggle.getAttribute('aria-expanded'), 'false');
    await toggle.click();
    assert.equal(await toggle.getAttribute('aria-expanded'), 'true');
    const keys = () => page.getByTestId('order-keys').locator('li').evaluateAll((items) => items.map((item) => item.dataset.testid.replace('order-key-', '')));
    const engine = await command(desk.host, 'engine_info');
    assert.deepEqual(await keys(), engine.defaultOrder.map((entry) => entry.key));
    assert.equal(await page.getByTestId('order-save').isDisabled(), true);
    assert.equal(await page.getByTestId('order-show').isDisabled(), false);
    assert.equal(await page.getByTestId('order-unsaved').count(), 0);
    assert.equal(await page.getByTestId('order-up-international_rating').isDisabled(), true);
    assert.equal(await page.getByTestId('order-down-given_name').isDisabled(), true);

    // "Default order" saves even when nothing differs.
    let mark = page.sent.length;
    await page.getByTestId('order-default').click();
    await page.getByText('The tournament order is saved.').waitFor();
    assert.deepEqual(sentSince(page, mark).filter((entry) => entry.name === 'set_order_specification').map((entry) => entry.args), [{ order: engine.defaultOrder }]);

    // Working on the copy: direction, order, removal, addition.
    await page.getByTestId('order-direction-surname').selectOption('descending');
    await page.getByTestId('order-down-international_rating').click();
    assert.deepEqual((await keys()).slice(0, 2), ['title', 'international_rating']);
    assert.equal(await textOf(page, 'order-unsaved'), 'The changes to the order are not saved yet.');
    assert.equal(await page.getByTestId('order-save').isDisabled(), false);
    assert.equal(await page.getByTestId('order-show').isDisabled(), true);
    for (const key of ['title', 'international_rating', 'national_rating', 'given_name']) await page.getByTestId(`order-remove-${key}`).click();
    assert.equal(await page.getByTestId('order-add').isDisabled(), true);
    const offered = await page.getByTestId('order-add-key').locator('option').evaluateAll((options) => options.map((option) => option.value));
    assert.deepEqual(offered, ['', 'international_rating', 'national_rating', 'title', 'given_name', 'federation', 'fide_id', 'tpn']);
    await page.getByTestId('order-add-key').selectOption('federation');
    await page.getByTestId('order-add').click();
    assert.equal(await page.getByTestId('order-add-key').inputValue(), '');
    assert.deepEqual(await keys(), ['surname', 'federation']);
    mark = page.sent.length;
    await page.getByTestId('order-save').click();
    await page.getByTestId('order-unsaved').waitFor({ state: 'detached' });
    const saved = [{ key: 'surname', direction: 'descending' }, { key: 'federation', direction: 'ascending' }];
    assert.deepEqual(sentSince(page, mark).find((entry) => entry.name === 'set_order_specification').args, { order: saved });
    assert.equal(await textOf(page, 'order-saved-text'), 'Numbering order: Surname ↓, Federation ↑');
    assert.equal(await textOf(page, 'numbering-order-text'), 'Numbering order: Surname ↓, Federation ↑');
    assert.equal(await textOf(page, 'numbers-follow'), await textOf(page, 'order-numbered'));

    // Showing the list in the saved order.
    await page.getByTestId('order-show').click();
    await expectRows(page, saved);
    assert.equal(await textOf(page, 'view-order-text'), 'Ordered by: Surname ↓, Federation ↑');
    await page.getByTestId('show-by-number').waitFor();

    // An order without a key is refused by the native side; the working copy stays.
    await page.getByTestId('order-remove-surname').click();
    await page.getByTestId('order-remove-federation').click();
    assert.equal(await page.getByText('The order has no key. Add one, or restore the default order.').count(), 1);
    await page.getByTestId('order-save').click();
    await page.getByTestId('error-banner').waitFor();
    assert.equal(await textOf(page, 'error-message'), 'Choose at least one column to order the starting list by.');
    assert.equal(await page.getByTestId('order-keys').locator('li').count(), 0);
    await page.getByTestId('order-unsaved').waitFor();

    // The saved number order makes the list movable again.
    await page.getByTestId('order-add-key').selectOption('tpn');
    await page.getByTestId('order-add').click();
    await page.getByTestId('order-save').click();
    await page.getByTestId('order-unsaved').waitFor({ state: 'detached' });
    await page.getByTestId('order-show').click();
    await page.getByTestId('show-by-number').waitFor({ state: 'detached' });
    assert.equal(await textOf(page, 'view-order-text'), 'Ordered by: TPN ↑');
    await page.getByTestId('order-close').click();
    assert.equal(await page.getByTestId('order-panel').count(), 0);
    assert.equal(await toggle.getAttribute('aria-expanded'), 'false');
    page.problems.splice(0); // the refused save logs its 400
    await closePage(page);
  });
});

/** The centre of an element in the window. */
async function centre(locator) {
  await locator.scrollIntoViewIfNeeded();
  const box = await locator.boundingBox();
  return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
}

describe('dragging a row', () => {
  it('takes less than 4 px as a click, 4 px or more as a move to the row dropped on, and Escape as no move', async () => {
    await newTournament(desk.host, lettered(6));
    const page = await openDesk(desk);
    const handle = page.getByTestId('drag-handle-2');

    // 3 px: a click, which opens the move dialog for the player.
    let start = await centre(handle);
    let mark = page.sent.length;
    await page.mouse.move(start.x, start.y);
    await page.mouse.down();
    await page.mouse.move(start.x + 3, start.y);
    await page.mouse.up();
    await page.getByTestId('move-dialog').waitFor();
    assert.equal(plain(await page.getByTestId('move-dialog').locator('h3').textContent()), 'Move Player B, X');
    assert.equal(await page.getByTestId('select-player-2').isChecked(), true);
    assert.deepEqual(namesSince(page, mark), []);
    await page.getByTestId('move-cancel').click();
    await page.getByTestId('move-dialog').waitFor({ state: 'detached' });

    // 4 px, then on to the fifth row: the drag shows its target; the release moves.
    start = await centre(handle);
    mark = page.sent.length;
    await page.mouse.move(start.x, start.y);
    await page.mouse.down();
    await page.mouse.move(start.x, start.y + 4);
    assert.match(await page.getByTestId('players').getAttribute('class'), /\bdragging\b/);
    assert.match(await row(page, 2).getAttribute('class'), /\bdragged\b/);
    const target = await centre(row(page, 5).locator('td').nth(3));
    await page.mouse.move(target.x, target.y, { steps: 4 });
    assert.match(await row(page, 5).getAttribute('class'), /\bdrop-target\b/);
    await page.mouse.up();
    await page.getByTestId('changes-dialog').waitFor();
    assert.equal(await page.getByTestId('move-dialog').count(), 0);
    assert.doesNotMatch(await page.getByTestId('players').getAttribute('class'), /\bdragging\b/);
    assert.doesNotMatch(await row(page, 5).getAttribute('class'), /\bdrop-target\b/);
    assert.equal(plain(await page.getByTestId('changes-dialog').locator('h3').textContent()), 'Move Player B, X to number 5');
    assert.deepEqual(sentSince(page, mark), [{ name: 'move_changes', args: { player: 2, place: 5 } }]);
    await page.getByTestId('changes-confirm').click();
    await page.getByTestId('changes-dialog').waitFor({ state: 'detached' });
    assert.deepEqual(sentSince(page, mark)[1], { name: 'move_player', args: { request: { player: 2, place: 5 } } });
    assert.equal(await textOf(page, 'starting-list-status'), 'Player B, X now has number 5.');
    assert.deepEqual(await rowIds(page), [1, 3, 4, 5, 2, 6]);

    // Escape during a drag, and a drop outside every row: nothing is sent. (Keys pressed just after
    // the dialog's answer act nowhere.)
    await keysTaken(page);
    for (const ending of ['escape', 'outside']) {
      start = await centre(page.getByTestId('drag-handle-3'));
      mark = page.sent.length;
      await page.mouse.move(start.x, start.y);
      await page.mouse.down();
      const over = await centre(row(page, 6).locator('td').nth(2));
      await page.mouse.move(over.x, over.y, { steps: 5 });
      if (ending === 'escape') {
        await page.keyboard.press('Escape');
        assert.doesNotMatch(await page.getByTestId('players').getAttribute('class'), /\bdragging\b/);
      } else {
        const heading = await centre(page.getByTestId('players-heading'));
        await page.mouse.move(heading.x, heading.y, { steps: 3 });
      }
      await page.mouse.up();
      await page.waitForTimeout(150);
      assert.deepEqual(namesSince(page, mark), [], ending);
      assert.equal(await page.getByTestId('changes-dialog').count(), 0);
      assert.equal(await page.getByTestId('move-dialog').count(), 0);
    }
    assert.deepEqual(await rowIds(page), [1, 3, 4, 5, 2, 6]);
    await closePage(page);
  });

  it('scrolls the window 12 px every 30 ms while the pointer is 20 px from its top or bottom edge', async () => {
    await newTournament(desk.host, lettered(26).concat(lettered(26).map((player) => ({ ...player, givenName: 'Y' }))));
    const page = await openDesk(desk, { width: 1000, height: 500 });
    // The page's clock drives the autoscroll's timer, so that a busy machine's late timers and
    // coalesced scroll events cannot change what is counted.
    await page.clock.install();
    await page.clock.pauseAt((await page.evaluate(() => Date.now())) + 1000);
    const handle = page.getByTestId('drag-handle-20');
    await handle.scrollIntoViewIfNeeded();
    await page.evaluate(() => window.scrollBy(0, -120));
    const start = await centre(handle);
    await page.mouse.move(start.x, start.y);
    await page.mouse.down();
    await page.mouse.move(start.x, start.y + 10, { steps: 2 });
    const scrollY = () => page.evaluate(() => window.scrollY);

    for (const [y, sign] of [[20, -1], [480, +1]]) {
      await page.mouse.move(start.x, y, { steps: 2 });
      const before = await scrollY();
      // Eleven periods of 30 ms: eleven steps of 12 px.
      await page.clock.runFor(330);
      assert.equal((await scrollY()) - before, sign * 11 * 12, `${y}`);
    }
    // In the middle of the window nothing scrolls.
    await page.mouse.move(start.x, 250, { steps: 2 });
    const before = await scrollY();
    await page.clock.runFor(150);
    assert.equal(await scrollY(), before);
    await page.keyboard.press('Escape');
    await page.mouse.up();
    await closePage(page);
  });
});

describe('moving and numbering before the first round', () => {
  it('asks for confirmation of a swap without a reason and focuses the moved participant', async () => {
    await newTournament(desk.host, lettered(4));
    const page = await openDesk(desk);
    for (const id of ['move-to-number', 'move-up', 'move-down']) assert.equal(await page.getByTestId(id).isDisabled(), true, id);
    await page.getByTestId('select-player-2').check();
    assert.match(await row(page, 2).getAttribute('class'), /\bselected\b/);
    const mark = page.sent.length;
    await page.getByTestId('move-down').click();
    await page.getByTestId('changes-dialog').waitFor();
    assert.equal(await page.getByTestId('renumbering-reason').count(), 0);
    assert.equal(await page.evaluate(() => document.activeElement.dataset.testid), 'changes-confirm');
    assert.equal(await textOf(page, 'number-change-2'), 'Player B, X: 2 → 3');
    assert.equal(await textOf(page, 'number-change-3'), 'Player C, X: 3 → 2');
    await page.getByTestId('changes-confirm').click();
    await page.getByTestId('changes-dialog').waitFor({ state: 'detached' });
    assert.deepEqual(sentSince(page, mark), [
      { name: 'move_changes', args: { player: 2, place: 3 } },
      { name: 'move_player', args: { request: { player: 2, place: 3 } } },
    ]);
    assert.equal(await textOf(page, 'starting-list-status'), 'Player B, X now has number 3.');
    await page.waitForFunction(() => document.activeElement && document.activeElement.dataset.testid === 'select-player-2');
    assert.deepEqual(await rowIds(page), [1, 3, 2, 4]);
    assert.equal(await page.getByTestId('renumbering-records').count(), 0);

    // Alt+Arrow on the selection control moves too; the first and the last go no further. (A key
    // acts once the answer before it, and the dialog that answers it, have been seen.)
    await keysTaken(page);
    await page.getByTestId('select-player-2').press('Alt+ArrowUp');
    await page.getByTestId('changes-dialog').waitFor();
    assert.equal(plain(await page.getByTestId('changes-dialog').locator('h3').textContent()), 'Move Player B, X to number 2');
    await keysTaken(page);
    await page.keyboard.press('Escape');
    await page.getByTestId('changes-dialog').waitFor({ state: 'detached' });
    const quiet = page.sent.length;
    await page.getByTestId('select-player-1').check();
    await page.getByTestId('move-up').click();
    assert.equal(await textOf(page, 'starting-list-status'), 'Player A, X is already first.');
    await page.getByTestId('select-player-4').check();
    await page.getByTestId('select-player-4').press('Alt+ArrowDown');
    assert.equal(await textOf(page, 'starting-list-status'), 'Player D, X is already last.');
    assert.deepEqual(namesSince(page, quiet), []);
    await closePage(page);
  });

  it('reads the typed number as a whole number and leaves other judgements to the native side', async () => {
    await newTournament(desk.host, lettered(16));
    const page = await openDesk(desk);
    const open = async () => {
      await page.getByTestId('drag-handle-1').click();
      await page.getByTestId('move-dialog').waitFor();
    };
    await open();
    assert.equal(await page.getByTestId('move-number').inputValue(), '1');
    assert.equal(await page.evaluate(() => document.activeElement.dataset.testid), 'move-number');
    assert.equal(await page.evaluate(() => [document.activeElement.selectionStart, document.activeElement.selectionEnd].join()), '0,1');
    assert.equal(plain(await page.getByTestId('move-dialog').locator('label').textContent()), 'New number (1 to 16)');

    for (const typed of ['1.5', '-3', '', '  ']) {
      const mark = page.sent.length;
      await page.getByTestId('move-number').fill(typed);
      await page.getByTestId('move-ok').click();
      assert.equal(await textOf(page, 'move-problem'), 'Enter the number as a whole number, for example 15.', typed);
      assert.deepEqual(namesSince(page, mark), [], typed);
    }
    let mark = page.sent.length;
    await page.getByTestId('move-number').fill('0');
    await page.getByTestId('move-number').press('Enter');
    await page.getByText('There is no place 0 in the starting list of 16 participants.').waitFor();
    assert.equal(await textOf(page, 'move-problem'), 'There is no place 0 in the starting list of 16 participants.');
    assert.deepEqual(sentSince(page, mark), [{ name: 'move_changes', args: { player: 1, place: 0 } }]);

    // Its own place: nothing changes and the dialog closes.
    mark = page.sent.length;
    await page.getByTestId('move-number').fill('1');
    await page.getByTestId('move-ok').click();
    await page.getByTestId('move-dialog').waitFor({ state: 'detached' });
    assert.equal(await textOf(page, 'starting-list-status'), 'Player A, X already has number 1; nothing changes.');
    assert.deepEqual(namesSince(page, mark), ['move_changes']);

    // "15 " is 15: the changes dialog takes the move dialog's place.
    await page.getByTestId('select-player-1').check();
    await page.getByTestId('move-to-number').click();
    await page.getByTestId('move-dialog').waitFor();
    mark = page.sent.length;
    await page.getByTestId('move-number').fill('15 ');
    await page.getByTestId('move-ok').click();
    await page.getByTestId('changes-dialog').waitFor();
    assert.equal(await page.getByTestId('move-dialog').count(), 0);
    assert.deepEqual(sentSince(page, mark), [{ name: 'move_changes', args: { player: 1, place: 15 } }]);
    assert.equal(await page.getByTestId('number-changes').locator('li').count(), 15);
    await page.getByTestId('changes-cancel').click();
    await page.getByTestId('changes-dialog').waitFor({ state: 'detached' });
    assert.deepEqual(namesSince(page, mark), ['move_changes']);
    await closePage(page);
  });

  it('numbers by the tournament order after confirmation, and says so when the numbers already follow it', async () => {
    await newTournament(desk.host, [newPlayer('Low', 'L', 1800), newPlayer('High', 'H', 2600), newPlayer('Mid', 'M', 2200)]);
    const page = await openDesk(desk);
    assert.equal(await textOf(page, 'numbers-follow'), 'The numbers do not follow this order: they were arranged by hand or changed since. Number the participants by this order to apply it.');
    let mark = page.sent.length;
    await page.getByTestId('number-by-order').click();
    await page.getByTestId('changes-dialog').waitFor();
    assert.equal(plain(await page.getByTestId('changes-dialog').locator('h3').textContent()), 'Number participants by this order');
    assert.equal(await page.getByTestId('renumbering-reason').count(), 0);
    assert.equal(await textOf(page, 'number-change-2'), 'High, H: 2 → 1');
    await page.getByTestId('changes-confirm').click();
    await page.getByTestId('changes-dialog').waitFor({ state: 'detached' });
    assert.deepEqual(sentSince(page, mark), [
      { name: 'starting_order', args: { order: null } },
      { name: 'number_players', args: { request: {} } },
    ]);
    assert.equal(await textOf(page, 'starting-list-status'), 'The participants are numbered by this order.');
    assert.equal(await textOf(page, 'numbers-follow'), 'The numbers follow this order.');
    assert.deepEqual(await rowIds(page), [2, 3, 1]);

    mark = page.sent.length;
    await page.getByTestId('number-by-order').click();
    await page.getByText('The numbers already follow this order; nothing changes.').waitFor();
    assert.deepEqual(namesSince(page, mark), ['starting_order']);
    assert.equal(await page.getByTestId('changes-dialog').count(), 0);
    await closePage(page);
  });
});

describe('changing numbers once rounds have been paired', () => {
  it('asks for a reason and the acknowledgement, sends them, and keeps the record', async () => {
    await newTournament(desk.host, lettered(3), { rounds: 1 });
    const page = await openDesk(desk);
    await page.getByTestId('select-player-1').check();
    const mark = page.sent.length;
    await page.getByTestId('move-down').click();
    await page.getByTestId('changes-dialog').waitFor();
    await page.getByTestId('renumbering-reason').waitFor();
    const confirm = page.getByTestId('changes-confirm');
    assert.equal(await confirm.isDisabled(), true);
    await page.getByTestId('reason-correction').check();
    assert.equal(await confirm.isDisabled(), true);
    await page.getByTestId('reason-acknowledged').check();
    assert.equal(await confirm.isDisabled(), false);
    await page.getByTestId('reason-acknowledged').uncheck();
    assert.equal(await confirm.isDisabled(), true);
    await page.getByTestId('reason-acknowledged').check();
    await confirm.click();
    await page.getByTestId('changes-dialog').waitFor({ state: 'detached' });
    assert.deepEqual(sentSince(page, mark)[1], {
      name: 'move_player',
      args: { request: { player: 1, place: 2, reason: 'CORRECTION', acknowledged: true } },
    });
    // Three entries, one of which kept its number.
    const record = page.getByTestId('renumbering-record-0');
    assert.equal(plain(await record.locator('summary').textContent()), 'After round 1: a correction; numbers changed: 2');
    await record.locator('summary').click();
    assert.deepEqual((await record.locator('li').allTextContents()).map(plain), ['Player A, X: 1 → 2', 'Player B, X: 2 → 1']);

    // Numbering with changes asks for the reason as well.
    await page.getByTestId('number-by-order').click();
    await page.getByTestId('changes-dialog').waitFor();
    await page.getByTestId('renumbering-reason').waitFor();
    assert.equal(await page.getByTestId('changes-confirm').isDisabled(), true);
    await page.getByTestId('reason-late-entries').check();
    await page.getByTestId('reason-acknowledged').check();
    const numbering = page.sent.length;
    await page.getByTestId('changes-confirm').click();
    await page.getByTestId('changes-dialog').waitFor({ state: 'detached' });
    assert.deepEqual(sentSince(page, numbering), [
      { name: 'number_players', args: { request: { reason: 'LATE_ENTRIES', acknowledged: true } } },
    ]);
    assert.equal(plain(await page.getByTestId('renumbering-record-1').locator('summary').textContent()), 'After round 1: late entries; numbers changed: 2');
    await closePage(page);
  });

  it('closes corrections after the fourth round: the refusal disables them, and late entries go through', async () => {
    await newTournament(desk.host, lettered(12), { rounds: 4 });
    const page = await openDesk(desk);
    await page.getByTestId('select-player-1').check();
    await page.getByTestId('move-down').click();
    await page.getByTestId('changes-dialog').waitFor();
    await page.getByTestId('reason-correction').check();
    await page.getByTestId('reason-acknowledged').check();
    await page.getByTestId('changes-confirm').click();
    await page.getByTestId('changes-problem').waitFor();
    assert.equal(
      await textOf(page, 'changes-problem'),
      'Rounds 1 to 4 have been paired. After the fourth round the pairing numbers may no longer change for a correction (C.04.2 Art. 2.3); only late entries may change them.',
    );
    assert.equal(await page.getByTestId('reason-correction').isDisabled(), true);
    assert.equal(await page.getByTestId('reason-correction').isChecked(), false);
    assert.equal(await page.getByTestId('reason-acknowledged').isChecked(), true);
    assert.equal(
      await textOf(page, 'correction-closed'),
      'Once the fourth round has been paired, only late entries can change the numbers (C.04.2 Art. 2.3). Choose late entries, or cancel.',
    );
    assert.equal(await page.getByTestId('changes-confirm').isDisabled(), true);
    await page.getByTestId('reason-late-entries').check();
    const mark = page.sent.length;
    await page.getByTestId('changes-confirm').click();
    await page.getByTestId('changes-dialog').waitFor({ state: 'detached' });
    assert.deepEqual(sentSince(page, mark), [
      { name: 'move_player', args: { request: { player: 1, place: 2, reason: 'LATE_ENTRIES', acknowledged: true } } },
    ]);
    assert.equal(plain(await page.getByTestId('renumbering-record-0').locator('summary').textContent()), 'After round 4: late entries; numbers changed: 2');
    await page.getByTestId('order-toggle').click();
    await screenshot(page, 'starting-list-order-panel');
    await closePage(page);
  });
});

describe('a long list', () => {
  /** A participants file of `count` players in a scrambled order, added through the commands. */
  async function longTournament(count) {
    await command(desk.host, 'create_tournament', {
      setup: { numberOfRounds: 9, initialColour: 'white', configuration: {}, info: { name: 'Long list' } },
    });
    const lines = ['Surname;Given name;Rating;Federation'];
    for (let i = 0; i < count; i += 1) {
      const k = (i * 389) % count;
      lines.push(`Player${String(k).padStart(4, '0')};Given${i};${1200 + ((k * 37) % 1500)};NED`);
    }
    await command(desk.host, 'load_participants_file', new Uint8Array(Buffer.from(`${lines.join('\n')}\n`, 'utf8')));
    await command(desk.host, 'preview_participants_file', { options: {} });
    const numbers = Array.from({ length: count }, (_, i) => i + 2);
    await command(desk.host, 'add_participants_from_file', { request: { options: {}, lines: numbers, numbering: 'by_order' } });
  }

  const drawnRows = (page) =>
    page.locator('[data-testid="players"] tbody tr[data-place]').evaluateAll((rows) =>
      rows.map((row) => ({ id: Number(row.dataset.testid.replace('player-row-', '')), place: Number(row.dataset.place), tpn: Number(row.querySelector('td.tpn').textContent) })),
    );
  const settle = (page) => page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(resolve)))));

  it('draws the rows near the view, each in its place, keeps the selected row drawn, and sorts and moves as a short list does', async () => {
    const count = 600;
    await longTournament(count);
    const page = await openDesk(desk);
    await page.locator('[data-testid="players"] tbody tr[data-place]').first().waitFor();

    // Only part of the list is in the document, from the first place on, each row at its number.
    let rows = await drawnRows(page);
    assert.ok(rows.length > 0 && rows.length < count, `${rows.length} rows drawn`);
    assert.equal(rows[0].place, 1);
    assert.ok(rows.every((row) => row.place === row.tpn), JSON.stringify(rows.slice(0, 5)));

    // At the end of the page the last place is drawn.
    await page.evaluate(() => window.scrollTo(0, document.documentElement.scrollHeight));
    await page.locator(`[data-testid="players"] tbody tr[data-place="${count}"]`).waitFor();
    rows = await drawnRows(page);
    assert.ok(rows.every((row) => row.place === row.tpn));
    const last = rows.at(-1);

    // Selected there and scrolled back to the top, it stays drawn, checked and in its place.
    await page.getByTestId(`select-player-${last.id}`).check();
    await page.evaluate(() => window.scrollTo(0, 0));
    await settle(page);
    assert.equal(await page.getByTestId(`select-player-${last.id}`).isChecked(), true);
    assert.equal(await row(page, last.id).getAttribute('data-place'), String(count));

    // A sort shows the native side's order from the top: the drawn rows are its first ones.
    await page.getByTestId('sort-surname').click();
    const expected = await nativeOrder([{ key: 'surname', direction: 'ascending' }]);
    await page.waitForFunction(
      (ids) => {
        const drawn = Array.from(document.querySelectorAll('[data-testid="players"] tbody tr[data-place]'))
          .filter((tr) => tr.dataset.place !== String(ids.length) || tr.getBoundingClientRect().top < window.innerHeight);
        return drawn.length > 0 && drawn.slice(0, 10).map((tr) => Number(tr.dataset.testid.replace('player-row-', ''))).join() === ids.slice(0, 10).join();
      },
      expected,
    );
    rows = await drawnRows(page);
    for (const row of rows) assert.equal(expected[row.place - 1], row.id, `place ${row.place}`);

    // Back in number order, a keyboard move of the selected last player asks to move it up one place.
    await page.getByTestId('sort-tpn').click();
    await page.getByTestId(`select-player-${last.id}`).focus();
    await page.keyboard.press('Alt+ArrowUp');
    await page.getByRole('dialog').waitFor();
    assert.match(plain(await page.getByRole('dialog').textContent()), new RegExp(`${count - 1}`));
    await keysTaken(page);
    await page.keyboard.press('Escape');
    await closePage(page);
  });
});
