// The address of the pages: the route and the visitor's choice in the fragment
// ("#/round/3?me=12&follow=4.7"), read from it and written back in one canonical form.

/** A starting number as the address writes it: 1 to 9 digits without a leading zero. */
export function readNumber(text) {
  return typeof text === 'string' && /^[1-9][0-9]{0,8}$/.test(text) ? Number(text) : null;
}

export const EMPTY_CHOICE = Object.freeze({ me: null, follow: [] });

/** The choice in normal form: `follow` without repeats, without `me`, ascending. */
export function normalChoice({ me = null, follow = [] }) {
  const unique = [...new Set(follow)].filter((number) => number !== me).sort((a, b) => a - b);
  return { me, follow: unique };
}

/** The choice restricted to the numbers of participants that exist, in normal form. */
export function restrictChoice(choice, numbers) {
  return normalChoice({
    me: choice.me !== null && numbers.has(choice.me) ? choice.me : null,
    follow: choice.follow.filter((number) => numbers.has(number)),
  });
}

export const isEmptyChoice = (choice) => choice.me === null && choice.follow.length === 0;

export const sameChoice = (a, b) =>
  a.me === b.me && a.follow.length === b.follow.length && a.follow.every((number, i) => number === b.follow[i]);

/** The query of a choice ("me=5&follow=3.8"), empty for the empty choice. */
export function choiceQuery(choice) {
  const parts = [];
  if (choice.me !== null) parts.push(`me=${choice.me}`);
  if (choice.follow.length) parts.push(`follow=${choice.follow.join('.')}`);
  return parts.join('&');
}

/** The choice a query gives, or null when it has neither `me` nor `follow`. */
export function readChoiceQuery(query) {
  const params = new URLSearchParams(query);
  if (!params.has('me') && !params.has('follow')) return null;
  const follow = (params.get('follow') ?? '')
    .split('.')
    .map(readNumber)
    .filter((number) => number !== null);
  return normalChoice({ me: readNumber(params.get('me') ?? ''), follow });
}

/** The route and the choice (or null) of a fragment. */
export function readFragment(fragment) {
  const text = fragment.startsWith('#') ? fragment.slice(1) : fragment;
  const question = text.indexOf('?');
  const pathText = question < 0 ? text : text.slice(0, question);
  const pieces = pathText.split('/');
  const number = readNumber(pieces[2]);
  let route;
  switch (pieces[1]) {
    case 'participants': route = { kind: 'participants' }; break;
    case 'round': route = { kind: 'round', number }; break;
    case 'points': route = { kind: 'points', number }; break;
    case 'player': route = number === null ? { kind: 'participants' } : { kind: 'player', number }; break;
    case 'venue': route = { kind: 'venue' }; break;
    default: route = { kind: 'home' };
  }
  return { route, choice: question < 0 ? null : readChoiceQuery(text.slice(question + 1)) };
}

function routePath(route) {
  switch (route.kind) {
    case 'participants': return '/participants';
    case 'round':
    case 'points': return route.number == null ? `/${route.kind}` : `/${route.kind}/${route.number}`;
    case 'player': return `/player/${route.number}`;
    case 'venue': return '/venue';
    default: return '/';
  }
}

/** The canonical fragment of a route and a choice, with its "#". */
export function canonicalFragment(route, choice) {
  const query = choiceQuery(choice);
  return `#${routePath(route)}${query ? `?${query}` : ''}`;
}

export const sameRoute = (a, b) => a.kind === b.kind && (a.number ?? null) === (b.number ?? null);
