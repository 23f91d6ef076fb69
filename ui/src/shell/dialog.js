// The one modal dialog frame of the page: a backdrop over the window, a box labelled by its
// heading, the focus kept inside while it is open and given back when it closes, Escape to cancel.

import { h } from 'preact';
import { useId, useLayoutEffect, useRef } from 'preact/hooks';

const FOCUSABLE = [
  'button:not([disabled])',
  'input:not([disabled])',
  'select:not([disabled])',
  'textarea:not([disabled])',
  'a[href]',
  '[tabindex]:not([tabindex="-1"])',
].join(',');

/** The elements inside `box` that take the focus, in document order. */
export function focusableIn(box) {
  return Array.from(box.querySelectorAll(FOCUSABLE)).filter((element) => element.getAttribute('tabindex') !== '-1');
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

  // The focus moves in as the dialog is drawn, before it is painted: a key pressed as soon as the
  // dialog shows (Escape, say) reaches it rather than the control that opened it.
  useLayoutEffect(() => {
    const before = document.activeElement;
    const element = box.current;
    const first = element.querySelector('[data-autofocus]') || focusableIn(element)[0] || element;
    first.focus();
    return () => {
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
    const items = focusableIn(box.current);
    if (items.length === 0) {
      event.preventDefault();
      return;
    }
    const first = items[0];
    const last = items[items.length - 1];
    const active = document.activeElement;
    if (event.shiftKey && (active === first || active === box.current)) {
      event.preventDefault();
      last.focus();
    } else if (!event.shiftKey && active === last) {
      event.preventDefault();
      first.focus();
    }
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
