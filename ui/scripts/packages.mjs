// The npm packages whose files went into the page: read from the bundler's own record of its
// inputs (esbuild's metafile), so that whatever the page imports, directly or through another
// package, is found without a list kept by hand. The program's build writes their licence texts
// into the third-party notices (packaging/third-party-notices.cmake).

import { readFile } from 'node:fs/promises';
import path from 'node:path';

/** The package folder an input path lies in ("node_modules/@scope/name" or "node_modules/name"), or null. */
export function packageFolderOf(input) {
  const parts = input.split(/[\\/]/);
  const at = parts.lastIndexOf('node_modules');
  if (at < 0 || at + 1 >= parts.length) return null;
  const length = parts[at + 1].startsWith('@') ? 2 : 1;
  if (at + length >= parts.length) return null;
  return parts.slice(0, at + 1 + length).join('/');
}

/** A package.json's author as one text ("name <email>"), or null. */
function authorOf(author) {
  if (typeof author === 'string') return author;
  if (author && typeof author.name === 'string') return author.email ? `${author.name} <${author.email}>` : author.name;
  return null;
}

/**
 * The packages of every input of the given metafiles, each once, sorted by name: name, version,
 * the licence and the author its package.json declares, and its folder (absolute). Input paths are
 * relative to `workingDirectory`, as esbuild writes them.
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
    packages.push({
      name: manifest.name,
      version: manifest.version,
      license: typeof manifest.license === 'string' ? manifest.license : null,
      author: authorOf(manifest.author),
      folder,
    });
  }
  return packages.sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
}
