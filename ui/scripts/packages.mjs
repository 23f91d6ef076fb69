// The npm packages whose files went into the page: read from the bundler's own record of its
// inputs (esbuild's metafile), so that whatever the page imports, directly or through another
// package, is found without a list kept by hand, each with the licence it is carried under. The
// program's build writes these licences into the third-party notices and the Debian copyright
// file (packaging/third-party-notices.py); every page file the program exports names them in a
// comment (scripts/pages.mjs).

import { readFile, readdir } from 'node:fs/promises';
import path from 'node:path';

/**
 * The standard texts that may stand in for a package that ships no licence file: only those that
 * name no copyright holder, so that the stand-in credits nobody but the package's own holders
 * (Debian's BSD text, for one, names the Regents of the University of California).
 */
export const HOLDERLESS_LICENCES = new Map([['Apache-2.0', '/usr/share/common-licenses/Apache-2.0']]);

/**
 * The copyright lines of the packages that ship no licence file, as their upstream sources state
 * them (the package's npm files do not).
 */
export const COPYRIGHT_LINES = new Map([['@fluent/bundle', 'Copyright 2013 Mozilla Foundation and others']]);

export class PackageLicenceError extends Error {
  constructor(message) {
    super(message);
    this.name = 'PackageLicenceError';
  }
}

const LICENCE_FILE = /^(licen[cs]e|copying|notice)/i;

/**
 * The licence a package is carried under: `text`, its licence and notice files as it ships them
 * (in name order), and `copyright`, the lines of the text that state a copyright (not the
 * Apache licence's "[yyyy]" model of one). A package with
 * no such file is carried under the standard text of the licence its package.json declares only
 * when that text names no holder and the package's own copyright line is known; any other package
 * without a licence file throws a PackageLicenceError naming it.
 */
export async function licenceOf(
  { name, version, license, folder },
  { holderless = HOLDERLESS_LICENCES, copyrightLines = COPYRIGHT_LINES } = {},
) {
  const files = (await readdir(folder, { withFileTypes: true }))
    .filter((entry) => entry.isFile() && LICENCE_FILE.test(entry.name))
    .map((entry) => entry.name)
    .sort();
  let text = '';
  for (const file of files) text += `${(await readFile(path.join(folder, file), 'utf8')).trim()}\n\n`;
  if (text !== '') {
    const copyright = text
      .split('\n')
      .map((row) => row.trim())
      .filter((row) => /^copyright\b/i.test(row) && !row.includes('[yyyy]'));
    return { text: text.trim(), copyright };
  }
  const standard = holderless.get(license);
  const line = copyrightLines.get(name);
  if (standard === undefined || line === undefined) {
    throw new PackageLicenceError(
      `the page bundles the npm package ${name} ${version}, which ships no licence file` +
        (standard === undefined
          ? ` and declares the licence "${license}", whose standard text cannot stand in for it`
          : `, and its copyright line is not known (scripts/packages.mjs)`),
    );
  }
  const standardText = (await readFile(standard, 'utf8')).trim();
  return {
    text: `${line}\n\nThe package ships no licence file; its package.json declares the licence ${license}, whose text follows.\n\n${standardText}`,
    copyright: [line],
  };
}

/** The package folder an input path lies in ("node_modules/@scope/name" or "node_modules/name"), or null. */
export function packageFolderOf(input) {
  const parts = input.split(/[\\/]/);
  const at = parts.lastIndexOf('node_modules');
  if (at < 0 || at + 1 >= parts.length) return null;
  const length = parts[at + 1].startsWith('@') ? 2 : 1;
  if (at + length >= parts.length) return null;
  return parts.slice(0, at + 1 + length).join('/');
}

/**
 * The packages of every input of the given metafiles, each once, sorted by name: name, version,
 * the licence its package.json declares, its folder (absolute), and the licence it
 * is carried under (`licenceOf`: `licenceText` and `copyright`). Input paths are relative to
 * `workingDirectory`, as esbuild writes them.
 */
export async function bundledPackages(metafiles, workingDirectory) {
  const folders = new Set();
  for (const metafile of metafiles) {
    for (const input of Object.keys(metafile.inputs)) {
      const folder = packageFolderOf(input);
      if (folder !== null) folders.add(path.resolve(workingDirectory, folder));
    }
  }
  const packages = [];
  for (const folder of folders) {
    const manifest = JSON.parse(await readFile(path.join(folder, 'package.json'), 'utf8'));
    const found = {
      name: manifest.name,
      version: manifest.version,
      license: typeof manifest.license === 'string' ? manifest.license : null,
      folder,
    };
    const { text, copyright } = await licenceOf(found);
    packages.push({ ...found, licenceText: text, copyright });
  }
  return packages.sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
}
