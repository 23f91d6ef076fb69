#!/usr/bin/env python3
"""Writes what the package says of the licences of the program and of the components of other
authors it carries:

- THIRD_PARTY_NOTICES.txt: every component's licence as it ships it, each under a heading that
  names it;
- copyright: Debian's copyright file, machine-readable: the program's own licence for every file,
  then the program's sources whose compiled code carries code of other authors (compiled or linked
  into the program), grouped by the parts they carry, each group with the holders and licences of
  those parts besides the program's own, then each npm package of the page by its folder in the
  sources, and the licence texts.

  third-party-notices.py --product NAME --version V --copyright-holder TEXT --source-dir DIR
                         --build-dir DIR [--page-packages FILE] --linked-libraries FILE --program FILE
                         [--debug-prefix-map FOLDER=NAME]... --notices OUT --copyright OUT

--source-dir, --build-dir: the folders of the program's own files, its sources and what its build
writes.
--debug-prefix-map: a folder the program's line tables name by a fixed name, as the compiler was
given it (-fdebug-prefix-map).
--page-packages: the npm packages bundled into the page, as the page's build recorded them from the
bundler's inputs, each with the licence it is carried under (ui/scripts/packages.mjs); absent when
the program is built without the page.
--linked-libraries: the libraries the program links ("library PATH" or "headers NAME CONFIG-FILE",
each with "include PATH-OR-NAME FOLDER"), and of each of the program's own targets the folder of
its sources ("sources FOLDER") and the folders it looks for headers in ("search FOLDER"),
packaging/CMakeLists.txt; the static archives and the header-only libraries are carried, each with
the copyright file of the Debian package that holds it.
A shared library is not carried, the package depends on it, but the code of its headers that the
program holds is, a C library's as a C++ library's: the headers of which the program's line tables
give code (--program, as linked, with its symbol table and its line tables: inline functions and
templates, which leave no symbol once inlined), those that define the function-like macros that its
sources and those headers expand, and a C++ library's headers that define the classes whose
functions the program defines in a namespace of the library's own exported symbols (fmt's fmt,
ICU's icu_72; its Debian package is the one of its development link, libfmt.so.9.1.0: libfmt.so,
in libfmt-dev). Each header is named with the Debian package that installed it (GTK's
gtknativedialog.h with libgtk-3-dev, and GLib's gtype.h, whose type macros it expands, with
libglib2.0-dev); but for the headers of the C library (with the kernel's headers it includes) and
of the compiler (with its C++ library), whose licences' runtime exceptions cover the code they give
a program.
Of a Debian package's copyright file, the holders named are those of the paragraphs whose files are
compiled in: for a header-only library or the headers of a shared C++ one, the paragraphs that name
a header the package installs in the library's include folders; for the headers found alone, those
that name one of them; for a static archive, every paragraph but those of Debian's packaging
(debian/*). The headers whose code the program holds, and of a header-only library the headers the
program's sources include (directly or through one another), may keep notices of holders its Debian
copyright file does not name ("Copyright" and "©" lines, and SPDX-FileCopyrightText lines): those
notices are carried too, and their holders named. The sources that carry a library's code are those
whose line tables give code of its headers and those that expand its macros; for a static archive,
those that include its headers.

A component whose licence cannot be found stops the build: nothing is written without it.
"""

import argparse
import functools
import json
import os
import re
import struct
import subprocess
import sys
import textwrap
import unicodedata

RULE = "=" * 80
COMMON_LICENCES = "/usr/share/common-licenses"
# The licences whose standard text a copyright file refers to instead of copying it. Debian's BSD
# text is left out: it names the Regents of the University of California as the holder.
REFERRED_LICENCES = {"Apache-2.0", "Artistic", "CC0-1.0", "GFDL-1.2", "GFDL-1.3", "GPL-2", "GPL-3", "LGPL-2",
                     "LGPL-2.1", "LGPL-3", "MPL-1.1", "MPL-2.0"}
FORMAT = "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
# The short names the copyright format gives the licences whose npm (SPDX) names differ: the MIT
# licence of npm packages is the one the format calls Expat.
DEP5_NAMES = {"MIT": "Expat", "BSD-2-Clause": "BSD-2-clause", "BSD-3-Clause": "BSD-3-clause"}


class Failure(Exception):
    pass


def referred(name):
    """The common licence a short name refers to ("GPL-2+" to "GPL-2"), or None; a licence with an
    exception has a text of its own."""
    base = name.rstrip("+")
    if base in REFERRED_LICENCES and os.path.isfile(os.path.join(COMMON_LICENCES, base)):
        return base
    return None


def licence_names(expression):
    """The licences of a licence expression, each with its exception: "GPL-2+ or Apache-2.0, and
    Expat with embedded exception" gives GPL-2+, Apache-2.0 and "Expat with embedded exception" (the
    copyright format writes an exception after its licence, "with KEYWORD exception", and a
    License paragraph of that whole name gives the text with the exception)."""
    terms = re.split(r"\s+(?:or|and)\s+|[,()]", expression, flags=re.IGNORECASE)
    return [" ".join(term.split()) for term in terms if term.strip()]


def paragraphs(text):
    """The paragraphs of a machine-readable copyright file, each a dict of lower-case field names
    to their lines (the first line's value, then the continuation lines as written)."""
    result = []
    current = {}
    field = None
    for line in text.splitlines():
        if not line.strip():
            if current:
                result.append(current)
            current, field = {}, None
        elif line.startswith("#"):
            continue
        elif line[0] in " \t":
            if field is None:
                raise Failure("a continuation line outside a field")
            current[field].append(line)
        else:
            name, colon, value = line.partition(":")
            if not colon:
                raise Failure(f"a line that is no field: {line}")
            field = name.strip().lower()
            current[field] = [value.strip()]
    if current:
        result.append(current)
    return result


def body(lines):
    """The text of a field's continuation lines: one leading space dropped, "." an empty line."""
    text = []
    for line in lines[1:]:
        line = line[1:] if line.startswith(" ") else line.lstrip("\t")
        text.append("" if line.strip() == "." else line)
    return text


def field_text(first, text_lines):
    """A field's value written back: its first line, then the text as continuation lines."""
    rows = [first] + [f" {row}" if row.strip() else " ." for row in text_lines]
    return "\n".join(rows).rstrip()


def stanza(**fields):
    return "\n".join(f"{name.replace('_', '-')}: {value}" for name, value in fields.items() if value is not None)


def dep5_licence(expression):
    """An npm package's licence (an SPDX expression such as "MIT" or "(MIT OR Apache-2.0)") in the
    short names and words of the copyright format ("Expat", "Expat or Apache-2.0")."""
    words = re.split(r"\s+", expression.replace("(", " ").replace(")", " ").strip())
    return " ".join(word.lower() if word in ("OR", "AND", "WITH") else DEP5_NAMES.get(word, word) for word in words)


def joined(expressions):
    """Licence expressions that all hold, as one, each licence of them once: the format's "and" binds
    tighter than "or", so a comma sets an "or" apart."""
    if any(" or " in expression for expression in expressions):
        return ", and ".join(expressions)
    return " and ".join(dict.fromkeys(name for expression in expressions for name in expression.split(" and ")))


def normalised(text_lines):
    return " ".join(" ".join(text_lines).split())


def files_pattern_of(path):
    """A path as a pattern of a Files field, which names it alone: "*", "?" and the backslash escaped,
    and a blank, which would end the pattern, matched by "?"."""
    return re.sub(r"\s", "?", re.sub(r"([*?\\])", r"\\\1", path))


class Copyright:
    """The package's copyright file: the program's own licence for every file, the program's sources
    whose compiled code carries parts of other authors with those parts, the page's npm packages by
    their folders in the sources, and the texts of the licences named without their text."""

    def __init__(self, holder, licence):
        self.holder = holder
        self.licence = licence
        self.parts = []  # (what, holders, expression, the sources that carry it; None for an npm package)
        self.sources = []  # the paragraphs of the npm packages' folders
        self.texts = {}  # licence name to its text lines, from the Debian packages' copyright files
        self.fallback_texts = {}  # the same from the npm packages, for a name no Debian package gives

    def add_part(self, what, holders, expression, texts, sources):
        """Code of other authors in the program: what it is, its holders, its licence expression, the
        texts of the licences the expression names (each name to its lines; none for the common
        licences, referred to) and the program's sources whose compiled code carries it (their paths
        in the source tree)."""
        if not holders:
            raise Failure(f"{what}: no copyright line")
        if not sources:
            raise Failure(f"{what}: no source of the program is found to carry its code, so the copyright file "
                          "cannot name it")
        for name, text_lines in texts.items():
            known = self.texts.setdefault(name, text_lines)
            if normalised(known) != normalised(text_lines):
                raise Failure(f"{what}: the licence {name} has another text than the one already named so")
        self.parts.append((what, holders, expression, frozenset(sources)))

    def add_source(self, pattern, what, holders, expression, text_lines):
        """An npm package of the page, by its folder in the sources, with its licence text."""
        if not holders:
            raise Failure(f"{what}: no copyright line in its licence")
        names = licence_names(expression)
        if names and all(referred(name) for name in names):
            licence = expression
        elif text_lines:
            licence = field_text(expression, text_lines)
            for name in names:
                self.fallback_texts.setdefault(name, text_lines)
        else:
            raise Failure(f"{what}: no text of the licence {expression}")
        self.sources.append(stanza(Files=pattern, Copyright=field_text(holders[0], holders[1:]), License=licence,
                                   Comment=what))
        self.parts.append((what, holders, expression, None))

    def text(self, product, comment):
        header = stanza(Format=FORMAT, Upstream_Name=product, Comment=comment)
        own = stanza(Files="*", Copyright=self.holder, License=self.licence)
        # The program's sources, each in one paragraph (of the paragraphs whose Files name a file, the
        # last holds for it): grouped by the parts of other authors their compiled code carries.
        compiled = [part for part in self.parts if part[3] is not None]
        groups = {}
        for source in sorted(set().union(*(sources for *_, sources in compiled))):
            key = tuple(index for index, part in enumerate(compiled) if source in part[3])
            groups.setdefault(key, []).append(source)
        carrying = []
        for key, sources in sorted(groups.items()):
            holders = [self.holder]
            expressions = [self.licence]
            for index in key:
                _, part_holders, expression, _ = compiled[index]
                holders += [holder for holder in part_holders if holder not in holders]
                if expression not in expressions:
                    expressions.append(expression)
            patterns = [files_pattern_of(source) for source in sources]
            carried = [f"{compiled[index][0]}: {compiled[index][2]}" for index in key]
            carrying.append(stanza(Files=field_text(patterns[0], patterns[1:]),
                                   Copyright=field_text(holders[0], holders[1:]), License=joined(expressions),
                                   Comment=field_text(f"Compiled, these sources of {product} (under "
                                                      f"{self.licence}) carry the code of other authors:", carried)))
        expressions = [self.licence]
        for _, _, expression, _ in self.parts:
            if expression not in expressions:
                expressions.append(expression)
        licences = []
        for name in sorted({name for expression in expressions for name in licence_names(expression)}):
            if referred(name):
                text_lines = [f"On Debian systems, the complete text of this licence is in {COMMON_LICENCES}/"
                              f"{referred(name)}."]
            else:
                text_lines = self.texts.get(name) or self.fallback_texts.get(name)
                if not text_lines:
                    raise Failure(f"no text of the licence {name}")
            licences.append(stanza(License=field_text(name, text_lines)))
        return "\n\n".join([header, own] + carrying + self.sources + licences) + "\n"


def without_copyright_word(line):
    """A holder without the word or the sign before it ("Copyright © 1991-2022 Unicode, Inc.",
    "© 1991-2022 Unicode, Inc." and "SPDX-FileCopyrightText: 1991-2022 Unicode, Inc." give
    "1991-2022 Unicode, Inc."), as the Copyright field names holders."""
    line = re.sub(r"^SPDX-FileCopyrightText:\s*", "", line, flags=re.IGNORECASE)
    return re.sub(r"^(copyright\b\s*)?((\(c\)|©)\s*)?", "", line, flags=re.IGNORECASE) or line


def holder_name(holder):
    """A holder's name alone, to tell whether two notices name one holder: without the years, the
    words around them and the rights reserved ("2016 and later: Unicode, Inc. and others." and
    "1991-2022 Unicode, Inc." both give "unicode inc")."""
    text = re.sub(r"all rights reserved|and others|and later|and onwards|present", " ",
                  without_copyright_word(holder).lower())
    # Without an address or a web site in angle brackets, and with the letters spelt as the plain
    # alphabet spells them ("Björn Hoehrmann <bjoern@hoehrmann.de>" is "Bjoern Hoehrmann").
    text = re.sub(r"<[^>]*>", " ", text)
    for letter, spelt in (("ä", "ae"), ("ö", "oe"), ("ü", "ue"), ("ß", "ss")):
        text = text.replace(letter, spelt)
    text = "".join(c for c in unicodedata.normalize("NFKD", text) if not unicodedata.combining(c))
    return " ".join(re.sub(r"[^a-z]+", " ", text).split())


# The types nm gives the functions a file defines (global, local, weak, indirect): code, not the
# data a program may hold as its copy of a shared library's.
CODE_TYPES = frozenset("TtWwi")


def outer_names(symbol):
    """The outermost namespace (or class) of a C++ symbol's name and the name within it, or None:
    "_ZN3fmt2v96detail..." gives (fmt, v9), the vtable "_ZTVN6icu_7213UnicodeStringE" (icu_72,
    UnicodeString); the second is None when no plain name follows (an operator, say). None for a C
    symbol, a name at global scope, one of the standard library (std::) or a name reserved to the
    implementation (__gnu_cxx)."""
    name = symbol.split("@")[0]
    if not name.startswith("_Z"):
        return None
    name = name[2:]
    name = name.lstrip("Z")  # an entity local to a function: the function's name follows
    if name[:2] in ("TV", "TI", "TS", "TT"):
        name = name[2:]  # the vtable, type information or its name, VTT of a type
    elif name[:1] in ("T", "G"):
        return None  # thunks, guard variables and the like
    if name.startswith("L"):
        name = name[1:]
    if not name.startswith("N"):
        return None
    match = re.match(r"[rVKRO]*(\d+)", name[1:])
    if not match:
        return None  # std:: (St) or a substitution
    start = 1 + match.end()
    outer = name[start:start + int(match.group(1))]
    if outer.startswith("__") or re.match(r"_[A-Z]", outer):
        return None
    inner = re.match(r"L?(\d+)", name[start + len(outer):])
    rest = name[start + len(outer) + inner.end():] if inner else ""
    return outer, rest[:int(inner.group(1))] if inner else None


def defined_names(path, dynamic):
    """The outer names (outer_names) of the C++ symbols a file defines: of its exported symbols
    (dynamic), or of the functions of its symbol table."""
    arguments = ["nm", "--defined-only"] + (["--dynamic"] if dynamic else [])
    done = subprocess.run(arguments + [path], capture_output=True, text=True)
    if done.returncode != 0:
        raise Failure(f"nm cannot read the symbols of {path}: {done.stderr.strip()}")
    found = set()
    for line in done.stdout.splitlines():
        fields = line.split()
        if len(fields) >= 2 and (dynamic or fields[-2] in CODE_TYPES):
            names = outer_names(fields[-1])
            if names:
                found.add(names)
    return found


def elf_sections(path):
    """The bytes of an ELF file, the byte order of its numbers (struct's "<" or ">") and its sections:
    each name to (offset, size, flags)."""
    with open(path, "rb") as file:
        data = file.read()
    if data[:4] != b"\x7fELF" or data[4] not in (1, 2) or data[5] not in (1, 2):
        raise Failure(f"{path} is no ELF file")
    order = "<" if data[5] == 1 else ">"
    if data[4] == 2:
        table, = struct.unpack_from(order + "Q", data, 0x28)
        entry_size, count, names_index = struct.unpack_from(order + "HHH", data, 0x3A)
        entry = order + "IIQQQQIIQQ"
    else:
        table, = struct.unpack_from(order + "I", data, 0x20)
        entry_size, count, names_index = struct.unpack_from(order + "HHH", data, 0x2E)
        entry = order + "IIIIIIIIII"
    entries = [struct.unpack_from(entry, data, table + index * entry_size) for index in range(count)]
    names = entries[names_index][4] if names_index < count else None
    if names is None:
        raise Failure(f"{path} has no table of section names")
    sections = {}
    for name, _, flags, _, offset, size, *_ in entries:
        start = names + name
        sections[data[start:data.index(b"\0", start)].decode("utf-8", "replace")] = (offset, size, flags)
    return data, order, sections


def leb128(data, at):
    """An unsigned LEB128 number at AT, and where it ends."""
    value = shift = 0
    while True:
        byte = data[at]
        at += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if byte < 0x80:
            return value, at


# Of DWARF: a compressed section's flag, the forms of the entries of a version 5 line table's
# directories and files (the fixed ones by their size), the kinds of those entries, and the opcodes
# of line programs read below.
SHF_COMPRESSED = 0x800
DW_FORM_BLOCK, DW_FORM_STRING, DW_FORM_STRP, DW_FORM_UDATA, DW_FORM_LINE_STRP = 0x09, 0x08, 0x0E, 0x0F, 0x1F
DW_FORM_SIZES = {0x0B: 1, 0x05: 2, 0x06: 4, 0x07: 8, 0x1E: 16}  # data1, data2, data4, data8, data16
DW_LNCT_PATH, DW_LNCT_DIRECTORY_INDEX = 1, 2
DW_LNS_EXTENDED, DW_LNS_COPY, DW_LNS_SET_FILE, DW_LNS_FIXED_ADVANCE_PC = 0, 1, 4, 9
DW_LNE_END_SEQUENCE = 1


def line_tables(path, prefix_maps=()):
    """The files whose code a program holds, by its line tables (.debug_line, which a build with
    debugging information, -g1 at least, gives it): each compiled source (the primary file of a
    version 5 line table, None for an older table, which names none) to the files, the source itself
    and the headers, of which a row of its table gives code: the headers' inline functions and
    templates compiled in, which leave no symbol when they are inlined. Paths as the compiler was
    given them, joined to their directories, the fixed names of the compiler's prefix maps (each a
    folder and its name, -fdebug-prefix-map FOLDER=NAME) undone."""

    def unmapped(name):
        for folder, fixed in reversed(prefix_maps):
            if name == fixed or name.startswith(fixed.rstrip("/") + "/"):
                return folder + name[len(fixed):]
        return name

    data, order, sections = elf_sections(path)
    if ".debug_line" not in sections:
        raise Failure(f"{path} has no line tables (.debug_line): built without debugging information, the code "
                      "of the libraries' headers inlined into it cannot be found")
    start, size, flags = sections[".debug_line"]
    if flags & SHF_COMPRESSED:
        raise Failure(f"{path}'s line tables are compressed")

    def string(section, offset):
        if section not in sections:
            raise Failure(f"{path} refers to strings of {section}, which it lacks")
        at = sections[section][0] + offset
        return data[at:data.index(b"\0", at)].decode("utf-8", "replace")

    found = {}
    at, end = start, start + size
    while at < end:
        length, = struct.unpack_from(order + "I", data, at)
        at += 4
        offset = "I"
        if length == 0xFFFFFFFF:  # the 64-bit format
            length, = struct.unpack_from(order + "Q", data, at)
            at += 8
            offset = "Q"
        unit_end = at + length
        version, = struct.unpack_from(order + "H", data, at)
        at += 2 + (2 if version >= 5 else 0)  # and the sizes of an address and a segment selector
        header_length, = struct.unpack_from(order + offset, data, at)
        at += struct.calcsize(offset)
        program = at + header_length
        # The minimum instruction length, the maximum operations per instruction (version 4 on),
        # default_is_stmt, line_base and line_range; then opcode_base and the operands' counts.
        at += 4 + (1 if version >= 4 else 0)
        opcode_base = data[at]
        operands = data[at + 1:at + opcode_base]
        at += opcode_base

        def value(form, at):
            if form == DW_FORM_STRING:
                stop = data.index(b"\0", at)
                return data[at:stop].decode("utf-8", "replace"), stop + 1
            if form in (DW_FORM_LINE_STRP, DW_FORM_STRP):
                reference, = struct.unpack_from(order + offset, data, at)
                return (string(".debug_line_str" if form == DW_FORM_LINE_STRP else ".debug_str", reference),
                        at + struct.calcsize(offset))
            if form == DW_FORM_UDATA:
                return leb128(data, at)
            if form in DW_FORM_SIZES:
                return None, at + DW_FORM_SIZES[form]
            if form == DW_FORM_BLOCK:
                length, at = leb128(data, at)
                return None, at + length
            raise Failure(f"{path}'s line tables use the DWARF form {form:#x}, which cannot be read here")

        def entries(at):
            count = data[at]
            at += 1
            formats = []
            for _ in range(count):
                kind, at = leb128(data, at)
                form, at = leb128(data, at)
                formats.append((kind, form))
            number, at = leb128(data, at)
            read = []
            for _ in range(number):
                fields = {}
                for kind, form in formats:
                    fields[kind], at = value(form, at)
                read.append(fields)
            return read, at

        if version >= 5:
            directories, at = entries(at)
            directories = [entry.get(DW_LNCT_PATH) or "" for entry in directories]
            files, at = entries(at)
            names = []
            for entry in files:
                index = entry.get(DW_LNCT_DIRECTORY_INDEX, 0)
                folder = directories[index] if index < len(directories) else ""
                # A relative directory is relative to the first, the compilation's.
                if directories and not os.path.isabs(folder):
                    folder = os.path.join(directories[0], folder)
                names.append(os.path.join(folder, entry.get(DW_LNCT_PATH) or ""))
            primary = names[0] if names else None
        else:
            directories = [""]
            while data[at]:
                stop = data.index(b"\0", at)
                directories.append(data[at:stop].decode("utf-8", "replace"))
                at = stop + 1
            at += 1
            names = [None]  # numbered from 1
            while data[at]:
                stop = data.index(b"\0", at)
                name = data[at:stop].decode("utf-8", "replace")
                index, at = leb128(data, stop + 1)
                at = leb128(data, leb128(data, at)[1])[1]  # the time and the size
                names.append(os.path.join(directories[index] if index < len(directories) else "", name))
            primary = None

        # The line program: a row (a special opcode, DW_LNS_copy) gives code of the current file,
        # which DW_LNS_set_file sets and every sequence begins at 1. Runs of special opcodes are
        # skipped at once.
        special_run = re.compile(b"[\\x%02x-\\xff]*" % opcode_base)
        used = set()
        current = 1
        at = program
        while at < unit_end:
            opcode = data[at]
            at += 1
            if opcode >= opcode_base or opcode == DW_LNS_COPY:
                used.add(current)
                at = special_run.match(data, at).end()
            elif opcode == DW_LNS_EXTENDED:
                length, at = leb128(data, at)
                if length and data[at] == DW_LNE_END_SEQUENCE:
                    current = 1
                at += length
            elif opcode == DW_LNS_SET_FILE:
                current, at = leb128(data, at)
            elif opcode == DW_LNS_FIXED_ADVANCE_PC:
                at += 2
            else:
                for _ in range(operands[opcode - 1]):
                    at = leb128(data, at)[1]
        at = unit_end
        held = found.setdefault(primary and unmapped(primary), set())
        held.update(unmapped(names[index]) for index in used if index < len(names) and names[index])
    return found


def development_link(path):
    """The development link of a shared library (libfmt.so.9.1.0: libfmt.so beside it), which
    Debian's package of its headers installs."""
    return re.sub(r"\.so(\.[0-9.]+)?$", ".so", path)


def dpkg_query(*arguments):
    done = subprocess.run(["dpkg-query", *arguments], capture_output=True, text=True)
    return done.stdout if done.returncode == 0 else None


def debian_package(path):
    """The Debian package that installed PATH, or None; dpkg may know it by another name of the
    same file (a merged /usr)."""
    for candidate in (path, os.path.realpath(path)):
        found = dpkg_query("--search", candidate)
        if found:
            match = re.match(r"^([^:,]+)(:[^:,]+)?: ", found)
            if match:
                return match.group(1)
    return None


def debian_packages(paths):
    """The Debian package that installed each of the paths, of those that one did."""
    paths = sorted(paths)
    found = {}
    for start in range(0, len(paths), 200):
        chunk = set(paths[start:start + 200])
        done = subprocess.run(["dpkg-query", "--search", *sorted(chunk)], capture_output=True, text=True)
        for line in done.stdout.splitlines():
            match = re.match(r"^([^:,]+)(:[^:,]+)?(, [^:]+)*: (.+)$", line)
            if match and match.group(4) in chunk:
                found[match.group(4)] = match.group(1)
    # dpkg may know a path by another name of the same file (a merged /usr).
    for path in paths:
        if path not in found and (package := debian_package(path)):
            found[path] = package
    return found


# The Debian source packages of the C library (glibc), of the kernel's headers for programs that the
# C library's include (linux: linux-libc-dev, whose licence's Linux-syscall-note leaves out the
# programs that use them, and whose definitions the C library's headers mostly stand in for), and of
# the compiler, whose packages hold its own headers and those of its C++ library (gcc-12:
# libgcc-12-dev, libstdc++-12-dev).
RUNTIME_SOURCES = re.compile(r"glibc|linux|gcc-[0-9]+")


def runtime_packages(packages):
    """Of the Debian packages, those of the C library (with the kernel's headers) and of the
    compiler (with the C++ library)."""
    listed = dpkg_query("--show", "--showformat=${Package} ${source:Package}\n", *sorted(packages)) or ""
    return {package for package, _, source in (line.partition(" ") for line in listed.splitlines())
            if RUNTIME_SOURCES.fullmatch(source)}


def debian_copyright(package):
    """The Debian package's version and the text of its copyright file."""
    version = dpkg_query("--show", "--showformat=${Version}", package)
    path = f"/usr/share/doc/{package}/copyright"
    if version is None or not os.path.isfile(path):
        raise Failure(f"the Debian package {package} has no {path}")
    with open(path, encoding="utf-8") as file:
        return version, file.read()


@functools.lru_cache(maxsize=None)
def files_pattern(pattern):
    """The regular expression of a pattern of a Files field: "*" any characters ("/" too), "?" one,
    a backslash escapes the next character."""
    out = []
    escaped = False
    for character in pattern:
        if escaped:
            out.append(re.escape(character))
            escaped = False
        elif character == "\\":
            escaped = True
        else:
            out.append(".*" if character == "*" else "." if character == "?" else re.escape(character))
    return re.compile("".join(out), re.DOTALL)


def names_installed_file(patterns, path):
    """Whether one of the patterns of a Files field, written from the root of the package's source
    tree, names the installed file at PATH: each is matched against every tail of the path that
    begins a name (/usr/include/x/a.hpp: usr/include/x/a.hpp, include/x/a.hpp, x/a.hpp, a.hpp)."""
    names = path.strip("/").split("/")
    tails = ["/".join(names[index:]) for index in range(len(names))]
    return any(files_pattern(pattern).fullmatch(tail) for pattern in patterns for tail in tails)


def installed_headers(package, folders):
    """The files the Debian package installs in the given include folders."""
    listed = dpkg_query("--listfiles", package)
    if listed is None:
        raise Failure(f"dpkg does not list the files of the Debian package {package}")
    roots = [os.path.realpath(folder).rstrip("/") + "/" for folder in folders]
    return sorted(path for path in listed.splitlines()
                  if any(os.path.realpath(path).startswith(root) for root in roots) and os.path.isfile(path))


C_SOURCE_SUFFIXES = (".c", ".cc", ".cpp", ".h", ".hpp")


def source_files(folders):
    """The C and C++ files of the program's own sources, in the folders."""
    return sorted(os.path.join(root, name) for folder in folders for root, _, files in os.walk(folder)
                  for name in files if name.endswith(C_SOURCE_SUFFIXES))


@functools.lru_cache(maxsize=None)
def read_text(path):
    with open(path, encoding="utf-8", errors="replace") as file:
        return file.read()


# An #include, with the character that opens the name ('"' or '<') and the name.
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*([<"])([^>"]+)[>"]', re.MULTILINE)


def included_headers(sources, folders, headers):
    """Of the headers of a header-only library (in its include folders), those the program's own
    sources include, directly or through one another: all their code may be compiled in. A header
    includes another of the library by a name in one of the folders, or beside it."""
    known = {os.path.realpath(header): header for header in headers}
    roots = [os.path.realpath(folder) for folder in folders]
    included = set()
    pending = list(sources)
    read = set()
    while pending:
        path = pending.pop()
        if path in read:
            continue
        read.add(path)
        beside = [os.path.dirname(path)] if path in included else []
        for _, name in INCLUDE.findall(read_text(path)):
            for folder in beside + roots:
                found = os.path.realpath(os.path.join(folder, name))
                if found in known:
                    included.add(found)
                    pending.append(found)
                    break
    return sorted(known[path] for path in included)


def including_sources(sources, folders, headers):
    """The program's own sources that include one of the headers (by a name in one of the folders)."""
    known = {os.path.realpath(header) for header in headers}
    roots = [os.path.realpath(folder) for folder in folders]
    return {path for path in sources for _, name in INCLUDE.findall(read_text(path))
            if any(os.path.realpath(os.path.join(root, name)) in known for root in roots)}


def class_headers(headers, names):
    """Of the headers of a C++ library, those that define a class of which the program defines
    functions (names: the names within the library's namespaces that the program defines functions
    of, outer_names): its templates' code, instantiated in the program."""
    definition = re.compile(r"\b(?:class|struct)\s+(?:[A-Z][A-Z0-9_]*\s+)*(\w+)\s*(?:final\s*)?[:{]")
    return sorted(header for header in headers if names & set(definition.findall(read_text(header))))


# A function-like macro's definition: its name, and its parameters and body.
MACRO = re.compile(r"^[ \t]*#[ \t]*define[ \t]+(\w+)\((.*)$", re.MULTILINE)
COMMENT = re.compile(r"/\*.*?\*/|//[^\n]*", re.DOTALL)
DEFINED_NAME = re.compile(r"#[ \t]*define[ \t]+\w+")


class Macros:
    """The function-like macros a file expands and the files that define them: those defined in the
    file or in the headers it includes, directly or in turn, that it writes as a call (a name
    followed by "("), and those that their bodies name in turn. A macro leaves no symbol, and the
    line tables give its code the line where it is expanded: only the text tells whose code it is.

    A header is found as the compiler finds it: a name in quotes beside the including file first,
    then in the folders the program's sources are compiled to look in (search: its own and those of
    the libraries it links). The headers those folders do not hold (the C++ library's and the
    compiler's, found in the compiler's own folders) are not read; conditions are not evaluated, so
    every definition of a macro and every header included counts."""

    def __init__(self, search):
        self.search = [os.path.realpath(folder) for folder in dict.fromkeys(search) if os.path.isdir(folder)]
        self.found = {}  # (a folder to look in first or None, name) to the header's path or None
        self.includes_of = {}
        self.defined_in = {}  # a macro's name to the files read that define it
        self.bodies = {}  # (file, macro) to the names the bodies of its definitions there name
        self.read = set()
        self.expanded_by = {}

    def header(self, name, beside):
        key = (beside, name)
        if key not in self.found:
            found = None
            for folder in ([beside] if beside else []) + self.search:
                candidate = os.path.join(folder, name)
                if os.path.isfile(candidate):
                    found = os.path.realpath(candidate)
                    break
            self.found[key] = found
        return self.found[key]

    def includes(self, path):
        if path not in self.includes_of:
            folder = os.path.dirname(path)
            found = (self.header(name, folder if opening == '"' else None)
                     for opening, name in INCLUDE.findall(read_text(path)))
            self.includes_of[path] = tuple(header for header in found if header)
        return self.includes_of[path]

    def visible(self, path):
        """The file and the headers it includes, directly or in turn, each read for its macros."""
        seen = {path}
        pending = [path]
        while pending:
            for header in self.includes(pending.pop()):
                if header not in seen:
                    seen.add(header)
                    pending.append(header)
        for file in seen - self.read:
            self.read.add(file)
            for name, definition in MACRO.findall(read_text(file).replace("\\\n", " ")):
                # The names of its body that are not its parameters'.
                parameters, _, body = definition.partition(")")
                names = set(re.findall(r"[A-Za-z_]\w*", body)) - set(re.findall(r"\w+", parameters))
                self.defined_in.setdefault(name, set()).add(file)
                self.bodies.setdefault((file, name), set()).update(names)
        return seen

    def expanded(self, path):
        """The files that define the macros the file at PATH expands."""
        path = os.path.realpath(path)
        if path not in self.expanded_by:
            self.expanded_by[path] = self.find_expanded(path)
        return self.expanded_by[path]

    def find_expanded(self, path):
        visible = self.visible(path)
        # Its text without comments and without the names its own definitions give.
        text = DEFINED_NAME.sub(" ", COMMENT.sub(" ", read_text(path)))
        defining = set()
        done = set()
        pending = re.findall(r"\b([A-Za-z_]\w*)\s*\(", text)
        while pending:
            name = pending.pop()
            if name in done:
                continue
            done.add(name)
            for file in self.defined_in.get(name, ()):
                if file in visible:
                    defining.add(file)
                    pending += self.bodies[(file, name)]
        return defining


def header_notices(path):
    """The copyright notices in the comments that open a header (before its code; a "#pragma once"
    above them is no code), each on one line: a line that begins with "Copyright" or "©", with the
    lines after it until one ends a sentence, and an SPDX line "SPDX-FileCopyrightText: ...", which
    is whole on its own line."""
    lines = []
    in_block = False
    with open(path, encoding="utf-8", errors="replace") as file:
        for line in file:
            line = line.strip()
            if in_block:
                in_block = "*/" not in line
                line = line.split("*/")[0]
            elif line.startswith("//"):
                line = line[2:]
            elif line.startswith("/*"):
                in_block = "*/" not in line
                line = line[2:].split("*/")[0]
            elif re.fullmatch(r"#\s*pragma\s+once", line):
                line = ""
            elif line:
                break  # the code begins
            lines.append(line.strip(" \t*/"))
    notices = []
    goes_on = False  # the last notice goes on in the next line
    for line in lines:
        if re.match(r"SPDX-FileCopyrightText:", line, flags=re.IGNORECASE):
            notices.append(line)
            goes_on = False
            continue
        if re.match(r"(copyright\b|©)", line, flags=re.IGNORECASE):
            notices.append(line)
        elif goes_on and line:
            notices[-1] += " " + line
        else:
            goes_on = False
            continue
        goes_on = not line.endswith(".")
    return [" ".join(notice.split()) for notice in notices]


def carried_licence(package, text, headers):
    """From a Debian package's machine-readable copyright file, the holders, the licence expression
    and the texts of its licences (name to lines; none for the common licences) of the code carried
    in the program: the paragraphs that name one of the headers compiled in, or, for a static archive
    (headers None), every paragraph but those of Debian's own packaging files."""
    try:
        found = paragraphs(text)
    except Failure as failure:
        raise Failure(f"the copyright file of the Debian package {package} cannot be read: {failure}")
    chosen = []
    for paragraph in found:
        if "files" not in paragraph:
            continue
        patterns = " ".join(paragraph["files"]).split()
        if headers is None:
            compiled = not all(pattern.startswith("debian/") for pattern in patterns)
        else:
            compiled = any(names_installed_file(patterns, header) for header in headers)
        if compiled:
            if "copyright" not in paragraph or "license" not in paragraph:
                raise Failure(f"the copyright file of the Debian package {package} has a paragraph for "
                              f"{' '.join(patterns)} without its copyright or licence")
            chosen.append(paragraph)
    if not chosen:
        raise Failure(f"the copyright file of the Debian package {package} is not machine-readable or names "
                      f"none of the files carried in the program")
    holders = []
    expressions = []
    texts = {}
    for paragraph in chosen:
        lines = [paragraph["copyright"][0]] + [line.strip() for line in paragraph["copyright"][1:]]
        lines = [without_copyright_word(line) for line in lines if line]
        holders += [line for line in lines if line not in holders]
        expression = paragraph["license"][0]
        if expression not in expressions:
            expressions.append(expression)
        inline = body(paragraph["license"])
        for name in licence_names(expression):
            if referred(name) or name in texts:
                continue
            if inline and len(licence_names(expression)) == 1:
                texts[name] = inline
                continue
            standalone = next((p for p in found if "files" not in p and p.get("license", [""])[0] == name), None)
            if standalone is None or not body(standalone["license"]):
                raise Failure(f"the copyright file of the Debian package {package} has no text of {name}")
            texts[name] = body(standalone["license"])
    return holders, joined(expressions), texts


def prefix_map(text):
    """A prefix map of the compiler, FOLDER=NAME: the folder and its fixed name."""
    folder, equals, fixed = text.partition("=")
    if not equals or not folder or not fixed:
        raise argparse.ArgumentTypeError(f"{text} is no FOLDER=NAME")
    return folder, fixed


def main():
    parser = argparse.ArgumentParser()
    for option in ("product", "version", "copyright-holder", "source-dir", "build-dir", "linked-libraries",
                   "notices", "copyright"):
        parser.add_argument(f"--{option}", required=True)
    parser.add_argument("--page-packages", default="")
    parser.add_argument("--program", required=True)
    parser.add_argument("--debug-prefix-map", action="append", default=[], type=prefix_map)
    options = parser.parse_args()

    notices = []
    copyright_file = Copyright(options.copyright_holder, "Apache-2.0")

    # The page's npm packages, each under the licence the page's build found for it.
    if options.page_packages:
        with open(options.page_packages, encoding="utf-8") as file:
            packages = json.load(file)["packages"]
        for package in packages:
            name, version, licence = package["name"], package["version"], package.get("license")
            heading = f"{name} {version}: npm package, bundled into the page"
            if licence:
                heading += f" (licence: {licence})"
            notices.append((heading, package["licenceText"]))
            pattern = os.path.relpath(package["folder"], options.source_dir) + "/*"
            copyright_file.add_source(pattern, f"{name} {version}, an npm package bundled into the page",
                                      [without_copyright_word(line) for line in package["copyright"]],
                                      dep5_licence(licence) if licence else "other",
                                      package["licenceText"].splitlines())

    # The native libraries carried in the program, grouped by the Debian package that holds them:
    # for each, what the notices call each library (with the file it came from), what the copyright
    # file calls it, the headers that choose the paragraphs of its copyright file that hold (None
    # once a static archive is among them), the headers whose code the program holds, and the
    # program's own sources whose compiled code carries the package's.
    carried = {}
    headers_of = {}
    code_headers = {}
    carrying = {}
    include_folders = {}
    source_folders = []
    search_folders = []
    with open(options.linked_libraries, encoding="utf-8") as file:
        lines = list(dict.fromkeys(file.read().splitlines()))
    for line in lines:
        if match := re.match(r"^include ([^ ]+) (.+)$", line):
            include_folders.setdefault(match.group(1), []).append(match.group(2))
        elif match := re.match(r"^sources (.+)$", line):
            source_folders.append(match.group(1))
        elif match := re.match(r"^search (.+)$", line):
            search_folders.append(match.group(1))
    program_names = defined_names(options.program, dynamic=False)
    program_namespaces = {outer for outer, _ in program_names}
    sources = source_files(source_folders)
    source_dir = os.path.realpath(options.source_dir)
    own_sources = set(map(os.path.realpath, sources))
    own_folders = [os.path.realpath(folder) + os.sep for folder in (options.source_dir, options.build_dir)]

    def own(path):
        """Whether a file is the program's own: of its sources, or written by its build."""
        return path.startswith(tuple(own_folders))

    def in_sources(paths, package):
        """The paths in the source tree of the program's own sources (a Files field names them so)."""
        paths = set(map(os.path.realpath, paths))
        others = sorted(paths - own_sources)
        if others:
            raise Failure(f"the code of {package} is compiled from {', '.join(others)}, not one of the program's "
                          f"sources in {', '.join(source_folders)}: the copyright file cannot name it")
        return sorted(os.path.relpath(path, source_dir) for path in paths)

    if not program_namespaces:
        raise Failure(f"{options.program} defines no C++ function in a namespace: it has no symbol table, and the "
                      "code of the libraries' headers compiled into it cannot be found")
    # Each compiled source of the program, by its line tables, with the files (itself and headers) of
    # which it holds code: inline functions and templates leave no symbol once inlined, but their rows.
    held_by = {}
    for primary, files in line_tables(options.program, options.debug_prefix_map).items():
        held_by.setdefault(primary and os.path.realpath(primary), set()).update(map(os.path.realpath, files))

    # The libraries the program links: each static archive, each header-only library, and each shared
    # C++ library whose namespaces the program defines functions in (the code of its templates); the
    # code of any library's headers, a C library's as well, is found below.
    for line in lines:
        static = False
        if match := re.match(r"^library (.+\.a)$", line):
            path = match.group(1)
            static = True
            name = os.path.basename(path).split(".")[0]
            what = (f"{name}: linked statically from {path}", f"{name}, linked statically")
        elif match := re.match(r"^library (.+)$", line):
            # A shared library: loaded, not carried, but for the code of its headers in the program.
            library = match.group(1)
            namespaces = sorted({outer for outer, _ in defined_names(library, dynamic=True)} & program_namespaces)
            if not namespaces:
                continue
            name = os.path.basename(library).split(".")[0]
            path = development_link(library)
            what = (f"{name}: the code of its headers compiled into the program (namespace {', '.join(namespaces)}); "
                    f"the shared library {library} is linked, not carried",
                    f"{name}, the code of its headers")
            folders = include_folders.get(library, [])
        elif match := re.match(r"^headers ([^ ]+) (.+)$", line):
            name, path = match.groups()
            what = (f"{name}: header-only library compiled into the program", f"{name}, a header-only library")
            folders = include_folders.get(name, [])
        elif line.startswith(("include ", "sources ", "search ")):
            continue
        else:
            raise Failure(f"{options.linked_libraries}: a line that is no library: {line}")
        package = debian_package(path)
        if package is None:
            raise Failure(f"{path} ({name}) belongs to no Debian package, so its licence is unknown")
        carried.setdefault(package, {}).setdefault(what[0], what[1])
        if static:
            headers_of[package] = None
            # Its code is not compiled from the program's sources: those that include its headers call it.
            folders = include_folders.get(path, [])
            carrying.setdefault(package, set()).update(
                including_sources(sources, folders, installed_headers(package, folders)))
        elif headers_of.get(package, []) is not None:
            headers = installed_headers(package, folders)
            if not headers:
                raise Failure(f"the Debian package {package} installs no header of {name} in its include folders "
                              f"{folders}")
            headers_of[package] = sorted(set(headers_of.get(package, []) + headers))
            if line.startswith("library "):
                names = {inner for outer, inner in program_names if outer in namespaces and inner}
                compiled = class_headers(headers, names)
            else:
                compiled = included_headers(sources, folders, headers)
            code_headers.setdefault(package, set()).update(compiled)

    # The headers of other parties whose code the program holds, each with the program's sources that
    # carry it: those of which its line tables give code (inline functions and templates, which leave
    # no symbol once inlined, but their rows), and those that define the macros the program's sources
    # and those headers expand. Each is a header of the Debian package that installed it, named with
    # it, whether the program links the package's library or not, a C library's as a C++ library's;
    # but for the C library's, the C++ library's and the compiler's own headers, whose licences'
    # runtime exceptions cover the code they give a program.
    macros = Macros(search_folders)
    compiled_by = {}
    for primary, files in held_by.items():
        if primary is not None and not own(primary):
            continue  # a runtime object of the C library or the compiler, linked in
        # (A file that is not on this machine is one of such an object's sources, where it was built.)
        for file in sorted(path for path in files if not own(path) and os.path.isfile(path)):
            for header in {file} | macros.expanded(file):
                if not own(header):
                    compiled_by.setdefault(header, set()).update([primary] if primary else [])
    for source in sources:
        for header in macros.expanded(source):
            if not own(header):
                compiled_by.setdefault(header, set()).add(os.path.realpath(source))
    packages = debian_packages(compiled_by)
    unknown = sorted(set(compiled_by) - set(packages))
    if unknown:
        raise Failure(f"no Debian package installed {', '.join(unknown)}, whose code the program holds, so its licence "
                      "is unknown")
    runtime = runtime_packages(set(packages.values()))
    for header, package in sorted(packages.items()):
        if package in runtime:
            continue
        carried.setdefault(package, {})
        code_headers.setdefault(package, set()).add(header)
        if headers_of.get(package, []) is not None:
            headers_of[package] = sorted(set(headers_of.get(package, [])) | {header})
        carrying.setdefault(package, set()).update(compiled_by[header])

    for package in sorted(carried):
        version, text = debian_copyright(package)
        if not carried[package]:
            # Found by its headers alone: named as its copyright file names what it packages.
            upstream = (paragraphs(text)[0].get("upstream-name") or [package])[0]
            carried[package] = {f"{upstream}: the code of its headers compiled into the program; its shared "
                                f"libraries are linked, not carried": f"{upstream}, the code of its headers"}
        holders, expression, texts = carried_licence(package, text, headers_of[package])
        # Debian's copyright file may name fewer holders than the headers whose code the program
        # holds (libicu-dev's names Unicode, Inc. alone, where ICU's headers keep the notices of IBM
        # and Google; nlohmann-json3-dev's leaves out the author of the Hedley macros its headers
        # expand): their notices are carried too, and every holder they name that the file does
        # not, under the licence the file gives those headers.
        noticed = [(header, header_notices(header)) for header in sorted(code_headers.get(package, ()))]
        noticed = [(header, found) for header, found in noticed if found]
        if noticed:
            text = text.strip() + (f"\n\nThe headers of {package} whose code is compiled into the program carry "
                                   "these copyright notices, under the licence that the copyright file above "
                                   "gives them:\n")
            for header, found in noticed:
                text += f"\n{header}:\n" + "".join(f"  {notice}\n" for notice in found)
        named = {holder_name(holder) for holder in holders}
        for _, found in noticed:
            for notice in found:
                if holder_name(notice) not in named and without_copyright_word(notice) not in holders:
                    holders.append(without_copyright_word(notice))
        notices.append((f"{'; '.join(carried[package])} (Debian package {package} {version}, its copyright file)",
                        text))
        copyright_file.add_part(f"{'; '.join(carried[package].values())} (Debian package {package} {version})",
                                holders, expression, texts, in_sources(carrying.get(package, ()), package))

    with open(options.notices, "w", encoding="utf-8") as file:
        file.write(f"Third-party notices of {options.product} {options.version}\n\n"
                   f"{options.product} contains components of other authors, each under its own licence. Their "
                   f"notices\nfollow, each under a heading that names the component.")
        for heading, text in notices:
            file.write(f"\n\n{RULE}\n{heading}\n{RULE}\n\n{text.strip()}\n")
    with open(options.copyright, "w", encoding="utf-8") as file:
        comment = textwrap.wrap(f"{options.product} is under the Apache License 2.0. The program carries the "
                                "components of other authors named below, each under its own licence: libraries "
                                "compiled or linked statically into it, named by the sources whose compiled code "
                                "carries them, and npm packages bundled into its page (and into the pages it "
                                "publishes), named by their folders in the sources. Their licence texts as they ship "
                                "them are in THIRD_PARTY_NOTICES.txt beside this file.", 76)
        file.write(copyright_file.text(options.product, field_text(comment[0], comment[1:])))


if __name__ == "__main__":
    try:
        main()
    except Failure as failure:
        sys.exit(f"third-party notices: {failure}")
