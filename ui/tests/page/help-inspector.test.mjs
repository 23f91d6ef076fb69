// The built page in Chromium, under the application's content security policy: the Help screen
// and the phrase inspector, as a person uses them.

import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { launchBrowser, openPage, screenshot } from '../support/browser.mjs';
import { openPageHost } from '../support/page-host.mjs';
import { builtPage, probeRoutes } from '../support/page-build.mjs';

let browser;
let host;

before(async () => {
  const probe = await probeRoutes();
  host = await openPageHost({ dist: await builtPage(), extra: probe.routes });
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await host?.close();
});

async function helpPage() {
  const page = await openPage(browser, `${host.origin}/`);
  // The page starts on the Tournament screen; Help is the navigation's seventh button.
  await page.getByRole('navigation').getByRole('button', { name: 'Help', exact: true }).click();
  await page.getByRole('heading', { level: 2, name: 'Help' }).waitFor();
  return page;
}

const HEADINGS = [
  'Getting started', 'Tournament', 'Participants', 'Importing participants from a file', 'The starting list', 'Rounds',
  'Pairing with results missing', 'Standings and the order of ties', 'The rating report', 'Files, import and export',
  'Print', 'Publish', 'Choosing the language', 'Finding the phrase behind a text',
];

describe('the Help screen', () => {
  it('shows its fourteen articles in English, without a language note, and breaks no policy', async () => {
    const page = await helpPage();
    const section = page.locator('section[aria-labelledby="help-heading"]');
    assert.equal(await section.getAttribute('lang'), 'en');
    assert.equal(await section.getAttribute('dir'), 'ltr');
    assert.deepEqual(await section.locator('article > h3').allTextContents(), HEADINGS);
    assert.equal(await page.getByTestId('help-language-note').count(), 0);
    assert.equal(await page.locator('article.report-help').count(), 1);
    assert.equal(await section.locator('article').first().locator('ol > li').count(), 4);
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'en');
    assert.equal(await page.title(), 'Brenmoor');
    const text = await section.textContent();
    assert.doesNotMatch(text, /\[help\./, 'a phrase failed to format');
    assert.deepEqual(page.problems, []);
    await screenshot(page, 'help');
    await page.context().close();
  });

  it('renders the markup of its paragraphs as elements and passes its arguments', async () => {
    const page = await helpPage();
    const files = page.locator('article', { has: page.getByRole('heading', { name: 'Files, import and export' }) });
    assert.equal(await files.locator('p code').textContent(), '.brenmoor');
    assert.deepEqual(await files.locator('p strong').allTextContents(), ['Open…', 'Save', 'Save as…', 'Import TRF…', 'Export TRF…']);
    const start = page.locator('article').first();
    assert.deepEqual(await start.locator('li strong').allTextContents(), ['Tournament', 'Rounds', 'Print']);
    assert.deepEqual(await start.locator('li em').allTextContents(), ['Save', 'Save as…']);
    assert.match(await start.locator('li').nth(2).textContent(), /Brenmoor autosaves once a tournament has a file of its own\./);
    assert.match(await start.locator('li').first().textContent(), /\(TPN\)/);
    const texts = page.locator('article').last();
    assert.match(await texts.textContent(), /Press \u2068Ctrl\+Alt\+I\u2069 to switch the inspector on or off\./);
    assert.deepEqual(page.problems, []);
    await page.context().close();
  });
});

describe('the phrase inspector', () => {
  it('is off at start and switches on and off with Ctrl+Alt+I, not with Shift', async () => {
    const page = await helpPage();
    const badge = page.locator('.inspector-badge');
    assert.equal(await badge.count(), 0);
    await page.keyboard.press('Control+Alt+Shift+KeyI');
    assert.equal(await badge.count(), 0);
    await page.keyboard.press('Control+Alt+KeyI');
    await badge.waitFor();
    assert.equal(await badge.textContent(), 'Phrase inspector is on. Press \u2068Ctrl+Alt+I\u2069 to switch it off.');
    assert.equal(await page.locator('[data-l10n-inspector="root"] .inspector-badge').count(), 1);
    // While on, the page's texts carry their marks, the inspector's own do not.
    const marked = await page.evaluate(() => /[\u{E0001}]/u.test(document.querySelector('#help-heading').textContent));
    assert.equal(marked, true);
    assert.equal(/[\u{E0001}]/u.test(await badge.textContent()), false);
    await screenshot(page, 'inspector-badge');
    await page.keyboard.press('Control+Alt+KeyI');
    await badge.waitFor({ state: 'detached' });
    const unmarked = await page.evaluate(() => !/[\u{E0001}]/u.test(document.body.textContent));
    assert.equal(unmarked, true);
    assert.deepEqual(page.problems, []);
    await page.context().close();
  });

  it('labels the text under the pointer with its phrase and copies the id on Shift+click', async () => {
    const page = await helpPage();
    await page.context().grantPermissions(['clipboard-read', 'clipboard-write']);
    await page.keyboard.press('Control+Alt+KeyI');
    await page.locator('.inspector-badge').waitFor();
    const heading = page.locator('#help-heading');
    await heading.hover();
    const label = page.locator('.inspector-label');
    await label.waitFor();
    assert.equal(await label.locator('code').textContent(), 'help.page.heading');
    assert.equal(await label.locator('.inspector-origin').getAttribute('data-state'), 'source');
    assert.match(await label.textContent(), /From the English source\.\s*Shift\+click copies the identifier\./);
    await page.locator('.inspector-outline').waitFor();
    await screenshot(page, 'inspector-label');
    // Shift+click on the navigation's button copies its id and does not press it.
    const button = page.getByRole('button', { name: 'Help' });
    let pressed = false;
    await page.exposeFunction('notePressed', () => {
      pressed = true;
    });
    await button.evaluate((element) => element.addEventListener('click', () => window.notePressed()));
    await button.click({ modifiers: ['Shift'] });
    await page.locator('.inspector-hint', { hasText: 'Copied' }).waitFor();
    assert.match(await page.locator('.inspector-hint').textContent(), /^Copied \u2068app\.nav\.help\.label\u2069$/);
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), 'app.nav.help.label');
    assert.equal(pressed, false);
    // The inspector's own texts are never looked up.
    const own = await page.evaluate(() => window.brenmoorPhrases.phrasesAt(document.querySelector('.inspector-badge')));
    assert.deepEqual(own, { ids: [], exact: true });
    await page.context().close();
  });

  it('finds phrases without marks, going up from a text no phrase produced', async () => {
    const page = await helpPage();
    const result = await page.evaluate(() => {
      const heading = document.querySelector('article h3');
      const span = document.createElement('span');
      span.textContent = 'typed by a user';
      heading.appendChild(span);
      return [window.brenmoorPhrases.phrasesAt(heading), window.brenmoorPhrases.phrasesAt(span), window.brenmoorPhrases.phrasesAt(null)];
    });
    assert.deepEqual(result, [
      { ids: ['help.start.heading'], exact: true },
      { ids: ['help.start.heading'], exact: true },
      { ids: [], exact: true },
    ]);
    // "Help" is the navigation's label, the page's heading and the native menu's label (the
    // shell formats the menu labels at start): without marks, all three.
    const help = await page.evaluate(() => window.brenmoorPhrases.phrasesAt(document.querySelector('#help-heading')));
    assert.deepEqual(help, { ids: ['app.menu.help.heading', 'app.nav.help.label', 'help.page.heading'], exact: false });
    await page.context().close();
  });

  it('takes a snapshot of the visible phrases', async () => {
    const page = await helpPage();
    const snapshot = await page.evaluate(() => window.brenmoorPhrases.snapshot());
    assert.ok(snapshot.phrases.includes('help.page.heading'));
    assert.ok(snapshot.phrases.includes('help.texts.switch.paragraph'));
    assert.ok(snapshot.phrases.includes('app.nav.help.label'));
    assert.deepEqual(snapshot.phrases, [...snapshot.phrases].sort());
    // The page renders without marks again afterwards.
    assert.equal(await page.evaluate(() => /[\u{E0001}]/u.test(document.body.textContent)), false);
    await page.context().close();
  });

  it('reports "Dismiss" as ambiguous without marks, and names each button with them', async () => {
    const page = await openPage(browser, `${host.origin}/probe/`);
    await page.waitForFunction(() => window.probe !== undefined);
    await page.evaluate(() => window.probe.renderButtons());
    const unmarked = await page.evaluate(() => window.brenmoorPhrases.phrasesAt(document.querySelector('#errors-dismiss')));
    assert.deepEqual(unmarked, { ids: ['app.errors.dismiss.button', 'app.notices.dismiss.button'], exact: false });
    const snapshot = await page.evaluate(() => window.brenmoorPhrases.snapshot());
    assert.deepEqual(snapshot.phrases, ['app.errors.dismiss.button', 'app.nav.help.label', 'app.notices.dismiss.button']);
    // Two buttons, each text marked: the snapshot lists no ambiguity of its own; without marks the
    // index can only say that both phrases show "Dismiss".
    const plain = await page.evaluate(() => {
      const probe = window.probe;
      document.body.insertAdjacentHTML('beforeend', '<p id="plain">Dismiss</p>');
      return probe.l10n.phraseIndex.idsOf(document.querySelector('#plain').textContent);
    });
    assert.deepEqual(plain, ['app.errors.dismiss.button', 'app.notices.dismiss.button']);
    const withPlain = await page.evaluate(() => window.brenmoorPhrases.snapshot());
    assert.deepEqual(withPlain.ambiguous, [{ text: 'Dismiss', ids: ['app.errors.dismiss.button', 'app.notices.dismiss.button'] }]);
    await page.context().close();
  });
});
