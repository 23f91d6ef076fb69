// The phrase inspector on screen: Ctrl+Alt+I switches it on and off; while on, the page's texts
// carry their phrase marks, pointing at a text outlines it and labels it with the phrase's id
// and provenance, and Shift+click copies the id instead of pressing what was clicked.

import { h } from 'preact';
import { createPortal } from 'preact/compat';
import { useEffect, useLayoutEffect, useRef, useState } from 'preact/hooks';
import { useL10n, useTexts } from '../l10n/texts.js';
import { copyText } from './clipboard.js';
import { insideInspector, phrasesAt } from './lookup.js';

export const SHORTCUT = 'Ctrl+Alt+I';

/** Whether a key event is the inspector's shortcut: Ctrl+Alt+I without Shift and Meta. */
export function isShortcut(event) {
  return event.code === 'KeyI' && event.ctrlKey && event.altKey && !event.shiftKey && !event.metaKey;
}

/** The component the root renders once after the main area; it draws nothing while off. */
export function Inspector() {
  const [shown, setShown] = useState(false);
  useEffect(() => {
    const onKey = (event) => {
      if (!isShortcut(event)) return;
      event.preventDefault();
      setShown((on) => !on);
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, []);
  return shown ? h(InspectorOverlay, null) : null;
}

function useInspectorRoot() {
  const [root] = useState(() => {
    const element = document.createElement('div');
    element.setAttribute('data-l10n-inspector', 'root');
    return element;
  });
  useLayoutEffect(() => {
    document.body.appendChild(root);
    return () => root.remove();
  }, [root]);
  return root;
}

function InspectorOverlay() {
  const l10n = useL10n();
  const root = useInspectorRoot();
  const { t } = useTexts('app');
  const [found, setFound] = useState(null); // {ids, exact, rect}
  const [copy, setCopy] = useState(null); // null, {copied: ids} or 'failed'
  const lastTarget = useRef(null);

  useEffect(() => l10n.inspectorMode.enter(), [l10n]);

  useEffect(() => {
    const point = (event) => {
      const target = event.target;
      if (!(target instanceof Element) || insideInspector(target) || target === lastTarget.current) return;
      lastTarget.current = target;
      const { ids, exact } = phrasesAt(target, l10n.phraseIndex);
      if (!ids.length) {
        setFound(null);
        return;
      }
      const rect = target.getBoundingClientRect();
      setFound((previous) =>
        previous && previous.ids.join('\n') === ids.join('\n') && previous.rect.top === rect.top && previous.rect.left === rect.left
          ? previous
          : { ids, exact, rect },
      );
      setCopy(null);
    };
    const leave = (event) => {
      if (event.relatedTarget) return;
      lastTarget.current = null;
      setFound(null);
    };
    const shiftClick = (event) => {
      const target = event.target;
      if (!event.shiftKey || !(target instanceof Element) || insideInspector(target)) return;
      const { ids } = phrasesAt(target, l10n.phraseIndex);
      if (!ids.length) return;
      event.preventDefault();
      event.stopPropagation();
      if (event.type !== 'click') return;
      copyText(ids.join('\n')).then((copied) => setCopy(copied ? { copied: ids } : 'failed'));
    };
    const pointing = ['mouseover', 'mousemove', 'focusin'];
    for (const type of pointing) document.addEventListener(type, point);
    document.addEventListener('mouseout', leave);
    document.addEventListener('mousedown', shiftClick, true);
    document.addEventListener('click', shiftClick, true);
    return () => {
      for (const type of pointing) document.removeEventListener(type, point);
      document.removeEventListener('mouseout', leave);
      document.removeEventListener('mousedown', shiftClick, true);
      document.removeEventListener('click', shiftClick, true);
    };
  }, [l10n]);

  return createPortal(
    [
      found && h(Outline, { rect: found.rect }),
      found && h(Label, { found, copy, t, l10n }),
      h('p', { class: 'inspector-badge' }, t('app.inspector.badge.message', { shortcut: SHORTCUT })),
    ],
    root,
  );
}

function Outline({ rect }) {
  const ref = useRef(null);
  useLayoutEffect(() => {
    const style = ref.current.style;
    style.top = `${rect.top}px`;
    style.left = `${rect.left}px`;
    style.width = `${rect.width}px`;
    style.height = `${rect.height}px`;
  }, [rect]);
  return h('div', { class: 'inspector-outline', 'aria-hidden': 'true', ref });
}

function Label({ found, copy, t, l10n }) {
  const ref = useRef(null);
  // Measured hidden first, then placed below the text when it fits, else above it, and kept
  // inside the window's width.
  useLayoutEffect(() => {
    const label = ref.current;
    label.style.visibility = 'hidden';
    label.style.top = '0px';
    label.style.left = '0px';
    const { width, height } = label.getBoundingClientRect();
    const { rect } = found;
    const top = rect.bottom + height <= window.innerHeight ? rect.bottom : Math.max(0, rect.top - height);
    const left = Math.max(0, Math.min(rect.left, window.innerWidth - width));
    label.style.top = `${top}px`;
    label.style.left = `${left}px`;
    label.style.visibility = 'visible';
  });
  const hint =
    copy === null
      ? t('app.inspector.hint.message')
      : copy === 'failed'
        ? t('app.inspector.copy-failed.message')
        : t('app.inspector.copied.message', { id: copy.copied.join(', ') });
  return h(
    'div',
    { class: 'inspector-label', role: 'status', ref },
    !found.exact && found.ids.length > 1 && h('p', null, t('app.inspector.several.message')),
    h(
      'ul',
      null,
      found.ids.map((id) => {
        const origin = l10n.provenance(id);
        return h(
          'li',
          { key: id },
          h('code', null, id),
          origin && [
            ' ',
            h(
              'span',
              { class: 'inspector-origin', 'data-origin': origin.origin, 'data-state': origin.state },
              t('app.inspector.provenance.message', { state: origin.state, origin: l10n.languageInfo(origin.origin).nativeName }),
            ),
          ],
        );
      }),
    ),
    h('p', { class: 'inspector-hint' }, hint),
  );
}
