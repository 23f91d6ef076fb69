// Publication records for the published pages' tests, and page files made from the template the
// program embeds: written to a temporary folder and opened from file://.

import { mkdtemp, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { buildPageFile } from '../../src/screens/publish/page-file.js';

const points = (numerator, denominator = 1) => ({ numerator, denominator });
const played = (numerator, denominator = 1) => ({ points: points(numerator, denominator), nominal: { kind: 'WIN' }, realization: { kind: 'PLAYED' } });
const side = (kind, numerator) => ({ points: points(numerator), nominal: { kind: 'WIN' }, realization: { kind } });

/**
 * A tournament of 47 participants (3 and 40 withheld): round 1 with 23 boards, every result in, a
 * pairing-allocated bye for 47 and the points published; round 2 paired with 6 boards, no results
 * and no points; round 3 scheduled but not published.
 */
export function sampleRecord() {
  const participants = [];
  for (let number = 1; number <= 47; number++) {
    const participant = { number };
    if (number !== 3 && number !== 40) participant.name = `Player ${String.fromCharCode(64 + ((number - 1) % 26) + 1)}${number}`;
    if (number === 5) Object.assign(participant, { name: 'Ada Lind', title: 'FM', rating: 2301, federation: 'NOR' });
    if (number === 8) Object.assign(participant, { name: 'Boris Ek', rating: 1950 });
    participants.push(participant);
  }
  const boards = [];
  for (let board = 1; board <= 23; board++) {
    const white = board;
    const black = 46 - board + 1;
    let result = { white: played(1), black: played(0) };
    if (board === 2) result = { white: played(1, 2), black: played(1, 2) };
    if (board === 3) result = { white: side('FORFEIT_WIN', 1), black: side('FORFEIT_LOSS', 0) };
    boards.push({ board, white, black, result });
  }
  const firstPoints = participants.map(({ number }) => ({ number, points: number <= 23 || number === 47 ? points(1) : points(0) }));
  firstPoints[4] = { number: 5, points: points(7, 3) };
  firstPoints[7] = { number: 8, points: points(3, 2) };
  return {
    schema_version: 1,
    event: {
      name: 'Riverside Spring Open',
      place: 'Riverside Hall',
      start_date: '2026-05-01',
      end_date: '2026-05-03',
      chief_arbiter: 'Iris Moe',
      number_of_rounds: 7,
      schedule: [
        { round: 1, time: 'Fri 18:00' },
        { round: 2, time: 'Sat 10:00' },
        { round: 3, time: 'Sat 15:00' },
      ],
      published_at: '2026-05-02T09:41:27Z',
    },
    participants,
    rounds: [
      {
        round: 1,
        boards,
        unpaired: [{ number: 47, kind: 'PAIRING_ALLOCATED_BYE', points: points(1) }],
        points: firstPoints,
      },
      {
        round: 2,
        boards: [1, 2, 3, 4, 5, 6].map((board) => ({ board, white: 2 * board - 1, black: 2 * board })),
        unpaired: [{ number: 47, kind: 'ABSENT', points: points(0) }],
      },
    ],
  };
}

/** The template the program embeds: the module the main page imports when it exports. */
export async function embeddedTemplate(origin) {
  const page = await (await fetch(`${origin}/`)).text();
  const script = /src="([^"]+\.js)"/.exec(page)[1];
  const main = await (await fetch(`${origin}${script}`)).text();
  const name = /\/assets\/pages-template-[A-Za-z0-9_-]+\.js/.exec(main);
  if (!name) throw new Error('the main script does not import the page template');
  const module = await (await fetch(`${origin}${name[0]}`)).text();
  const text = /^export default (.*);\n$/s.exec(module);
  if (!text) throw new Error('the template module is not one default export of a text');
  return JSON.parse(text[1]);
}

/** Writes page files into one folder; each call gives a file:// address. */
export async function pageFiles(template) {
  const folder = await mkdtemp(path.join(tmpdir(), 'brenmoor-pages-'));
  let count = 0;
  return {
    folder,
    /** A page file with the record (an object, or a text put in as it is); its address. */
    async write(record, name = `page-${++count}.html`) {
      const json = typeof record === 'string' ? record : JSON.stringify(record);
      const file = path.join(folder, name);
      await writeFile(file, json === '' ? template : buildPageFile(template, json));
      return pathToFileURL(file).href;
    },
  };
}
