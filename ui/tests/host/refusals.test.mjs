// The texts of the native side's refusals: each error brought about through the real commands of
// ui_test_host, its record read as the page reads it and its text made in node by the page's own
// runtime over the catalogs the build makes, so that a phrase naming an argument the native record
// does not carry, or carrying it under another kind, shows here as the native fall-back message.

import assert from 'node:assert/strict';
import { mkdtemp } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { compileFromSources } from '../../scripts/build.mjs';
import { createL10n } from '../../src/l10n/runtime.js';
import { startTestHost } from '../support/test-host.mjs';
import { bare, cleanTournament, must, newTournament, playRound } from '../support/uistand-play.mjs';

let host;
let l10n;

before(async () => {
  host = await startTestHost();
  const compiled = await compileFromSources();
  l10n = createL10n({ catalogs: compiled.catalogs, registry: compiled.registry, buildRecord: compiled.record });
});

after(async () => {
  await host?.stop();
});

/** Calls a command that must be refused with an error record; returns the record. */
async function refused(name, args = {}) {
  const { status, value } = await host.call(name, args);
  assert.equal(status, 400, `${name} ${JSON.stringify(args)}: ${JSON.stringify(value)}`);
  assert.equal(typeof value, 'object', `${name}: ${JSON.stringify(value)}`);
  return value;
}

/** The text the page shows for a record, without the isolation marks around its arguments. */
const textOf = (record) => bare(l10n.refusalText(record));

const DIALOG = { filter: 'Rating report file', fileStem: 'rating report' };
const exportReport = (acknowledged = []) => refused('export_rating_report', { request: { edition: 'trf26', acknowledged }, dialog: DIALOG });
const PREFIX = 'The rating report is not given for a file: ';

describe('the error record', () => {
  it('is one JSON object whose keys, and those of its violations and argument records, stand in declared order', async () => {
    await newTournament(host, { players: 2 });
    const record = await refused('set_sequence', { sequence: ['XYZ/Q'] });
    assert.deepEqual(Object.keys(record), ['code', 'message', 'violations', 'arguments']);
    assert.ok(record.violations.length > 0);
    const argumentRecords = [...record.arguments];
    for (const violation of record.violations) {
      assert.deepEqual(Object.keys(violation), ['code', 'message', 'arguments']);
      argumentRecords.push(...violation.arguments);
    }
    const unknown = await refused('withdraw_player', { player: 99 });
    assert.deepEqual(Object.keys(unknown), ['code', 'message', 'violations', 'arguments']);
    argumentRecords.push(...unknown.arguments);
    assert.ok(argumentRecords.length > 1);
    for (const argument of argumentRecords) assert.deepEqual(Object.keys(argument), ['name', 'kind', 'value']);
    const participant = unknown.arguments.find((argument) => argument.kind === 'participant');
    assert.deepEqual(Object.keys(participant.value), ['id', 'tpn', 'name']);
    assert.deepEqual(Object.keys(await refused('accept_round')), ['code', 'message', 'violations', 'arguments']);
  });
});

describe('refusal texts with the arguments the native side gives', () => {
  let stale;
  // Each case: the tournament it needs, the refused command, the code and the text shown.
  const cases = [
    {
      name: 'a stale pairing names its round',
      setup: async () => {
        await newTournament(host, { players: 4 });
        const { games } = await playRound(host);
        await must(host, 'generate_next_round', { acknowledgingMissingResults: null });
        await must(host, 'correct_result', { input: { game: games[0].id, result: { kind: 'whiteWins' } } });
      },
      refuse: () => refused('accept_round'),
      code: 'APP_STALE_PAIRING',
      text: 'The pairing of round 2 was generated from other facts; generate it again.',
    },
    {
      name: 'a stale acknowledgement of missing results says what changed',
      setup: async () => {
        await newTournament(host, { players: 4 });
        const { games } = await playRound(host, (game, index) => (index === 0 ? null : 'draw'));
        const pairing = await must(host, 'generate_next_round', { acknowledgingMissingResults: null });
        assert.equal(pairing.status, 'RESULTS_MISSING');
        stale = pairing.missingResults.acknowledgement;
        await must(host, 'record_result', { input: { game: games[0].id, result: { kind: 'draw' } } });
      },
      refuse: () => refused('generate_next_round', { acknowledgingMissingResults: stale }),
      code: 'APP_MISSING_RESULTS_ACKNOWLEDGEMENT_STALE',
      text: 'The confirmation of the games without a result for round 2 no longer fits the tournament: the games without a result changed since. Generate the round again.',
    },
    {
      name: 'an unknown game',
      setup: async () => {
        await newTournament(host, { players: 4 });
        await playRound(host);
      },
      refuse: () => refused('record_result', { input: { game: 9999, result: { kind: 'draw' } } }),
      code: 'APP_UNKNOWN_GAME',
      text: 'Game 9999 is unknown.',
    },
    {
      name: 'a date that is not one',
      setup: () => newTournament(host, { players: 2 }),
      refuse: () => refused('set_round_date', { round: 1, date: '2026-02-30' }),
      code: 'APP_INVALID_REPORT_INPUT',
      text: '"2026-02-30" is not a value of report.round.date: a date of the Gregorian calendar, YYYY-MM-DD.',
    },
    {
      name: 'a coded time control outside the grammar',
      setup: () => newTournament(host, { players: 2 }),
      refuse: () => refused('set_time_control_code', { code: '90 min' }),
      code: 'APP_INVALID_REPORT_INPUT',
      text:
        '"90 min" is not a value of report.time_control.code: the grammar of TRF record 222: d[:d] or Wd[:d]-Bd[:d], ' +
        'each d one of M/S, M/S+I, S, S+I with positive whole numbers without leading zeros.',
    },
    {
      name: 'a rating list in capitals',
      setup: () => newTournament(host, { players: 2 }),
      refuse: () => refused('set_rating_list', { list: 'Standard' }),
      code: 'APP_INVALID_REPORT_INPUT',
      text: '"Standard" is not a value of report.rating_list: one of standard, rapid, blitz.',
    },
    {
      name: 'lots for a group that waits for none name the round',
      setup: async () => {
        await newTournament(host, { players: 4, sequence: ['BH'] });
        await playRound(host);
        await must(host, 'record_drawing_of_lots', { round: 1, order: [1, 2, 3, 4] });
      },
      refuse: () => refused('draw_lots', { round: 1, group: [1, 2, 3, 4] }),
      code: 'APP_NO_PENDING_DRAWING_OF_LOTS',
      text: 'These participants are not a tied group that waits for a drawing of lots after round 1.',
    },
    {
      name: 'a tie-break code with an unknown variant is named',
      setup: () => newTournament(host, { players: 2 }),
      refuse: () => refused('set_sequence', { sequence: ['BH', 'XYZ/Q'] }),
      code: 'APP_TIEBREAK_UNKNOWN_VARIANT',
      text: 'The tie-break code "XYZ/Q" has an unknown variant.',
      violations: ['The tie-break code "XYZ/Q" has an unknown variant.'],
    },
    {
      name: 'a variant number of zero is named',
      setup: () => newTournament(host, { players: 2 }),
      refuse: () => refused('set_sequence', { sequence: ['PS/C0'] }),
      code: 'APP_TIEBREAK_INVALID_VARIANT_NUMBER',
      text: 'The tie-break code "PS/C0" has a variant whose number is missing, zero or not a plain positive number.',
    },
    {
      name: 'a code that names no tie-break is named',
      setup: () => newTournament(host, { players: 2 }),
      refuse: () => refused('set_sequence', { sequence: ['XYZ'] }),
      code: 'APP_TIEBREAK_UNKNOWN_NAME',
      text: 'The tie-break code "XYZ" names no known tie-break.',
    },
    {
      // The bridge's own failure carries no detail for the page's phrase, so the page shows the
      // native sentence, with or without a tournament open.
      name: 'an unknown rule for the remaining ties',
      setup: async () => {},
      refuse: () => refused('set_remaining_ties', { rule: 'shared' }),
      code: 'BRIDGE_FAILURE',
      text: 'the rule for remaining ties is DRAWING_OF_LOTS or SHARED',
      arguments: [],
    },
    {
      name: 'an unknown rule for the remaining ties in a correction',
      setup: async () => {
        await newTournament(host, { players: 4 });
        await playRound(host);
      },
      refuse: () => refused('correct_sequence', { sequence: null, remainingTies: 'Shared' }),
      code: 'BRIDGE_FAILURE',
      text: 'the rule for remaining ties is DRAWING_OF_LOTS or SHARED',
      arguments: [],
    },
    {
      name: 'a plain set after the first round',
      setup: async () => {
        await newTournament(host, { players: 4 });
        await playRound(host);
      },
      refuse: () => refused('set_sequence', { sequence: ['BH'] }),
      code: 'APP_TIEBREAKS_FIXED',
      text: 'The first round is paired, so the tie-break settings can now only be changed by a correction.',
    },
    {
      name: 'a manual pairing that breaks an absolute rule',
      setup: async () => {
        await newTournament(host, { players: 4 });
        const { value } = await host.call('validate_manual_pairing', { pairing: { round: 1, boards: [{ white: 1, black: 2 }], bye: null } });
        assert.equal(value.verdict, 'INVALID', JSON.stringify(value));
      },
      refuse: () => refused('record_manual_pairing', { overrideInput: null }),
      code: 'APP_INVALID_MANUAL_PAIRING',
      text: 'The manual pairing has a violation of an absolute rule.',
    },
    {
      name: 'a manual pairing other than the FIDE one, without an override',
      setup: async () => {
        await newTournament(host, { players: 4 });
        const value = await must(host, 'validate_manual_pairing', { pairing: { round: 1, boards: [{ white: 1, black: 2 }, { white: 3, black: 4 }], bye: null } });
        assert.equal(value.verdict, 'VALID_BUT_NOT_FIDE_DUTCH');
      },
      refuse: () => refused('record_manual_pairing', { overrideInput: null }),
      code: 'APP_OVERRIDE_REQUIRED',
      text: 'The manual pairing is not the FIDE Dutch pairing; an override is required to record it.',
    },
    {
      name: 'an override of the FIDE pairing',
      setup: async () => {
        await newTournament(host, { players: 4 });
        const pairing = await must(host, 'generate_next_round', { acknowledgingMissingResults: null });
        const boards = pairing.boards.map((board) => ({ white: board.white.id, black: board.black.id }));
        const value = await must(host, 'validate_manual_pairing', { pairing: { round: 1, boards, bye: null } });
        assert.equal(value.verdict, 'FIDE_DUTCH_PAIRING');
      },
      refuse: () => refused('record_manual_pairing', { overrideInput: { reasonCode: 'X', explanation: 'why' } }),
      code: 'APP_NOTHING_TO_OVERRIDE',
      text: 'The manual pairing is already the FIDE Dutch pairing, so there is nothing to override.',
    },
    {
      name: 'a number of rounds out of range names the parameter only',
      setup: async () => {},
      refuse: () => refused('create_tournament', { setup: { numberOfRounds: 0, initialColour: 'white', configuration: {}, info: {} } }),
      code: 'CFG_VALUE_OUT_OF_RANGE',
      text: 'The value is out of range for the number of rounds.',
      arguments: [{ name: 'parameter', kind: 'parameter', value: 'swiss.number_of_rounds' }],
    },
    {
      name: 'a scoring that does not order the results names the values and which were given',
      setup: async () => {},
      refuse: () => refused('create_tournament', { setup: { numberOfRounds: 5, initialColour: 'white', configuration: { pointsWin: { numerator: 1, denominator: 4 } }, info: {} } }),
      code: 'APP_SCORING_NOT_ORDERED',
      text: 'A win must be worth more than a draw, a draw more than a loss, and a loss at least 0, but a win is worth 1/4 and a draw 1/2 by default.',
    },
    {
      name: 'a loss below zero is named alone',
      setup: async () => {},
      refuse: () => refused('create_tournament', { setup: { numberOfRounds: 5, initialColour: 'white', configuration: { pointsLoss: { numerator: -1, denominator: 2 } }, info: {} } }),
      code: 'APP_SCORING_NOT_ORDERED',
      text: 'A win must be worth more than a draw, a draw more than a loss, and a loss at least 0, but a loss is worth -1/2.',
    },
    {
      name: 'a win too large for one round says what makes it so, in the singular',
      setup: async () => {},
      refuse: () => refused('create_tournament', { setup: { numberOfRounds: 1, initialColour: 'white', configuration: { pointsWin: { numerator: 2 ** 40, denominator: 1 } }, info: {} } }),
      code: 'APP_SCORING_OUT_OF_RANGE',
      text:
        "1099511627776 as the points for a win over 1 round is more than the pairing and the standings add up exactly: counted in 1/2, the common fraction of all the tournament's points " +
        "(the finest of them 1/2 as the points for a draw by default), it is 2199023255552, and a round's points may be at most 1073741824 over 1 round.",
    },
    {
      name: 'a win too large for whole points over several rounds',
      setup: async () => {},
      refuse: () => refused('create_tournament', { setup: { numberOfRounds: 9, initialColour: 'white', configuration: { pointsWin: { numerator: 2 ** 40, denominator: 1 }, pointsDraw: { numerator: 1, denominator: 1 } }, info: {} } }),
      code: 'APP_SCORING_OUT_OF_RANGE',
      text: "1099511627776 as the points for a win over 9 rounds is more than the pairing and the standings add up exactly: a round's points may be at most 119304647 over 9 rounds.",
    },
    {
      name: 'a fraction finer than the pairing counts',
      setup: async () => {},
      refuse: () => refused('create_tournament', { setup: { numberOfRounds: 9, initialColour: 'white', configuration: { pointsDraw: { numerator: 1, denominator: 2 ** 33 } }, info: {} } }),
      code: 'APP_SCORING_OUT_OF_RANGE',
      text: '1/8589934592 as the points for a draw would need the common denominator 8589934592, a finer fraction than the pairing adds up exactly: it may be at most 4294967295.',
    },
    {
      name: 'fractions finer together than the pairing counts are named together',
      setup: async () => {},
      refuse: () =>
        refused('create_tournament', {
          setup: { numberOfRounds: 9, initialColour: 'white', configuration: { pointsDraw: { numerator: 1, denominator: 2 ** 31 }, pabPoints: { numerator: 1, denominator: 3 } }, info: {} },
        }),
      code: 'APP_SCORING_OUT_OF_RANGE',
      text:
        '1/2147483648 and 1/3 as the points for a draw and the points of a pairing-allocated bye would need the common denominator 6442450944, ' +
        'a finer fraction than the pairing adds up exactly: it may be at most 4294967295.',
    },
    {
      name: 'a rating report with blocking findings lists them',
      setup: () => newTournament(host, { players: 2 }),
      refuse: () => exportReport(),
      code: 'APP_RATING_REPORT_REFUSED',
      reason: 'blocking',
      text: (findings) => `${PREFIX}it has blocking findings (${findings}).`,
    },
    {
      name: 'a rating report with required data missing lists the findings',
      setup: async () => {
        await newTournament(host, { players: 2 });
        await playRound(host, () => 'whiteWins');
      },
      refuse: () => exportReport(),
      code: 'APP_RATING_REPORT_REFUSED',
      reason: 'required',
      text: (findings) => `${PREFIX}the request does not acknowledge findings that need it (${findings}).`,
    },
    {
      name: 'a rating report with a finding to acknowledge lists it',
      setup: () => cleanTournament(host, { fideId: false }),
      refuse: () => exportReport(),
      code: 'APP_RATING_REPORT_REFUSED',
      reason: 'not_acknowledged',
      text: `${PREFIX}the findings must be acknowledged first (RPT_FIDE_ID_MISSING).`,
      violations: ['The participant has no FIDE ID.'],
    },
    {
      name: 'a rating report acknowledging what does not stand lists the acknowledgement',
      setup: () => cleanTournament(host),
      refuse: () => exportReport([{ code: 'RPT_FIDE_ID_MISSING', participant: 1 }]),
      code: 'APP_RATING_REPORT_REFUSED',
      reason: 'acknowledged_not_standing',
      text: `${PREFIX}the request acknowledges a finding that does not stand (RPT_FIDE_ID_MISSING).`,
    },
  ];
  for (const c of cases) {
    it(c.name, async () => {
      await c.setup();
      const record = await c.refuse();
      assert.equal(record.code, c.code, JSON.stringify(record));
      const argument = (name) => record.arguments.find((entry) => entry.name === name);
      if (c.reason) assert.equal(argument('reason').value, c.reason);
      let text = c.text;
      if (typeof text === 'function') {
        // The findings as the English list writes codes: "A", "A and B", "A, B and C".
        const findings = argument('findings').value;
        assert.ok(findings.length > 0 && findings.every((code) => code.startsWith('RPT_')), JSON.stringify(findings));
        text = text(findings.join(', ').replace(/, ([^,]*)$/, ' and $1'));
      }
      if (c.arguments) assert.deepEqual(record.arguments, c.arguments);
      assert.equal(textOf(record), text);
      if (c.violations) assert.deepEqual(record.violations.map((violation) => textOf(violation)), c.violations);
    });
  }
});

describe('the notices of a TRF export in their phrases, with the arguments the native side gives', () => {
  /** The texts of the notices of exporting the open tournament, those of the codes given. */
  async function exportNotices(codes) {
    const folder = await mkdtemp(path.join(tmpdir(), 'brenmoor-refusals-'));
    await host.answerDialog({ path: path.join(folder, 'club.trf') });
    const outcome = await must(host, 'export_trf', { dialog: { filter: 'TRF-2026 tournament', fileStem: 'club' } });
    return outcome.notices.filter((notice) => codes.includes(notice.code)).map(textOf);
  }

  it('names the points no letter or record of the file holds, and a zero-point bye', async () => {
    const half = { numerator: 1, denominator: 2 };
    const quarter = { numerator: 1, denominator: 4 };
    await must(host, 'create_tournament', {
      setup: { numberOfRounds: 5, initialColour: 'white', configuration: { absencePoints: half, lateEntryMissedRoundPoints: quarter }, info: { name: 'Club' } },
    });
    for (const surname of ['Abel', 'Berg', 'Cole', 'Dahl']) await must(host, 'add_player', { player: { surname } });
    await must(host, 'add_late_entry', { entry: { player: { surname: 'Late' }, round: 3 } });
    await must(host, 'request_bye', { request: { player: 2, round: 1, value: 'zero' } });
    assert.deepEqual(await exportNotices(['TRF_MISSED_ROUND_POINTS_NOT_EXPORTED', 'TRF_ZERO_POINT_BYE_NOT_EXPORTED', 'TRF_SCORING_SETTING_NOT_EXPORTED']), [
      'Player 2, Berg, has a zero-point bye in round 1. A TRF file writes it as Z, which a program that reads it takes as an absence.',
      'Player 5, Late, enters in round 3, and each round missed before is worth 0.25 point(s). A TRF file has no letter worth that: it writes Z from round 1 to round 2, which a program that reads it takes as absences worth 0 point(s).',
      'A TRF file has no record for the points of an announced absence (½ point(s)): a program that reads it counts 0 point(s) instead.',
      "A TRF file has no record for the points of a late entrant's missed rounds (0.25 point(s)): a program that reads it counts 0 point(s) instead.",
    ]);
  });

  it('names a standings setting by the argument the native side gives', async () => {
    await newTournament(host, { players: 2, sequence: ['BH'], rule: 'SHARED' });
    assert.deepEqual(await exportNotices(['TRF_STANDINGS_SETTING_NOT_EXPORTED']), ['tiebreak.remaining_ties is not written: TRF-2026 has no record for it.']);
  });

  it('names a renumbering after a paired round', async () => {
    await newTournament(host, { players: 4 });
    await playRound(host);
    await must(host, 'move_player', { request: { player: 4, place: 1, reason: 'CORRECTION', acknowledged: true } });
    assert.deepEqual(await exportNotices(['TRF_RENUMBERING_NOT_EXPORTED']), [
      'After round 1 the pairing numbers were changed by a correction of the starting list. A TRF file holds only the numbers in force: a pairings checker that reads it re-pairs the rounds up to round 1 with them and may report them as different.',
    ]);
  });
});
