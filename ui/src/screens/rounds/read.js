// What the Rounds screen reads and builds without the native side: the rounds that still miss
// results, the shown rounds, the manual pairing's boards and bye, and a game's result choice.

import { readExactPoints, readWholeNumber } from '../../shell/readers.js';

/**
 * What the Rounds screen's lists are read again for: the tournament record without its save state,
 * and the count of tournaments opened (`opened`), since another tournament may read the same. A
 * save changes nothing here, and neither does a result, which is not part of the record: the
 * screen reads its lists again after the results it sends.
 */
export function roundsFacts(tournament, opened) {
  const { unsavedChanges, documentPath, ...facts } = tournament;
  void unsavedChanges;
  void documentPath;
  return `${opened} ${JSON.stringify(facts)}`;
}

/** Earlier rounds that still lack a result after a later round was paired. */
export function roundsMissingResults(statuses) {
  return statuses.filter((status) => status.games > 0 && !status.latest && !status.complete);
}

/** The highest round with games, or null. */
export function highestPairedRound(statuses) {
  let highest = null;
  for (const status of statuses) if (status.games > 0 && (highest === null || status.round > highest)) highest = status.round;
  return highest;
}

/** A starting number as typed: a whole number above 0 (at most 2^53 - 1), else null. */
export function readStartingNumber(text) {
  const read = readWholeNumber(text);
  return read.kind === 'value' && read.value > 0 ? read.value : null;
}

/** The players of a tournament view by their starting number. */
export function playersByNumber(players) {
  const byNumber = new Map();
  for (const player of players || []) if (player.tpn !== null && player.tpn !== undefined) byNumber.set(player.tpn, player);
  return byNumber;
}

/**
 * The boards and the bye of the manual rows, typed as starting numbers, as the participant
 * identifiers the native side takes. Rows with both sides empty are skipped. {ok true, boards,
 * bye}, or at the first side or bye that fails {ok false, problem "unreadable"} for a text that is
 * no starting number, {ok false, problem "unknown", number} for a number no participant has.
 */
export function readManualPairing(rows, byeText, byNumber) {
  const participant = (text) => {
    const number = readStartingNumber(text);
    if (number === null) return { problem: 'unreadable' };
    const player = byNumber.get(number);
    return player ? { id: player.id } : { problem: 'unknown', number };
  };
  const refusal = (side) => ({ ok: false, problem: side.problem, number: side.number });
  const boards = [];
  for (const row of rows) {
    if (row.white.trim() === '' && row.black.trim() === '') continue;
    const white = participant(row.white);
    if (white.problem) return refusal(white);
    const black = participant(row.black);
    if (black.problem) return refusal(black);
    boards.push({ white: white.id, black: black.id });
  }
  if (byeText.trim() === '') return { ok: true, boards, bye: null };
  const bye = participant(byeText);
  return bye.problem ? refusal(bye) : { ok: true, boards, bye: bye.id };
}

/** An award "n" or "n/d" in decimal digits, both safe integers, d not 0: {numerator, denominator} or null. */
export function readAward(text) {
  const read = readExactPoints(text);
  return read.kind === 'value' ? read.value : null;
}

/** -1, 0 or 1 as a is less than, equal to or more than b (exact, whatever their size). */
function compareAwards(a, b) {
  const left = BigInt(a.numerator) * BigInt(b.denominator);
  const right = BigInt(b.numerator) * BigInt(a.denominator);
  return left < right ? -1 : left > right ? 1 : 0;
}

const NOMINAL = { '-1': 'loss', 0: 'draw', 1: 'win' };

export const RESULT_KINDS = [
  ['whiteWins', 'app.results.white-wins.option'],
  ['blackWins', 'app.results.black-wins.option'],
  ['draw', 'app.results.draw.option'],
  ['bothLose', 'app.results.both-lose.option'],
  ['whiteDrawBlackLoss', 'app.results.white-draw-black-loss.option'],
  ['whiteLossBlackDraw', 'app.results.white-loss-black-draw.option'],
  ['forfeitWin', 'app.results.forfeit-win.option'],
  ['withdrawalForfeit', 'app.results.withdrawal-forfeit.option'],
  ['doubleForfeit', 'app.results.double-forfeit.option'],
  ['unplayed', 'app.results.unplayed.option'],
  ['adjourned', 'app.results.adjourned.option'],
];

export const hasColour = (kind) => kind === 'forfeitWin' || kind === 'withdrawalForfeit';

/** The result kinds the letters of the result list choose, whatever it shows. */
export const LETTER_KINDS = { w: 'whiteWins', b: 'blackWins', d: 'draw' };

/** The choice a row's editor opens on for a new result. */
export const FRESH_CHOICE = { kind: 'whiteWins', colour: 'white', whiteAward: '', blackAward: '' };

// A game's stored outcomes, each side "nominal/realization", and the kind that records them; the
// side a forfeit names is the side that wins.
const PLAYED_KINDS = {
  'win/played loss/played': 'whiteWins',
  'loss/played win/played': 'blackWins',
  'draw/played draw/played': 'draw',
  'loss/played loss/played': 'bothLose',
  'draw/played loss/played': 'whiteDrawBlackLoss',
  'loss/played draw/played': 'whiteLossBlackDraw',
  'loss/forfeitLoss loss/forfeitLoss': 'doubleForfeit',
};
const FORFEIT_KINDS = { forfeitLoss: 'forfeitWin', withdrew: 'withdrawalForfeit' };

/**
 * The choice that records a completed game's result as it is stored (kind, the colour that wins,
 * the awards of an unplayed game), so that a correction starts from it; the fresh choice for a game
 * without a result or with one no kind records.
 */
export function storedChoice(game) {
  const white = game.whiteResult;
  const black = game.blackResult;
  if (game.state !== 'completed' || !white || !black) return FRESH_CHOICE;
  const played = PLAYED_KINDS[`${white.nominal}/${white.realization} ${black.nominal}/${black.realization}`];
  if (played) return { ...FRESH_CHOICE, kind: played };
  if (white.realization === 'forfeitWin' && FORFEIT_KINDS[black.realization]) {
    return { ...FRESH_CHOICE, kind: FORFEIT_KINDS[black.realization], colour: 'white' };
  }
  if (black.realization === 'forfeitWin' && FORFEIT_KINDS[white.realization]) {
    return { ...FRESH_CHOICE, kind: FORFEIT_KINDS[white.realization], colour: 'black' };
  }
  if (white.realization === 'unplayed' && black.realization === 'unplayed') {
    return { ...FRESH_CHOICE, kind: 'unplayed', whiteAward: white.points, blackAward: black.points };
  }
  return FRESH_CHOICE;
}

/**
 * The result choice of an edited row: {ok true, choice} or {ok false} when an award of an
 * unplayed game cannot be read. Each side's nominal result follows the awards: more than the
 * other side's a win, the same a draw, less a loss.
 */
export function buildChoice({ kind, colour, whiteAward, blackAward }) {
  if (hasColour(kind)) return { ok: true, choice: { kind, colour } };
  if (kind !== 'unplayed') return { ok: true, choice: { kind } };
  const white = readAward(whiteAward);
  const black = readAward(blackAward);
  if (!white || !black) return { ok: false };
  const order = compareAwards(white, black);
  return {
    ok: true,
    choice: {
      kind,
      white: { points: white, nominal: NOMINAL[order] },
      black: { points: black, nominal: NOMINAL[-order] },
    },
  };
}

/** The number of an outstanding-games list or count. */
export const countOf = (games) => (Array.isArray(games) ? games.length : Number(games) || 0);
