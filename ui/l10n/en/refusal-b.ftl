# args: participant=text
refusal__dom-encounter-duplicate-participant = Participant { $participant } has more than one seat in the game.
refusal__dom-encounter-too-few-participants = A game needs at least two participants.
refusal__dom-invalid-encounter-id = A game's identifier must be positive.
refusal__dom-invalid-pairing-number = Pairing numbers must be positive.
refusal__dom-invalid-participant-id = A participant's identifier must be positive.
refusal__dom-invalid-result-code = A result code is 1 to 64 characters of a-z, 0-9, "_", ".", ":" and "-".
refusal__dom-invalid-round-number = Round numbers start at 1.
refusal__dom-invalid-tournament-id = A tournament's identifier must be positive.
refusal__dom-points-overflow = The points are out of range.
refusal__dom-points-zero-denominator = Points cannot have 0 as their denominator.
refusal__dom-result-absent-side-not-loss = A player who did not appear must have the result of a loss.
refusal__dom-result-absent-side-positive-award = A player who did not appear cannot be awarded points.
refusal__dom-result-forfeit-win-not-win = A win by forfeit must be recorded as a win.
refusal__dom-result-forfeit-win-without-absent-side = A win by forfeit needs an opponent who did not appear.
refusal__dom-result-lone-played-participant = A game cannot be played by a single participant.
refusal__dom-result-mixed-unplayed = A game that was not played is unplayed for both players.
refusal__dom-result-multiple-wins = At most one player of a game can win.
refusal__dom-round-number-overflow = The round number is out of range.

refusal__dut-bracket-of-other-scoregroups = The bracket is not one of the score groups it is judged with.
# args: players=int
refusal__dut-departure-weight-overflow = The pairing of { INT($players) } players is too large for the exact weights of the matching.
# args: participant=text
refusal__dut-duplicate-player = Participant { $participant } is named more than once.
# args: bracket=int
refusal__dut-engine-pairing-not-selected = The engine's pairing of bracket { INT($bracket) } is not the candidate that the rules select.
# args: round=int
refusal__dut-engine-pairing-of-other-players = The engine's pairing is not a pairing of the players to be paired in round { INT($round) }.
# args: number_of_rounds=int
refusal__dut-maximum-score-overflow = The highest possible score of a tournament of { INT($number_of_rounds) } rounds is out of range.
# args: bsn=int players=int
refusal__dut-not-a-bsn = The bracket sequence number { INT($bsn) } is not one of the { INT($players) } players.
# args: participant=text round=int
refusal__dut-not-a-two-player-game = The game of participant { $participant } in round { INT($round) } does not have exactly one opponent.
# args: participant=text
refusal__dut-not-in-bracket = Participant { $participant } is not a player of the bracket.
# args: element=keyword
refusal__dut-not-in-sequence = The { $element } is not part of the bracket's sequence of candidates.
# args: bracket=int
refusal__dut-no-acceptable-candidate = Bracket { INT($bracket) } has no acceptable candidate, although the round could be completed.
# args: bracket=int
refusal__dut-no-bracket-parameters = Bracket { INT($bracket) } has no pairing that keeps the round complete, although the round could be completed.
refusal__dut-parameters-of-another-bracket = The bracket's parameters describe another bracket.
# args: moved_down=int scores=int
refusal__dut-parameter-weight-overflow = The parameters of a bracket with { INT($moved_down) } moved-down players and { INT($scores) } different scores are too large for the exact weights of the matching.
# args: bracket=int
refusal__dut-place-mismatch = The place computed for a pairing of bracket { INT($bracket) } does not lead to it.
# args: participant=text
refusal__dut-player-not-to-be-paired = Participant { $participant } is not to be paired in this round.
# args: players=list
refusal__dut-players-left-unpaired = Players were left unpaired after the last bracket: { LIST($players) }.
# args: condition=keyword
refusal__dut-relaxed-round-inconsistent = The round paired with relaxed rules is inconsistent ({ $condition }).
# args: bracket=int
refusal__dut-search-mismatch = The fast search of bracket { INT($bracket) } contradicts its own best pairing.
refusal__dut-self-check-not-run = The engine's own check of the pairing did not run.
refusal__dut-trace-not-checkable = The pairing's trace cannot be checked.
refusal__dut-trc-brackets = The pairing's trace disagrees with the rules about the brackets.
refusal__dut-trc-candidate-order = The pairing's trace disagrees with the rules about the order of the candidates.
refusal__dut-trc-colours = The pairing's trace disagrees with the rules about the colours.
refusal__dut-trc-pab = The pairing's trace disagrees with the rules about the pairing-allocated bye.
refusal__dut-trc-parameters = The pairing's trace disagrees with the rules about the bracket parameters.
refusal__dut-trc-scoregroups = The pairing's trace disagrees with the rules about the score groups.
refusal__dut-trc-selected-candidate = The pairing's trace disagrees with the rules about the candidate chosen.
refusal__dut-trc-selection = The pairing's trace disagrees with the rules about how the candidate was chosen.
refusal__dut-trc-subgroups = The pairing's trace disagrees with the rules about the subgroups.
refusal__dut-val-c1-rematch = Two players who have already played each other are paired again (C.04.3 C1).
refusal__dut-val-c2-pab-not-eligible = The pairing-allocated bye goes to a player who has already received one or scored a win without playing (C.04.3 C2).
refusal__dut-val-c3-same-absolute-preference = Two players with the same absolute colour preference are paired (C.04.3 C3).
refusal__dut-val-colour-difference-beyond-two = A player's colour difference would go beyond two.
refusal__dut-val-colours-not-article-5 = The colours of a board are not those that C.04.3 Article 5 allocates.
refusal__dut-val-colours-undecided = The colours of a board need the initial colour, which the tournament does not have yet.
refusal__dut-val-no-fide-pairing = No pairing satisfies the FIDE rules.
refusal__dut-val-not-fide-dutch-pairing = The pairing is valid but is not the FIDE Dutch pairing.
refusal__dut-val-pab-not-required = A pairing-allocated bye is given although the number of players to be paired is even.
refusal__dut-val-pab-points = The points of the pairing-allocated bye differ from those the tournament gives for it.
refusal__dut-val-player-not-paired = A player to be paired has no board and no bye.
refusal__dut-val-quality-below-engine = The pairing satisfies the quality criteria less well than the engine's pairing.
refusal__dut-val-same-colour-three-times = A player would have the same colour three times in a row.

refusal__evl-duplicate-criterion = A criterion is named twice.
refusal__evl-empty-criterion-id = A criterion has an empty identifier.
refusal__evl-measure-count-mismatch = A candidate has another number of measures than the criteria.
refusal__evl-measure-kind-mismatch = A measure is not of the kind its criterion expects.

refusal__gen-parameter-invalid = A configuration parameter is not valid.
refusal__gen-parameter-reserved = The configuration parameter is reserved by the application.
refusal__gen-points-too-large = The points are too large.

refusal__jsn-invalid-document = The document is not a tournament document.
refusal__jsn-invalid-type = A value in the text is of the wrong type (a text where a number belongs, for example).
refusal__jsn-invalid-value = A value in the text is not valid where it stands.
# args: field=text
refusal__jsn-missing-field = The field { $field } is missing.
refusal__jsn-missing-outcome = Every seat of a finished game needs a result.
refusal__jsn-missing-schema-version = The document has no schema version.
refusal__jsn-not-a-pairing = The text is not a pairing.
# args: column=int line=int
refusal__jsn-syntax = The text is not valid JSON (line { INT($line) }, column { INT($column) }).
refusal__jsn-unexpected-outcome = Only a finished game has results.
refusal__jsn-unknown-field = The text holds a field that does not belong where it stands.
# args: role=text
refusal__jsn-unknown-role = { $role } is not a seat of this tournament.
# args: field=text
refusal__jsn-unknown-variant = { $field } is not one of the words allowed here.
refusal__jsn-unsupported-external-fact = This version of the document cannot express external facts.
# args: found=int newest=int oldest=int
refusal__jsn-unsupported-schema-version = The document's schema version { INT($found) } is not supported; this version reads { INT($oldest) } to { INT($newest) }.

# args: column=int label=text
refusal__pfl-column-not-read = Column { INT($column) } ("{ $label }") is not read: its name is not one the importer knows.
# args: by=keyword line=int player=text
refusal__pfl-duplicate-participant = { $by ->
        [fide_id] Line { INT($line) } has the FIDE ID of { $player }, already in the tournament.
       *[other] Line { INT($line) } has the surname, given name and birth date of { $player }, already in the tournament.
    }
# args: by=keyword line=int other_line=int
refusal__pfl-duplicate-row = { $by ->
        [fide_id] Line { INT($line) } has the FIDE ID of line { INT($other_line) }.
       *[other] Line { INT($line) } has the surname, given name and birth date of line { INT($other_line) }.
    }
# args: encoding=keyword offset=int
refusal__pfl-encoding-invalid = Byte { INT($offset) } of the file is not valid in the encoding { $encoding ->
        [utf_8] UTF-8
        [utf_16le] UTF-16 (little-endian)
        [utf_16be] UTF-16 (big-endian)
        [windows_1250] Windows-1250
        [windows_1252] Windows-1252
        [iso_8859_1] ISO-8859-1
       *[other] ISO-8859-2
    }.
# args: offset=int
refusal__pfl-encoding-required = The file is not in UTF-8 and does not say which encoding it is in (byte { INT($offset) }). Choose the encoding it was saved in.
# args: encoding=keyword
refusal__pfl-encoding-unsupported = The file begins with the mark of the encoding { $encoding ->
        [utf_32le] UTF-32 (little-endian)
       *[other] UTF-32 (big-endian)
    }, which cannot be read. Save it again as UTF-8 or UTF-16.
# args: column=int field=keyword
refusal__pfl-field-repeated = Column { INT($column) } is not read: another column is read as the { $field ->
        [surname] surname
        [given_name] given name
        [name] name
        [title] title
        [women_title] women's title
        [international_rating] international rating
        [national_rating] national rating
        [federation] federation
        [fide_id] FIDE ID
        [birth_date] birth date
        [sex] sex
       *[tpn] pairing number
    } already, so no row can be imported. Choose which column to read.
# args: line=int
refusal__pfl-header-carriage-return = Line { INT($line) }, before the rows of players, holds a carriage return inside it. The file's lines seem to end in carriage returns alone, as some older programs save them, and such a file cannot be read: save it again with other line ends.
# args: character=keyword line=int
refusal__pfl-header-line-break = Line { INT($line) }, before the rows of players, holds { $character ->
        [vertical_tab] a vertical tab
        [form_feed] a form feed
        [next_line] a NEXT LINE character (U+0085)
        [line_separator] a LINE SEPARATOR (U+2028)
        [paragraph_separator] a PARAGRAPH SEPARATOR (U+2029)
       *[other] a carriage return
    } inside it. The file's lines seem to end in such characters, and such a file cannot be read: save it again with other line ends.
# args: line=int
refusal__pfl-header-quoting = Line { INT($line) }, the header row, has a quoted cell that does not end properly.
# args: column=int problem=keyword
refusal__pfl-mapping-invalid = { $problem ->
        [unknown_column] The file has no column { INT($column) }.
       *[other] Column { INT($column) } is chosen twice.
    }
refusal__pfl-no-header = The file has no header row: it holds no line that is not empty.
refusal__pfl-no-name-column = No column of the file is read as the surname or the name, so no row can be imported. Choose the column that holds the names.
refusal__pfl-no-tpn-column = The file has no column of pairing numbers. Nobody was added.
# args: encoding=keyword offset=int
refusal__pfl-nul-character = Byte { INT($offset) } of the file is a NUL character, which no list of players holds: read as { $encoding ->
        [utf_8] UTF-8
        [utf_16le] UTF-16 (little-endian)
        [utf_16be] UTF-16 (big-endian)
        [windows_1250] Windows-1250
        [windows_1252] Windows-1252
        [iso_8859_1] ISO-8859-1
       *[other] ISO-8859-2
    }, the file is likely in another encoding, such as UTF-16 without its mark. Choose the encoding it was saved in.
# args: closing_line=int line=int open_line=int
refusal__pfl-quote-left-open = Line { INT($line) } may be part of a quoted cell that line { INT($open_line) } leaves open and line { INT($closing_line) } closes, as a line break within a name is written, so the row is not marked for import. Check the lines in the file, and mark the row yourself if it is right.
# args: effect=keyword line=int
refusal__pfl-row-carriage-return = Line { INT($line) } holds a carriage return { $effect ->
        [none] inside a quoted cell that is not imported, which keeps it as a line break of its text, so the row can be imported.
        [not_selected] inside a cell that is not imported, where another line may begin, so the row is not marked for import. Check the line in the file, and mark the row yourself if it is right.
       *[other] inside it, where another line may begin, so it cannot be added. Check the line in the file.
    }
# args: character=text effect=keyword likely=keyword line=int
refusal__pfl-row-control-character = Line { INT($line) } holds the control character { $character }, which no name holds, { $effect ->
        [none] in a cell that is not imported, so the row can be imported.
       *[other] so it cannot be added.
    } { $likely ->
        [windows_1252] The file is likely in Windows-1252: choose that encoding.
        [windows_1250] The file is likely in Windows-1250: choose that encoding.
       *[other] Check the line in the file.
    }
# args: character=keyword effect=keyword line=int
refusal__pfl-row-line-break = Line { INT($line) } holds { $character ->
        [vertical_tab] a vertical tab
        [form_feed] a form feed
        [next_line] a NEXT LINE character (U+0085)
        [line_separator] a LINE SEPARATOR (U+2028)
        [paragraph_separator] a PARAGRAPH SEPARATOR (U+2029)
       *[other] a carriage return
    } { $effect ->
        [none] inside a quoted cell that is not imported, which keeps it as a line break of its text, so the row can be imported.
        [not_selected] inside a cell that is not imported, where another line may begin, so the row is not marked for import. Check the line in the file, and mark the row yourself if it is right.
       *[other] inside it, where another line may begin, so it cannot be added. Check the line in the file.
    }
# args: line=int
refusal__pfl-row-not-addable = Line { INT($line) } cannot be added: it was not read, or it has no surname. Nobody was added.
# args: line=int problem=keyword
refusal__pfl-row-not-read = { $problem ->
        [quoting] Line { INT($line) } is not read: a quoted cell does not end properly.
        [cell_length] Line { INT($line) } is not read: a quoted cell runs over several lines and is longer than a cell may be.
       *[other] Line { INT($line) } is not read: it has more cells than the header has columns.
    }
# args: last_line=int line=int
refusal__pfl-row-several-lines = Lines { INT($line) } to { INT($last_line) } are read as one row: a quoted cell runs over them. Check that they hold no other player.
# args: line=int
refusal__pfl-row-without-name = Line { INT($line) } has no surname, so it cannot be added.
# args: line=int
refusal__pfl-row-without-tpn = Line { INT($line) } has no pairing number. Nobody was added.
# args: column=int line=int text=text
refusal__pfl-stray-quote = Line { INT($line) }, column { INT($column) }: "{ $text }" holds a double quote outside a quoted cell, as the end of a cell broken over two lines does, so the row is not marked for import. Check the line in the file, and mark the row yourself if it is right.
# args: column=int line=int text=text
refusal__pfl-title-not-recognized = Line { INT($line) }, column { INT($column) }: "{ $text }" is none of FIDE's titles. It is kept for you to choose a title later.
# args: bound=keyword limit=int line=int
refusal__pfl-too-large = { $bound ->
        [file_size] The file is larger than { INT($limit) } bytes, the largest participants file that can be read.
        [rows] The file has more than { INT($limit) } rows of participants (line { INT($line) }).
        [columns] Line { INT($line) } has more than { INT($limit) } cells.
       *[other] Line { INT($line) } has a cell longer than { INT($limit) } bytes.
    }
# args: line=int
refusal__pfl-unknown-row = Line { INT($line) } of the file is not a row of participants. Nobody was added.
# args: column=int field=keyword line=int text=text
refusal__pfl-value-invalid = Line { INT($line) }, column { INT($column) }: "{ $text }" is not a valid { $field ->
        [surname] surname
        [given_name] given name
        [name] name
        [title] title
        [women_title] women's title
        [international_rating] international rating
        [national_rating] national rating
        [federation] federation
        [fide_id] FIDE ID
        [birth_date] birth date
        [sex] sex
       *[tpn] pairing number
    }; it is not taken.
# args: column=int field=keyword length=int limit=int line=int
refusal__pfl-value-too-long = Line { INT($line) }, column { INT($column) }: the { $field ->
        [surname] surname
        [given_name] given name
        [women_title] women's title
       *[title] title
    } has { INT($length) } characters, more than the { INT($limit) } it may have; it is not taken.
