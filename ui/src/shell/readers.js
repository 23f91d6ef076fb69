// The readers of typed numbers and points: each answers {kind: 'none'} for a blank text,
// {kind: 'invalid'} for one it refuses, or {kind: 'value', value}.

const NONE = Object.freeze({ kind: 'none' });
const INVALID = Object.freeze({ kind: 'invalid' });

/** ASCII digits only, leading zeros allowed, at most 2^53 − 1. */
function digits(text) {
  if (!/^[0-9]+$/.test(text)) return null;
  const value = Number(text.replace(/^0+(?=.)/, ''));
  return Number.isSafeInteger(value) ? value : null;
}

export function readWholeNumber(text) {
  const trimmed = String(text ?? '').trim();
  if (trimmed === '') return NONE;
  const value = digits(trimmed);
  return value === null ? INVALID : { kind: 'value', value };
}

/** "n" or "n/d" in ASCII digits, d not 0, kept as typed (not reduced). */
export function readExactPoints(text) {
  const trimmed = String(text ?? '').trim();
  if (trimmed === '') return NONE;
  const match = /^([0-9]+)(?:\/([0-9]+))?$/.exec(trimmed);
  if (!match) return INVALID;
  const numerator = digits(match[1]);
  const denominator = match[2] === undefined ? 1 : digits(match[2]);
  if (numerator === null || denominator === null || denominator === 0) return INVALID;
  return { kind: 'value', value: { numerator, denominator } };
}
