// The root of the page: the header with the navigation and the engine status line, the main area
// with the current screen, and the phrase inspector. It re-renders on every change of language or
// inspector mode, so that every text follows. When first shown it asks the native side for the
// engine information and then for the open tournament.

import { h } from 'preact';
import { useEffect, useReducer, useState } from 'preact/hooks';
import { Inspector } from '../inspector/inspector.js';
import { L10nContext, useTexts } from '../l10n/texts.js';
import { HelpScreen } from '../screens/help/help.js';
import { TournamentScreen } from '../screens/tournament/tournament.js';
import { desktopChannel, invoke } from './channel.js';

const SCREENS = [
  { key: 'tournament', label: 'app.nav.tournament.label', Screen: TournamentScreen },
  { key: 'help', label: 'app.nav.help.label', Screen: HelpScreen },
];

export function App({ l10n }) {
  const [, rerender] = useReducer((n) => n + 1, 0);
  useEffect(() => {
    const unsubscribeLanguage = l10n.subscribe(rerender);
    const unsubscribeMode = l10n.inspectorMode.subscribe(rerender);
    return () => {
      unsubscribeLanguage();
      unsubscribeMode();
    };
  }, [l10n]);
  const language = l10n.interfaceLanguage();
  useEffect(() => {
    document.documentElement.lang = language;
    document.documentElement.dir = l10n.languageInfo(language).direction;
  }, [l10n, language]);
  useEffect(() => cancelFileDrops(window), []);
  return h(L10nContext.Provider, { value: l10n }, h(Frame, null));
}

/** Files dropped anywhere on the window never make the web view open them. */
function cancelFileDrops(win) {
  const cancel = (event) => {
    if (event.dataTransfer && Array.from(event.dataTransfer.types || []).includes('Files')) event.preventDefault();
  };
  win.addEventListener('dragover', cancel);
  win.addEventListener('drop', cancel);
  return () => {
    win.removeEventListener('dragover', cancel);
    win.removeEventListener('drop', cancel);
  };
}

function Frame() {
  const { t } = useTexts('app');
  const [current, setCurrent] = useState(SCREENS.find((screen) => screen.key === 'help'));
  const [engine, setEngine] = useState(null);
  const [tournament, setTournament] = useState(null);
  useEffect(() => {
    if (!desktopChannel()) return;
    let live = true;
    (async () => {
      const info = await invoke('engine_info');
      if (!live) return;
      setEngine(info);
      const view = await invoke('tournament');
      if (live) setTournament(view);
    })().catch(() => {});
    return () => {
      live = false;
    };
  }, []);
  return [
    h(
      'header',
      { class: 'app-header' },
      h('h1', { class: 'product' }, t('app.nav.product.heading')),
      h(
        'nav',
        { 'aria-label': t('app.nav.main.label') },
        SCREENS.map((screen) =>
          h(
            'button',
            {
              key: screen.key,
              type: 'button',
              'aria-current': screen === current ? 'page' : undefined,
              onClick: () => setCurrent(screen),
            },
            t(screen.label),
          ),
        ),
      ),
      h(
        'span',
        { class: 'engine-status', 'data-testid': 'engine-status', 'data-engine': engine ? engine.kind : 'loading' },
        t(engine ? 'app.engine.native.message' : 'app.engine.connecting.message'),
      ),
    ),
    h('main', { class: 'app-main' }, h(current.Screen, { tournament })),
    h(Inspector, null),
  ];
}
