// The localisation runtime in Chromium, over the catalogs the build makes: the four functions,
// isolation and markup, the phrases whose wording selects, error records by code, languages.

import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { nativeCodes, refusalPrefixes } from '../../scripts/native-codes.mjs';
import { writeDate } from '../../src/l10n/functions.js';
import { FORMATTING_PROFILES } from '../../src/l10n/languages.js';
import { UI_ROOT, launchBrowser, openPage } from '../support/browser.mjs';
import { openPageHost } from '../support/page-host.mjs';
import { builtPage, probeRoutes } from '../support/page-build.mjs';

let browser;
let host;
let page;
let registry;

before(async () => {
  const probe = await probeRoutes();
  registry = probe.registry;
  host = await openPageHost({ dist: await builtPage(), extra: probe.routes });
  browser = await launchBrowser();
  page = await openPage(browser, `${host.origin}/probe/`);
  await page.waitForFunction(() => window.probe !== undefined);
});

after(async () => {
  await browser?.close();
  await host?.close();
});

const t = (surface, id, args) => page.evaluate(([s, i, a]) => window.probe.t(s, i, a), [surface, id, args]);
const refusal = (record) => page.evaluate((r) => window.probe.refusal(r), record);
const FSI = '\u2068';
const PDI = '\u2069';

describe('formatting phrases', () => {
  const cases = [
    // POINTS: halves exactly, other fractions to hundredths, and the sign kept.
    { name: 'points 1½', id: 'app.standings.value-points.cell', args: { value: '3/2' }, text: '1½' },
    { name: 'points ½', id: 'app.standings.value-points.cell', args: { value: '1/2' }, text: '½' },
    { name: 'points 2', id: 'app.standings.value-points.cell', args: { value: '2' }, text: '2' },
    { name: 'points a third', id: 'app.standings.value-points.cell', args: { value: '1/3' }, text: '0.33' },
    { name: 'points 2.25', id: 'app.standings.value-points.cell', args: { value: '9/4' }, text: '2.25' },
    { name: 'points 2.1', id: 'app.standings.value-points.cell', args: { value: '21/10' }, text: '2.1' },
    { name: 'points 0.05', id: 'app.standings.value-points.cell', args: { value: '1/20' }, text: '0.05' },
    { name: 'points 1.999 rounds to 2', id: 'app.standings.value-points.cell', args: { value: '1999/1000' }, text: '2' },
    { name: 'minus a half keeps its sign', id: 'app.standings.value-points.cell', args: { value: { numerator: -1, denominator: 2 } }, text: '-½' },
    { name: 'minus a third keeps its sign', id: 'app.standings.value-points.cell', args: { value: { numerator: -1, denominator: 3 } }, text: '-0.33' },
    { name: 'minus one and a half', id: 'app.standings.value-points.cell', args: { value: { numerator: -3, denominator: 2 } }, text: '-1½' },
    // INT: plain digits, and a number for plural selection.
    { name: 'int without group separator', id: 'app.rounds.pair.button', args: { round: 2700 }, text: 'Pair round 2700' },
    { name: 'int selects [one]', id: 'app.nav.rounds-missing.label', args: { rounds: 1 }, text: 'Rounds (1 with results missing)' },
    { name: 'int selects [other]', id: 'app.nav.rounds-missing.label', args: { rounds: 2 }, text: 'Rounds (2 with results missing)' },
    { name: 'INT selector [one]', id: 'refusal.app-renumbering-needs-reason', args: { rounds_paired: 1 }, starts: 'Round 1 has been paired.' },
    // DATE and LIST.
    { name: 'date', id: 'app.rounds.pab-awarded.message', args: { date: '2026-02-01', name: 'Ann', points: '1', rating: 2100, round: 3, tpn: 7 }, text: `Pairing-allocated bye in round 3 (1 February 2026): ${FSI}Ann${PDI} (7, rating 2100), 1 point.` },
    { name: 'points selects [other] for a half', id: 'app.rounds.pab-awarded.message', args: { date: '2026-02-01', name: 'Ann', points: '1/2', rating: 2100, round: 3, tpn: 7 }, ends: '½ points.' },
    { name: 'a date out of range stays as given', id: 'app.rounds.pab-awarded.message', args: { date: '2026-13-01', name: 'Ann', points: '1', rating: 0, round: 1, tpn: 1 }, contains: '(2026-13-01)' },
    { name: 'list of one', id: 'app.rounds.notice.message', args: { rounds: ['A'] }, text: `Results are still missing for ${FSI}A${PDI}.` },
    { name: 'list of two', id: 'app.rounds.notice.message', args: { rounds: ['A', 'B'] }, text: `Results are still missing for ${FSI}A${PDI} and ${FSI}B${PDI}.` },
    { name: 'list of three', id: 'app.rounds.notice.message', args: { rounds: ['A', 'B', 'C'] }, text: `Results are still missing for ${FSI}A${PDI}, ${FSI}B${PDI} and ${FSI}C${PDI}.` },
    { name: 'list items that are numbers', id: 'app.rounds.notice.message', args: { rounds: [1, 12345] }, text: 'Results are still missing for 1 and 12345.' },
    // An item is put in as it reads: never filled in again, never taken as a replacement pattern.
    { name: 'list of two whose first item reads {1}', id: 'app.rounds.notice.message', args: { rounds: ['{1}', 'B'] }, text: `Results are still missing for ${FSI}{1}${PDI} and ${FSI}B${PDI}.` },
    { name: 'list of three whose items read {0} and {1}', id: 'app.rounds.notice.message', args: { rounds: ['{1}', '{0}', 'C'] }, text: `Results are still missing for ${FSI}{1}${PDI}, ${FSI}{0}${PDI} and ${FSI}C${PDI}.` },
    { name: 'list items holding replacement patterns', id: 'app.rounds.notice.message', args: { rounds: ["$&", "$'"] }, text: `Results are still missing for ${FSI}$&${PDI} and ${FSI}$'${PDI}.` },
    // Isolation: a text argument cannot open markup.
    { name: 'markup character in an argument', id: 'app.players.title-unrecognized.message', args: { title: 'a\uE000b\uE002c' }, text: `${FSI}a\uFFFDb\uFFFDc${PDI} (waiting for a choice)` },
    // Failures show the id and leave the page working.
    { name: 'unknown phrase', id: 'app.nowhere.label', args: {}, text: '[app.nowhere.label]' },
    { name: 'missing argument', id: 'app.rounds.pair.button', args: {}, text: '[app.rounds.pair.button]' },
    { name: 'points that are not exact', id: 'app.standings.value-points.cell', args: { value: '1.5' }, text: '[app.standings.value-points.cell]' },
    { name: 'the product term', id: 'app.about.heading', args: {}, text: 'About Brenmoor' },
  ];
  for (const c of cases) {
    it(c.name, async () => {
      const text = await t(c.id.startsWith('help.') ? 'help' : 'app', c.id, c.args);
      if (c.text !== undefined) assert.equal(text, c.text);
      if (c.starts !== undefined) assert.ok(text.startsWith(c.starts), text);
      if (c.ends !== undefined) assert.ok(text.endsWith(c.ends), text);
      if (c.contains !== undefined) assert.ok(text.includes(c.contains), text);
    });
  }

  it('turns markup into parts, a closing marker closing the innermost element', async () => {
    const parts = await page.evaluate(() => window.probe.parts('app', 'app.errors.code.label', { code: 'APP_X' }));
    assert.deepEqual(parts, [
      { kind: 'text', text: 'Code: ' },
      { kind: 'open', name: 'code' },
      { kind: 'text', text: 'APP_X' },
      { kind: 'close', name: 'code' },
    ]);
  });
});

describe('a date pattern', () => {
  // A language whose month name holds a code of the pattern, and one whose pattern repeats one.
  const cases = [
    { name: 'a month name is put in as it reads', profile: { datePattern: '%d %B %Y', monthNames: Array(12).fill('%Y-%d $&') }, text: '1 %Y-%d $& 2026' },
    { name: 'every place of a code is filled', profile: { datePattern: '%Y/%d/%d', monthNames: Array(12).fill('') }, text: '2026/1/1' },
  ];
  for (const c of cases) {
    it(c.name, () => {
      assert.deepEqual(writeDate('2026-02-01', { ...FORMATTING_PROFILES.en, ...c.profile }), { ok: true, text: c.text });
    });
  }
});

describe('error records', () => {
  const participant = { id: 12, tpn: 3, name: 'Smith, Ann' };
  const cases = [
    {
      name: 'a participant gives its name',
      record: { code: 'APP_ALREADY_ANNOUNCED', message: 'native', arguments: [{ name: 'player', kind: 'participant', value: participant }, { name: 'round', kind: 'int', value: 4 }] },
      text: `An absence or a bye is already announced for player ${FSI}Smith, Ann${PDI} in round 4.`,
    },
    {
      name: 'a participant gives its id as x_id',
      record: { code: 'SWS_RESULT_MISSING', message: 'native', arguments: [{ name: 'participant', kind: 'participant', value: participant }, { name: 'round', kind: 'int', value: 2 }] },
      text: 'The game of participant 12 in round 2 has no result.',
    },
    {
      name: 'a participant with its number, and a field by its keyword',
      record: { code: 'TRF_PLAYER_NOT_WRITABLE', message: 'native', arguments: [{ name: 'participant', kind: 'participant', value: participant }, { name: 'field', kind: 'keyword', value: 'name' }, { name: 'problem', kind: 'keyword', value: 'too_long' }, { name: 'width', kind: 'int', value: 33 }] },
      text: `The name of participant 3, ${FSI}Smith, Ann${PDI}, is longer than the 33 characters of its column in a TRF file: shorten it to export the tournament.`,
    },
    {
      name: 'a participant without a name shows its id',
      record: { code: 'APP_UNKNOWN_PLAYER', message: 'native', arguments: [{ name: 'player', kind: 'participant', value: { id: 99, tpn: null, name: null } }] },
      text: `There is no player ${FSI}99${PDI}.`,
    },
    {
      name: 'a parameter gives its phrase',
      record: { code: 'APP_ALREADY_DETERMINED', message: 'native', arguments: [{ name: 'parameter', kind: 'parameter', value: 'scoring.points.win' }] },
      text: `There is already a value for ${FSI}the points for a win${PDI}.`,
    },
    {
      name: 'a parameter without a phrase shows its id',
      record: { code: 'APP_ALREADY_DETERMINED', message: 'native', arguments: [{ name: 'parameter', kind: 'parameter', value: 'club.colours' }] },
      text: 'There is already a value for club.colours.',
    },
    {
      name: 'a keyword without a variant takes the default',
      record: { code: 'CFG_SCOPE_MISMATCH', message: 'native', arguments: [{ name: 'parameter', kind: 'parameter', value: 'swiss.initial_colour' }, { name: 'expected', kind: 'keyword', value: 'galaxy' }, { name: 'actual', kind: 'keyword', value: 'round' }] },
      text: `The scope of ${FSI}the initial colour${PDI} is unknown, not round.`,
    },
    {
      name: 'points and a list of participants',
      record: { code: 'SWS_PAB_AWARD_MISMATCH', message: 'native', arguments: [{ name: 'participant', kind: 'participant', value: participant }, { name: 'round', kind: 'int', value: 5 }, { name: 'awarded', kind: 'points', value: { numerator: 1, denominator: 2 } }, { name: 'expected', kind: 'points', value: { numerator: 1, denominator: 1 } }] },
      text: `The pairing-allocated bye of participant ${FSI}Smith, Ann${PDI} in round 5 awarded ½ points instead of 1.`,
    },
    {
      name: 'a list of participants',
      record: { code: 'DUT_PLAYERS_LEFT_UNPAIRED', message: 'native', arguments: [{ name: 'players', kind: 'list<participant>', value: [participant, { id: 5, tpn: 5, name: 'Bo' }] }] },
      text: `Players were left unpaired after the last bracket: ${FSI}Smith, Ann${PDI} and ${FSI}Bo${PDI}.`,
    },
    {
      name: 'a document too large for a path where no file is',
      record: { code: 'BRIDGE_DOCUMENT_TOO_LARGE', message: 'native', arguments: [{ name: 'path', kind: 'path', value: '/t/new.brenmoor' }, { name: 'size', kind: 'int', value: 70000000 }, { name: 'limit', kind: 'int', value: 67108864 }, { name: 'file', kind: 'keyword', value: 'absent' }] },
      text: `The tournament was not saved: its document would be 70000000 bytes, more than the 67108864 bytes a document may have to be opened again. No file was written at /t/new.brenmoor.`,
    },
    {
      name: 'a TRF import notice of a points column, with the player and both totals',
      record: { code: 'TRF_POINTS_COLUMN_DIFFERS', message: 'native', arguments: [{ name: 'line', kind: 'int', value: 4 }, { name: 'player', kind: 'participant', value: participant }, { name: 'written', kind: 'points', value: { numerator: 3, denominator: 1 } }, { name: 'counted', kind: 'points', value: { numerator: 1, denominator: 2 } }] },
      text: `Line 4: the points column of player 3, ${FSI}Smith, Ann${PDI}, reads 3, but the games and byes of the file give ½ point(s), which the tournament counts.`,
    },
    {
      name: 'a TRF import notice of records not kept, one or several, replaced or without a place',
      record: { code: 'TRF_RECORD_NOT_KEPT', message: 'native', arguments: [{ name: 'line', kind: 'int', value: 1 }, { name: 'identifier', kind: 'text', value: '012' }, { name: 'count', kind: 'int', value: 2 }, { name: 'why', kind: 'keyword', value: 'replaced' }, { name: 'kept', kind: 'int', value: 9 }] },
      text: `Line 1: 2 records ${FSI}012${PDI} are not kept: a later record ${FSI}012${PDI} replaces them.`,
    },
    {
      name: 'a TRF import notice of one record without a place',
      record: { code: 'TRF_RECORD_NOT_KEPT', message: 'native', arguments: [{ name: 'line', kind: 'int', value: 3 }, { name: 'identifier', kind: 'text', value: '092' }, { name: 'count', kind: 'int', value: 1 }, { name: 'why', kind: 'keyword', value: 'no_place' }] },
      text: `Line 3: record ${FSI}092${PDI} is not kept: the tournament has no place for what it says.`,
    },
    {
      name: 'a TRF import notice of comments',
      record: { code: 'TRF_COMMENT_NOT_KEPT', message: 'native', arguments: [{ name: 'line', kind: 'int', value: 1 }, { name: 'count', kind: 'int', value: 2 }] },
      text: 'Line 1: 2 comments are not kept: a tournament keeps no comments.',
    },
    {
      name: 'a TRF import notice of the text of record 172 after its federation',
      record: { code: 'TRF_FEDERATION_TEXT_NOT_KEPT', message: 'native', arguments: [{ name: 'line', kind: 'int', value: 3 }, { name: 'federation', kind: 'text', value: 'GER' }, { name: 'text', kind: 'text', value: 'list of 2026-01' }] },
      text: `Line 3: the text “${FSI}list of 2026-01${PDI}” after the federation ${FSI}GER${PDI} of record 172 is not kept: the tournament keeps only the federation.`,
    },
    {
      name: 'a TRF import notice of the columns of the national rating records besides the rating',
      record: { code: 'TRF_SUPPORT_COLUMNS_NOT_KEPT', message: 'native', arguments: [{ name: 'line', kind: 'int', value: 7 }, { name: 'federation', kind: 'text', value: 'GER' }, { name: 'count', kind: 'int', value: 2 }] },
      text: `Line 7: what the national rating records of federation ${FSI}GER${PDI} hold besides the starting rank and the rating (2 records) is not kept: the tournament keeps only the national ratings.`,
    },
    {
      name: 'a TRF import notice of one national rating record of another federation',
      record: { code: 'TRF_SUPPORT_RECORDS_NOT_READ', message: 'native', arguments: [{ name: 'line', kind: 'int', value: 9 }, { name: 'federation', kind: 'text', value: 'POL' }, { name: 'count', kind: 'int', value: 1 }, { name: 'support', kind: 'text', value: 'GER' }] },
      text: `Line 9: the national ratings of federation ${FSI}POL${PDI} (one record) are not read: the tournament keeps those of ${FSI}GER${PDI}, which the first record 172 names.`,
    },
    {
      name: 'a TRF export notice of a round paired by override',
      record: { code: 'TRF_OVERRIDE_NOT_EXPORTED', message: 'native', arguments: [{ name: 'round', kind: 'int', value: 2 }, { name: 'reason', kind: 'text', value: 'ARBITER_DECISION' }] },
      text: `Round 2 was paired by the arbiter's override (${FSI}ARBITER_DECISION${PDI}), not as the FIDE Dutch pairing. A TRF file cannot state an override: a pairings checker that reads it re-pairs the round and may report it as different.`,
    },
    { name: 'a code without a phrase', record: { code: 'XYZ_NEW', message: 'native', arguments: [] }, text: 'native' },
    {
      name: 'an argument of a kind the page does not type',
      record: { code: 'APP_ROUND_NOT_PAIRED', message: 'native', arguments: [{ name: 'round', kind: 'date', value: '2026-02-01' }] },
      text: 'native',
    },
    {
      name: 'an int that is not a safe integer',
      record: { code: 'APP_ROUND_NOT_PAIRED', message: 'native', arguments: [{ name: 'round', kind: 'int', value: 2 ** 60 }] },
      text: 'native',
    },
    { name: 'a missing argument', record: { code: 'APP_ROUND_NOT_PAIRED', message: 'native', arguments: [] }, text: 'native' },
  ];
  for (const c of cases) {
    it(c.name, async () => assert.equal(await refusal(c.record), c.text));
  }

  it('has a phrase, which formats, for every code the native side can send', async () => {
    const codes = await nativeCodes([path.join(UI_ROOT, '..', 'libs'), path.join(UI_ROOT, '..', 'app')], refusalPrefixes(registry));
    assert.ok(codes.length > 300, `only ${codes.length} codes found`);
    // A record with arguments of the kinds the phrase uses; a participant for x, x_tpn and x_id.
    const records = codes.map((code) => {
      const entry = registry[`refusal.${code.toLowerCase().replace(/[_.]/g, '-')}`];
      const args = [];
      const seen = new Set();
      for (const [name, kind] of Object.entries(entry ? entry.args : {})) {
        const base = name.replace(/_(tpn|id)$/, '');
        const participant = base !== name || `${name}_tpn` in entry.args || `${name}_id` in entry.args;
        if (participant) {
          if (!seen.has(base)) args.push({ name: base, kind: 'participant', value: { id: 7, tpn: 3, name: 'Ann' } });
          seen.add(base);
          continue;
        }
        const value = { int: { kind: 'int', value: 3 }, points: { kind: 'points', value: { numerator: 1, denominator: 2 } }, list: { kind: 'list<text>', value: ['A', 'B'] }, keyword: { kind: 'keyword', value: 'zzz' }, code: { kind: 'code', value: 'X' } }[kind] || { kind: 'text', value: 'T' };
        args.push({ name, ...value });
      }
      return { code, message: `NATIVE ${code}`, arguments: args };
    });
    const failed = await page.evaluate((all) => all.filter((r) => {
      const text = window.probe.refusal(r);
      return text === r.message || text.includes('[refusal.');
    }).map((r) => r.code), records);
    assert.deepEqual(failed, []);
  });
});

describe('languages', () => {
  const cases = [
    { name: 'no choice, German then British English', choice: null, preferred: ['de-AT', 'en-GB'], language: 'en' },
    { name: 'a choice that is not offered', choice: 'pl', preferred: [], language: 'en' },
    { name: 'the pseudo-language drops its subtag', choice: null, preferred: ['en-XA'], language: 'en' },
    { name: 'an underscore separates subtags too', choice: null, preferred: ['en_US'], language: 'en' },
    { name: 'an empty tag matches nothing', choice: null, preferred: [''], language: 'en' },
  ];
  for (const c of cases) {
    it(c.name, async () => {
      const result = await page.evaluate(([choice, preferred]) => {
        const l10n = window.probe.fresh();
        l10n.startLanguage(choice, preferred);
        return { language: l10n.interfaceLanguage(), help: l10n.languageOf('help'), falls: l10n.helpFallsBack(), offered: l10n.languagesOf('app').map((x) => x.tag) };
      }, [c.choice, c.preferred]);
      assert.deepEqual(result, { language: c.language, help: 'en', falls: false, offered: ['en'] });
    });
  }

  it('shows help in English, with its note, when the interface language has no help', async () => {
    const fallback = await page.evaluate(() => {
      const base = window.probe.fresh();
      // A build that offers Polish screens and English help.
      const l10n = window.probe.fresh({
        info: { en: { name: 'English', native_name: 'English', script: 'Latn', direction: 'ltr', fallback: [], status: 'supported' }, pl: { name: 'Polish', native_name: 'polski', script: 'Latn', direction: 'ltr', fallback: ['en'], status: 'supported' } },
        availability: { app: ['en', 'pl'], help: ['en'], print: ['en', 'pl'] },
      });
      l10n.startLanguage('pl', []);
      const app = l10n.surfaceTexts('app').t('app.nav.help.label');
      return { base: base.interfaceLanguage(), ui: l10n.interfaceLanguage(), help: l10n.languageOf('help'), falls: l10n.helpFallsBack(), app, logged: window.probe.logged.slice(-1)[0] };
    });
    assert.equal(fallback.ui, 'pl');
    assert.equal(fallback.help, 'en');
    assert.equal(fallback.falls, true);
    // No Polish catalog in the build: English text, and the developer is told.
    assert.equal(fallback.app, 'Help');
    assert.match(fallback.logged, /cannot show the surface app in pl: English instead/);
  });

  it('keeps a chosen print language while the interface language changes', async () => {
    const result = await page.evaluate(() => {
      const l10n = window.probe.fresh({ availability: { app: ['en'], help: ['en'], print: ['en'] } });
      l10n.startLanguage(null, ['en']);
      l10n.choosePrintLanguage('en');
      l10n.chooseLanguage(null);
      return { print: l10n.languageOf('print'), version: l10n.languageState().version };
    });
    assert.deepEqual(result, { print: 'en', version: 3 });
  });
});
