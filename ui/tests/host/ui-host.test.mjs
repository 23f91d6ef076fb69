// The real page against the real native commands: ui_test_host serves the embedded assets and
// the command channel over HTTP; Chromium runs the page with the channel object the window
// injects. Needs QUORVANE_UI_TEST_HOST (ctest sets it).

import assert from 'node:assert/strict';
import { readdirSync } from 'node:fs';
import { readFile } from 'node:fs/promises';
import http from 'node:http';
import { after, before, describe, it } from 'node:test';
import { DIAG_CATALOG } from '../../scripts/build.mjs';
import { launchBrowser, screenshot } from '../support/browser.mjs';
import { startTestHost } from '../support/test-host.mjs';

let host;
let browser;

before(async () => {
  host = await startTestHost();
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await host?.stop();
});

const isErrorRecord = (value) =>
  value !== null && typeof value === 'object' && typeof value.code === 'string' &&
  typeof value.message === 'string' && Array.isArray(value.violations) && Array.isArray(value.arguments);

describe('assets at the origin', () => {
  it('serves the page document with the policy naming this origin as the channel', async () => {
    const response = await fetch(`${host.origin}/`);
    assert.equal(response.status, 200);
    assert.equal(response.headers.get('content-type'), 'text/html; charset=utf-8');
    assert.equal(
      response.headers.get('content-security-policy'),
      `default-src 'self'; connect-src ipc: ${host.origin}; img-src 'self' data:; style-src 'self'`,
    );
    assert.match(await response.text(), /^<!doctype html>/);
  });

  it('looks up the path, then .html, then /index.html, then the page document', async () => {
    const page = await (await fetch(`${host.origin}/index.html`)).text();
    for (const path of ['/index', '/END_USER_LICENCE.txt', '/THIRD_PARTY_NOTICES.txt', '/no/such/file.js']) {
      const response = await fetch(`${host.origin}${path}`);
      assert.equal(response.status, 200, path);
      assert.equal(await response.text(), page, path);
      assert.equal(response.headers.get('content-type'), 'text/html; charset=utf-8', path);
    }
  });

  it('gives each asset its type and no policy to non-HTML files', async () => {
    const page = await (await fetch(`${host.origin}/`)).text();
    const script = /src="([^"]+\.js)"/.exec(page)[1];
    const stylesheet = /href="([^"]+\.css)"/.exec(page)[1];
    const cases = [
      [script, 'text/javascript; charset=utf-8'],
      [stylesheet, 'text/css; charset=utf-8'],
      ['/l10n-manifest.json', 'application/json'],
    ];
    for (const [path, type] of cases) {
      const response = await fetch(`${host.origin}${path}`);
      assert.equal(response.status, 200, path);
      assert.equal(response.headers.get('content-type'), type, path);
      assert.equal(response.headers.get('content-security-policy'), null, path);
      assert.ok((await response.arrayBuffer()).byteLength > 100, path);
    }
  });

  it('serves the catalog manifest with the native catalog as the surface diag', async () => {
    const manifest = await (await fetch(`${host.origin}/l10n-manifest.json`)).json();
    const native = await readFile(DIAG_CATALOG, 'utf8');
    assert.deepEqual(manifest.available, { app: ['en'], help: ['en'], print: ['en'], diag: ['en'] });
    assert.deepEqual(Object.keys(manifest.surfaces).sort(), ['app', 'diag', 'help', 'print']);
    assert.equal(manifest.surfaces.diag.en.phrase_count, native.match(/^diag__/gm).length);
    assert.equal(manifest.surfaces.diag['en-XA'], undefined);
    assert.equal(manifest.surfaces.help['en-XA'].available, false);
  });
});

describe('commands over HTTP', () => {
  it('answers engine_info and tournament with their replies', async () => {
    const engine = await host.call('engine_info');
    assert.equal(engine.status, 200);
    assert.equal(engine.value.kind, 'native');
    assert.deepEqual(engine.value.rulesets, ['fide:dutch:2026-02-01']);
    assert.deepEqual(await host.call('tournament'), { status: 200, value: null });
    assert.deepEqual(await host.call('restored_notices'), { status: 200, value: [] });
  });

  it('refuses with 400: an unknown name, unreadable arguments, a failed command', async () => {
    assert.deepEqual(await host.call('no_such_command'), { status: 400, value: 'Command no_such_command not found' });
    const unreadable = await host.call('games', { round: 'one' });
    assert.equal(unreadable.status, 400);
    assert.match(unreadable.value, /^invalid args `round` for command `games`: /);
    const failed = await host.call('accept_round');
    assert.equal(failed.status, 400);
    assert.ok(isErrorRecord(failed.value), JSON.stringify(failed.value));
  });

  it('hands load_participants_file the raw bytes', async () => {
    const bytes = new Uint8Array([0xef, 0xbb, 0xbf, 0x41, 0x3b, 0x00, 0xff, 0x0a]);
    const { status, value } = await host.call('load_participants_file', bytes);
    assert.equal(status, 200);
    assert.equal(value.size, bytes.length);
  });

  it('queues dialog answers and refuses anything else', async () => {
    assert.deepEqual(await host.answerDialog({ cancel: true }), { status: 200, value: null });
    assert.deepEqual(await host.answerDialog({ path: '/tmp/x.brenmoor' }), { status: 200, value: null });
    for (const wrong of [{}, { cancel: false }, { path: 3 }, { path: '/a', cancel: true }]) {
      assert.equal((await host.answerDialog(wrong)).status, 400, JSON.stringify(wrong));
    }
  });
});

describe('the page in Chromium with the injected channel', () => {
  it('runs in desktop mode: the engine line and the tournament come from the commands', async () => {
    const channel = await host.channelScript();
    const context = await browser.newContext({ viewport: { width: 1100, height: 760 } });
    await context.addInitScript({ content: channel });
    const page = await context.newPage();
    const problems = [];
    page.on('console', (message) => message.type() === 'error' && problems.push(message.text()));
    page.on('pageerror', (error) => problems.push(error.message));
    await page.goto(`${host.origin}/`);
    await page.locator('[data-engine="native"]').waitFor();
    assert.equal(await page.getByTestId('engine-status').textContent(), 'Engine: built in');
    await page.getByRole('button', { name: 'Tournament', exact: true }).click();
    await page.getByTestId('tournament-none').waitFor();
    assert.equal(await page.evaluate(() => window.location.origin), host.origin);

    // The channel's three outcomes, and raw bytes as the body.
    const outcomes = await page.evaluate(async () => {
      const settle = (promise) => promise.then((value) => ({ ok: value }), (error) => ({ error }));
      return {
        reply: await settle(window.brenmoorChannel.invoke('engine_info', {})),
        unknown: await settle(window.brenmoorChannel.invoke('nothing_like_it', {})),
        record: await settle(window.brenmoorChannel.invoke('accept_round', {})),
        bytes: await settle(window.brenmoorChannel.invoke('load_participants_file', new Uint8Array([1, 2, 3]))),
        buffer: await settle(window.brenmoorChannel.invoke('load_participants_file', new Uint8Array([1, 2]).buffer)),
        notBytes: await settle(window.brenmoorChannel.invoke('load_participants_file', {})),
        bytesElsewhere: await settle(window.brenmoorChannel.invoke('games', new Uint8Array([1]))),
      };
    });
    assert.equal(outcomes.reply.ok.kind, 'native');
    assert.deepEqual(outcomes.unknown, { error: 'Command nothing_like_it not found' });
    assert.ok(isErrorRecord(outcomes.record.error), JSON.stringify(outcomes.record));
    assert.equal(outcomes.bytes.ok.size, 3);
    assert.equal(outcomes.notBytes.error.code, 'BRIDGE_FAILURE');
    assert.equal(outcomes.notBytes.error.message, 'The participants file was not sent as bytes.');
    assert.match(outcomes.bytesElsewhere.error, /^invalid args `round` for command `games`: .*bytes payload/);
    assert.equal(outcomes.buffer.ok.size, 2);

    // The policy is in force: an inline style element and a connection elsewhere are refused.
    const refused = await page.evaluate(async () => {
      window.violations = [];
      document.addEventListener('securitypolicyviolation', (event) => window.violations.push(event.violatedDirective));
      const style = document.createElement('style');
      style.textContent = 'body { color: rgb(1, 2, 3) }';
      document.head.append(style);
      let fetched = true;
      try {
        await fetch('http://127.0.0.2:9/');
      } catch {
        fetched = false;
      }
      return { fetched, colour: getComputedStyle(document.body).color };
    });
    assert.equal(refused.fetched, false);
    assert.notEqual(refused.colour, 'rgb(1, 2, 3)');
    // The reports of the refusals come as events of their own, later on a loaded machine.
    const violations = await page
      .waitForFunction(() => ['style-src-elem', 'connect-src'].every((directive) => window.violations.includes(directive)) && window.violations)
      .then((reported) => reported.jsonValue(), () => page.evaluate(() => window.violations));
    assert.ok(violations.includes('style-src-elem'), violations.join());
    assert.ok(violations.includes('connect-src'), violations.join());
    // Files dropped outside a drop zone are never opened by the browser.
    const dropped = await page.evaluate(() => {
      const transfer = new DataTransfer();
      transfer.items.add(new File(['Surname;Name\n'], 'players.csv', { type: 'text/csv' }));
      const over = new DragEvent('dragover', { dataTransfer: transfer, bubbles: true, cancelable: true });
      const drop = new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true });
      document.body.dispatchEvent(over);
      document.body.dispatchEvent(drop);
      return { over: over.defaultPrevented, drop: drop.defaultPrevented };
    });
    assert.deepEqual(dropped, { over: true, drop: true });
    await screenshot(page, 'ui-test-host');
    // The refused commands above log their 400 answers; the refusals of the policy log theirs.
    const expected = /status of 400|Content Security Policy|Failed to fetch|ERR_/;
    assert.deepEqual(problems.filter((text) => !expected.test(text)), []);
    await context.close();
  });
});

describe('the host itself', () => {
  it('prints its origin first and ends with status 0 on SIGTERM', async () => {
    const own = await startTestHost();
    assert.match(own.origin, /^http:\/\/127\.0\.0\.1:\d+$/);
    assert.equal((await own.call('engine_info')).status, 200);
    assert.deepEqual(await own.stop(), { code: 0, signal: null });
  });

  it('releases a connection the client closes after its answer, and answers on', async () => {
    const own = await startTestHost();
    const descriptors = () => readdirSync(`/proc/${own.pid}/fd`).length;
    /** One request on a connection of its own, kept alive by the client and closed once answered. */
    const once = (method, pathname, body) =>
      new Promise((resolve, reject) => {
        const agent = new http.Agent({ keepAlive: true });
        const request = http.request(`${own.origin}${pathname}`, { method, agent, headers: { 'Content-Type': 'application/json' } }, (response) => {
          response.resume();
          response.on('end', () => {
            agent.destroy();
            resolve(response.statusCode);
          });
        });
        request.on('error', reject);
        request.end(body);
      });
    try {
      assert.equal(await once('POST', '/ipc/engine_info', '{}'), 200);
      const before = descriptors();
      // A command answered at once, one by a worker, an asset, a refusal.
      const kinds = [['POST', '/ipc/engine_info', '{}'], ['POST', '/ipc/tournament', '{}'], ['GET', '/', undefined], ['POST', '/ipc/nope', '{}']];
      for (let i = 0; i < 300; i += 1) await once(...kinds[i % kinds.length]);
      // Released as the client goes: a short while for the host to see each close.
      const end = Date.now() + 5000;
      while (descriptors() > before + 5 && Date.now() < end) await new Promise((resolve) => setTimeout(resolve, 50));
      assert.ok(descriptors() <= before + 5, `descriptors held: ${descriptors()}, ${before} before the 300 connections`);
      assert.equal((await own.call('engine_info')).status, 200);
    } finally {
      await own.stop();
    }
  });
});
