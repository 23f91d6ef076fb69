// The one modal dialog frame of the page: a backdrop over the window and a box labelled by its
// heading. While a dialog is open it has the keyboard, by one rule that the document's dialog
// layer (below) keeps for whichever dialog is on top:
//
// - the focus is always inside the top dialog. A focus lost to the page (the control that had it
//   disabled or removed, a click on the backdrop, a blur) comes back at once to the nearest stop
//   inside: the control itself when it can still take it, else the first stop after its place,
//   else the last before it. A disabled control is left in the same turn as the change that
//   disabled it, before the engine gives its focus to the page; a removed one, whose focus the
//   engine gives to the page as it removes it, is made good before that turn ends. So no key ever
//   finds the page. A focus that lands behind the dialog comes back the same way; Tab and
//   Shift+Tab go round at the dialog's first and last stops, in the engine's order of stops;
// - a key whose target is not in the top dialog is never acted on: Escape cancels the dialog,
//   Tab and Shift+Tab go to its first or last stop, and any other key is dropped as the focus
//   comes back;
// - when the dialog closes with the keyboard still in it (or on the page), the focus goes back to
//   the control that opened it, once that control can take it: a dialog opened at the end of a
//   busy command finds its button disabled and the focus on the page (the focus keeper names the
//   button), and gives it the focus when the busy state is over. When that control is gone, the
//   focus goes to the place the screen names (`returnTo`), else to the place nearest to where the
//   dialog stood (stops.js, `placeNear`): a dialog opened with nothing to open it (a file dropped on
//   the window) leaves the keyboard where it was drawn, never on the page. A screen that moves the
//   focus elsewhere as the dialog closes keeps that place;
// - while the dialog's own request is under way (its confirming button pressed: `underWay`), the
//   keyboard stays where it is and every key is dropped: the confirming button keeps the focus,
//   marked busy (`aria-disabled`) and refusing a press, rather than disabled, which would send the
//   focus on to the next control; should the focused control go or be disabled all the same, the
//   dialog box takes the focus. The answer is shown in the dialog (a refusal in its problem line,
//   the focus where it was or, when the answer disabled that control, on the box), or the dialog
//   closes with it. Either changes what a key would act on before the arbiter can have seen it, so
//   the keys are held by the page's key clock (key-clock.js), by when they were pressed, also when
//   they arrive after the dialog has closed: every key pressed before the answer was shown is
//   dropped, and in the answer's first SETTLE_MS only the keys that would answer or activate
//   (Enter, Escape, Space on a button) are held, each one held holding on for SETTLE_MS more. So
//   the second press of the button, or the third, never acts on the control next to it, on the
//   button again, behind the dialog, or on the opener the focus goes back to; while Tab, and
//   whatever types into a field, pressed once the answer is on the screen, are taken at once;
// - a dialog that comes up as the answer of a request the arbiter made (a move's changes, the
//   missing results of a pairing, the findings of a report to acknowledge, a chosen file), or at
//   once on a key (Move to number…: the answering key taken last, no other key or pointer press
//   since), takes no key pressed before it was shown, and holds the answering keys of its first
//   SETTLE_MS in the same way: a key typed ahead, the second press of the button that asked or
//   opened it, never answers a dialog the arbiter has not seen, while a person typing or moving
//   through it once it is there loses nothing;
// - while its answering keys are held the box carries `data-held`, and its buttons look inactive,
//   as a browser's own security delay shows it.
//
// The phrase inspector's own elements (data-l10n-inspector) are let be: they may take the focus
// and the pointer while a dialog is open.
//
// The engines' own modal support is not used: a `dialog` shown modally makes the inspector inert
// and draws it under the dialog's top layer, and neither it nor `inert` on what lies behind keeps
// the focus from falling to the page when the focused control is disabled or the backdrop is
// clicked, which is the part of the rule that needs code.

import { h } from 'preact';
import { useId, useLayoutEffect, useRef } from 'preact/hooks';
import { focusedControl, useKeyboard } from './focus-keeper.js';
import { SAME_PRESS_MS, SETTLE_MS, createKeyClock } from './key-clock.js';
import { edgeTabStop, focusableIn, nearestStop, nextTabStop, placeNear, takeFocus, trailOf } from './stops.js';

export { SETTLE_MS };

/** The attributes of a dialog's confirming button: marked busy while its request is under way (`underWay`). */
export const busyButton = (underWay) => ({ 'aria-disabled': underWay ? 'true' : undefined });

/**
 * Whether a key event is Tab, Shift+Tab included, as the engine gives it: WebKitGTK hands
 * Shift+Tab (the key ISO_Left_Tab) to the page as the key "Unidentified", with the code "Tab" and
 * the key code 9.
 */
export function isTabKey(event) {
  return event.key === 'Tab' || event.code === 'Tab' || event.keyCode === 9;
}

/**
 * Whether `element` can take the focus as the page stands, read without laying the page out (so
 * without letting the engine act on a focused control it has just seen disabled): in the
 * document, enabled, neither hidden nor inert.
 */
function usable(element) {
  return element instanceof HTMLElement && element.isConnected && !element.matches(':disabled') && element.closest('[hidden], [inert]') === null;
}

/** Whether the page itself has the focus: no control has it. */
const onPage = (doc) => focusedControl(doc) === null;

/** Gives `element` of `box` the focus; when it cannot take it after all, the box's first stop or the box does. */
function focusIn(box, element) {
  element.focus();
  if (box.ownerDocument.activeElement !== element) edgeTabStop(box, false).focus();
}

const insideInspector = (node) => node instanceof Element && node.closest('[data-l10n-inspector]') !== null;

/**
 * Waits, after a dialog closed with the keyboard in it, until `target()` can take the focus, and
 * gives it the focus then, provided the page still has it. Any other focus, a pointer press or
 * `stop()` ends the wait; `onEnd()` is told once it has ended. Answers `stop`.
 */
function awaitReturn(doc, target, onEnd) {
  const view = doc.defaultView;
  const observer = new view.MutationObserver(() => attempt());
  let over = false;
  const stop = () => {
    if (over) return;
    over = true;
    observer.disconnect();
    doc.removeEventListener('focusin', stop, true);
    doc.removeEventListener('pointerdown', stop, true);
    onEnd();
  };
  function attempt() {
    if (!onPage(doc)) {
      stop();
      return;
    }
    const element = target();
    if (!usable(element)) return;
    stop();
    takeFocus(element);
  }
  observer.observe(doc.documentElement, { subtree: true, childList: true, attributes: true, attributeFilter: ['disabled', 'hidden', 'inert'] });
  doc.addEventListener('focusin', stop, true);
  doc.addEventListener('pointerdown', stop, true);
  return stop;
}

/**
 * The dialog layer of a document: its open dialogs (the top one last) and the return to an opener
 * that a closed dialog still waits for. Listens to the document only while a dialog is open. It
 * drops keys through the page's key clock (`clock`, key-clock.js). The shell makes one for its
 * page, tells it when a request of the arbiter's begins and ends (`requestBegan()`,
 * `requestEnded()`), and hands it to the dialogs with the keyboard (`useKeyboard()`); a dialog
 * drawn outside the shell makes its own.
 */
export function createDialogLayer(doc, given = null) {
  const view = doc.defaultView;
  const clock = given || createKeyClock(view);
  const frames = [];
  let waiting = null; // {opener, stop}
  let requests = 0; // the arbiter's requests under way
  let answers = 0; // requests answered whose answer the page has not yet drawn
  const top = () => frames[frames.length - 1] || null;

  /**
   * The focus back into `frame`: to the control it was on when that can still take it, else to the
   * nearest stop; to the box while the dialog's request is under way.
   */
  const bringBack = (frame, records) => {
    const { box, inside } = frame;
    if (inside !== box && box.contains(inside) && usable(inside)) focusIn(box, inside);
    else if (frame.hold) box.focus();
    else focusIn(box, nearestStop(box, inside, records));
  };

  /** Brings the focus back into `frame` when the page has it, or a control of the dialog that can no longer have it. */
  const keep = (frame, records) => {
    const active = doc.activeElement;
    if (onPage(doc) || (frame.box.contains(active) && active !== frame.box && !usable(active))) bringBack(frame, records);
  };

  const onFocusIn = (event) => {
    const frame = top();
    const target = event.target;
    if (frame.box.contains(target)) {
      frame.inside = target;
      return;
    }
    if (!(target instanceof view.Element) || insideInspector(target)) return;
    const direction = frame.leaving;
    frame.leaving = null;
    if (direction !== null) {
      edgeTabStop(frame.box, direction === 'backwards').focus();
      return;
    }
    // preact draws the state set before this focus in a microtask queued before this one: a
    // screen that closes its dialog and then focuses the place its action leads to keeps it.
    queueMicrotask(() => {
      if (top() === frame && doc.activeElement === target) bringBack(frame, frame.observer.takeRecords());
    });
  };
  // A blur to nowhere: the control removed, a click on nothing that takes the focus, the window
  // left (which leaves the focus where it was, so nothing is done).
  const onFocusOut = (event) => {
    if (event.relatedTarget !== null) return;
    queueMicrotask(() => {
      const frame = top();
      if (frame) keep(frame, frame.observer.takeRecords());
    });
  };
  const onKeyDown = (event) => {
    const frame = top();
    const target = event.target;
    if (frame.box.contains(target) || insideInspector(target)) return;
    if (isTabKey(event)) {
      event.preventDefault();
      event.stopImmediatePropagation();
      edgeTabStop(frame.box, event.shiftKey).focus();
      return;
    }
    clock.drop(event, 'a dialog: aimed behind it');
    if (event.key === 'Escape') frame.cancel();
    else bringBack(frame, frame.observer.takeRecords());
  };
  // A press on the backdrop or anything else outside the dialog leaves the focus where it is.
  const onMouseDown = (event) => {
    const frame = top();
    if (!frame.box.contains(event.target) && !insideInspector(event.target)) event.preventDefault();
  };

  const listen = (on) => {
    const method = on ? 'addEventListener' : 'removeEventListener';
    doc[method]('focusin', onFocusIn, true);
    doc[method]('focusout', onFocusOut, true);
    view[method]('keydown', onKeyDown, true);
    view[method]('mousedown', onMouseDown, true);
  };

  return {
    /**
     * Opens `frame` ({box, cancel, noted}) on top and moves the focus into it. Its opener is the
     * control that has the focus; with the focus on the page, the one a dialog closed just before
     * was waiting to give it back to, else the one the busy state took it from (`noted()`). A
     * dialog opened while a request of the arbiter's is under way, as the page draws its answer,
     * or at once on an answering key, takes no key pressed before it opened, and holds the
     * answering keys of its first SETTLE_MS.
     */
    open(frame) {
      frame.hold = null;
      frame.opener = onPage(doc) ? (waiting && waiting.opener) || frame.noted() : doc.activeElement;
      if (waiting) waiting.stop();
      frame.leaving = null;
      frame.observer = new view.MutationObserver((records) => {
        if (top() === frame) keep(frame, records);
      });
      frame.observer.observe(frame.box, { subtree: true, childList: true, attributes: true, attributeFilter: ['disabled', 'hidden', 'inert'] });
      // Where the dialog stands, for the keyboard's place once it has closed with neither its
      // opener nor the screen's place to go back to.
      frame.trail = trailOf(frame.box.parentElement || frame.box);
      frames.push(frame);
      if (frames.length === 1) listen(true);
      if (requests > 0 || answers > 0 || clock.answeredBy(SAME_PRESS_MS) !== null) clock.hold({ until: clock.now(), settle: SETTLE_MS, mark: frame.box });
      const { box } = frame;
      frame.inside = box.querySelector('[data-autofocus]') || focusableIn(box)[0] || box;
      focusIn(box, frame.inside);
    },

    /**
     * Marks the request of `frame` under way (`on`) or over. Meanwhile every key is dropped, and
     * the focus stays on its control or the box; once it is over, the box takes the focus from a
     * control the answer disabled, the keys pressed before the answer was shown are dropped as
     * they come, and the answering keys of its first SETTLE_MS are held.
     */
    request(frame, on) {
      if (on) {
        if (!frame.hold) frame.hold = clock.hold({ settle: SETTLE_MS, mark: frame.box });
        frame.box.setAttribute('aria-busy', 'true');
        return;
      }
      if (!frame.hold) return;
      frame.hold.lift();
      frame.hold = null;
      frame.box.removeAttribute('aria-busy');
      const active = doc.activeElement;
      if (frame.box.contains(active) && active !== frame.box && !usable(active)) frame.box.focus();
    },

    /** A request of the arbiter's sent. */
    requestBegan() {
      requests += 1;
    },
    /** A request of the arbiter's answered: a dialog opened as the page draws its answer answers it. */
    requestEnded() {
      requests = Math.max(requests - 1, 0);
      answers += 1;
      view.requestAnimationFrame(() =>
        view.setTimeout(() => {
          answers -= 1;
        }, 0),
      );
    },

    /** Ends the layer's own key clock, when it made one. */
    dispose() {
      if (!given) clock.stop();
    },

    /** Closes `frame`, and gives the keyboard back when it was still in the dialog or on the page (`fallback()`: the screen's place). */
    close(frame, fallback) {
      if (frame.hold) frame.hold.lift();
      frame.hold = null;
      frames.splice(frames.indexOf(frame), 1);
      frame.observer.disconnect();
      if (frames.length === 0) listen(false);
      if (!onPage(doc) && !frame.box.contains(doc.activeElement)) return;
      const target = () => (frame.opener && frame.opener.isConnected ? frame.opener : fallback() || placeNear(frame.trail));
      const element = target();
      if (usable(element) && takeFocus(element)) return;
      if (!element) return;
      if (waiting) waiting.stop();
      const wait = { opener: frame.opener };
      wait.stop = awaitReturn(doc, target, () => {
        if (waiting === wait) waiting = null;
      });
      waiting = wait;
    },
  };
}

/**
 * `returnTo()`, when given, names the element that takes the focus back on closing when the
 * control that opened the dialog is gone. `underWay` is true while the request of the dialog's
 * confirming button is under way; that button is then marked with `busyButton` instead of being
 * disabled, and refuses a press itself.
 */
export function ModalDialog({ heading, testId, wide = false, role = 'dialog', describedBy, onCancel, returnTo, underWay = false, children }) {
  const box = useRef(null);
  const headingId = `modal-heading-${useId()}`;
  const keyboard = useKeyboard();
  const cancel = useRef(onCancel);
  cancel.current = onCancel;
  const back = useRef(returnTo);
  back.current = returnTo;
  const frame = useRef(null);

  // The focus moves in as the dialog is drawn, before it is painted: a key pressed as soon as the
  // dialog shows (Escape, say) reaches it rather than the control that opened it.
  useLayoutEffect(() => {
    const own = keyboard.dialogs ? null : createDialogLayer(box.current.ownerDocument);
    const layer = keyboard.dialogs || own;
    frame.current = {
      box: box.current,
      cancel: () => cancel.current && cancel.current(),
      noted: () => keyboard.noted(),
    };
    frame.current.layer = layer;
    layer.open(frame.current);
    return () => {
      layer.close(frame.current, () => (back.current ? back.current() : null));
      if (own) own.dispose();
    };
  }, []);
  useLayoutEffect(() => {
    frame.current.layer.request(frame.current, underWay);
  }, [underWay]);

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
    const current = frame.current;
    current.leaving = backwards ? 'backwards' : 'forwards';
    window.setTimeout(() => {
      current.leaving = null;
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
