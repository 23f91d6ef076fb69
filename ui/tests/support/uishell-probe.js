// The shell's probe: the dialog frame, the go-there search and the focus keeper on a page of their
// own, driven through `window.shellProbe`.

import { h, render } from 'preact';
import { useEffect, useMemo, useRef, useState } from 'preact/hooks';
import { ModalDialog } from '../../src/shell/dialog.js';
import { createFocusKeeper } from '../../src/shell/focus-keeper.js';
import { byTestId, seekElement } from '../../src/shell/go-there.js';

function Harness({ autofocus }) {
  const [open, setOpen] = useState(false);
  const [cancelled, setCancelled] = useState(0);
  return h(
    'div',
    null,
    h('button', { id: 'opener', onClick: () => setOpen(true) }, 'Open'),
    h('output', { id: 'cancelled' }, String(cancelled)),
    open
      ? h(
          ModalDialog,
          {
            heading: 'Move',
            testId: 'probe-dialog',
            describedBy: 'probe-text',
            onCancel: () => {
              setCancelled((n) => n + 1);
              setOpen(false);
            },
          },
          h('p', { id: 'probe-text' }, 'Text'),
          h('button', { id: 'first', disabled: false }, 'First'),
          h('input', { id: 'middle', 'data-autofocus': autofocus ? '' : undefined }),
          h('button', { id: 'disabled', disabled: true }, 'Disabled'),
          h('button', { id: 'last' }, 'Last'),
        )
      : null,
  );
}

/**
 * A heading, a form (a field and its submit button), a button and a choice, the buttons disabled
 * while busy, as the screens draw them; the keeper wired as the shell wires it (the heading as
 * the screen's). `spell(true, {drop, after})` begins a spell, with the Save button taken away
 * (`drop`: true; "all": every control) and the place named for the end of the action: "choice" or
 * "gone" (an element that is not there). What the controls do is written to `#done`, joined by "|".
 */
function KeeperHarness() {
  const [busy, setBusy] = useState(false);
  const [saveShown, setSaveShown] = useState(true);
  const [othersShown, setOthersShown] = useState(true);
  const [name, setName] = useState('');
  const [choice, setChoice] = useState('a');
  const [done, setDone] = useState([]);
  const spells = useRef(0);
  const keeper = useMemo(() => createFocusKeeper({ isBusy: () => spells.current > 0, home: () => document.getElementById('heading') }), []);
  window.shellProbe.spell = (on, { drop = false, after = null } = {}) => {
    spells.current += on ? 1 : -1;
    if (on) keeper.begin();
    else if (spells.current === 0) keeper.answered();
    if (after) keeper.after(() => document.getElementById(after));
    if (drop) setSaveShown(false);
    if (drop === 'all') setOthersShown(false);
    setBusy(spells.current > 0);
  };
  useEffect(() => {
    if (!busy) keeper.end();
  }, [busy]);
  const note = (what) => setDone((list) => [...list, what]);
  return h(
    'div',
    null,
    h('h2', { id: 'heading', tabIndex: -1 }, 'Probe'),
    othersShown && h(
      'form',
      { onSubmit: (event) => { event.preventDefault(); note(`submit ${name}`); } },
      h('input', { id: 'field', value: name, onInput: (event) => setName(event.currentTarget.value) }),
      h('button', { id: 'submit', type: 'submit', disabled: busy }, 'Add'),
    ),
    saveShown && h('button', { id: 'save', type: 'button', disabled: busy, onClick: () => note('save') }, 'Save'),
    othersShown && h(
      'select',
      { id: 'choice', value: choice, onChange: (event) => { setChoice(event.currentTarget.value); note(`choose ${event.currentTarget.value}`); } },
      h('option', { value: 'a' }, 'Alpha'),
      h('option', { value: 'b' }, 'Bravo'),
      h('option', { value: 'c' }, 'Charlie'),
    ),
    h('output', { id: 'done' }, done.join('|')),
  );
}

window.shellProbe = {
  keeper() {
    render(null, document.getElementById('root'));
    render(h(KeeperHarness), document.getElementById('root'));
  },
  dialog(autofocus) {
    render(null, document.getElementById('root'));
    render(h(Harness, { autofocus }), document.getElementById('root'));
  },
  /** Seeks the test id; answers {found, frames} once done. */
  seek(testId, limit) {
    let frames = 0;
    const counting = {
      requestAnimationFrame: (callback) => window.requestAnimationFrame(() => {
        frames += 1;
        callback();
      }),
      cancelAnimationFrame: (handle) => window.cancelAnimationFrame(handle),
    };
    return new Promise((resolve) => {
      seekElement(() => byTestId(testId), { limit, frames: counting, onDone: (found) => resolve({ found, frames, focused: document.activeElement?.dataset?.testid ?? null }) });
    });
  },
};
