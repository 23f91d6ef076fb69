// The pages of the published application inside their common frame: the overview, the rounds,
// the points after each round, the participants and one page per participant. All of them show
// the record in its own order and sort nothing.

import { Fragment, h } from 'preact';
import { formatDates, formatPoints, participantName, realizationNote, resultParts, unpairedKind } from './format.js';
import { canonicalFragment } from './route.js';

const MOST_ROUND_ROWS = 999;

export const eventTitle = (record) => (record.event.name ? String(record.event.name) : 'Tournament');

export function participantOf(record, number) {
  return record.participants.find((participant) => participant.number === number) ?? null;
}

export const nameOf = (record, number) => participantName(participantOf(record, number), number);

/** "me", "followed" or null for a participant's number. */
export function markOf(choice, number) {
  if (choice.me === number) return 'me';
  return choice.follow.includes(number) ? 'followed' : null;
}

export function boardMark(choice, board) {
  const marks = [markOf(choice, board.white), markOf(choice, board.black)];
  if (marks.includes('me')) return 'me';
  return marks.includes('followed') ? 'followed' : null;
}

export const latestRound = (record) => (record.rounds.length ? record.rounds[record.rounds.length - 1] : null);
export const roundOf = (record, number) => record.rounds.find((round) => round.round === number) ?? null;

const hidden = (text) => h('span', { class: 'visually-hidden' }, text);

function Link({ route, choice, current = false, className, children }) {
  return h(
    'a',
    { href: canonicalFragment(route, choice), class: className, 'aria-current': current ? 'page' : undefined },
    children,
  );
}

export function NameLink({ record, choice, number }) {
  const mark = markOf(choice, number);
  return h(
    Link,
    { route: { kind: 'player', number }, choice, className: mark ?? undefined },
    nameOf(record, number),
    mark === 'me' ? hidden(' (you)') : mark === 'followed' ? hidden(' (followed)') : null,
  );
}

/** A board's result with its note, or "not finished". */
export function Result({ result }) {
  const parts = resultParts(result);
  if (!parts) return h('span', { class: 'pending' }, 'not finished');
  return h(Fragment, null, parts.text, parts.note ? h('span', { class: 'note' }, ` (${parts.note})`) : null);
}

function PageHeading({ children }) {
  return h('h2', { id: 'page-heading', tabIndex: -1 }, children);
}

export function BoardTable({ record, choice, boards, caption }) {
  return h(
    'table',
    { class: 'boards' },
    h('caption', null, caption),
    h('thead', null, h('tr', null, ['Board', 'White', 'Result', 'Black'].map((text) => h('th', { scope: 'col', key: text }, text)))),
    h(
      'tbody',
      null,
      boards.map((board) =>
        h(
          'tr',
          { key: board.board, class: boardMark(choice, board) ?? undefined },
          h('th', { scope: 'row' }, String(board.board)),
          h('td', null, h(NameLink, { record, choice, number: board.white })),
          h('td', null, h(Result, { result: board.result })),
          h('td', null, h(NameLink, { record, choice, number: board.black })),
        ),
      ),
    ),
  );
}

/** The marked boards and unpaired participants of a round, or nothing when none is marked. */
function MarkedSection({ record, choice, round }) {
  const boards = round.boards.filter((board) => boardMark(choice, board));
  const unpaired = round.unpaired.filter((entry) => markOf(choice, entry.number));
  if (!boards.length && !unpaired.length) return null;
  return h(
    'section',
    { class: 'marked' },
    h('h3', null, `Your boards in round ${round.round}`),
    boards.length ? h(BoardTable, { record, choice, boards, caption: `Round ${round.round}, marked players` }) : null,
    unpaired.length
      ? h(
          'ul',
          null,
          unpaired.map((entry) =>
            h('li', { key: entry.number }, h(NameLink, { record, choice, number: entry.number }), `: ${unpairedKind(entry.kind)}`),
          ),
        )
      : null,
  );
}

const NAVIGATION = [
  { text: 'Overview', route: { kind: 'home' } },
  { text: 'Rounds', route: { kind: 'round', number: null } },
  { text: 'Points', route: { kind: 'points', number: null } },
  { text: 'Participants', route: { kind: 'participants' } },
  { text: 'Venue display', route: { kind: 'venue' } },
];

/** The skip link, the header with the navigation, the page in the main element, the footer. */
export function Frame({ record, route, choice, updated, children }) {
  const event = record.event;
  const skip = (clickEvent) => {
    // The fragment is the route: the skip link moves the focus instead of the address.
    clickEvent.preventDefault();
    const main = document.getElementById('main');
    if (main) main.focus();
  };
  return h(
    Fragment,
    null,
    h('a', { class: 'skip', href: '#main', onClick: skip }, 'Skip to the page'),
    h(
      'header',
      null,
      h('h1', { class: 'site' }, eventTitle(record)),
      h(
        'nav',
        { 'aria-label': 'Pages' },
        h(
          'ul',
          null,
          NAVIGATION.map((item) =>
            h('li', { key: item.text }, h(Link, { route: item.route, choice, current: item.route.kind === route.kind }, item.text)),
          ),
        ),
      ),
    ),
    h('main', { id: 'main', tabIndex: -1 }, children),
    h(
      'footer',
      null,
      h('p', null, 'Last updated ', h('time', { dateTime: event.published_at }, updated), '.'),
      h(
        'p',
        null,
        `These pages are published by the organizer of ${event.name ? event.name : 'this tournament'}`,
        event.place != null ? ` in ${event.place}` : '',
        '. To ask for a correction or to have your details withdrawn, speak to the organizer',
        event.chief_arbiter != null ? ` or the chief arbiter, ${event.chief_arbiter}` : '',
        ', at the venue or at the address where you found these pages.',
      ),
      h('p', null, 'These pages do not track visitors and make no requests to other sites.'),
    ),
  );
}

export function ShownPage(props) {
  switch (props.route.kind) {
    case 'participants': return h(ParticipantsPage, props);
    case 'round': return h(RoundPage, props);
    case 'points': return h(PointsPage, props);
    case 'player': return h(PlayerPage, props);
    default: return h(HomePage, props);
  }
}

function HomePage({ record, choice }) {
  const event = record.event;
  const latest = latestRound(record);
  const dates = formatDates(event);
  const summary = [
    event.place != null ? ['Place', String(event.place)] : null,
    dates !== null ? ['Dates', dates] : null,
    event.chief_arbiter != null ? ['Chief arbiter', String(event.chief_arbiter)] : null,
    ['Rounds', String(event.number_of_rounds)],
    ['Participants', String(record.participants.length)],
  ].filter(Boolean);
  const rows = [];
  // A row per round, at most the first 999: a record may give any number of rounds, and no
  // tournament with games after round 999 can be exported anyway.
  const listed = Math.min(event.number_of_rounds, MOST_ROUND_ROWS);
  for (let number = 1; number <= listed; number++) {
    const entry = event.schedule.find((item) => item && item.round === number);
    rows.push(
      h(
        'tr',
        { key: number },
        h('th', { scope: 'row' }, String(number)),
        h('td', null, entry && entry.time != null ? String(entry.time) : '—'),
        h(
          'td',
          null,
          roundOf(record, number)
            ? h(Link, { route: { kind: 'round', number }, choice }, `Round ${number}`)
            : h('span', { class: 'pending' }, 'not published yet'),
        ),
      ),
    );
  }
  return h(
    Fragment,
    null,
    h(PageHeading, null, 'Overview'),
    h(
      'dl',
      { class: 'summary' },
      summary.map(([term, value]) => h(Fragment, { key: term }, h('dt', null, term), h('dd', null, value))),
    ),
    latest ? h(MarkedSection, { record, choice, round: latest }) : h('p', null, 'No round has been published yet.'),
    h(
      'table',
      { class: 'rounds' },
      h('caption', null, 'Rounds'),
      h('thead', null, h('tr', null, ['Round', 'Time', 'Pairings and results'].map((text) => h('th', { scope: 'col', key: text }, text)))),
      h('tbody', null, rows),
    ),
  );
}

function RoundLinks({ record, choice, kind, shown }) {
  return h(
    'nav',
    { class: 'subnav', 'aria-label': kind === 'round' ? 'Rounds' : 'Points after round' },
    h(
      'ul',
      null,
      record.rounds.map((round) =>
        h('li', { key: round.round }, h(Link, { route: { kind, number: round.round }, choice, current: round.round === shown }, String(round.round))),
      ),
    ),
  );
}

function RoundPage({ record, route, choice }) {
  const round = route.number == null ? latestRound(record) : roundOf(record, route.number);
  if (!round) {
    return h(
      Fragment,
      null,
      h(PageHeading, null, `Round ${route.number ?? ''}`),
      h('p', null, 'This round has not been published.'),
    );
  }
  return h(
    Fragment,
    null,
    h(PageHeading, null, `Round ${round.round}`),
    h(RoundLinks, { record, choice, kind: 'round', shown: round.round }),
    h(MarkedSection, { record, choice, round }),
    h(BoardTable, { record, choice, boards: round.boards, caption: `Round ${round.round}: pairings and results` }),
    round.unpaired.length
      ? h(
          'table',
          { class: 'unpaired' },
          h('caption', null, `Without a game in round ${round.round}`),
          h('thead', null, h('tr', null, ['Participant', 'Status', 'Points'].map((text) => h('th', { scope: 'col', key: text }, text)))),
          h(
            'tbody',
            null,
            round.unpaired.map((entry) =>
              h(
                'tr',
                { key: entry.number, class: markOf(choice, entry.number) ?? undefined },
                h('td', null, h(NameLink, { record, choice, number: entry.number })),
                h('td', null, unpairedKind(entry.kind)),
                h('td', null, formatPoints(entry.points)),
              ),
            ),
          ),
        )
      : null,
    h('p', null, h(Link, { route: { kind: 'points', number: round.round }, choice }, `Points after round ${round.round}`)),
  );
}

const latestWithPoints = (record) => [...record.rounds].reverse().find((round) => Array.isArray(round.points)) ?? null;

function PointsPage({ record, route, choice }) {
  const round = route.number == null ? latestWithPoints(record) : roundOf(record, route.number);
  const shown = route.number ?? (round ? round.round : null);
  const points = round && Array.isArray(round.points) ? round.points : null;
  return h(
    Fragment,
    null,
    h(PageHeading, null, 'Points'),
    h(RoundLinks, { record, choice, kind: 'points', shown }),
    points === null
      ? h('p', null, 'Points are not published for this round.')
      : h(
          Fragment,
          null,
          h(
            'p',
            { class: 'label' },
            `Points after round ${round.round}, most first and then by starting number. This is not a ranking: players on equal points are listed by starting number, not placed.`,
          ),
          h(
            'table',
            { class: 'points' },
            h('caption', null, `Points after round ${round.round}`),
            h('thead', null, h('tr', null, ['No.', 'Participant', 'Points'].map((text) => h('th', { scope: 'col', key: text }, text)))),
            h(
              'tbody',
              null,
              points.map((entry) =>
                h(
                  'tr',
                  { key: entry.number, class: markOf(choice, entry.number) ?? undefined },
                  h('th', { scope: 'row' }, String(entry.number)),
                  h('td', null, h(NameLink, { record, choice, number: entry.number })),
                  h('td', null, formatPoints(entry.points)),
                ),
              ),
            ),
          ),
        ),
  );
}

const optionalText = (value) => (value == null ? '' : String(value));

function ParticipantsPage({ record, choice }) {
  return h(
    Fragment,
    null,
    h(PageHeading, null, 'Participants'),
    h(
      'table',
      { class: 'participants' },
      h('caption', null, 'Participants by starting number'),
      h(
        'thead',
        null,
        h('tr', null, ['No.', 'Name', 'Title', 'Rating', 'Federation'].map((text) => h('th', { scope: 'col', key: text }, text))),
      ),
      h(
        'tbody',
        null,
        record.participants.map((participant) =>
          h(
            'tr',
            { key: participant.number, class: markOf(choice, participant.number) ?? undefined },
            h('th', { scope: 'row' }, String(participant.number)),
            h('td', null, h(NameLink, { record, choice, number: participant.number })),
            h('td', null, optionalText(participant.title)),
            h('td', null, optionalText(participant.rating)),
            h('td', null, optionalText(participant.federation)),
          ),
        ),
      ),
    ),
  );
}

/** The participant's rows of the games table: one per round with a board or without a game. */
function gameRows(record, number) {
  const rows = [];
  for (const round of record.rounds) {
    const listed = Array.isArray(round.points) ? round.points.find((entry) => entry.number === number) : null;
    const total = listed ? formatPoints(listed.points) : '';
    const board = round.boards.find((item) => item.white === number || item.black === number);
    if (board) {
      const white = board.white === number;
      rows.push({ round: round.round, board, white, opponent: white ? board.black : board.white, total });
      continue;
    }
    const unpaired = round.unpaired.find((entry) => entry.number === number);
    if (unpaired) rows.push({ round: round.round, unpaired, total });
  }
  return rows;
}

function OwnResult({ board, white }) {
  if (!board.result || typeof board.result !== 'object') return h('span', { class: 'pending' }, 'not finished');
  const own = white ? board.result.white : board.result.black;
  const note = realizationNote(own);
  return h(Fragment, null, formatPoints(own && own.points), note ? h('span', { class: 'note' }, ` (${note})`) : null);
}

function PlayerPage({ record, route, choice, setChoice }) {
  const number = route.number;
  const participant = participantOf(record, number);
  if (!participant) {
    return h(
      Fragment,
      null,
      h(PageHeading, null, `Participant ${number}`),
      h('p', null, 'There is no participant with this number.'),
    );
  }
  const name = participantName(participant, number);
  const details = [
    participant.title != null ? String(participant.title) : null,
    participant.rating != null ? `rating ${participant.rating}` : null,
    participant.federation != null ? String(participant.federation) : null,
  ].filter(Boolean);
  const latestPoints = latestWithPoints(record);
  const listed = latestPoints ? latestPoints.points.find((entry) => entry.number === number) : null;
  const isMe = choice.me === number;
  const followed = choice.follow.includes(number);
  const toggleMe = () =>
    setChoice(isMe ? { me: null, follow: choice.follow } : { me: number, follow: choice.follow.filter((item) => item !== number) });
  const toggleFollow = () =>
    setChoice({ me: choice.me, follow: followed ? choice.follow.filter((item) => item !== number) : [...choice.follow, number] });
  const rows = gameRows(record, number);
  const caption = `Games of ${name}; Total is the points after the round`;
  return h(
    Fragment,
    null,
    h(PageHeading, null, name),
    h(
      'p',
      { class: 'player-details' },
      `Starting number ${number}`,
      details.length ? `, ${details.join(', ')}` : '',
      listed ? `. Points: ${formatPoints(listed.points)}` : '',
    ),
    h(
      'p',
      { class: 'actions' },
      h('button', { type: 'button', 'aria-pressed': isMe ? 'true' : 'false', onClick: toggleMe }, isMe ? 'This is not me' : 'This is me'),
      ' ',
      h(
        'button',
        { type: 'button', 'aria-pressed': followed ? 'true' : 'false', disabled: isMe, onClick: toggleFollow },
        followed ? 'Stop following' : 'Follow',
      ),
    ),
    h('p', { class: 'hint' }, 'Your choice stays in this browser. It is not sent to the organizer or to anyone else.'),
    rows.length === 0
      ? h('p', null, 'No round has been published for this participant yet.')
      : h(
          'div',
          { class: 'table-wrap', role: 'region', 'aria-label': `Games of ${name}`, tabIndex: 0 },
          h(
            'table',
            { class: 'games' },
            h('caption', null, caption),
            h(
              'thead',
              null,
              h('tr', null, ['Round', 'Board', 'Colour', 'Opponent', 'Result', 'Total'].map((text) => h('th', { scope: 'col', key: text }, text))),
            ),
            h(
              'tbody',
              null,
              rows.map((row) =>
                row.board
                  ? h(
                      'tr',
                      { key: row.round },
                      h('th', { scope: 'row' }, String(row.round)),
                      h('td', null, String(row.board.board)),
                      h('td', null, row.white ? 'White' : 'Black'),
                      h('td', null, h(NameLink, { record, choice, number: row.opponent })),
                      h('td', null, h(OwnResult, { board: row.board, white: row.white })),
                      h('td', null, row.total),
                    )
                  : h(
                      'tr',
                      { key: row.round },
                      h('th', { scope: 'row' }, String(row.round)),
                      h('td', null, '—'),
                      h('td', null, '—'),
                      h('td', null, '—'),
                      h('td', null, unpairedKind(row.unpaired.kind), ' (', formatPoints(row.unpaired.points), ')'),
                      h('td', null, row.total),
                    ),
              ),
            ),
          ),
        ),
    h('p', null, h(Link, { route: { kind: 'participants' }, choice }, 'All participants')),
  );
}
