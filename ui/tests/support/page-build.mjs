// The page the tests load: the folder the build made (QUORVANE_UI_DIST, as ctest passes it), or a
// fresh build into a temporary folder; and the probe, a small page over the same runtime and
// catalogs that exposes them to the tests.

import { mkdtemp } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import * as esbuild from 'esbuild';
import { buildPage, catalogPlugin, compileFromSources } from '../../scripts/build.mjs';
import { UI_ROOT } from './browser.mjs';

export async function builtPage() {
  if (process.env.QUORVANE_UI_DIST) return path.resolve(process.env.QUORVANE_UI_DIST);
  const out = await mkdtemp(path.join(tmpdir(), 'brenmoor-ui-'));
  await buildPage({ out });
  return out;
}

/** The probe's routes for the page host: /probe/ and its script. */
export async function probeRoutes() {
  const compiled = await compileFromSources();
  const result = await esbuild.build({
    entryPoints: [path.join(UI_ROOT, 'tests', 'support', 'probe.js')],
    bundle: true,
    format: 'esm',
    write: false,
    logLevel: 'silent',
    plugins: [catalogPlugin(compiled)],
  });
  const html = '<!doctype html><html lang="en"><head><meta charset="UTF-8"><script type="module" src="/probe/probe.js"></script></head><body><div id="root"></div></body></html>';
  return {
    routes: {
      '/probe/': { type: 'text/html; charset=utf-8', body: html },
      '/probe/probe.js': { type: 'text/javascript; charset=utf-8', body: result.outputFiles[0].contents },
    },
    registry: compiled.registry,
  };
}
