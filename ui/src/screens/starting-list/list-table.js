// What the players table shows and does for the starting list's list interface (see the top of
// ui/src/screens/tournament/players.js). Placeholder until its owner's module replaces this file:
// plain column headings, no selection column, rows marked with their place.

import { h } from 'preact';

export function useListTable(list, { busy } = {}) {
  return {
    tableProps: {},
    headerCell: (key, label) => h('th', { key, scope: 'col' }, label),
    selectHeader: () => null,
    rowProps: (player, place) => ({ 'data-place': place }),
    selectCell: () => null,
  };
}
