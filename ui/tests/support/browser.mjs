// Chromium for the page tests: Debian's browser driven by playwright-core, and pages that record
// every console error and content-security-policy violation so that a test can insist on none.

import { mkdir } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { timeLeft } from './time-limit.mjs';

export const UI_ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
export const SCREENSHOTS = path.join(UI_ROOT, 'test-output');

/**
 * The browser. Its start, and each wait of its contexts, may last as long as the test has left
 * (when the context is made), instead of Playwright's 180 s and 30 s: a step that is slow on a
 * loaded machine still comes.
 */
export async function launchBrowser() {
  const browser = await chromium.launch({
    timeout: timeLeft(),
    executablePath: process.env.QUORVANE_CHROMIUM || '/usr/bin/chromium',
    args: [
      '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
    ],
  });
  const newContext = browser.newContext.bind(browser);
  browser.newContext = async (options) => {
    const context = await newContext(options);
    context.setDefaultTimeout(timeLeft());
    return context;
  };
  return browser;
}

/** A new page at `url`, collecting problems in `page.problems`. */
export async function openPage(browser, url, { locale = 'en-GB' } = {}) {
  const context = await browser.newContext({ locale, viewport: { width: 1100, height: 760 } });
  const page = await context.newPage();
  page.problems = [];
  page.on('console', (message) => {
    if (message.type() === 'error') page.problems.push(`console: ${message.text()}`);
  });
  page.on('pageerror', (error) => page.problems.push(`page error: ${error.message}`));
  await page.addInitScript(() => {
    document.addEventListener('securitypolicyviolation', (event) => {
      console.error(`CSP violation: ${event.violatedDirective} ${event.blockedURI}`);
    });
  });
  await page.goto(url);
  return page;
}

export async function screenshot(page, name) {
  await mkdir(SCREENSHOTS, { recursive: true });
  await page.screenshot({ path: path.join(SCREENSHOTS, `${name}.png`) });
}

/**
 * Waits until the page takes keys again: a dialog that came up as the answer of a request, or that
 * shows the answer of its own, drops the keys pressed in its first moments (`data-keys-held` on
 * the document meanwhile).
 */
export function keysTaken(page) {
  return page.waitForFunction(() => !document.documentElement.hasAttribute('data-keys-held'));
}
