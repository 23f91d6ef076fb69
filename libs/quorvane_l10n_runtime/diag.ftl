### The native side's own lines, in English.

-quorvane = Brenmoor

## The self-check: its two lines, and the reasons it gives for failing.

diag__self-check__ok__line = { -quorvane } self-check OK: engine { $engine } ({ LIST($rulesets) }), { INT($players) } players, round 1 paired and accepted, document written and read back
diag__self-check__failed__line = { -quorvane } self-check FAILED: { $reason }
diag__self-check__needs-value__message = { $flag } needs a value
diag__self-check__data-dir__message = cannot create the data directory { $dir }: { $error }
diag__self-check__creating__message = creating a tournament: { $refusal }
diag__self-check__adding__message = adding { $name }: { $refusal }
diag__self-check__pairing__message = pairing round 1: { $refusal }
diag__self-check__accepting__message = accepting round 1: { $refusal }
diag__self-check__saving__message = saving the tournament document: { $refusal }
diag__self-check__reading__message = reading the tournament document back: { $refusal }
diag__self-check__tournament-gone__message = the saved tournament is gone
diag__self-check__differs__message = the tournament read back differs from the one saved
diag__self-check__folder-link__message = cannot use the working folder { $dir }: it is a symbolic link
diag__self-check__folder-owner__message = cannot use the working folder { $dir }: it belongs to another user
diag__self-check__document-exists__message = the document { $path } already exists; the self-check never replaces a file
