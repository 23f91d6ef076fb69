// The page's command client, its readers and the shell's pure pieces, run in node: the number and
// points readers, BridgeError.from, the shape-checking readers of the exchange records, the
// arguments each client method sends, the new-tournament form's reading and the report inputs'
// merging of a new reading.

import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import {
  BridgeError,
  CommandClient,
  InterfaceSettingsClient,
  PARTICIPANTS_FILE_LIMIT,
  readRatingReport,
  readReportFile,
  readReportInputs,
  readStandings,
  readStandingsSettings,
} from '../../src/shell/client.js';
import { readExactPoints, readWholeNumber } from '../../src/shell/readers.js';
import { noticeKey, noticeParticipant } from '../../src/shell/banners.js';
import { readSetup } from '../../src/screens/tournament/new-tournament.js';
import { takeReading } from '../../src/screens/tournament/report-inputs.js';
import { infoRecord } from '../../src/screens/tournament/info.js';
import { titleFields } from '../../src/screens/tournament/players.js';

const value = (v) => ({ kind: 'value', value: v });
const NONE = { kind: 'none' };
const INVALID = { kind: 'invalid' };
const sentence = (name) => `The engine's document (${name}) is not in the form the interface reads.`;

describe('the readers of typed numbers and points', () => {
  it('reads whole numbers: ASCII digits only, up to 2^53 − 1', () => {
    const cases = [
      ['', NONE], ['   ', NONE], [' 12 ', value(12)], ['007', value(7)], ['0', value(0)],
      ['+5', INVALID], ['5.0', INVALID], ['-1', INVALID], ['1e3', INVALID], ['1 000', INVALID], ['١٢', INVALID],
      ['9007199254740991', value(9007199254740991)], ['9007199254740992', INVALID],
    ];
    for (const [text, expected] of cases) assert.deepEqual(readWholeNumber(text), expected, JSON.stringify(text));
  });

  it('reads exact points as typed, never reduced', () => {
    const cases = [
      ['1/2', value({ numerator: 1, denominator: 2 })], ['3/6', value({ numerator: 3, denominator: 6 })],
      ['1', value({ numerator: 1, denominator: 1 })], [' 0 ', value({ numerator: 0, denominator: 1 })], ['', NONE],
      ['1/0', INVALID], ['1 / 2', INVALID], ['0.5', INVALID], ['-1', INVALID], ['1/', INVALID], ['/2', INVALID],
      ['9007199254740992/1', INVALID], ['1/9007199254740992', INVALID],
    ];
    for (const [text, expected] of cases) assert.deepEqual(readExactPoints(text), expected, JSON.stringify(text));
  });
});

describe('BridgeError.from', () => {
  it('keeps an error record, fills missing arguments, and makes BRIDGE_FAILURE of anything else', () => {
    const record = { code: 'BRIDGE_NO_TOURNAMENT', message: 'No tournament is open.', violations: [], arguments: [] };
    const fromRecord = BridgeError.from(record);
    assert.ok(fromRecord instanceof BridgeError && fromRecord instanceof Error);
    assert.equal(fromRecord.name, 'BridgeError');
    assert.deepEqual([fromRecord.code, fromRecord.message, fromRecord.violations, fromRecord.arguments], ['BRIDGE_NO_TOURNAMENT', 'No tournament is open.', [], []]);
    assert.equal(BridgeError.from(fromRecord), fromRecord);
    assert.deepEqual(BridgeError.from({ code: 'X', message: 'm', violations: [] }).arguments, []);
    for (const [input, message] of [['Command nope not found', 'Command nope not found'], [new Error('broken'), 'broken'], [42, '42'], [{ code: 'X' }, '[object Object]']]) {
      const error = BridgeError.from(input);
      assert.equal(error.code, 'BRIDGE_FAILURE');
      assert.equal(error.message, message);
      assert.deepEqual(error.violations, []);
      assert.deepEqual(error.arguments, [{ name: 'detail', kind: 'text', value: message }]);
    }
  });
});

describe('the shape-checking readers', () => {
  const standings = (row = {}) => JSON.stringify({
    regulations: 'r', round: 2, sequence: ['BH'], remaining_ties: 'SHARED', entries: [{ descriptor: 'BH' }], pending_lots: [[1, 2]], extra: 1,
    rows: [{ participant: 1, rank: 1, shared: false, decided_by_lots: false, score: { numerator: 3, denominator: 2 }, adjusted_score: { numerator: 1, denominator: 1 }, values: [null, { numerator: 2, denominator: 1 }], ...row }],
  });
  const fails = (read, text, name) =>
    assert.throws(() => read(text), (error) => {
      assert.ok(error instanceof BridgeError);
      assert.equal(error.code, 'BRIDGE_FAILURE');
      assert.equal(error.message, sentence(name));
      assert.deepEqual(error.violations, []);
      assert.deepEqual(error.arguments, [{ name: 'detail', kind: 'text', value: sentence(name) }]);
      return true;
    }, `${name}: ${text}`);

  it('reads standings into the page fields and names the record whose check failed', () => {
    const read = readStandings(standings());
    assert.deepEqual(read.rows[0].score, { numerator: 3, denominator: 2 });
    assert.equal(read.remainingTies, 'SHARED');
    assert.deepEqual(read.pendingLots, [[1, 2]]);
    assert.deepEqual(read.entries, [{ descriptor: 'BH', notComputed: null }]);
    assert.equal('extra' in read, false);
    fails(readStandings, standings({ shared: 0 }), 'standings-row');
    fails(readStandings, standings({ score: { numerator: 1, denominator: 0 } }), 'standings-row');
    fails(readStandings, standings({ rank: 1.5 }), 'standings-row');
    fails(readStandings, 'not json', 'standings');
    fails(readStandings, '[]', 'standings');
    fails(readStandings, 'null', 'standings');
  });

  it('reads standings without a sequence as no order announced, and tells them from an order announced empty', () => {
    const record = (patch) => JSON.stringify({ ...JSON.parse(standings()), ...patch });
    const { sequence: _left, ...none } = JSON.parse(standings());
    const cases = [
      [JSON.stringify(none), null],
      [record({ sequence: [] }), []],
      [record({ sequence: ['BH', 'SB'] }), ['BH', 'SB']],
    ];
    for (const [text, sequence] of cases) assert.deepEqual(readStandings(text).sequence, sequence, text);
    // Present, the key still has to be a list of texts.
    for (const sequence of [null, 'BH', [1]]) fails(readStandings, record({ sequence }), 'standings');
  });

  it('tells an absent key from a null one', () => {
    assert.equal(readReportInputs('{"round_dates":[]}').ratingList, null);
    assert.equal(readReportInputs('{"round_dates":[],"rating_list":"rapid","time_control_code":null}').ratingList, 'rapid');
    fails(readReportInputs, '{"round_dates":[],"rating_list":null}', 'report-inputs');
    fails(readReportInputs, '{"round_dates":[],"rating_list":"classic"}', 'report-inputs');
    fails(readReportInputs, '{"round_dates":[{"round":"1","date":"2026/01/01"}]}', 'report-inputs');
    const settings = '{"remaining_ties":"SHARED","corrections":[],"drawings_of_lots":[]}';
    assert.deepEqual(readStandingsSettings(settings), { sequence: null, source: null, remainingTies: 'SHARED', unratedRating: null, corrections: [], drawingsOfLots: [] });
    fails(readStandingsSettings, settings.replace('{', '{"sequence":null,'), 'standings-settings');
    fails(readStandingsSettings, settings.replace('"corrections":[]', '"corrections":[{"before_round":2,"replaced_remaining_ties":"SHARED","remaining_ties":"X"}]'), 'sequence-correction');
  });

  it('names the inner record: findings, players and the report file', () => {
    const finding = { code: 'C', class: 'WARNING', round: null, field: null, arguments: [] };
    const file = (patch) => JSON.stringify({ edition: 'trf26', definition: 'd', acknowledged: [finding], findings: [], ...patch });
    assert.deepEqual(readReportFile(file({})).acknowledged, [{ ...finding, participant: null }]);
    fails(readReportFile, file({ acknowledged: [{ ...finding, class: 'NOTE' }] }), 'report-finding');
    fails(readReportFile, file({ acknowledged: {} }), 'report-file');
    fails(readReportFile, file({ edition: 'trf99' }), 'report-file');
    const player = { participant: 1, tpn: 1, name: 'A', points: { numerator: 1, denominator: 1 }, rank: 1 };
    const content = {
      number_of_players: 1, number_of_rated_players: 0, deputy_chief_arbiters: [], round_dates: [null, '2026/01/02'],
      pairing_controller: 'p', players: [player],
    };
    const report = readRatingReport(JSON.stringify({ definition: 'd', findings: [], content }));
    assert.equal(report.content.players[0].rating, null);
    assert.equal(report.content.scoring, null);
    assert.deepEqual(report.content.roundDates, [null, '2026/01/02']);
    fails(readRatingReport, JSON.stringify({ definition: 'd', findings: [], content: { ...content, players: [{ ...player, points: 1 }] } }), 'report-player');
    fails(readRatingReport, JSON.stringify({ definition: 'd', findings: [], content: { ...content, scoring: { win: 1 } } }), 'report-scoring');
    fails(readRatingReport, JSON.stringify({ definition: 'd', findings: [], content: null }), 'report-content');
  });
});

/** A client over a recording channel that answers from `replies` by command name. */
function recordingClient(replies = {}, labels = undefined) {
  const sent = [];
  const send = async (name, args) => {
    sent.push([name, args]);
    const reply = replies[name];
    if (reply instanceof Error) throw reply;
    return typeof reply === 'function' ? reply(args) : reply;
  };
  const client = new CommandClient(labels || { document: { filter: 'F', fileStem: 's' }, trf: {}, page: {}, report: {}, participants: {} }, send);
  return { client, sent };
}

describe('the command client', () => {
  it('sends the arguments of each command, statements only when given', async () => {
    const { client, sent } = recordingClient();
    await client.numberPlayers({});
    await client.numberPlayers({ statement: { reason: 'CORRECTION', acknowledged: true } });
    await client.movePlayer({ player: 3, place: 1 });
    await client.movePlayer({ player: 3, place: 1, statement: { reason: 'LATE_ENTRIES', acknowledged: true } });
    await client.generateNextRound();
    await client.validateManualPairing({ round: 2, boards: [], bye: null });
    await client.validateManualPairing({ round: 2, boards: [], bye: 4, acknowledgingMissingResults: { rounds: [1] } });
    await client.setPublicationSettings({ participants_informed: true, unknown_key: 1 });
    await client.tournament();
    assert.deepEqual(sent, [
      ['number_players', { request: {} }],
      ['number_players', { request: { reason: 'CORRECTION', acknowledged: true } }],
      ['move_player', { request: { player: 3, place: 1 } }],
      ['move_player', { request: { player: 3, place: 1, reason: 'LATE_ENTRIES', acknowledged: true } }],
      ['generate_next_round', { acknowledgingMissingResults: null }],
      ['validate_manual_pairing', { pairing: { round: 2, boards: [], bye: null } }],
      ['validate_manual_pairing', { pairing: { round: 2, boards: [], bye: 4, acknowledgingMissingResults: { rounds: [1] } } }],
      ['set_publication_settings', { settings: '{"participants_informed":true,"unknown_key":1}' }],
      ['tournament', {}],
    ]);
  });

  it('sends each command for the tournament the native side last said is open', async () => {
    const view = (serial) => ({ name: 'Open', serial });
    const { client, sent } = recordingClient({
      tournament: null,
      create_tournament: view(4),
      add_player: view(4),
      open_document: { tournament: view(5), path: '/a.brenmoor', completed: true, notices: [] },
      record_result: view(4), // the answer of a result sent before the open, come after it
      save_document: { tournament: view(5), completed: true },
      load_participants_file: { size: 3, file: 1 },
    });
    await client.tournament();
    await client.createTournament({ numberOfRounds: 3 });
    await client.addPlayer({ surname: 'Aa' });
    await client.openDocument();
    await client.recordResult({ game: 1 });
    await client.games(1);
    await client.saveDocument({ automatic: true, serial: 4 });
    await client.loadParticipantsFile(new Blob(['a;b']));
    assert.deepEqual(sent.map(([name, args]) => [name, args instanceof Uint8Array ? 'bytes' : args.serial]), [
      ['tournament', undefined],
      ['create_tournament', undefined],
      ['add_player', 4],
      ['open_document', 4],
      ['record_result', 5],
      ['games', 5],
      ['save_document', 4],
      ['load_participants_file', 'bytes'],
    ]);
    assert.deepEqual(sent[2][1], { player: { surname: 'Aa' }, serial: 4 });
  });

  it('builds the dialog labels afresh for each dialog', async () => {
    let language = 'one';
    const labels = () => ({ document: { filter: `filter ${language}`, fileStem: 'tournament' } });
    const { client, sent } = recordingClient({ save_document: { completed: false } }, labels);
    await client.saveDocument();
    language = 'two';
    await client.saveDocument();
    assert.deepEqual(sent.map(([, args]) => args.dialog.filter), ['filter one', 'filter two']);
  });

  it('turns every rejection into a BridgeError, and reads JSON-text replies before answering', async () => {
    const record = { code: 'APP_X', message: 'x', violations: [{ code: 'V', message: 'v', arguments: [] }] };
    const { client } = recordingClient({
      accept_round: () => Promise.reject(record),
      games: () => Promise.reject('invalid args `round` for command `games`: no'),
      standings: () => 'not json',
      publication_settings: () => 'no json either',
    });
    await assert.rejects(client.acceptRound(), (e) => e instanceof BridgeError && e.code === 'APP_X' && e.violations.length === 1 && e.arguments.length === 0);
    await assert.rejects(client.games(1), (e) => e.code === 'BRIDGE_FAILURE' && e.arguments[0].value.startsWith('invalid args'));
    await assert.rejects(client.standings(1), (e) => e.code === 'BRIDGE_FAILURE' && e.message === sentence('standings'));
    // Parsed without checks: the parser's own error, which the wrappers make BRIDGE_FAILURE.
    await assert.rejects(client.publicationSettings(), SyntaxError);
  });

  it('sends at most 16,777,217 bytes of a participants file and answers the size the native side kept and the number it keeps the file under', async () => {
    const { client, sent } = recordingClient({ load_participants_file: { size: 5, file: 7 } });
    const file = new File([new Uint8Array(20_000_000)], 'players.csv');
    assert.deepEqual(await client.loadParticipantsFile(file), { completed: true, name: 'players.csv', size: 5, file: 7 });
    assert.equal(sent[0][0], 'load_participants_file');
    assert.ok(sent[0][1] instanceof Uint8Array);
    assert.equal(sent[0][1].length, PARTICIPANTS_FILE_LIMIT);
    await client.loadParticipantsFile(new File(['a;b\n'], 'small.csv'));
    assert.equal(sent[1][1].length, 4);
  });

  it('sends only the chosen reading options and converts the preview key by key', async () => {
    const row = { line: 2, surname: 'A', given_name: 'B', full_name: 'A, B', title: null, unrecognized_title: 'X', international_rating: 1, national_rating: null, federation: null, fide_id: null, birth_date: null, sex: null, tpn: null, findings: [{ code: 'F', message: 'f' }], addable: true, selected: false };
    const { client, sent } = recordingClient({
      preview_participants_file: { encoding: 'utf-8', encoding_source: 'detected', separator: ';', separator_source: 'header', columns: [], findings: [], rows: [row] },
      add_participants_from_file: { tournament: { players: [] }, added: 1 },
    });
    const preview = await client.previewParticipantsFile({ encoding: null, separator: ';', mapping: [] });
    await client.addParticipantsFromFile({ options: { encoding: 'utf-8', mapping: [{ column: 1, field: 'surname' }] }, lines: [2], numbering: 'append' });
    assert.deepEqual(sent, [
      ['preview_participants_file', { options: { separator: ';' } }],
      ['add_participants_from_file', { request: { options: { encoding: 'utf-8', mapping: [{ column: 1, field: 'surname' }] }, lines: [2], numbering: 'append' } }],
    ]);
    assert.equal(preview.encodingSource, 'detected');
    assert.deepEqual(preview.rows[0].findings, [{ code: 'F', message: 'f', arguments: [] }]);
    assert.equal(preview.rows[0].unrecognizedTitle, 'X');
    assert.equal(preview.rows[0].givenName, 'B');
  });

  it('loads the settings silently, saves them as JSON text and throws a failed save', async () => {
    const sent = [];
    const failing = new InterfaceSettingsClient(async (name, args) => {
      sent.push([name, args]);
      throw { code: 'APP_SETTINGS', message: 'no', violations: [] };
    });
    assert.deepEqual(await failing.load(), { language: null });
    await assert.rejects(failing.save({ language: null }), (e) => e instanceof BridgeError && e.code === 'APP_SETTINGS');
    await assert.rejects(failing.setMenu({ file: 'File' }), BridgeError);
    assert.deepEqual(sent[1], ['set_interface_settings', { settings: '{"language":null}' }]);
    assert.deepEqual(sent[2], ['set_menu_labels', { labels: { file: 'File' } }]);
    const loading = new InterfaceSettingsClient(async () => ({}));
    assert.deepEqual(await loading.load(), { language: null });
  });
});

describe('the order of the commands on the session', () => {
  /** A channel whose answers the test gives (`answer(index, value)`, `refuse(index, error)`); `sent` in the order sent. */
  function heldChannel() {
    const sent = [];
    const send = (name, args) =>
      new Promise((resolve, reject) => {
        sent.push({ name, args, resolve, reject });
      });
    return { sent, send, names: () => sent.map((entry) => entry.name) };
  }
  const turn = () => new Promise((resolve) => setTimeout(resolve, 0));

  it('sends a change once every command before it is answered, and a reading once every change before it is', async () => {
    const channel = heldChannel();
    const client = new CommandClient({ document: {}, trf: {}, page: {}, report: {}, participants: {} }, channel.send);
    const answers = [];
    const note = (name) => (value) => answers.push([name, value]);
    client.setTimeControlCode('5400+30').then(note('first code'));
    client.setTimeControlCode('3600+30').then(note('second code'));
    client.reportInputs().catch(() => {});
    client.games(1).then(note('games'));
    client.recordResult({ game: 1 }).then(note('result'), note('result refused'));
    client.generateNextRound().then(note('pairing'));
    client.engineInfo().then(note('engine'));
    await turn();
    // The engine's record goes at once; the first change alone of the session's commands.
    assert.deepEqual(channel.names(), ['set_time_control_code', 'engine_info']);
    assert.equal(client.changing(), true);
    channel.sent[1].resolve('engine');
    channel.sent[0].resolve({ code: 1 });
    await turn();
    assert.deepEqual(channel.names().slice(2), ['set_time_control_code']);
    channel.sent[2].resolve({ code: 2 });
    await turn();
    // The two readings go together; the result waits for both.
    assert.deepEqual(channel.names().slice(3), ['report_inputs', 'games']);
    channel.sent[4].resolve([]);
    await turn();
    assert.equal(channel.sent.length, 5);
    channel.sent[3].reject({ code: 'X', message: 'x', violations: [] });
    await turn();
    assert.deepEqual(channel.names().slice(5), ['record_result']);
    // A refused change lets the next go all the same.
    channel.sent[5].reject({ code: 'APP_X', message: 'no', violations: [] });
    await turn();
    assert.deepEqual(channel.names().slice(6), ['generate_next_round']);
    channel.sent[6].resolve({ status: 'SUCCESS' });
    await turn();
    assert.equal(client.changing(), false);
    assert.deepEqual(answers.map(([name]) => name), ['engine', 'first code', 'second code', 'games', 'result refused', 'pairing']);
  });

  it('answers settled() once the changes sent before it are answered, without holding the readings after it', async () => {
    const channel = heldChannel();
    const client = new CommandClient({ document: {}, trf: {}, page: {}, report: {}, participants: {} }, channel.send);
    let settled = false;
    client.recordResult({ game: 1 });
    client.settled().then(() => {
      settled = true;
    });
    client.tournament();
    await turn();
    assert.deepEqual(channel.names(), ['record_result']);
    assert.equal(settled, false);
    channel.sent[0].resolve({});
    await turn();
    await turn();
    assert.equal(settled, true);
    assert.deepEqual(channel.names(), ['record_result', 'tournament']);
  });

  it('keeps the order when the channel fails at once, and sends a command for the tournament it was asked for', async () => {
    const sent = [];
    const client = new CommandClient({ document: {}, trf: {}, page: {}, report: {}, participants: {} }, (name, args) => {
      sent.push([name, args.serial]);
      if (name === 'add_player') throw new Error('the channel is gone');
      return Promise.resolve(name === 'create_tournament' ? { serial: 3 } : { serial: 4 });
    });
    const created = client.createTournament({});
    const added = client.addPlayer({ surname: 'A' });
    const opened = client.openDocument();
    await created;
    await assert.rejects(added, (error) => error.code === 'BRIDGE_FAILURE' && error.message === 'the channel is gone');
    await opened;
    // The add and the open were asked for before the created tournament answered its serial.
    assert.deepEqual(sent, [['create_tournament', undefined], ['add_player', undefined], ['open_document', undefined]]);
    await client.recordResult({ game: 1 });
    assert.deepEqual(sent.at(-1), ['record_result', 4]);
  });
});

describe('the shell and the tournament forms, without a page', () => {
  it('keys notices by their place too, so alike notices are all kept', () => {
    const notice = { path: '/a', code: 'APP_OLD', message: 'm', arguments: [{ name: 'player', kind: 'participant', value: { id: 4, tpn: 1, name: 'A' } }] };
    assert.equal(noticeParticipant(notice), 4);
    assert.equal(noticeParticipant({ ...notice, arguments: [{ name: 'player', kind: 'participant', value: { id: '4' } }] }), null);
    assert.equal(noticeParticipant({ ...notice, arguments: [{ name: 'other', kind: 'participant', value: { id: 4 } }] }), null);
    assert.notEqual(noticeKey(notice, 0), noticeKey({ ...notice }, 1));
  });

  it('reads the new-tournament form', () => {
    const info = { name: ' Open ', place: '   ', federation: '', startDate: '', endDate: '', chiefArbiter: '', timeControl: '', nationalRatingFederation: 'pl' };
    const scoring = { pointsWin: '', pointsDraw: '', pointsLoss: '', pabPoints: '', absencePoints: '', lateEntryMissedRoundPoints: '' };
    assert.deepEqual(readSetup({ info, rounds: ' ', colour: 'draw', scoring }), { problem: ['app.new-tournament.rounds-invalid.message', {}] });
    assert.deepEqual(readSetup({ info, rounds: '9', colour: 'draw', scoring: { ...scoring, pointsDraw: 'x', lateEntryMissedRoundPoints: 'y' } }), {
      problem: ['app.new-tournament.points-invalid.message', { field: 'late-entry' }],
    });
    const { setup } = readSetup({ info, rounds: ' 9 ', colour: 'white', scoring: { ...scoring, pointsWin: '3/6' } });
    assert.deepEqual(setup, {
      numberOfRounds: 9,
      initialColour: 'white',
      configuration: { pointsWin: { numerator: 3, denominator: 6 }, pointsDraw: null, pointsLoss: null, pabPoints: null, absencePoints: null, lateEntryMissedRoundPoints: null },
      info: { name: ' Open ', place: null, federation: null, startDate: null, endDate: null, chiefArbiter: null, timeControl: null, nationalRatingFederation: 'pl' },
    });
  });

  it('keeps what the arbiter typed across a reading that did not change it', () => {
    const previous = { code: '5400+30', list: '' };
    assert.deepEqual(takeReading({ code: '60+1', list: '' }, previous, { code: '5400+30', list: 'rapid' }), { code: '60+1', list: 'rapid' });
    assert.deepEqual(takeReading({ code: '5400+30', list: 'blitz' }, previous, { code: '', list: 'rapid' }), { code: '', list: 'blitz' });
  });

  it('sends the whole information record back with the eight edited keys', () => {
    const info = { name: 'A', place: 'Open', federation: null, startDate: null, endDate: null, chiefArbiter: null, deputyChiefArbiters: ['D'], timeControl: null, nationalRatingFederation: null, later: 1 };
    const texts = { name: 'A', place: ' ', federation: '', startDate: '', endDate: '', chiefArbiter: 'C ', timeControl: '', nationalRatingFederation: '' };
    assert.deepEqual(infoRecord(info, texts), { ...info, place: null, chiefArbiter: 'C ' });
  });

  it('turns the title choice into the two keys', () => {
    assert.deepEqual(titleFields('kept', 'GMX'), { title: null, unrecognizedTitle: 'GMX' });
    assert.deepEqual(titleFields('', 'GMX'), { title: null, unrecognizedTitle: null });
    assert.deepEqual(titleFields('IM', 'GMX'), { title: 'IM', unrecognizedTitle: null });
  });
});
