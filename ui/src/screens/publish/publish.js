// The Publication screen: what participants and spectators may see (the publication settings,
// edited by sending the whole record back), a live preview of exactly that, and the export of
// the page file through the native save dialog.
//
// Reading is guarded against staleness: only the reply to the latest reading is kept, a failed
// reading drops the kept preview, and the export stays disabled while a reading is under way or
// after one failed, so a participant just withheld can never leave in an older record.

import { h } from 'preact';
import { useEffect, useRef, useState } from 'preact/hooks';
import { useTexts } from '../../l10n/texts.js';
import { listedRounds } from '../../shell/listed-rounds.js';
import { buildPageFile } from './page-file.js';
import { isMinor, publicationTime } from './publish-rules.js';
import { loadTemplate } from './template.js';
import './publish.css';

/** The lazy loader of the page template, the shell's default for the screen's `template`. */
export { loadTemplate as loadPageTemplate };

const FIELDS = ['rating', 'title', 'federation', 'fide_id', 'sex'];
const PREVIEW_SOURCE = 'pages-preview/index.html';

/** Whether two settings records differ in nothing but the organizer's confirmation. */
function sameApartFromConfirmation(a, b) {
  const rest = (settings) => JSON.stringify({ ...settings, participants_informed: null });
  return a !== null && b !== null && typeof a === 'object' && typeof b === 'object' && rest(a) === rest(b);
}

const ascending = (list) => [...list].sort((a, b) => a - b);
const listOf = (value) => (Array.isArray(value) ? value : []);

export function PublicationScreen(props) {
  const { tournament } = props;
  const { t } = useTexts('app');
  if (!tournament) {
    return h(
      'section',
      { class: 'publish', 'data-testid': 'publish-screen' },
      h('h2', null, t('app.publish.heading')),
      h('p', { 'data-testid': 'publish-no-tournament' }, t('app.publish.no-tournament.message')),
    );
  }
  return h(PublicationEditor, props);
}

function PublicationEditor({ bridge, tournament, busy, run, onTournament, onReport, template = loadTemplate, now = () => new Date() }) {
  const { t } = useTexts('app');
  const [settings, setSettings] = useState(null);
  const [preview, setPreview] = useState(null);
  const [reading, setReading] = useState(false);
  const [exported, setExported] = useState(null);
  const [rereads, setRereads] = useState(0);
  const frame = useRef(null);
  const latest = useRef(0);

  // Reading on arrival and after every new tournament view; only the latest reading counts. The
  // settings read are kept even when the record then fails to come (they are what is stored, and
  // the next change is laid over them); the preview only when both came. The reading runs beside
  // the arbiter's commands (a view the autosave gives disables nothing); a failure is shown in the
  // banner.
  useEffect(() => {
    const ticket = ++latest.current;
    setReading(true);
    (async () => {
      let fresh = null;
      let read = null;
      try {
        fresh = await bridge.publicationSettings();
        const at = publicationTime(now());
        const json = await bridge.publication(at);
        read = { at, json };
      } catch (failure) {
        if (ticket === latest.current) onReport(failure);
      }
      if (ticket !== latest.current) return;
      setReading(false);
      if (fresh !== null) setSettings(fresh);
      setPreview(read ? { json: read.json, at: read.at, settings: fresh } : null);
    })();
  }, [tournament, rereads]);

  useEffect(
    () => () => {
      latest.current += 1;
    },
    [],
  );

  // Feeding the preview frame: on a new text, on the frame's load and on its ready message.
  const json = preview ? preview.json : null;
  const jsonRef = useRef(json);
  jsonRef.current = json;
  const send = () => {
    const target = frame.current && frame.current.contentWindow;
    if (jsonRef.current === null || !target) return;
    // The frame's own origin; a scheme whose addresses give no origin is the page's own.
    const resolved = new URL(PREVIEW_SOURCE, window.location.href).origin;
    const origin = resolved === 'null' ? window.location.origin : resolved;
    target.postMessage({ type: 'quorvane-publication', json: jsonRef.current }, origin);
  };
  useEffect(send, [json]);
  useEffect(() => {
    const ready = (event) => {
      const target = frame.current && frame.current.contentWindow;
      if (!target || event.source !== target) return;
      if (event.data && typeof event.data === 'object' && event.data.type === 'quorvane-preview-ready') send();
    };
    window.addEventListener('message', ready);
    return () => window.removeEventListener('message', ready);
  }, []);

  const change = async (patch) => {
    if (!settings) return;
    setExported(null);
    const view = await run(() => bridge.setPublicationSettings({ ...settings, ...patch }));
    if (view) onTournament(view);
  };

  const exportFile = async () => {
    const fresh = await run(() => bridge.publicationSettings());
    const kept = preview;
    if (!fresh || !kept || reading) return;
    if (fresh.participants_informed !== true) {
      setSettings(fresh);
      return;
    }
    // Settings changed elsewhere since the reading (beyond the confirmation) would make the kept
    // record stale: read again instead of exporting it.
    if (!sameApartFromConfirmation(fresh, kept.settings)) {
      setSettings(fresh);
      setRereads((count) => count + 1);
      return;
    }
    const outcome = await run(async () => bridge.exportPageFile(buildPageFile(await template(), kept.json)));
    if (outcome && outcome.completed) setExported(outcome.path);
  };

  const players = listOf(tournament.players);
  const fields = settings && settings.fields && typeof settings.fields === 'object' ? settings.fields : {};
  const withheld = settings ? listOf(settings.withheld) : [];
  const released = settings ? listOf(settings.released_rounds) : [];
  const schedule = settings ? listOf(settings.schedule) : [];
  const minorsAt = preview ? preview.at : now();
  const minors = players.filter((player) => isMinor(player.details && player.details.birthDate, minorsAt));
  const playerItem = (player) => t('app.publish.player.item', { tpn: player.tpn, name: player.fullName });
  const paired = Math.max(0, (tournament.nextRound ?? 1) - 1);
  const rounds = listedRounds(tournament.numberOfRounds);
  const storedTime = (round) => {
    const entry = schedule.find((item) => item && item.round === round);
    return entry && typeof entry.time === 'string' ? entry.time : '';
  };
  const saveTime = (round, text) => {
    const trimmed = text.trim();
    if (trimmed === storedTime(round)) return;
    const others = schedule.filter((item) => !(item && item.round === round));
    const next = trimmed ? [...others, { round, time: trimmed }] : others;
    change({ schedule: next.sort((a, b) => a.round - b.round) });
  };
  const checkbox = (testId, checked, onChange, label) =>
    h(
      'label',
      { class: 'choice', key: testId },
      h('input', {
        type: 'checkbox',
        'data-testid': testId,
        checked,
        disabled: busy,
        onChange: (event) => onChange(event.currentTarget.checked),
      }),
      label,
    );

  const controls = settings
    ? [
        h(
          'fieldset',
          { key: 'participants', 'data-testid': 'publish-fields' },
          h('legend', null, t('app.publish.participants.legend')),
          FIELDS.map((field) =>
            checkbox(`publish-field-${field}`, fields[field] === true, (on) => change({ fields: { ...fields, [field]: on } }), t('app.publish.field.label', { field })),
          ),
          h(
            'label',
            { class: 'names' },
            t('app.publish.names.label'),
            ' ',
            h(
              'select',
              {
                'data-testid': 'publish-name-form',
                value: settings.name_form,
                disabled: busy,
                onChange: (event) => change({ name_form: event.currentTarget.value }),
              },
              h('option', { value: 'FULL' }, t('app.publish.names-full.option')),
              h('option', { value: 'INITIAL_AND_SURNAME' }, t('app.publish.names-initial.option')),
            ),
          ),
        ),
        h(
          'fieldset',
          { key: 'withheld', 'data-testid': 'publish-withheld' },
          h('legend', null, t('app.publish.withhold.legend')),
          players.length === 0
            ? h('p', null, t('app.publish.no-players.message'))
            : players.map((player) =>
                checkbox(
                  `publish-withhold-${player.id}`,
                  withheld.includes(player.id),
                  (on) =>
                    change({
                      withheld: ascending(on ? [...withheld.filter((id) => id !== player.id), player.id] : withheld.filter((id) => id !== player.id)),
                    }),
                  playerItem(player),
                ),
              ),
          minors.length
            ? h('p', { class: 'warning', 'data-testid': 'publish-minors' }, t('app.publish.minors.message', { players: minors.map(playerItem) }))
            : null,
        ),
        h(
          'fieldset',
          { key: 'rounds', 'data-testid': 'publish-rounds' },
          h('legend', null, t('app.publish.rounds.legend')),
          paired === 0
            ? h('p', null, t('app.publish.no-round.message'))
            : Array.from({ length: paired }, (_, i) => i + 1).map((round) =>
                checkbox(
                  `publish-round-${round}`,
                  released.includes(round),
                  (on) =>
                    change({
                      released_rounds: ascending(on ? [...released.filter((r) => r !== round), round] : released.filter((r) => r !== round)),
                    }),
                  t('app.publish.round-release.label', { round }),
                ),
              ),
        ),
        h(
          'fieldset',
          { key: 'schedule', 'data-testid': 'publish-schedule' },
          h('legend', null, t('app.publish.schedule.legend')),
          rounds.map((round) =>
            h(
              'label',
              { class: 'schedule-round', key: `${round}:${storedTime(round)}` },
              t('app.publish.schedule-round.label', { round }),
              ' ',
              h('input', {
                type: 'text',
                'data-testid': `publish-schedule-${round}`,
                defaultValue: storedTime(round),
                disabled: busy,
                onBlur: (event) => saveTime(round, event.currentTarget.value),
              }),
            ),
          ),
        ),
        h(
          'fieldset',
          { key: 'confirmation', 'data-testid': 'publish-confirmation' },
          h('legend', null, t('app.publish.confirmation.legend')),
          checkbox('publish-informed', settings.participants_informed === true, (on) => change({ participants_informed: on }), t('app.publish.informed.label')),
        ),
      ]
    : h('p', { role: 'status', 'data-testid': 'publish-reading' }, t('app.publish.reading.message'));

  const canExport = !busy && settings !== null && preview !== null && !reading;
  return h(
    'section',
    { class: 'publish', 'data-testid': 'publish-screen' },
    h('h2', null, t('app.publish.heading')),
    h('p', null, t('app.publish.intro.paragraph')),
    controls,
    h('h3', null, t('app.publish.preview.heading')),
    h('p', { class: 'warning' }, t('app.publish.recall.warning')),
    h('iframe', {
      ref: frame,
      class: 'publish-preview',
      'data-testid': 'publish-preview',
      title: t('app.publish.preview.title'),
      src: PREVIEW_SOURCE,
      onLoad: send,
    }),
    h(
      'p',
      { class: 'publish-export' },
      h(
        'button',
        { type: 'button', 'data-testid': 'publish-export', disabled: !canExport, onClick: exportFile },
        t('app.publish.export.button'),
      ),
      settings && settings.participants_informed !== true
        ? [' ', h('span', { key: 'blocked', 'data-testid': 'publish-export-blocked' }, t('app.publish.export-blocked.message'))]
        : null,
      exported !== null ? [' ', h('span', { key: 'exported', 'data-testid': 'publish-exported' }, t('app.publish.exported.message', { file: exported }))] : null,
    ),
  );
}
