// The page's localisation runtime: which language each surface is shown in, one message bundle
// per surface and language, phrases formatted by dotted id with typed arguments, error records
// turned into text by their code, and the bookkeeping the phrase inspector reads.
//
// Every failure to format a phrase is contained here: the screen gets "[" + id + "]" (or, for an
// error record, the native side's own English message) and the developer console the reason.

import { FluentBundle, FluentResource } from '@fluent/bundle';
import { catalogFunctions, joinList, writeDate, writeFraction, writeInteger } from './functions.js';
import { createInspectorMode } from './inspector-mode.js';
import {
  AVAILABILITY, FORMATTING_PROFILES, LANGUAGE_INFO, SURFACES, languageRecord, matchPreferred, offeredTags,
} from './languages.js';
import { markOf } from './marks.js';
import { plainText, splitParts } from './parts.js';
import { createPhraseIndex } from './phrase-index.js';

export const toFluentId = (dottedId) => dottedId.split('.').join('__');

/** A code or a parameter id as the last segment of its phrase id. */
export const idSegment = (code) => String(code).toLowerCase().replace(/[_.]/g, '-');

/** A text argument, unable to open or close markup, isolated from the text around it. */
export function isolate(text) {
  return `\u2068${String(text).replace(/[\uE000-\uE0FF]/g, '\uFFFD')}\u2069`;
}

const isSafeInteger = (value) => Number.isSafeInteger(value);

function readPoints(value) {
  if (typeof value === 'string') {
    const match = /^(\d+)(?:\/(\d+))?$/.exec(value.trim());
    const numerator = match ? Number(match[1]) : NaN;
    const denominator = match && match[2] !== undefined ? Number(match[2]) : 1;
    if (!match || !isSafeInteger(numerator) || !isSafeInteger(denominator) || denominator <= 0) {
      throw new Error(`${JSON.stringify(value)} is not exact points (a whole number or n/d)`);
    }
    return { numerator, denominator };
  }
  return { numerator: value.numerator, denominator: value.denominator };
}

/** Annotations of a catalog text: by Fluent id, the origin and state written before it. */
export function readAnnotations(catalogText) {
  const annotations = new Map();
  let pending = {};
  for (const line of catalogText.split('\n')) {
    const comment = /^# (origin|skipped|state): (.*)$/.exec(line);
    if (comment) {
      pending[comment[1]] = comment[2].trim();
      continue;
    }
    if (line === '' || /^\s/.test(line) || line.startsWith('#')) continue;
    const message = /^([a-zA-Z][a-zA-Z0-9_-]*)\s*=/.exec(line);
    if (message && pending.origin !== undefined && pending.state !== undefined) {
      annotations.set(message[1], { origin: pending.origin, state: pending.state, skipped: pending.skipped || '' });
    }
    pending = {};
  }
  return annotations;
}

/**
 * The runtime over the catalogs the build produced. `logger` receives the developer messages
 * (the console in the page).
 */
export function createL10n({
  catalogs,
  registry,
  buildRecord,
  logger = console,
  info = LANGUAGE_INFO,
  availability = AVAILABILITY,
  profiles = FORMATTING_PROFILES,
}) {
  const tables = { info, availability, profiles };
  const offered = Object.fromEntries(SURFACES.map((surface) => [surface, offeredTags(surface, tables)]));
  const state = { choice: null, preferred: [], print: null, version: 0 };
  const subscribers = new Set();
  const bundles = new Map();
  const annotationCache = new Map();
  const mode = createInspectorMode();
  const index = createPhraseIndex();

  const changed = () => {
    state.version++;
    for (const subscriber of [...subscribers]) subscriber();
  };

  function interfaceLanguage() {
    if (state.choice !== null && offered.app.includes(state.choice)) return state.choice;
    return matchPreferred(state.preferred, offered.app) || 'en';
  }

  function languageOf(surface) {
    const ui = interfaceLanguage();
    if (surface === 'app') return ui;
    if (surface === 'print' && state.print !== null && offered.print.includes(state.print)) return state.print;
    return (offered[surface] || []).includes(ui) ? ui : 'en';
  }

  function bundleFor(surface, tag) {
    const key = `${surface}:${tag}`;
    if (bundles.has(key)) return bundles.get(key);
    const text = catalogs[surface] && catalogs[surface][tag];
    const profile = profiles[tag];
    if (typeof text !== 'string' || !profile) {
      if (tag === 'en') throw new Error(`the build has no English bundle for the surface ${surface}`);
      logger.warn(`the build cannot show the surface ${surface} in ${tag}: English instead`);
      const english = bundleFor(surface, 'en');
      bundles.set(key, english);
      return english;
    }
    const bundle = new FluentBundle(tag, { useIsolating: false, functions: catalogFunctions(profile) });
    const errors = bundle.addResource(new FluentResource(text));
    if (errors.length) {
      throw new Error(`fluent error: resource errors: ${errors.map((error) => error.message).join('; ')}`);
    }
    const built = { bundle, profile };
    bundles.set(key, built);
    return built;
  }

  function formatListItem(item, profile) {
    switch (item.kind) {
      case 'text': return isolate(item.value);
      case 'int': return writeInteger(item.value);
      case 'points': return writeFraction(item.value.numerator, item.value.denominator, profile);
      case 'date': return writeDate(String(item.value), profile).text;
      case 'keyword':
      case 'code': return String(item.value);
      default: return '';
    }
  }

  function toFluentVariable(argument, profile) {
    switch (argument.kind) {
      case 'text': return isolate(argument.value);
      case 'int': return argument.value;
      case 'points': return argument.value.numerator / argument.value.denominator;
      case 'list': return joinList(argument.value.map((item) => formatListItem(item, profile)), profile);
      default: return String(argument.value);
    }
  }

  /** The caller's arguments typed by the registry's kinds; names the registry lacks are dropped. */
  function typeByRegistry(id, args) {
    const typed = {};
    const entry = registry[id];
    if (!entry || !args) return typed;
    for (const [name, kind] of Object.entries(entry.args)) {
      const value = args[name];
      if (value === undefined) continue;
      switch (kind) {
        case 'text': typed[name] = { kind, value: String(value) }; break;
        case 'int': typed[name] = { kind, value: Number(value) }; break;
        case 'points': typed[name] = { kind, value: readPoints(value) }; break;
        case 'date':
        case 'keyword':
        case 'code': typed[name] = { kind, value: String(value) }; break;
        case 'list':
          typed[name] = {
            kind,
            value: [...value].map((item) => (typeof item === 'number' ? { kind: 'int', value: item } : { kind: 'text', value: String(item) })),
          };
          break;
        default: throw new Error(`${id}: the argument ${name} has the unknown kind ${kind}`);
      }
    }
    return typed;
  }

  /** Formats a message of a bundle; any error the formatter reports fails the phrase. */
  function formatWith({ bundle, profile }, id, typed) {
    const message = bundle.getMessage(toFluentId(id));
    if (!message || !message.value) throw new Error(`unknown message: ${id}`);
    const variables = {};
    for (const [name, argument] of Object.entries(typed)) variables[name] = toFluentVariable(argument, profile);
    const errors = [];
    const formatted = bundle.formatPattern(message.value, variables, errors);
    if (errors.length) throw new Error(`fluent error: ${errors.map((error) => error.message).join('; ')}`);
    return splitParts(formatted);
  }

  /** Records the parts in the index and, while inspector mode is on, marks their texts. */
  function deliver(id, parts, surface, language) {
    index.record(id, parts, surface, language);
    if (!mode.isOn() || id.startsWith('app.inspector.')) return parts;
    const mark = markOf(id);
    return parts.map((part) => (part.kind === 'text' ? { kind: 'text', text: mark + part.text } : part));
  }

  function formatParts(surface, id, args) {
    try {
      const language = languageOf(surface);
      const bundle = bundleFor(surface, language);
      const parts = formatWith(bundle, id, typeByRegistry(id, args));
      return deliver(id, parts, surface, language);
    } catch (error) {
      logger.error(`the phrase ${id} cannot be formatted on the surface ${surface}:`, error);
      return [{ kind: 'text', text: `[${id}]` }];
    }
  }

  const surfaceCache = new Map();
  function surfaceTexts(surface) {
    if (!surfaceCache.has(surface)) {
      surfaceCache.set(surface, {
        surface,
        t: (id, args) => plainText(formatParts(surface, id, args)),
        parts: (id, args) => formatParts(surface, id, args),
      });
    }
    return surfaceCache.get(surface);
  }

  // Error records: arguments typed by their own kinds; a participant x gives x (its name),
  // x_tpn and x_id; a parameter gives the text of its own phrase.
  function parameterItem(bundle, parameter) {
    try {
      const parts = formatWith(bundle, `refusal.parameter.${idSegment(parameter)}`, {});
      return { kind: 'text', value: plainText(parts) };
    } catch {
      return { kind: 'code', value: parameter };
    }
  }

  function typeRecordValue(kind, value, bundle) {
    const fail = () => {
      throw new Error(`an argument of kind ${kind} does not type`);
    };
    const list = /^list<(.+)>$/.exec(kind);
    if (list) {
      if (!Array.isArray(value)) fail();
      return { kind: 'list', value: value.map((item) => typeRecordValue(list[1], item, bundle)) };
    }
    switch (kind) {
      case 'int':
        if (!isSafeInteger(value)) fail();
        return { kind: 'int', value };
      case 'points':
        if (!value || typeof value !== 'object' || !isSafeInteger(value.numerator) || !isSafeInteger(value.denominator) || value.denominator === 0) fail();
        return { kind: 'points', value: { numerator: value.numerator, denominator: value.denominator } };
      case 'participant': {
        if (!value || typeof value !== 'object' || !isSafeInteger(value.id)) fail();
        const tpn = value.tpn === null || value.tpn === undefined ? null : value.tpn;
        const name = value.name === null || value.name === undefined ? null : value.name;
        if (tpn !== null && !isSafeInteger(tpn)) fail();
        if (name !== null && typeof name !== 'string') fail();
        return { kind: 'participant', id: value.id, tpn, name };
      }
      case 'text':
      case 'keyword':
        if (typeof value !== 'string') fail();
        return { kind, value };
      case 'code':
      case 'path':
        if (typeof value !== 'string') fail();
        return { kind: 'code', value };
      case 'parameter':
        if (typeof value !== 'string') fail();
        return parameterItem(bundle, value);
      default:
        return fail();
    }
  }

  const participantText = (participant) => ({ kind: 'text', value: participant.name !== null ? participant.name : String(participant.id) });

  function refusalText(record) {
    const id = `refusal.${idSegment(record.code)}`;
    const fallback = record.message;
    let built;
    const language = interfaceLanguage();
    try {
      built = bundleFor('app', language);
    } catch {
      return fallback;
    }
    const message = built.bundle.getMessage(toFluentId(id));
    if (!message || !message.value) return fallback;
    try {
      const typed = {};
      for (const argument of record.arguments || []) {
        const value = typeRecordValue(argument.kind, argument.value, built);
        if (value.kind === 'participant') {
          typed[argument.name] = participantText(value);
          typed[`${argument.name}_tpn`] = { kind: 'int', value: value.tpn !== null ? value.tpn : value.id };
          typed[`${argument.name}_id`] = { kind: 'int', value: value.id };
        } else if (value.kind === 'list') {
          typed[argument.name] = {
            kind: 'list',
            value: value.value.map((item) => (item.kind === 'participant' ? participantText(item) : item)),
          };
        } else {
          typed[argument.name] = value;
        }
      }
      const parts = formatWith(built, id, typed);
      return plainText(deliver(id, parts, 'app', languageOf('app')));
    } catch {
      return fallback;
    }
  }

  function provenance(id) {
    const place = index.placeOf(id);
    if (!place) return null;
    const key = `${place.surface}:${place.language}`;
    if (!annotationCache.has(key)) {
      const text = catalogs[place.surface] && catalogs[place.surface][place.language];
      annotationCache.set(key, readAnnotations(typeof text === 'string' ? text : ''));
    }
    const annotation = annotationCache.get(key).get(toFluentId(id));
    if (annotation) return { origin: annotation.origin, state: annotation.state };
    return place.language === 'en' ? { origin: 'en', state: 'source' } : null;
  }

  return {
    // Language
    interfaceLanguage,
    languageOf,
    helpFallsBack: () => languageOf('help') !== interfaceLanguage(),
    languagesOf: (surface) => (offered[surface] || ['en']).map((tag) => languageRecord(tag, info)),
    languageInfo: (tag) => languageRecord(tag, info),
    startLanguage(choice, preferred) {
      state.choice = choice === undefined ? null : choice;
      state.preferred = [...(preferred || [])];
      state.print = null;
      changed();
    },
    chooseLanguage(tag) {
      state.choice = tag === undefined ? null : tag;
      changed();
    },
    choosePrintLanguage(tag) {
      state.print = tag;
      changed();
    },
    languageState: () => ({ ...state, preferred: [...state.preferred] }),
    subscribe(subscriber) {
      subscribers.add(subscriber);
      return () => subscribers.delete(subscriber);
    },
    // Phrases
    surfaceTexts,
    refusalText,
    textsInfo: () => ({
      version: buildRecord.version.slice(0, 12),
      fingerprint: buildRecord.fingerprint.slice(0, 12),
      language: interfaceLanguage(),
    }),
    // For the phrase inspector
    inspectorMode: mode,
    phraseIndex: index,
    provenance,
  };
}
