// The participants files of the native reader's own tests, dropped onto the page one by one:
// each is previewed as the reader reads it (every encoding and separator), its rows shown cell
// by cell with their findings, and the rows it offers added; a file the reader refuses shows the
// refusal and nothing to add. Needs QUORVANE_UI_TEST_HOST (ctest sets it) and python3 (the large file).

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { UI_ROOT, screenshot } from '../support/browser.mjs';
import { command, dropFile, newTournament, openDesk, sentSince, startDesk, textOf } from '../support/uilist-desk.mjs';

let desk;
before(async () => {
  desk = await startDesk();
});
after(async () => {
  await desk?.stop();
});

async function closePage(page) {
  assert.deepEqual(page.problems.filter((text) => !/status of 400/.test(text)), []);
  await page.context().close();
}

async function dropAndPreview(page, name, bytes) {
  const mark = page.sent.length;
  assert.equal(await dropFile(page, name, bytes), true);
  await page.getByTestId('import-dialog').waitFor();
  await page.locator('[data-testid="import-counts"], [data-testid="import-refusal"]').first().waitFor();
  return mark;
}

/** The reader's test files: each with the text of what the reader must find in it. */
function readerFixtures() {
  const root = path.resolve(UI_ROOT, '..', 'tests', 'quorvane_json', 'fixtures', 'participants');
  const large = mkdtempSync(path.join(tmpdir(), 'brenmoor-large-participants-'));
  execFileSync('python3', [path.join(root, 'generate.py'), 'large', large]);
  const files = [];
  for (const folder of [root, large]) {
    for (const name of readdirSync(folder).sort()) {
      // Of the large files one suffices here: the reader's own tests read them all.
      if (!/\.(csv|txt)$/.test(name) || (folder === large && !name.startsWith('unicode_text'))) continue;
      const lines = readFileSync(path.join(folder, `${name}.expected`), 'utf8').split('\n').filter((line) => line !== '');
      const [, named, encoding, encodingSource] = lines[0].split(' ');
      const [, separator, separatorSource] = lines[1].split(' ');
      const bytes = new Uint8Array(readFileSync(path.join(folder, name)));
      if (lines[2].startsWith('refused ')) {
        // "refused CODE name=value ...": a file the reader does not read.
        const [, code, ...args] = lines[2].split(' ');
        const refused = { code, args: Object.fromEntries(args.map((arg) => arg.split('='))) };
        files.push({ name, bytes, named, encoding, separator, refused });
        continue;
      }
      const columnCount = Number(lines[2].split(' ')[1]);
      const columns = lines.slice(3, 3 + columnCount).map((line) => line.split('|'));
      const rowCount = Number(lines[3 + columnCount].split(' ')[1]);
      const rows = lines.slice(4 + columnCount, 4 + columnCount + rowCount).map((line) => line.split('|'));
      // "findings N", then "LINE|STATE|CODE,CODE": the rows with findings or not selected.
      const marked = new Map(lines.slice(5 + columnCount + rowCount).map((line) => {
        const [row, state, codes] = line.split('|');
        return [row, { state, codes: codes === '' ? [] : codes.split(',') }];
      }));
      files.push({ name, bytes, named, encoding, encodingSource, separator, separatorSource, columns, rows, marked });
    }
  }
  return files;
}

const ENCODING_LABELS = {
  'utf-8': 'UTF-8', 'utf-16le': 'UTF-16, little-endian', 'utf-16be': 'UTF-16, big-endian', 'windows-1250': 'Windows-1250 (Central European)',
  'windows-1252': 'Windows-1252 (Western European)', 'iso-8859-1': 'ISO-8859-1 (Latin-1)', 'iso-8859-2': 'ISO-8859-2 (Latin-2)',
};
const SEPARATOR_LABELS = { semicolon: 'semicolon (;)', comma: 'comma (,)', tab: 'tabulator' };
const REFUSAL_ENCODINGS = {
  utf_8: 'UTF-8', utf_16le: 'UTF-16 (little-endian)', utf_16be: 'UTF-16 (big-endian)', windows_1250: 'Windows-1250',
  windows_1252: 'Windows-1252', iso_8859_1: 'ISO-8859-1', iso_8859_2: 'ISO-8859-2',
};
const LINE_BREAKS = {
  vertical_tab: 'a vertical tab', form_feed: 'a form feed', next_line: 'a NEXT LINE character (U+0085)',
  line_separator: 'a LINE SEPARATOR (U+2028)', paragraph_separator: 'a PARAGRAPH SEPARATOR (U+2029)',
};
/** The first character of a row's values that `pattern` matches. */
function firstIn(fixture, line, pattern) {
  const row = fixture.rows.find(([rowLine]) => rowLine === String(line));
  return pattern.exec(row.slice(1).join(''))[0];
}
/** The first character of a row that ends lines elsewhere, as its finding's keyword names it. */
const firstLineBreak = (fixture, line) => ({ '\v': 'vertical_tab', '\f': 'form_feed', '\u0085': 'next_line', '\u2028': 'line_separator',
  '\u2029': 'paragraph_separator' })[firstIn(fixture, line, /[\v\f\u0085\u2028\u2029]/)];
/** The first C1 control of a row as the finding names it, "U+008A". */
const firstControl = (fixture, line) =>
  `U+${firstIn(fixture, line, /[\u0080-\u009f]/).codePointAt(0).toString(16).toUpperCase().padStart(4, '0')}`;
/** The column and the text of a row's first value that holds a double quote. */
function strayQuote(fixture, line) {
  const FIELDS = ['surname', 'given_name', 'title', 'title', 'international_rating', 'national_rating', 'federation', 'fide_id', 'birth_date', 'sex', 'tpn'];
  const values = fixture.rows.find(([rowLine]) => rowLine === String(line)).slice(1);
  const at = values.findIndex((value) => value.includes('"'));
  return [fixture.columns.find(([, , field]) => field === FIELDS[at])[0], values[at]];
}
/** The lines of the quoted cell a row may be part of: where it was left open, the row not read before it, and where
 * it is closed, the last of the rows after it told so. */
function leftOpen(fixture, line) {
  const told = (at) => fixture.marked.get(String(at))?.codes.includes('PFL_QUOTE_LEFT_OPEN');
  const open = Math.max(...[...fixture.marked].filter(([at, { codes }]) => Number(at) < line && codes.includes('PFL_ROW_NOT_READ')).map(([at]) => Number(at)));
  let closing = Number(line);
  while (told(closing + 1)) closing += 1;
  return [open, closing];
}
// The page's text of each refusal and finding the files give, by its code.
const PHRASES = {
  PFL_ENCODING_INVALID: ({ encoding, offset }) => `Byte ${offset} of the file is not valid in the encoding ${REFUSAL_ENCODINGS[encoding]}.`,
  PFL_NUL_CHARACTER: ({ encoding, offset }) => `Byte ${offset} of the file is a NUL character, which no list of players holds: read as `
    + `${REFUSAL_ENCODINGS[encoding]}, the file is likely in another encoding, such as UTF-16 without its mark. Choose the encoding it was saved in.`,
  PFL_ENCODING_UNSUPPORTED: ({ encoding }) => `The file begins with the mark of the encoding UTF-32 (${encoding === 'utf_32le' ? 'little' : 'big'}-endian), `
    + 'which cannot be read. Save it again as UTF-8 or UTF-16.',
  PFL_HEADER_LINE_BREAK: ({ line, character }) => `Line ${line}, before the rows of players, holds ${LINE_BREAKS[character]} inside it. The file's lines seem `
    + 'to end in such characters, and such a file cannot be read: save it again with other line ends.',
  PFL_HEADER_QUOTING: ({ line }) => `Line ${line}, the header row, has a quoted cell that does not end properly.`,
  PFL_ROW_CONTROL_CHARACTER: ({ line }, fixture) => `Line ${line} holds the control character ${firstControl(fixture, line)}, which no name holds, so it `
    + `cannot be added. ${{ 'iso-8859-1': 'The file is likely in Windows-1252: choose that encoding.',
      'iso-8859-2': 'The file is likely in Windows-1250: choose that encoding.' }[fixture.encoding] ?? 'Check the line in the file.'}`,
  PFL_HEADER_CARRIAGE_RETURN: ({ line }) => `Line ${line}, before the rows of players, holds a carriage return inside it. The file's lines seem to end in `
    + 'carriage returns alone, as some older programs save them, and such a file cannot be read: save it again with other line ends.',
  PFL_ROW_LINE_BREAK: ({ line }, fixture) => `Line ${line} holds ${LINE_BREAKS[firstLineBreak(fixture, line)]} inside it, where another line may begin, `
    + 'so it cannot be added. Check the line in the file.',
  PFL_ROW_NOT_READ: ({ line }) => `Line ${line} is not read: a quoted cell does not end properly.`,
  PFL_QUOTE_LEFT_OPEN: ({ line }, fixture) => {
    const [open, closing] = leftOpen(fixture, line);
    return `Line ${line} may be part of a quoted cell that line ${open} leaves open and line ${closing} closes, as a line break within a name is `
      + 'written, so the row is not marked for import. Check the lines in the file, and mark the row yourself if it is right.';
  },
  PFL_STRAY_QUOTE: ({ line }, fixture) => {
    const [column, text] = strayQuote(fixture, line);
    return `Line ${line}, column ${column}: "${text}" holds a double quote outside a quoted cell, as the end of a cell broken over two lines `
      + 'does, so the row is not marked for import. Check the line in the file, and mark the row yourself if it is right.';
  },
  PFL_ROW_CARRIAGE_RETURN: ({ line }) => `Line ${line} holds a carriage return inside it, where another line may begin, so it cannot be added. Check the line in the file.`,
};

describe('the participants files of the reader\'s tests', () => {
  it('imports each of them, in every encoding and separator, as the reader reads it', async () => {
    const fixtures = readerFixtures();
    assert.ok(fixtures.length >= 11, `${fixtures.length} files`);
    assert.deepEqual([...new Set(fixtures.map((fixture) => fixture.encoding))].sort(), Object.keys(ENCODING_LABELS).sort());
    assert.deepEqual([...new Set(fixtures.map((fixture) => fixture.separator))].sort(), ['comma', 'semicolon', 'tab']);
    for (const fixture of fixtures) {
      await newTournament(desk.host, []);
      const page = await openDesk(desk);
      const mark = await dropAndPreview(page, fixture.name, fixture.bytes);
      if (fixture.named !== '-') {
        assert.match(await textOf(page, 'import-refusal'), /^The file is not in UTF-8|^Byte \d+ of the file is a NUL character/, fixture.name);
        await page.getByTestId('import-encoding').selectOption(fixture.named);
        if (!fixture.refused) await page.getByTestId('import-counts').waitFor();
      }
      assert.equal(sentSince(page, mark)[0].args.bytes, fixture.bytes.length, fixture.name);
      if (fixture.refused) {
        // Nothing of the file is shown, and nothing can be added from it.
        const phrase = PHRASES[fixture.refused.code](fixture.refused.args);
        await page.getByTestId('import-refusal').filter({ hasText: phrase }).waitFor();
        assert.equal(await textOf(page, 'import-refusal'), phrase, fixture.name);
        assert.equal(await page.getByTestId('import-rows').count(), 0, fixture.name);
        assert.equal(await page.getByTestId('import-confirm').count(), 0, fixture.name);
        await screenshot(page, `participants-file-${fixture.name}`);
        await closePage(page);
        continue;
      }
      const first = { byte_order_mark: 'The file\'s byte-order mark says it is', named: 'Read as', valid: 'Read as' }[fixture.encodingSource];
      const readAs = await textOf(page, 'import-read-as');
      assert.ok(readAs.startsWith(`${first} ${ENCODING_LABELS[fixture.encoding]}`), `${fixture.name}: ${readAs}`);
      assert.ok(readAs.includes(`separated by a ${SEPARATOR_LABELS[fixture.separator]}`), `${fixture.name}: ${readAs}`);
      const columns = await page.getByTestId('import-columns').locator('li').evaluateAll((items) =>
        items.map((item) => [item.dataset.testid.replace('import-column-', ''), item.querySelector('.import-column-name').textContent, item.querySelector('select').value || '-']),
      );
      assert.deepEqual(columns, fixture.columns, fixture.name);
      const shown = await page.getByTestId('import-rows').locator('tbody tr').evaluateAll((rows) =>
        rows.map((row) => {
          // The cell's value, without the mark of a finding on it.
          const text = (field) => {
            const cell = row.querySelector(`[data-testid^="import-cell-${field}-"]`);
            const value = cell ? [...cell.childNodes].filter((node) => node.nodeType === Node.TEXT_NODE).map((node) => node.textContent).join('') : '';
            return value.replace(/[\u2068\u2069]/g, '');
          };
          return [row.dataset.testid.replace('import-row-', ''), text('surname'), text('given_name'), text('title'), text('international_rating'),
            text('national_rating'), text('federation'), text('fide_id'), text('birth_date'), text('sex'), text('tpn'), row.dataset.selected];
        }),
      );
      const selected = (line) => (fixture.marked.get(line)?.state ?? 'selected') === 'selected';
      const expected = fixture.rows.map(([line, surname, given, title, unrecognised, international, national, federation, fideId, birth, sex, tpn]) => [
        line, surname, given, unrecognised ? `${unrecognised} (waiting for a choice)` : title, international, national, federation, fideId, birth, sex, tpn,
        String(selected(line)),
      ]);
      assert.deepEqual(shown, expected, fixture.name);
      for (const [line, { state, codes }] of fixture.marked) {
        assert.equal(await page.getByTestId(`import-select-${line}`).isDisabled(), state === 'not_addable', `${fixture.name}, line ${line}`);
        assert.equal(await textOf(page, `import-findings-${line}`), codes.map((code) => PHRASES[code]({ line }, fixture)).join(''), `${fixture.name}, line ${line}`);
      }
      if (fixture.marked.size > 0) {
        // The first row with a finding, whole, where the arbiter reads it.
        await page.getByTestId(`import-findings-${[...fixture.marked.keys()][0]}`).evaluate((cell) => cell.scrollIntoView({ block: 'center' }));
        await screenshot(page, `participants-file-${fixture.name}`);
      }
      const total = fixture.rows.length;
      const adding = fixture.rows.filter(([line]) => selected(line));
      const withFindings = [...fixture.marked.values()].filter(({ codes }) => codes.length > 0).length;
      assert.equal(
        await textOf(page, 'import-counts'),
        `Rows in the file: ${total}. To import: ${adding.length}. Left out: ${total - adding.length}. With findings: ${withFindings}.`,
        fixture.name,
      );
      await page.getByTestId('import-confirm').click();
      await page.getByTestId('import-dialog').waitFor({ state: 'detached' });
      const added = adding.length === 1 ? 'One participant was' : `${adding.length} participants were`;
      assert.equal(await textOf(page, 'import-status'), `${added} added from ${fixture.name}.`);
      const view = await command(desk.host, 'tournament');
      assert.deepEqual(
        view.players.map((player) => `${player.surname}|${player.givenName}`).sort(),
        adding.map((row) => `${row[1]}|${row[2]}`).sort(),
        fixture.name,
      );
      await closePage(page);
    }
  });
});


// Where a row ends, through the commands and in the page's preview: a note's lines are its row's
// however far its closing quote, a cell read ends at its line, the tail of a broken cell and the
// lines up to the quote that closes it are shown with their findings and left out unless the
// arbiter marks them, and that quote opens no note; a note's line break keeps no player out.
describe('where a row of a participants file ends', () => {
  const note = 'Room 12 arrives Friday\n'.repeat(45);
  const FILES = [
    {
      name: 'long-note.csv',
      text: `Surname;Given name;Notes\nSmith;John;"${note}end"\nBrown;Ann;\n`,
      rows: [['2', '', '', 'false'], ['48', 'Brown', 'Ann', 'true']],
      findings: { 2: 'Line 2 is not read: a quoted cell runs over several lines and is longer than a cell may be.'
        + 'Lines 2 to 47 are read as one row: a quoted cell runs over them. Check that they hold no other player.' },
      added: ['Brown|Ann'],
    },
    {
      name: 'broken-surname.csv',
      text: 'Surname;Given name;Rating\n"Smith\nJr";John;2400\nLund;Ada;2100\n',
      rows: [['2', '', '', 'false'], ['3', 'Jr" ⚠ (has a finding)', 'John', 'false'], ['4', 'Lund', 'Ada', 'true']],
      findings: { 3: 'Line 3 may be part of a quoted cell that line 2 leaves open and line 3 closes, as a line break within a name is written, '
        + 'so the row is not marked for import. Check the lines in the file, and mark the row yourself if it is right.'
        + 'Line 3, column 1: "Jr"" holds a double quote outside a quoted cell, as the end of a cell broken over two lines does, '
        + 'so the row is not marked for import. Check the line in the file, and mark the row yourself if it is right.' },
      added: ['Lund|Ada'],
    },
    {
      name: 'pairing-numbers.csv',
      text: 'TPN;Surname;Given name\n"1;Smith;John\n2;Jones;Ann\n3";Brown;Bob\n4;Green;Gil\n',
      rows: [['2', '', '', 'false'], ['3', 'Jones', 'Ann', 'false'], ['4', 'Brown', 'Bob', 'false'], ['5', 'Green', 'Gil', 'true']],
      // The lines up to the quote that closes the pairing number may be the rest of it, and are told so; the pairing
      // number's cell holds the tail: it is not taken, and all its findings are shown.
      findings: {
        3: 'Line 3 may be part of a quoted cell that line 2 leaves open and line 4 closes, as a line break within a name is written, '
          + 'so the row is not marked for import. Check the lines in the file, and mark the row yourself if it is right.',
        4: 'Line 4 may be part of a quoted cell that line 2 leaves open and line 4 closes, as a line break within a name is written, '
          + 'so the row is not marked for import. Check the lines in the file, and mark the row yourself if it is right.'
          + 'Line 4, column 1: "3"" is not a valid pairing number; it is not taken.Line 4, column 1: "3"" holds a double quote outside a '
          + 'quoted cell, as the end of a cell broken over two lines does, so the row is not marked for import. Check the line in the file, and '
          + 'mark the row yourself if it is right.',
      },
      added: ['Green|Gil'],
    },
    {
      // The quote that begins line 3 closes the surname line 2 leaves open, and opens no cell that would take the players after it.
      name: 'closing-quote.csv',
      text: 'No.;Surname;Given name\n1;"Smith\n";John\n2;Brown;Bob\n3;"Green";Gil\n4;White;Wes\n5;"Black\n";Bea\n6;Grey;Gus\n',
      rows: [['2', '', '', 'false'], ['3', 'John', '', 'false'], ['4', 'Brown', 'Bob', 'true'], ['5', 'Green', 'Gil', 'true'],
        ['6', 'White', 'Wes', 'true'], ['7', '', '', 'false'], ['8', 'Bea', '', 'false'], ['9', 'Grey', 'Gus', 'true']],
      findings: {
        3: 'Line 3 may be part of a quoted cell that line 2 leaves open and line 3 closes, as a line break within a name is written, so the row is '
          + 'not marked for import. Check the lines in the file, and mark the row yourself if it is right.',
        8: 'Line 8 may be part of a quoted cell that line 7 leaves open and line 8 closes, as a line break within a name is written, so the row is '
          + 'not marked for import. Check the lines in the file, and mark the row yourself if it is right.',
      },
      added: ['Brown|Bob', 'Green|Gil', 'Grey|Gus', 'White|Wes'],
    },
    {
      // A note is none of the player's: quoted, its line break keeps the row marked; not quoted, the row is offered unmarked.
      name: 'notes-with-line-breaks.csv',
      text: 'Surname;Given name;Notes\nSmith;John;"a\rb"\nLund;Ada;a\vb\n',
      rows: [['2', 'Smith', 'John', 'true'], ['3', 'Lund', 'Ada', 'false']],
      findings: {
        2: 'Line 2 holds a carriage return inside a quoted cell that is not imported, which keeps it as a line break of its text, so the row can be '
          + 'imported.',
        3: 'Line 3 holds a vertical tab inside a cell that is not imported, where another line may begin, so the row is not marked for import. '
          + 'Check the line in the file, and mark the row yourself if it is right.',
      },
      added: ['Smith|John'],
    },
  ];
  it('shows the rows each file holds as written, and imports only those', async () => {
    for (const file of FILES) {
      await newTournament(desk.host, []);
      const page = await openDesk(desk);
      await dropAndPreview(page, file.name, new TextEncoder().encode(file.text));
      const shown = await page.getByTestId('import-rows').locator('tbody tr').evaluateAll((rows) =>
        rows.map((row) => {
          // The cell's text, with the mark of a finding on it.
          const text = (field) => (row.querySelector(`[data-testid^="import-cell-${field}-"]`)?.textContent ?? '').replace(/[\u2068\u2069]/g, '');
          return [row.dataset.testid.replace('import-row-', ''), text('surname'), text('given_name'), row.dataset.selected];
        }),
      );
      assert.deepEqual(shown, file.rows, file.name);
      for (const [line, text] of Object.entries(file.findings)) assert.equal(await textOf(page, `import-findings-${line}`), text, `${file.name}, line ${line}`);
      await page.getByTestId(`import-findings-${file.rows[0][0]}`).evaluate((cell) => cell.scrollIntoView({ block: 'center' }));
      await screenshot(page, `participants-rows-${file.name}`);
      await page.getByTestId('import-confirm').click();
      await page.getByTestId('import-dialog').waitFor({ state: 'detached' });
      const view = await command(desk.host, 'tournament');
      assert.deepEqual(view.players.map((player) => `${player.surname}|${player.givenName}`).sort(), file.added, file.name);
      await closePage(page);
    }
  });
});
