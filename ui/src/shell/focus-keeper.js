// The keyboard's place through a busy spell. While a command runs under the shell's busy flag (the
// autosave among them) the action buttons are disabled, and a focused control that is disabled
// loses the focus to the page, where the next keys would do nothing: an Enter meant for a Save
// button would be lost. The keeper holds the place instead:
//
// - it notes the control that has the focus when a spell begins (and any control the focus moves
//   to during it; a pointer press elsewhere lets go);
// - it holds the keys typed while the focus is away from every control, and an Enter typed into
//   a text field while the spell blocks what Enter would do there (a form whose submit button is
//   disabled, a field that saves on Enter only when the page is idle); once keys are held, the
//   later ones wait behind them, so the order stays as typed;
// - when the spell is over and the page has drawn itself, it gives the focus back to that control
//   unless the page has put it somewhere on purpose meanwhile (to the error banner when the
//   control is gone and the spell was refused), then carries out the held keys one
//   by one on the focused control, letting the page settle between two of them; a key that starts
//   another spell leaves the rest held until that one is over too.
//
// Carrying out a key: the page's own handlers see it first as a keydown; unless one of them
// prevents it, the keeper does what the browser would have done for the keys that act on the
// page's controls: Enter and Space press a button, Enter submits the form of a field, Tab and
// Shift+Tab move the focus, a character is typed into a field or chooses an option of a choice
// by its first letter, the arrows step through a choice's options.

const MODIFIER_KEYS = new Set(['Shift', 'Control', 'Alt', 'Meta', 'AltGraph', 'CapsLock', 'NumLock', 'ScrollLock', 'Fn', 'Dead', 'Unidentified']);

const FOCUSABLE = [
  'button:not([disabled])',
  'input:not([disabled]):not([type="hidden"])',
  'select:not([disabled])',
  'textarea:not([disabled])',
  'summary',
  'a[href]',
  '[tabindex]',
].join(',');

// The fields whose text a held character is typed into (those that have a selection).
const TEXT_INPUTS = new Set(['text', 'search', 'url', 'tel', 'password']);

/** The element that has the focus, or null when the page itself has it. */
function focusedControl(doc) {
  const active = doc.activeElement;
  return active && active !== doc.body && active !== doc.documentElement ? active : null;
}

const usable = (element) => element !== null && element.isConnected && !element.matches(':disabled');

const isTextField = (element) =>
  element.tagName === 'TEXTAREA' || (element.tagName === 'INPUT' && TEXT_INPUTS.has(element.type));

/** What Enter presses: buttons, disclosure summaries and links. */
const pressedByEnter = (element) =>
  element.tagName === 'BUTTON' ||
  element.tagName === 'SUMMARY' ||
  (element.tagName === 'A' && element.hasAttribute('href')) ||
  (element.tagName === 'INPUT' && ['button', 'submit', 'reset'].includes(element.type));

/** What Space presses: the same, and check boxes and radio buttons. */
const pressedBySpace = (element) =>
  (pressedByEnter(element) && element.tagName !== 'A') ||
  (element.tagName === 'INPUT' && ['checkbox', 'radio'].includes(element.type));

/** A key that the spell would swallow although the focus stays: Enter in a text field. */
const blockedByBusy = (event, element) => event.key === 'Enter' && element.tagName === 'INPUT' && isTextField(element);

/** The elements that Tab visits, in document order, inside the open dialog when there is one. */
function tabOrder(doc, from) {
  const scope = from.closest('[aria-modal="true"]') || doc;
  return Array.from(scope.querySelectorAll(FOCUSABLE)).filter(
    (element) => element.tabIndex >= 0 && element.getClientRects().length > 0 && !element.closest('[inert]'),
  );
}

function moveFocus(doc, from, backwards) {
  const order = tabOrder(doc, from);
  if (order.length === 0) return;
  const at = order.indexOf(from);
  const next = at < 0 ? 0 : (at + (backwards ? order.length - 1 : 1)) % order.length;
  order[next].focus();
}

/** Enter in a field submits its form through the form's first submit button, when that is enabled. */
function submitForm(field) {
  const form = field.form;
  if (!form) return;
  const submitter = Array.from(form.elements).find((element) => element.type === 'submit');
  if (submitter && !submitter.disabled) form.requestSubmit(submitter);
}

function typeInto(field, text, win) {
  const start = field.selectionStart ?? field.value.length;
  const end = field.selectionEnd ?? start;
  field.setRangeText(text, start, end, 'end');
  field.dispatchEvent(new win.InputEvent('input', { bubbles: true, data: text, inputType: 'insertText' }));
}

function choose(select, index, win) {
  if (index < 0 || index === select.selectedIndex) return;
  select.selectedIndex = index;
  select.dispatchEvent(new win.Event('input', { bubbles: true }));
  select.dispatchEvent(new win.Event('change', { bubbles: true }));
}

/** The option a key chooses in a choice: the next by the arrows, the next with that first letter. */
function optionFor(select, key) {
  const options = Array.from(select.options);
  const enabled = (index) => !options[index].disabled;
  const from = select.selectedIndex;
  if (key === 'ArrowDown' || key === 'ArrowUp') {
    const step = key === 'ArrowDown' ? 1 : -1;
    for (let index = from + step; index >= 0 && index < options.length; index += step) if (enabled(index)) return index;
    return -1;
  }
  const letter = key.toLocaleLowerCase();
  for (let offset = 1; offset <= options.length; offset += 1) {
    const index = (from + offset) % options.length;
    if (enabled(index) && options[index].text.trim().toLocaleLowerCase().startsWith(letter)) return index;
  }
  return -1;
}

function carryOut(doc, win, element, key) {
  const event = new win.KeyboardEvent('keydown', { ...key, bubbles: true, cancelable: true });
  if (!element.dispatchEvent(event)) return;
  const printable = key.key.length === 1 && !key.altKey;
  if (key.key === 'Tab') moveFocus(doc, element, key.shiftKey);
  else if ((key.key === 'Enter' && pressedByEnter(element)) || (key.key === ' ' && pressedBySpace(element))) element.click();
  else if (key.key === 'Enter' && element.tagName === 'INPUT' && isTextField(element)) submitForm(element);
  else if (printable && isTextField(element)) typeInto(element, key.key, win);
  else if (element.tagName === 'SELECT' && (printable || key.key === 'ArrowDown' || key.key === 'ArrowUp')) choose(element, optionFor(element, key.key), win);
}

/**
 * The keeper of one page. `isBusy()` tells whether a spell is under way; `lost()` names the
 * element to take the focus when the control that had it is gone (null: none). The shell calls
 * `begin()` as a spell begins and `end()` after it has drawn the page idle again.
 */
export function createFocusKeeper({ isBusy, lost = () => null, doc = document, win = window }) {
  let holding = false; // from the beginning of a spell until its held keys are carried out
  let place = null; // the control to give the focus back to
  const keys = [];
  let scheduled = false;

  const onKeyDown = (event) => {
    if (!holding || !event.isTrusted || event.isComposing || event.ctrlKey || event.metaKey || MODIFIER_KEYS.has(event.key)) return;
    const focused = focusedControl(doc);
    if (keys.length === 0 && focused !== null && !(isBusy() && blockedByBusy(event, focused))) return;
    event.preventDefault();
    event.stopImmediatePropagation();
    const { key, code, shiftKey, altKey } = event;
    keys.push({ key, code, shiftKey, altKey });
  };
  const onFocusIn = (event) => {
    if (holding && event.target instanceof win.Element) place = event.target;
  };
  const onPointerDown = () => {
    place = null;
  };

  const listen = (on) => {
    const method = on ? 'addEventListener' : 'removeEventListener';
    win[method]('keydown', onKeyDown, true);
    win[method]('focusin', onFocusIn, true);
    win[method]('pointerdown', onPointerDown, true);
  };

  /** After the page has drawn a frame and run what it does after drawing. */
  const afterSettling = (then) => {
    win.requestAnimationFrame(() => win.setTimeout(then, 0));
  };

  const finish = () => {
    scheduled = false;
    if (!holding || isBusy()) return;
    if (focusedControl(doc) === null) {
      const back = usable(place) ? place : lost();
      if (back) back.focus();
    }
    if (keys.length === 0) {
      holding = false;
      place = null;
      listen(false);
      return;
    }
    // With nothing focused the page takes the key, as it would have: Tab then enters the page.
    carryOut(doc, win, focusedControl(doc) ?? doc.body, keys.shift());
    scheduled = true;
    afterSettling(finish);
  };

  return {
    begin() {
      const focused = focusedControl(doc);
      if (focused !== null) place = focused;
      if (!holding) {
        holding = true;
        listen(true);
      }
    },
    end() {
      if (!holding || scheduled) return;
      scheduled = true;
      afterSettling(finish);
    },
  };
}
