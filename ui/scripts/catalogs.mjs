// The catalog build: reads the English catalog sources (Fluent files whose messages declare their
// arguments), checks them, and produces what the page carries: one catalog text per surface and
// language, the phrase registry, the build record, and the manifest served beside the page.
//
// Source form: one Fluent message per phrase under its Fluent id (the dotted id with "." written
// "__"), preceded by a comment line "args: name=kind ..." when it takes arguments. Inline markup is
// written <b>…</b>, <em>…</em>, <code>…</code>, <p>, <ul>, <ol>, <li> and <link:name>…</link>; the
// build turns it into the markup characters the runtime reads (U+E000 name U+E002 opens an
// element, U+E001 name U+E002 closes it). Terms are Fluent terms; each surface carries those its
// messages use.

import { createHash } from 'node:crypto';
import { readdir, readFile } from 'node:fs/promises';
import path from 'node:path';
import { FluentParser, FluentSerializer } from '@fluent/syntax';

export const COMPILER = 'l10n-tools 0.1.0/2';
export const SURFACES = ['app', 'help', 'print'];
export const KINDS = ['int', 'text', 'list', 'keyword', 'code', 'points', 'date'];

// Phrases of `app` that `print` carries too, with the same texts.
export const PRINT_COPIES = [
  'app.report.notice-1.message',
  'app.report.notice-2.message',
  'app.report.notice-3.message',
  'app.report.notice-4.message',
  'app.report.notice-5.message',
  'app.rounds.pab-awarded.message',
];

// How many phrases of each kind the catalogs hold. A phrase lost with a file, or one added by
// mistake, changes a count and stops the build; a deliberate change updates this table. There
// is one error phrase per error code the native side can send.
export const EXPECTED_COUNTS = { app: 681, help: 65, print: 129, refusal: 458, parameter: 15 };

const ROLES = new Set([
  'label', 'message', 'heading', 'button', 'paragraph', 'option', 'column', 'item', 'cell',
  'legend', 'hint', 'status', 'spoken', 'statement', 'meaning', 'summary', 'symbol', 'link',
  'confirm', 'caption', 'placeholder', 'intro', 'notice', 'title', 'warning', 'note',
]);
const FUNCTION_KIND = { INT: 'int', POINTS: 'points', DATE: 'date', LIST: 'list' };
const BARE_KINDS = new Set(['text', 'code', 'keyword']);
const SELECTOR_KINDS = new Set(['keyword', 'int', 'points']);
const MARKUP_NAMES = /^(b|em|code|p|ul|ol|li|link:[a-z][a-z0-9-]*)$/;

const LANGUAGES = {
  en: {
    name: 'English', native_name: 'English', script: 'Latn', direction: 'ltr', fallback: [],
    status: 'supported',
  },
  'en-XA': {
    name: 'English (pseudo-language)', native_name: 'English (pseudo-language)', script: 'Latn',
    direction: 'ltr', fallback: ['en'], status: 'pseudo',
  },
};

/** Every problem the build found; the build stops with all of them, not the first. */
export class CatalogError extends Error {
  constructor(problems) {
    super(`the catalogs have ${problems.length} problem(s):\n  ${problems.join('\n  ')}`);
    this.problems = problems;
  }
}

/** The `.ftl` files of a folder, by name. */
export async function readSources(folder) {
  const names = (await readdir(folder)).filter((name) => name.endsWith('.ftl')).sort();
  return Promise.all(names.map(async (name) => ({ name, text: await readFile(path.join(folder, name), 'utf8') })));
}

export function toDottedId(fluentId) {
  return fluentId.split('__').join('.');
}

export function toFluentId(dottedId) {
  return dottedId.split('.').join('__');
}

/** The markup of the sources as the markup characters of the catalogs. */
export function convertMarkup(text) {
  return text.replace(/<(\/?)([a-z][a-z0-9:-]*)>/g, (whole, closing, name) => {
    if (closing) return /^(b|em|code|p|ul|ol|li|link)$/.test(name) ? `\uE001${name}\uE002` : whole;
    return MARKUP_NAMES.test(name) ? `\uE000${name}\uE002` : whole;
  });
}

/** The family of a dotted id: its kind for the counts and the surface that carries it. */
function classify(dottedId) {
  const segments = dottedId.split('.');
  const [family] = segments;
  if (family === 'refusal') {
    if (segments[1] === 'parameter') return { kind: 'parameter', surface: 'app', segments: 3 };
    return { kind: 'refusal', surface: 'app', segments: 2 };
  }
  if (SURFACES.includes(family)) return { kind: family, surface: family, segments: null };
  return null;
}

function checkId(dottedId, problem) {
  const segments = dottedId.split('.');
  if (segments.some((segment) => !/^[a-z0-9][a-z0-9-]*$/.test(segment))) {
    problem(`the id ${dottedId} has a segment that is not lower-case letters, digits and "-"`);
    return null;
  }
  const family = classify(dottedId);
  if (!family) {
    problem(`the id ${dottedId} belongs to no family (app, help, print, refusal)`);
    return null;
  }
  if (family.segments !== null ? segments.length !== family.segments : segments.length < 3 || segments.length > 5) {
    problem(`the id ${dottedId} has ${segments.length} segments`);
    return null;
  }
  if (family.segments === null && !ROLES.has(segments[segments.length - 1])) {
    problem(`the id ${dottedId} ends in no known role`);
    return null;
  }
  return family;
}

function parseDeclarations(comment, problem) {
  const args = {};
  if (!comment) return args;
  for (const line of comment.content.split('\n')) {
    const match = /^args:(.*)$/.exec(line.trim());
    if (!match) continue;
    for (const item of match[1].trim().split(/\s+/).filter(Boolean)) {
      const declaration = /^([A-Za-z][A-Za-z0-9_-]*)=([a-z]+)$/.exec(item);
      if (!declaration) {
        problem(`cannot read the declaration "${item}"`);
      } else if (!KINDS.includes(declaration[2])) {
        problem(`the argument ${declaration[1]} has the unknown kind ${declaration[2]}`);
      } else if (declaration[1] in args) {
        problem(`the argument ${declaration[1]} is declared twice`);
      } else {
        args[declaration[1]] = declaration[2];
      }
    }
  }
  return args;
}

/**
 * Checks that a message uses its declared arguments as their kinds require: text, code and
 * keyword stand bare, a number or a date only inside its function (so the formatter's own number
 * formatting never runs), selectors only on keyword, int and points arguments.
 */
function checkPattern(pattern, args, problem) {
  const used = new Set();
  const terms = new Set();
  const useVariable = (name, how) => {
    used.add(name);
    const kind = args[name];
    if (kind === undefined) {
      problem(`uses the undeclared variable $${name}`);
    } else if (how === 'bare' && !BARE_KINDS.has(kind)) {
      problem(`shows the ${kind} argument $${name} without ${Object.keys(FUNCTION_KIND).find((f) => FUNCTION_KIND[f] === kind)}`);
    } else if (how === 'selector' && !SELECTOR_KINDS.has(kind)) {
      problem(`selects on the ${kind} argument $${name}`);
    } else if (FUNCTION_KIND[how] && FUNCTION_KIND[how] !== kind) {
      problem(`misplaced ${how}: $${name} is a ${kind} argument`);
    }
  };
  const expression = (node, where) => {
    switch (node.type) {
      case 'VariableReference':
        useVariable(node.id.name, where);
        break;
      case 'FunctionReference': {
        const name = node.id.name;
        const positional = node.arguments.positional;
        if (!FUNCTION_KIND[name]) {
          problem(`calls the function ${name}, which the catalogs do not use`);
        } else if (positional.length !== 1 || node.arguments.named.length || positional[0].type !== 'VariableReference') {
          problem(`calls ${name} with something other than one variable`);
        } else if (where === 'selector' && name !== 'INT' && name !== 'POINTS') {
          problem(`selects on ${name}`);
        } else {
          useVariable(positional[0].id.name, name);
        }
        break;
      }
      case 'TermReference':
        if (node.attribute || node.arguments) problem(`refers to the term -${node.id.name} with an attribute or arguments`);
        terms.add(node.id.name);
        break;
      case 'SelectExpression':
        expression(node.selector, 'selector');
        for (const variant of node.variants) walk(variant.value);
        break;
      case 'Placeable':
        expression(node.expression, where);
        break;
      case 'StringLiteral':
        break;
      default:
        problem(`holds a ${node.type}, which the catalogs do not use`);
    }
  };
  const walk = (value) => {
    for (const element of value.elements) {
      if (element.type === 'Placeable') expression(element.expression, 'bare');
    }
  };
  walk(pattern);
  for (const name of Object.keys(args)) {
    if (!used.has(name)) problem(`declares the argument ${name} and does not use it`);
  }
  return terms;
}

function lineOf(text, offset) {
  let line = 1;
  for (let i = 0; i < offset && i < text.length; i++) if (text.charCodeAt(i) === 10) line++;
  return line;
}

// The pseudo-language's text: accented vowels, so that untranslated texts stand out; placeables,
// markup and line breaks untouched.
const PSEUDO = { a: 'á', e: 'é', i: 'í', o: 'ó', u: 'ú', A: 'Á', E: 'É', I: 'Í', O: 'Ó', U: 'Ú' };
function pseudoText(catalogText) {
  return catalogText
    .split('\n')
    .map((line) => {
      const equals = line.indexOf(' = ');
      const variantKey = /^\s*\*?\[[^\]]*\]/.exec(line);
      const start = variantKey ? variantKey[0].length : /^\s/.test(line) ? 0 : equals < 0 ? line.length : equals + 3;
      let depth = 0;
      let marker = false;
      let out = line.slice(0, start);
      for (const ch of line.slice(start)) {
        if (ch === '{') depth++;
        if (ch === '\uE000' || ch === '\uE001') marker = true;
        out += depth === 0 && !marker && PSEUDO[ch] ? PSEUDO[ch] : ch;
        if (ch === '}') depth--;
        if (ch === '\uE002') marker = false;
      }
      return out;
    })
    .join('\n');
}

const sha256 = (text) => createHash('sha256').update(text, 'utf8').digest('hex');

/**
 * Builds the catalogs from the sources ([{name, text}]). `counts` are the expected phrase counts
 * by kind, `copies` the `app` phrases that `print` carries too; `diag`, when given, is the text of the native diagnostic catalog, listed in the
 * manifest. Throws a CatalogError listing every problem.
 */
export function compileCatalogs({ sources, counts = EXPECTED_COUNTS, copies = PRINT_COPIES, diag = null }) {
  const problems = [];
  const parser = new FluentParser({ withSpans: true });
  const serializer = new FluentSerializer();
  const messages = new Map(); // dotted id → {fluentId, args, kind, surface, text, terms}
  const terms = new Map(); // term name → serialized text

  for (const source of sources) {
    const text = convertMarkup(source.text);
    const resource = parser.parse(text);
    for (const entry of resource.body) {
      const where = `${source.name}:${lineOf(text, entry.span ? entry.span.start : 0)}`;
      const problem = (message) => problems.push(`${where}: ${message}`);
      if (entry.type === 'Junk') {
        const reason = entry.annotations.map((annotation) => annotation.message).join('; ');
        problem(`cannot parse the entry ${JSON.stringify(entry.content.split('\n')[0])}: ${reason}`);
        continue;
      }
      if (entry.type === 'Term') {
        const name = entry.id.name;
        if (terms.has(name)) problem(`the term -${name} is defined twice`);
        if (entry.attributes.length) problem(`the term -${name} has attributes`);
        checkPattern(entry.value, {}, (message) => problem(`the term -${name} ${message}`));
        entry.comment = null;
        terms.set(name, serializer.serializeEntry(entry));
        continue;
      }
      if (entry.type !== 'Message') continue; // group and resource comments organise the sources
      const fluentId = entry.id.name;
      const dottedId = toDottedId(fluentId);
      const messageProblem = (message) => problem(`${dottedId} ${message}`);
      if (messages.has(dottedId)) {
        messageProblem(`is defined twice (first in ${messages.get(dottedId).where})`);
        continue;
      }
      const family = checkId(dottedId, messageProblem);
      if (!entry.value) messageProblem('has no value');
      if (entry.attributes.length) messageProblem('has attributes');
      const args = parseDeclarations(entry.comment, messageProblem);
      const used = entry.value ? checkPattern(entry.value, args, messageProblem) : new Set();
      if (!family) continue;
      entry.comment = null;
      messages.set(dottedId, {
        fluentId,
        where,
        args,
        kind: family.kind,
        surface: family.surface,
        text: serializer.serializeEntry(entry),
        terms: used,
      });
    }
  }

  for (const id of copies) {
    if (!messages.has(id)) problems.push(`the phrase ${id}, which print carries too, is missing`);
  }
  const found = { app: 0, help: 0, print: 0, refusal: 0, parameter: 0 };
  for (const message of messages.values()) found[message.kind]++;
  for (const kind of Object.keys(counts)) {
    if (found[kind] !== counts[kind]) {
      problems.push(`the catalogs hold ${found[kind]} ${kind} phrases where ${counts[kind]} are expected`);
    }
  }

  const catalogs = {};
  for (const surface of SURFACES) {
    const ids = [...messages.keys()]
      .filter((id) => messages.get(id).surface === surface || (surface === 'print' && copies.includes(id)))
      .map((id) => messages.get(id))
      .sort((a, b) => (a.fluentId < b.fluentId ? -1 : a.fluentId > b.fluentId ? 1 : 0));
    const usedTerms = new Set();
    for (const message of ids) for (const term of message.terms) usedTerms.add(term);
    for (const term of usedTerms) {
      if (!terms.has(term)) problems.push(`the term -${term}, used on the surface ${surface}, is not defined`);
    }
    const termTexts = [...usedTerms].filter((term) => terms.has(term)).sort().map((term) => terms.get(term));
    catalogs[surface] = { en: ids.map((message) => message.text).join('') + termTexts.join(''), count: ids.length };
  }
  if (problems.length) throw new CatalogError(problems);

  const registry = {};
  const entries = [...messages.entries()].map(([id, message]) => [id, message.fluentId, message.args]);
  for (const term of terms.keys()) entries.push([`term.${term}`, `term__${term}`, {}]);
  entries.sort((a, b) => (a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : 0));
  for (const [id, fluentId, args] of entries) {
    const sortedArgs = {};
    for (const name of Object.keys(args).sort()) sortedArgs[name] = args[name];
    registry[id] = { fluent_id: fluentId, args: sortedArgs };
  }

  const revisionHash = createHash('sha1');
  for (const source of [...sources].sort((a, b) => (a.name < b.name ? -1 : 1))) {
    revisionHash.update(`${source.name}\0${source.text}\0`, 'utf8');
  }
  const revision = revisionHash.digest('hex');

  const surfaces = {};
  const available = {};
  const fingerprintLines = [];
  for (const surface of SURFACES) {
    const text = catalogs[surface].en;
    const english = { bundle_fingerprint: sha256(text).slice(0, 16), phrase_count: catalogs[surface].count, available: true };
    const pseudo = pseudoText(text);
    surfaces[surface] = {
      en: english,
      'en-XA': {
        bundle_fingerprint: sha256(pseudo).slice(0, 16),
        phrase_count: catalogs[surface].count,
        available: false,
        origins: { en: catalogs[surface].count },
      },
    };
    available[surface] = ['en'];
    fingerprintLines.push(`${surface}:en:${english.bundle_fingerprint}`);
  }
  if (diag !== null) {
    const count = new FluentParser({ withSpans: false }).parse(diag).body.filter((entry) => entry.type === 'Message').length;
    surfaces.diag = { en: { bundle_fingerprint: sha256(diag).slice(0, 16), phrase_count: count, available: true } };
    available.diag = ['en'];
    fingerprintLines.push(`diag:en:${surfaces.diag.en.bundle_fingerprint}`);
  }
  const fingerprint = sha256(fingerprintLines.join('\n')).slice(0, 16);

  const manifest = {
    compiler: COMPILER,
    languages: LANGUAGES,
    available,
    surfaces,
    catalog_fingerprint: fingerprint,
  };
  return {
    catalogs: Object.fromEntries(SURFACES.map((surface) => [surface, { en: catalogs[surface].en }])),
    registry,
    record: { revision, version: revision.slice(0, 12), fingerprint },
    manifest,
  };
}

/** The compiled catalogs as the source of a JavaScript module the page imports. */
export function catalogModule(compiled) {
  return [
    `export const catalogs = ${JSON.stringify(compiled.catalogs)};`,
    `export const registry = ${JSON.stringify(compiled.registry)};`,
    `export const buildRecord = ${JSON.stringify(compiled.record)};`,
    '',
  ].join('\n');
}
