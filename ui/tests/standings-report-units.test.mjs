// The rules of the standings, rating report and print screens that need no browser: composing an
// order item, naming a descriptor, the place that settles a finding, the acknowledgement of a
// violation, the participants of a finding's arguments and the report summary's data.

import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { acknowledgementOf, byClass, placeOf, withParticipants } from '../src/screens/report/findings.js';
import { pointsOf, reportData } from '../src/screens/print/lists.js';
import { descriptorKind } from '../src/screens/standings/descriptors.js';
import { composeItem } from '../src/screens/standings/items.js';

describe('composing an order item', () => {
  const blank = { cut: '', median: '', limit: '', forfeits: false, fore: false };
  const cases = [
    ['BH', { cut: '1', forfeits: true }, 'BH/C1/P'],
    ['BH', { cut: '1', median: '2', forfeits: true }, 'BH/C1/M2/P'],
    ['BH', { median: ' ' }, 'BH'],
    ['KS', { limit: '-1' }, 'KS/L-1'],
    ['KS', { limit: '-0' }, 'KS/L+0'],
    ['KS', { limit: '+2' }, 'KS/L+2'],
    ['KS', { limit: ' 007 ' }, 'KS/L+7'],
    ['ARO', { cut: '1', median: '1' }, 'ARO/C1/M1'],
    ['SB', { forfeits: true }, 'SB/P'],
    ['AOB', { fore: true }, 'AOB/F'],
    ['PS', { cut: '0' }, 'PS/C0'],
    // Inputs of variants the code does not have are not read.
    ['WIN', { cut: 'x', limit: '?', forfeits: true, fore: true }, 'WIN'],
    ['DE', { cut: '3', forfeits: true }, 'DE/P'],
    ['RTNG/R', {}, 'RTNG/R'],
  ];
  for (const [code, inputs, text] of cases) {
    it(`${code} ${JSON.stringify(inputs)} gives ${text}`, () => {
      assert.deepEqual(composeItem(code, { ...blank, ...inputs }), { text });
    });
  }
  it('refuses a number that is not whole', () => {
    for (const [code, inputs] of [['KS', { limit: '2.5' }], ['KS', { limit: '-' }], ['KS', { limit: '+-1' }], ['BH', { cut: '-1' }], ['ARO', { median: '1e2' }], ['PS', { cut: '١' }]]) {
      assert.deepEqual(composeItem(code, { ...blank, ...inputs }), { invalid: true }, `${code} ${JSON.stringify(inputs)}`);
    }
  });
});

describe('descriptor kinds', () => {
  it('names by the whole text for the reversed orders, else by the code before "/"', () => {
    const cases = [
      ['TPN/R', 'tpn-reverse'], ['RTNG/R', 'rtng-reverse'], ['TPN', 'tpn'], ['TPN/X', 'tpn'], ['BH/C1', 'bh'], ['BH', 'bh'],
      ['PTS', 'pts'], ['KS/L-1', 'ks'], ['BHX', null], ['OTHER_X', null], ['bh', null], ['', null],
    ];
    for (const [text, kind] of cases) assert.equal(descriptorKind(text), kind, text);
  });
});

describe('the place of a finding', () => {
  const finding = (code, extra = {}) => ({ code, class: 'REQUIRED', round: null, participant: null, arguments: [], ...extra });
  const someone = { id: 7, tpn: 3 };
  const cases = [
    [finding('RPT_CITY_MISSING'), { kind: 'tournament-field', field: 'place' }],
    [finding('RPT_BEFORE_THE_REGULATIONS'), { kind: 'tournament-field', field: 'start-date' }],
    [finding('RPT_DATES_REVERSED'), { kind: 'tournament-field', field: 'end-date' }],
    [finding('RPT_INTERIM_REPORTS'), { kind: 'report-input', field: 'rating-list' }],
    [finding('RPT_TIME_CONTROL_CODE_INVALID'), { kind: 'report-input', field: 'time-control-code' }],
    [finding('RPT_ROUND_DATE_INVALID', { round: 2 }), { kind: 'round-date', round: 2 }],
    [finding('RPT_ROUND_DATE_MISSING'), null],
    [finding('RPT_TIEBREAK_SEQUENCE_MISSING'), { kind: 'rank-order' }],
    [finding('RPT_RANK_LOTS_PENDING'), { kind: 'standings' }],
    [finding('RPT_NO_ROUND'), { kind: 'pairing' }],
    [finding('RPT_GAME_WITHOUT_RESULT', { round: 3 }), { kind: 'results', round: 3 }],
    [finding('RPT_GAME_WITHOUT_RESULT', { participant: someone }), { kind: 'participant', id: 7, field: 'surname' }],
    [finding('RPT_ANYTHING', { round: 4 }), { kind: 'results', round: 4 }],
    [finding('RPT_FIELD_NOT_WRITABLE'), { kind: 'tournament-field', field: 'name' }],
    [finding('RPT_ANYTHING'), null],
    [finding('RPT_FIDE_ID_MISSING', { participant: someone }), { kind: 'participant', id: 7, field: 'fide-id' }],
    [finding('RPT_FOREIGN_PLAYER_WITHOUT_FIDE_ID', { participant: someone, round: 1 }), { kind: 'participant', id: 7, field: 'fide-id' }],
    [finding('RPT_SEX_INVALID', { participant: someone }), { kind: 'participant', id: 7, field: 'sex' }],
    [finding('RPT_NEW_PLAYER_BIRTH_DATE_MISSING', { participant: someone }), { kind: 'participant', id: 7, field: 'birth-date' }],
    [finding('RPT_PLAYER_FEDERATION_INVALID', { participant: someone }), { kind: 'participant', id: 7, field: 'federation' }],
    [finding('RPT_TITLE_UNRECOGNIZED', { participant: someone }), { kind: 'participant', id: 7, field: 'title' }],
    [finding('RPT_SOMETHING_NEW', { participant: someone }), { kind: 'participant', id: 7, field: 'surname' }],
  ];
  for (const [given, place] of cases) {
    it(`${given.code}${given.round ? ` round ${given.round}` : ''}${given.participant ? ' of a participant' : ''}`, () => {
      assert.deepEqual(placeOf(given), place);
    });
  }
});

describe('findings and violations', () => {
  it('acknowledges a violation by its code and the participant named "player"', () => {
    const participant = (name, id) => ({ name, kind: 'participant', value: { id, tpn: id } });
    assert.deepEqual(acknowledgementOf({ code: 'A', arguments: [participant('other', 2), participant('player', 5)] }), { code: 'A', participant: 5 });
    assert.deepEqual(acknowledgementOf({ code: 'B', arguments: [participant('other', 2)] }), { code: 'B', participant: null });
    assert.deepEqual(acknowledgementOf({ code: 'C', message: 'no arguments' }), { code: 'C', participant: null });
  });

  it('puts the participants the tournament knows into the arguments, those in lists included', () => {
    const players = new Map([[1, { id: 1, tpn: 4, fullName: 'Doe, Jane' }]]);
    const args = [
      { name: 'player', kind: 'participant', value: { id: 1, tpn: 1 } },
      { name: 'group', kind: 'list<participant>', value: [{ id: 1, tpn: 1 }, { id: 9, tpn: 9 }] },
      { name: 'round', kind: 'int', value: 2 },
    ];
    assert.deepEqual(withParticipants(args, players), [
      { name: 'player', kind: 'participant', value: { id: 1, tpn: 4, name: 'Doe, Jane' } },
      { name: 'group', kind: 'list<participant>', value: [{ id: 1, tpn: 4, name: 'Doe, Jane' }, { id: 9, tpn: 9 }] },
      { name: 'round', kind: 'int', value: 2 },
    ]);
  });

  it('groups findings by class in the order of display, each in the order received', () => {
    const findings = [{ code: 'W1', class: 'WARNING' }, { code: 'B1', class: 'BLOCKING' }, { code: 'W2', class: 'WARNING' }, { code: 'O1', class: 'OUTSIDE_THE_FILE' }];
    const groups = byClass(findings);
    assert.deepEqual([...groups.keys()], ['BLOCKING', 'REQUIRED', 'REQUIRED_FOR_TITLE_EVENTS', 'WARNING', 'OUTSIDE_THE_FILE']);
    assert.deepEqual(groups.get('WARNING').map((finding) => finding.code), ['W1', 'W2']);
    assert.deepEqual(groups.get('REQUIRED'), []);
  });
});

describe('the report summary and the results list', () => {
  it('lists the 18 items of the report data, lists joined and empty ones as none', () => {
    const content = {
      name: 'Open', city: null, federation: 'ENG', startDate: '2026/03/01', endDate: null, chiefArbiter: 'A',
      deputyChiefArbiters: ['B', 'C'], timeControl: null, timeControlCode: '5400+30', numberOfPlayers: 0,
      numberOfRatedPlayers: 0, roundDates: ['26/03/01', null], numberOfRounds: null, pairingController: 'X',
      typeCode: null, rankOrder: { record: '202', descriptors: ['BH', 'SB'] },
    };
    const data = reportData(content, { ratingList: 'standard' });
    assert.equal(data.length, 18);
    assert.deepEqual(Object.fromEntries(data), {
      name: 'Open', city: null, federation: 'ENG', 'start-date': '2026/03/01', 'end-date': null, 'chief-arbiter': 'A',
      deputies: 'B; C', 'time-control': null, 'time-control-code': '5400+30', 'rating-list': 'standard', participants: 0,
      rated: 0, 'rounds-reported': 2, 'rounds-announced': null, 'round-dates': '26/03/01, —', pairings: 'X', type: null,
      'rank-order': 'BH, SB',
    });
    const bare = reportData({ ...content, deputyChiefArbiters: [], roundDates: [], rankOrder: null }, null);
    assert.deepEqual([bare[6][1], bare[9][1], bare[12][1], bare[14][1], bare[17][1]], [null, null, 0, null, null]);
  });

  it('reads the points of a result as exact fractions', () => {
    assert.deepEqual(pointsOf('1'), { numerator: 1, denominator: 1 });
    assert.deepEqual(pointsOf('1/2'), { numerator: 1, denominator: 2 });
    for (const text of ['1/0', '-1', '0.5', '', 'x']) assert.equal(pointsOf(text), null, text);
  });
});
