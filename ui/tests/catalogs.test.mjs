// The catalog build: what it makes of the real sources, and the faults in a source that stop it.

import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { describe, it } from 'node:test';
import { CatalogError, compileCatalogs } from '../scripts/catalogs.mjs';
import { DIAG_CATALOG, compileFromSources } from '../scripts/build.mjs';
import { createL10n } from '../src/l10n/runtime.js';

const NO_COUNTS = {};

function problemsOf(text, counts = NO_COUNTS) {
  try {
    compileCatalogs({ sources: [{ name: 'test.ftl', text }], counts, copies: [] });
  } catch (error) {
    if (error instanceof CatalogError) return error.problems;
    throw error;
  }
  return [];
}

describe('the real catalogs', async () => {
  const compiled = await compileFromSources();

  it('order messages by Fluent id with the terms last', () => {
    for (const surface of ['app', 'help', 'print']) {
      const ids = [...compiled.catalogs[surface].en.matchAll(/^(-?[a-z][a-z0-9_-]*) =/gm)].map((m) => m[1]);
      const messages = ids.filter((id) => !id.startsWith('-'));
      const terms = ids.filter((id) => id.startsWith('-'));
      assert.deepEqual(ids, [...messages, ...terms], surface);
      assert.deepEqual(messages, [...messages].sort(), surface);
    }
    assert.match(compiled.catalogs.app.en, /\n-quorvane = Brenmoor\n$/);
    assert.match(compiled.catalogs.help.en, /-quorvane = Brenmoor\n-tpn = TPN\n$/);
    assert.doesNotMatch(compiled.catalogs.app.en, /^#/m);
  });

  it('carry the six copies on print and the error phrases on app', () => {
    assert.match(compiled.catalogs.print.en, /^app__rounds__pab-awarded__message =/m);
    assert.match(compiled.catalogs.print.en, /^app__report__notice-5__message =/m);
    assert.match(compiled.catalogs.app.en, /^refusal__bridge-no-tournament = No tournament is open\.$/m);
    assert.doesNotMatch(compiled.catalogs.print.en, /^app__nav__/m);
  });

  it('write the markup as markup characters', () => {
    assert.match(compiled.catalogs.app.en, /^app__errors__code__label = Code: \uE000code\uE002\{ \$code \}\uE001code\uE002$/m);
  });

  it('register every phrase with its arguments in alphabetical order', () => {
    assert.deepEqual(compiled.registry['app.import.read-as.message'], {
      fluent_id: 'app__import__read-as__message',
      args: { encoding: 'text', encodingSource: 'keyword', separator: 'text', separatorSource: 'keyword' },
    });
    assert.deepEqual(compiled.registry['term.tpn'], { fluent_id: 'term__tpn', args: {} });
    const ids = Object.keys(compiled.registry);
    assert.deepEqual(ids, [...ids].sort());
  });

  it('record the build and list the surfaces in the manifest', () => {
    assert.match(compiled.record.revision, /^[0-9a-f]{40}$/);
    assert.equal(compiled.record.version, compiled.record.revision.slice(0, 12));
    assert.match(compiled.record.fingerprint, /^[0-9a-f]{16}$/);
    const manifest = compiled.manifest;
    assert.equal(manifest.compiler, 'l10n-tools 0.1.0/2');
    assert.deepEqual(manifest.available, { app: ['en'], help: ['en'], print: ['en'], diag: ['en'] });
    assert.equal(manifest.surfaces.print.en.phrase_count, 135);
    assert.equal(manifest.surfaces.help.en.phrase_count, 65);
    assert.equal(manifest.surfaces.app['en-XA'].available, false);
    assert.equal(manifest.languages['en-XA'].status, 'pseudo');
    assert.equal(manifest.catalog_fingerprint, compiled.record.fingerprint);
  });

  it('list the catalog the program carries as the surface diag, without a pseudo-language', async () => {
    const native = await readFile(DIAG_CATALOG, 'utf8');
    const { diag } = compiled.manifest.surfaces;
    assert.deepEqual(Object.keys(diag), ['en']);
    assert.equal(diag.en.phrase_count, native.match(/^diag__/gm).length);
    assert.ok(diag.en.phrase_count >= 2);
    assert.equal(diag.en.available, true);
  });

  it('write the product name as its term only, and show it in the texts that name it', () => {
    for (const surface of ['app', 'help', 'print']) {
      const texts = compiled.catalogs[surface].en.replace(/^-quorvane = Brenmoor$/m, '');
      assert.doesNotMatch(texts, /Brenmoor/, surface);
    }
    const l10n = createL10n({ catalogs: compiled.catalogs, registry: compiled.registry, buildRecord: compiled.record });
    const cases = [
      ['app', 'app.nav.product.heading', 'Brenmoor'],
      ['app', 'app.files.document.label', 'Brenmoor tournament'],
      ['app', 'app.notices.reading.heading', 'This tournament was saved by an earlier version of Brenmoor. Please check:'],
      ['help', 'help.report.claims.paragraph', /^Brenmoor writes a file and nothing more\. /],
    ];
    for (const [surface, id, text] of cases) {
      const shown = l10n.surfaceTexts(surface).t(id);
      if (typeof text === 'string') assert.equal(shown, text, id);
      else assert.match(shown, text, id);
    }
  });

  it('list the native catalog when it is given', () => {
    const withDiag = compileCatalogs({
      sources: [{ name: 'a.ftl', text: 'app__a__label = A\n' }],
      counts: NO_COUNTS,
      copies: [],
      diag: 'diag__self-check__ok__line = OK\n-quorvane = Brenmoor\n',
    });
    assert.equal(withDiag.manifest.surfaces.diag.en.phrase_count, 1);
    assert.deepEqual(withDiag.manifest.available.diag, ['en']);
  });
});

describe('faults that stop the build', () => {
  const cases = [
    { name: 'an entry that does not parse', text: 'app__a__label = { $x\n', problem: /cannot parse the entry/ },
    { name: 'an id defined twice', text: 'app__a__label = A\napp__a__label = B\n', problem: /app\.a\.label is defined twice/ },
    { name: 'an undeclared variable', text: 'app__a__label = { $x }\n', problem: /undeclared variable \$x/ },
    { name: 'an unused argument', text: '# args: x=text\napp__a__label = A\n', problem: /declares the argument x and does not use it/ },
    { name: 'a number shown bare', text: '# args: n=int\napp__a__label = { $n }\n', problem: /shows the int argument \$n without INT/ },
    { name: 'INT on text', text: '# args: n=text\napp__a__label = { INT($n) }\n', problem: /misplaced INT: \$n is a text argument/ },
    { name: 'POINTS on an int', text: '# args: n=int\napp__a__label = { POINTS($n) }\n', problem: /misplaced POINTS/ },
    { name: 'DATE on a list', text: '# args: d=list\napp__a__label = { DATE($d) }\n', problem: /misplaced DATE/ },
    { name: 'LIST on a date', text: '# args: d=date\napp__a__label = { LIST($d) }\n', problem: /misplaced LIST/ },
    { name: 'a selector on text', text: '# args: s=text\napp__a__label = { $s ->\n       *[x] X\n    }\n', problem: /selects on the text argument \$s/ },
    { name: "the formatter's own functions", text: '# args: n=int\napp__a__label = { NUMBER($n) }\n', problem: /calls the function NUMBER/ },
    { name: 'an undefined term', text: 'app__a__label = { -nobody }\n', problem: /term -nobody, used on the surface app, is not defined/ },
    { name: 'an attribute', text: 'app__a__label = A\n    .title = T\n', problem: /has attributes/ },
    { name: 'an unknown kind', text: '# args: n=number\napp__a__label = { $n }\n', problem: /unknown kind number/ },
    { name: 'an id without a role', text: 'app__a__thing = A\n', problem: /ends in no known role/ },
    { name: 'an id of no family', text: 'misc__a__label = A\n', problem: /belongs to no family/ },
    { name: 'an error phrase of three segments', text: 'refusal__app__x = A\n', problem: /has 3 segments/ },
  ];
  for (const c of cases) {
    it(c.name, () => {
      const problems = problemsOf(c.text);
      assert.ok(problems.some((p) => c.problem.test(p)), problems.join('\n'));
    });
  }

  it('counts other than expected', () => {
    const problems = problemsOf('app__a__label = A\nrefusal__app-x = X\n', { app: 2, refusal: 1, help: 0 });
    assert.deepEqual(problems.filter((p) => /phrases where/.test(p)), ['the catalogs hold 1 app phrases where 2 are expected']);
  });

  it('names the file and line of a fault', () => {
    const problems = problemsOf('app__a__label = A\n\napp__b__label = { $y }\n');
    assert.deepEqual(problems.filter((p) => p.includes('$y')), ['test.ftl:3: app.b.label uses the undeclared variable $y']);
  });
});
