// The Help screen: fourteen articles on running a tournament with the application, all from the
// help catalog, which may be in another language than the screens (a note then says so).

import { h } from 'preact';
import { useLanguage, useTexts } from '../../l10n/texts.js';

const DOCUMENT_EXTENSION = '.brenmoor';
const INSPECTOR_SHORTCUT = 'Ctrl+Alt+I';

// Each article: its heading and its paragraphs, in order. A paragraph is a phrase id, or
// {id, args, markup} when it takes arguments or carries markup; `list` items form an ordered list.
const ARTICLES = [
  {
    heading: 'help.start.heading',
    list: ['help.start.create.paragraph', 'help.start.pair.paragraph', 'help.start.save.paragraph', 'help.start.print.paragraph'],
  },
  { heading: 'help.tournament.heading', paragraphs: ['help.tournament.paragraph'] },
  {
    heading: 'help.participants.heading',
    paragraphs: [
      'help.participants.names.paragraph', 'help.participants.ratings.paragraph',
      'help.participants.title.paragraph', 'help.participants.notices.paragraph',
    ],
  },
  {
    heading: 'help.import.heading',
    paragraphs: [
      'help.import.file.paragraph', 'help.import.columns.paragraph', 'help.import.encoding.paragraph',
      'help.import.preview.paragraph', 'help.import.numbering.paragraph',
    ],
  },
  {
    heading: 'help.starting-list.heading',
    paragraphs: [
      'help.starting-list.numbers.paragraph', 'help.starting-list.moving.paragraph', 'help.starting-list.sorting.paragraph',
      'help.starting-list.order.paragraph', 'help.starting-list.rounds.paragraph',
    ],
  },
  { heading: 'help.rounds.heading', paragraphs: ['help.rounds.paragraph'] },
  { heading: 'help.missing-results.heading', paragraphs: ['help.missing-results.paragraph'] },
  {
    heading: 'help.standings.heading',
    paragraphs: [
      'help.standings.order.paragraph', 'help.standings.composing.paragraph', 'help.standings.started.paragraph',
      'help.standings.unrated.paragraph', 'help.standings.view.paragraph', 'help.standings.ties.paragraph',
      'help.standings.print.paragraph',
    ],
  },
  {
    heading: 'help.report.heading',
    className: 'report-help',
    paragraphs: [
      'help.report.what.paragraph', 'help.report.deadlines.paragraph', 'help.report.inputs.paragraph',
      'help.report.check.paragraph', 'help.report.findings.paragraph', 'help.report.file.paragraph',
      'help.report.acknowledge.paragraph', 'help.report.summary.paragraph', 'help.report.claims.paragraph',
    ],
  },
  {
    heading: 'help.files.heading',
    paragraphs: [{ id: 'help.files.formats.paragraph', args: { extension: DOCUMENT_EXTENSION }, markup: true }],
  },
  { heading: 'help.print.heading', paragraphs: ['help.print.paragraph'] },
  { heading: 'help.publish.heading', paragraphs: ['help.publish.choice.paragraph', 'help.publish.export.paragraph'] },
  {
    heading: 'help.language.heading',
    paragraphs: ['help.language.choose.paragraph', 'help.language.print.paragraph', 'help.language.help.paragraph'],
  },
  {
    heading: 'help.texts.heading',
    paragraphs: [
      'help.texts.about.paragraph',
      { id: 'help.texts.switch.paragraph', args: { shortcut: INSPECTOR_SHORTCUT } },
      'help.texts.hover.paragraph',
      'help.texts.copy.paragraph',
      { id: 'help.texts.correct.paragraph', markup: true },
    ],
  },
];

export function HelpScreen() {
  const l10n = useLanguage();
  const help = useTexts('help');
  const app = useTexts('app');
  const helpLanguage = l10n.languageInfo(l10n.languageOf('help'));
  const ui = l10n.languageInfo(l10n.interfaceLanguage());

  const paragraph = (item) => {
    const { id, args, markup } = typeof item === 'string' ? { id: item } : item;
    return h('p', { key: id }, markup ? h(help.Phrase, { id, args }) : help.t(id, args));
  };

  return h(
    'section',
    { class: 'help', 'aria-labelledby': 'help-heading', lang: helpLanguage.tag, dir: helpLanguage.direction },
    l10n.helpFallsBack() &&
      h(
        'p',
        { class: 'language-note', 'data-testid': 'help-language-note', lang: ui.tag, dir: ui.direction },
        app.t('app.language.help-english.message', { language: ui.nativeName }),
      ),
    h('h2', { id: 'help-heading' }, help.t('help.page.heading')),
    ARTICLES.map((article) =>
      h(
        'article',
        { key: article.heading, class: article.className },
        h('h3', null, help.t(article.heading)),
        article.list
          ? h('ol', null, article.list.map((id) => h('li', { key: id }, h(help.Phrase, { id }))))
          : article.paragraphs.map(paragraph),
      ),
    ),
  );
}
