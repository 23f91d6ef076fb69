## The text of each error code the native side sends: "refusal." and the code in lower case with
## "-" for "_". Arguments arrive typed by the error record: a participant x as $x (the name),
## $x_tpn and $x_id; a configuration parameter as the text of its refusal.parameter phrase.

refusal__alg-duplicate-edge = The matching graph has the same edge twice.
refusal__alg-self-loop = The matching graph has an edge from a vertex to itself.
refusal__alg-vertex-out-of-range = The matching graph has an edge to a vertex it does not hold.
refusal__alg-weight-out-of-range = An edge of the matching graph has a weight out of range.

# args: player=text round=int
refusal__app-already-announced = An absence or a bye is already announced for player { $player } in round { INT($round) }.
# args: parameter=text
refusal__app-already-determined = There is already a value for { $parameter }.
# args: player=text
refusal__app-already-withdrawn = Player { $player } has already withdrawn.
# args: part=keyword
refusal__app-document-content-version = The document's { $part ->
        [info] tournament information
        [players] players
        [publication] publication settings
        [standings] standings settings
        [starting_list] starting list
        [rating_report] rating-report inputs
        [registration] registration records
        [pairing_records] pairing records
       *[other] content
    } is written in a form this version cannot read.
# args: actual=code claimed=code
refusal__app-document-fingerprint-mismatch = The document's content fingerprint { $claimed } does not match its content ({ $actual }): the file was changed outside the application.
refusal__app-document-invalid = The document's content is not valid.
# args: of=keyword
refusal__app-document-order = { $of ->
        [overrides] The document's override records are not ordered by round, at most one per round.
       *[announcements] The document's announcements are not ordered by round, then player, each at most once.
    }
# args: round=int
refusal__app-document-override-round = The document has an override for round { INT($round) }, which is not recorded as a manual pairing with an override.
refusal__app-document-override-rules = An override of the document names no rules that the pairing departs from.
# args: problem=keyword
refusal__app-document-pairing-record = The document's pairing records do not fit the rounds it holds ({ $problem }).
# args: problem=keyword
refusal__app-document-players = The document's players do not fit its tournament ({ $problem }).
# args: awarded=points saved=points
refusal__app-document-points = The document's announcement awards { POINTS($saved) }, but the tournament gives { POINTS($awarded) }.
# args: problem=keyword
refusal__app-document-registration = The document's registration records do not fit its players ({ $problem }).
# args: problem=keyword
refusal__app-document-renumbering = The document's renumbering records do not fit its rounds ({ $problem }).
# args: number=int players=int problem=keyword
refusal__app-given-numbers-invalid = { $problem ->
        [count] { INT($number) } pairing numbers are given for { INT($players) } participants; each needs one.
        [repeated] The pairing number { INT($number) } is given twice.
       *[out_of_range] The pairing number { INT($number) } is not between 1 and { INT($players) }: the numbers of { INT($players) } participants are 1 to { INT($players) }, each once.
    }
# args: players=int
refusal__app-given-numbers-not-allowed = The tournament already has { INT($players) } participants. A file's pairing numbers are taken only for the first participants of a tournament; add these after them, or number everybody by the tournament's order.
refusal__app-inconsistent = The change would make the tournament inconsistent.
# args: outcomes=int picked=int
refusal__app-invalid-draw = The drawing of lots picked outcome { INT($picked) } of { INT($outcomes) } (counted from 0).
refusal__app-invalid-manual-pairing = The manual pairing has a violation of an absolute rule.
# args: setting=keyword
refusal__app-invalid-publication-setting = The publication setting { $setting } is not valid.
# args: given=text
refusal__app-invalid-publication-time = { $given } is not a time of publication (YYYY-MM-DDThh:mm:ssZ).
# args: given=text input=text rule=keyword
refusal__app-invalid-report-input = { $rule ->
        [calendar_date] "{ $given }" is not a value of { $input }: a date of the Gregorian calendar, YYYY-MM-DD.
        [time_control_grammar] "{ $given }" is not a value of { $input }: the grammar of TRF record 222: d[:d] or Wd[:d]-Bd[:d], each d one of M/S, M/S+I, S, S+I with positive whole numbers without leading zeros.
        [rating_list] "{ $given }" is not a value of { $input }: one of standard, rapid, blitz.
       *[other] "{ $given }" is not a value of { $input }.
    }
# args: problem=keyword
refusal__app-invalid-standings-facts = The standings cannot be computed from these facts ({ $problem }).
# args: problem=keyword
refusal__app-invalid-standings-setting = { $problem ->
        [correction_out_of_place] A correction of the tie-break settings is made after the first round is paired, in order.
       *[other] The tie-break settings are not valid ({ $problem }).
    }
# args: changed=keyword round=int
refusal__app-missing-results-acknowledgement-stale = The confirmation of the games without a result for round { INT($round) } no longer fits the tournament: { $changed ->
        [round] the round to be paired
        [games] the games without a result
        [announcements] the announced absences and byes
       *[facts] the tournament's facts
    } changed since. Generate the round again.
# args: games=list round=int
refusal__app-missing-results-not-acknowledged = Games of earlier rounds have no result ({ LIST($games) }). Round { INT($round) } can be paired by hand only after you confirm that each is read as adjourned.
# args: reason=text ruleset=text
refusal__app-missing-results-not-permitted = { $ruleset } does not pair while a result is missing ({ $reason }). Record the results first.
# args: given=text name=text surname=text
refusal__app-name-split-without-comma = The name { $name } has no comma; it was split at its last word into the surname { $surname } and the given name { $given }.
refusal__app-no-engine-pairing = The engine has no pairing of this round to validate against.
# args: round=int
refusal__app-no-pending-drawing-of-lots = These participants are not a tied group that waits for a drawing of lots after round { INT($round) }.
# args: game=int
refusal__app-no-result-to-correct = Game { INT($game) } has no result to correct.
refusal__app-not-one-round = The pairing did not give exactly one round.
# args: player=text round=int
refusal__app-not-taking-part = Player { $player } does not take part in round { INT($round) }.
# args: player=text round=int
refusal__app-nothing-announced = Nothing is announced for player { $player } in round { INT($round) }.
refusal__app-nothing-selected = The pairing carries no value chosen by the engine's own ordering rule.
refusal__app-nothing-to-override = The manual pairing is already the FIDE Dutch pairing, so there is nothing to override.
refusal__app-order-without-key = Choose at least one column to order the starting list by.
refusal__app-override-required = The manual pairing is not the FIDE Dutch pairing; an override is required to record it.
# args: place=int players=int
refusal__app-place-out-of-range = There is no place { INT($place) } in the starting list of { INT($players) } participants.
# args: acknowledged=list findings=list reason=keyword
refusal__app-rating-report-refused = { $reason ->
        [blocking] The rating report is not given for a file: it has blocking findings ({ LIST($findings) }).
        [required] The rating report is not given for a file: the request does not acknowledge findings that need it ({ LIST($findings) }).
        [not_acknowledged] The rating report is not given for a file: the findings must be acknowledged first ({ LIST($findings) }).
        [acknowledged_not_standing] The rating report is not given for a file: the request acknowledges a finding that does not stand ({ LIST($acknowledged) }).
       *[other] The rating report is not given for a file.
    }
# args: rounds_paired=int
refusal__app-renumbering-needs-reason = { INT($rounds_paired) ->
        [one] Round 1 has been paired. To change the pairing numbers, give the reason — a correction or late entries — and confirm that the numbers in the lists of the paired round change.
       *[other] Rounds 1 to { INT($rounds_paired) } have been paired. To change the pairing numbers, give the reason — a correction or late entries — and confirm that the numbers in the lists of the paired rounds change.
    }
# args: key=keyword
refusal__app-repeated-order-key = The key { $key } is given twice in the order.
# args: game=int
refusal__app-result-already-recorded = Game { INT($game) } already has a result.
# args: round=int
refusal__app-round-already-paired = Round { INT($round) } has already been paired.
# args: round=int rounds=int
refusal__app-round-beyond-schedule = Round { INT($round) } is after the last round, { INT($rounds) }.
# args: round=int
refusal__app-round-not-complete = Round { INT($round) } has a game without a result; there are no standings after it yet.
# args: round=int
refusal__app-round-not-paired = Round { INT($round) } has not been paired yet.
# args: draw=text draw_source=keyword loss=text loss_source=keyword problem=keyword win=text win_source=keyword
refusal__app-scoring-not-ordered = A win must be worth more than a draw, a draw more than a loss, and a loss at least 0, but { $problem ->
        [draw_not_above_loss] a draw is worth { $draw }{ $draw_source ->
            [default] { " by default" }
           *[given] { "" }
        } and a loss { $loss }{ $loss_source ->
            [default] { " by default" }
           *[given] { "" }
        }.
        [loss_below_zero] a loss is worth { $loss }{ $loss_source ->
            [default] { " by default" }
           *[given] { "" }
        }.
       *[win_not_above_draw] a win is worth { $win }{ $win_source ->
            [default] { " by default" }
           *[given] { "" }
        } and a draw { $draw }{ $draw_source ->
            [default] { " by default" }
           *[given] { "" }
        }.
    }
# args: denominator=int fraction=text fraction_parameter=text fraction_source=keyword given=text limit=int needed=text parameter=text parameters=list problem=keyword rounds=int source=keyword units=text values=list
refusal__app-scoring-out-of-range = { $problem ->
        [denominator] { LIST($values) } as { LIST($parameters) } would need the common denominator { $needed }, a finer fraction than the pairing adds up exactly: it may be at most { INT($limit) }.
       *[total] { $given } as { $parameter }{ $source ->
            [default] { " by default" }
           *[given] { "" }
        } over { INT($rounds) } { INT($rounds) ->
            [one] round
           *[other] rounds
        } is more than the pairing and the standings add up exactly: { INT($denominator) ->
            [1] { "" }
           *[other] counted in 1/{ INT($denominator) }, the common fraction of all the tournament's points (the finest of them { $fraction } as { $fraction_parameter }{ $fraction_source ->
                [default] { " by default" }
               *[given] { "" }
            }), it is { $units }, and{ " " }
        }a round's points may be at most { INT($limit) } over { INT($rounds) } { INT($rounds) ->
            [one] round
           *[other] rounds
        }.
    }
# args: round=int
refusal__app-stale-pairing = The pairing of round { INT($round) } was generated from other facts; generate it again.
# args: round=int tiebreak=text
refusal__app-standings-out-of-range = The tie-break { $tiebreak } after round { INT($round) } has a value too large for the standings to hold exactly.
# args: text=text
refusal__app-tiebreak-empty-item = The tie-break sequence "{ $text }" has an empty item.
# args: text=text
refusal__app-tiebreak-empty-other-code = The tie-break code "{ $text }" has no code after OTHER_.
# args: text=text
refusal__app-tiebreak-empty-variant = The tie-break code "{ $text }" has an empty variant.
# args: text=text
refusal__app-tiebreak-invalid-variant-number = The tie-break code "{ $text }" has a variant whose number is missing, zero or not a plain positive number.
# args: text=text
refusal__app-tiebreak-malformed = The tie-break code "{ $text }" is not a rank order descriptor.
# args: text=text
refusal__app-tiebreak-missing-sign = The tie-break code "{ $text }" has a limit without + or -.
# args: text=text
refusal__app-tiebreak-repeated-pts = The tie-break sequence "{ $text }" names PTS more than once.
# args: text=text
refusal__app-tiebreak-repeated-variant = The tie-break code "{ $text }" repeats a variant.
# args: text=text
refusal__app-tiebreak-unknown-name = The tie-break code "{ $text }" names no known tie-break.
# args: text=text
refusal__app-tiebreak-unknown-variant = The tie-break code "{ $text }" has an unknown variant.
refusal__app-tiebreaks-fixed = The first round is paired, so the tie-break settings can now only be changed by a correction.
refusal__app-tiebreaks-not-fixed = No round is paired yet; the tie-break settings are set, not corrected.
refusal__app-tiebreaks-unchanged = The correction would not change the tie-break settings.
# args: player=text title=text
refusal__app-title-not-recognized = The title { $title } of { $player } is none of FIDE's titles; it is kept, with no title, until you choose one.
# args: rounds_paired=int
refusal__app-tpn-correction-closed = Rounds 1 to { INT($rounds_paired) } have been paired. After the fourth round the pairing numbers may no longer change for a correction (C.04.2 Art. 2.3); only late entries may change them.
# args: game=int
refusal__app-unknown-game = Game { INT($game) } is unknown.
# args: option=text parameter=text
refusal__app-unknown-option = { $option } is not an option of { $parameter }.
# args: key=text
refusal__app-unknown-order-key = { $key } is not a key of the starting list's order.
# args: player=text
refusal__app-unknown-player = There is no player { $player }.
# args: title=text
refusal__app-unrecognized-title = { $title } is not one of FIDE's titles; choose one, or no title.
refusal__app-unsupported-ruleset = This version pairs only by the FIDE Dutch System of 1 February 2026.
# args: value=code what=keyword
refusal__app-unsupported-status = The engine reported the { $what ->
        [compliance] compliance
       *[status] status
    } { $value }, which the application does not handle.
# args: what=text
refusal__app-zero-number = The { $what } number must not be 0.

# args: detail=text path=code
refusal__bridge-document-read = Could not read { $path }: { $detail }
# args: file=keyword limit=int path=code size=int
refusal__bridge-document-too-large = The tournament was not saved: its document would be { INT($size) } bytes, more than the { INT($limit) } bytes a document may have to be opened again. { $file ->
        [absent] No file was written at { $path }.
       *[other] { $path } keeps what it held.
    }
# args: detail=text path=code
refusal__bridge-document-write = Could not write { $path }: { $detail }
# args: detail=text
refusal__bridge-failure = The operation failed: { $detail }
refusal__bridge-invalid-acknowledgement = This acknowledgement's snapshot is not a fingerprint of 64 hexadecimal digits.
refusal__bridge-no-explanation = The pairing carries no diagnostics to explain.
refusal__bridge-no-manual-pairing = No validated manual pairing waits to be recorded.
refusal__bridge-no-pairing = No generated round waits to be accepted.
refusal__bridge-no-participants-file = No participants file has been chosen.
refusal__bridge-no-tournament = No tournament is open.
refusal__bridge-other-tournament = The command was sent for another tournament than the one open.
# args: detail=text
refusal__bridge-recent-files-location = Could not find the application's data directory: { $detail }
refusal__bridge-round-not-paired = This round has not been paired.
refusal__bridge-session-lost = An earlier operation failed unexpectedly; restart the application.

# args: at=text parameter=text
refusal__cfg-already-set = There is already a value for { $parameter } at { $at }.
# args: parameter=text
refusal__cfg-applicability-scope-mismatch = The condition under which { $parameter } applies does not fit its scope.
# args: parameter=text
refusal__cfg-default-cycle = The default of { $parameter } depends on itself.
# args: parameter=text
refusal__cfg-duplicate-parameter = { $parameter } is defined more than once.
# args: parameter=text
refusal__cfg-invalid-default = The default of { $parameter } is not valid.
refusal__cfg-invalid-integer-range = The smallest value of a whole-number range is above its largest.
refusal__cfg-invalid-parameter-id = A parameter's identifier is at least two segments separated by dots, each of a-z, 0-9 and "_" and starting with a letter.
refusal__cfg-invalid-random-method = A random method is 1 to 64 characters of a-z, 0-9, "_", ".", ":" and "-".
# args: parameter=text
refusal__cfg-invalid-value-type = The value type of { $parameter } is not valid.
# args: parameter=text
refusal__cfg-random-value-without-event = A value of { $parameter } drawn by lot must be recorded as a random event.
# args: actual=keyword expected=keyword parameter=text
refusal__cfg-scope-mismatch = The scope of { $parameter } is { $expected ->
        [tournament] tournament
        [round] round
        [participant] participant
        [group] group
       *[other] unknown
    }, not { $actual ->
        [tournament] tournament
        [round] round
        [participant] participant
        [group] group
       *[other] unknown
    }.
# args: parameter=text source=keyword
refusal__cfg-source-not-allowed = { $parameter } does not accept values with the source { $source }.
# args: parameter=text
refusal__cfg-undefined-parameter = { $parameter } is not defined for this tournament.
# args: parameter=text
refusal__cfg-unknown-choice = The value is not an option of { $parameter }.
refusal__cfg-unknown-parameter-name = No configuration parameter has this name.
# args: parameter=text
refusal__cfg-value-out-of-range = The value is out of range for { $parameter }.
# args: parameter=text
refusal__cfg-value-type-mismatch = The value has the wrong type for { $parameter }.

refusal__chk-engine-refused = The self-check's tournament could not be paired by the engine.
refusal__chk-initial-colour-unknown = The self-check's tournament has no initial colour.
refusal__chk-no-round-recorded = The self-check recorded no round.
refusal__chk-rounds-below-recorded = The number of rounds is below the rounds already recorded.
refusal__chk-system-not-checked = The pairing system was not checked.

# args: cause=code decision=text
refusal__det-configuration-error = The decision { $decision } read the configuration wrongly ({ $cause }).
# args: decision=text
refusal__det-indistinguishable-candidates = The decision { $decision } has different candidates with the same canonical encoding.
refusal__det-invalid-decision-id = The decision identifier is not valid.
refusal__det-invalid-implementation-selection = The engine's own choice is not valid.
refusal__det-invalid-rule-reference = The rule reference is not valid.
# args: decision=text
refusal__det-missing-input-not-read = The decision { $decision } reported a missing input but read no missing parameter.
refusal__det-no-determining-input = A decision determined by the configuration needs an input that determines it.
# args: decision=text
refusal__det-nothing-to-select = The decision { $decision } has no candidate to choose.
# args: policy=text
refusal__det-unsupported-tiebreak-policy = The engine's tie-break policy { $policy } is not implemented.

# args: player=text
refusal__dia-absent-not-in-round = Player { $player } is recorded as known to be absent but does not take part in the round paired.
refusal__dia-corrupt-record = The pairing's diagnostic record is damaged.
refusal__dia-encode = The pairing's diagnostics could not be encoded.
refusal__dia-id-mismatch = The pairing's diagnostic record belongs to another execution.
# args: reason=text
refusal__dia-inconsistent-record = The pairing's diagnostic record is inconsistent: { $reason }.
refusal__dia-io = The pairing's diagnostics could not be read or written.
refusal__dia-not-found = The pairing's diagnostic record was not found.
refusal__dia-record-too-large = The pairing's diagnostic record is too large.
refusal__dia-snapshot-mismatch = The pairing's diagnostics were not made from this tournament's facts.
# args: fact=text
refusal__dia-unsupported-fact = { $fact } cannot be kept by this version.
