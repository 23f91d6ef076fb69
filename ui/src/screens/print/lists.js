// The five printed lists. Every text comes from the `print` surface (`t`), in the printout's
// language, except the few interface phrases the report summary quotes (`app`).

import { h } from 'preact';
import { descriptorName, rankCell, valueCell } from '../standings/descriptors.js';
import { CLASSES, CLASS_KEYS, byClass, concernsText, findingText } from '../report/findings.js';

/** The tournament's name (or "Untitled tournament") and its place, above every list. */
function ListHeading({ t, tournament }) {
  const info = tournament.info || {};
  return h(
    'div',
    { class: 'printable-heading', 'data-testid': 'printable-heading' },
    h('h3', null, info.name ? info.name : t('print.list.untitled.heading')),
    info.place ? h('p', { class: 'printable-place' }, info.place) : null,
  );
}

/** Exact points text ("3", "1/2") as a fraction, or null when it is not one. */
export function pointsOf(text) {
  const match = /^(\d+)(?:\/(\d+))?$/.exec(String(text));
  if (!match) return null;
  const numerator = Number(match[1]);
  const denominator = match[2] === undefined ? 1 : Number(match[2]);
  return denominator > 0 ? { numerator, denominator } : null;
}

// The note after a result that was not played over the board, as the published pages write it:
// White's realization, or Black's when White's needs none.
const RESULT_NOTES = {
  forfeitWin: 'print.list.note-forfeit-win.cell',
  forfeitLoss: 'print.list.note-forfeit-loss.cell',
  withdrew: 'print.list.note-withdrew.cell',
  unplayed: 'print.list.note-unplayed.cell',
};

function resultNote(t, game) {
  for (const outcome of [game.whiteResult, game.blackResult]) {
    if (RESULT_NOTES[outcome.realization]) return t(RESULT_NOTES[outcome.realization]);
  }
  return null;
}

function scoreOf(t, game) {
  if (game.state !== 'completed' || !game.whiteResult || !game.blackResult) return t('print.list.empty.cell');
  const white = pointsOf(game.whiteResult.points);
  const black = pointsOf(game.blackResult.points);
  if (!white || !black) return t('print.list.empty.cell');
  const note = resultNote(t, game);
  return note === null ? t('print.list.score.cell', { white, black }) : t('print.list.score-note.cell', { white, black, note });
}

const UNPAIRED_KINDS = {
  pairingAllocatedBye: 'print.unpaired.kind-bye.cell',
  requestedBye: 'print.unpaired.kind-requested-bye.cell',
  absence: 'print.unpaired.kind-absence.cell',
  notYetEntered: 'print.unpaired.kind-not-yet-entered.cell',
  withdrawn: 'print.unpaired.kind-withdrawn.cell',
};

/** The participants without a game in the round, with why and the points it gave them. */
function UnpairedTable({ t, round, unpaired, side }) {
  if (unpaired.length === 0) return null;
  return h(
    'table',
    { class: 'print-table', 'data-testid': 'print-unpaired' },
    h('caption', null, t('print.unpaired.caption', { round })),
    h(
      'thead',
      null,
      h(
        'tr',
        null,
        h('th', { scope: 'col' }, t('print.unpaired.participant.column')),
        h('th', { scope: 'col' }, t('print.unpaired.kind.column')),
        h('th', { scope: 'col' }, t('print.unpaired.points.column')),
      ),
    ),
    h(
      'tbody',
      null,
      unpaired.map((participation, index) => {
        const points = pointsOf(participation.points);
        return h(
          'tr',
          { key: index },
          h('td', null, side(participation.player)),
          h('td', null, UNPAIRED_KINDS[participation.kind] ? t(UNPAIRED_KINDS[participation.kind]) : String(participation.kind)),
          h('td', { class: 'number' }, points ? t('print.unpaired.points.cell', { points }) : t('print.list.empty.cell')),
        );
      }),
    ),
  );
}

/** Pairings of a round, or with `results` its results; both end with the participants without a game. */
export function PairingsList({ t, tournament, round, games, unpaired = [], results }) {
  const side = (player) => t('print.list.player.cell', { tpn: player.tpn, name: player.name });
  return h(
    'div',
    { 'data-testid': results ? 'print-results' : 'print-pairings' },
    h(ListHeading, { t, tournament }),
    h('h4', null, t(results ? 'print.results.heading' : 'print.pairings.heading', { round })),
    h(
      'table',
      { class: 'print-table', 'data-testid': 'print-boards' },
      h(
        'thead',
        null,
        h(
          'tr',
          null,
          h('th', { scope: 'col' }, t('print.list.board.column')),
          h('th', { scope: 'col' }, t('print.list.white.column')),
          results && h('th', { scope: 'col' }, t('print.list.result.column')),
          h('th', { scope: 'col' }, t('print.list.black.column')),
        ),
      ),
      h(
        'tbody',
        null,
        games.map((game, index) =>
          h(
            'tr',
            { key: game.id },
            h('td', { class: 'number' }, String(index + 1)),
            h('td', null, side(game.white)),
            results && h('td', { class: 'result' }, scoreOf(t, game)),
            h('td', null, side(game.black)),
          ),
        ),
      ),
    ),
    h(UnpairedTable, { t, round, unpaired, side }),
  );
}

const ORDER_KEYS = {
  international_rating: 'international-rating',
  national_rating: 'national-rating',
  title: 'title',
  surname: 'surname',
  given_name: 'given-name',
  federation: 'federation',
  fide_id: 'fide-id',
  tpn: 'tpn',
};

/** The tournament's order: "International rating (descending), Surname (ascending)". */
export function orderText(t, entries) {
  return (entries || [])
    .map((entry) => {
      const key = ORDER_KEYS[entry.key] ? t(`print.order.key-${ORDER_KEYS[entry.key]}.label`) : String(entry.key);
      return t(entry.direction === 'descending' ? 'print.order.entry-descending.message' : 'print.order.entry-ascending.message', { key });
    })
    .join(', ');
}

const orEmpty = (t, value) => (value === null || value === undefined || value === '' ? t('print.list.empty.cell') : String(value));

export function ParticipantsList({ t, tournament }) {
  const order = orderText(t, tournament.orderSpecification);
  const details = (player) => player.details || {};
  return h(
    'div',
    { 'data-testid': 'print-participants' },
    h(ListHeading, { t, tournament }),
    h('h4', null, t('print.participants.heading')),
    h(
      'p',
      { 'data-testid': 'print-participants-order' },
      t(tournament.numberedByOrder ? 'print.participants.numbered-by.statement' : 'print.participants.arranged.statement', { order }),
    ),
    h(
      'table',
      { class: 'print-table' },
      h(
        'thead',
        null,
        h(
          'tr',
          null,
          ['tpn', 'name', 'international-rating', 'national-rating', 'federation', 'title'].map((column) =>
            h('th', { key: column, scope: 'col' }, t(`print.participants.${column}.column`)),
          ),
        ),
      ),
      h(
        'tbody',
        null,
        tournament.players.map((player) =>
          h(
            'tr',
            { key: player.id },
            h('td', { class: 'number' }, orEmpty(t, player.tpn)),
            h('td', null, orEmpty(t, player.fullName)),
            h('td', { class: 'number' }, orEmpty(t, player.internationalRating)),
            h('td', { class: 'number' }, orEmpty(t, player.nationalRating)),
            h('td', null, orEmpty(t, details(player).federation)),
            h('td', null, orEmpty(t, details(player).title)),
          ),
        ),
      ),
    ),
  );
}

export function StandingsList({ t, tournament, players, standings }) {
  const empty = 'print.list.empty.cell';
  return h(
    'div',
    { 'data-testid': 'print-standings' },
    h(ListHeading, { t, tournament }),
    h('h4', null, t('print.standings.heading', { round: standings.round })),
    h(
      'p',
      null,
      standings.sequence === null || standings.sequence.length === 0
        ? t('print.standings.order-none.statement')
        : t('print.standings.order.statement', { order: standings.sequence }),
    ),
    h(
      'table',
      { class: 'print-table' },
      h(
        'thead',
        null,
        h(
          'tr',
          null,
          h('th', { scope: 'col' }, t('print.standings.rank.column')),
          h('th', { scope: 'col' }, t('print.standings.tpn.column')),
          h('th', { scope: 'col' }, t('print.standings.name.column')),
          standings.entries.map((entry, index) =>
            h(
              'th',
              { key: index, scope: 'col' },
              entry.notComputed !== null && entry.notComputed !== undefined
                ? t('print.standings.not-computed.column', { code: entry.descriptor })
                : entry.descriptor,
            ),
          ),
        ),
      ),
      h(
        'tbody',
        null,
        standings.rows.map((row) => {
          const player = players.get(row.participant);
          return h(
            'tr',
            { key: row.participant },
            h('td', { class: 'number' }, rankCell(t, 'print.standings', row)),
            h('td', { class: 'number' }, String(player ? player.tpn : row.participant)),
            h('td', null, player ? player.fullName : t(empty)),
            row.values.map((value, index) => h('td', { key: index, class: 'number' }, valueCell(t, 'print.standings', value, empty))),
          );
        }),
      ),
    ),
    h(
      'p',
      { 'data-testid': 'print-standings-key' },
      t('print.standings.key.statement', {
        items: standings.entries.map((entry) => {
          const name = descriptorName(t, 'print.standings', entry.descriptor);
          return name === null ? entry.descriptor : t('print.standings.key-item.statement', { code: entry.descriptor, name });
        }),
      }),
    ),
  );
}

/** The 18 items of the report's data, each as [phrase key, value or null]. */
export function reportData(content, inputs) {
  const list = (items, separator) => (items && items.length > 0 ? items.join(separator) : null);
  return [
    ['name', content.name],
    ['city', content.city],
    ['federation', content.federation],
    ['start-date', content.startDate],
    ['end-date', content.endDate],
    ['chief-arbiter', content.chiefArbiter],
    ['deputies', list(content.deputyChiefArbiters, '; ')],
    ['time-control', content.timeControl],
    ['time-control-code', content.timeControlCode],
    ['rating-list', inputs ? inputs.ratingList : null],
    ['participants', content.numberOfPlayers],
    ['rated', content.numberOfRatedPlayers],
    ['rounds-reported', (content.roundDates || []).length],
    ['rounds-announced', content.numberOfRounds],
    ['round-dates', list((content.roundDates || []).map((date) => (date === null || date === undefined ? '—' : date)), ', ')],
    ['pairings', content.pairingController],
    ['type', content.typeCode],
    ['rank-order', content.rankOrder ? list(content.rankOrder.descriptors, ', ') : null],
  ];
}

function FindingGroups({ t, app, findings, textOf, players, testId }) {
  const groups = byClass(findings);
  return h(
    'div',
    { 'data-testid': testId },
    CLASSES.filter((name) => groups.get(name).length > 0).map((name) =>
      h(
        'section',
        { key: name, class: 'report-print-class', 'data-testid': `${testId}-${name}` },
        h('h5', null, t(`print.report.class-${CLASS_KEYS[name]}.heading`, { count: groups.get(name).length })),
        h(
          'ul',
          null,
          groups.get(name).map((finding, index) =>
            h('li', { key: index }, textOf(finding), ' ', concernsText(app, finding, players), ' ', h('code', null, finding.code)),
          ),
        ),
      ),
    ),
  );
}

export function ReportSummary({ t, app, refusalText, tournament, players, report, inputs, reportFile }) {
  const textOf = (finding) => findingText(refusalText, finding, players);
  const count = report.findings.length;
  const stateClear = t('print.report.state-clear.message', { definition: report.definition });
  const named = new Map();
  for (const finding of report.findings) {
    if (!finding.participant) continue;
    if (!named.has(finding.participant.id)) named.set(finding.participant.id, []);
    named.get(finding.participant.id).push(finding.code);
  }
  const concerned = tournament.players.filter((player) => named.has(player.id));
  const orEmpty = (value) => (value === null || value === undefined || value === '' ? t('print.list.empty.cell') : String(value));
  const notGiven = (value) => (value === null || value === undefined || value === '' ? t('print.report.not-given.cell') : String(value));

  return h(
    'div',
    { 'data-testid': 'print-report' },
    h(ListHeading, { t, tournament }),
    h('h4', null, t('print.report.heading')),
    h(
      'p',
      { 'data-testid': 'print-report-state' },
      count === 0 ? stateClear : t('print.report.state-findings.message', { count, definition: report.definition }),
    ),
    h('p', null, t('print.report.not-checked.message')),
    h('h4', null, t('print.report.data.heading')),
    report.content
      ? h(
          'dl',
          { class: 'report-data', 'data-testid': 'print-report-data' },
          reportData(report.content, inputs).map(([key, value]) => [
            h('dt', { key: `${key}-label` }, t(`print.report.${key}.label`)),
            h('dd', { key: `${key}-value`, 'data-testid': `print-report-data-${key}` }, notGiven(value)),
          ]),
        )
      : h('p', { 'data-testid': 'print-report-no-content' }, t('print.report.no-content.message')),
    h('h4', null, t('print.report.findings.heading')),
    count === 0
      ? h('p', null, stateClear)
      : h(FindingGroups, { t, app, findings: report.findings, textOf, players, testId: 'print-report-findings' }),
    h('h4', null, t('print.report.file.heading')),
    !reportFile
      ? h('p', { 'data-testid': 'print-report-file' }, t('print.report.file-none.message'))
      : h(
          'div',
          { 'data-testid': 'print-report-file' },
          h('p', null, t('print.report.file-written.message', { edition: reportFile.edition, path: reportFile.path })),
          h('p', null, t('print.report.file-findings.message', { count: (reportFile.findings || []).length })),
          h(FindingGroups, { t, app, findings: reportFile.findings || [], textOf, players, testId: 'print-report-file-findings' }),
          (reportFile.acknowledged || []).length === 0
            ? h('p', null, t('print.report.acknowledged-none.message'))
            : [
                h('p', { key: 'heading' }, t('print.report.acknowledged.heading')),
                h(
                  'ul',
                  { key: 'list', 'data-testid': 'print-report-acknowledged' },
                  reportFile.acknowledged.map((finding, index) => h('li', { key: index }, textOf(finding), ' ', h('code', null, finding.code))),
                ),
              ],
          reportFile.edition === 'trf16' && h('p', { 'data-testid': 'print-report-notice-5' }, app('app.report.notice-5.message')),
        ),
    h('h4', null, t('print.report.participants.heading')),
    concerned.length === 0
      ? h('p', null, t('print.report.participants-none.message'))
      : h(
          'table',
          { class: 'print-table', 'data-testid': 'print-report-participants' },
          h(
            'thead',
            null,
            h(
              'tr',
              null,
              ['tpn', 'name', 'fide-id', 'federation', 'rating', 'sex', 'birth-date', 'findings'].map((column) =>
                h('th', { key: column, scope: 'col' }, t(`print.report.column-${column}.column`)),
              ),
            ),
          ),
          h(
            'tbody',
            null,
            concerned.map((player) => {
              const details = player.details || {};
              return h(
                'tr',
                { key: player.id },
                h('td', { class: 'number' }, orEmpty(player.tpn)),
                h('td', null, orEmpty(player.fullName)),
                h('td', null, orEmpty(details.fideId)),
                h('td', null, orEmpty(details.federation)),
                h('td', { class: 'number' }, orEmpty(player.internationalRating)),
                h('td', null, orEmpty(details.sex)),
                h('td', null, orEmpty(details.birthDate)),
                h('td', null, named.get(player.id).join(', ')),
              );
            }),
          ),
        ),
    h('h4', null, t('print.report.outside.heading')),
    h(
      'ul',
      { class: 'report-notices', 'data-testid': 'print-report-notices' },
      [1, 2, 3, 4].map((number) => h('li', { key: number }, app(`app.report.notice-${number}.message`))),
    ),
  );
}
