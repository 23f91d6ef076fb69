// Where the keyboard can go: the elements that take the focus in a part of the page, in the
// engines' order of tab stops, and the stop nearest to where a control that lost the focus was. The
// dialog frame keeps the keyboard inside a dialog by them (dialog.js), and the focus keeper gives it
// a place when a press took its control away (focus-keeper.js).

const FOCUSABLE = [
  'button',
  'input',
  'select',
  'textarea',
  'a[href]',
  '[tabindex]',
].join(',');

/**
 * The elements inside `box` that take the focus, in document order: enabled (a disabled fieldset
 * disables what it holds), drawn, and not taken out of the order by a tab index of −1.
 */
export function focusableIn(box) {
  return Array.from(box.querySelectorAll(FOCUSABLE)).filter(
    (element) => element.getAttribute('tabindex') !== '-1' && !element.matches(':disabled') && element.getClientRects().length > 0,
  );
}

const isRadio = (element) => element instanceof HTMLInputElement && element.type === 'radio' && element.name !== '';
const sameGroup = (one, other) => isRadio(one) && isRadio(other) && one.name === other.name && one.form === other.form;

/**
 * Whether Tab from `from` may stop on `element`, as the engines decide it: a radio button only
 * when it is chosen or none of its group is, and never one of the group the focus leaves (the
 * arrow keys move within a group). So a group without a choice is entered at its first button
 * going forwards and at its last going backwards.
 */
function isStop(element, from, box) {
  if (!isRadio(element)) return true;
  if (sameGroup(element, from)) return false;
  if (element.checked) return true;
  return !Array.from(box.querySelectorAll('input[type="radio"]')).some((radio) => radio.checked && sameGroup(radio, element));
}

/**
 * Where Tab (Shift+Tab when `backwards`) takes the focus from `from` inside `box`: the element,
 * or null when the engine would take it out of the box.
 */
export function nextTabStop(box, from, backwards) {
  const side = backwards ? PRECEDING : FOLLOWING;
  const items = focusableIn(box).filter((element) => element !== from && (from.compareDocumentPosition(element) & side) !== 0);
  if (backwards) items.reverse();
  return items.find((element) => isStop(element, from, box)) || null;
}

/** Where the focus goes round to in `box`: its first stop going forwards, its last going backwards; the box when it has none. */
export function edgeTabStop(box, backwards) {
  const items = focusableIn(box);
  if (backwards) items.reverse();
  return items.find((element) => isStop(element, null, box)) || box;
}

// Node.DOCUMENT_POSITION_FOLLOWING, _CONTAINED_BY and _PRECEDING, named without the DOM, which a
// module read outside a page (a test in node) does not have.
const FOLLOWING = 4;
const CONTAINED = 16;
const PRECEDING = 2;
/** Whether `element` is `node`, inside it or after it. */
const fromOn = (node, element) => node === element || (node.compareDocumentPosition(element) & FOLLOWING) !== 0;
/** Whether `element` comes after `node` and all that it holds. */
const beyond = (node, element) => {
  const position = node.compareDocumentPosition(element);
  return (position & FOLLOWING) !== 0 && (position & CONTAINED) === 0;
};

/**
 * Where in `box` the control `lost` was when it lost the focus, as a test of whether an element
 * comes after that place: the control itself while it is there, else the neighbours of its
 * removal (one of `records`, mutation records); null when the place is not known.
 */
function placeOf(box, lost, records) {
  if (!lost) return null;
  if (box.contains(lost)) return (element) => fromOn(lost, element);
  const removal = records.find(
    (record) => record.type === 'childList' && Array.from(record.removedNodes).some((node) => node === lost || node.contains(lost)),
  );
  if (!removal) return null;
  const there = (node) => node !== null && box.contains(node);
  if (there(removal.nextSibling)) return (element) => fromOn(removal.nextSibling, element);
  if (there(removal.previousSibling)) return (element) => beyond(removal.previousSibling, element);
  if (there(removal.target)) return (element) => beyond(removal.target, element);
  return null;
}

/**
 * The stop of `box` nearest to where the control `lost` lost the focus: the first stop after its
 * place, else the last before it; the first stop when its place is not known, the box when it has
 * no stop.
 */
export function nearestStop(box, lost, records) {
  const follows = placeOf(box, lost, records);
  const stops = focusableIn(box).filter((element) => isStop(element, null, box));
  if (follows === null) return stops[0] || box;
  return stops.find(follows) || stops.reverse().find((element) => !follows(element)) || box;
}
