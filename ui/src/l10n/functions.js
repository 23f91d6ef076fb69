// The four functions the catalogs call (INT, POINTS, DATE, LIST), and the writing of whole
// numbers, exact points, dates and lists that they and the list items share.

import { FluentNumber } from '@fluent/bundle';

/**
 * A whole number as the formatter's number type, so that a select expression on it chooses
 * plural variants ("[one]"), but written as plain decimal digits without group separators.
 */
export class PlainInteger extends FluentNumber {
  constructor(value) {
    super(value, { useGrouping: false, maximumFractionDigits: 0 });
  }
  toString() {
    return writeInteger(this.value);
  }
}

function numberOf(x) {
  if (typeof x === 'number') return x;
  if (x instanceof FluentNumber) return x.value;
  return null;
}

export function writeInteger(value) {
  const whole = Math.trunc(value);
  return whole === 0 ? '0' : String(whole);
}

/**
 * Exact points n/d as text: a half as the half glyph ("2½"), a whole number as its digits,
 * anything else to two decimals at most ("0.33"). A negative value keeps its sign even when its
 * whole part is zero ("-½", "-0.33").
 */
export function writeFraction(numerator, denominator, profile) {
  let n = numerator;
  let d = denominator;
  if (d < 0) {
    n = -n;
    d = -d;
  }
  const q = Math.trunc(n / d);
  const r = n - q * d;
  const sign = n < 0 && q === 0 ? '-' : '';
  if (d === 2 && (r === 1 || r === -1)) return q === 0 ? `${sign}${profile.halfGlyph}` : `${q}${profile.halfGlyph}`;
  if (r === 0) return writeInteger(q);
  const v = Math.round((n / d) * 100) / 100;
  const o = Math.trunc(v);
  const s = Math.round(Math.abs(v - o) * 100);
  const whole = `${v < 0 && o === 0 ? '-' : ''}${writeInteger(o)}`;
  if (s === 0) return writeInteger(o);
  if (s % 10 === 0) return `${whole}${profile.decimalSeparator}${s / 10}`;
  return `${whole}${profile.decimalSeparator}${String(s).padStart(2, '0')}`;
}

/** A number back to the fraction it stands for: halves exactly, anything else to hundredths. */
export function fractionOf(x) {
  const twice = Math.round(2 * x);
  if (Math.abs(2 * x - twice) <= 1e-9) return { numerator: twice, denominator: 2 };
  return { numerator: Math.round(100 * x), denominator: 100 };
}

/**
 * The pattern with each code replaced by its text, every occurrence, in one pass over the
 * pattern: an inserted text is never searched for codes (a list item that reads "{1}" stays as
 * it is) and is taken literally (no "$&" replacement patterns). Where two codes start at one
 * place, the first of `codes` wins.
 */
export function fillPattern(pattern, codes) {
  let out = '';
  let at = 0;
  while (at < pattern.length) {
    const found = codes.find(([code]) => pattern.startsWith(code, at));
    if (found) {
      out += found[1];
      at += found[0].length;
    } else {
      out += pattern[at];
      at += 1;
    }
  }
  return out;
}

/** An ISO date "YYYY-MM-DD" by the profile's pattern; a text that is not one, unchanged. */
export function writeDate(text, profile) {
  const pieces = text.split('-');
  if (pieces.length !== 3) return { ok: false, error: `not an ISO date: ${text}`, text };
  const month = Number(pieces[1]);
  if (!Number.isInteger(month) || month < 1 || month > 12) return { ok: false, error: `month out of range in ${text}`, text };
  const written = fillPattern(profile.datePattern, [
    ['%d', String(Number(pieces[2]))],
    ['%B', profile.monthNames[month - 1]],
    ['%Y', String(Number(pieces[0]))],
  ]);
  return { ok: true, text: written };
}

/** Items joined by the profile: "A", "A and B", "A, B and C". */
export function joinList(items, profile) {
  if (items.length === 0) return '';
  if (items.length === 1) return items[0];
  if (items.length === 2) return fillPattern(profile.listTwoItemPattern, [['{0}', items[0]], ['{1}', items[1]]]);
  return fillPattern(profile.listPattern, [
    ['{0}', items.slice(0, -1).join(profile.listSeparator)],
    ['{1}', items[items.length - 1]],
  ]);
}

/** The four functions, bound to a formatting profile, as the formatter calls them. */
export function catalogFunctions(profile) {
  return {
    INT([x]) {
      const value = numberOf(x);
      return value === null || !Number.isFinite(value) ? '' : new PlainInteger(Math.trunc(value));
    },
    POINTS([x]) {
      const value = numberOf(x);
      if (value === null || !Number.isFinite(value)) return '';
      const { numerator, denominator } = fractionOf(value);
      return writeFraction(numerator, denominator, profile);
    },
    DATE([x]) {
      return typeof x === 'string' ? writeDate(x, profile).text : '';
    },
    LIST([x]) {
      return typeof x === 'string' ? x : '';
    },
  };
}
