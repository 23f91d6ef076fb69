// The interface test host (ui_test_host, built with the program): started on a free port with a
// fresh data directory, its origin read from its first line, stopped with SIGTERM.

import { spawn } from 'node:child_process';
import { mkdtemp, readFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { createInterface } from 'node:readline';
import { timeLeft } from './time-limit.mjs';

export function testHostPath() {
  const binary = process.env.QUORVANE_UI_TEST_HOST;
  if (!binary) throw new Error('QUORVANE_UI_TEST_HOST names the ui_test_host program (ctest sets it)');
  return binary;
}

/**
 * Starts the host; returns {origin, pid, dataDir, call, answerDialog, dialogs, channelScript, stop}. `document`:
 * a path the host opens as the program opens a document named on its command line.
 */
export async function startTestHost({ document } = {}) {
  const dataDir = await mkdtemp(path.join(tmpdir(), 'brenmoor-host-'));
  const launch = document === undefined ? [] : ['--document', document];
  const child = spawn(testHostPath(), ['--port', '0', '--data-dir', dataDir, ...launch], { stdio: ['ignore', 'pipe', 'inherit'] });
  const exited = new Promise((resolve) => child.once('exit', (code, signal) => resolve({ code, signal })));
  const lines = createInterface({ input: child.stdout });
  // Bounded by the time the test has left, so that a host that never listens fails its test saying
  // so rather than by ctest's timeout.
  const wait = timeLeft();
  let timer;
  const first = await Promise.race([
    new Promise((resolve) => lines.once('line', resolve)),
    exited.then(({ code, signal }) => {
      throw new Error(`ui_test_host ended with status ${code ?? signal} before listening`);
    }),
    new Promise((resolve, reject) => {
      timer = setTimeout(() => {
        child.kill('SIGTERM');
        reject(new Error(`ui_test_host said no "listening on" line within ${Math.round(wait / 1000)} s`));
      }, wait);
    }),
  ]).finally(() => clearTimeout(timer));
  const match = /^listening on (http:\/\/127\.0\.0\.1:\d+)$/.exec(first);
  if (!match) throw new Error(`ui_test_host's first line: ${first}`);
  const origin = match[1];

  /** POSTs a command; returns {status, value} with the decoded body. */
  async function call(name, args = {}) {
    const raw = args instanceof Uint8Array;
    const response = await fetch(`${origin}/ipc/${encodeURIComponent(name)}`, {
      method: 'POST',
      body: raw ? args : JSON.stringify(args),
    });
    return { status: response.status, value: JSON.parse(await response.text()) };
  }

  async function answerDialog(answer) {
    const response = await fetch(`${origin}/__test/dialog`, { method: 'POST', body: JSON.stringify(answer) });
    return { status: response.status, value: JSON.parse(await response.text()) };
  }

  /** How many file dialogs the commands have shown so far: {open, save}. */
  async function dialogs() {
    return (await fetch(`${origin}/__test/dialogs`)).json();
  }

  async function channelScript() {
    return (await fetch(`${origin}/__test/channel.js`)).text();
  }

  async function stop() {
    if (child.exitCode === null && child.signalCode === null) child.kill('SIGTERM');
    return exited;
  }

  return { origin, pid: child.pid, dataDir, call, answerDialog, dialogs, channelScript, stop, readData: (name) => readFile(path.join(dataDir, name), 'utf8') };
}

/**
 * Keeps in `list` every command the page sends, in order, as {name, args}: the arguments decoded
 * from JSON (null for an empty body), or the body's text when it is not JSON (see `commandRecord`).
 */
export function recordCommands(page, list) {
  page.on('request', (request) => {
    const match = /\/ipc\/([a-z_]+)$/.exec(new URL(request.url()).pathname);
    if (!match) return;
    let args = null;
    try {
      args = JSON.parse(request.postData() || 'null');
    } catch {
      args = request.postData();
    }
    list.push(commandRecord(match[1], args));
  });
}

/**
 * The record of a command the page sent, {name, args}, with the serial of the tournament it was
 * sent for taken out of its arguments and kept as `serial`, not enumerable: records compared whole
 * compare what each command asks.
 */
export function commandRecord(name, sent) {
  let args = sent;
  let serial;
  if (args !== null && typeof args === 'object' && !Array.isArray(args) && 'serial' in args) ({ serial, ...args } = args);
  const record = { name, args };
  Object.defineProperty(record, 'serial', { value: serial, enumerable: false });
  return record;
}
