// Reads or sets the English text of one phrase in the catalog sources.
//
//   npm run phrase -- ID            shows the phrase, its arguments and where it is written
//   npm run phrase -- ID "TEXT"     sets the text of a phrase written on one line
//
// The build's checks run afterwards as always (npm run build).

import { writeFile } from 'node:fs/promises';
import path from 'node:path';
import { CATALOG_SOURCES } from './build.mjs';
import { readSources, toFluentId } from './catalogs.mjs';

async function main([id, text]) {
  if (!id) {
    console.error('usage: npm run phrase -- ID ["new text"]');
    return 2;
  }
  const fluentId = toFluentId(id);
  for (const source of await readSources(CATALOG_SOURCES)) {
    const lines = source.text.split('\n');
    const index = lines.findIndex((line) => line.startsWith(`${fluentId} =`));
    if (index < 0) continue;
    const declaration = index > 0 && lines[index - 1].startsWith('# args:') ? lines[index - 1] : '# args: none';
    if (text === undefined) {
      let end = index + 1;
      while (end < lines.length && /^\s/.test(lines[end])) end++;
      console.log(`${source.name}:${index + 1}\n${declaration}\n${lines.slice(index, end).join('\n')}`);
      return 0;
    }
    if (index + 1 < lines.length && /^\s/.test(lines[index + 1])) {
      console.error(`${id} runs over several lines; edit ${source.name}:${index + 1} by hand`);
      return 1;
    }
    lines[index] = `${fluentId} = ${text}`;
    await writeFile(path.join(CATALOG_SOURCES, source.name), lines.join('\n'));
    console.log(`${source.name}:${index + 1} set`);
    return 0;
  }
  console.error(`no phrase ${id}`);
  return 1;
}

process.exitCode = await main(process.argv.slice(2));
