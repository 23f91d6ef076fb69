// The page's entry: builds the localisation runtime over the catalogs the build embedded,
// installs `brenmoorPhrases`, resolves the language and renders the root.

import { h, render } from 'preact';
import { buildRecord, catalogs, registry } from 'l10n:catalogs';
import { installPhrasesObject } from './inspector/window-object.js';
import { createL10n } from './l10n/runtime.js';
import { App } from './shell/app.js';
import './shell/style.css';

const root = document.getElementById('root');
if (!root) throw new Error('index.html has no #root element');
const l10n = createL10n({ catalogs, registry, buildRecord });
installPhrasesObject(window, l10n);
l10n.startLanguage(null, navigator.languages);
render(h(App, { l10n }), root);
