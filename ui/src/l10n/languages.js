// The languages the page knows: what each is called and how it writes numbers, dates and lists,
// which surfaces the build carries it for, and how a system's preferred languages find one.

export const SURFACES = ['app', 'help', 'print'];

/** By tag: how the language is named and written. */
export const LANGUAGE_INFO = {
  en: { name: 'English', native_name: 'English', script: 'Latn', direction: 'ltr', fallback: [], status: 'supported' },
};

/** By surface: the tags whose catalogs the build carries. */
export const AVAILABILITY = { app: ['en'], help: ['en'], print: ['en'] };

const ENGLISH_MONTHS = [
  'January', 'February', 'March', 'April', 'May', 'June',
  'July', 'August', 'September', 'October', 'November', 'December',
];

/** By tag: how numbers, points, dates and lists are written. */
export const FORMATTING_PROFILES = {
  en: {
    language: 'en',
    decimalSeparator: '.',
    halfGlyph: '½',
    datePattern: '%d %B %Y',
    monthNames: ENGLISH_MONTHS,
    listPattern: '{0} and {1}',
    listTwoItemPattern: '{0} and {1}',
    listSeparator: ', ',
  },
  pl: {
    language: 'pl',
    decimalSeparator: ',',
    halfGlyph: '½',
    datePattern: '%d %B %Y',
    monthNames: [
      'stycznia', 'lutego', 'marca', 'kwietnia', 'maja', 'czerwca',
      'lipca', 'sierpnia', 'września', 'października', 'listopada', 'grudnia',
    ],
    listPattern: '{0} i {1}',
    listTwoItemPattern: '{0} i {1}',
    listSeparator: ', ',
  },
  'en-XA': {
    language: 'en-XA',
    decimalSeparator: '.',
    halfGlyph: '½',
    datePattern: '%d %B %Y',
    monthNames: ENGLISH_MONTHS.map((month) => `[${month}]`),
    listPattern: '{0} ánd {1}',
    listTwoItemPattern: '{0} ánd {1}',
    listSeparator: ', ',
  },
};

/** The record the screens get for a tag; a tag without a row gets a plain left-to-right one. */
export function languageRecord(tag, info = LANGUAGE_INFO) {
  const row = info[tag];
  if (!row) return { tag, name: tag, nativeName: tag, script: 'Latn', direction: 'ltr' };
  return { tag, name: row.name, nativeName: row.native_name, script: row.script, direction: row.direction };
}

/**
 * The languages a surface offers: its available tags that have both a language row and a
 * formatting profile, in table order; ["en"] when none is left.
 */
export function offeredTags(surface, { availability = AVAILABILITY, info = LANGUAGE_INFO, profiles = FORMATTING_PROFILES } = {}) {
  const offered = (availability[surface] || []).filter((tag) => info[tag] && profiles[tag]);
  return offered.length ? offered : ['en'];
}

/**
 * The first of the preferred tags that an offered tag serves, dropping subtags from the end
 * ("en-GB" and "en_US" find "en"); null when none does.
 */
export function matchPreferred(preferred, offered) {
  const byLowerCase = new Map(offered.map((tag) => [tag.toLowerCase(), tag]));
  for (const wanted of preferred || []) {
    const pieces = String(wanted).trim().toLowerCase().split(/[-_]/);
    while (pieces.length && pieces[0] !== '') {
      const hit = byLowerCase.get(pieces.join('-'));
      if (hit) return hit;
      pieces.pop();
    }
  }
  return null;
}
