// Builds the page: the catalogs first (their checks stop the build), then the published pages
// (scripts/pages.mjs: the preview page and the page template), the script and the stylesheet
// bundled with content-hashed names, the page document that refers to them, and the catalog
// manifest. Everything lands in one folder, which the program's build embeds.
//
//   node scripts/build.mjs [--out FOLDER] [--diag FILE] [--packages FILE]
//
// FOLDER defaults to ui/dist; FILE is the native diagnostic catalog, listed in the manifest, by
// default the one the program carries (libs/quorvane_l10n_runtime/diag.ftl). --packages writes the
// npm packages bundled into the page (scripts/packages.mjs) as JSON to a file outside FOLDER, whose
// every file the program embeds.

import { mkdir, readFile, rm, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import * as esbuild from 'esbuild';
import { CatalogError, catalogModule, compileCatalogs, readSources } from './catalogs.mjs';
import { PackageLicenceError, bundledPackages } from './packages.mjs';
import { TemplateError, buildPublishedPages, templateModulePlugin } from './pages.mjs';

export const UI_ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
export const CATALOG_SOURCES = path.join(UI_ROOT, 'l10n', 'en');
export const DIAG_CATALOG = path.join(UI_ROOT, '..', 'libs', 'quorvane_l10n_runtime', 'diag.ftl');

/** Serves the compiled catalogs to the bundle as the module "l10n:catalogs". */
export function catalogPlugin(compiled) {
  return {
    name: 'catalogs',
    setup(build) {
      build.onResolve({ filter: /^l10n:catalogs$/ }, () => ({ path: 'catalogs', namespace: 'l10n' }));
      build.onLoad({ filter: /.*/, namespace: 'l10n' }, () => ({ contents: catalogModule(compiled), loader: 'js' }));
    },
  };
}

export async function compileFromSources({ diag = DIAG_CATALOG } = {}) {
  const sources = await readSources(CATALOG_SOURCES);
  return compileCatalogs({ sources, diag: await readFile(diag, 'utf8') });
}

/**
 * Builds the page into `out`; returns the compiled catalogs, the asset names and the bundler's
 * records of the inputs of every script built.
 */
export async function buildPage({ out, diag = DIAG_CATALOG }) {
  const compiled = await compileFromSources({ diag });
  for (const name of ['assets', 'pages-preview', 'index.html', 'l10n-manifest.json']) {
    await rm(path.join(out, name), { recursive: true, force: true });
  }
  await mkdir(path.join(out, 'assets'), { recursive: true });
  // The published pages first: the main page refers to the template module by its hashed name.
  const { templateModule, metafiles } = await buildPublishedPages({ root: UI_ROOT, out });
  const result = await esbuild.build({
    entryPoints: { index: path.join(UI_ROOT, 'src', 'main.js') },
    bundle: true,
    format: 'esm',
    target: ['es2020'],
    minify: true,
    legalComments: 'none',
    outdir: path.join(out, 'assets'),
    entryNames: '[name]-[hash]',
    assetNames: '[name]-[hash]',
    metafile: true,
    logLevel: 'silent',
    plugins: [catalogPlugin(compiled), templateModulePlugin(templateModule)],
  });
  const outputs = Object.keys(result.metafile.outputs).map((file) => path.relative(out, path.resolve(file)));
  const script = outputs.find((file) => file.endsWith('.js'));
  const stylesheet = outputs.find((file) => file.endsWith('.css'));
  const template = await readFile(path.join(UI_ROOT, 'index.html'), 'utf8');
  await writeFile(
    path.join(out, 'index.html'),
    template.replace('%SCRIPT%', `/${script}`).replace('%STYLESHEET%', `/${stylesheet}`),
  );
  await writeFile(path.join(out, 'l10n-manifest.json'), `${JSON.stringify(compiled.manifest, null, 2)}\n`);
  return { compiled, script, stylesheet, templateModule, metafiles: [result.metafile, ...metafiles] };
}

async function main(argv) {
  let out = path.join(UI_ROOT, 'dist');
  let diag = DIAG_CATALOG;
  let packagesFile = null;
  for (let i = 0; i < argv.length; i++) {
    if (argv[i] === '--out' && i + 1 < argv.length) out = path.resolve(argv[++i]);
    else if (argv[i] === '--diag' && i + 1 < argv.length) diag = path.resolve(argv[++i]);
    else if (argv[i] === '--packages' && i + 1 < argv.length) packagesFile = path.resolve(argv[++i]);
    else {
      console.error(
        `usage: node scripts/build.mjs [--out FOLDER] [--diag FILE] [--packages FILE] (not understood: ${argv[i]})`,
      );
      return 2;
    }
  }
  try {
    const { script, stylesheet, metafiles } = await buildPage({ out, diag });
    if (packagesFile !== null) {
      const packages = await bundledPackages(metafiles, process.cwd());
      await writeFile(packagesFile, `${JSON.stringify({ packages }, null, 2)}\n`);
    }
    console.log(`page built in ${out}: ${script}, ${stylesheet}`);
    return 0;
  } catch (error) {
    const known = [CatalogError, TemplateError, PackageLicenceError].some((kind) => error instanceof kind);
    console.error(known ? error.message : error);
    return 1;
  }
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  process.exitCode = await main(process.argv.slice(2));
}
