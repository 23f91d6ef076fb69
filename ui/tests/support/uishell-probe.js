// The shell's probe: the dialog frame and the go-there search on a page of their own, driven
// through `window.shellProbe`.

import { h, render } from 'preact';
import { useState } from 'preact/hooks';
import { ModalDialog } from '../../src/shell/dialog.js';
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

window.shellProbe = {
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
