// The one modal dialog frame of the page: a backdrop over the window, a box labelled by its
// heading, the focus kept inside while it is open and given back when it closes, Escape to cancel.

import { h } from 'preact';
import { useId, useLayoutEffect, useRef } from 'preact/hooks';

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
  const side = backwards ? Node.DOCUMENT_POSITION_PRECEDING : Node.DOCUMENT_POSITION_FOLLOWING;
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

/**
 * Whether a key event is Tab, Shift+Tab included, as the engine gives it: WebKitGTK hands
 * Shift+Tab (the key ISO_Left_Tab) to the page as the key "Unidentified", with the code "Tab" and
 * the key code 9.
 */
export function isTabKey(event) {
  return event.key === 'Tab' || event.code === 'Tab' || event.keyCode === 9;
}

/**
 * `returnTo()`, when given, names the element that takes the focus back on closing when the one
 * that had it before is gone, or when the page itself had it (a dialog opened at the end of a
 * command whose button the busy flag had disabled).
 */
export function ModalDialog({ heading, testId, wide = false, role = 'dialog', describedBy, onCancel, returnTo, children }) {
  const box = useRef(null);
  const headingId = `modal-heading-${useId()}`;
  const cancel = useRef(onCancel);
  cancel.current = onCancel;
  const back = useRef(returnTo);
  back.current = returnTo;

  // Tab or Shift+Tab the engine is carrying out from inside the box: 'forwards', 'backwards' or
  // null. The engine moves the focus as the key's default action, after the key's listeners.
  const leaving = useRef(null);

  // The focus moves in as the dialog is drawn, before it is painted: a key pressed as soon as the
  // dialog shows (Escape, say) reaches it rather than the control that opened it. While it is
  // open, a focus that lands outside it comes back: whatever the engine's order of stops, no key
  // leaves the dialog. A Tab that took it out brings it back at once, round to the dialog's other
  // end; a focus the page moved out comes back to the control that had it, once the render the
  // page asked for just before has run: a screen that closes the dialog and then gives the focus to
  // the place its action leads to (the import's players heading) keeps that place. The phrase
  // inspector's own elements (data-l10n-inspector) are let be.
  useLayoutEffect(() => {
    const before = document.activeElement;
    const element = box.current;
    const first = element.querySelector('[data-autofocus]') || focusableIn(element)[0] || element;
    first.focus();
    let open = true;
    let inside = first;
    const bringBack = () => {
      const usable = inside !== element && element.contains(inside) && focusableIn(element).includes(inside);
      (usable ? inside : edgeTabStop(element, false)).focus();
    };
    const onFocusIn = (event) => {
      const target = event.target;
      if (element.contains(target)) {
        inside = target;
        return;
      }
      if (!(target instanceof Element) || target.closest('[data-l10n-inspector]')) return;
      const direction = leaving.current;
      leaving.current = null;
      if (direction !== null) {
        edgeTabStop(element, direction === 'backwards').focus();
        return;
      }
      // preact draws the state set before this focus in a microtask queued before this one.
      queueMicrotask(() => {
        if (open && document.activeElement === target) bringBack();
      });
    };
    document.addEventListener('focusin', onFocusIn, true);
    return () => {
      open = false;
      document.removeEventListener('focusin', onFocusIn, true);
      if (before && before instanceof HTMLElement && before !== document.body && document.contains(before)) {
        before.focus();
        return;
      }
      const other = back.current ? back.current() : null;
      if (other) other.focus();
    };
  }, []);

  const onKeyDown = (event) => {
    if (event.key === 'Escape') {
      event.preventDefault();
      event.stopPropagation();
      if (cancel.current) cancel.current();
      return;
    }
    if (!isTabKey(event)) return;
    const backwards = event.shiftKey;
    if (nextTabStop(box.current, document.activeElement, backwards) === null) {
      event.preventDefault();
      edgeTabStop(box.current, backwards).focus();
      return;
    }
    // The engine moves the focus itself; should its order differ from the one reckoned here, the
    // focus that lands outside knows which end to come back to.
    leaving.current = backwards ? 'backwards' : 'forwards';
    window.setTimeout(() => {
      leaving.current = null;
    }, 0);
  };

  return h(
    'div',
    { class: 'modal-backdrop' },
    h(
      'div',
      {
        ref: box,
        class: wide ? 'modal modal-wide' : 'modal',
        role,
        'aria-modal': 'true',
        tabIndex: -1,
        'data-testid': testId,
        'aria-describedby': describedBy,
        'aria-labelledby': headingId,
        onKeyDown,
      },
      h('h3', { id: headingId }, heading),
      children,
    ),
  );
}
