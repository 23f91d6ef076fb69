// Findings of the rating report as the page shows them: their texts with the participants the
// tournament knows, what each concerns, the classes in their order, and the place of the
// interface where a finding is settled (the target of "Go there").

export const CLASSES = ['BLOCKING', 'REQUIRED', 'REQUIRED_FOR_TITLE_EVENTS', 'WARNING', 'OUTSIDE_THE_FILE'];

/** Phrase key of each class's heading and meaning (app.report.class-KEY.heading). */
export const CLASS_KEYS = {
  BLOCKING: 'blocking',
  REQUIRED: 'required',
  REQUIRED_FOR_TITLE_EVENTS: 'title-events',
  WARNING: 'warning',
  OUTSIDE_THE_FILE: 'outside',
};

/** The findings of each class, in the order received. */
export function byClass(findings) {
  const groups = new Map(CLASSES.map((name) => [name, []]));
  for (const finding of findings) if (groups.has(finding.class)) groups.get(finding.class).push(finding);
  return groups;
}

const isParticipant = (value) => value !== null && typeof value === 'object' && Number.isSafeInteger(value.id);

function known(value, players) {
  const player = players.get(value.id);
  return player ? { id: value.id, tpn: player.tpn, name: player.fullName } : value;
}

/** The arguments with every participant replaced by the participant as the tournament knows it. */
export function withParticipants(args, players) {
  return (args || []).map((argument) => {
    if (argument.kind === 'participant' && isParticipant(argument.value)) return { ...argument, value: known(argument.value, players) };
    if (Array.isArray(argument.value)) {
      return { ...argument, value: argument.value.map((item) => (isParticipant(item) ? known(item, players) : item)) };
    }
    return argument;
  });
}

/** A finding's (or violation's) text: the phrase of its code, else `fallback`. */
export function findingText(refusalText, finding, players, fallback) {
  return refusalText({
    code: finding.code,
    message: fallback === undefined ? finding.code : fallback,
    arguments: withParticipants(finding.arguments, players),
  });
}

/** What a finding concerns: a participant (and a round), a round, or the tournament. */
export function concernsText(t, finding, players) {
  const participant = finding.participant;
  const round = finding.round === null || finding.round === undefined ? null : finding.round;
  if (participant) {
    const player = players.get(participant.id);
    const name = player ? player.fullName : String(participant.id);
    return round === null
      ? t('app.report.concerns-participant.message', { tpn: participant.tpn, name })
      : t('app.report.concerns-participant-round.message', { tpn: participant.tpn, name, round });
  }
  if (round !== null) return t('app.report.concerns-round.message', { round });
  return t('app.report.concerns-tournament.message');
}

const TOURNAMENT_FIELDS = {
  RPT_TOURNAMENT_NAME_MISSING: 'name',
  RPT_CITY_MISSING: 'place',
  RPT_FEDERATION_MISSING: 'federation',
  RPT_FEDERATION_INVALID: 'federation',
  RPT_START_DATE_MISSING: 'start-date',
  RPT_START_DATE_INVALID: 'start-date',
  RPT_BEFORE_THE_REGULATIONS: 'start-date',
  RPT_END_DATE_MISSING: 'end-date',
  RPT_END_DATE_INVALID: 'end-date',
  RPT_DATES_REVERSED: 'end-date',
  RPT_CHIEF_ARBITER_MISSING: 'chief-arbiter',
};
const REPORT_INPUTS = {
  RPT_TIME_CONTROL_CODE_MISSING: 'time-control-code',
  RPT_TIME_CONTROL_CODE_INVALID: 'time-control-code',
  RPT_RATING_LIST_MISSING: 'rating-list',
  RPT_REGISTRATION_30_DAYS: 'rating-list',
  RPT_INTERIM_REPORTS: 'rating-list',
};
const ROUND_DATES = new Set([
  'RPT_ROUND_DATE_MISSING', 'RPT_ROUND_DATE_INVALID', 'RPT_ROUND_DATE_OUTSIDE_TOURNAMENT', 'RPT_ROUND_DATES_NOT_IN_ORDER',
]);
const PAIRING = new Set(['RPT_NO_ROUND', 'RPT_REPORT_BEFORE_LAST_ROUND']);
const RESULTS = new Set([
  'RPT_ROUND_ENTRY_MISSING', 'RPT_PAB_MORE_THAN_ONE', 'RPT_GAME_WITHOUT_RESULT', 'RPT_GAME_ADJOURNED', 'RPT_RESULT_NOT_EXPRESSIBLE',
]);
const PLAYER_FIELDS = {
  RPT_FIDE_ID_MISSING: 'fide-id',
  RPT_FIDE_ID_INVALID: 'fide-id',
  RPT_FIDE_ID_DUPLICATE: 'fide-id',
  RPT_RATED_WITHOUT_FIDE_ID: 'fide-id',
  RPT_FOREIGN_PLAYER_WITHOUT_FIDE_ID: 'fide-id',
  RPT_NEW_PLAYER_SEX_MISSING: 'sex',
  RPT_SEX_INVALID: 'sex',
  RPT_NEW_PLAYER_BIRTH_DATE_MISSING: 'birth-date',
  RPT_BIRTH_DATE_INVALID: 'birth-date',
  RPT_NEW_PLAYER_FEDERATION_MISSING: 'federation',
  RPT_PLAYER_FEDERATION_INVALID: 'federation',
  RPT_PLAYER_NAME_MISSING: 'surname',
  RPT_TITLE_UNRECOGNIZED: 'title',
};

/** The place where a finding is settled, or null: the first rule that applies. */
export function placeOf(finding) {
  const code = finding.code;
  const round = finding.round === null || finding.round === undefined ? null : finding.round;
  if (TOURNAMENT_FIELDS[code]) return { kind: 'tournament-field', field: TOURNAMENT_FIELDS[code] };
  if (REPORT_INPUTS[code]) return { kind: 'report-input', field: REPORT_INPUTS[code] };
  if (ROUND_DATES.has(code) && round !== null) return { kind: 'round-date', round };
  if (code.endsWith('_SEQUENCE_MISSING')) return { kind: 'rank-order' };
  if (code === 'RPT_RANK_LOTS_PENDING') return { kind: 'standings' };
  if (PAIRING.has(code)) return { kind: 'pairing' };
  if (RESULTS.has(code) && round !== null) return { kind: 'results', round };
  if (!finding.participant) {
    if (round !== null) return { kind: 'results', round };
    return code === 'RPT_FIELD_NOT_WRITABLE' ? { kind: 'tournament-field', field: 'name' } : null;
  }
  return { kind: 'participant', id: finding.participant.id, field: PLAYER_FIELDS[code] || 'surname' };
}

/** The acknowledgement of a violation: its code and the participant named `player`, or null. */
export function acknowledgementOf(violation) {
  const player = (violation.arguments || []).find((argument) => argument.name === 'player' && argument.kind === 'participant');
  return { code: violation.code, participant: player && isParticipant(player.value) ? player.value.id : null };
}
