// How long the waits of a test file may last. A wait lasts until what it waits for happens; what
// bounds it is the time the whole file is given, not a guess of how fast the machine is: a loaded
// machine makes every step slower, and only a step that never comes should fail.
//
// ctest gives each entry its time limit (TIMEOUT) and passes the same number of seconds as
// QUORVANE_TEST_TIMEOUT; run by hand, a file is given 900 s. The waits end half a minute before
// the limit, counted from the start of this process, so that a wait that runs out still says what
// it waited for rather than being cut off by ctest.

const GIVEN_MS = (Number(process.env.QUORVANE_TEST_TIMEOUT) || 900) * 1000;
const REPORT_MS = Math.min(30_000, GIVEN_MS / 10);
const DEADLINE = performance.timeOrigin + GIVEN_MS - REPORT_MS;

/** The milliseconds a wait may still last (at least one, so that it is never unbounded). */
export function timeLeft() {
  return Math.max(1, Math.floor(DEADLINE - Date.now()));
}

/** Waits until `check()` (which may answer a promise) holds, polling, at most the time the test has left. */
export async function until(check) {
  const end = Date.now() + timeLeft();
  while (!(await check())) {
    if (Date.now() > end) throw new Error('not within the time the test has left');
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}
