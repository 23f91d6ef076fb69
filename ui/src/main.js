// The page's entry: builds the localisation runtime over the catalogs the build embedded,
// installs `brenmoorPhrases`, loads the saved interface language, creates the command clients
// and renders the root.

import { h, render } from 'preact';
import { buildRecord, catalogs, registry } from 'l10n:catalogs';
import { installPhrasesObject } from './inspector/window-object.js';
import { createL10n } from './l10n/runtime.js';
import { App } from './shell/app.js';
import { CommandClient, InterfaceSettingsClient, dialogLabels } from './shell/client.js';
import './shell/style.css';

async function start() {
  const root = document.getElementById('root');
  if (!root) throw new Error('index.html has no #root element');
  const l10n = createL10n({ catalogs, registry, buildRecord });
  installPhrasesObject(window, l10n);
  const settings = new InterfaceSettingsClient();
  const saved = await settings.load();
  l10n.startLanguage(saved.language, navigator.languages);
  // The dialog labels are built afresh for each dialog, in the language of that moment.
  const bridge = new CommandClient(() => dialogLabels(l10n.surfaceTexts('app').t));
  render(h(App, { l10n, bridge, settings }), root);
}

start();
