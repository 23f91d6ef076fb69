// A value put into a field without a key that types is the arbiter's next action: the Return that
// follows sends it, however soon after the Return that sent the value before. In Chromium against
// the real commands (the test host), for every field and form the arbiter sends with Return, found
// by looking: in each view of VIEWS every form, text field, list and choice drawn in the header,
// the screen, a dialog or a banner is listed, and each must be covered by one of the CASES or be
// named in NOT_BY_RETURN with the reason (a list that takes effect as it is chosen, a field saved
// as the keyboard leaves it, a dialog that closes with its answer); a text field named there must
// send nothing on Return. A name in the tables that no view draws is a problem too.
//
// Each case types a first value with key presses and sends it with Return, a key given its moment
// through the browser's protocol (as the second-press bench presses keys, tests/support/
// second-press.mjs), so that the page judges it by when it was pressed. Then, 100, 300 and 800 ms
// after that Return, it puts a second value in with no key that types (pasted into the field the
// keyboard is in, chosen in a list, filled in as autofill does while the keyboard stays on the
// form's button, a choice activated as an assistive technology does) and presses Return again.
// Once the page is quiet (nothing under way, no key held), the native side must keep the second
// value and the page must show it. A form that goes with its own Save (a player's editor, the
// information editor) is opened again first with Space on its Edit button; one whose first value is
// refused (rounds that are no number, a place past the list, a reason no longer allowed) stays
// open, showing the refusal, for the second. Needs QUORVANE_UI_TEST_HOST (ctest sets it).

import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';
import { startBenches } from '../support/second-press.mjs';
import { command, dropFile, lettered, newTournament } from '../support/uilist-desk.mjs';
import { cleanTournament } from '../support/uistand-play.mjs';

/** The moments of the second Return after the first, in ms: every case is run at each. */
const GAPS = [100, 300, 800];

/** Commands the page sends by itself to read what it shows. */
const READS = new Set([
  'engine_info', 'tournament', 'restored_notices', 'recent_documents', 'interface_settings', 'set_interface_settings',
  'set_menu_labels', 'report_inputs', 'rank_order', 'standings', 'round_statuses', 'publication_settings',
]);

/** Text without the isolation marks around arguments, its spaces as one. */
const plain = (text) => String(text ?? '').replace(/[\u2068\u2069]/g, '').replace(/\s+/g, ' ').trim();

/** The report inputs as the native side keeps them. */
const reportInputs = async (host) => JSON.parse(await command(host, 'report_inputs'));

/** The tournament's players as the native side keeps them. */
const players = async (host) => (await command(host, 'tournament')).players;

/**
 * One run on a bench (second-press.mjs): a fresh test host with the case's tournament, the page on
 * its screen, and the keys and changes of the case, the two Returns `gap` ms apart by their moments.
 */
class Run {
  constructor(bench, gap) {
    this.bench = bench;
    this.gap = gap;
    this.firstAt = null;
    this.apart = null;
    this.mark = 0;
  }

  get page() {
    return this.bench.page;
  }

  get host() {
    return this.bench.host;
  }

  /** The element of a test id. */
  find(testId) {
    return this.page.getByTestId(testId);
  }

  /** Text typed with key presses where the keyboard is. */
  typed(text) {
    return this.page.keyboard.type(text);
  }

  /** A key (Tab, an arrow, Control+A) pressed where the keyboard is. */
  press(key) {
    return this.page.keyboard.press(key);
  }

  /** Tab pressed until the keyboard is on the control `testId`, a few times at most. */
  async tabTo(testId) {
    for (let presses = 0; presses < 12; presses += 1) {
      if (await this.page.evaluate((id) => document.activeElement?.dataset?.testid === id, testId)) return;
      await this.press('Tab');
    }
    throw new Error(`Tab never reached ${testId}`);
  }

  /** Space pressed where the keyboard is, now. */
  space() {
    return this.bench.strike('Space', Date.now());
  }

  /** The first Return, pressed now where the keyboard is. */
  async submit() {
    this.firstAt = Date.now();
    await this.bench.strike('Return', this.firstAt);
  }

  /** The second Return: `gap` ms after the first, or now when what comes before it took longer. */
  async again() {
    const at = Math.max(this.firstAt + this.gap, Date.now());
    await sleep(at - Date.now());
    this.apart = at - this.firstAt;
    await this.bench.strike('Return', at);
  }

  /**
   * `text` put into the field as a paste does, with no key pressed: the field takes the keyboard,
   * its text selected, and the text is inserted (the browser's protocol, as an input method commits).
   */
  async paste(testId, text) {
    await this.find(testId).evaluate((field) => {
      field.focus();
      field.select();
    });
    await this.bench.session.send('Input.insertText', { text });
  }

  /** `value` chosen in a list with no key and no pointer (the keyboard stays where it is), told by `input` and `change`. */
  choose(testId, value) {
    return this.find(testId).evaluate((list, chosen) => {
      list.value = chosen;
      list.dispatchEvent(new Event('input', { bubbles: true }));
      list.dispatchEvent(new Event('change', { bubbles: true }));
    }, value);
  }

  /** `text` filled in as autofill does: the field's value set and told by `input`, the keyboard left where it is. */
  autofill(testId, text) {
    return this.find(testId).evaluate((field, value) => {
      const setter = Object.getOwnPropertyDescriptor(Object.getPrototypeOf(field), 'value').set;
      setter.call(field, value);
      field.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertReplacementText', data: value }));
      field.dispatchEvent(new Event('change', { bubbles: true }));
    }, text);
  }

  /** A control activated as an assistive technology does: its click, with no key and no pointer. */
  activate(testId) {
    return this.find(testId).evaluate((control) => control.click());
  }

  /** The next file dialog of the window answered with `name` in the host's folder. */
  async answerFileDialog(name) {
    await this.host.answerDialog({ path: path.join(this.host.dataDir, name) });
    // Not to be answered again as cancelled by the bench's wait (second-press.mjs).
    this.bench.answeredDialogs += 1;
  }

  /** The keyboard moved to a control as a screen reader moves it, with no key handed to the page. */
  focus(testId) {
    return this.find(testId).focus();
  }

  /** Waits until `holds(arg)` holds in the page, looking every few ms (between two keys, every moment counts). */
  until(holds, arg) {
    return this.page.waitForFunction(holds, arg, { polling: 10 });
  }

  /** Waits until the keyboard is on the control `testId`. */
  keyboardOn(testId) {
    return this.until((id) => document.activeElement?.dataset?.testid === id, testId);
  }

  /** Waits until the control `testId` is enabled. */
  enabled(testId) {
    return this.until((id) => document.querySelector(`[data-testid="${id}"]`)?.disabled === false, testId);
  }

  /** Waits until the element `testId` is drawn. */
  drawn(testId) {
    return this.until((id) => document.querySelector(`[data-testid="${id}"]`) !== null, testId);
  }

  /** The commands of `name` the page sent since the run's page was loaded. */
  sent(name) {
    return this.bench.commands.slice(this.mark).filter((record) => record.name === name);
  }

  /** The value a field shows. */
  valueOf(testId) {
    return this.find(testId).inputValue();
  }

  /** The text of an element (of `inner` inside it), or null when it is not drawn. */
  async textOf(testId, inner = null) {
    const element = inner === null ? this.find(testId) : this.find(testId).locator(inner);
    return (await element.count()) === 0 ? null : plain(await element.first().textContent());
  }

  /** Waits until the page is quiet: nothing under way, no key that would be held. */
  quiet(what) {
    return this.bench.quiet(what);
  }
}

// The tournaments of the cases, set up through the commands.
const sixPlayers = (host) => newTournament(host, lettered(6));
const roundOnePaired = (host) => newTournament(host, lettered(6), { rounds: 1 });
const fourRoundsPaired = (host) => newTournament(host, lettered(12), { rounds: 4 });

/** Round 1 paired, the participants told of the publication. */
async function informedParticipants(host) {
  await roundOnePaired(host);
  const settings = JSON.parse(await command(host, 'publication_settings'));
  await command(host, 'set_publication_settings', { settings: JSON.stringify({ ...settings, participants_informed: true }) });
}

/** Two documents saved, Alpha as a.brenmoor, then Beta as b.brenmoor, which stays open: the recent files. */
async function twoDocuments(host) {
  const view = await newTournament(host, lettered(2));
  const labels = { filter: 'Tournaments', fileStem: 'tournament' };
  for (const [name, file] of [['Alpha', 'a.brenmoor'], ['Beta', 'b.brenmoor']]) {
    await command(host, 'set_tournament_info', { info: { ...view.info, name } });
    await host.answerDialog({ path: path.join(host.dataDir, file) });
    await command(host, 'save_document_as', { dialog: labels });
  }
}

/** Player 2 of six as the native side keeps them. */
const playerTwo = async (host) => (await players(host)).find((player) => player.id === 2);

/** Player 2's editor opened, the surname typed anew and saved with Return: the editor goes with it. */
const PLAYER_EDITOR = {
  setUp: sixPlayers,
  async prepare(run) {
    await run.find('edit-details-2').click();
    await run.keyboardOn('edit-player-surname');
  },
  async first(run) {
    await run.press('Control+A');
    await run.typed('Abbott');
    await run.submit();
  },
};

/**
 * The reason of a renumbering after the fourth round, the keyboard on its first choice: a correction
 * chosen and acknowledged with Space, Tab to the dialog's confirming button `confirm`, and Return.
 * A correction is refused by then: the dialog stays, the reason cleared.
 */
const correctionRefused = (confirm) => async (run) => {
  await run.space();
  await run.press('Tab');
  await run.space();
  await run.tabTo(confirm);
  await run.submit();
};

/**
 * Once the refusal `problem` is shown, late entries chosen as an assistive technology chooses, the
 * keyboard moved to the dialog's confirming button as a screen reader moves it, and Return.
 */
const lateEntries = (problem, confirm) => async (run) => {
  await run.drawn(problem);
  await run.activate('reason-late-entries');
  await run.focus(confirm);
  await run.again();
};

// Each case: the fields and forms it stands for (`covers`, keyed as listFields keys them), the
// tournament and the screen, what opens the form (`prepare`, before anything is timed), the first
// value typed and sent with Return (`first`), the second put in without a key that types and
// Return pressed again (`second`), and what the native side keeps and the page shows once it is
// quiet (`read`), which must be `expected` (one value for both, or {stored, shown}).
const CASES = [
  // The Tournament screen.
  {
    name: 'the time control code',
    covers: ['form:report-input-time-control-code', 'report-input-time-control-code'],
    setUp: sixPlayers,
    async prepare(run) {
      await run.enabled('report-input-time-control-code');
      await run.find('report-input-time-control-code').focus();
    },
    async first(run) {
      await run.typed('5400+30');
      await run.submit();
    },
    async second(run) {
      await run.paste('report-input-time-control-code', '3600+30');
      await run.again();
    },
    async read(run) {
      return { stored: (await reportInputs(run.host)).time_control_code, shown: await run.valueOf('report-input-time-control-code') };
    },
    expected: '3600+30',
  },
  {
    name: 'the rating list',
    covers: ['form:report-input-rating-list', 'report-input-rating-list'],
    setUp: sixPlayers,
    async prepare(run) {
      await run.enabled('report-input-rating-list');
      await run.find('report-input-rating-list').focus();
    },
    async first(run) {
      // The list's first choice after none, and Tab to its Save.
      await run.press('ArrowDown');
      await run.tabTo('report-input-rating-list-save');
      await run.submit();
    },
    async second(run) {
      await run.choose('report-input-rating-list', 'rapid');
      await run.again();
    },
    async read(run) {
      return { stored: (await reportInputs(run.host)).rating_list, shown: await run.valueOf('report-input-rating-list') };
    },
    expected: 'rapid',
  },
  {
    name: 'the tournament\'s information',
    covers: ['form:tournament-info-edit', 'edit-info-*'],
    setUp: sixPlayers,
    async prepare(run) {
      await run.find('edit-info').click();
      await run.keyboardOn('edit-info-name');
    },
    async first(run) {
      await run.press('Control+A');
      await run.typed('Spring Open');
      await run.submit();
    },
    async second(run) {
      await reopen(run, 'edit-info', 'edit-info-name');
      await run.paste('edit-info-name', 'Summer Open');
      await run.again();
    },
    async read(run) {
      return { stored: (await command(run.host, 'tournament')).info.name, shown: await run.textOf('tournament-name') };
    },
    expected: 'Summer Open',
  },
  {
    ...PLAYER_EDITOR,
    name: 'a player\'s details',
    covers: ['form:edit-player-surname', 'edit-player-*'],
    async second(run) {
      await reopen(run, 'edit-details-2', 'edit-player-surname');
      await run.paste('edit-player-surname', 'Babbage');
      await run.again();
    },
    async read(run) {
      return { stored: (await playerTwo(run.host)).surname, shown: await run.textOf('player-row-2', 'td.surname') };
    },
    expected: 'Babbage',
  },
  {
    ...PLAYER_EDITOR,
    name: 'a player\'s title chosen, Return in the surname',
    covers: ['edit-player-title'],
    async second(run) {
      await reopen(run, 'edit-details-2', 'edit-player-surname');
      await run.choose('edit-player-title', 'GM');
      await run.again();
    },
    async read(run) {
      return { stored: (await playerTwo(run.host)).details.title, shown: await run.textOf('player-row-2', 'td.title') };
    },
    expected: 'GM',
  },
  {
    name: 'a new player',
    covers: ['form:add-player-form', 'add-player-*'],
    setUp: sixPlayers,
    async prepare(run) {
      await run.find('add-player-surname').focus();
    },
    async first(run) {
      await run.typed('Abbott');
      await run.submit();
    },
    async second(run) {
      // The form is emptied once the player is added: the next name goes in after that.
      await run.until(() => document.querySelector('[data-testid="add-player-surname"]').value === ''
        && !document.querySelector('[data-testid="add-player-submit"]').disabled);
      await run.paste('add-player-surname', 'Babbage');
      await run.again();
    },
    async read(run) {
      const added = (await players(run.host)).slice(6);
      const shown = [];
      for (const player of added) shown.push(await run.textOf(`player-row-${player.id}`, 'td.surname'));
      return { stored: added.map((player) => player.surname), shown };
    },
    expected: ['Abbott', 'Babbage'],
  },
  {
    name: 'the rating of unrated participants',
    covers: ['rank-order-unrated'],
    setUp: sixPlayers,
    async prepare(run) {
      await run.find('rank-order-unrated').focus();
    },
    async first(run) {
      await run.typed('1500');
      await run.tabTo('rank-order-unrated-set');
      await run.submit();
    },
    async second(run) {
      // Set is disabled while its command is under way; the keyboard is given back to it after.
      await run.keyboardOn('rank-order-unrated-set');
      await run.autofill('rank-order-unrated', '1600');
      await run.again();
    },
    async read(run) {
      const order = JSON.parse(await command(run.host, 'rank_order'));
      return { stored: String(order.unrated_rating ?? null), shown: await run.valueOf('rank-order-unrated') };
    },
    expected: '1600',
  },
  {
    name: 'a typed item of the standings order',
    covers: ['rank-order-typed'],
    setUp: sixPlayers,
    async prepare(run) {
      await run.find('rank-order-typed').focus();
    },
    async first(run) {
      await run.typed('BH');
      await run.tabTo('rank-order-add-typed');
      await run.submit();
    },
    async second(run) {
      await run.autofill('rank-order-typed', 'SB');
      await run.again();
    },
    read: saveStandingsOrder,
    expected: { stored: ['BH', 'SB'], shown: ['Buchholz (BH)', 'Sonneborn-Berger (SB)'] },
  },
  {
    name: 'a composed item of the standings order',
    covers: ['rank-order-code', 'rank-order-cut', 'rank-order-median', 'rank-order-limit', 'rank-order-forfeits', 'rank-order-fore'],
    setUp: sixPlayers,
    async prepare(run) {
      await run.choose('rank-order-code', 'BH');
      await run.find('rank-order-cut').focus();
    },
    async first(run) {
      // Buchholz cut 1, then Tab past the median and the forfeits box to Add.
      await run.typed('1');
      await run.tabTo('rank-order-add');
      await run.submit();
    },
    async second(run) {
      await run.autofill('rank-order-cut', '2');
      await run.again();
    },
    read: saveStandingsOrder,
    expected: { stored: ['BH/C1', 'BH/C2'], shown: ['Buchholz (BH/C1)', 'Buchholz (BH/C2)'] },
  },
  {
    name: 'Move to number…',
    covers: ['form:move-number', 'move-number'],
    setUp: sixPlayers,
    async prepare(run) {
      await run.find('select-player-2').check();
      await run.find('move-to-number').click();
      await run.keyboardOn('move-number');
    },
    async first(run) {
      // A number past the list: refused in the dialog, which stays.
      await run.typed('99');
      await run.submit();
    },
    async second(run) {
      await run.drawn('move-problem');
      await run.paste('move-number', '4');
      await run.again();
    },
    async read(run) {
      await confirmChanges(run);
      return { stored: String((await playerTwo(run.host)).tpn), shown: await run.textOf('player-row-2', 'td.tpn') };
    },
    expected: '4',
  },
  {
    name: 'the reason of a renumbering',
    covers: ['radio:renumbering-reason', 'reason-acknowledged'],
    setUp: fourRoundsPaired,
    async prepare(run) {
      await run.find('select-player-1').check();
      await run.find('move-down').click();
      await run.drawn('changes-dialog');
    },
    first: correctionRefused('changes-confirm'),
    second: lateEntries('changes-problem', 'changes-confirm'),
    async read(run) {
      const records = (await command(run.host, 'tournament')).renumberings;
      return { stored: records.at(-1)?.reason ?? null, shown: await run.textOf('renumbering-records', 'summary') };
    },
    expected: { stored: 'LATE_ENTRIES', shown: 'After round 4: late entries; numbers changed: 2' },
  },
  {
    name: 'the reason of an import\'s numbering',
    covers: ['radio:import-numbering', 'import-select', 'radio:renumbering-reason', 'reason-acknowledged'],
    setUp: fourRoundsPaired,
    async prepare(run) {
      await dropFile(run.page, 'late.csv', new Uint8Array(Buffer.from('Surname;Rating\nLate;2500\n', 'utf8')));
      await run.drawn('import-counts');
      await run.find('import-numbering-order').check();
      await run.find('reason-correction').focus();
    },
    first: correctionRefused('import-confirm'),
    second: lateEntries('import-problem', 'import-confirm'),
    async read(run) {
      const view = await command(run.host, 'tournament');
      return { stored: view.renumberings.at(-1)?.reason ?? null, shown: await run.textOf('import-status') };
    },
    expected: { stored: 'LATE_ENTRIES', shown: 'One participant was added from late.csv.' },
  },
  // Without a tournament, and the header.
  {
    name: 'a new tournament',
    covers: ['form:new-tournament-form', 'new-*', 'radio:initial-colour', 'config-*'],
    setUp: null,
    async prepare(run) {
      await run.find('new-name').focus();
    },
    async first(run) {
      await run.typed('Spring Open');
      await run.find('new-rounds').focus();
      // Not a number of rounds: the form says so and stays.
      await run.typed('five');
      await run.submit();
    },
    async second(run) {
      await run.paste('new-rounds', '5');
      await run.again();
    },
    async read(run) {
      const { status, value } = await run.host.call('tournament');
      return { stored: status === 200 && value ? String(value.numberOfRounds) : null, shown: await run.textOf('summary-rounds') };
    },
    expected: '5',
  },
  {
    name: 'a recent file',
    covers: ['toolbar-recent'],
    setUp: twoDocuments,
    async prepare(run) {
      await run.enabled('toolbar-recent');
      await run.find('toolbar-recent').focus();
    },
    async first(run) {
      // The list's second entry, the file saved first: Alpha.
      await run.press('ArrowDown');
      await run.press('ArrowDown');
      await run.submit();
    },
    async second(run) {
      await run.until(() => document.activeElement?.dataset?.testid === 'toolbar-recent' && !document.activeElement.disabled);
      await run.choose('toolbar-recent', path.join(run.host.dataDir, 'b.brenmoor'));
      await run.again();
    },
    async read(run) {
      const status = await run.textOf('document-status');
      return { stored: (await command(run.host, 'tournament')).info.name, shown: status === null ? null : path.basename(status) };
    },
    expected: { stored: 'Beta', shown: 'b.brenmoor' },
  },
  // The Rounds screen.
  {
    name: 'a round\'s date',
    covers: ['round-date'],
    setUp: sixPlayers,
    screen: 'rounds',
    async prepare(run) {
      await run.enabled('round-date-1');
      await run.find('round-date-1').focus();
    },
    async first(run) {
      await run.typed('2026-03-07');
      await run.submit();
    },
    async second(run) {
      await run.paste('round-date-1', '2026-03-14');
      await run.again();
    },
    async read(run) {
      const dates = (await reportInputs(run.host)).round_dates;
      return { stored: dates.find((entry) => entry.round === 1)?.date ?? null, shown: await run.valueOf('round-date-1') };
    },
    expected: '2026-03-14',
  },
  {
    name: 'a manual pairing validated',
    covers: ['manual-white', 'manual-black', 'manual-bye'],
    setUp: sixPlayers,
    screen: 'rounds',
    async prepare(run) {
      await run.find('toggle-manual-pairing').click();
      await run.find('add-manual-board').click();
      await run.find('add-manual-board').click();
      await run.find('manual-white-0').focus();
    },
    async first(run) {
      // 1–2, 3–4, 5–6: valid, not the FIDE Dutch pairing; Tab past Add a board and the bye to Validate.
      for (const number of ['1', '2', '3', '4', '5', '6']) {
        await run.typed(number);
        await run.press('Tab');
      }
      await run.tabTo('validate-manual');
      await run.submit();
    },
    async second(run) {
      // The FIDE Dutch pairing, 1–4, 5–2, 3–6, filled in over the first.
      await run.keyboardOn('validate-manual');
      for (const [field, number] of [['manual-black-0', '4'], ['manual-white-1', '5'], ['manual-black-1', '2'], ['manual-white-2', '3']]) {
        await run.autofill(field, number);
      }
      await run.again();
    },
    async read(run) {
      const shown = (await run.find('manual-report').count()) === 0 ? null : await run.find('manual-report').getAttribute('data-verdict');
      if ((await run.find('record-manual').count()) > 0) {
        await run.find('record-manual').click();
        await run.quiet('the manual pairing recorded');
      }
      const { status, value } = await run.host.call('games', { round: 1 });
      const stored = status === 200 ? value.map((game) => `${game.white.tpn}-${game.black.tpn}`).join(' ') : null;
      return { stored, shown };
    },
    expected: { stored: '1-4 5-2 3-6', shown: 'FIDE_DUTCH_PAIRING' },
  },
  {
    // Save of a result holds nothing (the next game's Record takes the next Return): the page
    // before this rule took this second Return too.
    name: 'a result\'s awards, refused, then filled in',
    covers: ['result-white-points', 'result-black-points', 'result-kind', 'result-colour'],
    setUp: roundOnePaired,
    screen: 'rounds',
    async prepare(run) {
      await run.find('load-games').click();
      await run.drawn('games');
      await run.find('games').getByTestId('edit-result').first().click();
      await run.keyboardOn('result-kind');
    },
    async first(run) {
      // Unplayed, the ninth after White wins, with an award that is no number: the row says so and stays.
      for (let step = 0; step < 9; step += 1) await run.press('ArrowDown');
      await run.press('Tab');
      await run.typed('x');
      await run.press('Tab');
      await run.typed('0');
      await run.press('Tab');
      await run.submit();
    },
    async second(run) {
      await run.drawn('result-invalid');
      await run.autofill('result-white-points', '1');
      await run.again();
    },
    async read(run) {
      const [game] = await command(run.host, 'games', { round: 1 });
      const stored = game.state === 'completed' ? `${game.whiteResult.points}-${game.blackResult.points} ${game.whiteResult.realization}` : game.state;
      return { stored, shown: await run.textOf(`game-${game.id}`, '[data-testid="result"]') };
    },
    expected: { stored: '1-0 unplayed', shown: '1–0 (unplayed/unplayed)' },
  },
  // The Rating report and Print screens.
  {
    name: 'the edition of the rating report',
    covers: ['radio:report-edition'],
    setUp: (host) => cleanTournament(host),
    screen: 'report',
    async prepare(run) {
      await run.enabled('report-write');
      await run.find('report-edition-trf26').focus();
    },
    async first(run) {
      // The 2016 edition, then Tab to Write; the save dialog answers with the first file.
      await run.press('ArrowDown');
      await run.tabTo('report-write');
      await run.answerFileDialog('first.txt');
      await run.submit();
    },
    async second(run) {
      await run.answerFileDialog('second.txt');
      await run.keyboardOn('report-write');
      await run.activate('report-edition-trf26');
      await run.again();
    },
    async read(run) {
      const editions = run.sent('export_rating_report').map((record) => record.args.request.edition);
      const written = ['first.txt', 'second.txt'].filter((name) => existsSync(path.join(run.host.dataDir, name)));
      const text = await run.textOf('report-written');
      return { stored: { editions, written }, shown: text === null ? null : /[\w-]+\.txt/.exec(text)?.[0] ?? text };
    },
    expected: { stored: { editions: ['trf16', 'trf26'], written: ['first.txt', 'second.txt'] }, shown: 'second.txt' },
  },
  {
    name: 'the list printed',
    covers: ['print-list', 'print-round'],
    setUp: roundOnePaired,
    screen: 'print',
    async prepare(run) {
      // What the print dialog would print: the list shown when it is asked for.
      await run.page.evaluate(() => {
        window.printed = [];
        window.print = () => window.printed.push(document.querySelector('[data-testid="print-list"]').value);
      });
      await run.find('print-list').focus();
    },
    async first(run) {
      // The results of round 1, once shown, then Tab past the round to Print.
      await run.press('ArrowDown');
      await run.quiet('the results read');
      await run.tabTo('print-button');
      await run.submit();
    },
    async second(run) {
      await run.choose('print-list', 'participants');
      await run.again();
    },
    async read(run) {
      return { stored: await run.page.evaluate(() => window.printed), shown: await run.valueOf('print-list') };
    },
    expected: { stored: ['results', 'participants'], shown: 'participants' },
  },
];

/** Opens again the editor a first Return closed: Space on its Edit button, which has the keyboard once the save is over. */
async function reopen(run, edit, field) {
  await run.keyboardOn(edit);
  await run.space();
  await run.keyboardOn(field);
}

/** Saves the standings order the editor holds; the items stored and shown. */
async function saveStandingsOrder(run) {
  const shown = await run.find('rank-order-list').locator('[data-testid^="rank-order-item-"]').allTextContents();
  await run.find('rank-order-save').click();
  await run.until(() => document.querySelector('[data-testid="rank-order-save"]')?.disabled === true);
  await run.quiet('the standings order saved');
  return { stored: JSON.parse(await command(run.host, 'rank_order')).sequence ?? null, shown: shown.map(plain) };
}

/** Confirms the changes dialog a move brought up, once the page takes keys again. */
async function confirmChanges(run) {
  if ((await run.find('changes-dialog').count()) === 0) return;
  await run.find('changes-confirm').click();
  await run.find('changes-dialog').waitFor({ state: 'detached' });
  await run.quiet('the changes confirmed');
}

// What the page draws that a Return does not send, each with the reason. A key ending in "*"
// names every key that begins so.
const NOT_BY_RETURN = {
  'radio:starting-list-selection': 'chooses the player the starting list\'s buttons act on; nothing is sent',
  'order-direction': 'the order panel\'s working copy, saved by its Save, which the saved order disables: the keyboard goes back into the panel, so no second Return lands on Save',
  'order-add-key': 'the order panel\'s working copy, saved by its Save, which the saved order disables: the keyboard goes back into the panel, so no second Return lands on Save',
  'rank-order-rule': 'the standings order\'s rule, saved by the editor\'s Save, which the saved order disables: the keyboard goes to the block\'s heading',
  'import-encoding': 'the file is read again at once when it is chosen (the preview), which disables Add until it is shown',
  'import-separator': 'the file is read again at once when it is chosen (the preview), which disables Add until it is shown',
  'import-column-field': 'the file is read again at once when it is chosen (the preview), which disables Add until it is shown',
  'missing-results-acknowledge*': 'ticked before the pairing is made; the dialog closes with it, so no second Return lands there',
  'report-ack-check': 'ticked before the report is written; the dialog closes with it, so no second Return lands there',
  'override-reason': 'sent with the manual pairing by Record, which records the round and closes the section; Return in it sends nothing',
  'override-explanation': 'sent with the manual pairing by Record, which records the round and closes the section; Return in it types a line',
  'standings-round': 'chooses the round shown; nothing is sent',
  'publish-field-*': 'saved the moment it is changed',
  'publish-withhold': 'saved the moment it is changed',
  'publish-round': 'saved the moment it is changed',
  'publish-informed': 'saved the moment it is changed',
  'publish-name-form': 'saved the moment it is changed',
  'publish-schedule': 'saved when the keyboard leaves it; Return in it sends nothing',
};

// The views the enumeration looks at: a tournament set up through the commands and, in turn, what
// a few clicks show of it (`show`, from where the look before left the page); every form, text
// field, list and choice drawn is listed after each look.
const VIEWS = [
  { name: 'no tournament', setUp: null, looks: [{ name: 'the new-tournament form' }] },
  {
    name: 'six players',
    setUp: sixPlayers,
    looks: [
      { name: 'the Tournament screen' },
      { name: 'a Buchholz item composed', show: (run) => run.choose('rank-order-code', 'BH') },
      { name: 'a KS item composed', show: (run) => run.choose('rank-order-code', 'KS') },
      { name: 'an AOB item composed', show: (run) => run.choose('rank-order-code', 'AOB') },
      { name: 'the information editor', show: (run) => run.find('edit-info').click() },
      { name: 'a player\'s editor', show: (run) => run.find('edit-details-2').click() },
      { name: 'the order panel', show: (run) => run.find('order-toggle').click() },
      {
        name: 'the move dialog',
        async show(run) {
          await run.find('select-player-3').check();
          await run.find('move-to-number').click();
        },
      },
      {
        name: 'the changes dialog before round 1',
        async show(run) {
          await run.find('move-number').fill('4');
          await run.find('move-ok').click();
          await run.drawn('changes-dialog');
        },
      },
      {
        name: 'the manual pairing',
        async show(run) {
          await run.find('changes-cancel').click();
          await run.find('nav-rounds').click();
          await run.quiet('the Rounds screen');
          await run.find('toggle-manual-pairing').click();
        },
      },
      {
        name: 'a manual pairing that is not the FIDE Dutch pairing',
        async show(run) {
          await run.find('add-manual-board').click();
          await run.find('add-manual-board').click();
          for (const [index, number] of ['1', '2', '3', '4', '5', '6'].entries()) {
            await run.find(`manual-${index % 2 === 0 ? 'white' : 'black'}-${Math.floor(index / 2)}`).fill(number);
          }
          await run.find('validate-manual').click();
          await run.drawn('override-reason');
        },
      },
    ],
  },
  {
    name: 'round 1 paired',
    setUp: roundOnePaired,
    looks: [
      { name: 'the Tournament screen' },
      {
        name: 'the changes dialog with its reason',
        async show(run) {
          await run.find('select-player-1').check();
          await run.find('move-down').click();
          await run.drawn('changes-dialog');
        },
      },
      {
        name: 'the import dialog numbering by order',
        async show(run) {
          await run.find('changes-cancel').click();
          await dropFile(run.page, 'late.csv', new Uint8Array(Buffer.from('Surname;Rating\nLate;2500\n', 'utf8')));
          await run.drawn('import-counts');
          await run.find('import-numbering-order').check();
        },
      },
      {
        name: 'the Rounds screen',
        async show(run) {
          await run.find('import-cancel').click();
          await run.find('nav-rounds').click();
        },
      },
      {
        name: 'a result recorded as unplayed',
        async show(run) {
          await run.find('load-games').click();
          await run.drawn('games');
          await run.find('games').getByTestId('edit-result').first().click();
          await run.choose('result-kind', 'unplayed');
        },
      },
      { name: 'a result recorded as a forfeit', show: (run) => run.choose('result-kind', 'forfeitWin') },
      {
        name: 'the missing-results dialog',
        async show(run) {
          await run.find('cancel-result').click();
          await run.find('pair').click();
          await run.drawn('missing-results-dialog');
        },
      },
      {
        name: 'the Standings screen',
        async show(run) {
          await run.find('missing-results-cancel').click();
          await run.find('nav-standings').click();
        },
      },
      { name: 'the Print screen', show: (run) => run.find('nav-print').click() },
    ],
  },
  {
    name: 'a tournament played, a finding to acknowledge',
    setUp: (host) => cleanTournament(host, { fideId: false }),
    looks: [
      { name: 'the Rating report screen', show: (run) => run.find('nav-report').click() },
      {
        name: 'the acknowledgement',
        async show(run) {
          await run.enabled('report-write');
          await run.find('report-write').click();
          await run.drawn('report-ack-dialog');
        },
      },
    ],
  },
  { name: 'the participants told of the publication', setUp: informedParticipants, looks: [{ name: 'the Publication screen', show: (run) => run.find('nav-publish').click() }] },
  { name: 'two documents saved', setUp: twoDocuments, looks: [{ name: 'the recent files in the header' }] },
];

/**
 * In the page: every form, text field, list and choice drawn in the header, the screen or a banner,
 * or in the modal dialog open over them, each keyed as the tables above key it: a form by its test
 * id or its first field's key, a radio button by its group, any other by its test id without what
 * names its row (a trailing number, or the ending it shares with its row's test id); with whether
 * text is typed into it.
 */
function listFields() {
  const testId = (element) => (element && element.dataset ? element.dataset.testid : undefined);
  const dialogs = document.querySelectorAll('[aria-modal="true"]');
  const zones = dialogs.length > 0
    ? null
    : 'header.app-header, main.app-main, [data-testid$="-banner"], [data-testid="publish-offer"]';
  const inZones = (element) => (zones === null ? dialogs[dialogs.length - 1].contains(element) : element.closest(zones) !== null);
  const stem = (element, id) => {
    const row = element.closest('li, tr');
    const rowId = row ? testId(row) || '' : '';
    const shared = /-([^-]+)$/.exec(id);
    if (shared && rowId !== id && rowId.endsWith(`-${shared[1]}`)) return id.slice(0, -shared[0].length);
    return id.replace(/-\d+$/, '');
  };
  const keyOf = (element) => {
    if (element.tagName === 'FORM') {
      if (testId(element)) return `form:${testId(element)}`;
      const first = element.querySelector('input, select, textarea');
      return `form:${first ? keyOf(first) : 'without fields'}`;
    }
    if (element.type === 'radio') return `radio:${element.name}`;
    if (testId(element)) return stem(element, testId(element));
    const holder = element.closest('[data-testid]');
    return `${element.tagName.toLowerCase()} in ${holder ? testId(holder) : 'the page'}`;
  };
  const typed = new Set(['text', 'search', 'number', 'email', 'tel', 'url', 'password']);
  const found = [];
  for (const element of document.querySelectorAll('form, input, select, textarea')) {
    if (!inZones(element) || element.closest('[data-l10n-inspector]')) continue;
    if (element.matches('input[type="hidden"], input[type="button"], input[type="submit"], input[type="reset"], input[type="image"]')) continue;
    if (!element.checkVisibility({ visibilityProperty: true })) continue;
    const text = element.tagName === 'TEXTAREA' || (element.tagName === 'INPUT' && typed.has(element.type));
    found.push({ key: keyOf(element), id: testId(element) ?? null, text });
  }
  return found;
}

/** Whether the table's `entry` names `key`. */
const names = (entry, key) => entry === key || (entry.endsWith('*') && key.startsWith(entry.slice(0, -1)));

/**
 * Takes each look of `view` in turn on the bench: a field found that no case covers and no entry
 * of NOT_BY_RETURN names is a problem, and so is a text field named there that sends a command on
 * Return. Answers the problems and the fields found ({key, where}).
 */
async function lookAt(bench, view) {
  const run = new Run(bench, 0);
  await open(run, { name: view.name, setUp: view.setUp });
  const problems = [];
  const found = [];
  const covered = CASES.flatMap((kase) => kase.covers);
  const checked = new Set(); // the keys already judged in this view
  for (const look of view.looks) {
    const where = `${view.name}, ${look.name}`;
    try {
      if (look.show) await look.show(run);
      await run.quiet(where);
    } catch (error) {
      // The looks after it start from where this one was to leave the page.
      problems.push(`${where}: not shown (${error.message.split('\n')[0]})`);
      break;
    }
    for (const field of await run.page.evaluate(listFields)) {
      found.push({ key: field.key, where });
      if (covered.some((entry) => names(entry, field.key))) continue;
      if (!Object.keys(NOT_BY_RETURN).some((entry) => names(entry, field.key))) {
        if (!checked.has(field.key)) problems.push(`${where}: ${field.id ?? field.key} (${field.key}) is neither a case nor named as not sent by Return`);
        checked.add(field.key);
        continue;
      }
      if (!field.text || field.id === null || checked.has(field.key)) continue;
      // Named as not sent by Return: Return in it sends nothing.
      checked.add(field.key);
      await run.find(field.id).focus();
      const mark = bench.commands.length;
      await bench.strike('Return', Date.now());
      await run.quiet(`Return in ${field.id}`);
      const sent = bench.commands.slice(mark).filter((record) => !READS.has(record.name)).map((record) => record.name);
      if (sent.length > 0) problems.push(`${where}: Return in ${field.id}, named as not sent by Return, sent ${sent.join(', ')}`);
    }
  }
  return { problems, found };
}

/** Opens the view of a case or a look afresh on the bench: a new host with its tournament, the page loaded, the screen shown, the form opened. */
async function open(run, { name, setUp, screen = 'tournament', prepare = null }) {
  const { bench } = run;
  await bench.start();
  run.mark = bench.commands.length;
  if (setUp) await setUp(bench.host);
  await run.page.goto(`${bench.host.origin}/`);
  await run.page.locator('[data-engine="native"]').waitFor();
  await run.quiet('loading the page');
  if (screen !== 'tournament') {
    await run.find(`nav-${screen}`).click();
    await run.quiet(`showing the ${screen} screen`);
  }
  if (prepare) await prepare(run);
  await run.quiet(`opening ${name}`);
}

/** One run of the case with its second Return `gap` ms after the first: {apart, problem} (null when none). */
async function runCase(bench, kase, gap) {
  const run = new Run(bench, gap);
  await open(run, kase);
  await run.page.evaluate(() => window.secondPressNotes());
  const errors = run.page.problems.length;
  await kase.first(run);
  await kase.second(run);
  await run.quiet(`the second Return in ${kase.name}`);
  const outcome = await kase.read(run);
  const keys = await run.page.evaluate(() => window.secondPressNotes());
  const expected = kase.expected.stored === undefined ? { stored: kase.expected, shown: kase.expected } : kase.expected;
  const lines = [];
  for (const part of ['stored', 'shown']) {
    if (JSON.stringify(outcome[part]) !== JSON.stringify(expected[part])) lines.push(`${part} ${JSON.stringify(outcome[part])}, expected ${JSON.stringify(expected[part])}`);
  }
  const reported = run.page.problems.slice(errors);
  if (reported.length > 0) lines.push(`the page reported ${reported.join(' | ')}`);
  const problem = lines.length === 0 ? null : `${kase.name}, the second Return ${run.apart} ms after the first: ${lines.join('; ')} (keys: ${keys.join('; ')})`;
  return { apart: run.apart, problem };
}

/**
 * Shares `jobs` ({work(bench)}) out over the benches, each job on the next bench free; answers the
 * promise of each job's outcome ({value} or {error}), in order, and the promise of the end of all.
 */
function shareOut(benches, jobs) {
  const settles = [];
  const outcomes = jobs.map(() => new Promise((resolve) => settles.push(resolve)));
  let next = 0;
  const done = Promise.all(benches.map(async (bench) => {
    while (next < jobs.length) {
      const index = next;
      next += 1;
      try {
        settles[index]({ value: await jobs[index].work(bench) });
      } catch (error) {
        // The page or the host may be left in any state: the next job starts the bench afresh.
        settles[index]({ error });
      }
    }
  }));
  return { outcomes, done };
}

// The views looked at and every case at every gap, shared out over three benches (a bench mostly
// waits, for the page and the keys' moments), started before the tests that read them.
let desk;
let shared;
const VIEW_JOBS = VIEWS.map((view) => ({ work: (bench) => lookAt(bench, view) }));
const CASE_JOBS = CASES.flatMap((kase) => GAPS.map((gap) => ({ kase, gap, work: (bench) => runCase(bench, kase, gap) })));
before(async () => {
  desk = await startBenches(3);
  shared = shareOut(desk.benches, [...VIEW_JOBS, ...CASE_JOBS]);
});
after(async () => {
  await shared?.done;
  await desk?.stop();
});

/** The outcome of a job, its error thrown. */
async function outcomeOf(job, jobs) {
  const { value, error } = await shared.outcomes[jobs.indexOf(job)];
  if (error) throw error;
  return value;
}

describe('a value changed without a key that types is sent by the Return that follows', () => {
  it('every form, text field, list and choice the screens draw is a case or named as not sent by Return', async () => {
    const all = [...VIEW_JOBS, ...CASE_JOBS];
    const looked = [];
    for (const job of VIEW_JOBS) looked.push(await outcomeOf(job, all));
    const problems = looked.flatMap((view) => view.problems);
    const found = looked.flatMap((view) => view.found);
    for (const entry of [...CASES.flatMap((kase) => kase.covers), ...Object.keys(NOT_BY_RETURN)]) {
      if (!found.some((field) => names(entry, field.key))) problems.push(`${entry} is named in the tables but drawn in no view`);
    }
    console.log(`found: ${[...new Set(found.map((field) => field.key))].join(', ')}`);
    assert.deepEqual(problems, [], problems.join('\n'));
  });

  for (const kase of CASES) {
    it(kase.name, async () => {
      const all = [...VIEW_JOBS, ...CASE_JOBS];
      const runs = [];
      for (const job of CASE_JOBS.filter((entry) => entry.kase === kase)) {
        try {
          runs.push(await outcomeOf(job, all));
        } catch (error) {
          runs.push({ apart: null, problem: `${kase.name} at ${job.gap} ms: ${error.message.split('\n')[0]}` });
        }
      }
      console.log(`${kase.name}: the second Return ${runs.map((entry) => entry.apart ?? '–').join(', ')} ms after the first`);
      const problems = runs.map((entry) => entry.problem).filter((problem) => problem !== null);
      assert.deepEqual(problems, [], problems.join('\n'));
    });
  }
});
