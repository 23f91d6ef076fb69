// The document toolbar: open, the recent files, import, and while a tournament is open save,
// save as, export and the document's status text. Every control waits while the page is busy.

import { h } from 'preact';
import { useRef, useState } from 'preact/hooks';
import { useTexts } from '../l10n/texts.js';

/** The status text of the open tournament's document. */
export function documentStatus(t, tournament) {
  const path = tournament.documentPath;
  const unsaved = tournament.unsavedChanges === true;
  if (path === null || path === undefined) return t(unsaved ? 'app.toolbar.unsaved.message' : 'app.toolbar.saved.message');
  return unsaved ? t('app.toolbar.file-unsaved.message', { file: path }) : path;
}

export function DocumentToolbar({ busy, tournament, recentDocuments, onOpen, onOpenRecent, onImport, onSave, onSaveAs, onExport }) {
  const { t } = useTexts('app');
  const button = (testId, label, onClick) =>
    h('button', { type: 'button', 'data-testid': testId, disabled: busy, onClick }, t(label));
  return h(
    'div',
    { class: 'document-toolbar', 'data-testid': 'document-toolbar' },
    button('toolbar-open', 'app.toolbar.open.button', onOpen),
    recentDocuments.length > 0 ? h(RecentFiles, { busy, recentDocuments, onOpenRecent }) : null,
    button('toolbar-import', 'app.toolbar.import-trf.button', onImport),
    tournament
      ? [
          button('toolbar-save', 'app.toolbar.save.button', onSave),
          button('toolbar-save-as', 'app.toolbar.save-as.button', onSaveAs),
          button('toolbar-export', 'app.toolbar.export-trf.button', onExport),
          // The status takes the room of its longer text, saved or unsaved, so that the header
          // keeps its lines as the document is changed and saved (the page below it would jump).
          h(
            'span',
            { class: 'document-status' },
            h('span', { 'data-testid': 'document-status' }, documentStatus(t, tournament)),
            h('span', { class: 'document-status-room', 'aria-hidden': 'true' }, documentStatus(t, { ...tournament, unsavedChanges: tournament.unsavedChanges !== true })),
          ),
        ]
      : null,
  );
}

/**
 * The recent files. The arrow keys only browse the list (a closed list changes its value with
 * them); Enter opens the entry shown, and an entry chosen with the pointer opens at once. The list
 * shows its first entry again once a file is opened or the keyboard leaves it.
 */
function RecentFiles({ busy, recentDocuments, onOpenRecent }) {
  const { t } = useTexts('app');
  const [shown, setShown] = useState('');
  const byPointer = useRef(false);
  const open = (path) => {
    setShown('');
    if (path) onOpenRecent(path);
  };
  return h(
    'select',
    {
      'data-testid': 'toolbar-recent',
      'aria-label': t('app.toolbar.recent.label'),
      disabled: busy,
      value: shown,
      onPointerDown: () => {
        byPointer.current = true;
      },
      onKeyDown: (event) => {
        byPointer.current = false;
        if (event.key !== 'Enter') return;
        // Also keeps WebKitGTK from opening the list's menu on Enter.
        event.preventDefault();
        open(event.currentTarget.value);
      },
      onChange: (event) => {
        const path = event.currentTarget.value;
        if (byPointer.current) open(path);
        else setShown(path);
      },
      onBlur: () => setShown(''),
    },
    h('option', { value: '' }, t('app.toolbar.recent.option')),
    recentDocuments.map((path) => h('option', { key: path, value: path }, path)),
  );
}
