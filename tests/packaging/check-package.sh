#!/usr/bin/env bash
# The Debian package as a user receives it:
#
#   check-package.sh BUILD_FOLDER [UI_FOLDER]
#
# cpack (CPACK, else the one on the path) builds the package from the build tree under three umasks:
# the three must be the same bytes, every member dated by packaging/changelog and with Debian's
# modes (folders 0755, files 0644, the program 0755); its control fields are read; lintian, when the
# machine has it, judges the package by Debian's policy and may find no error and no warning; it is
# unpacked into a fresh root, where hardening-check finds the program built as Debian builds its
# packages and stripped as they are, exporting none of its own symbols, the Debian tools judge its
# menu entry and its document type, and the program, the icons, the licence, the third-party notices
# and the copyright file (every holder of the code compiled into the program: of the headers of
# nlohmann_json, fmt and ICU, ICU's own notices in the headers whose code the program holds, inlined
# code among it, and the SPDX lines of nlohmann_json's among them, and of every library, a C library
# as a C++ one, whose headers the program's line tables give code of, GTK's gtknativedialog.h with
# GLib's type macros among them, each named in the paragraph of the sources that carry its code, and
# of every npm package the page in UI_FOLDER depends on when the program carries the page; none of
# OpenSSL, whose shared library the program loads) are looked for; the unpacked program's self-check
# must pass.
#
# FORTIFIED=0 leaves the C library's checked functions out of the hardening asked for: the build
# defines _FORTIFY_SOURCE only when it is optimised and not sanitized (the top CMakeLists.txt).
set -euo pipefail
build=$1
ui=${2:+$(realpath "$2")}
fail() { echo "FAILED: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Compressed with gzip rather than the package's xz: the same contents in a few seconds instead of
# a minute for the sanitized program. package UMASK FOLDER LOG FAILURE
package() {
    (umask "$1" && "${CPACK:-cpack}" -G DEB --config "$build/CPackConfig.cmake" -B "$2" \
        -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip >"$3" 2>&1) || { cat "$3"; fail "$4"; }
}

echo "== the package, packaged under the umask 0002"
# A umask that lets the group write (a user's own group, as many systems give it): the package's
# folders and members must not take its modes.
package 0002 "$work/out" "$work/cpack.log" "cpack could not build the package"
arch=$(dpkg --print-architecture)
deb=$work/out/quorvane-app_0.1.0_$arch.deb
[[ -f $deb ]] || { ls "$work/out"; fail "no quorvane-app_0.1.0_$arch.deb"; }
echo "$(basename "$deb"): $(stat -c %s "$deb") bytes"

echo "== packaged again under the umasks 0077 and 0022, the same bytes"
# Reproducible: a package of the same build is byte for byte the first whatever the umask it is
# packaged under (0077, root's on hardened machines, which would hide the folders from every other
# user; 0022, the usual one), every member of the package and of its archives dated by the
# changelog's first entry, not by the time of packaging.
sleep 1  # a time of packaging would differ by a second at least
for mask in 0077 0022; do
    package "$mask" "$work/again-$mask" "$work/cpack-$mask.log" "cpack could not build the package under the umask $mask"
    cmp "$deb" "$work/again-$mask/$(basename "$deb")" || fail "the packages of the same build under the umasks 0002 and $mask differ"
done
# Debian's modes, not the umask's: the package's members 0644, and in its archives every folder
# 0755, every file 0644 but the program, 0755.
modes=$(ar tv "$deb" | awk '$1 != "rw-r--r--" {print $1, $NF}')
[[ -z $modes ]] || fail "the package's members have the modes"$'\n'"$modes"
for archive in ctrl-tarfile fsys-tarfile; do
    modes=$(dpkg-deb "--$archive" "$deb" | tar -tv | awk '{
        wanted = $NF ~ /\/$/ ? "drwxr-xr-x" : $NF == "./usr/bin/brenmoor" ? "-rwxr-xr-x" : "-rw-r--r--"
        if ($1 != wanted) print $1, $NF
    }')
    [[ -z $modes ]] || fail "the members of its $archive have the modes"$'\n'"$modes"
done
changelog_date=$(dpkg-parsechangelog -l "$(dirname "$0")/../../packaging/changelog" -S Timestamp)
expected=$(TZ=UTC date -d "@$changelog_date" '+%b %-d %H:%M %Y')
dates=$(TZ=UTC ar tv "$deb" | awk '{print $4, $5, $6, $7}' | sort -u)
[[ $dates == "$expected" ]] || fail "the package's members are dated $dates, not $expected (the changelog's)"
expected=$(TZ=UTC date -d "@$changelog_date" '+%F %T')
for archive in ctrl-tarfile fsys-tarfile; do
    dates=$(dpkg-deb "--$archive" "$deb" | TZ=UTC tar -tv --full-time | awk '{print $4, $5}' | sort -u)
    [[ $dates == "$expected" ]] || fail "the members of its $archive are dated $dates, not $expected (the changelog's)"
done

echo "== its control fields"
field() { dpkg-deb --field "$deb" "$1"; }
for expected in "Package=quorvane-app" "Version=0.1.0" "Architecture=$arch" "Section=misc"; do
    name=${expected%%=*}
    [[ $(field "$name") == "${expected#*=}" ]] || fail "$name is \"$(field "$name")\", not \"${expected#*=}\""
done
# The one-sentence synopsis, then an extended description.
description=$(field Description)
[[ $(head -n 1 <<<"$description") == "Desktop program for running Swiss chess tournaments under the FIDE Dutch System" ]] \
    || fail "the synopsis is \"$(head -n 1 <<<"$description")\""
(($(wc -l <<<"$description") > 1)) || fail "no extended description"
[[ -n $(field Maintainer) ]] || fail "no Maintainer"
depends=$(field Depends)
echo "Depends: $depends"
# Computed from the program's shared libraries: the C library and the window's toolkits at least,
# and OpenSSL's, whose libcrypto the program loads as Debian's packages do rather than carrying it.
for library in libc6 libgtk-3-0 libwebkit2gtk-4.1-0 libssl3; do
    [[ ",$depends," =~ [,\ ]$library[\ ,] ]] || fail "Depends names no $library"
done

if command -v lintian >/dev/null; then
    echo "== lintian"
    lintian --fail-on error,warning -EviIL +pedantic "$deb" | tee "$work/lintian.txt" \
        || fail "lintian finds errors or warnings"
    # Stripped as Debian strips its programs: no section the program does not need.
    ! grep -q 'binary-has-unneeded-section' "$work/lintian.txt" || fail "the program keeps sections it does not need"
fi

echo "== its files"
# Exactly these files and nothing else (no test program or library slips in).
expected_files=$(printf '%s\n' ./usr/bin/brenmoor ./usr/share/applications/app.brenmoor.desktop \
    ./usr/share/doc/quorvane-app/END_USER_LICENCE.txt ./usr/share/doc/quorvane-app/THIRD_PARTY_NOTICES.txt \
    ./usr/share/doc/quorvane-app/copyright ./usr/share/doc/quorvane-app/changelog.gz ./usr/share/man/man1/brenmoor.1.gz \
    ./usr/share/icons/hicolor/128x128/apps/app.brenmoor.png ./usr/share/icons/hicolor/32x32/apps/app.brenmoor.png \
    ./usr/share/mime/packages/app.brenmoor.xml | sort)
files=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sort)
[[ $files == "$expected_files" ]] || fail "the package holds:"$'\n'"$files"
root=$work/root
dpkg-deb --extract "$deb" "$root"
share=$root/usr/share

echo "== the program, hardened and stripped"
command -v hardening-check >/dev/null || fail "no hardening-check (Debian package devscripts; scripts/install-deps installs it)"
# Debian 12's flags leave out control-flow protection.
hardening=(--nocfprotection)
if [[ ${FORTIFIED:-1} == 0 ]]; then
    echo "(this build defines no _FORTIFY_SOURCE: the checked functions are not asked for)"
    hardening+=(--nofortify)
fi
hardening-check "${hardening[@]}" "$root/usr/bin/brenmoor" || fail "hardening-check finds a protection missing"
# As dh_strip leaves a program: no symbol table, no debugging information, no .comment or .note.
sections=$(readelf -W -S "$root/usr/bin/brenmoor" | sed -n 's/^ *\[ *[0-9]*\] \([^ ]*\) .*/\1/p')
unneeded=$(grep -E -x '\.symtab|\.comment|\.note|\.debug_.*' <<<"$sections" || true)
[[ -z $unneeded ]] || fail "the program keeps the sections ${unneeded//$'\n'/ }"

echo "== the symbols the program exports"
# Nothing loads the program as a module or looks its functions up by name, so it exports only what
# the linker must: its copies of symbols that a library it loads defines too (the C++ library's
# template code, the sanitizer runtime's flags, the C library's data it refers to), which take
# the place of the library's. A symbol no such library defines is the program's own.
program=$root/usr/bin/brenmoor
libraries=$(ldd "$program" | awk '$2 == "=>" && $3 ~ /^\// {print $3} $1 ~ /^\// {print $1}')
[[ -n $libraries ]] || fail "ldd finds no library the program loads"
symbol_names() { awk 'NF >= 3 {sub(/@.*/, "", $NF); print $NF}' | sort -u; }
# shellcheck disable=SC2086 # one path a line, none with a space
nm --dynamic --defined-only $libraries 2>/dev/null | symbol_names >"$work/libraries-define"
nm --dynamic --defined-only "$program" | symbol_names >"$work/program-exports"
own=$(comm -23 "$work/program-exports" "$work/libraries-define")
if [[ -n $own ]]; then
    head -n 20 <<<"$own"
    fail "the program exports $(wc -l <<<"$own") symbols of its own (the first above)"
fi
echo "$(wc -l <"$work/program-exports") symbols exported, each one a library the program loads defines too"

echo "== the menu entry and the document type"
entry=$share/applications/app.brenmoor.desktop
report=$(desktop-file-validate "$entry" 2>&1) || { echo "$report"; fail "desktop-file-validate refuses the entry"; }
[[ -z $report ]] || { echo "$report"; fail "desktop-file-validate complains about the entry"; }
grep -qx 'Exec=brenmoor %f' "$entry" || fail "the entry does not start brenmoor with the file"
grep -qx 'Icon=app.brenmoor' "$entry" || fail "the entry does not show the installed icon"
type=$(sed -n 's/^MimeType=\(.*\);$/\1/p' "$entry")
[[ -n $type ]] || fail "the entry names no document type"
# As the triggers of shared-mime-info and desktop-file-utils do on installation: the type's file
# names go to the glob table, and the entry is the type's application.
update-mime-database "$share/mime" >/dev/null || fail "update-mime-database refuses the type definition"
for extension in brenmoor quorvane; do
    grep -qx "50:$type:\*\.$extension" "$share/mime/globs2" || fail "*.$extension is not of the type $type"
done
update-desktop-database "$share/applications" || fail "update-desktop-database refuses the entry"
grep -qx "$type=app.brenmoor.desktop;" "$share/applications/mimeinfo.cache" \
    || fail "the entry does not open $type"

echo "== the icons"
for side in 32 128; do
    icon=$share/icons/hicolor/${side}x$side/apps/app.brenmoor.png
    [[ $(identify -format '%m %wx%h' "$icon") == "PNG ${side}x$side" ]] || fail "$icon is no $side × $side PNG"
done

echo "== the licence, the notices and the copyright file"
doc=$share/doc/quorvane-app
cmp "$doc/END_USER_LICENCE.txt" /usr/share/common-licenses/Apache-2.0 || fail "the licence is not the Apache License 2.0"
notices=$doc/THIRD_PARTY_NOTICES.txt
copyright=$doc/copyright
grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$copyright" \
    || fail "the copyright file is not in the machine-readable format"
# The program's own licence for every file but the parts of other authors.
grep -A 2 -x 'Files: \*' "$copyright" | grep -qx 'License: Apache-2.0' || fail "the copyright file names no licence of the program"
contains() { python3 -c 'import sys; sys.exit(open(sys.argv[2]).read().strip() not in open(sys.argv[1]).read())' "$@"; }
# Every package the page depends on is bundled into it, each with its licence file when it has one;
# the page's build tools are not.
npm_packages() {
    node -e 'console.log(Object.keys(require(process.argv[1])[process.argv[2]]).join("\n"))' "$ui/package.json" "$1"
}
dependencies=
build_tools=
if [[ -n $ui ]]; then
    dependencies=$(npm_packages dependencies)
    build_tools=$(npm_packages devDependencies)
    [[ -n $dependencies ]] || fail "the page depends on no package"
fi
for package in $dependencies; do
    folder=$ui/node_modules/$package
    version=$(node -p 'require(process.argv[1]).version' "$folder/package.json")
    grep -q "^$package $version: npm package, bundled into the page" "$notices" || fail "the notices do not name $package $version"
    grep -qx "Files: ui/node_modules/$package/\*" "$copyright" || fail "the copyright file does not name $package"
    for licence in "$folder"/LICEN[CS]E*; do
        [[ -f $licence ]] || continue
        contains "$notices" "$licence" || fail "the notices do not carry $licence"
    done
done
for package in $build_tools; do
    ! grep -q "^$package [^ ]*: npm package" "$notices" || fail "the notices name $package, which the page does not contain"
done
# Nothing of OpenSSL is carried: the program loads its shared library.
! grep -q '^libcrypto' "$notices" || fail "the notices name libcrypto, which the program does not carry"
# The notices carry the copyright file of each Debian package whose headers' code is compiled in.
for package in nlohmann-json3-dev libfmt-dev libicu-dev; do
    contains "$notices" "/usr/share/doc/$package/copyright" || fail "the notices do not carry $package's copyright file"
done
# And the notices of ICU's headers whose code is compiled in, which libicu-dev's copyright file does
# not name: StringByteSink's (the template UnicodeString::toUTF8String instantiates), those of the
# code inlined without a symbol of its own (the template toUTF8String, the two-argument normalize,
# StringPiece's constructor from a std::string that fromUTF8 is called with), and those of the UTF-8
# and UTF-16 macros.
for notice in $'/usr/include/unicode/bytestream.h:\n  © 2016 and later: Unicode, Inc. and others.\n  Copyright (C) 2009-2012, International Business Machines Corporation and others. All Rights Reserved.\n  Copyright 2007 Google Inc. All Rights Reserved.' \
              $'/usr/include/unicode/normalizer2.h:\n  © 2016 and later: Unicode, Inc. and others.\n  Copyright (C) 2009-2013, International Business Machines Corporation and others. All Rights Reserved.' \
              $'/usr/include/unicode/stringpiece.h:\n  © 2016 and later: Unicode, Inc. and others.\n  Copyright (C) 2009-2013, International Business Machines Corporation and others. All Rights Reserved.\n  Copyright 2001 and onwards Google Inc.' \
              $'/usr/include/unicode/unistr.h:\n  © 2016 and later: Unicode, Inc. and others.\n  Copyright (C) 1998-2016, International Business Machines Corporation and others. All Rights Reserved.' \
              $'/usr/include/unicode/utf16.h:\n  © 2016 and later: Unicode, Inc. and others.\n  Copyright (C) 1999-2012, International Business Machines Corporation and others. All Rights Reserved.' \
              $'/usr/include/unicode/utf8.h:\n  © 2016 and later: Unicode, Inc. and others.\n  Copyright (C) 1999-2015, International Business Machines Corporation and others. All Rights Reserved.'; do
    printf '%s\n' "$notice" >"$work/notice"
    contains "$notices" "$work/notice" || fail "the notices do not carry ${notice%%:*}'s notices"
done
# And the notices of nlohmann_json's headers, which the program's sources include, in their SPDX
# lines: of the Hedley macros among them, whose author nlohmann-json3-dev's copyright file does not
# name.
printf '%s\n' "/usr/include/nlohmann/thirdparty/hedley/hedley.hpp:" \
    "  SPDX-FileCopyrightText: 2013-2022 Niels Lohmann <https://nlohmann.me>" \
    "  SPDX-FileCopyrightText: 2016-2021 Evan Nemerson <evan@nemerson.com>" >"$work/notice"
contains "$notices" "$work/notice" || fail "the notices do not carry the notices of nlohmann_json's hedley.hpp"
# The paragraphs of the program's sources whose compiled code carries code of other authors name,
# together, every holder of that code, by the Debian copyright files: of nlohmann_json, Niels
# Lohmann's headers with Florian Loitsch's number formatting and Bjoern Hoehrmann's UTF-8 decoder,
# and Evan Nemerson's Hedley macros, which their headers expand; of fmt's headers (the templates the
# program instantiates) their authors, under the Expat licence with fmt's exception for code compiled
# into a program, whose text is given; of ICU's headers, Unicode, and IBM and Google, whom the notices
# of the headers whose code the program holds name besides; but none of OpenSSL's holders, whose
# library the program loads, and none of the holders of the packages' Debian packaging,
# documentation or build tools. Each such paragraph names sources of the program (paths of the
# source tree, as the format's patterns are, never an installed file), each source in one paragraph
# only, with the program's own holder first: the source that normalises names with ICU's inlined
# code names ICU's holders. Every other Files pattern names files of the package or of its sources,
# never a path of the build machine.
sources=$(realpath "$(dirname "$0")/../..")
# The reading of a machine-readable copyright file, for the checks below.
cat >"$work/copyright_format.py" <<'EOF'
import re

def paragraphs(path):
    found, current, field = [], {}, None
    for line in open(path, encoding="utf-8").read().splitlines() + [""]:
        if not line.strip():
            if current:
                found.append(current)
            current, field = {}, None
        elif line[0] in " \t":
            current[field].append(line.strip())
        else:
            field, _, value = line.partition(":")
            field = field.lower()
            current[field] = [value.strip()]
    return found

def holder(line):
    return re.sub(r"^copyright\s*(\(c\)|©)?\s*", "", line, flags=re.IGNORECASE)

def licences(expression):
    return {" ".join(name.split()) for name in re.split(r"\s+(?:and|or)\s+|[,()]", expression) if name.strip()}
EOF
PYTHONPATH=$work python3 - "$copyright" "$root" "$sources" "$ui" <<'EOF' || fail "the copyright file does not name the holders as it should"
import glob, os, re, sys
from copyright_format import paragraphs, holder

copyright, root, sources, ui = sys.argv[1:5]
ours = paragraphs(copyright)
problems = []
for paragraph in ours:
    for pattern in " ".join(paragraph.get("files", [])).split():
        if pattern != "*" and not any(glob.glob(os.path.join(base, pattern)) for base in (root, sources)):
            problems.append(f"Files: {pattern} names no file of the package or of its sources")
# The paragraphs of the program's sources: all but the one of every file and the npm packages'.
compiled_in = [p for p in ours if "files" in p and p["files"] != ["*"]
               and not p["files"][0].startswith("ui/node_modules/")]
if not compiled_in:
    sys.exit("no paragraph names the sources that carry the code of other authors")
named = {}
for paragraph in compiled_in:
    for pattern in " ".join(paragraph["files"]).split():
        if not os.path.isfile(os.path.join(sources, pattern)):
            problems.append(f"Files: {pattern} is no source of the program")
        if pattern in named:
            problems.append(f"{pattern} is named by two paragraphs")
        named[pattern] = paragraph
    if paragraph["copyright"][0] != "2026 Brenmoor maintainers":
        problems.append(f"the paragraph of {paragraph['files'][0]} does not name the program's holder first")
    if paragraph["license"][0].split(" and ")[0] != "Apache-2.0":
        problems.append(f"the paragraph of {paragraph['files'][0]} does not name the program's licence first")
holders = set(line for p in compiled_in for line in p["copyright"] if line)
licences = set(licence for p in compiled_in for licence in p["license"][0].split(" and "))
# Of each Debian package, the Files fields of the paragraphs whose files are compiled in (none of
# OpenSSL's: the program loads its library).
compiled = {
    "nlohmann-json3-dev": {"*", "include/nlohmann/detail/conversions/to_chars.hpp",
                           "include/nlohmann/detail/output/serializer.hpp"},
    "libfmt-dev": {"*"},
    "libicu-dev": {"*"},
    "libssl-dev": set(),
}
for package, files in compiled.items():
    debian = [p for p in paragraphs(f"/usr/share/doc/{package}/copyright") if "files" in p]
    named_by = {" ".join(p["files"]): set(holder(line) for line in p["copyright"] if line) for p in debian}
    wanted = set().union(*(lines for pattern, lines in named_by.items() if pattern in files))
    if files and not wanted:
        problems.append(f"no paragraph of {package}'s copyright file is one of the files compiled in, {sorted(files)}")
    problems += [f"{package}'s holder {line} is not named" for line in sorted(wanted - holders)]
    for pattern, lines in named_by.items():
        problems += [f"{line}, of {package}'s {pattern}, is named" for line in sorted((lines - wanted) & holders)]
# The holders of ICU's headers whose code is compiled in, as their notices name them, and of the
# Hedley macros of nlohmann_json's headers, as their SPDX line names him; each once in a paragraph,
# by its notice or by the Debian copyright file.
for line in ("2009-2012, International Business Machines Corporation and others. All Rights Reserved.",
             "1999-2012, International Business Machines Corporation and others. All Rights Reserved.",
             "1999-2015, International Business Machines Corporation and others. All Rights Reserved.",
             "1998-2016, International Business Machines Corporation and others. All Rights Reserved.",
             "2009-2013, International Business Machines Corporation and others. All Rights Reserved.",
             "2007 Google Inc. All Rights Reserved.",
             "2001 and onwards Google Inc.",
             "2016-2021 Evan Nemerson <evan@nemerson.com>"):
    if line not in holders:
        problems.append(f"the header holder {line} is not named")
for name in ("Niels Lohmann", "Hoehrmann", "Florian Loitsch", "Evan Nemerson"):
    if not any(name in line for line in holders):
        problems.append(f"{name} is not named")
    for paragraph in compiled_in:
        if sum(name in line for line in paragraph["copyright"]) > 1:
            problems.append(f"{name} is named more than once for {paragraph['files'][0]}")
# The names of the starting list are normalised by ICU's inline code (unistr.h's toUTF8String,
# normalizer2.h's normalize, stringpiece.h's constructor): that source's paragraph names its holders.
order = named.get("libs/quorvane_application/starting_list/order.cpp", {"copyright": []})
for line in ("1991-2022 Unicode, Inc.",
             "1998-2016, International Business Machines Corporation and others. All Rights Reserved.",
             "2001 and onwards Google Inc."):
    if line not in order["copyright"]:
        problems.append(f"the paragraph of libs/quorvane_application/starting_list/order.cpp does not name {line}")
for licence in ("Apache-2.0", "Expat", "Expat with embedded exception", "MIT"):
    if licence not in licences:
        problems.append(f"the licences of the sources' paragraphs {sorted(licences)} do not name {licence}")
# fmt's licence with its exception, in full.
exception = [p for p in ours if "files" not in p and p.get("license", [""])[0] == "Expat with embedded exception"]
if len(exception) != 1 or not any("embedded into a machine-executable object form" in line for line in exception[0]["license"]):
    problems.append("no paragraph gives the text of fmt's licence with its exception")
preact = [p for p in ours if p.get("files") == ["ui/node_modules/preact/*"]]
if ui and (len(preact) != 1 or preact[0]["license"][0] != "Expat"):
    problems.append("preact's licence is not named Expat")
if problems:
    sys.exit("\n".join(problems))
EOF

echo "== the libraries whose headers the program's line tables give code of"
# Each header of /usr/include of which a row of the program's line tables (the program as linked,
# before the package strips them) gives code, a C library's as a C++ library's: the copyright file
# of its Debian package is carried in the notices, and the paragraph of the source compiled with it
# names the holders and licences of that file's paragraphs that name the header. Only the headers
# of the C library (with the kernel's headers it includes) and of the compiler (with its C++
# library) are left out: their licences' exceptions cover the code they give a program. Among them
# GTK's gtknativedialog.h, whose cast GTK_NATIVE_DIALOG GLib's type macros (gtype.h) define inline
# for app/desktop/dialogs.cpp: that source's paragraph names GLib's holders too.
readelf --debug-dump=decodedline "$build/app/brenmoor" >"$work/line-tables" 2>/dev/null \
    || fail "readelf cannot read the line tables of $build/app/brenmoor"
PYTHONPATH=$work python3 - "$work/line-tables" "$notices" "$copyright" "$sources" <<'EOF' \
    || fail "the notices or the copyright file leave out code of the headers the line tables give"
import fnmatch, os, re, subprocess, sys
from copyright_format import holder, licences, paragraphs

tables, notices, copyright, sources = sys.argv[1:5]
# readelf writes each compiled unit's rows under its source's name ("dialogs.cpp:"), and the path
# of a file before the rows of code of it ("/usr/include/gtk-3.0/gtk/gtknativedialog.h:"); the
# path of the source itself comes the first time its rows follow another file's. Its folder is the
# source tree's, by its own name or by the fixed name the build gives it.
units = []
for line in open(tables, encoding="utf-8", errors="replace"):
    name = re.fullmatch(r"(?:CU: )?(\S+):", line.rstrip("\n"))
    if not name:
        continue
    path = name.group(1)
    if line.startswith("CU: ") or not path.startswith("/"):
        units.append({"name": os.path.basename(path), "source": None, "headers": set()})
    elif units and units[-1]["source"] is None and os.path.basename(path) == units[-1]["name"]:
        units[-1]["source"] = path
    elif units and path.startswith("/usr/include/"):
        units[-1]["headers"].add(path)
held = set()
for unit in units:
    source = re.sub(r"^(/quorvane-source|" + re.escape(sources) + ")/", "", unit["source"] or "")
    if source and not os.path.isabs(source) and os.path.isfile(os.path.join(sources, source)):
        held.update((source, header) for header in unit["headers"])
gtk = "/usr/include/gtk-3.0/gtk/gtknativedialog.h"
if ("app/desktop/dialogs.cpp", gtk) not in held:
    sys.exit(f"the line tables give no code of {gtk} to app/desktop/dialogs.cpp: the check looks at nothing")

def query(*arguments):
    return subprocess.run(arguments, capture_output=True, text=True, check=True).stdout.splitlines()

# The Debian package that installed each header, and the source package each is built from.
headers = sorted({header for _, header in held} | {"/usr/include/glib-2.0/gobject/gtype.h"})
package_of = {path: names.split(",")[0].split(":")[0] for names, _, path in
              (line.partition(": ") for line in query("dpkg-query", "--search", *headers))}
built_from = dict(line.split(" ", 1) for line in query("dpkg-query", "--show", "--showformat=${Package} ${source:Package}\n",
                                                      *sorted(set(package_of.values()))))

def applying(package, header):
    """The paragraphs of the package's copyright file whose Files name the header."""
    tails = ["/".join(header.strip("/").split("/")[index:]) for index in range(header.count("/"))]
    return [p for p in paragraphs(f"/usr/share/doc/{package}/copyright") if "files" in p
            and any(fnmatch.fnmatchcase(tail, pattern) for pattern in " ".join(p["files"]).split() for tail in tails)]

ours = {pattern: paragraph for paragraph in paragraphs(copyright) for pattern in " ".join(paragraph.get("files", [])).split()}
carried = open(notices, encoding="utf-8").read()
problems = []
checked = set()
for source, header in sorted(held | {("app/desktop/dialogs.cpp", "/usr/include/glib-2.0/gobject/gtype.h")}):
    package = package_of[header]
    if re.fullmatch(r"glibc|linux|gcc-[0-9]+", built_from[package]):
        continue
    checked.add((package, source))
    if open(f"/usr/share/doc/{package}/copyright", encoding="utf-8").read().strip() not in carried:
        problems.append(f"the notices do not carry the copyright file of {package}, whose {header} gives code to {source}")
    paragraph = ours.get(source)
    if paragraph is None:
        problems.append(f"no paragraph names {source}, which holds code of {header} ({package})")
        continue
    named = set(paragraph["copyright"])
    for debian_paragraph in applying(package, header):
        problems += [f"the paragraph of {source} does not name {line}, a holder of {header} ({package})"
                     for line in sorted(set(map(holder, filter(None, debian_paragraph["copyright"]))) - named)]
        problems += [f"the paragraph of {source} does not name the licence {name} of {header} ({package})"
                     for name in sorted(licences(debian_paragraph["license"][0]) - licences(paragraph["license"][0]))]
if problems:
    sys.exit("\n".join(problems))
print(f"named: the code of the headers of {', '.join(sorted({package for package, _ in checked}))} in "
      f"{len({source for _, source in checked})} sources")
EOF

echo "== the installed program"

line=$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/brenmoor" --self-check) || { echo "$line"; fail "the self-check failed"; }
echo "$line"
[[ $line == "Brenmoor self-check OK: "* ]] || fail "the self-check said something else"
