// The root of the page: the header with the navigation, the main area with the current screen,
// and the phrase inspector. It re-renders on every change of language or inspector mode, so
// that every text follows.

import { h } from 'preact';
import { useEffect, useReducer } from 'preact/hooks';
import { Inspector } from '../inspector/inspector.js';
import { L10nContext, useTexts } from '../l10n/texts.js';
import { HelpScreen } from '../screens/help/help.js';

const SCREENS = [{ key: 'help', label: 'app.nav.help.label', Screen: HelpScreen }];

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
  return h(L10nContext.Provider, { value: l10n }, h(Frame, null));
}

function Frame() {
  const { t } = useTexts('app');
  const current = SCREENS[0];
  return [
    h(
      'header',
      { class: 'app-header' },
      h('h1', { class: 'product' }, t('app.nav.product.heading')),
      h(
        'nav',
        { 'aria-label': t('app.nav.main.label') },
        SCREENS.map((screen) =>
          h('button', { key: screen.key, type: 'button', 'aria-current': screen === current ? 'page' : undefined }, t(screen.label)),
        ),
      ),
    ),
    h('main', { class: 'app-main' }, h(current.Screen, null)),
    h(Inspector, null),
  ];
}
