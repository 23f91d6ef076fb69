// The page file: the page template with the publication record written into its one empty slot.

export const PUBLICATION_SLOT = '<script id="quorvane-publication" type="application/json"></script>';
const SLOT_START = '<script id="quorvane-publication" type="application/json">';

/**
 * The template with its first empty slot holding the JSON text, every "<" written as "\u003c"
 * so that no text can close the element. The text goes in literally: nothing in it is read as a
 * replacement pattern. Throws when the template has no empty slot.
 */
export function buildPageFile(template, json) {
  const at = template.indexOf(PUBLICATION_SLOT);
  if (at < 0) throw new Error('The template has no empty publication slot.');
  const escaped = json.split('<').join('\\u003c');
  return `${template.slice(0, at)}${SLOT_START}${escaped}</script>${template.slice(at + PUBLICATION_SLOT.length)}`;
}
