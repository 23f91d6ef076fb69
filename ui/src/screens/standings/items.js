// The items of the standings order as the editor composes them: the codes it offers, each with
// its variants in the order they are written, and the text of an item from a code and the
// editor's add inputs. The native side judges every text; nothing here checks more than that
// the numbers are whole.

import { readWholeNumber } from '../../shell/readers.js';

/** The codes offered for adding, each with its variants in the order they are written. */
export const CODE_TABLE = [
  ['DE', ['forfeits']], ['WIN', []], ['WON', []], ['BPG', []], ['BWG', []], ['PS', ['cut']],
  ['REP', []], ['STD', []], ['TPN', []], ['TPN/R', []], ['BH', ['cut', 'median', 'forfeits']],
  ['FB', ['cut', 'median', 'forfeits']], ['AOB', ['fore']], ['SB', ['cut', 'forfeits']], ['KS', ['limit']],
  ['ARO', ['cut', 'median']], ['TPR', []], ['PTP', []], ['APRO', []], ['APPO', []], ['RTNG', []], ['RTNG/R', []],
];
export const VARIANTS = new Map(CODE_TABLE);

/**
 * The item text of a code with the add inputs: {text} or {invalid: true} when a number does not
 * read. Only the variants of the code are read.
 */
export function composeItem(code, inputs) {
  const variants = VARIANTS.get(code) || [];
  let text = code;
  for (const variant of variants) {
    if (variant === 'cut' || variant === 'median') {
      const typed = inputs[variant] || '';
      if (variant === 'median' && typed.trim() === '') continue;
      const read = readWholeNumber(typed);
      if (read.kind === 'invalid') return { invalid: true };
      if (read.kind === 'value') text += `${variant === 'cut' ? '/C' : '/M'}${read.value}`;
    } else if (variant === 'limit') {
      const typed = (inputs.limit || '').trim();
      if (typed === '') continue;
      const negative = typed.startsWith('-');
      const rest = typed.startsWith('-') || typed.startsWith('+') ? typed.slice(1) : typed;
      const read = readWholeNumber(rest);
      if (read.kind !== 'value') return { invalid: true };
      const limit = negative ? -read.value : read.value;
      text += `/L${limit < 0 ? '-' : '+'}${Math.abs(limit)}`;
    } else if (variant === 'forfeits') {
      if (inputs.forfeits) text += '/P';
    } else if (variant === 'fore') {
      if (inputs.fore) text += '/F';
    }
  }
  return { text };
}

