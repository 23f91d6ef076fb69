// The page's end of the commands: `BridgeError`, the one error every failure becomes; `callCommand`;
// the `CommandClient` with one method per command; the `InterfaceSettingsClient`; the labels of the
// native file dialogs; and the shape-checking readers of the replies that carry an exchange record
// as JSON text.

import { invoke } from './channel.js';

/** The page's error: a native error record, or BRIDGE_FAILURE with the failure's text as `detail`. */
export class BridgeError extends Error {
  constructor(code, message, violations = [], args = []) {
    super(message);
    this.name = 'BridgeError';
    this.code = code;
    this.violations = violations;
    this.arguments = args;
  }

  static from(x) {
    if (x instanceof BridgeError) return x;
    if (x !== null && typeof x === 'object' && typeof x.code === 'string' && typeof x.message === 'string' && Array.isArray(x.violations))
      return new BridgeError(x.code, x.message, x.violations, Array.isArray(x.arguments) ? x.arguments : []);
    const message = x instanceof Error ? x.message : String(x);
    return BridgeError.failure(message);
  }

  static failure(message) {
    return new BridgeError('BRIDGE_FAILURE', message, [], [{ name: 'detail', kind: 'text', value: message }]);
  }
}

/** Sends one command; every rejection becomes a `BridgeError`. */
export async function callCommand(name, args, send = invoke) {
  try {
    return await send(name, args === undefined ? {} : args);
  } catch (error) {
    throw BridgeError.from(error);
  }
}

/** The five label sets of the file dialogs, from the current texts (`t` of the `app` surface). */
export function dialogLabels(t) {
  const stem = t('app.files.default-name.message');
  return {
    document: { filter: t('app.files.document.label'), fileStem: stem },
    trf: { filter: t('app.files.trf.label'), fileStem: stem },
    page: { filter: t('app.files.page.label'), fileStem: stem },
    report: { filter: t('app.files.report.label'), fileStem: t('app.files.report-default-name.message') },
    participants: { filter: t('app.files.participants.label'), allFiles: t('app.files.all.label') },
  };
}

/** The most bytes of a participants file the page ever reads. */
export const PARTICIPANTS_FILE_LIMIT = 16_777_217;

/** The request with the statement's two keys when there is one, and without keys left absent. */
function withStatement(request, statement) {
  const out = {};
  for (const [key, value] of Object.entries(request)) if (value !== undefined) out[key] = value;
  if (statement) {
    out.reason = statement.reason;
    out.acknowledged = statement.acknowledged;
  }
  return out;
}

/** The options record of the participants file, with only the keys that are chosen. */
export function participantsOptions(options = {}) {
  const record = {};
  if (options.encoding) record.encoding = options.encoding;
  if (options.separator) record.separator = options.separator;
  if (Array.isArray(options.mapping) && options.mapping.length > 0)
    record.mapping = options.mapping.map(({ column, field }) => ({ column, field }));
  return record;
}

const findingOf = (finding) => ({
  code: finding.code,
  message: finding.message,
  arguments: finding.arguments === undefined ? [] : finding.arguments,
});

/** The preview reply in the page's names, key by key, without checks. */
export function convertPreview(dto) {
  return {
    encoding: dto.encoding,
    encodingSource: dto.encoding_source,
    separator: dto.separator,
    separatorSource: dto.separator_source,
    columns: (dto.columns || []).map((c) => ({ number: c.number, label: c.label, field: c.field, source: c.source })),
    findings: (dto.findings || []).map(findingOf),
    rows: (dto.rows || []).map((row) => ({
      line: row.line,
      surname: row.surname,
      givenName: row.given_name,
      fullName: row.full_name,
      title: row.title,
      unrecognizedTitle: row.unrecognized_title,
      internationalRating: row.international_rating,
      nationalRating: row.national_rating,
      federation: row.federation,
      fideId: row.fide_id,
      birthDate: row.birth_date,
      sex: row.sex,
      tpn: row.tpn,
      findings: (row.findings || []).map(findingOf),
      addable: row.addable,
      selected: row.selected,
    })),
  };
}

/**
 * The commands that use no tournament and no session: answered beside every other command, in any
 * order. (`engine_info` touches no state; the other four are the per-user records.)
 */
export const UNORDERED_COMMANDS = new Set(['engine_info', 'recent_documents', 'interface_settings', 'set_interface_settings', 'set_menu_labels']);

/**
 * The commands that only read the open tournament or the session: each answers what the changes
 * sent before it made, and several may be on their way together. Every other command of the
 * session is a change: it changes the tournament or what the session keeps (a pairing waiting for
 * acceptance, a chosen participants file, the notices handed over once), or holds the session with
 * a file dialog.
 */
export const READING_COMMANDS = new Set([
  'tournament', 'games', 'round_history', 'round_statuses', 'explain_round', 'starting_order', 'move_changes', 'rank_order',
  'standings', 'report_inputs', 'rating_report', 'publication_settings', 'publication', 'preview_participants_file',
]);

/**
 * A promise answered in a task of its own, after every reaction already queued: through a message
 * port rather than a timer, which a page whose clock is stopped (a test's) would never run.
 */
function nextTask() {
  return new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      channel.port1.close();
      resolve();
    };
    channel.port2.postMessage(null);
  });
}

/**
 * The order in which the commands on the session reach it: the order in which the page sent them.
 * The native side takes the commands in the order they reach its workers, which need not be the
 * order sent, and answers them in any order; so a change sent right behind another (a field saved
 * twice, a result then Pair, a date then Pair) could be taken first and be undone by the one
 * before, or Pair could read the round without the result typed just before it. Here, once for
 * every screen:
 *
 * - a change is sent once every command sent before it has been answered;
 * - a reading command is sent once every change sent before it has been answered; readings sent
 *   one after another go together;
 * - commands that use no session (`UNORDERED_COMMANDS`) go at once.
 *
 * So every command is taken after each change sent before it and before each change sent after
 * it, and the answers of the changes come in the order sent. A command waits only for answers,
 * never for a person: what a screen does meanwhile (the keyboard moving on to the next game, say)
 * is the screen's. A command that is never answered holds those behind it, as the native side's
 * lock holds them while a file dialog is open. `settled()` answers once every change sent so far
 * has been answered; `changing()` tells whether a change is on its way or waiting.
 */
export class CommandOrder {
  constructor() {
    this.waiting = []; // {change, start}, in the order sent
    this.reading = 0; // readings on their way
    this.changes = 0; // changes on their way (at most one) or waiting
    this.busy = false; // a change on its way
  }

  /** `send()` in its turn; answers what it answers. */
  take(change, send) {
    return new Promise((resolve, reject) => {
      // Sent at once when its turn comes; a send that throws answers its failure. The next command's
      // turn comes before this one's answer is given.
      const start = () => {
        new Promise((sent) => sent(send())).finally(() => this.done(change)).then(resolve, reject);
      };
      if (change) this.changes += 1;
      this.waiting.push({ change, start });
      this.next();
    });
  }

  /** Sends the commands whose turn has come. */
  next() {
    while (this.waiting.length > 0 && !this.busy) {
      const first = this.waiting[0];
      if (first.change && this.reading > 0) return;
      this.waiting.shift();
      if (first.change) this.busy = true;
      else this.reading += 1;
      first.start();
    }
  }

  done(change) {
    if (change) {
      this.busy = false;
      this.changes -= 1;
    } else {
      this.reading -= 1;
    }
    this.next();
  }

  /**
   * Answers once every change sent so far has been answered, and what the page does with those
   * answers at once has been done (a task later).
   */
  settled() {
    return this.take(false, nextTask);
  }

  /** Whether a change is on its way or waiting for its turn. */
  changing() {
    return this.changes > 0;
  }
}

/** The serial of the tournament a reply carries: a view's own, or that of the view within it. */
function servedSerial(reply) {
  if (reply === null || typeof reply !== 'object') return undefined;
  if (Number.isSafeInteger(reply.serial)) return reply.serial;
  const view = reply.tournament;
  return view !== null && typeof view === 'object' && Number.isSafeInteger(view.serial) ? view.serial : undefined;
}

/**
 * One method per command. `labels` is the record of `dialogLabels` or a function building it afresh
 * (the page passes one, so a change of language reaches the next dialog); `send` is the channel.
 *
 * Every command is sent for the tournament the native side last said is open: its arguments name
 * that tournament's serial (unless they name one themselves), and the native side refuses a command
 * sent for another one with BRIDGE_OTHER_TOURNAMENT. So a command sent just before another
 * tournament was created, opened or imported never acts on that one, whenever it reaches it. The
 * serial is the highest any reply's view carried: each tournament put in place gets a higher one,
 * and a reply of the tournament before may come after the one that put the next in place.
 *
 * Every command on the session is sent in its turn (`order`, a `CommandOrder`): it takes effect
 * after the changes sent before it, whatever screen sent them and however slowly they travel. The
 * serial a command names is the one of the moment it was asked for, not of its turn.
 */
export class CommandClient {
  constructor(labels, send = invoke) {
    this.labels = labels;
    this.send = send;
    this.serial = undefined;
    this.order = new CommandOrder();
  }

  /** Answers once every change sent so far has been answered (a pending change read by the page first). */
  settled() {
    return this.order.settled();
  }

  /** Whether a change is on its way or waiting for its turn. */
  changing() {
    return this.order.changing();
  }

  dialog(set) {
    const labels = typeof this.labels === 'function' ? this.labels() : this.labels;
    return labels[set];
  }

  async call(name, args) {
    const named = args === undefined ? {} : args;
    const sent = this.serial !== undefined && named !== null && Object.getPrototypeOf(named) === Object.prototype && !('serial' in named)
      ? { ...named, serial: this.serial }
      : named;
    const reply = UNORDERED_COMMANDS.has(name)
      ? await callCommand(name, sent, this.send)
      : await this.order.take(!READING_COMMANDS.has(name), () => callCommand(name, sent, this.send));
    const serial = servedSerial(reply);
    if (serial !== undefined && (this.serial === undefined || serial > this.serial)) this.serial = serial;
    return reply;
  }

  // Set-up and players
  engineInfo() { return this.call('engine_info'); }
  createTournament(setup) { return this.call('create_tournament', { setup }); }
  addPlayer(player) { return this.call('add_player', { player }); }
  addLateEntry(entry) { return this.call('add_late_entry', { entry }); }
  withdrawPlayer(player) { return this.call('withdraw_player', { player }); }
  setPlayerDetails(update) { return this.call('set_player_details', { update }); }
  setTournamentInfo(info) { return this.call('set_tournament_info', { info }); }
  startingOrder(order) { return this.call('starting_order', { order }); }
  setOrderSpecification(order) { return this.call('set_order_specification', { order }); }
  /** Without `order` the native side numbers by the saved tournament order. */
  numberPlayers({ order, statement } = {}) {
    return this.call('number_players', { request: withStatement({ order }, statement) });
  }
  moveChanges(player, place) { return this.call('move_changes', { player, place }); }
  movePlayer({ player, place, statement }) {
    return this.call('move_player', { request: withStatement({ player, place }, statement) });
  }
  announceAbsence(announcement) { return this.call('announce_absence', { announcement }); }
  requestBye(request) { return this.call('request_bye', { request }); }
  cancelAnnouncement(announcement) { return this.call('cancel_announcement', { announcement }); }
  tournament() { return this.call('tournament'); }
  restoredNotices() { return this.call('restored_notices'); }

  // Rounds
  generateNextRound(acknowledgement) {
    return this.call('generate_next_round', { acknowledgingMissingResults: acknowledgement === undefined ? null : acknowledgement });
  }
  acceptRound() { return this.call('accept_round'); }
  explainRound() { return this.call('explain_round'); }
  games(round) { return this.call('games', { round }); }
  recordResult(input) { return this.call('record_result', { input }); }
  correctResult(input) { return this.call('correct_result', { input }); }
  validateManualPairing({ round, boards, bye, acknowledgingMissingResults }) {
    const pairing = { round, boards, bye };
    if (acknowledgingMissingResults !== undefined && acknowledgingMissingResults !== null)
      pairing.acknowledgingMissingResults = acknowledgingMissingResults;
    return this.call('validate_manual_pairing', { pairing });
  }
  recordManualPairing(overrideInput) { return this.call('record_manual_pairing', { overrideInput }); }
  roundHistory(round) { return this.call('round_history', { round }); }
  roundStatuses() { return this.call('round_statuses'); }

  // Documents
  /**
   * `order`: `automatic` (the autosave's: never a dialog) and `serial` (the tournament it is sent
   * for), each sent only when given.
   */
  saveDocument(order = {}) {
    const args = { dialog: this.dialog('document') };
    if (order.automatic !== undefined) args.automatic = order.automatic;
    if (order.serial !== undefined) args.serial = order.serial;
    return this.call('save_document', args);
  }
  saveDocumentAs() { return this.call('save_document_as', { dialog: this.dialog('document') }); }
  openDocument() { return this.call('open_document', { dialog: this.dialog('document') }); }
  importTrf() { return this.call('import_trf', { dialog: this.dialog('trf') }); }
  exportTrf() { return this.call('export_trf', { dialog: this.dialog('trf') }); }
  recentDocuments() { return this.call('recent_documents'); }
  openRecentDocument(path) { return this.call('open_recent_document', { path }); }

  // Standings
  async rankOrder() { return readStandingsSettings(await this.call('rank_order')); }
  async standings(round) { return readStandings(await this.call('standings', { round })); }
  setSequence(sequence) { return this.call('set_sequence', { sequence }); }
  clearSequence() { return this.call('clear_sequence'); }
  setRemainingTies(rule) { return this.call('set_remaining_ties', { rule }); }
  setUnratedRating(rating) { return this.call('set_unrated_rating', { rating }); }
  correctSequence(sequence, remainingTies) { return this.call('correct_sequence', { sequence, remainingTies }); }
  drawLots(round, group) { return this.call('draw_lots', { round, group }); }
  recordDrawingOfLots(round, order) { return this.call('record_drawing_of_lots', { round, order }); }

  // Rating report
  async reportInputs() { return readReportInputs(await this.call('report_inputs')); }
  setRoundDate(round, date) { return this.call('set_round_date', { round, date }); }
  setTimeControlCode(code) { return this.call('set_time_control_code', { code }); }
  setRatingList(list) { return this.call('set_rating_list', { list }); }
  async ratingReport() { return readRatingReport(await this.call('rating_report')); }
  async exportRatingReport(request) {
    const reply = await this.call('export_rating_report', { request, dialog: this.dialog('report') });
    return { completed: reply.completed, path: reply.path, ...readReportFile(reply.document) };
  }

  // Publication
  async publicationSettings() {
    const text = await this.call('publication_settings');
    return JSON.parse(text);
  }
  setPublicationSettings(settings) { return this.call('set_publication_settings', { settings: JSON.stringify(settings) }); }
  publication(publishedAt) { return this.call('publication', { publishedAt }); }
  async exportPageFile(contents) {
    const reply = await this.call('export_page_file', { contents, dialog: this.dialog('page') });
    return { path: reply.path, completed: reply.completed };
  }

  // Participants file
  // A file chosen or loaded comes with the number the native side keeps it under (`file`); a
  // discard names it, and clears the file only while it is still the one kept.
  async chooseParticipantsFile() {
    const reply = await this.call('choose_participants_file', { dialog: this.dialog('participants') });
    return { completed: reply.completed, name: reply.name, size: reply.size, file: reply.file };
  }
  async loadParticipantsFile(file) {
    const bytes = new Uint8Array(await file.slice(0, PARTICIPANTS_FILE_LIMIT).arrayBuffer());
    const reply = await this.call('load_participants_file', bytes);
    return { completed: true, name: file.name, size: reply.size, file: reply.file };
  }
  async previewParticipantsFile(options) {
    return convertPreview(await this.call('preview_participants_file', { options: participantsOptions(options) }));
  }
  async addParticipantsFromFile({ options, lines, numbering, order, statement }) {
    const request = withStatement({ options: participantsOptions(options), lines, numbering, order }, statement);
    const reply = await this.call('add_participants_from_file', { request });
    return { tournament: reply.tournament, added: reply.added };
  }
  async discardParticipantsFile(file) {
    await this.call('discard_participants_file', { file });
  }
}

/** The interface's own three commands. */
export class InterfaceSettingsClient {
  constructor(send = invoke) {
    this.send = send;
  }

  async load() {
    try {
      const reply = await callCommand('interface_settings', {}, this.send);
      return { language: reply && typeof reply.language === 'string' ? reply.language : null };
    } catch {
      return { language: null };
    }
  }

  async save(settings) {
    await callCommand('set_interface_settings', { settings: JSON.stringify(settings) }, this.send);
  }

  async setMenu(labels) {
    await callCommand('set_menu_labels', { labels }, this.send);
  }
}

// ---------------------------------------------------------------------------------------------
// Shape-checking readers. Each check that fails throws BRIDGE_FAILURE naming the record read.

class ShapeFailure extends Error {
  constructor(name) {
    super(`The engine's document (${name}) is not in the form the interface reads.`);
    this.record = name;
  }
}

const fail = (name) => {
  throw new ShapeFailure(name);
};
const isObject = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);
const has = (o, key) => Object.prototype.hasOwnProperty.call(o, key);

const check = {
  object: (name, v) => (isObject(v) ? v : fail(name)),
  list: (name, v) => (Array.isArray(v) ? v : fail(name)),
  whole: (name, v) => (typeof v === 'number' && Number.isSafeInteger(v) ? v : fail(name)),
  text: (name, v) => (typeof v === 'string' ? v : fail(name)),
  yesNo: (name, v) => (typeof v === 'boolean' ? v : fail(name)),
  oneOf: (values) => (name, v) => (values.includes(v) ? v : fail(name)),
  fraction: (name, v) => {
    if (!isObject(v)) fail(name);
    const denominator = check.whole(name, v.denominator);
    if (denominator < 1) fail(name);
    return { numerator: check.whole(name, v.numerator), denominator };
  },
};

/** A key whose null or absence gives null, else the check. */
const orNull = (name, o, key, test) => (o[key] === null || o[key] === undefined ? null : test(name, o[key]));
/** A key whose absence gives null; present (even null) it must pass the check. */
const absentOr = (name, o, key, test) => (has(o, key) ? test(name, o[key]) : null);
const listOf = (name, v, item) => check.list(name, v).map((x) => item(x));
const texts = (name, v) => listOf(name, v, (x) => check.text(name, x));
const TIES = ['DRAWING_OF_LOTS', 'SHARED'];

function readTop(name, text, read) {
  try {
    let value;
    try {
      value = JSON.parse(text);
    } catch {
      fail(name);
    }
    return read(check.object(name, value));
  } catch (error) {
    if (error instanceof ShapeFailure) throw BridgeError.failure(error.message);
    throw error;
  }
}

const FINDING_CLASSES = ['BLOCKING', 'REQUIRED', 'REQUIRED_FOR_TITLE_EVENTS', 'WARNING', 'OUTSIDE_THE_FILE'];

function readFinding(v) {
  const n = 'report-finding';
  const o = check.object(n, v);
  const participant = absentOr(n, o, 'participant', (name, p) => {
    const q = check.object(name, p);
    return { id: check.whole(name, q.id), tpn: check.whole(name, q.tpn) };
  });
  return {
    code: check.text(n, o.code),
    class: check.oneOf(FINDING_CLASSES)(n, o.class),
    round: orNull(n, o, 'round', check.whole),
    participant,
    field: orNull(n, o, 'field', check.text),
    arguments: listOf(n, o.arguments, (a) => {
      const x = check.object(n, a);
      return { name: check.text(n, x.name), kind: check.text(n, x.kind), value: x.value };
    }),
  };
}

function readScoring(v) {
  const n = 'report-scoring';
  const o = check.object(n, v);
  return {
    win: check.fraction(n, o.win),
    draw: check.fraction(n, o.draw),
    loss: check.fraction(n, o.loss),
    pairingAllocatedBye: absentOr(n, o, 'pairing_allocated_bye', check.fraction),
  };
}

function readReportPlayer(v) {
  const n = 'report-player';
  const o = check.object(n, v);
  return {
    participant: check.whole(n, o.participant),
    tpn: check.whole(n, o.tpn),
    sex: orNull(n, o, 'sex', check.text),
    title: orNull(n, o, 'title', check.text),
    name: check.text(n, o.name),
    rating: orNull(n, o, 'rating', check.whole),
    federation: orNull(n, o, 'federation', check.text),
    fideId: orNull(n, o, 'fide_id', check.text),
    birthDate: orNull(n, o, 'birth_date', check.text),
    points: check.fraction(n, o.points),
    rank: check.whole(n, o.rank),
  };
}

function readReportContent(v) {
  const n = 'report-content';
  const o = check.object(n, v);
  const textOrNull = (key) => orNull(n, o, key, check.text);
  return {
    name: textOrNull('name'),
    city: textOrNull('city'),
    federation: textOrNull('federation'),
    startDate: textOrNull('start_date'),
    endDate: textOrNull('end_date'),
    numberOfPlayers: check.whole(n, o.number_of_players),
    numberOfRatedPlayers: check.whole(n, o.number_of_rated_players),
    chiefArbiter: textOrNull('chief_arbiter'),
    deputyChiefArbiters: texts(n, o.deputy_chief_arbiters),
    timeControl: textOrNull('time_control'),
    roundDates: listOf(n, o.round_dates, (x) => (x === null ? null : check.text(n, x))),
    numberOfRounds: orNull(n, o, 'number_of_rounds', check.whole),
    initialColour: textOrNull('initial_colour'),
    scoring: has(o, 'scoring') ? readScoring(o.scoring) : null,
    pairingController: check.text(n, o.pairing_controller),
    typeCode: textOrNull('type_code'),
    rankOrder: absentOr(n, o, 'tie_breaks', (name, t) => {
      const x = check.object(name, t);
      return { record: check.text(name, x.record), descriptors: texts(name, x.descriptors) };
    }),
    timeControlCode: textOrNull('time_control_code'),
    players: listOf(n, o.players, readReportPlayer),
  };
}

export function readReportInputs(text) {
  const n = 'report-inputs';
  return readTop(n, text, (o) => ({
    roundDates: listOf(n, o.round_dates, (x) => {
      const d = check.object(n, x);
      return { round: check.whole(n, d.round), date: check.text(n, d.date) };
    }),
    timeControlCode: orNull(n, o, 'time_control_code', check.text),
    ratingList: absentOr(n, o, 'rating_list', check.oneOf(['standard', 'rapid', 'blitz'])),
  }));
}

export function readRatingReport(text) {
  const n = 'rating-report';
  return readTop(n, text, (o) => ({
    definition: check.text(n, o.definition),
    findings: listOf(n, o.findings, readFinding),
    content: has(o, 'content') ? readReportContent(o.content) : null,
  }));
}

export function readReportFile(text) {
  const n = 'report-file';
  return readTop(n, text, (o) => ({
    edition: check.oneOf(['trf26', 'trf16'])(n, o.edition),
    definition: check.text(n, o.definition),
    acknowledged: listOf(n, o.acknowledged, readFinding),
    findings: listOf(n, o.findings, readFinding),
  }));
}

function readCorrection(v) {
  const n = 'sequence-correction';
  const o = check.object(n, v);
  return {
    beforeRound: check.whole(n, o.before_round),
    replacedSequence: absentOr(n, o, 'replaced_sequence', texts),
    replacedRemainingTies: check.oneOf(TIES)(n, o.replaced_remaining_ties),
    sequence: absentOr(n, o, 'sequence', texts),
    remainingTies: check.oneOf(TIES)(n, o.remaining_ties),
  };
}

function readDrawing(v) {
  const n = 'drawing-of-lots';
  const o = check.object(n, v);
  return {
    round: check.whole(n, o.round),
    order: listOf(n, o.order, (x) => check.whole(n, x)),
    method: absentOr(n, o, 'method', check.text),
  };
}

export function readStandingsSettings(text) {
  const n = 'standings-settings';
  return readTop(n, text, (o) => ({
    sequence: absentOr(n, o, 'sequence', texts),
    source: absentOr(n, o, 'sequence_source', check.text),
    remainingTies: check.oneOf(TIES)(n, o.remaining_ties),
    unratedRating: absentOr(n, o, 'unrated_rating', check.whole),
    corrections: listOf(n, o.corrections, readCorrection),
    drawingsOfLots: listOf(n, o.drawings_of_lots, readDrawing),
  }));
}

function readEntry(v) {
  const n = 'standings-entry';
  const o = check.object(n, v);
  return { descriptor: check.text(n, o.descriptor), notComputed: absentOr(n, o, 'not_computed', check.text) };
}

function readRow(v) {
  const n = 'standings-row';
  const o = check.object(n, v);
  return {
    participant: check.whole(n, o.participant),
    rank: check.whole(n, o.rank),
    shared: check.yesNo(n, o.shared),
    decidedByLots: check.yesNo(n, o.decided_by_lots),
    score: check.fraction(n, o.score),
    adjustedScore: check.fraction(n, o.adjusted_score),
    values: listOf(n, o.values, (x) => (x === null ? null : check.fraction(n, x))),
  };
}

export function readStandings(text) {
  const n = 'standings';
  return readTop(n, text, (o) => ({
    regulations: check.text(n, o.regulations),
    round: check.whole(n, o.round),
    // Left out when the tournament has no order at all; an order announced empty is an empty list.
    sequence: absentOr(n, o, 'sequence', texts),
    remainingTies: check.oneOf(TIES)(n, o.remaining_ties),
    entries: listOf(n, o.entries, readEntry),
    rows: listOf(n, o.rows, readRow),
    pendingLots: listOf(n, o.pending_lots, (group) => listOf(n, group, (x) => check.whole(n, x))),
  }));
}
