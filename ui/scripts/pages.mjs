// Builds the published page application twice from one source (src/published/):
//
// - the preview page, shown in the Publication screen's frame: pages-preview/index.html with its
//   script and stylesheet as files beside it (assets/index-<hash>.js, assets/style-<hash>.css);
// - the page template, one self-contained HTML file (the script inline as a module, the
//   stylesheet inline, the policy as a meta element) with the one empty publication slot, carried
//   as the default export of assets/pages-template-<hash>.js, which the main page imports when
//   it exports a page file.
//
// The template names the npm packages bundled into its script, each with its licence, in a comment
// at the top of its head (scripts/packages.mjs finds them and their licences), so that every page
// file the program exports carries their notices.
//
// The template is checked before it is written: the empty slot occurs exactly once (so the first
// occurrence, which the export fills, is the slot in the body), neither the inline script nor the
// inline style can end its element early, and no licence text can end the comment.

import { createHash } from 'node:crypto';
import { mkdir, rm, writeFile } from 'node:fs/promises';
import path from 'node:path';
import * as esbuild from 'esbuild';
import { bundledPackages } from './packages.mjs';

/** The empty publication slot, exactly as the export looks for it. */
export const PUBLICATION_SLOT = '<script id="quorvane-publication" type="application/json"></script>';

export const PAGE_FILE_POLICY =
  "default-src 'none'; script-src 'unsafe-inline'; style-src 'unsafe-inline'; base-uri 'none'; form-action 'none'";
export const PREVIEW_POLICY =
  "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; base-uri 'none'; form-action 'none'";

export class TemplateError extends Error {
  constructor(message) {
    super(message);
    this.name = 'TemplateError';
  }
}

const hashOf = (text) => createHash('sha256').update(text).digest('hex').slice(0, 8).toUpperCase();

/** The document both copies share, around the given head content. */
function documentText(head) {
  return [
    '<!doctype html>',
    '<html lang="en">',
    '<head>',
    '<meta charset="UTF-8">',
    ...(head.notice ? [head.notice] : []),
    '<meta name="viewport" content="width=device-width, initial-scale=1.0">',
    head.policy,
    '<meta name="referrer" content="no-referrer">',
    '<meta name="color-scheme" content="light dark">',
    '<title>Tournament</title>',
    head.style,
    head.script,
    '</head>',
    '<body>',
    '<div id="root"></div>',
    PUBLICATION_SLOT,
    '</body>',
    '</html>',
    '',
  ].join('\n');
}

const policyMeta = (policy) => `<meta http-equiv="Content-Security-Policy" content="${policy}">`;

function occurrences(text, part) {
  let count = 0;
  for (let at = text.indexOf(part); at >= 0; at = text.indexOf(part, at + 1)) count++;
  return count;
}

/**
 * The comment naming the given packages (`bundledPackages`) with their licence texts, "" for none.
 * It follows the charset declaration, which stays within the first 1024 bytes the browser reads
 * it from.
 */
export function noticeComment(packages) {
  if (packages.length === 0) return '';
  const notices = packages.map(
    ({ name, version, license, licenceText }) => `${name} ${version}${license ? ` (${license})` : ''}:\n\n${licenceText}`,
  );
  const text = `This page contains code of other authors, each under its own licence:\n\n${notices.join('\n\n')}`;
  if (/<!--|--!?>/.test(text)) throw new TemplateError('a licence text of the page template could end its comment');
  return `<!--\n${text}\n-->`;
}

/**
 * The template from the bundled script and stylesheet, naming the packages bundled into them
 * (`bundledPackages`); throws a TemplateError when the script or the style could end its element,
 * when a licence text could end the comment, or when the slot does not occur exactly once.
 */
export function templateText(script, style, packages = []) {
  const lowerScript = script.toLowerCase();
  if (lowerScript.includes('</script')) throw new TemplateError('the inline script of the page template holds "</script"');
  if (lowerScript.includes('<!--')) throw new TemplateError('the inline script of the page template holds "<!--"');
  if (style.toLowerCase().includes('</style')) throw new TemplateError('the inline style of the page template holds "</style"');
  const text = documentText({
    notice: noticeComment(packages),
    policy: policyMeta(PAGE_FILE_POLICY),
    style: `<style>${style}</style>`,
    script: `<script type="module">${script}</script>`,
  });
  const slots = occurrences(text, PUBLICATION_SLOT);
  if (slots !== 1) throw new TemplateError(`the page template holds the publication slot ${slots} times, not once`);
  return text;
}

async function bundle(entry, mode) {
  const result = await esbuild.build({
    entryPoints: { index: entry },
    bundle: true,
    format: 'esm',
    target: ['es2020'],
    minify: true,
    legalComments: 'none',
    charset: 'utf8',
    write: false,
    outdir: 'out',
    define: { QUORVANE_PAGES_MODE: JSON.stringify(mode) },
    metafile: true,
    logLevel: 'silent',
  });
  const script = result.outputFiles.find((file) => file.path.endsWith('.js'));
  const style = result.outputFiles.find((file) => file.path.endsWith('.css'));
  if (!script || !style) throw new TemplateError('the published pages built without a script or a stylesheet');
  return { script: script.text, style: style.text, metafile: result.metafile };
}

/**
 * Builds both copies into `out`: pages-preview/ and assets/pages-template-<hash>.js. Returns the
 * template module's path from the root of `out` (with a leading slash), the template text and
 * the bundler's records of both builds' inputs.
 */
export async function buildPublishedPages({ root, out }) {
  const entry = path.join(root, 'src', 'published', 'main.js');
  const [preview, file] = await Promise.all([bundle(entry, 'preview'), bundle(entry, 'file')]);

  const previewFolder = path.join(out, 'pages-preview');
  await rm(previewFolder, { recursive: true, force: true });
  await mkdir(path.join(previewFolder, 'assets'), { recursive: true });
  const previewScript = `assets/index-${hashOf(preview.script)}.js`;
  const previewStyle = `assets/style-${hashOf(preview.style)}.css`;
  await writeFile(path.join(previewFolder, previewScript), preview.script);
  await writeFile(path.join(previewFolder, previewStyle), preview.style);
  await writeFile(
    path.join(previewFolder, 'index.html'),
    documentText({
      policy: policyMeta(PREVIEW_POLICY),
      style: `<link rel="stylesheet" href="./${previewStyle}">`,
      script: `<script type="module" src="./${previewScript}"></script>`,
    }),
  );

  const template = templateText(file.script, file.style, await bundledPackages([file.metafile], process.cwd()));
  const module = `export default ${JSON.stringify(template)};\n`;
  const templateModule = `/assets/pages-template-${hashOf(module)}.js`;
  await mkdir(path.join(out, 'assets'), { recursive: true });
  await writeFile(path.join(out, templateModule), module);
  return { templateModule, template, metafiles: [preview.metafile, file.metafile] };
}

/** Resolves "pages:template" in the main page to the template module, loaded only when imported. */
export function templateModulePlugin(templateModule) {
  return {
    name: 'pages-template',
    setup(build) {
      build.onResolve({ filter: /^pages:template$/ }, () => ({ path: templateModule, external: true }));
    },
  };
}
