// The published pages' entry, built twice (scripts/pages.mjs): as the page template, which reads
// the record from the publication slot of its own document, and as the preview page, which
// waits for the record from the Publication screen around it and shows each new text afresh.

import { h, render } from 'preact';
import { Publication, Waiting } from './app.js';
import { slotText } from './record.js';
import './style.css';

/* global QUORVANE_PAGES_MODE */
const mode = typeof QUORVANE_PAGES_MODE === 'string' ? QUORVANE_PAGES_MODE : 'file';

const root = document.getElementById('root');
if (!root) throw new Error('index.html has no #root element');

if (mode === 'preview') {
  let last = null;
  let generation = 0;
  render(h(Waiting, null), root);
  window.addEventListener('message', (event) => {
    if (event.origin !== window.location.origin) return;
    const data = event.data;
    if (data === null || typeof data !== 'object' || data.type !== 'quorvane-publication' || typeof data.json !== 'string') return;
    if (data.json === last) return;
    last = data.json;
    const text = data.json;
    generation += 1;
    // A new key starts the application afresh: route and choice are read again.
    render(h(Publication, { key: generation, read: () => text, kind: 'preview' }), root);
  });
  window.parent.postMessage({ type: 'quorvane-preview-ready' }, window.location.origin);
} else {
  render(h(Publication, { read: () => slotText(document), kind: 'file' }), root);
}
