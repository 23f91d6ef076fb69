// The Publication screen's own rules: the time of publication it asks for, and who is a minor.

/** A time as "YYYY-MM-DDThh:mm:ssZ" (UTC, the fraction of the second dropped). */
export function publicationTime(time) {
  return new Date(time).toISOString().replace(/\.\d+Z$/, 'Z');
}

const BIRTH_DATE = /^[ \t]*(\d{4})[/.-](\d{1,2})[/.-](\d{1,2})[ \t]*$/;

/** Whether a birth date makes the player under 18 on the UTC date of `at`; false when unreadable. */
export function isMinor(birthDate, at) {
  const match = typeof birthDate === 'string' ? BIRTH_DATE.exec(birthDate) : null;
  if (!match) return false;
  const date = new Date(at);
  const published = [date.getUTCFullYear(), date.getUTCMonth() + 1, date.getUTCDate()];
  const eighteenth = [Number(match[1]) + 18, Number(match[2]), Number(match[3])];
  for (let i = 0; i < 3; i++) {
    if (published[i] !== eighteenth[i]) return published[i] < eighteenth[i];
  }
  return false;
}
