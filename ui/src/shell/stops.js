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
  return Array.from(box.querySelectorAll(FOCUSABLE)).filter(takesTab);
}

/** Whether `element`, one of FOCUSABLE, takes the focus by Tab: enabled, drawn, not out of the order. */
const takesTab = (element) => element.getAttribute('tabindex') !== '-1' && !element.matches(':disabled') && element.getClientRects().length > 0;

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

const HEADINGS = 'h1, h2, h3, h4, h5, h6';

/** The parts of the page the keyboard is kept within (`placeNear`): the screen, the header, a dialog, a banner. */
export const PARTS = 'main, header, [aria-modal="true"], [role="alert"], [role="status"], [data-testid$="-banner"]';

/** Whether `node` is one of the PARTS. */
export const isPart = (node) => node.matches(PARTS);

/**
 * Gives `element` the focus, a heading as well (made focusable by the page, not by Tab); answers
 * whether it took it.
 */
export function takeFocus(element) {
  if (!element) return false;
  if (!element.matches(`${FOCUSABLE}, summary`)) element.setAttribute('tabindex', '-1');
  element.focus();
  return element.ownerDocument.activeElement === element;
}

/**
 * Where `element` stands, taken while it is there: its ancestors, nearest first, each with the
 * place of the way down among its element children, and the screen shown (`screen`, a name or
 * null). A list drawn from its positions draws an item's place anew for the next item: the place
 * is kept by position, not by the elements that held it.
 */
export function trailOf(element, screen = null) {
  const steps = [];
  let child = element;
  for (let parent = element.parentElement; parent !== null; child = parent, parent = parent.parentElement) {
    steps.push({ node: parent, index: Array.prototype.indexOf.call(parent.children, child) });
  }
  return { element, tag: element.tagName, steps, screen };
}

/**
 * Where the keyboard goes when the control of `trail` can no longer have it (gone, disabled or
 * hidden), looked for from the innermost of its ancestors still in the page outwards, in each:
 *
 * - the control that took its place: the element at its place, by position, when it is a control
 *   of the same kind that takes the focus (Remove of the item that moved up into the place);
 * - else the first stop from its place on, inside that ancestor (the next item of a list, and
 *   never a control past a list that still has items);
 * - else the nearest stop or heading before its place there (the item before, the heading of the
 *   section the control stood in or of what its press brought up there).
 *
 * The search ends at the first ancestor that `bounds` (a part of the page: the screen, the header,
 * a dialog): nothing found there answers null, and the caller gives the part's own place. So the
 * keyboard goes neither to another part of the page nor to the page itself.
 */
export function placeNear(trail, bounds = isPart) {
  const { element, steps } = trail;
  const stop = (candidate, box) => candidate.matches(FOCUSABLE) && takesTab(candidate) && isStop(candidate, null, box);
  const mark = (candidate, box) => (candidate.matches(HEADINGS) ? candidate.getClientRects().length > 0 : stop(candidate, box));
  for (let level = 0; level < steps.length; level += 1) {
    const { node } = steps[level];
    if (!node.isConnected) continue;
    // The element at the place, by position, as deep as the page still goes there.
    let at = node;
    for (let step = level; step >= 0; step -= 1) {
      const next = at.children[steps[step].index];
      if (!next) break;
      at = next;
    }
    // Not inside the control itself, which may be there still, on its way out (a dialog closing).
    const marks = Array.from(node.querySelectorAll(`${FOCUSABLE}, ${HEADINGS}`)).filter((candidate) => !element.contains(candidate));
    if (at === node) {
      // The place is past the ancestor's children now: the last stop or heading in it.
      const last = marks.filter((candidate) => mark(candidate, node)).pop();
      if (last) return last;
    } else {
      if (at !== element && at.tagName === trail.tag && stop(at, node)) return at;
      // Its own place, while it is there (disabled or hidden); else what stands there now.
      const from = node.contains(element) ? element : at;
      const after = marks.find((candidate) => candidate !== element && fromOn(from, candidate) && stop(candidate, node));
      if (after) return after;
      const before = marks.filter((candidate) => (candidate.compareDocumentPosition(from) & FOLLOWING) !== 0 && !candidate.contains(from) && mark(candidate, node)).pop();
      if (before) return before;
    }
    if (bounds(node)) return null;
  }
  return null;
}
