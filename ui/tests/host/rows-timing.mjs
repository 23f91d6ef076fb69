// Not a test: prints how long the Tournament screen takes with a large field, in Chromium against
// the real commands. Run by hand from ui/ with QUORVANE_UI_TEST_HOST set:
//   node tests/host/rows-timing.mjs [players=10000]
// Prints the first draw of the players table, a sort by surname and one by international rating
// (click to the reordered rows painted), and the frames of a scroll of 400 px per frame.

import { command, startDesk } from '../support/uilist-desk.mjs';

const count = Number(process.argv[2] || 10000);

/** A participants file of `count` players in a scrambled order. */
function participantsFile(count) {
  const lines = ['Surname;Given name;Rating;Federation'];
  for (let i = 0; i < count; i += 1) {
    const k = (i * 7919) % count;
    lines.push(`Player${String(k).padStart(5, '0')};Given${i};${1200 + ((k * 37) % 1500)};NED`);
  }
  return new Uint8Array(Buffer.from(`${lines.join('\n')}\n`, 'utf8'));
}

/** In the page: clicks the sort button and answers the milliseconds until the sorted rows are painted. */
async function timeSort(page, key) {
  return page.evaluate(async (key) => {
    // The header's aria-sort is set once the table has drawn the new order.
    const header = () => document.querySelector(`[data-testid="sort-${key}"]`).closest('th').getAttribute('aria-sort');
    const before = header();
    const frame = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve)));
    const start = performance.now();
    document.querySelector(`[data-testid="sort-${key}"]`).click();
    while (header() === before) await frame();
    await frame();
    return performance.now() - start;
  }, key);
}

const desk = await startDesk();
try {
  await command(desk.host, 'create_tournament', { setup: { numberOfRounds: 9, initialColour: 'white', configuration: {}, info: { name: 'Rows' } } });
  let start = Date.now();
  await command(desk.host, 'load_participants_file', participantsFile(count));
  await command(desk.host, 'preview_participants_file', { options: {} });
  const lines = Array.from({ length: count }, (_, i) => i + 2);
  await command(desk.host, 'add_participants_from_file', { request: { options: {}, lines, numbering: 'by_order' } });
  console.log(`${count} players added through the commands in ${Date.now() - start} ms`);

  start = Date.now();
  const context = await desk.browser.newContext({ viewport: { width: 1100, height: 760 }, locale: 'en-GB' });
  await context.addInitScript({ content: desk.channel });
  const page = await context.newPage();
  page.problems = [];
  page.on('pageerror', (error) => page.problems.push(error.message));
  await page.goto(`${desk.host.origin}/`);
  await page.locator('[data-testid="players"] tbody tr').first().waitFor({ timeout: 600000 });
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve))));
  console.log(`first draw of the table: ${Date.now() - start} ms after the page was opened`);
  console.log(`rows in the document: ${await page.locator('[data-testid="players"] tbody tr').count()}`);

  for (const key of ['surname', 'international_rating', 'tpn']) {
    console.log(`sort by ${key}: ${Math.round(await timeSort(page, key))} ms`);
  }

  const frames = await page.evaluate(async () => {
    const frame = () => new Promise((resolve) => requestAnimationFrame(resolve));
    window.scrollTo(0, 0);
    await frame();
    const times = [];
    let last = performance.now();
    for (let i = 0; i < 60; i += 1) {
      window.scrollBy(0, 400);
      await frame();
      const now = performance.now();
      times.push(now - last);
      last = now;
    }
    return times;
  });
  const mean = frames.reduce((a, b) => a + b, 0) / frames.length;
  console.log(`scroll 400 px per frame: longest frame ${Math.round(Math.max(...frames))} ms, mean ${Math.round(mean)} ms`);
  // A long list draws only the rows near the view: each drawn row must still carry its place.
  const check = await page.evaluate(async () => {
    const frame = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve)));
    const rows = () => [...document.querySelectorAll('[data-testid="players"] tbody tr[data-place]')];
    window.scrollTo(0, document.documentElement.scrollHeight);
    for (let i = 0; i < 5; i += 1) await frame();
    const last = rows().at(-1)?.getAttribute('data-place');
    const tpns = rows().map((row) => [row.getAttribute('data-place'), row.querySelector('td.tpn').textContent]);
    return { last, consistent: tpns.every(([place, tpn]) => place === tpn) };
  });
  console.log(`after scrolling to the end: last drawn place ${check.last}, places match numbers: ${check.consistent}`);

  // The selected row stays drawn when scrolled out of view, and comes back in its place.
  const last = page.locator('[data-testid="players"] tbody tr[data-place]').last();
  const lastId = (await last.getAttribute('data-testid')).replace('player-row-', '');
  await page.getByTestId(`select-player-${lastId}`).check();
  const kept = await page.evaluate(async (id) => {
    const frame = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve)));
    window.scrollTo(0, 0);
    for (let i = 0; i < 5; i += 1) await frame();
    const row = document.querySelector(`[data-testid="player-row-${id}"]`);
    return row ? { place: row.getAttribute('data-place'), checked: row.querySelector('input[type=radio]').checked } : null;
  }, lastId);
  console.log(`selected row at the end, scrolled to the top: ${JSON.stringify(kept)}`);
  console.log(`problems: ${JSON.stringify(page.problems)}`);
  await page.context().close();
} finally {
  await desk.stop();
}
