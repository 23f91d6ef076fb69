// The language selector of the header: nothing while the interface offers one language; else the
// automatic choice and one option per offered language. A choice takes effect at once and is
// handed to the shell, which saves it.

import { h } from 'preact';
import { useLanguage, useTexts } from '../l10n/texts.js';

export function LanguageSelector({ onChoose }) {
  const l10n = useLanguage();
  const { t } = useTexts('app');
  const languages = l10n.languagesOf('app');
  if (languages.length <= 1) return null;
  const choice = l10n.languageState().choice;
  const value = languages.some((language) => language.tag === choice) ? choice : '';
  return h(
    'label',
    { class: 'language-choice' },
    t('app.language.label'),
    ' ',
    h(
      'select',
      {
        'data-testid': 'language-select',
        value,
        onChange: (event) => {
          const tag = event.currentTarget.value || null;
          l10n.chooseLanguage(tag);
          onChoose(tag);
        },
      },
      h('option', { value: '' }, t('app.language.automatic.option')),
      languages.map((language) =>
        h('option', { key: language.tag, value: language.tag, lang: language.tag, dir: language.direction }, language.nativeName),
      ),
    ),
  );
}
