# args: detail=keyword
refusal__reg-detail-not-offered = The rating list offers no value of this detail ({ $detail }) to take.
# args: detail=keyword
refusal__reg-difference-no-longer-holds = The values of { $detail } are no longer those shown. Show the differences again.
# args: player=text
refusal__reg-entry-already-registered = Player { $player } has this entry already.
refusal__reg-entry-marked-inactive = The rating list marks this entry as inactive.
refusal__reg-entry-not-found = The rating list has no entry with this identifier.
refusal__reg-federation-invalid = A federation to look for is exactly three letters.
# args: player=text
refusal__reg-fide-id-differs = The FIDE ID of player { $player } is not the entry's. Correct it by hand first.
# args: given=int
refusal__reg-limit-invalid = A look-up gives 1 to 50 entries, not { INT($given) }.
refusal__reg-list-from-an-earlier-month = The rating list is from an earlier month than the tournament's.
# args: field=keyword
refusal__reg-list-value-invalid = The value given for { $field } is not of its form.
# args: player=text
refusal__reg-participant-has-another-entry = Player { $player } was registered from another entry of this list.
# args: problem=keyword
refusal__reg-query-too-long = { $problem ->
        [parts] A search has at most 8 parts.
       *[characters] A search has at most 255 characters.
    }
refusal__reg-rating-absent = The entry has no rating of the list the tournament is reported for.
refusal__reg-rating-fallback = The entry has no rating of the chosen kind; the standard rating is taken instead.
refusal__reg-selection-empty = No detail is selected.
# args: given=text
refusal__reg-setting-invalid = { $given } is not a rating choice: standard, rapid, blitz, rapid or else standard, blitz or else standard, or none.
# args: player=text
refusal__reg-source-not-found = Player { $player } was not registered from this list.

refusal__results-missing = Games of earlier rounds have no result.

refusal__rpt-before-the-regulations = The tournament starts before 1 March 2024, the date from which the Rating Regulations the check reads apply.
refusal__rpt-birth-date-invalid = The participant's birth date is neither a calendar date written YYYY/MM/DD nor YYYY/00/00.
refusal__rpt-chief-arbiter-missing = The chief arbiter is not given.
refusal__rpt-city-missing = The tournament's place is not given.
refusal__rpt-dates-reversed = The date of the end is before the date of the start.
refusal__rpt-end-date-invalid = The date of the end is not a calendar date written YYYY/MM/DD.
refusal__rpt-end-date-missing = The date of the end is not given.
refusal__rpt-federation-invalid = The tournament's federation is not three capital letters.
refusal__rpt-federation-missing = The tournament's federation is not given.
refusal__rpt-fide-id-duplicate = The FIDE ID is that of a participant with a lower number.
refusal__rpt-fide-id-invalid = The FIDE ID is not one to eleven digits, or it is zero.
refusal__rpt-fide-id-missing = The participant has no FIDE ID.
refusal__rpt-field-not-writable = A value is longer than its field or holds a control character.
refusal__rpt-foreign-player-without-fide-id = The participant has no FIDE ID and another federation than the tournament's.
refusal__rpt-game-adjourned = A game of a reported round is adjourned; the report file has no code for it.
refusal__rpt-game-without-result = A game of a reported round has no result.
refusal__rpt-interim-reports = B.02 Art. 4.1: for tournaments lasting more than 30 days, interim results must be reported on a monthly basis.
refusal__rpt-new-player-birth-date-missing = A participant without a FIDE ID has no birth date given.
refusal__rpt-new-player-federation-missing = A participant without a FIDE ID has no federation given.
refusal__rpt-new-player-sex-missing = A participant without a FIDE ID has no sex given.
refusal__rpt-no-round = No round was paired: there is nothing to report.
refusal__rpt-pab-more-than-one = A reported round has more than one pairing-allocated bye.
refusal__rpt-pairings-not-all-by-program = Some reported rounds were paired by hand.
refusal__rpt-player-federation-invalid = The participant's federation is not three capital letters.
refusal__rpt-player-name-missing = The participant's name is empty.
refusal__rpt-points-not-representable = A number of points cannot be written with one decimal in four characters.
refusal__rpt-rank-lots-pending = A tied group waits for a drawing of lots; its members share a rank until it is recorded.
refusal__rpt-rated-without-fide-id = The participant has an international rating and no FIDE ID.
refusal__rpt-rating-list-missing = The rating list the tournament is reported for is not given; what depends on it is not checked.
refusal__rpt-registration-30-days = B.02 Art. 0.2.1: registration not later than 30 days before the start, for a player rated in excess of 2700 or a female player rated in excess of 2500.
refusal__rpt-report-before-last-round = The report covers fewer rounds than the tournament announced.
refusal__rpt-result-not-expressible = A participant's round has no code in the report file.
refusal__rpt-round-date-invalid = A reported round's date is not a calendar date.
refusal__rpt-round-date-missing = A reported round has no date.
refusal__rpt-round-date-outside-tournament = A round's date is before the start or after the end of the tournament.
refusal__rpt-round-dates-not-in-order = A round's date is earlier than the date of the round before it.
refusal__rpt-round-entry-missing = A participant has no record in a reported round, or more than one.
refusal__rpt-sex-invalid = The participant's sex is not m or w.
refusal__rpt-start-date-invalid = The date of the start is not a calendar date written YYYY/MM/DD.
refusal__rpt-start-date-missing = The date of the start is not given.
refusal__rpt-tiebreak-sequence-missing = No tie-break sequence is set.
refusal__rpt-time-control-code-invalid = The coded time control does not follow the grammar of record 222.
refusal__rpt-time-control-code-missing = The coded time control is not given.
refusal__rpt-title-unrecognized = The participant holds a title that names none of FIDE's titles; it is left out.
refusal__rpt-tournament-name-missing = The tournament's name is not given.
refusal__rpt-type-code-missing = The pairing system has no code in the table of tournament types.

# args: ruleset=text
refusal__rsl-conflicting-registration = The ruleset { $ruleset } is already registered with other content.
# args: name=text
refusal__rsl-duplicate-document = The manifest lists { $name } more than once.
refusal__rsl-empty-manifest = A manifest must list a document.
refusal__rsl-invalid-digest = A SHA-256 digest is 64 lower-case hexadecimal digits.
refusal__rsl-invalid-document = A manifest's location and a document's code, title and file must be printable ASCII and not empty.
refusal__rsl-invalid-engine-version = An engine version is written MAJOR.MINOR.PATCH.
refusal__rsl-invalid-pairing-system-id = A pairing system's identifier is written authority:name, each of a-z, 0-9 and "_" and starting with a letter.
refusal__rsl-invalid-policy-id = An implementation policy's identifier is at least two segments separated by dots, each of a-z, 0-9, "_" and "-" and starting with a letter.
refusal__rsl-invalid-policy-version = Implementation policy versions start at 1.
refusal__rsl-invalid-relaxation-profile = A relaxation profile must be written in its canonical form.
refusal__rsl-invalid-ruleset-id = A ruleset's identifier is written authority:name:version, for example fide:dutch:2026-02-01.
refusal__rsl-invalid-ruleset-version = A ruleset version is a-z or 0-9 followed by a-z, 0-9, ".", "_" or "-".
refusal__rsl-invalid-source-revision = A source revision is 1 to 64 characters: identifiers of 0-9, A-Z, a-z and "-" separated by dots.
refusal__rsl-relaxation-empty-profile = A relaxation profile must permit at least one kind of departure.
# args: kind=keyword
refusal__rsl-relaxation-zero-maximum = The most { $kind } departures in a round must be at least 1; leave the kind out to permit none.
# args: ruleset=text
refusal__rsl-state-type-mismatch = The ruleset { $ruleset } was registered with another state type.
refusal__rsl-unknown-ruleset-name = No ruleset of this name is known.
# args: ruleset=text
refusal__rsl-unregistered-ruleset = The ruleset { $ruleset } is not registered.

refusal__sch-empty-invalid-input = A round reported invalid input without naming a problem.
refusal__sch-internal-defect = The pairing failed because of an internal error. Please report it with the tournament file.
refusal__sch-relaxation-mismatch = A round's relaxation of the rules contradicts the policy or how the round ended.
refusal__sch-relaxation-not-supported = The pairing system does not support relaxing the rules.
# args: expected=text found=text
refusal__sch-ruleset-mismatch = The tournament names the ruleset { $found }, but the pairing follows { $expected }.
# args: decision=text
refusal__sch-stop-ignored = A round returned a pairing after the decision { $decision } stopped it.
refusal__sch-unrecorded-stop = A round reported a stop that no decision of its pairing made.

# args: participant=text
refusal__snp-config-unknown-participant = The configuration names participant { $participant }, who is not in the tournament.
# args: encounter=int
refusal__snp-duplicate-encounter = Game { INT($encounter) } occurs more than once.
# args: pairing_number=int
refusal__snp-duplicate-pairing-number = The pairing number { INT($pairing_number) } is used more than once.
# args: participant=text
refusal__snp-duplicate-participant = Participant { $participant } is listed more than once.
# args: round=int
refusal__snp-duplicate-round = Round { INT($round) } is recorded more than once.
# args: encounter=int expected=int found=int round=int
refusal__snp-encounter-arity = Game { INT($encounter) } of round { INT($round) } has { INT($found) } participants, not { INT($expected) }.
# args: encounter=int round=int
refusal__snp-encounter-roles = Game { INT($encounter) } of round { INT($round) } does not have a white and a black player.
refusal__snp-layout-too-small = A game needs at least two seats.
# args: entry_round=int participant=text round=int
refusal__snp-not-yet-entered-after-entry = Participant { $participant } is recorded as not yet entered in round { INT($round) }, but entered in round { INT($entry_round) }.
# args: participant=text round=int withdrawal_round=int
refusal__snp-paired-after-withdrawal = Participant { $participant } takes part in round { INT($round) }, after withdrawing from round { INT($withdrawal_round) }.
# args: entry_round=int participant=text round=int
refusal__snp-paired-before-entry = Participant { $participant } takes part in round { INT($round) }, before entering in round { INT($entry_round) }.
# args: participant=text round=int
refusal__snp-participant-twice-in-round = Participant { $participant } appears twice in round { INT($round) }.
# args: expected=int found=int
refusal__snp-rounds-not-contiguous = Round { INT($expected) } was expected next, but round { INT($found) } was found.
# args: participant=text round=int
refusal__snp-unknown-participant = Round { INT($round) } names participant { $participant }, who is not in the tournament.
# args: ruleset=text
refusal__snp-unregistered-ruleset = The ruleset { $ruleset } is not registered.
# args: entry_round=int participant=text withdrawal_round=int
refusal__snp-withdrawal-not-after-entry = Participant { $participant } withdraws from round { INT($withdrawal_round) }, not after entering in round { INT($entry_round) }.
# args: participant=text round=int
refusal__snp-withdrawn-before-withdrawal = Participant { $participant } is recorded as withdrawn in round { INT($round) }, before withdrawing.
# args: encounter=int participant=text round=int
refusal__snp-withdrew-not-withdrawn = Game { INT($encounter) } of round { INT($round) } records a withdrawal of participant { $participant }, who has not withdrawn.

# args: latest=int round=int
refusal__sta-round-beyond-history = Round { INT($round) } needs the rounds before it, but the tournament goes only to round { INT($latest) }.
# args: participant=text
refusal__sta-score-overflow = The score of participant { $participant } is out of range.

# args: participant=text
refusal__sws-conflicting-tpn = Participant { $participant } is given with two different pairing numbers.
# args: tpn=int
refusal__sws-duplicate-tpn = The pairing number { INT($tpn) } is used more than once.
# args: parameter=text
refusal__sws-missing-parameter = The pairing needs { $parameter }, which has no value.
# args: awarded=points expected=points participant=text round=int
refusal__sws-pab-award-mismatch = The pairing-allocated bye of participant { $participant } in round { INT($round) } awarded { POINTS($awarded) } points instead of { POINTS($expected) }.
# args: parameter=text
refusal__sws-parameter-type = The value of { $parameter } is of another type.
# args: participant_id=int round=int
refusal__sws-result-missing = The game of participant { INT($participant_id) } in round { INT($round) } has no result.
# args: number_of_rounds=int round=int
refusal__sws-round-beyond-declared = Round { INT($round) } is after the last round, { INT($number_of_rounds) }.
# args: participant=text
refusal__sws-score-overflow = The pairing score of participant { $participant } is out of range.
# args: participant=text
refusal__sws-unknown-participant = Participant { $participant } is not in the tournament.

# args: decision=text
refusal__trc-context-mismatch = The context of the decision { $decision } names another decision.
# args: decision=text
refusal__trc-fallback-mismatch = The engine's own choice does not match the candidates of the decision { $decision }.
refusal__trc-inconsistent-determinacy = The trace's determinacy, ambiguity reports and choices of the engine disagree.
# args: decision=text
refusal__trc-indistinguishable-candidates = The decision { $decision } has different candidates with equal digests.
refusal__trc-invalid-bracket-targets = The trace names brackets that do not exist.
refusal__trc-invalid-code = The trace holds a code that is not valid.
refusal__trc-invalid-procedural-step = The trace holds a step that is not valid.
# args: decision=text
refusal__trc-not-an-ambiguity = The decision { $decision } is not undetermined.
refusal__trc-policy-mismatch = A choice of the engine used another policy than the one recorded.
refusal__trc-ruleset-mismatch = The tournament's ruleset is not the one the trace was made with.

# args: letter=text player=text player_tpn=int points=points read=points round=int written=keyword
refusal__trf-absence-points-not-exported = Player { INT($player_tpn) }, { $player }, is absent from round { INT($round) }, worth { POINTS($points) } point(s). A TRF file has no absence worth points: { $written ->
        [bye] it writes the bye { $letter } of the same points, which a program that reads it takes as a requested bye.
       *[absence] it writes Z, which a program that reads it takes as an absence worth { POINTS($read) } point(s), since no bye is worth as much.
    }
# args: participant=text round=int
refusal__trf-adjourned-not-expressible = Round { INT($round) }, participant { $participant }: TRF has no result code for an adjourned game.
# args: line=int player=text player_tpn=int round=int type=text
refusal__trf-announcement-not-imported = Line { INT($line) }: the announcement { $type } of player { INT($player_tpn) }, { $player }, for round { INT($round) } is not imported: the tournament has no round { INT($round) }.
refusal__trf-blank-line = The file has a blank line where a record belongs.
# args: line=int
refusal__trf-blank-line-skipped = Line { INT($line) } is blank and was skipped.
# args: player=int round=int
refusal__trf-bye-record-mismatch = Player { INT($player) }, round { INT($round) }: the 240 record disagrees with the player's entry.
# args: count=int line=int
refusal__trf-comment-not-kept = Line { INT($line) }: { $count ->
        [1] the comment is not kept: a tournament keeps no comments.
       *[other] { INT($count) } comments are not kept: a tournament keeps no comments.
    }
# args: reason=keyword record=text
refusal__trf-configuration-unreadable = { $reason ->
        [points_not_writable] The scoring cannot be written in record { $record }: its points do not all fit the four characters a TRF file gives points.
       *[other] The configuration value { $record } cannot be read ({ $reason }).
    }
# args: first=text first_line=int second=text second_line=int
refusal__trf-conflicting-records = Line { INT($first_line) }: record { $first } and line { INT($second_line) }: record { $second } give different values.
# args: field=keyword
refusal__trf-control-character = The field { $field } holds a control character.
refusal__trf-domain-rejected = The file holds values the tournament cannot accept.
# args: identifier=text
refusal__trf-duplicate-record = The record { $identifier } occurs more than once.
# args: rank=int
refusal__trf-duplicate-starting-rank = The starting rank { INT($rank) } is used by two players.
refusal__trf-empty-file = The file is empty: it holds no record.
refusal__trf-expected-blank = A blank was expected.
# args: federation=text line=int text=text
refusal__trf-federation-text-not-kept = Line { INT($line) }: the text “{ $text }” after the federation { $federation } of record 172 is not kept: the tournament keeps only the federation.
# args: field=keyword width=int
refusal__trf-field-too-long = The field { $field } is longer than { INT($width) } characters.
# args: identifier=text
refusal__trf-header-conflict = The given header holds the record { $identifier }, which the export writes itself.
# args: participant=text
refusal__trf-identifier-out-of-range = Participant { $participant } has no TRF starting rank.
# args: round=int
refusal__trf-invalid-bye-round = A 240 record names the round { INT($round) }, which is not valid.
# args: field=keyword
refusal__trf-invalid-code = The field { $field } is not an allowed code.
refusal__trf-invalid-colour = A colour must be w, b or -.
# args: bytes=text
refusal__trf-invalid-encoding = The file is not UTF-8 text (the bytes { $bytes }).
# args: line=int text=text
refusal__trf-invalid-national-rating = Line { INT($line) }: the national rating record is not valid ({ $text }).
# args: field=keyword
refusal__trf-invalid-number = The field { $field } is not a number.
# args: field=keyword
refusal__trf-invalid-points = The field { $field } is not a number of points.
# args: rank=int text=text
refusal__trf-invalid-rating = Player { INT($rank) }: the rating { $text } is not a whole number.
# args: identifier=text line=int text=text
refusal__trf-invalid-report-record = Line { INT($line) }: the record { $identifier } is not valid ({ $text }).
refusal__trf-invalid-result = The file holds something that is not a result code.
# args: player=int round=int
refusal__trf-invalid-round-entry = Player { INT($player) }, round { INT($round) }: the round's entry is not valid.
# args: identifier=text line=int text=text
refusal__trf-invalid-tie-breaks = Line { INT($line) }: the tie-breaks of record { $identifier } are not valid ({ $text }).
# args: last=int player=text player_tpn=int round=int
refusal__trf-late-entry-not-exported = Player { INT($player_tpn) }, { $player }, entered in round { INT($round) }. A TRF file cannot say so: it shows the player without a game up to round { INT($last) }, and a program that reads it takes the player as entered in round 1 and not playing in those rounds.
# args: first=int last=int player=text player_tpn=int points=points read=points round=int
refusal__trf-missed-round-points-not-exported = Player { INT($player_tpn) }, { $player }, enters in round { INT($round) }, and each round missed before is worth { POINTS($points) } point(s). A TRF file has no letter worth that: it writes Z from round { INT($first) } to round { INT($last) }, which a program that reads it takes as absences worth { POINTS($read) } point(s).
# args: field=keyword
refusal__trf-missing-field = The field { $field } is missing.
refusal__trf-missing-separator = A blank was expected after the record identifier.
# args: given_name=text player=text player_tpn=int surname=text written=text
refusal__trf-name-not-kept = The name of player { INT($player_tpn) }, { $player }, is written as “{ $written }”, which a program reading the file takes as the surname “{ $surname }” and the given name “{ $given_name }”.
# args: rating=int
refusal__trf-national-rating-not-exported = A national rating ({ INT($rating) }) is not written: the tournament names no federation for national ratings.
refusal__trf-not-chess-layout = The tournament's games are not White against Black.
# args: participant=text round=int
refusal__trf-not-expressible = Round { INT($round) }, participant { $participant }: the file cannot express this round.
# args: field=keyword
refusal__trf-number-out-of-range = The field { $field } holds a number out of range.
# args: line=int word=text
refusal__trf-option-left-out = Line { INT($line) }: XXC { $word } is left out; of record XXC only white1 and black1, the initial colour, are read.
# args: reason=text round=int
refusal__trf-override-not-exported = Round { INT($round) } was paired by the arbiter's override ({ $reason }), not as the FIDE Dutch pairing. A TRF file cannot state an override: a pairings checker that reads it re-pairs the round and may report it as different.
# args: round=int
refusal__trf-pairing-record-not-exported = Round { INT($round) }: TRF-2026 cannot state that it was paired with results missing.
# args: player=int round=int
refusal__trf-partial-result = Player { INT($player) }, round { INT($round) }: only one side of the game has a result.
# args: participant=text round=int
refusal__trf-participant-missing-from-round = Round { INT($round) }: participant { $participant } has neither a game nor a record of the round.
# args: field=keyword participant=text participant_tpn=int problem=keyword round=int width=int
refusal__trf-player-not-writable = { $problem ->
        [control_character] The { $field ->
            [fide_number] FIDE ID
            [birth_date] birth date
           *[other] { $field }
        } of participant { INT($participant_tpn) }, { $participant }, holds a control character, which a TRF file cannot hold: correct it to export the tournament.
        [points_not_representable] The points of participant { INT($participant_tpn) }, { $participant }, cannot be written in the { INT($width) } characters of their column in a TRF file.
        [round_out_of_range] The bye or absence of participant { INT($participant_tpn) }, { $participant }, in round { INT($round) } cannot be written: a TRF file names rounds 1 to 999 only. Cancel it to export the tournament.
       *[too_long] The { $field ->
            [fide_number] FIDE ID
            [birth_date] birth date
           *[other] { $field }
        } of participant { INT($participant_tpn) }, { $participant }, is longer than the { INT($width) } characters of its column in a TRF file: shorten it to export the tournament.
    }
# args: counted=points line=int player=text player_tpn=int written=points
refusal__trf-points-column-differs = Line { INT($line) }: the points column of player { INT($player_tpn) }, { $player }, reads { POINTS($written) }, but the games and byes of the file give { POINTS($counted) } point(s), which the tournament counts.
# args: field=keyword
refusal__trf-points-not-representable = The points of the field { $field } cannot be written in four characters.
# args: round=int
refusal__trf-ranks-by-points-only = The standings after round { INT($round) } cannot be computed yet: the ranks follow the points alone.
# args: identifier=text line=int
refusal__trf-record-left-out = Line { INT($line) }: record { $identifier } of a pairing program's extension is left out; the tournament does not use it.
# args: count=int identifier=text line=int why=keyword
refusal__trf-record-not-kept = Line { INT($line) }: { $count ->
        [1] record { $identifier } is not kept: { $why ->
            [replaced] a later record { $identifier } replaces it.
           *[no_place] the tournament has no place for what it says.
        }
       *[other] { INT($count) } records { $identifier } are not kept: { $why ->
            [replaced] a later record { $identifier } replaces them.
           *[no_place] the tournament has no place for what they say.
        }
    }
# args: reason=keyword round=int
refusal__trf-renumbering-not-exported = After round { INT($round) } the pairing numbers were changed { $reason ->
        [correction] by a correction of the starting list.
       *[late_entries] for late entries.
    } A TRF file holds only the numbers in force: a pairings checker that reads it re-pairs the rounds up to round { INT($round) } with them and may report them as different.
# args: input=text
refusal__trf-report-input-not-exported = { $input } is not written: TRF-2026 has no record for it.
# args: line=int round=int
refusal__trf-round-date-not-imported = Line { INT($line) }: the date of round { INT($round) } is not imported: the tournament has no round { INT($round) }.
# args: last=int problem=keyword round=int
refusal__trf-round-not-writable = { $problem ->
        [games] The games of round { INT($round) } cannot be written: a TRF file holds rounds 1 to { INT($last) } only.
       *[date] The date of round { INT($round) } cannot be written: a TRF file holds the dates of rounds 1 to { INT($last) } only. Remove that date to export the tournament.
    }
# args: round=int
refusal__trf-round-read-as-announcements = Round { INT($round) } of the file is not paired yet; its byes are read as announcements.
# args: line=int points=points
refusal__trf-scoring-letter-not-kept = Line { INT($line) }: the letter X of record 162, worth { POINTS($points) } point(s), is not kept: nothing the tournament counts is worth it.
# args: points=points read=points setting=text
refusal__trf-scoring-setting-not-exported = A TRF file has no record for { $setting } ({ POINTS($points) } point(s)): a program that reads it counts { POINTS($read) } point(s) instead.
# args: player=int round=int
refusal__trf-self-pairing = Player { INT($player) }, round { INT($round) }: paired with themself.
refusal__trf-snapshot-inconsistent = The tournament read from the file is inconsistent.
# args: setting=text
refusal__trf-standings-setting-not-exported = { $setting } is not written: TRF-2026 has no record for it.
# args: count=int federation=text line=int
refusal__trf-support-columns-not-kept = Line { INT($line) }: what the national rating records of federation { $federation } hold besides the starting rank and the rating ({ $count ->
        [1] one record
       *[other] { INT($count) } records
    }) is not kept: the tournament keeps only the national ratings.
# args: count=int federation=text line=int support=text
refusal__trf-support-records-not-read = Line { INT($line) }: the national ratings of federation { $federation } ({ $count ->
        [1] one record
       *[other] { INT($count) } records
    }) are not read: the tournament keeps those of { $support }, which the first record 172 names.
# args: evidence=text
refusal__trf-team-tournament-unsupported = Team tournaments are not supported ({ $evidence }).
# args: limit=int
refusal__trf-text-too-large = The file is larger than { INT($limit) } bytes, the largest TRF file that can be read.
# args: identifier=text item=int length=int limit=int line=int part=keyword
refusal__trf-text-too-long = Line { INT($line) }: { $part ->
        [tie_break] tie-break { INT($item) } of record { $identifier }
       *[text] the text of record { $identifier }
    } has { INT($length) } characters, more than the { INT($limit) } a tournament keeps. Shorten it to import the file.
# args: title=text
refusal__trf-title-not-exported = The title { $title } is none of TRF's codes and is written as no title.
# args: identifier=text limit=int line=int what=keyword
refusal__trf-too-many-items = Line { INT($line) }: { $what ->
        [deputy_chief_arbiters] the file names more deputy chief arbiters than the { INT($limit) } a tournament keeps.
       *[tie_breaks] record { $identifier } lists more tie-breaks than the { INT($limit) } a tournament keeps.
    }
# args: player=int round=int
refusal__trf-unknown-bye-player = The 240 record of round { INT($round) } names player { INT($player) }, who is not in the file.
# args: opponent=int player=int round=int
refusal__trf-unknown-opponent = Player { INT($player) }, round { INT($round) }: the opponent { INT($opponent) } is not in the file.
# args: identifier=text
refusal__trf-unknown-record = { $identifier } is not a known record identifier.
# args: opponent=int player=int round=int
refusal__trf-unreciprocated-pairing = Player { INT($player) }, round { INT($round) }: the opponent { INT($opponent) } does not list this game back.
# args: identifier=text line=int
refusal__trf-unrecognized-record = Line { INT($line) }: the record { $identifier } is not a record of TRF-2026.
# args: evidence=text
refusal__trf-unsupported-record = The file holds data for the pairing that is not supported ({ $evidence }).
# args: player=text player_tpn=int round=int
refusal__trf-withdrawal-not-exported = Player { INT($player_tpn) }, { $player }, withdrew from round { INT($round) } on. A TRF file cannot say so: a program that reads it takes the player as still playing.
# args: player=text player_tpn=int round=int
refusal__trf-zero-point-bye-not-exported = Player { INT($player_tpn) }, { $player }, has a zero-point bye in round { INT($round) }. A TRF file writes it as Z, which a program that reads it takes as an absence.

refusal__val-duplicate-encounter = A game appears more than once in the pairing.
refusal__val-encounter-arity = A board of the pairing does not have exactly two players.
refusal__val-encounter-roles = A board of the pairing does not have a white and a black player.
refusal__val-pab-limit-exceeded = The pairing gives more than one pairing-allocated bye.
refusal__val-participant-not-eligible = The pairing seats a participant who does not take part in this round.
refusal__val-participant-repeated = The pairing seats a participant more than once.
refusal__val-round-not-next = The pairing is not for the next round.
# args: encounters=list participants=list
refusal__val-self-pairing = Participant { LIST($participants) } is paired with themself in encounter { LIST($encounters) }.
refusal__val-unknown-participant = The pairing names a participant who is not in the tournament.

refusal__parameter__round-points = the points recorded for a game or a round
refusal__parameter__scoring-points-draw = the points for a draw
refusal__parameter__scoring-points-loss = the points for a loss
refusal__parameter__scoring-points-win = the points for a win
refusal__parameter__standings-corrections = the corrections of the tie-break settings
refusal__parameter__standings-remaining-ties = the handling of remaining ties
refusal__parameter__standings-sequence = the tie-break sequence
refusal__parameter__standings-sequence-source = the source of the tie-break sequence
refusal__parameter__standings-tie-breaks = the tie-breaks
refusal__parameter__standings-unrated-rating = the rating given to an unrated participant
refusal__parameter__swiss-absence-points = the points of an announced absence
refusal__parameter__swiss-initial-colour = the initial colour
refusal__parameter__swiss-late-entry-missed-round-points = the points of a late entrant's missed rounds
refusal__parameter__swiss-number-of-rounds = the number of rounds
refusal__parameter__swiss-pab-points = the points of a pairing-allocated bye
