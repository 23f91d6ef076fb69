// The rounds a screen lists a line for (the dates of the rounds, the publication's round times):
// 1 to the number of rounds, at most the first 999. Set-up takes any number of rounds a 32-bit
// number holds, and a line per round of such a number would never finish drawing; no tournament
// file records the games of a later round than 999, so no tournament that can be exported
// reaches one.
export const MOST_LISTED_ROUNDS = 999;

/** The round numbers 1, 2, … of the lines to list for `numberOfRounds` scheduled rounds. */
export function listedRounds(numberOfRounds) {
  const count = Number.isInteger(numberOfRounds) && numberOfRounds > 0 ? Math.min(numberOfRounds, MOST_LISTED_ROUNDS) : 0;
  return Array.from({ length: count }, (_, index) => index + 1);
}
