// The licence each npm package bundled into the page is carried under (scripts/packages.mjs), on
// package folders made for the test.

import assert from 'node:assert/strict';
import { mkdir, mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { PackageLicenceError, licenceOf } from '../scripts/packages.mjs';

let root;
let standard;

before(async () => {
  root = await mkdtemp(path.join(tmpdir(), 'packages-'));
  standard = path.join(root, 'holderless.txt');
  await writeFile(standard, 'Standard terms that name no holder.\n');
});

after(() => rm(root, { recursive: true, force: true }));

/** A package folder holding the given files. */
async function folderWith(name, files) {
  const folder = path.join(root, name);
  await mkdir(folder, { recursive: true });
  for (const [file, text] of Object.entries(files)) await writeFile(path.join(folder, file), text);
  return folder;
}

const rules = () => ({
  holderless: new Map([['Apache-2.0', standard]]),
  copyrightLines: new Map([['known', 'Copyright 2013 Known Holders and others']]),
});

describe('the licence of a bundled package', () => {
  it('is its own licence and notice files, with the lines that state a copyright', async () => {
    const folder = await folderWith('own', {
      'LICENSE.md': 'MIT\n\n  Copyright (c) 2015 Someone\n',
      NOTICE: 'Copyright [yyyy] [name of copyright owner]\ncopyright 2020 Another\n',
      'package.json': '{}',
      'README.md': 'Copyright nobody',
    });
    const licence = await licenceOf({ name: 'own', version: '1.0.0', license: 'MIT', folder }, rules());
    assert.equal(licence.text, 'MIT\n\n  Copyright (c) 2015 Someone\n\nCopyright [yyyy] [name of copyright owner]\ncopyright 2020 Another');
    assert.deepEqual(licence.copyright, ['Copyright (c) 2015 Someone', 'copyright 2020 Another']);
  });

  it("without a licence file, is a standard text that names no holder, under the package's own copyright line", async () => {
    const folder = await folderWith('known', { 'package.json': '{}' });
    const licence = await licenceOf({ name: 'known', version: '0.19.1', license: 'Apache-2.0', folder }, rules());
    assert.equal(
      licence.text,
      'Copyright 2013 Known Holders and others\n\nThe package ships no licence file; its package.json declares the ' +
        'licence Apache-2.0, whose text follows.\n\nStandard terms that name no holder.',
    );
    assert.deepEqual(licence.copyright, ['Copyright 2013 Known Holders and others']);
  });

  it('stops the build, naming the package, when nothing may stand in for a missing licence file', async () => {
    const cases = [
      // A standard text that names a holder of its own (Debian's BSD text) never stands in.
      ['known', 'BSD', 'the page bundles the npm package known 2.0.0, which ships no licence file and declares the licence "BSD", whose standard text cannot stand in for it'],
      ['known', null, 'the page bundles the npm package known 2.0.0, which ships no licence file and declares the licence "null", whose standard text cannot stand in for it'],
      ['unknown', 'Apache-2.0', 'the page bundles the npm package unknown 2.0.0, which ships no licence file, and its copyright line is not known (scripts/packages.mjs)'],
    ];
    for (const [name, license, message] of cases) {
      const folder = await folderWith(`bare-${name}-${license}`, { 'package.json': '{}' });
      await assert.rejects(
        licenceOf({ name, version: '2.0.0', license, folder }, rules()),
        (error) => error instanceof PackageLicenceError && error.message === message,
        `${name} ${license}`,
      );
    }
  });
});
