// How the pages write values: points, results and their notes, the kinds of participants without
// a game, the time of publication, the event's dates and participants' names.

const SINGLE_FRACTIONS = { '1/2': '½', '1/4': '¼', '3/4': '¾' };

/** Exact points {numerator, denominator}: "2 1/3", "1½", "½", "−½", "-1½". */
export function formatPoints(points) {
  const n = Number(points && points.numerator);
  const d = Number(points && points.denominator);
  if (!Number.isFinite(n) || !Number.isFinite(d) || d <= 0) return '';
  if (d === 1) return String(n);
  const whole = Math.trunc(n / d);
  const rest = Math.abs(n) - Math.abs(whole) * d;
  const single = SINGLE_FRACTIONS[`${rest}/${d}`];
  const fraction = single ?? `${rest}/${d}`;
  if (whole === 0) return `${n < 0 ? '\u2212' : ''}${fraction}`;
  return `${whole}${single ? '' : ' '}${fraction}`;
}

const NOTES = {
  FORFEIT_WIN: 'won by forfeit',
  FORFEIT_LOSS: 'lost by forfeit',
  WITHDREW: 'withdrew',
  UNPLAYED: 'not played',
};

/** The note of one side's realization, or null when none applies. */
export function realizationNote(outcome) {
  const realization = outcome && outcome.realization;
  if (!realization || typeof realization !== 'object') return null;
  if (realization.kind === 'OTHER') return realization.played === true ? null : 'other result';
  return NOTES[realization.kind] ?? null;
}

/** A board's result as {text, note}: "½ – ½", or null for a board without a result. */
export function resultParts(result) {
  if (!result || typeof result !== 'object') return null;
  const text = `${formatPoints(result.white && result.white.points)} \u2013 ${formatPoints(result.black && result.black.points)}`;
  return { text, note: realizationNote(result.white) ?? realizationNote(result.black) };
}

const KINDS = { PAIRING_ALLOCATED_BYE: 'Bye', BYE: 'Bye', ABSENT: 'Absent' };

export function unpairedKind(kind) {
  return KINDS[kind] ?? String(kind ?? '');
}

/** "2026-05-01T14:30:00Z" as "2026-05-01 14:30 UTC"; any other text unchanged. */
export function formatPublishedAt(text) {
  const match = /^(\d{4}-\d{2}-\d{2})T(\d{2}):(\d{2}):\d{2}Z$/.exec(String(text));
  return match ? `${match[1]} ${match[2]}:${match[3]} UTC` : String(text);
}

/** The event's dates, or null when it has none. */
export function formatDates(event) {
  const start = event.start_date;
  const end = event.end_date;
  if (start == null && end == null) return null;
  if (start == null) return String(end);
  if (end == null || end === start) return String(start);
  return `${start} \u2013 ${end}`;
}

/** A participant's published name, or "Participant N" when withheld or unknown. */
export function participantName(participant, number) {
  return participant && typeof participant.name === 'string' ? participant.name : `Participant ${number}`;
}
