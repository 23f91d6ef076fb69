// The starting list. Placeholder until its owner's module replaces this file: the players table in
// number order, without the list's own controls.

import { h } from 'preact';
import { PlayersTable } from '../tournament/players.js';

export function StartingList(props) {
  return h('div', { class: 'starting-list' }, h(PlayersTable, props));
}
