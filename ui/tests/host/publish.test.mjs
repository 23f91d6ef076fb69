// Publication: the published pages as a page file made from the template the program embeds,
// opened from file:// in Chromium; and the Publication screen against the real commands
// (settings, preview, export through the scripted save dialog). Needs QUORVANE_UI_TEST_HOST.

import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { launchBrowser, screenshot } from '../support/browser.mjs';
import { embeddedTemplate, pageFiles, sampleRecord } from '../support/publish-records.mjs';
import { startTestHost } from '../support/test-host.mjs';

let host;
let browser;
let files;

before(async () => {
  host = await startTestHost();
  browser = await launchBrowser();
  files = await pageFiles(await embeddedTemplate(host.origin));
});

after(async () => {
  await browser?.close();
  await host?.stop();
});

/** A fresh browser context (its own local storage) with a page that records every problem. */
async function newPage({ clock = false, context = null } = {}) {
  const own = context ?? (await browser.newContext({ viewport: { width: 1100, height: 760 } }));
  const page = await own.newPage();
  page.problems = [];
  page.dialogs = [];
  page.on('console', (message) => message.type() === 'error' && page.problems.push(message.text()));
  page.on('pageerror', (error) => page.problems.push(error.message));
  page.on('dialog', (dialog) => {
    page.dialogs.push(dialog.message());
    dialog.dismiss().catch(() => {});
  });
  if (clock) {
    // The page's clock stands still: only runFor moves it, so its timers fire exactly then.
    await page.clock.install({ time: Date.UTC(2026, 4, 2, 10, 0, 0) });
    await page.clock.pauseAt(Date.UTC(2026, 4, 2, 10, 0, 1));
  }
  return page;
}

const text = (page, selector) => page.locator(selector).first().innerText();
const cells = (page, selector) => page.locator(selector).allInnerTexts();

describe('the page file opened from disk', () => {
  let sample;
  before(async () => {
    sample = await files.write(sampleRecord(), 'sample.html');
  });

  it('tells what is wrong with a slot that holds no readable publication', async () => {
    const page = await newPage();
    const cases = [
      ['', 'This file has no publication inside.'],
      ['  \n ', 'This file has no publication inside.'],
      ['{"schema_version": 1', 'This is not a publication: it is not valid JSON.'],
      [{ ...sampleRecord(), schema_version: 2 }, 'These pages cannot read publication version 2. Reload the page; if this persists, ask the organizer.'],
      [{ ...sampleRecord(), rounds: undefined }, 'This publication is damaged: the rounds are missing.'],
    ];
    for (const [record, message] of cases) {
      await page.goto(await files.write(record));
      await page.getByRole('alert').waitFor();
      assert.equal(await page.getByRole('heading', { level: 1 }).innerText(), 'Tournament pages');
      assert.equal(await page.getByRole('alert').innerText(), message);
    }
    assert.deepEqual(page.problems, []);
    await page.context().close();
  });

  it('shows the overview with the schedule, and leaves an address without a fragment alone', async () => {
    const page = await newPage();
    await page.goto(sample);
    await page.locator('#page-heading').waitFor();
    assert.equal(await page.title(), 'Riverside Spring Open');
    assert.equal(await text(page, 'h1.site'), 'Riverside Spring Open');
    assert.equal(await text(page, '#page-heading'), 'Overview');
    assert.equal(new URL(page.url()).hash, '');
    assert.ok(!page.url().includes('#'));
    assert.deepEqual(await cells(page, '.summary dt'), ['Place', 'Dates', 'Chief arbiter', 'Rounds', 'Participants']);
    assert.deepEqual(await cells(page, '.summary dd'), ['Riverside Hall', '2026-05-01 – 2026-05-03', 'Iris Moe', '7', '47']);
    const rows = await page.locator('table.rounds tbody tr').allInnerTexts();
    assert.equal(rows.length, 7);
    assert.deepEqual(rows.slice(0, 4).map((row) => row.split('\t').map((cell) => cell.trim())), [
      ['1', 'Fri 18:00', 'Round 1'],
      ['2', 'Sat 10:00', 'Round 2'],
      ['3', 'Sat 15:00', 'not published yet'],
      ['4', '—', 'not published yet'],
    ]);
    assert.equal(await page.locator('nav[aria-label="Pages"] a[aria-current="page"]').innerText(), 'Overview');
    assert.match(await text(page, 'footer'), /Last updated 2026-05-02 09:41 UTC\./);
    assert.match(await text(page, 'footer'), /published by the organizer of Riverside Spring Open in Riverside Hall\. .*or the chief arbiter, Iris Moe, at the venue/);
    assert.equal(await page.locator('footer time').getAttribute('datetime'), '2026-05-02T09:41:27Z');
    await screenshot(page, 'published-overview');
    await page.emulateMedia({ colorScheme: 'dark' });
    assert.equal(await page.evaluate(() => getComputedStyle(document.body).backgroundColor), 'rgb(22, 26, 24)');
    await screenshot(page, 'published-overview-dark');
    assert.deepEqual(page.problems, []);
    await page.context().close();
  });

  it('lists the first 999 rounds of a record scheduled for more', async () => {
    const page = await newPage();
    const record = sampleRecord();
    await page.goto(await files.write({ ...record, event: { ...record.event, number_of_rounds: 4294967295 } }));
    await page.locator('#page-heading').waitFor();
    assert.equal(await page.locator('table.rounds tbody tr').count(), 999);
    assert.deepEqual(page.problems, []);
    await page.context().close();
  });

  it('puts the choice of the address in normal form, drops unknown numbers and keeps it in storage', async () => {
    const context = await browser.newContext({ viewport: { width: 1100, height: 760 } });
    const page = await newPage({ context });
    await page.goto(`${sample}#/?me=5&follow=5.3.3.8.99`);
    await page.locator('#page-heading').waitFor();
    await page.waitForFunction(() => window.location.hash === '#/?me=5&follow=3.8');
    // The marked section of the latest round shows the boards of 5, 3 and 8.
    assert.equal(await text(page, '.marked h3'), 'Your boards in round 2');
    assert.deepEqual(await cells(page, '.marked tbody th'), ['2', '3', '4']);
    assert.equal(await page.locator('.marked tbody tr.me').count(), 1);
    // Links carry the choice; the same file opened again gets the choice back from storage.
    assert.equal(await page.getByRole('link', { name: 'Participants', exact: true }).getAttribute('href'), '#/participants?me=5&follow=3.8');
    const again = await newPage({ context });
    await again.goto(`${sample}#/participants`);
    await again.waitForFunction(() => window.location.hash === '#/participants?me=5&follow=3.8');
    assert.equal(await again.locator('tbody tr.me th').innerText(), '5');
    assert.deepEqual(await again.locator('tbody tr.followed th').allInnerTexts(), ['3', '8']);
    assert.equal(await again.locator('tbody tr.me a.me').textContent(), 'Ada Lind (you)');
    // Withheld participants go by their number.
    assert.equal(await again.locator('tbody tr').nth(2).locator('td').first().textContent(), 'Participant 3 (followed)');
    assert.deepEqual(await again.locator('tbody tr').nth(4).locator('td').allTextContents(), ['Ada Lind (you)', 'FM', '2301', 'NOR']);
    // A fragment without a query leaves the choice as it is; the storage holds it per event.
    assert.equal(
      await again.evaluate(() => window.localStorage.getItem('quorvane.pages.choice:file:Riverside Spring Open:2026-05-01')),
      'me=5&follow=3.8',
    );
    assert.deepEqual([...page.problems, ...again.problems], []);
    await context.close();
  });

  it('shows a round with its boards, results, byes and links; an unpublished round says so', async () => {
    const page = await newPage();
    await page.goto(`${sample}#/round/1`);
    await page.locator('table.boards').waitFor();
    assert.equal(await text(page, '#page-heading'), 'Round 1');
    assert.equal(await page.locator('nav[aria-label="Pages"] a[aria-current="page"]').innerText(), 'Rounds');
    assert.deepEqual(await cells(page, '.subnav a'), ['1', '2']);
    assert.equal(await page.locator('.subnav a[aria-current="page"]').innerText(), '1');
    assert.equal(await text(page, 'table.boards caption'), 'Round 1: pairings and results');
    const row = async (n) => (await page.locator('table.boards tbody tr').nth(n).locator('th, td').allInnerTexts()).map((cell) => cell.trim());
    assert.deepEqual(await row(0), ['1', 'Player A1', '1 – 0', 'Player T46']);
    assert.deepEqual(await row(1), ['2', 'Player B2', '½ – ½', 'Player S45']);
    assert.deepEqual(await row(2), ['3', 'Participant 3', '1 – 0 (won by forfeit)', 'Player R44']);
    assert.equal(await page.locator('table.boards tbody tr').nth(2).locator('.note').textContent(), ' (won by forfeit)');
    assert.equal(await page.locator('table.boards tbody tr').count(), 23);
    assert.equal(await text(page, 'table.unpaired caption'), 'Without a game in round 1');
    assert.deepEqual(await page.locator('table.unpaired tbody td').allInnerTexts(), ['Player U47', 'Bye', '1']);
    assert.equal(await page.getByRole('link', { name: 'Points after round 1' }).getAttribute('href'), '#/points/1');
    await screenshot(page, 'published-round');

    // The route without a number is the latest round; unfinished games say so.
    await page.evaluate(() => { window.location.hash = '#/round'; });
    await page.waitForFunction(() => document.getElementById('page-heading').textContent === 'Round 2');
    assert.equal(await page.locator('table.boards tbody tr .pending').count(), 6);
    assert.equal(await page.evaluate(() => document.activeElement && document.activeElement.id), 'page-heading');

    await page.evaluate(() => { window.location.hash = '#/round/7'; });
    await page.waitForFunction(() => document.getElementById('page-heading').textContent === 'Round 7');
    assert.equal(await text(page, 'main p'), 'This round has not been published.');

    const none = await files.write({ ...sampleRecord(), rounds: [] });
    await page.goto(`${none}#/round`);
    await page.locator('#page-heading').waitFor();
    assert.equal(await page.locator('#page-heading').textContent(), 'Round ');
    assert.equal(await text(page, 'main p'), 'This round has not been published.');
    await page.goto(`${none}#/`);
    await page.waitForFunction(() => document.getElementById('page-heading').textContent === 'Overview');
    assert.ok((await text(page, 'main')).includes('No round has been published yet.'));
    assert.deepEqual(page.problems, []);
    await page.context().close();
  });

  it('shows the points after a round, not a ranking, and says when they are not published', async () => {
    const page = await newPage();
    await page.goto(`${sample}#/points?me=8`);
    await page.locator('table.points').waitFor();
    assert.equal(await text(page, '#page-heading'), 'Points');
    assert.equal(await page.locator('.subnav a[aria-current="page"]').innerText(), '1');
    assert.equal(
      await text(page, 'p.label'),
      'Points after round 1, most first and then by starting number. This is not a ranking: players on equal points are listed by starting number, not placed.',
    );
    const row = (n) => page.locator('table.points tbody tr').nth(n).locator('th, td').allTextContents();
    assert.deepEqual(await row(4), ['5', 'Ada Lind', '2 1/3']);
    assert.deepEqual(await row(7), ['8', 'Boris Ek (you)', '1½']);
    assert.equal(await page.locator('table.points tbody tr.me').count(), 1);
    await screenshot(page, 'published-points');

    await page.getByRole('link', { name: '2', exact: true }).click();
    await page.waitForFunction(() => window.location.hash === '#/points/2?me=8');
    assert.equal(await text(page, 'main p'), 'Points are not published for this round.');
    assert.deepEqual(await cells(page, '.subnav a'), ['1', '2']);
    assert.equal(await page.locator('.subnav a[aria-current="page"]').innerText(), '2');
    assert.deepEqual(page.problems, []);
    await page.context().close();
  });

  it('shows a player with games and byes; marking oneself unfollows, and Follow waits for it', async () => {
    const page = await newPage();
    await page.goto(`${sample}#/player/47?follow=47`);
    await page.locator('table.games').waitFor();
    assert.equal(await text(page, '#page-heading'), 'Player U47');
    assert.equal(await text(page, 'p.player-details'), 'Starting number 47. Points: 1');
    assert.equal(await text(page, 'table.games caption'), 'Games of Player U47; Total is the points after the round');
    assert.equal(await page.getByRole('region', { name: 'Games of Player U47' }).getAttribute('tabindex'), '0');
    const rows = await page.locator('table.games tbody tr').evaluateAll((trs) => trs.map((tr) => [...tr.children].map((cell) => cell.textContent)));
    assert.deepEqual(rows, [
      ['1', '—', '—', '—', 'Bye (1)', '1'],
      ['2', '—', '—', '—', 'Absent (0)', ''],
    ]);
    const me = page.getByRole('button', { name: /This is (not )?me/ });
    const follow = page.getByRole('button', { name: /Follow|Stop following/ });
    assert.equal(await follow.innerText(), 'Stop following');
    assert.equal(await follow.getAttribute('aria-pressed'), 'true');
    await me.click();
    await page.waitForFunction(() => window.location.hash === '#/player/47?me=47');
    assert.equal(await me.innerText(), 'This is not me');
    assert.equal(await me.getAttribute('aria-pressed'), 'true');
    assert.equal(await follow.innerText(), 'Follow');
    assert.equal(await follow.isDisabled(), true);
    await me.click();
    await page.waitForFunction(() => window.location.hash === '#/player/47');
    assert.equal(await follow.isDisabled(), false);
    await follow.click();
    await page.waitForFunction(() => window.location.hash === '#/player/47?follow=47');
    assert.equal(await text(page, 'p.hint'), 'Your choice stays in this browser. It is not sent to the organizer or to anyone else.');

    await page.goto(`${sample}#/player/5`);
    await page.waitForFunction(() => document.getElementById('page-heading').textContent === 'Ada Lind');
    assert.equal(await text(page, 'p.player-details'), 'Starting number 5, FM, rating 2301, NOR. Points: 2 1/3');
    const games = await page.locator('table.games tbody tr').evaluateAll((trs) => trs.map((tr) => [...tr.children].map((cell) => cell.textContent)));
    assert.deepEqual(games, [
      ['1', '5', 'White', 'Player P42', '1', '2 1/3'],
      ['2', '3', 'White', 'Player F6', 'not finished', ''],
    ]);
    await page.goto(`${sample}#/player/44`);
    await page.waitForFunction(() => document.getElementById('page-heading').textContent === 'Player R44');
    assert.equal((await page.locator('table.games tbody tr').first().locator('td').nth(3).innerText()).trim(), '0 (lost by forfeit)');

    for (const [fragment, heading, message] of [
      ['#/player/99', 'Participant 99', 'There is no participant with this number.'],
      ['#/player/0', 'Participants', null],
      ['#/player/x', 'Participants', null],
      ['#/nowhere', 'Overview', null],
    ]) {
      await page.goto(`${sample}${fragment}`);
      await page.waitForFunction((expected) => document.getElementById('page-heading')?.textContent === expected, heading);
      if (message) assert.equal(await text(page, 'main p'), message);
    }
    assert.deepEqual(page.problems, []);
    await page.context().close();
  });

  it('pages the venue display through 23 boards, ten at a time, every 12 seconds', async () => {
    const page = await newPage({ clock: true });
    await page.setViewportSize({ width: 1280, height: 720 });
    // The clock stands still; the page's effects wait for animation frames, so move it a little.
    const show = async (url, selector) => {
      await page.goto(url);
      for (let step = 0; step < 40 && (await page.locator(selector).count()) === 0; step++) await page.clock.runFor(20);
      await page.locator(selector).waitFor();
    };
    const line = () => page.locator('.venue-page').innerText();
    const first = await files.write({ ...sampleRecord(), rounds: [sampleRecord().rounds[0]] });
    await show(`${first}#/venue?me=5`, '.venue-table');
    assert.equal(await page.locator('header, footer, .skip').count(), 0);
    assert.equal(await text(page, 'h1#page-heading'), 'Riverside Spring Open — round 1');
    assert.equal(await line(), 'Page 1 of 3, boards 1–10');
    assert.equal(await page.locator('.venue-page').getAttribute('aria-hidden'), 'true');
    assert.equal(await page.locator('.venue-table caption').textContent(), 'Pairings of round 1');
    assert.equal(await page.locator('.venue-table tbody tr').count(), 10);
    assert.equal(await page.locator('.venue-table tbody a').count(), 0);
    assert.equal(await page.locator('.venue-table tbody tr.me th').innerText(), '5');
    assert.equal(await text(page, '.venue-updated'), 'Updated 2026-05-02 09:41 UTC');
    await screenshot(page, 'published-venue');
    await page.clock.runFor(11_500);
    assert.equal(await line(), 'Page 1 of 3, boards 1–10');
    await page.clock.runFor(600);
    assert.equal(await line(), 'Page 2 of 3, boards 11–20');
    await page.clock.runFor(12_000);
    assert.equal(await line(), 'Page 3 of 3, boards 21–23');
    assert.equal(await page.locator('.venue-table tbody tr').count(), 3);
    await page.clock.runFor(12_000);
    assert.equal(await line(), 'Page 1 of 3, boards 1–10');

    // Pausing stops the turning; the buttons turn by hand, both ways round; resuming starts a
    // new period.
    await page.getByRole('button', { name: 'Pause paging' }).click();
    assert.equal(await page.getByRole('button', { name: 'Resume paging' }).getAttribute('aria-pressed'), 'true');
    await page.clock.runFor(60_000);
    assert.equal(await line(), 'Page 1 of 3, boards 1–10');
    await page.getByRole('button', { name: 'Previous page' }).click();
    assert.equal(await line(), 'Page 3 of 3, boards 21–23');
    await page.getByRole('button', { name: 'Next page' }).click();
    assert.equal(await line(), 'Page 1 of 3, boards 1–10');
    await page.getByRole('button', { name: 'Resume paging' }).click();
    await page.clock.runFor(11_800);
    assert.equal(await line(), 'Page 1 of 3, boards 1–10');
    await page.clock.runFor(300);
    assert.equal(await line(), 'Page 2 of 3, boards 11–20');
    assert.equal(await page.getByRole('link', { name: 'Back to the pages' }).getAttribute('href'), '#/?me=5');
    if (await page.evaluate(() => document.fullscreenEnabled)) {
      await page.getByRole('button', { name: 'Full screen' }).click();
      await page.locator('main.venue.full').waitFor();
      assert.equal(await page.getByRole('button', { name: 'Leave full screen' }).count(), 1);
      await page.getByRole('button', { name: 'Leave full screen' }).click();
      await page.locator('main.venue:not(.full)').waitFor();
    }

    // Six boards: one page that never turns.
    await show(`${sample}#/venue`, '.venue-table');
    assert.equal(await line(), 'Page 1 of 1, boards 1–6');
    await page.clock.runFor(36_000);
    assert.equal(await line(), 'Page 1 of 1, boards 1–6');
    assert.equal(await text(page, '.venue-table tbody tr td:nth-child(3)'), 'not finished');
    await show(`${await files.write({ ...sampleRecord(), rounds: [] })}#/venue`, '.venue-empty');
    assert.equal(await text(page, '.venue-empty'), 'No round has been published yet.');
    assert.equal(await text(page, 'h1#page-heading'), 'Riverside Spring Open');
    assert.deepEqual(page.problems, []);
    await page.context().close();
  });
});

// A tournament of five through the commands, round 1 paired, accepted and played. Player 1 turns
// 18 on the day of publication, player 2 a day later; player 3's name tries to break the page.
const INJECTION = '</script><img src=x onerror=alert(1)>$&';
const PUBLISHED_ON = Date.UTC(2026, 4, 10, 9, 30, 0);

async function playedTournament() {
  const { call } = host;
  const ok = async (name, args) => {
    const reply = await call(name, args);
    assert.equal(reply.status, 200, `${name}: ${JSON.stringify(reply.value)}`);
    return reply.value;
  };
  await ok('create_tournament', {
    setup: { numberOfRounds: 3, initialColour: 'white', configuration: {}, info: { name: 'Test Open', startDate: '2026-05-09' } },
  });
  const players = [
    { surname: 'Alpha', givenName: 'Ann', birthDate: '2008-05-10' },
    { surname: 'Beta', givenName: 'Bo', birthDate: '2008/5/11' },
    { surname: INJECTION },
    { surname: 'Delta', givenName: 'Di' },
    { surname: 'Eps', givenName: 'Ed', birthDate: '10.05.2010' },
  ];
  for (const [index, player] of players.entries()) {
    const { birthDate, ...rest } = player;
    await ok('add_player', { player: { ...rest, internationalRating: 2100 - index * 10, details: birthDate ? { birthDate } : {} } });
  }
  await ok('generate_next_round', {});
  await ok('accept_round', {});
  for (const game of await ok('games', { round: 1 })) await ok('record_result', { input: { game: game.id, result: { kind: 'draw' } } });
}

/** A text without the marks that isolate the arguments of a phrase. */
const plain = (text) => text.replace(/[\u2068\u2069]/g, '');

const settingsNow = async () => JSON.parse((await host.call('publication_settings')).value);

describe('the Publication screen against the commands', () => {
  let page;
  let preview;
  const sets = [];

  before(async () => {
    await playedTournament();
    const context = await browser.newContext({ viewport: { width: 1100, height: 900 } });
    await context.addInitScript({ content: await host.channelScript() });
    page = await newPage({ context });
    await page.clock.setFixedTime(PUBLISHED_ON);
    page.on('request', (request) => {
      if (request.url().endsWith('/ipc/set_publication_settings')) sets.push(JSON.parse(JSON.parse(request.postData()).settings));
    });
    await page.goto(`${host.origin}/`);
    await page.locator('[data-engine="native"]').waitFor();
    await page.getByRole('button', { name: 'Publish', exact: true }).click();
    await page.getByTestId('publish-fields').waitFor();
    preview = page.frameLocator('[data-testid="publish-preview"]');
  });

  after(async () => {
    await page?.context().close();
  });

  it('shows the settings, the minors and the record in the preview', async () => {
    assert.equal(await page.getByTestId('publish-field-rating').isChecked(), true);
    assert.equal(await page.getByTestId('publish-field-fide_id').isChecked(), false);
    assert.equal(await page.getByTestId('publish-name-form').inputValue(), 'FULL');
    assert.deepEqual(await page.getByTestId('publish-fields').locator('label.choice').allInnerTexts(), [
      'Publish the rating', 'Publish the title', 'Publish the federation', 'Publish the FIDE ID', 'Publish the sex',
    ]);
    // Born 2008-05-10: 18 today, not listed; born a day later: listed; a date it cannot read: nobody.
    assert.equal(
      plain(await page.getByTestId('publish-minors').innerText()),
      'Under 18 on the publication date: 2. Beta, Bo. Consider the initial and surname form, or withholding them.',
    );
    assert.deepEqual(await page.getByTestId('publish-rounds').locator('label.choice').allInnerTexts(), ['Round 1: pairings and results']);
    assert.equal(await page.getByTestId('publish-export').isDisabled(), false);
    assert.equal(await page.getByTestId('publish-export-blocked').innerText(), 'Confirm the above before the first export.');
    await preview.locator('h1.site').waitFor();
    assert.equal(await preview.locator('h1.site').innerText(), 'Test Open');
    assert.equal(await preview.locator('footer time').getAttribute('datetime'), '2026-05-10T09:30:00Z');
    assert.equal(await page.getByTestId('publish-preview').getAttribute('title'), 'Preview of the tournament pages');
    await screenshot(page, 'publish-screen');
  });

  it('serves the preview page, which waits for a record from its own origin', async () => {
    const response = await fetch(`${host.origin}/pages-preview/index.html`);
    assert.equal(response.headers.get('content-type'), 'text/html; charset=utf-8');
    const own = await newPage();
    await own.goto(`${host.origin}/pages-preview/index.html#/participants?me=1`);
    assert.equal(await own.getByRole('status').innerText(), 'Waiting for the publication…');
    const json = (await host.call('publication', { publishedAt: '2026-05-10T08:00:00Z' })).value;
    await own.evaluate((text) => window.postMessage({ type: 'quorvane-publication', json: text }, window.location.origin), json);
    await own.locator('table.participants').waitFor();
    assert.equal(await own.locator('tbody tr.me th').innerText(), '1');
    assert.equal(await own.evaluate(() => window.localStorage.getItem('quorvane.pages.choice:preview:Test Open:2026-05-09')), 'me=1');
    // Anything but a record of text is ignored.
    await own.evaluate(() => window.postMessage({ type: 'quorvane-publication', json: 5 }, window.location.origin));
    await own.evaluate(() => window.postMessage({ type: 'other', json: '{}' }, window.location.origin));
    await own.waitForTimeout(200);
    assert.equal(await own.locator('table.participants').count(), 1);
    assert.deepEqual(own.problems, []);
    await own.context().close();
  });

  /** Runs the action and waits for the reading it causes to be over, the export enabled again. */
  async function afterReading(action) {
    const read = page.waitForResponse((response) => response.url().endsWith('/ipc/publication'));
    await action();
    await read;
    await page.waitForFunction(() => !document.querySelector('[data-testid="publish-export"]').disabled);
  }

  it('sends the whole settings back, lists sorted, and shows what was stored', async () => {
    sets.length = 0;
    await afterReading(() => page.getByTestId('publish-withhold-5').click());
    await afterReading(() => page.getByTestId('publish-withhold-2').click());
    await afterReading(() => page.getByTestId('publish-round-1').click());
    await afterReading(() => page.getByTestId('publish-field-fide_id').click());
    await afterReading(() => page.getByTestId('publish-name-form').selectOption('INITIAL_AND_SURNAME'));
    assert.deepEqual(sets.map((sent) => sent.withheld), [[5], [2, 5], [2, 5], [2, 5], [2, 5]]);
    assert.deepEqual(sets.map((sent) => sent.released_rounds), [[], [], [1], [1], [1]]);
    const stored = await settingsNow();
    assert.deepEqual(
      { withheld: stored.withheld, released: stored.released_rounds, fields: stored.fields, names: stored.name_form },
      { withheld: [2, 5], released: [1], fields: { rating: true, title: true, federation: true, fide_id: true, sex: false }, names: 'INITIAL_AND_SURNAME' },
    );
    assert.equal(await page.getByTestId('publish-withhold-2').isChecked(), true);
    assert.equal(await page.getByTestId('publish-name-form').inputValue(), 'INITIAL_AND_SURNAME');
    // The preview follows: the withheld participant goes by number, the released round is there.
    await preview.locator('table.rounds a').waitFor();
    assert.equal(await preview.locator('table.rounds a').innerText(), 'Round 1');
    await preview.locator('nav a', { hasText: 'Participants' }).click();
    assert.deepEqual(await preview.locator('table.participants tbody td a').allTextContents(), ['Alpha, A.', 'Participant 2', INJECTION, 'Delta, D.', 'Participant 5']);

    // Schedule: trimmed; the same text again sends nothing; an emptied field removes the entry.
    sets.length = 0;
    const typeTime = async (round, text) => {
      await page.getByTestId(`publish-schedule-${round}`).fill(text);
      await page.getByTestId(`publish-schedule-${round}`).blur();
    };
    await afterReading(() => typeTime(2, '  Sat 10:00 '));
    assert.equal(await page.getByTestId('publish-schedule-2').inputValue(), 'Sat 10:00');
    await afterReading(() => typeTime(1, 'Fri 18:00'));
    await typeTime(2, 'Sat 10:00  ');
    await afterReading(() => typeTime(1, ''));
    assert.equal(await page.getByTestId('publish-schedule-1').inputValue(), '');
    assert.deepEqual(sets.map((sent) => sent.schedule), [
      [{ round: 2, time: 'Sat 10:00' }],
      [{ round: 1, time: 'Fri 18:00' }, { round: 2, time: 'Sat 10:00' }],
      [{ round: 2, time: 'Sat 10:00' }],
    ]);
    // Every other key goes back as it was read.
    assert.ok(sets.every((sent) => sent.participants_informed === false && sent.name_form === 'INITIAL_AND_SURNAME'));

    // Back to no one withheld and full names for the export below.
    await afterReading(() => page.getByTestId('publish-withhold-2').click());
    await afterReading(() => page.getByTestId('publish-withhold-5').click());
    await afterReading(() => page.getByTestId('publish-name-form').selectOption('FULL'));
    assert.deepEqual(sets.slice(-3).map((sent) => sent.withheld), [[5], [], []]);
  });

  it('feeds the preview on its load and on its ready message, and only from that frame', async () => {
    const frame = () => page.frames().find((candidate) => candidate.url().includes('/pages-preview/'));
    const listen = () => frame().evaluate(() => {
      window.received = [];
      window.addEventListener('message', (event) => event.data && event.data.type === 'quorvane-publication' && window.received.push(event.data.json));
    });
    const received = () => frame().evaluate(() => window.received.length);
    await listen();
    // Let a record sent after the last reading arrive first, then count from nothing.
    await page.waitForTimeout(500);
    await frame().evaluate(() => {
      window.received.length = 0;
      window.parent.postMessage({ type: 'quorvane-preview-ready' }, window.location.origin);
    });
    await frame().waitForFunction(() => window.received.length === 1);
    const json = await frame().evaluate(() => window.received[0]);
    assert.equal(JSON.parse(json).event.name, 'Test Open');
    // The same message from elsewhere than the frame is ignored.
    await page.evaluate(() => window.postMessage({ type: 'quorvane-preview-ready' }, window.location.origin));
    await page.waitForTimeout(200);
    assert.equal(await received(), 1);
    // A reloaded frame gets the record again.
    await page.evaluate(() => {
      const element = document.querySelector('[data-testid="publish-preview"]');
      element.src = element.src;
    });
    await preview.locator('h1.site').waitFor();
    assert.equal(await preview.locator('h1.site').innerText(), 'Test Open');
  });

  it('drops the preview when a reading fails and allows no export until a reading succeeds', async () => {
    let refused = 0;
    await page.route('**/ipc/publication', (route) => {
      refused += 1;
      return route.fulfill({
        status: 400,
        contentType: 'application/json',
        body: JSON.stringify({ code: 'BRIDGE_FAILURE', message: 'refused for the test', violations: [], arguments: [{ name: 'detail', kind: 'text', value: 'refused for the test' }] }),
      });
    });
    await page.getByTestId('publish-field-sex').click();
    while (refused === 0) await page.waitForTimeout(50);
    await page.waitForTimeout(300);
    assert.equal(await page.getByTestId('publish-export').isDisabled(), true);
    // The settings of that reading are shown all the same: what is stored.
    assert.equal(await page.getByTestId('publish-field-sex').isChecked(), true);
    await page.unroute('**/ipc/publication');
    // Any change reads again; then the sex field goes back as it was.
    await afterReading(() => page.getByTestId('publish-field-title').click());
    assert.equal((await settingsNow()).fields.sex, true);
    await afterReading(() => page.getByTestId('publish-field-sex').click());
    await afterReading(() => page.getByTestId('publish-field-title').click());
    assert.deepEqual((await settingsNow()).fields, { rating: true, title: true, federation: true, fide_id: true, sex: false });
  });

  it('exports nothing before the confirmation, then the record of the last reading', async () => {
    const exports = [];
    page.on('request', (request) => request.url().endsWith('/ipc/export_page_file') && exports.push(request));
    await page.getByTestId('publish-export').click();
    await page.waitForTimeout(300);
    assert.equal(exports.length, 0);
    assert.equal(await page.getByTestId('publish-export-blocked').innerText(), 'Confirm the above before the first export.');

    // Confirmed elsewhere since the last reading: the fresh reading at export lets it go on.
    const stored = await settingsNow();
    assert.equal((await host.call('set_publication_settings', { settings: JSON.stringify({ ...stored, participants_informed: true }) })).status, 200);
    assert.equal(await page.getByTestId('publish-informed').isChecked(), false);
    const keptTime = await preview.locator('footer time').getAttribute('datetime');
    await page.clock.setFixedTime(PUBLISHED_ON + 3_600_000);
    const target = path.join(files.folder, 'exported.html');
    await host.answerDialog({ path: target });
    await page.getByTestId('publish-export').click();
    await page.getByTestId('publish-exported').waitFor();
    assert.equal(plain(await page.getByTestId('publish-exported').innerText()), `Exported to ${target}.`);
    assert.equal(exports.length, 1);

    const written = await readFile(target, 'utf8');
    const slot = /<script id="quorvane-publication" type="application\/json">([^]*?)<\/script>/.exec(written);
    assert.ok(slot && slot[1].length > 0);
    // The page carries preact, and names it with its licence.
    const preact = new URL('../../node_modules/preact/', import.meta.url);
    const { version } = JSON.parse(await readFile(new URL('package.json', preact), 'utf8'));
    const notice = /<!--\n([^]*?)\n-->/.exec(written)[1];
    assert.ok(notice.includes(`\n\npreact ${version} (MIT):\n\n`), notice);
    assert.ok(notice.includes((await readFile(new URL('LICENSE', preact), 'utf8')).trim()), notice);
    assert.equal(written.split('<script id="quorvane-publication"').length, 2);
    assert.ok(!slot[1].includes('<'));
    assert.ok(slot[1].includes('\\u003c/script>\\u003cimg src=x onerror=alert(1)>$&'));
    const record = JSON.parse(slot[1]);
    assert.equal(record.event.published_at, keptTime);
    assert.equal(record.participants[2].name, INJECTION);

    // The file opened from disk: no script of the name runs, the name shows as typed.
    const reader = await newPage();
    await reader.goto(`${new URL(`file://${target}`).href}#/participants`);
    await reader.locator('table.participants').waitFor();
    assert.equal(await reader.locator('table.participants tbody tr').nth(2).locator('td a').textContent(), INJECTION);
    await reader.goto(`${new URL(`file://${target}`).href}#/player/3`);
    await reader.waitForFunction((name) => document.getElementById('page-heading')?.textContent === name, INJECTION);
    assert.equal(await reader.locator('img').count(), 0);
    assert.deepEqual(reader.dialogs, []);
    assert.deepEqual(reader.problems, []);
    await reader.context().close();
  });

  it('never exports a record older than settings changed elsewhere: it reads again first', async () => {
    const exports = [];
    page.on('request', (request) => request.url().endsWith('/ipc/export_page_file') && exports.push(request));
    const stored = await settingsNow();
    assert.equal((await host.call('set_publication_settings', { settings: JSON.stringify({ ...stored, withheld: [3] }) })).status, 200);
    await afterReading(() => page.getByTestId('publish-export').click());
    assert.equal(exports.length, 0);
    assert.equal(await page.getByTestId('publish-withhold-3').isChecked(), true);
    const target = path.join(files.folder, 'exported-again.html');
    await host.answerDialog({ path: target });
    await page.getByTestId('publish-export').click();
    await page.waitForFunction((file) => document.querySelector('[data-testid="publish-exported"]')?.textContent.includes(file), target);
    const record = JSON.parse(/<script id="quorvane-publication" type="application\/json">([^]*?)<\/script>/.exec(await readFile(target, 'utf8'))[1]);
    assert.deepEqual(record.participants[2], { number: 3 });
  });
});
