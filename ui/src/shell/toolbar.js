// The document toolbar: open, the recent files, import, and while a tournament is open save,
// save as, export and the document's status text. Every control waits while the page is busy.

import { h } from 'preact';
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
    recentDocuments.length > 0
      ? h(
          'select',
          {
            'data-testid': 'toolbar-recent',
            'aria-label': t('app.toolbar.recent.label'),
            disabled: busy,
            value: '',
            onChange: (event) => {
              const path = event.currentTarget.value;
              event.currentTarget.value = '';
              if (path) onOpenRecent(path);
            },
          },
          h('option', { value: '' }, t('app.toolbar.recent.option')),
          recentDocuments.map((path) => h('option', { key: path, value: path }, path)),
        )
      : null,
    button('toolbar-import', 'app.toolbar.import-trf.button', onImport),
    tournament
      ? [
          button('toolbar-save', 'app.toolbar.save.button', onSave),
          button('toolbar-save-as', 'app.toolbar.save-as.button', onSaveAs),
          button('toolbar-export', 'app.toolbar.export-trf.button', onExport),
          h('span', { class: 'document-status', 'data-testid': 'document-status' }, documentStatus(t, tournament)),
        ]
      : null,
  );
}
