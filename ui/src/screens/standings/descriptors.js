// Names of the standings order's items: a descriptor text is named by its kind, the whole text
// for the two reversed orders and otherwise the code before the first "/". Texts of any other
// form (the tournament's own items, a code run on without "/") have no name. The standings
// screen, the order editor and the printed standings share this one table.

const KINDS = [
  ['PTS', 'pts'], ['DE', 'de'], ['WIN', 'win'], ['WON', 'won'], ['BPG', 'bpg'], ['BWG', 'bwg'],
  ['PS', 'ps'], ['REP', 'rep'], ['STD', 'std'], ['TPN', 'tpn'], ['BH', 'bh'], ['FB', 'fb'],
  ['AOB', 'aob'], ['SB', 'sb'], ['KS', 'ks'], ['ARO', 'aro'], ['TPR', 'tpr'], ['PTP', 'ptp'],
  ['APRO', 'apro'], ['APPO', 'appo'], ['RTNG', 'rtng'],
];
const BY_CODE = new Map(KINDS);
const WHOLE = new Map([['TPN/R', 'tpn-reverse'], ['RTNG/R', 'rtng-reverse']]);

/** The phrase key of a descriptor's kind ("bh", "tpn-reverse"), or null when it has no name. */
export function descriptorKind(text) {
  const descriptor = String(text);
  if (WHOLE.has(descriptor)) return WHOLE.get(descriptor);
  const slash = descriptor.indexOf('/');
  const code = slash < 0 ? descriptor : descriptor.slice(0, slash);
  return BY_CODE.get(code) || null;
}

/** The descriptor's name on a surface ("app.standings" or "print.standings"), or null. */
export function descriptorName(t, prefix, text) {
  const kind = descriptorKind(text);
  return kind === null ? null : t(`${prefix}.name.${kind}.label`);
}

/** "Buchholz (BH/C1)" when the descriptor has a name, else the text itself. */
export function namedDescriptor(t, text) {
  const name = descriptorName(t, 'app.standings', text);
  return name === null ? String(text) : t('app.standings.named.label', { name, code: text });
}

const ISOLATE_OPENERS = new Set(['\u2066', '\u2067', '\u2068']);
const ISOLATE_CLOSER = '\u2069';

/** The text without the isolate that opens it (and the mark that closes that isolate). */
function withoutOpeningIsolate(text) {
  if (!ISOLATE_OPENERS.has(text[0])) return text;
  let depth = 0;
  for (let index = 0; index < text.length; index += 1) {
    if (ISOLATE_OPENERS.has(text[index])) depth += 1;
    else if (text[index] === ISOLATE_CLOSER && --depth === 0) return text.slice(1, index) + text.slice(index + 1);
  }
  return text.slice(1);
}

/**
 * `namedDescriptor` as the label of an option. A list chooses the option whose label begins with
 * the letters typed, and the mark that isolates the name at the start of the label would never
 * match one; the name is a phrase of the page's own language, so its isolation can go there.
 */
export function namedOption(t, text) {
  return withoutOpeningIsolate(namedDescriptor(t, text));
}

/** A standings value as its cell text: "-" for none, points for halves, else "n/d". */
export function valueCell(t, prefix, value, empty) {
  if (value === null || value === undefined) return t(empty);
  if (value.denominator === 1 || value.denominator === 2) return t(`${prefix}.value-points.cell`, { value });
  return t(`${prefix}.value-fraction.cell`, { numerator: value.numerator, denominator: value.denominator });
}

/** The rank with its mark: "3 (lots)", "3=" or "3". */
export function rankCell(t, prefix, row) {
  if (row.decidedByLots) return t(`${prefix}.rank-lots.cell`, { rank: row.rank });
  if (row.shared) return t(`${prefix}.rank-shared.cell`, { rank: row.rank });
  return t(`${prefix}.rank.cell`, { rank: row.rank });
}
