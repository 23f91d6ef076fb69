// The standings order editor of the Tournament screen. Placeholder until its owner's module
// replaces this file.

export function StandingsOrderEditor() {
  return null;
}
