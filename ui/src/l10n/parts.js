// Formatted phrases as parts: texts and the opening and closing markers of inline markup. A
// marker is U+E000 (open) or U+E001 (close), a name, and U+E002.

export const OPEN = '\uE000';
export const CLOSE = '\uE001';
export const END = '\uE002';

/**
 * Splits a formatted string into parts. A marker character without its end is ordinary text,
 * and the scan goes on after it.
 */
export function splitParts(formatted) {
  const parts = [];
  let text = '';
  let i = 0;
  while (i < formatted.length) {
    const ch = formatted[i];
    if (ch === OPEN || ch === CLOSE) {
      const end = formatted.indexOf(END, i + 1);
      if (end < 0) {
        text += formatted.slice(i);
        break;
      }
      if (text) parts.push({ kind: 'text', text });
      text = '';
      parts.push({ kind: ch === OPEN ? 'open' : 'close', name: formatted.slice(i + 1, end) });
      i = end + 1;
      continue;
    }
    text += ch;
    i++;
  }
  if (text) parts.push({ kind: 'text', text });
  return parts;
}

/** The plain text of parts: their texts joined, the markers dropped. */
export function plainText(parts) {
  let text = '';
  for (const part of parts) if (part.kind === 'text') text += part.text;
  return text;
}

/**
 * Builds the tree of parts: a text goes to the innermost open element, an open part pushes an
 * element, a close part closes the innermost one whatever its name (ignored at the root), and
 * elements left open close at the end. `wrap(name, children)` gives what a closed element
 * becomes inside its parent; the root's children are returned.
 */
export function buildTree(parts, wrap, text = (t) => t) {
  const stack = [{ name: null, children: [] }];
  const close = () => {
    const element = stack.pop();
    stack[stack.length - 1].children.push(wrap(element.name, element.children));
  };
  for (const part of parts) {
    if (part.kind === 'text') stack[stack.length - 1].children.push(text(part.text));
    else if (part.kind === 'open') stack.push({ name: part.name, children: [] });
    else if (stack.length > 1) close();
  }
  while (stack.length > 1) close();
  return stack[0].children;
}
