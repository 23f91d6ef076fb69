// The invisible mark that names a phrase inside its text while inspector mode is on: U+E0001,
// each character of the id as U+E0000 plus its code, and U+E007F. The characters are astral, so
// texts are scanned by code point.

const BEGIN = 0xe0001;
const FINISH = 0xe007f;
const BASE = 0xe0000;

export function markOf(id) {
  let mark = String.fromCodePoint(BEGIN);
  for (const ch of id) mark += String.fromCodePoint(BASE + ch.codePointAt(0));
  return mark + String.fromCodePoint(FINISH);
}

/** The ids marked in a text, in order of first appearance. */
export function readMarks(text) {
  const ids = [];
  let id = null;
  for (const ch of text) {
    const code = ch.codePointAt(0);
    if (code === BEGIN) {
      id = '';
    } else if (id !== null && code > BASE && code < FINISH) {
      id += String.fromCodePoint(code - BASE);
    } else if (id !== null && code === FINISH) {
      if (id && !ids.includes(id)) ids.push(id);
      id = null;
    } else {
      id = null;
    }
  }
  return ids;
}

export function hasMarks(text) {
  return /[\u{E0001}-\u{E007F}]/u.test(text);
}

/**
 * A text as the phrase text index keys it: without direction marks, isolates and phrase marks,
 * white space runs as one blank, trimmed.
 */
export function normalise(text) {
  return text
    .replace(/[\u200E\u200F\u061C\u2066-\u2069\u{E0001}-\u{E007F}]/gu, '')
    .replace(/\s+/g, ' ')
    .trim();
}
