// Reading the publication record: the JSON text from the page file's slot or from the preview
// message, parsed and checked for the shape the pages rely on. Nothing beyond that shape is
// checked; the pages take the rest as it comes.

export const READ_VERSIONS = [1];

export class PublicationError extends Error {
  constructor(code, message) {
    super(message);
    this.name = 'PublicationError';
    this.code = code;
  }
}

const isObject = (value) => value !== null && typeof value === 'object' && !Array.isArray(value);
const isNumber = (value) => typeof value === 'number' && Number.isFinite(value);
const listOf = (value, check) => Array.isArray(value) && value.every((item) => isObject(item) && check(item));

function damaged(what) {
  return new PublicationError('MALFORMED', `This publication is damaged: ${what}.`);
}

/** The record of a JSON text, or throws a PublicationError. */
export function readPublication(text) {
  let record;
  try {
    record = JSON.parse(text);
  } catch {
    throw new PublicationError('SYNTAX', 'This is not a publication: it is not valid JSON.');
  }
  if (!isObject(record)) throw damaged('it is not an object');
  if (!isNumber(record.schema_version) || !READ_VERSIONS.includes(record.schema_version)) {
    throw new PublicationError(
      'UNSUPPORTED_VERSION',
      `These pages cannot read publication version ${String(record.schema_version)}. Reload the page; if this persists, ask the organizer.`,
    );
  }
  const { event } = record;
  if (!isObject(event) || !isNumber(event.number_of_rounds)) throw damaged('the event is missing');
  if (!Array.isArray(event.schedule) || typeof event.published_at !== 'string') {
    throw damaged('the event has no schedule or no time of publication');
  }
  if (!listOf(record.participants, (participant) => isNumber(participant.number))) throw damaged('the participants are missing');
  const roundShape = (round) =>
    isNumber(round.round) &&
    listOf(round.boards, (board) => isNumber(board.board) && isNumber(board.white) && isNumber(board.black)) &&
    listOf(round.unpaired, (unpaired) => isNumber(unpaired.number));
  if (!listOf(record.rounds, roundShape)) throw damaged('the rounds are missing');
  return record;
}

/** The page file's record text: the slot's content, empty when the slot is missing. */
export function slotText(doc) {
  const slot = doc.getElementById('quorvane-publication');
  const text = slot ? slot.textContent || '' : '';
  if (text.trim() === '') throw new PublicationError('MALFORMED', 'This file has no publication inside.');
  return text;
}

/** The text that names this tournament in local storage. */
export function scopeOf(kind, record) {
  const event = record.event;
  return `${kind}:${event.name ?? ''}:${event.start_date ?? ''}`;
}
