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
  if (clock) await page.clock.install();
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
    const first = await files.write({ ...sampleRecord(), rounds: [sampleRecord().rounds[0]] });
    await page.goto(`${first}#/venue?me=5`);
    await page.locator('.venue-table').waitFor();
    assert.equal(await page.locator('header, footer, .skip').count(), 0);
    assert.equal(await text(page, 'h1#page-heading'), 'Riverside Spring Open — round 1');
    const line = () => page.locator('.venue-page').innerText();
    assert.equal(await line(), 'Page 1 of 3, boards 1–10');
    assert.equal(await page.locator('.venue-page').getAttribute('aria-hidden'), 'true');
    assert.equal(await page.locator('.venue-table caption').textContent(), 'Pairings of round 1');
    assert.equal(await page.locator('.venue-table tbody a').count(), 0);
    assert.equal(await page.locator('.venue-table tbody tr.me th').innerText(), '5');
    assert.equal(await text(page, '.venue-updated'), 'Updated 2026-05-02 09:41 UTC');
    await screenshot(page, 'published-venue');
    await page.clock.runFor(11_000);
    assert.equal(await line(), 'Page 1 of 3, boards 1–10');
    await page.clock.runFor(1_000);
    await page.waitForFunction(() => document.querySelector('.venue-page').textContent === 'Page 2 of 3, boards 11–20');
    await page.clock.runFor(12_000);
    await page.waitForFunction(() => document.querySelector('.venue-page').textContent === 'Page 3 of 3, boards 21–23');
    assert.equal(await page.locator('.venue-table tbody tr').count(), 3);
    await page.clock.runFor(12_000);
    await page.waitForFunction(() => document.querySelector('.venue-page').textContent === 'Page 1 of 3, boards 1–10');

    // Pausing stops the turning; the buttons turn by hand, both ways round.
    await page.getByRole('button', { name: 'Pause paging' }).click();
    assert.equal(await page.getByRole('button', { name: 'Resume paging' }).getAttribute('aria-pressed'), 'true');
    await page.clock.runFor(60_000);
    assert.equal(await line(), 'Page 1 of 3, boards 1–10');
    await page.getByRole('button', { name: 'Previous page' }).click();
    assert.equal(await line(), 'Page 3 of 3, boards 21–23');
    await page.getByRole('button', { name: 'Next page' }).click();
    assert.equal(await line(), 'Page 1 of 3, boards 1–10');
    await page.getByRole('button', { name: 'Resume paging' }).click();
    await page.clock.runFor(12_000);
    await page.waitForFunction(() => document.querySelector('.venue-page').textContent === 'Page 2 of 3, boards 11–20');
    assert.equal(await page.getByRole('link', { name: 'Back to the pages' }).getAttribute('href'), '#/?me=5');

    // Six boards: one page that never turns.
    await page.goto(`${sample}#/venue`);
    await page.waitForFunction(() => document.querySelector('.venue-page')?.textContent === 'Page 1 of 1, boards 1–6');
    await page.clock.runFor(36_000);
    assert.equal(await line(), 'Page 1 of 1, boards 1–6');
    assert.equal(await text(page, '.venue-table tbody tr td:nth-child(3)'), 'not finished');
    const none = await files.write({ ...sampleRecord(), rounds: [] });
    await page.goto(`${none}#/venue`);
    await page.locator('.venue-empty').waitFor();
    assert.equal(await text(page, '.venue-empty'), 'No round has been published yet.');
    assert.equal(await text(page, 'h1#page-heading'), 'Riverside Spring Open');
    assert.deepEqual(page.problems, []);
    await page.context().close();
  });
});
