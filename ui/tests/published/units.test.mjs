// The published pages' reading, formatting and address rules, the page file's slot and the
// template build's checks, in node without a browser.

import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { PUBLICATION_SLOT, TemplateError, templateText } from '../../scripts/pages.mjs';
import { formatDates, formatPoints, formatPublishedAt, resultParts } from '../../src/published/format.js';
import { PublicationError, readPublication } from '../../src/published/record.js';
import { canonicalFragment, readFragment, restrictChoice } from '../../src/published/route.js';
import { buildPageFile } from '../../src/screens/publish/page-file.js';
import { isMinor, publicationTime } from '../../src/screens/publish/publish-rules.js';

const points = (numerator, denominator = 1) => ({ numerator, denominator });
const outcome = (numerator, denominator, kind, extra = {}) => ({
  points: points(numerator, denominator),
  nominal: { kind: 'WIN' },
  realization: { kind, ...extra },
});

describe('formatting', () => {
  it('writes exact points with the single fraction characters where they exist', () => {
    const cases = [
      [points(1), '1'], [points(0), '0'], [points(1, 2), '½'], [points(3, 2), '1½'], [points(7, 3), '2 1/3'],
      [points(-1, 2), '\u2212½'], [points(-3, 2), '-1½'], [points(1, 4), '¼'], [points(11, 4), '2¾'],
      [points(2, 3), '2/3'], [points(-7, 3), '-2 1/3'], [points(-2, 1), '-2'],
    ];
    for (const [value, text] of cases) assert.equal(formatPoints(value), text, JSON.stringify(value));
  });

  it('writes results with the note of white, else of black', () => {
    const cases = [
      [{ white: outcome(1, 2, 'PLAYED'), black: outcome(1, 2, 'PLAYED') }, { text: '½ \u2013 ½', note: null }],
      [{ white: outcome(1, 1, 'FORFEIT_WIN'), black: outcome(0, 1, 'FORFEIT_LOSS') }, { text: '1 \u2013 0', note: 'won by forfeit' }],
      [{ white: outcome(0, 1, 'PLAYED'), black: outcome(1, 1, 'WITHDREW') }, { text: '0 \u2013 1', note: 'withdrew' }],
      [{ white: outcome(0, 1, 'UNPLAYED'), black: outcome(0, 1, 'UNPLAYED') }, { text: '0 \u2013 0', note: 'not played' }],
      [{ white: outcome(1, 1, 'OTHER', { played: true }), black: outcome(0, 1, 'OTHER', { played: true }) }, { text: '1 \u2013 0', note: null }],
      [{ white: outcome(1, 1, 'OTHER'), black: outcome(0, 1, 'PLAYED') }, { text: '1 \u2013 0', note: 'other result' }],
    ];
    for (const [result, parts] of cases) assert.deepEqual(resultParts(result), parts);
    assert.equal(resultParts(undefined), null);
  });

  it('writes the time of publication and the event dates', () => {
    assert.equal(formatPublishedAt('2026-05-01T14:30:59Z'), '2026-05-01 14:30 UTC');
    assert.equal(formatPublishedAt('yesterday'), 'yesterday');
    assert.equal(formatDates({}), null);
    assert.equal(formatDates({ start_date: '2026-05-01' }), '2026-05-01');
    assert.equal(formatDates({ end_date: '2026-05-03' }), '2026-05-03');
    assert.equal(formatDates({ start_date: '2026-05-01', end_date: '2026-05-01' }), '2026-05-01');
    assert.equal(formatDates({ start_date: '2026-05-01', end_date: '2026-05-03' }), '2026-05-01 \u2013 2026-05-03');
  });
});

describe('the address', () => {
  it('reads routes: bad numbers fall back, unknown paths are home', () => {
    const cases = [
      ['', { kind: 'home' }], ['#/', { kind: 'home' }], ['#/nowhere/3', { kind: 'home' }],
      ['#/participants', { kind: 'participants' }], ['#/venue', { kind: 'venue' }],
      ['#/round', { kind: 'round', number: null }], ['#/round/3', { kind: 'round', number: 3 }],
      ['#/round/03', { kind: 'round', number: null }], ['#/points/12', { kind: 'points', number: 12 }],
      ['#/player/5', { kind: 'player', number: 5 }], ['#/player/0', { kind: 'participants' }],
      ['#/player/abc', { kind: 'participants' }], ['#/player', { kind: 'participants' }],
      ['#/player/1234567890', { kind: 'participants' }], ['#/player/999999999', { kind: 'player', number: 999999999 }],
    ];
    for (const [fragment, route] of cases) assert.deepEqual(readFragment(fragment).route, route, fragment);
  });

  it('reads the choice only from a query with me or follow, in normal form', () => {
    assert.equal(readFragment('#/round/2').choice, null);
    assert.equal(readFragment('#/round/2?x=1').choice, null);
    assert.deepEqual(readFragment('#/?me=5&follow=5.3.3.8').choice, { me: 5, follow: [3, 8] });
    assert.deepEqual(readFragment('#/?me=05&follow=x.4..0').choice, { me: null, follow: [4] });
    assert.deepEqual(readFragment('#/?me=').choice, { me: null, follow: [] });
  });

  it('writes the canonical fragment: me first, then follow', () => {
    const choice = { me: 12, follow: [4, 7] };
    assert.equal(canonicalFragment({ kind: 'round', number: 3 }, choice), '#/round/3?me=12&follow=4.7');
    assert.equal(canonicalFragment({ kind: 'round', number: null }, { me: null, follow: [] }), '#/round');
    assert.equal(canonicalFragment({ kind: 'home' }, { me: null, follow: [9] }), '#/?follow=9');
    assert.deepEqual(restrictChoice({ me: 4, follow: [3, 8, 9] }, new Set([3, 5, 8])), { me: null, follow: [3, 8] });
  });
});

describe('reading the record', () => {
  const good = () => ({
    schema_version: 1,
    event: { number_of_rounds: 5, schedule: [], published_at: '2026-05-01T14:30:00Z' },
    participants: [{ number: 1 }],
    rounds: [{ round: 1, boards: [{ board: 1, white: 1, black: 2 }], unpaired: [] }],
  });
  it('refuses each broken part with its code and message', () => {
    const damaged = (what) => `This publication is damaged: ${what}.`;
    const cases = [
      ['{', 'SYNTAX', 'This is not a publication: it is not valid JSON.'],
      ['[]', 'MALFORMED', damaged('it is not an object')],
      ['null', 'MALFORMED', damaged('it is not an object')],
      [{ ...good(), schema_version: 2 }, 'UNSUPPORTED_VERSION', 'These pages cannot read publication version 2. Reload the page; if this persists, ask the organizer.'],
      [{ ...good(), schema_version: undefined }, 'UNSUPPORTED_VERSION', 'These pages cannot read publication version undefined. Reload the page; if this persists, ask the organizer.'],
      [{ ...good(), event: { schedule: [], published_at: '' } }, 'MALFORMED', damaged('the event is missing')],
      [{ ...good(), event: { number_of_rounds: 5, published_at: '' } }, 'MALFORMED', damaged('the event has no schedule or no time of publication')],
      [{ ...good(), participants: [{ number: '1' }] }, 'MALFORMED', damaged('the participants are missing')],
      [{ ...good(), rounds: undefined }, 'MALFORMED', damaged('the rounds are missing')],
      [{ ...good(), rounds: [{ round: 1, boards: [{ board: 1, white: 1 }], unpaired: [] }] }, 'MALFORMED', damaged('the rounds are missing')],
      [{ ...good(), rounds: [{ round: 1, boards: [] }] }, 'MALFORMED', damaged('the rounds are missing')],
    ];
    for (const [value, code, message] of cases) {
      const text = typeof value === 'string' ? value : JSON.stringify(value);
      assert.throws(() => readPublication(text), (error) => error instanceof PublicationError && error.name === 'PublicationError' && error.code === code && error.message === message, text);
    }
    assert.deepEqual(readPublication(JSON.stringify(good())), good());
  });
});

describe('the page file', () => {
  const template = `<html><head><script type="module">let a = 1;</script></head><body>${PUBLICATION_SLOT}</body></html>`;
  it('writes the record into the first slot with every "<" escaped and "$" patterns literal', () => {
    const json = JSON.stringify({ name: "</script><img src=x onerror=alert(1)>$&$'$`$1" });
    const file = buildPageFile(template, json);
    const content = /<script id="quorvane-publication" type="application\/json">(.*)<\/script><\/body>/.exec(file)[1];
    assert.ok(!content.includes('<'));
    assert.equal(content, json.split('<').join('\\u003c'));
    assert.deepEqual(JSON.parse(content), JSON.parse(json));
    assert.equal(file.startsWith('<html><head><script type="module">let a = 1;</script></head><body>'), true);
  });

  it('refuses a template without the empty slot', () => {
    assert.throws(() => buildPageFile('<html></html>', '{}'), { message: 'The template has no empty publication slot.' });
    assert.throws(() => buildPageFile(template.replace('></script></body>', '>{}</script></body>'), '{}'), { message: 'The template has no empty publication slot.' });
  });

  it('builds a template only when the slot is there once and nothing can close the inline elements', () => {
    const text = templateText('console.log(1)', 'body{color:red}');
    assert.equal(text.split(PUBLICATION_SLOT).length, 2);
    assert.ok(text.includes("<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; script-src 'unsafe-inline'; style-src 'unsafe-inline'; base-uri 'none'; form-action 'none'\">"));
    const refused = [
      ['let s = "</SCRIPT>"', 'x{}'],
      ['let s = "<!--"', 'x{}'],
      ['1', 'x{content:"</style>"}'],
      ['1', `x{content:'${PUBLICATION_SLOT}'}`],
    ];
    for (const [script, style] of refused) assert.throws(() => templateText(script, style), TemplateError, script);
  });

  it('names the packages bundled into it in a comment after the charset, which no licence text can end', () => {
    const mit = { name: 'preact', version: '10.0.0', license: 'MIT', licenceText: 'Copyright (c) 2015 Someone\n\nMIT terms' };
    const plain = { name: 'tiny', version: '1.2.3', license: null, licenceText: 'Free to use.' };
    const text = templateText('1', 'x{}', [mit, plain]);
    const comment = /<!--\n([^]*?)\n-->/.exec(text);
    assert.equal(
      comment[1],
      'This page contains code of other authors, each under its own licence:\n\n' +
        'preact 10.0.0 (MIT):\n\nCopyright (c) 2015 Someone\n\nMIT terms\n\ntiny 1.2.3:\n\nFree to use.',
    );
    assert.ok(text.indexOf('<meta charset="UTF-8">') < comment.index);
    assert.ok(!templateText('1', 'x{}').includes('<!--'));
    for (const licenceText of ['ends --> here', 'ends --!> here', 'opens <!-- here']) {
      assert.throws(() => templateText('1', 'x{}', [{ ...mit, licenceText }]), TemplateError, licenceText);
    }
  });
});

describe('the publication screen rules', () => {
  it('lists a player as a minor until the day of the 18th birthday', () => {
    const at = Date.UTC(2026, 4, 10, 23, 30);
    const cases = [
      ['2008-05-10', false], ['2008-05-11', true], ['2008/5/11', true], [' 2008.05.09 ', false],
      ['2010-01-01', true], ['1990-01-01', false], ['10-05-2010', false], ['2010-05', false], ['', false], [null, false],
    ];
    for (const [birthDate, minor] of cases) assert.equal(isMinor(birthDate, at), minor, String(birthDate));
  });

  it('writes the time of publication in UTC without the fraction of a second', () => {
    assert.equal(publicationTime(new Date(Date.UTC(2026, 4, 1, 8, 5, 9, 450))), '2026-05-01T08:05:09Z');
  });
});
