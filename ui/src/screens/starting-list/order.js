// Orders of the starting list: lists of {key, direction} over the eight order keys, first entry
// most significant. Pure functions; the components hold the state.

/** The eight order keys, in the fixed order in which they are offered. */
export const ORDER_KEYS = [
  'international_rating',
  'national_rating',
  'title',
  'surname',
  'given_name',
  'federation',
  'fide_id',
  'tpn',
];

/** The phrase of a key's label. */
export const keyLabelId = (key) => `app.order.key-${key.replace(/_/g, '-')}.label`;

/** The list in pairing-number order: the only view order in which participants can be moved. */
export const NUMBER_ORDER = Object.freeze([Object.freeze({ key: 'tpn', direction: 'ascending' })]);

export function ordersEqual(a, b) {
  if (!a || !b || a.length !== b.length) return false;
  return a.every((entry, index) => entry.key === b[index].key && entry.direction === b[index].direction);
}

export const copyOrder = (order) => (order || []).map((entry) => ({ key: entry.key, direction: entry.direction }));

const reversed = (direction) => (direction === 'ascending' ? 'descending' : 'ascending');

/**
 * The view order after a click on the header of `key`: with a modifier (`additive`) the key is
 * appended ascending, or its direction reversed in place; without, a sole key is reversed and
 * any other click makes the key the only one, ascending.
 */
export function sortedBy(order, key, additive) {
  const at = order.findIndex((entry) => entry.key === key);
  if (additive) {
    if (at < 0) return [...copyOrder(order), { key, direction: 'ascending' }];
    return order.map((entry, index) => ({ key: entry.key, direction: index === at ? reversed(entry.direction) : entry.direction }));
  }
  if (order.length === 1 && at === 0) return [{ key, direction: reversed(order[0].direction) }];
  return [{ key, direction: 'ascending' }];
}

/** The `aria-sort` of a column's header: none, the direction of the first key, other for a later one. */
export function ariaSort(order, key) {
  const at = order.findIndex((entry) => entry.key === key);
  if (at < 0) return 'none';
  return at === 0 ? order[0].direction : 'other';
}

/** The rank (1-based) and direction of a key in the order, or null. */
export function sortPosition(order, key) {
  const at = order.findIndex((entry) => entry.key === key);
  return at < 0 ? null : { rank: at + 1, direction: order[at].direction, ranked: order.length > 1 };
}
