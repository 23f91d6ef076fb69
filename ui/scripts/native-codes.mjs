// The error codes the native side can send, read from its C++ sources: every string literal
// whose prefix is that of a known code family. The families are those of the catalog's error
// phrases and those of every literal returned by a `code()` function, so that the codes of a new
// library are found as soon as it has one.

import { readdir, readFile } from 'node:fs/promises';
import path from 'node:path';

const SOURCE = /\.(?:hpp|cpp|h|cc)$/;
const CODE_LITERAL = /"([A-Z][A-Z0-9]*(?:_[A-Z0-9]+)+)"/g;
const RETURNED_CODE = /code\(\)\s*const\s*(?:noexcept\s*)?\{\s*return\s*"([A-Z][A-Z0-9]*)_/g;

async function sourceFiles(folder) {
  let entries;
  try {
    entries = await readdir(folder, { withFileTypes: true });
  } catch {
    return [];
  }
  const files = [];
  for (const entry of entries) {
    const full = path.join(folder, entry.name);
    if (entry.isDirectory()) files.push(...(await sourceFiles(full)));
    else if (SOURCE.test(entry.name)) files.push(full);
  }
  return files;
}

/**
 * The codes found under the given folders, sorted. `knownPrefixes` are the families taken as
 * error codes besides those returned by `code()` functions (for example "BRIDGE").
 */
export async function nativeCodes(folders, knownPrefixes = []) {
  const texts = [];
  for (const folder of folders) for (const file of await sourceFiles(folder)) texts.push(await readFile(file, 'utf8'));
  const prefixes = new Set(knownPrefixes);
  for (const text of texts) for (const match of text.matchAll(RETURNED_CODE)) prefixes.add(match[1]);
  const codes = new Set();
  for (const text of texts) {
    for (const match of text.matchAll(CODE_LITERAL)) {
      if (prefixes.has(match[1].split('_')[0])) codes.add(match[1]);
    }
  }
  return [...codes].sort();
}

/** The code families of the catalog's error phrases ("refusal.app-..." gives "APP"). */
export function refusalPrefixes(registry) {
  const prefixes = new Set();
  for (const id of Object.keys(registry)) {
    const match = /^refusal\.([a-z0-9]+)-/.exec(id);
    if (match && !id.startsWith('refusal.parameter.')) prefixes.add(match[1].toUpperCase());
  }
  return [...prefixes];
}
