// The published pages' application: reads one publication record, then keeps the route and the
// visitor's choice in step with the address and the local storage, and shows the page of the
// route inside the common frame (the venue display alone goes without it). Every text is built
// as text nodes and properties; nothing from the record is ever read as HTML.

import { h } from 'preact';
import { useEffect, useLayoutEffect, useMemo, useRef, useState } from 'preact/hooks';
import { formatPublishedAt } from './format.js';
import { Frame, ShownPage, eventTitle } from './pages.js';
import { readPublication, scopeOf } from './record.js';
import {
  EMPTY_CHOICE,
  canonicalFragment,
  readFragment,
  restrictChoice,
  sameChoice,
  sameRoute,
} from './route.js';
import { loadChoice, storeChoice } from './storage.js';
import { VenueDisplay } from './venue.js';

const browserStorage = () => window.localStorage;

/** The status line while the record is read, the failure, or the pages of the read record. */
export function Publication({ read, kind }) {
  const [state, setState] = useState({ phase: 'loading' });
  useEffect(() => {
    try {
      const text = read();
      setState({ phase: 'ready', record: readPublication(text) });
    } catch (error) {
      setState({ phase: 'failed', error });
    }
  }, [read]);
  if (state.phase === 'loading') return h('p', { role: 'status' }, 'Loading the tournament…');
  if (state.phase === 'failed') return h(Failure, { error: state.error });
  return h(Pages, { record: state.record, scope: scopeOf(kind, state.record) });
}

export function Failure({ error }) {
  const message = error instanceof Error ? error.message : 'The publication could not be loaded.';
  useEffect(() => {
    document.title = 'Tournament pages';
  }, []);
  return h('main', { id: 'main', class: 'failed' }, h('h1', null, 'Tournament pages'), h('p', { role: 'alert' }, message));
}

/** Waiting for the preview message; every new text starts the application afresh. */
export function Waiting() {
  return h('p', { role: 'status' }, 'Waiting for the publication…');
}

function Pages({ record, scope }) {
  const numbers = useMemo(() => new Set(record.participants.map((participant) => participant.number)), [record]);
  const [place, setPlace] = useState(() => {
    const address = readFragment(window.location.hash);
    const start = address.choice ?? loadChoice(browserStorage, scope) ?? EMPTY_CHOICE;
    return { route: address.route, choice: restrictChoice(start, numbers) };
  });
  const { route, choice } = place;

  useEffect(() => {
    const follow = () => {
      const address = readFragment(window.location.hash);
      setPlace((current) => {
        const nextChoice = address.choice ? restrictChoice(address.choice, numbers) : current.choice;
        if (sameRoute(current.route, address.route) && sameChoice(current.choice, nextChoice)) return current;
        return { route: address.route, choice: nextChoice };
      });
    };
    window.addEventListener('hashchange', follow);
    return () => window.removeEventListener('hashchange', follow);
  }, [numbers]);

  // The storage and the address follow the route and the choice.
  useLayoutEffect(() => {
    storeChoice(browserStorage, scope, choice);
    const canonical = canonicalFragment(route, choice);
    // A file opened without a fragment, on the home page with no choice, keeps its plain address.
    const hasFragment = window.location.href.includes('#');
    if (window.location.hash === canonical || (canonical === '#/' && !hasFragment)) return;
    window.history.replaceState(window.history.state, '', canonical);
  }, [scope, route, choice]);

  // After a change of route, not at the first showing, the focus goes to the page's heading.
  const firstRoute = useRef(true);
  const routeKey = `${route.kind}:${route.number ?? ''}`;
  useEffect(() => {
    if (firstRoute.current) {
      firstRoute.current = false;
      return;
    }
    const heading = document.getElementById('page-heading');
    if (heading) heading.focus();
  }, [routeKey]);

  const title = eventTitle(record);
  useEffect(() => {
    document.title = title;
  }, [title]);

  const setChoice = (next) => setPlace((current) => ({ route: current.route, choice: restrictChoice(next, numbers) }));
  const context = { record, route, choice, setChoice, updated: formatPublishedAt(record.event.published_at) };
  if (route.kind === 'venue') return h(VenueDisplay, context);
  return h(Frame, context, h(ShownPage, context));
}
