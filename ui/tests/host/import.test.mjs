// The participants import in Chromium against the real commands: files dropped onto the window
// and chosen in the (scripted) native dialog, the reading options, the rows with their findings,
// the numbering choice, adding, and the participants files of the native reader's own tests.
// Needs QUORVANE_UI_TEST_HOST (ctest sets it).

import assert from 'node:assert/strict';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { after, before, describe, it } from 'node:test';
import { UI_ROOT, keysTaken, screenshot } from '../support/browser.mjs';
import {
  command, dropFile, namesSince, newPlayer, newTournament, notBusy, openDesk, plain, sentSince, startDesk, textOf, waitForSent, waitOn,
} from '../support/uilist-desk.mjs';

let desk;
before(async () => {
  desk = await startDesk();
});
after(async () => {
  await desk?.stop();
});

const utf8 = (text) => new Uint8Array(Buffer.from(text, 'utf8'));
const latin1 = (text) => new Uint8Array(Buffer.from(text, 'latin1'));
const BOM = '\ufeff';

async function closePage(page) {
  assert.deepEqual(page.problems.filter((text) => !/status of 400/.test(text)), []);
  await page.context().close();
}

/**
 * Drops the file once the page takes a drop (not while a command keeps it busy) and waits for the
 * dialog's first preview (or its refusal); a wait that runs out says which and what the page was doing.
 */
async function dropAndPreview(page, name, bytes) {
  await notBusy(page, `the page to take the drop of ${name}`);
  const mark = page.sent.length;
  assert.equal(await dropFile(page, name, bytes), true);
  await waitOn(page, `the import dialog of ${name}`, () => page.getByTestId('import-dialog').waitFor());
  await waitOn(page, `the preview of ${name} or its refusal`, () =>
    page.locator('[data-testid="import-counts"], [data-testid="import-refusal"]').first().waitFor());
  return mark;
}

/** Waits for the open dialog's preview of `name`; a refusal fails at once with its text. */
async function previewShown(page, name) {
  await waitOn(page, `the preview of ${name} or its refusal`, () =>
    page.locator('[data-testid="import-counts"], [data-testid="import-refusal"]').first().waitFor());
  if (await page.getByTestId('import-refusal').count() > 0) {
    assert.fail(`the preview of ${name} was refused: ${await textOf(page, 'import-refusal')}`);
  }
}

const previews = (page, mark) => sentSince(page, mark).filter((entry) => entry.name === 'preview_participants_file').map((entry) => entry.args.options);
const checked = (page, line) => page.getByTestId(`import-select-${line}`).isChecked();
const cell = (page, field, line) => textOf(page, `import-cell-${field}-${line}`);

describe('reading the file', () => {
  it('takes a byte-order mark as UTF-8 and says so', async () => {
    await newTournament(desk.host, []);
    const page = await openDesk(desk);
    const bytes = utf8(`${BOM}Surname;Given name;Rating\nÖzil;Ann;2100\n`);
    const mark = await dropAndPreview(page, 'bom.csv', bytes);
    assert.deepEqual(sentSince(page, mark).slice(0, 2), [
      { name: 'load_participants_file', args: { bytes: bytes.length } },
      { name: 'preview_participants_file', args: { options: {} } },
    ]);
    assert.equal(plain(await page.getByTestId('import-dialog').locator('h3').textContent()), 'Import participants from bom.csv');
    assert.equal(await textOf(page, 'import-file'), `bom.csv — ${bytes.length} bytes`);
    assert.equal(await page.getByTestId('import-encoding').isDisabled(), true);
    assert.equal(await page.getByTestId('import-encoding').inputValue(), 'utf-8');
    assert.equal(
      await textOf(page, 'import-read-as'),
      "The file's byte-order mark says it is UTF-8. Cells are separated by a semicolon (;), found from the header row.",
    );
    assert.equal(await cell(page, 'surname', 2), 'Özil');
    await closePage(page);
  });

  it('reads a note\'s quoted cell holding line breaks as one cell of its row, names its lines, ends a name\'s quote with its line, and adds the rows by the lines they begin on', async () => {
    await newTournament(desk.host, []);
    const page = await openDesk(desk);
    // A note runs over two lines, as spreadsheets write it; a quote left open in a given name takes
    // no other line: its own is not read, and the players of the lines after it are offered, those
    // up to the line of its closing quote told and not marked, the one whose given name holds that
    // stray quote with a finding of it too.
    const file = utf8(
      'Surname;First name;Rating;Fed;Notes\r\n'
      + 'Novák;Jan;2100;CZE;"Arrives late,\r\nleaves early"\r\n'
      + 'Smith;"John;2400;ENG;\r\n'
      + 'Jones;Ann;2300;ENG;\r\n'
      + 'Brown;Bob";2200;ENG;\r\n'
      + 'Svoboda;Petr;2000;CZE;\r\n',
    );
    await dropAndPreview(page, 'notes.csv', file);
    assert.equal(await textOf(page, 'import-counts'), 'Rows in the file: 5. To import: 2. Left out: 3. With findings: 4.');
    assert.equal(
      await textOf(page, 'import-findings-2'),
      'Lines 2 to 3 are read as one row: a quoted cell runs over them. Check that they hold no other player.',
    );
    assert.equal(await textOf(page, 'import-findings-4'), 'Line 4 is not read: a quoted cell does not end properly.');
    assert.equal(await page.getByTestId('import-select-4').isDisabled(), true);
    const leftOpen = (line) => `Line ${line} may be part of a quoted cell that line 4 leaves open and line 6 closes, as a line break within a name `
      + 'is written, so the row is not marked for import. Check the lines in the file, and mark the row yourself if it is right.';
    assert.equal(await textOf(page, 'import-findings-5'), leftOpen(5));
    assert.equal(
      await textOf(page, 'import-findings-6'),
      leftOpen(6) + 'Line 6, column 2: "Bob"" holds a double quote outside a quoted cell, as the end of a cell broken over two lines does, so the row is '
        + 'not marked for import. Check the line in the file, and mark the row yourself if it is right.',
    );
    for (const line of [5, 6]) {
      assert.equal(await page.getByTestId(`import-select-${line}`).isChecked(), false, `line ${line}`);
      assert.equal(await page.getByTestId(`import-select-${line}`).isDisabled(), false, `line ${line}`);
    }
    assert.equal(await textOf(page, 'import-findings-7'), '');
    assert.equal(await cell(page, 'surname', 2), 'Novák');
    assert.equal(await cell(page, 'given_name', 2), 'Jan');
    assert.equal(await cell(page, 'surname', 5), 'Jones');
    assert.equal(await cell(page, 'international_rating', 5), '2300');
    assert.equal(await cell(page, 'given_name', 6), 'Bob" ⚠ (has a finding)');
    assert.equal(await cell(page, 'surname', 7), 'Svoboda');
    assert.equal(await page.getByTestId('import-cell-surname-3').count(), 0, 'no row begins inside a cell');
    await screenshot(page, 'import-line-breaks');
    const mark = page.sent.length;
    await page.getByTestId('import-confirm').click();
    await page.getByTestId('import-dialog').waitFor({ state: 'detached' });
    assert.deepEqual(sentSince(page, mark)[0].args.request.lines, [2, 7]);
    await closePage(page);
  });

  it('asks for the encoding of a file that is not UTF-8, and reads it in the one chosen', async () => {
    await newTournament(desk.host, []);
    const page = await openDesk(desk);
    const mark = await dropAndPreview(page, 'latin.csv', latin1('Surname;Given name\nMüller;Jörg\n'));
    assert.equal(
      await textOf(page, 'import-refusal'),
      'The file is not in UTF-8 and does not say which encoding it is in (byte 20). Choose the encoding it was saved in.',
    );
    for (const id of ['import-columns', 'import-rows', 'import-confirm']) assert.equal(await page.getByTestId(id).count(), 0, id);
    await page.getByTestId('import-choose-another').waitFor();
    const options = () => page.getByTestId('import-encoding').locator('option').evaluateAll((list) => list.map((option) => option.value));
    assert.deepEqual(await options(), ['', 'utf-8', 'utf-16le', 'utf-16be', 'windows-1250', 'windows-1252', 'iso-8859-1', 'iso-8859-2']);
    assert.equal(plain(await page.getByTestId('import-encoding').locator('option').first().textContent()), 'Choose the encoding…');
    await page.getByTestId('import-encoding').selectOption('windows-1252');
    await page.getByTestId('import-counts').waitFor();
    assert.deepEqual(previews(page, mark), [{}, { encoding: 'windows-1252' }]);
    assert.deepEqual((await options())[0], 'utf-8');
    assert.equal(await page.getByTestId('import-encoding').inputValue(), 'windows-1252');
    assert.match(await textOf(page, 'import-read-as'), /^Read as Windows-1252 \(Western European\), as you chose\. /);
    assert.equal(await cell(page, 'surname', 2), 'Müller');
    assert.equal(await cell(page, 'given_name', 2), 'Jörg');
    await closePage(page);
  });

  it('sends only the options chosen: separator, column mapping, and their reset', async () => {
    await newTournament(desk.host, []);
    const page = await openDesk(desk);
    const mark = await dropAndPreview(page, 'ratings.csv', utf8('Surname,Given name,Rating,Club\nKing,Kay,2000,A\n'));
    assert.equal(await page.getByTestId('import-reset-columns').count(), 0);
    assert.equal(await page.getByTestId('import-column-4').locator('.import-column-name').textContent(), 'Club');
    assert.equal(plain(await page.getByTestId('import-column-4').locator('.hint').textContent()), 'not read');
    assert.equal(plain(await page.getByTestId('import-column-3').locator('.hint').textContent()), 'recognized by its name');
    assert.equal(await page.getByTestId('import-column-field-3').inputValue(), 'international_rating');
    assert.equal(
      await page.getByTestId('import-column-field-3').getAttribute('aria-label'),
      'What column 3 (\u2068Rating\u2069) is read as',
    );
    const steps = [
      [() => page.getByTestId('import-separator').selectOption('comma'), { separator: 'comma' }],
      [() => page.getByTestId('import-encoding').selectOption('iso-8859-1'), { encoding: 'iso-8859-1', separator: 'comma' }],
      [() => page.getByTestId('import-column-field-3').selectOption(''), { encoding: 'iso-8859-1', separator: 'comma', mapping: [{ column: 3, field: null }] }],
      [() => page.getByTestId('import-column-field-4').selectOption('federation'), {
        encoding: 'iso-8859-1', separator: 'comma', mapping: [{ column: 3, field: null }, { column: 4, field: 'federation' }],
      }],
      [() => page.getByTestId('import-column-field-3').selectOption('national_rating'), {
        encoding: 'iso-8859-1', separator: 'comma', mapping: [{ column: 3, field: 'national_rating' }, { column: 4, field: 'federation' }],
      }],
      [() => page.getByTestId('import-separator').selectOption(''), {
        encoding: 'iso-8859-1', mapping: [{ column: 3, field: 'national_rating' }, { column: 4, field: 'federation' }],
      }],
      [() => page.getByTestId('import-reset-columns').click(), { encoding: 'iso-8859-1' }],
    ];
    let count = 1;
    for (const [act, expected] of steps) {
      await act();
      count += 1;
      await waitForSent(page, (sent) => previews(page, mark).length === count);
      await page.waitForFunction(() => !document.querySelector('[data-testid="import-confirm"]')?.disabled);
      assert.deepEqual(previews(page, mark).at(-1), expected);
    }
    assert.equal(await page.getByTestId('import-reset-columns').count(), 0);
    assert.equal(await page.getByTestId('import-column-field-3').inputValue(), 'international_rating');
    // A chosen column shows "chosen by you" and the value it reads.
    await page.getByTestId('import-column-field-4').selectOption('federation');
    await page.getByTestId('import-reset-columns').waitFor();
    // The hint follows the preview read with the chosen column, which arrives after the choice.
    await page.getByTestId('import-column-4').locator('.hint').filter({ hasText: 'chosen by you' }).waitFor();
    assert.equal(plain(await page.getByTestId('import-column-4').locator('.hint').textContent()), 'chosen by you');
    await closePage(page);
  });
});

describe('the rows and their findings', () => {
  it('offers duplicates unticked, never ticks rows that cannot be added, and counts them', async () => {
    await newTournament(desk.host, [newPlayer('Smith', 'John', null, { fideId: '12345' })]);
    const page = await openDesk(desk);
    await dropAndPreview(page, 'dups.csv', utf8('Surname;FIDE ID;Birth date\nA;12345;\nB;999;1990/01/01\nC;999;\nD;777;\n"E;1\n'));
    const states = async () => {
      const out = {};
      for (const line of [2, 3, 4, 5, 6]) out[line] = await checked(page, line);
      return out;
    };
    assert.deepEqual(await states(), { 2: false, 3: true, 4: false, 5: true, 6: false });
    assert.equal(await textOf(page, 'import-findings-2'), 'Line 2 has the FIDE ID of Smith, John, already in the tournament.');
    assert.equal(await textOf(page, 'import-findings-4'), 'Line 4 has the FIDE ID of line 3.');
    assert.equal(await textOf(page, 'import-findings-6'), 'Line 6 is not read: a quoted cell does not end properly.');
    assert.equal(await page.getByTestId('import-select-6').isDisabled(), true);
    assert.match(await page.getByTestId('import-row-6').getAttribute('class'), /\bcannot-add\b/);
    assert.equal(await page.getByTestId('import-row-2').getAttribute('class'), null);
    assert.equal(await page.getByTestId('import-row-2').getAttribute('data-selected'), 'false');
    assert.equal(await textOf(page, 'import-counts'), 'Rows in the file: 5. To import: 2. Left out: 3. With findings: 3.');
    assert.equal(await textOf(page, 'import-confirm'), 'Import 2 participants');

    await page.getByTestId('import-select-2').check();
    assert.equal(await page.getByTestId('import-row-2').getAttribute('data-selected'), 'true');
    assert.equal(await textOf(page, 'import-counts'), 'Rows in the file: 5. To import: 3. Left out: 2. With findings: 3.');
    await page.getByTestId('import-select-none').click();
    assert.deepEqual(await states(), { 2: false, 3: false, 4: false, 5: false, 6: false });
    assert.equal(await page.getByTestId('import-confirm').isDisabled(), true);
    assert.equal(await textOf(page, 'import-confirm'), 'Import 0 participants');
    await page.getByTestId('import-select-3').check();
    assert.equal(await textOf(page, 'import-confirm'), 'Import one participant');
    await page.getByTestId('import-select-all').click();
    assert.deepEqual(await states(), { 2: true, 3: true, 4: true, 5: true, 6: false });
    await closePage(page);
  });

  it('marks the cell a finding points to: its field, a name as the surname, a women\'s title as the title', async () => {
    await newTournament(desk.host, []);
    const page = await openDesk(desk);
    // The native reader finds nothing wrong in a name; a finding about one is made here.
    await page.route('**/ipc/preview_participants_file', async (route) => {
      const response = await route.fetch();
      const preview = await response.json();
      const row = preview.rows.find((candidate) => candidate.line === 3);
      row.findings.push({
        code: 'PFL_VALUE_INVALID',
        message: 'made by the test',
        arguments: [
          { name: 'line', kind: 'int', value: 3 },
          { name: 'column', kind: 'int', value: 1 },
          { name: 'field', kind: 'keyword', value: 'name' },
          { name: 'text', kind: 'text', value: 'Doe, Jane' },
        ],
      });
      await route.fulfill({ response, json: preview });
    });
    const mark = await dropAndPreview(page, 'marks.csv', utf8('Name;WTitle;Rating;Fed\n"Roe, Rick";WGM;2x;NOR\n"Doe, Jane";WGMX;2100;Norway\n'));
    await page.getByTestId('import-column-field-2').selectOption('women_title');
    await waitForSent(page, () => previews(page, mark).length === 2);
    await page.locator('[data-testid="import-cell-title-3"].has-finding').waitFor();
    assert.deepEqual(previews(page, mark)[1], { mapping: [{ column: 2, field: 'women_title' }] });
    const marked = await page.locator('.has-finding').evaluateAll((cells) => cells.map((cell) => cell.dataset.testid).sort());
    assert.deepEqual(marked, ['import-cell-federation-3', 'import-cell-international_rating-2', 'import-cell-surname-3', 'import-cell-title-3']);
    assert.equal(await cell(page, 'title', 3), 'WGMX (waiting for a choice) ⚠ (has a finding)');
    assert.equal(await page.getByTestId('import-cell-title-3').locator('[aria-hidden="true"]').textContent(), ' ⚠');
    assert.equal(await cell(page, 'title', 2), 'WGM');
    assert.equal(await cell(page, 'surname', 3), 'Doe ⚠ (has a finding)');
    assert.deepEqual(
      (await page.getByTestId('import-findings-3').locator('li').allTextContents()).map(plain).sort(),
      [
        'Line 3, column 1: "Doe, Jane" is not a valid name; it is not taken.',
        'Line 3, column 2: "WGMX" is none of FIDE\'s titles. It is kept for you to choose a title later.',
        'Line 3, column 4: "Norway" is not a valid federation; it is not taken.',
      ],
    );
    await closePage(page);
  });
});

describe('numbering the participants added', () => {
  it('numbers by the order before the first round, and offers the file\'s numbers only to an empty tournament', async () => {
    await newTournament(desk.host, []);
    let page = await openDesk(desk);
    const file = utf8('TPN;Surname;Given name;Rating\n2;North;Ned;2200\n1;South;Sue;2300\n3;East;Eve;2100\n');
    const loaded = page.waitForResponse((response) => response.url().endsWith('/ipc/load_participants_file'));
    let mark = await dropAndPreview(page, 'tpn.csv', file);
    const kept = (await (await loaded).json()).file;
    assert.equal(await page.getByTestId('import-numbering-order').isChecked(), true);
    assert.equal(await page.getByTestId('import-rounds-paired').count(), 0);
    assert.equal(await page.getByTestId('renumbering-reason').count(), 0);
    assert.equal(await textOf(page, 'import-numbering-order-statement-text'), 'Numbering order: International rating ↓, Title ↓, National rating ↓, Surname ↑, Given name ↑');
    assert.equal(await cell(page, 'tpn', 2), '2');
    await page.getByTestId('import-numbering-file').check();
    assert.equal(await page.getByTestId('import-numbering-order-statement').count(), 0);
    // The TPN column not read: no file numbers, and the initial choice again.
    await page.getByTestId('import-column-field-1').selectOption('');
    await page.getByTestId('import-cell-tpn-2').waitFor({ state: 'detached' });
    assert.equal(await page.getByTestId('import-numbering-file').count(), 0);
    assert.equal(await page.getByTestId('import-numbering-order').isChecked(), true);
    await page.getByTestId('import-reset-columns').click();
    await page.getByTestId('import-numbering-file').waitFor();
    assert.equal(await page.getByTestId('import-numbering-file').isChecked(), true);
    await screenshot(page, 'import-dialog-light');
    mark = page.sent.length;
    await page.getByTestId('import-confirm').click();
    await page.getByTestId('import-dialog').waitFor({ state: 'detached' });
    await waitForSent(page, () => namesSince(page, mark).includes('discard_participants_file'));
    assert.deepEqual(sentSince(page, mark).slice(0, 2), [
      { name: 'add_participants_from_file', args: { request: { options: {}, lines: [2, 3, 4], numbering: 'from_file' } } },
      { name: 'discard_participants_file', args: { file: kept } },
    ]);
    assert.equal(await textOf(page, 'import-status'), '3 participants were added from tpn.csv.');
    assert.equal(await page.evaluate(() => document.activeElement.dataset.testid), 'players-heading');
    const view = await command(desk.host, 'tournament');
    assert.deepEqual(view.players.map((player) => `${player.tpn} ${player.surname}`), ['1 South', '2 North', '3 East']);

    // With participants in the tournament the file's numbers are not offered; its TPN column is shown.
    await dropAndPreview(page, 'more.csv', utf8('TPN;Surname\n4;West\n'));
    assert.equal(await page.getByTestId('import-numbering-file').count(), 0);
    assert.equal(await cell(page, 'tpn', 2), '4');
    assert.equal(await page.getByTestId('import-rows').locator('th', { hasText: 'TPN' }).count(), 1);
    await page.getByTestId('import-select-none').click();
    await page.getByTestId('import-select-2').check();
    await page.getByTestId('import-confirm').click();
    await page.getByTestId('import-dialog').waitFor({ state: 'detached' });
    assert.equal(await textOf(page, 'import-status'), 'One participant was added from more.csv.');
    await closePage(page);
  });

  it('gives late entries the next numbers once a round is paired, and asks a reason to number everybody again', async () => {
    await newTournament(desk.host, [newPlayer('Alpha', 'A', 2000), newPlayer('Beta', 'B', 2100), newPlayer('Gamma', 'C', 1900)], { rounds: 1 });
    const page = await openDesk(desk);
    await dropAndPreview(page, 'late.csv', utf8('Surname;Rating\nLate;2500\nLater;1000\n'));
    assert.equal(await page.getByTestId('import-numbering-after').isChecked(), true);
    assert.match(await textOf(page, 'import-rounds-paired'), /^Rounds have been paired, so the participants you add take part from round 2\. /);
    assert.equal(await page.getByTestId('renumbering-reason').count(), 0);
    assert.equal(await page.getByTestId('import-confirm').isDisabled(), false);
    await page.getByTestId('import-numbering-order').check();
    await page.getByTestId('renumbering-reason').waitFor();
    const confirm = page.getByTestId('import-confirm');
    assert.equal(await confirm.isDisabled(), true);
    await page.getByTestId('reason-late-entries').check();
    assert.equal(await confirm.isDisabled(), true);
    await page.getByTestId('reason-acknowledged').check();
    assert.equal(await confirm.isDisabled(), false);
    await page.getByTestId('import-numbering-after').check();
    assert.equal(await page.getByTestId('renumbering-reason').count(), 0);
    await page.getByTestId('import-numbering-order').check();
    assert.equal(await page.getByTestId('reason-late-entries').isChecked(), true);
    const mark = page.sent.length;
    await confirm.click();
    await page.getByTestId('import-dialog').waitFor({ state: 'detached' });
    assert.deepEqual(sentSince(page, mark)[0], {
      name: 'add_participants_from_file',
      args: { request: { options: {}, lines: [2, 3], numbering: 'by_order', reason: 'LATE_ENTRIES', acknowledged: true } },
    });
    assert.equal(await textOf(page, 'import-status'), '2 participants were added from late.csv.');
    const view = await command(desk.host, 'tournament');
    assert.equal(view.players[0].surname, 'Late');
    assert.equal(view.renumberings.length, 1);
    await closePage(page);
  });
});

describe('files dropped and chosen', () => {
  it('sends the first 16,777,217 bytes of a 20 MB file and shows the native refusal', async () => {
    await newTournament(desk.host, []);
    const page = await openDesk(desk);
    const mark = await dropAndPreview(page, 'huge.csv', { size: 20 * 1024 * 1024, fill: 0x41 });
    assert.deepEqual(sentSince(page, mark)[0], { name: 'load_participants_file', args: { bytes: 16777217 } });
    assert.equal(await textOf(page, 'import-file'), 'huge.csv — 16777217 bytes');
    assert.equal(
      await textOf(page, 'import-refusal'),
      'The file is larger than 16777216 bytes, the largest participants file that can be read.',
    );
    await closePage(page);
  });

  it('shows the overlay while a file is dragged over the window, and takes no drop while busy or without a file', async () => {
    await newTournament(desk.host, []);
    const page = await openDesk(desk);
    const drag = (type, { files = true, related = false } = {}) =>
      page.evaluate(
        ({ type, files, related }) => {
          const transfer = new DataTransfer();
          if (files) transfer.items.add(new File(['Surname\nA\n'], 'a.csv', { type: 'text/csv' }));
          else transfer.setData('text/plain', 'words');
          const event = new DragEvent(type, { dataTransfer: transfer, bubbles: true, cancelable: true, relatedTarget: related ? document.body : null });
          document.querySelector('main').dispatchEvent(event);
          return event.defaultPrevented;
        },
        { type, files, related },
      );
    const overlay = () => page.getByTestId('drop-overlay').count();
    assert.equal(await drag('dragenter', { files: false }), false);
    assert.equal(await overlay(), 0);
    assert.equal(await drag('dragenter'), true);
    await page.getByTestId('drop-overlay').waitFor();
    assert.equal(plain(await page.getByTestId('drop-overlay').textContent()), 'Drop the file to import participants');
    assert.equal(await page.getByTestId('drop-overlay').getAttribute('aria-hidden'), 'true');
    assert.equal(await drag('dragover'), true);
    await drag('dragleave', { related: true });
    assert.equal(await overlay(), 1);
    await drag('dragleave');
    await page.getByTestId('drop-overlay').waitFor({ state: 'detached' });
    await drag('dragenter');
    await page.getByTestId('drop-overlay').waitFor();
    await page.screenshot({ path: path.join(UI_ROOT, 'test-output', 'import-drop-overlay.png') });

    // A drop without a file does nothing; nor does one while a command is under way.
    let mark = page.sent.length;
    assert.equal(await drag('drop', { files: false }), false);
    assert.equal(await drag('drop'), true);
    await page.getByTestId('drop-overlay').waitFor({ state: 'detached' });
    await waitOn(page, 'the import dialog of a.csv', () => page.getByTestId('import-dialog').waitFor());
    await previewShown(page, 'a.csv');
    assert.deepEqual(namesSince(page, mark).slice(0, 2), ['load_participants_file', 'preview_participants_file']);
    await page.getByTestId('import-cancel').click();
    await page.getByTestId('import-dialog').waitFor({ state: 'detached' });

    let release;
    const held = new Promise((resolve) => {
      release = resolve;
    });
    await page.route('**/ipc/load_participants_file', async (route) => {
      await held;
      await route.continue();
    });
    mark = page.sent.length;
    await dropFile(page, 'first.csv', utf8('Surname\nFirst\n'));
    await page.waitForFunction(() => document.querySelector('[data-testid="import-participants"]').disabled);
    await dropFile(page, 'second.csv', utf8('Surname\nSecond\n'));
    release();
    await waitOn(page, 'the import dialog of first.csv', () => page.getByTestId('import-dialog').waitFor());
    await previewShown(page, 'first.csv');
    assert.equal(plain(await page.getByTestId('import-dialog').locator('h3').textContent()), 'Import participants from first.csv');
    assert.equal(namesSince(page, mark).filter((name) => name === 'load_participants_file').length, 1);
    await closePage(page);
  });

  it('chooses by the native dialog; a cancelled dialog leaves the open one; a new file replaces it', async () => {
    const folder = mkdtempSync(path.join(tmpdir(), 'brenmoor-import-'));
    writeFileSync(path.join(folder, 'three.csv'), 'Surname;Given name\nOne;A\nTwo;B\nThree;C\n');
    writeFileSync(path.join(folder, 'other.csv'), 'Surname\nOther\n');
    await newTournament(desk.host, []);
    const page = await openDesk(desk);

    // Cancelled with no dialog open: nothing opens.
    await desk.host.answerDialog({ cancel: true });
    let mark = page.sent.length;
    await page.getByTestId('import-participants').click();
    await waitForSent(page, () => namesSince(page, mark).includes('choose_participants_file'));
    await page.waitForFunction(() => !document.querySelector('[data-testid="import-participants"]').disabled);
    assert.equal(await page.getByTestId('import-dialog').count(), 0);
    assert.deepEqual(sentSince(page, mark)[0], {
      name: 'choose_participants_file',
      args: { dialog: { filter: 'CSV and text files', allFiles: 'All files' } },
    });

    await desk.host.answerDialog({ path: path.join(folder, 'other.csv') });
    await page.getByTestId('import-participants').click();
    await page.getByTestId('import-counts').waitFor();
    assert.equal(await textOf(page, 'import-file'), `other.csv — ${'Surname\nOther\n'.length} bytes`);

    await desk.host.answerDialog({ cancel: true });
    mark = page.sent.length;
    await page.getByTestId('import-choose-another').click();
    await waitForSent(page, () => namesSince(page, mark).includes('choose_participants_file'));
    await page.waitForTimeout(200);
    assert.equal(await textOf(page, 'import-file'), `other.csv — ${'Surname\nOther\n'.length} bytes`);
    assert.equal(await textOf(page, 'import-counts'), 'Rows in the file: 1. To import: 1. Left out: 0. With findings: 0.');

    await desk.host.answerDialog({ path: path.join(folder, 'three.csv') });
    await page.getByTestId('import-choose-another').click();
    await page.waitForFunction(() => document.querySelector('[data-testid="import-file"]').textContent.includes('three.csv'));
    await page.getByTestId('import-counts').waitFor();
    assert.equal(await textOf(page, 'import-counts'), 'Rows in the file: 3. To import: 3. Left out: 0. With findings: 0.');
    // Escape cancels and discards the file, once the dialog that came with the file has been seen.
    mark = page.sent.length;
    await keysTaken(page);
    await page.keyboard.press('Escape');
    await page.getByTestId('import-dialog').waitFor({ state: 'detached' });
    assert.deepEqual(namesSince(page, mark), ['discard_participants_file']);
    assert.equal(await textOf(page, 'import-status'), '');
    await closePage(page);
  });
});

describe('a file right after the one closed', () => {
  /**
   * Holds the page's discard back on its way a while, as a loaded machine may, and notes whether
   * the command of the next file (`next`) was sent before the discard was answered: the page sends
   * it in its turn, after, so that the discard can never clear the next file.
   */
  async function discardHeld(page, next) {
    const seen = { discardAnswered: false, nextBeforeDiscard: false };
    await page.route(`**/ipc/${next}`, async (route) => {
      if (!seen.discardAnswered) seen.nextBeforeDiscard = true;
      await route.continue();
    });
    await page.route('**/ipc/discard_participants_file', async (route) => {
      await sleep(500);
      const response = await route.fetch();
      seen.discardAnswered = true;
      await route.fulfill({ response });
    });
    return seen;
  }

  // Presses the button (when one is named) and, in the same task, drops the file or presses
  // Import participants….
  const pressThen = (page, testId, next, name, text) =>
    page.evaluate(
      ({ testId, next, name, text }) => {
        if (testId) document.querySelector(`[data-testid="${testId}"]`).click();
        if (next === 'choose') {
          document.querySelector('[data-testid="import-participants"]').click();
          return;
        }
        const transfer = new DataTransfer();
        transfer.items.add(new File([text], name, { type: 'text/csv' }));
        document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
      },
      { testId, next, name, text },
    );

  const cases = [
    { closed: 'Cancel', next: 'drop' },
    { closed: 'Import', next: 'drop' },
    { closed: 'Cancel', next: 'choose' },
    { closed: 'Import', next: 'choose' },
  ];
  for (const { closed, next } of cases) {
    it(`previews the file ${next === 'drop' ? 'dropped' : 'chosen'} at once after ${closed}, sent once the discard on its way before it is answered`, async () => {
      const text = 'Surname\nBirch\n';
      const folder = mkdtempSync(path.join(tmpdir(), 'brenmoor-import-'));
      writeFileSync(path.join(folder, 'birch.csv'), text);
      await newTournament(desk.host, []);
      const page = await openDesk(desk);
      await dropAndPreview(page, 'alder.csv', utf8('Surname\nAlder\n'));
      await previewShown(page, 'alder.csv');
      const seen = await discardHeld(page, next === 'drop' ? 'load_participants_file' : 'choose_participants_file');
      if (next === 'choose') await desk.host.answerDialog({ path: path.join(folder, 'birch.csv') });
      const mark = page.sent.length;
      if (closed === 'Cancel') {
        await pressThen(page, 'import-cancel', next, 'birch.csv', text);
      } else {
        await page.getByTestId('import-confirm').click();
        await waitOn(page, 'the dialog of alder.csv to close', () => page.getByTestId('import-dialog').waitFor({ state: 'detached' }));
        // Not busy once the add is answered; the discard may still be on its way.
        await notBusy(page, 'the end of the import of alder.csv');
        await pressThen(page, null, next, 'birch.csv', text);
      }
      await waitOn(page, 'the import dialog of birch.csv', () =>
        page.getByTestId('import-dialog').locator('h3', { hasText: 'birch.csv' }).waitFor());
      await previewShown(page, 'birch.csv');
      assert.equal(await cell(page, 'surname', 2), 'Birch');
      assert.equal(await textOf(page, 'import-counts'), 'Rows in the file: 1. To import: 1. Left out: 0. With findings: 0.');
      const discard = sentSince(page, mark).find((entry) => entry.name === 'discard_participants_file');
      assert.equal(typeof discard?.args.file, 'number', `the discard names the file closed: ${JSON.stringify(discard)}`);
      assert.equal(seen.nextBeforeDiscard, false, 'the next file was sent before the discard was answered');
      await closePage(page);
    });
  }
});

describe('the preview at 1100 × 760', () => {
  it('keeps every column, Findings included, inside the rows\' box, codes and numbers whole', async () => {
    await newTournament(desk.host, []);
    const page = await openDesk(desk);
    const file = 'TPN;Surname;Given name;Title;Rating;National rating;Federation;FIDE ID;Birth date;Sex\n'
      + '1;Smith;John;GM;2500;2450;ENG;12345678901;1980/01/02;m\n'
      + '2;Novak;Ana;WGMX;2x;;Norway;777;1990-13-45;f\n'
      + '3;Wolfeschlegelsteinhausenbergerdorff;Hubert Blaine Maximilian;IM;2400;2380;GER;88812345;1975/06/30;m\n'
      + '4;King;Kay;IM;2400;;NED;888;2001/12/31;w\n';
    await dropAndPreview(page, 'preview.csv', utf8(file));
    await page.locator('.import-rows-scroll').scrollIntoViewIfNeeded();
    const placed = await page.evaluate(() => {
      const box = document.querySelector('.import-rows-scroll');
      const findings = [...box.querySelectorAll('thead th')].at(-1);
      const cell = (id) => document.querySelector(`[data-testid="${id}"]`);
      return {
        sideways: box.scrollWidth - box.clientWidth,
        findingsBeyond: Math.round(findings.getBoundingClientRect().right - box.getBoundingClientRect().right),
        // The lines each value's text takes.
        lines: ['import-cell-fide_id-2', 'import-cell-birth_date-2', 'import-cell-international_rating-4'].map((id) => {
          const range = document.createRange();
          range.selectNodeContents(cell(id).firstChild);
          return range.getClientRects().length;
        }),
      };
    });
    await screenshot(page, 'import-preview-1100x760');
    assert.equal(placed.sideways, 0, 'the rows read without scrolling sideways');
    assert.ok(placed.findingsBeyond <= 0, `the Findings column ${placed.findingsBeyond}px beyond the box`);
    assert.deepEqual(placed.lines, [1, 1, 1]);
    await closePage(page);
  });
});

describe('the screenshots', () => {
  it('shows the import dialog in the dark', async () => {
    await newTournament(desk.host, [newPlayer('Smith', 'John', null, { fideId: '12345' })]);
    const page = await openDesk(desk, { colorScheme: 'dark' });
    await dropAndPreview(page, 'players.csv', utf8('Surname;Given name;Title;Rating;FIDE ID\nSmith;John;GM;2500;12345\nNovak;Ana;WGMX;2x;777\n;Nobody;;;\nKing;Kay;IM;2400;888\n'));
    await screenshot(page, 'import-dialog-dark');
    await closePage(page);
  });
});
