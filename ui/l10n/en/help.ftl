## The Help screen: fourteen articles.

help__page__heading = Help

help__start__heading = Getting started
help__start__create__paragraph = Create a tournament on the <b>Tournament</b> screen: the number of rounds and the initial colour are the only choices you must make. Then add every participant; each receives a tournament pairing number ({ -tpn }).
help__start__pair__paragraph = Generate the next round on the <b>Rounds</b> screen, review it and accept it. Enter the results of its games there as they come in.
help__start__save__paragraph = Save with the toolbar's <em>Save</em> or <em>Save as…</em>, so that the tournament survives a restart or a change of machine. { -quorvane } autosaves once a tournament has a file of its own.
help__start__print__paragraph = Print the pairings or the results of a round, or the list of participants, from the <b>Print</b> screen.

help__tournament__heading = Tournament
help__tournament__paragraph = The Tournament screen holds the tournament's presentation data (its name, place, dates and arbiters), the participants you add and withdraw, and the announcements: an absence or a requested bye can be announced for a round that is not yet paired.

help__participants__heading = Participants
help__participants__names__paragraph = A participant's surname and optional given name are entered in two fields and shown as "Surname, Given name".
help__participants__ratings__paragraph = The international rating is the FIDE rating that the rating-based tie-breaks use. The national rating is kept, printed in the list of participants and written to TRF files, and used for nothing else.
help__participants__title__paragraph = The title is chosen from FIDE's eight titles, in the order GM, IM, WGM, FM, WIM, CM, WFM and WCM, or none; it cannot be typed.
help__participants__notices__paragraph = When you open a tournament saved by an earlier version, { -quorvane } shows what you should check: names that were split at their last word into surname and given name, and titles that wait for your choice. Each notice leads to the participant concerned.

help__import__heading = Importing participants from a file
help__import__file__paragraph = Participants can be imported from a CSV file whose first line names the columns. Choose the file with Import participants…, or drop it onto the window.
help__import__columns__paragraph = Column names are recognised in any letter case: surname or last name, given name or first name, name (written "Surname, Given name"), title, rating, FIDE rating or Elo, national rating, federation, FIDE ID, birth date, sex or gender, and TPN. For every column you can choose what it is read as.
help__import__encoding__paragraph = Semicolons and tabulators as separators are found from the first line; UTF-8 and UTF-16 are recognised. A file in another encoding, such as Windows-1250 or Windows-1252, is read once you choose its encoding in the dialog, and the result shows at once.
help__import__preview__paragraph = The preview adds nothing until you press Import. It marks values that are not valid, keeps titles it does not know for you to choose later, and leaves rows that repeat another row or a participant unselected.
help__import__numbering__paragraph = The new participants are numbered in the order of the file, or everybody is numbered again by the tournament's order, which is the default before the first round. Once a round is paired, they take part from the next round, and numbering everybody again needs a reason, which is recorded.

help__starting-list__heading = The starting list
help__starting-list__numbers__paragraph = Pairing numbers are given when participants are added; they are never typed.
help__starting-list__moving__paragraph = Move a participant by dragging the handle of the row or, without a pointer, with Move to number…, Move up and Move down, or Alt+Up Arrow and Alt+Down Arrow. The numbers that would change are shown before anything changes.
help__starting-list__sorting__paragraph = Sort the list by a column's heading; Shift-click or Shift+Enter adds a further key. Show by number returns to the starting list.
help__starting-list__order__paragraph = The Order… panel holds the tournament's order. Default order is that of C.04.2 Art. 2.2: rating, title, then name, with the national rating before the alphabetical criterion. Number participants by this order gives the numbers in that order.
help__starting-list__rounds__paragraph = After the first round a change of numbers needs a reason: a correction (C.04.2 Art. 2.3) or late entries (Art. 2.4 – 2.5). After the fourth round only late entries may change numbers. Each change is recorded, and the record is not published.

help__rounds__heading = Rounds
help__rounds__paragraph = Generate the next round and review it: when no FIDE pairing exists or the configuration is incomplete, the screen explains why. Accept the round to record it. A manual pairing that is valid and is the FIDE Dutch pairing is recorded directly; one that is not needs an explicit override with a reason. Results are entered and corrected on the same screen, and the round history shows how each round was paired, with its overrides.

help__missing-results__heading = Pairing with results missing
help__missing-results__paragraph = A game without a result does not stop the next pairing. Once you confirm the warning, each such game counts as a draw for that pairing only: the two players are not paired again and their colours count. Nothing is recorded as a result; the real result counts from its entry on and does not change the round already paired. Avoid doing this in the last round.

help__standings__heading = Standings and the order of ties
help__standings__order__paragraph = Participants are ranked by points, then by the list of tie-break codes the tournament announced. The program does not propose one.
help__standings__composing__paragraph = Compose the order from a code and its variants with Add, move codes up and down, Remove them, and Announce the order; a code can also be typed. Codes that are refused, or that cannot be computed, are marked.
help__standings__started__paragraph = After the first round a change of the order is a recorded correction, and it changes the earlier standings too.
help__standings__unrated__paragraph = Rating-based codes are left out while a participant is unrated, unless the tournament gives unrated participants a rating under Unrated participants.
help__standings__view__paragraph = The Standings screen shows the standings after any round whose results are all in. Shared ranks are marked with an equals sign, and exact values write a half as a half.
help__standings__ties__paragraph = Ties that remain are shared, or settled by lots that the program draws or that you enter from the venue.
help__standings__print__paragraph = The printed standings state the order of ties they were ranked by.

help__report__heading = The rating report
help__report__what__paragraph = The rating report is the file that the tournament's results are rated from: the chief arbiter sends it to the federation's Rating Officer.
help__report__deadlines__paragraph = "The closing date for tournaments for a list is 3 days before the date of the list." "If the tournament report is not submitted in time to be included in the third rating list after it ends, the tournament will not be rated." (B.02 Art. 7.1.3 and 9.1; B.02 R&B Art. 6.1.3 and 8.1.) The tournament must also be registered in time, which the program cannot know.
help__report__inputs__paragraph = Three inputs are not otherwise part of the tournament: the dates of the rounds, on the Rounds screen, and the coded time control and the rating list, on the Tournament screen. Every other datum is edited where it belongs.
help__report__check__paragraph = The report is checked by the definition "fide:rating-report:2025-09-01". The check works before the last round, and it does not judge whether the tournament may be rated at all.
help__report__findings__paragraph = Findings come in five classes: Blocking, Required, Required for title events, Warning and Outside the file. Each finding leads to the place where it is corrected.
help__report__file__paragraph = The file is written in the edition TRF26 or TRF16 (the older one without the scoring, the order of ties, the type of the tournament and the coded time control), through a save dialog. Export exchange file writes the TRF-2026 exchange file, not the report.
help__report__acknowledge__paragraph = Blocking findings stop the file. A missing FIDE ID and the data of title events may be acknowledged, and the file is then written with them missing.
help__report__summary__paragraph = A printable summary for the Rating Officer is on the Print screen.
help__report__claims__paragraph = { -quorvane } writes a file and nothing more. Sending it, registering the tournament and paying its fees stay with you.

help__files__heading = Files, import and export
# args: extension=code
help__files__formats__paragraph = <b>Open…</b> and <b>Save</b>/<b>Save as…</b> read and write { -quorvane }'s own tournament document (<code>{ $extension }</code>), which carries the whole tournament. <b>Import TRF…</b> and <b>Export TRF…</b> read and write a TRF-2026 file, for exchanging a tournament with another arbiter's program; every refusal — a malformed file, or something the application layer will not accept — appears as a message with its code.
help__files__paragraph = Tournaments are kept in files of their own, and TRF files exchange them with other programs.

help__print__heading = Print
help__print__paragraph = Choose a list and print it through the web view's own print dialog, which can usually save a PDF instead.

help__publish__heading = Publish
help__publish__choice__paragraph = Choose what players and spectators receive: the participants' details, the form of their names, participants withheld with only their starting number, and the rounds released with their dates. Birth dates, the reasons of byes and absences, notes and diagnostics are never published. Participants under 18 are listed, so that you can publish them with initial and surname or withhold them.
help__publish__export__paragraph = Before the first export, confirm that the participants were informed; the confirmation is kept in the tournament. The page file works offline in any browser and cannot be recalled once handed out. After a round is accepted or results are entered, the application offers a new export, but it never exports by itself.

help__language__heading = Choosing the language
help__language__choose__paragraph = The application speaks English until another language is offered. Then the list at the top of every screen offers it: Automatic follows the system's language, and a choice is kept and applies at once.
help__language__print__paragraph = A printed list can be in another language, chosen on the Print screen; names, titles and places stay as they were typed.
help__language__help__paragraph = The help is translated apart from the screens, and a note says when it is still in English.

help__texts__heading = Finding the phrase behind a text
help__texts__about__paragraph = Every text of the application is a phrase with an identifier, such as app.rounds.generate-next.button.
# args: shortcut=text
help__texts__switch__paragraph = Press { $shortcut } to switch the inspector on or off. It is off every time the application starts, and while it is off the screens look exactly as always.
help__texts__hover__paragraph = Point at a text to see its identifier, or all of them when several phrases show the same words.
help__texts__copy__paragraph = Shift and click copies the identifier, without pressing the button or following the link.
help__texts__correct__paragraph = To correct an English text, follow the guide <code>ui/l10n/README.md</code>: <code>npm run phrase -- ID</code> shows a phrase and where it is written, and <code>npm run phrase -- ID "new text"</code> sets its text.
