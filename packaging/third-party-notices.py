#!/usr/bin/env python3
"""Writes what the package says of the licences of the program and of the components of other
authors it carries:

- THIRD_PARTY_NOTICES.txt: every component's licence as it ships it, each under a heading that
  names it;
- copyright: Debian's copyright file, machine-readable, naming the program's own licence and
  each component with its copyright and licence.

  third-party-notices.py --product NAME --version V --copyright-holder TEXT --source-dir DIR
                         [--page-packages FILE] --linked-libraries FILE --notices OUT --copyright OUT

--page-packages: the npm packages bundled into the page, as the page's build recorded them from the
bundler's inputs, each with the licence it is carried under (ui/scripts/packages.mjs); absent when
the program is built without the page.
--linked-libraries: the libraries the program links ("library PATH", "headers NAME CONFIG-FILE",
packaging/CMakeLists.txt); the static archives and the header-only libraries are carried, each with
the copyright file of the Debian package that holds it. Shared libraries are not carried: the
package depends on them.

A component whose licence cannot be found stops the build: nothing is written without it.
"""

import argparse
import json
import os
import re
import subprocess
import sys
import textwrap

RULE = "=" * 80
COMMON_LICENCES = "/usr/share/common-licenses"
# The licences whose standard text a copyright file refers to instead of copying it. Debian's BSD
# text is left out: it names the Regents of the University of California as the holder.
REFERRED_LICENCES = {"Apache-2.0", "Artistic", "CC0-1.0", "GFDL-1.2", "GFDL-1.3", "GPL-2", "GPL-3", "LGPL-2",
                     "LGPL-2.1", "LGPL-3", "MPL-1.1", "MPL-2.0"}
FORMAT = "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"


class Failure(Exception):
    pass


def referred(name):
    """The common licence a short name refers to ("GPL-2+" to "GPL-2"), or None."""
    base = name.rstrip("+")
    if base in REFERRED_LICENCES and os.path.isfile(os.path.join(COMMON_LICENCES, base)):
        return base
    return None


def licence_names(expression):
    """The short names of a licence expression ("GPL-2+ or Apache-2.0 with OpenSSL-exception")."""
    words = re.split(r"[\s,()]+", expression)
    return [word for word in words if word and word.lower() not in {"or", "and", "with"}]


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


class Copyright:
    """The paragraphs of the package's copyright file, and the common licences they refer to."""

    def __init__(self):
        self.files = []
        self.referred = set()

    def add(self, pattern, copyright_lines, expression, text_lines, comment):
        """One part: its licence text is written with it unless every licence of the expression is
        a common one, referred to in a paragraph of its own."""
        names = licence_names(expression)
        common = [referred(name) for name in names]
        if names and all(common):
            self.referred.update(common)
            licence = expression
        elif text_lines:
            licence = field_text(expression, text_lines)
        else:
            raise Failure(f"{comment}: no text of the licence {expression}")
        if not copyright_lines:
            raise Failure(f"{comment}: no copyright line in its licence")
        self.files.append(stanza(Files=pattern, Copyright=field_text(copyright_lines[0], copyright_lines[1:]),
                                 License=licence, Comment=comment))

    def text(self, product, comment):
        header = stanza(Format=FORMAT, Upstream_Name=product, Comment=comment)
        licences = [stanza(License=field_text(name, [f"On Debian systems, the complete text of this licence is in "
                                                     f"{COMMON_LICENCES}/{name}."]))
                    for name in sorted(self.referred)]
        return "\n\n".join([header] + self.files + licences) + "\n"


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


def debian_copyright(package):
    """The Debian package's version and the text of its copyright file."""
    version = dpkg_query("--show", "--showformat=${Version}", package)
    path = f"/usr/share/doc/{package}/copyright"
    if version is None or not os.path.isfile(path):
        raise Failure(f"the Debian package {package} has no {path}")
    with open(path, encoding="utf-8") as file:
        return version, file.read()


def main_files_licence(package, text):
    """From a Debian package's machine-readable copyright file, the copyright lines and the licence
    (expression and text lines) of its paragraph "Files: *"."""
    try:
        found = paragraphs(text)
    except Failure as failure:
        raise Failure(f"the copyright file of the Debian package {package} cannot be read: {failure}")
    main = next((p for p in found if "files" in p and "*" in " ".join(p["files"]).split()), None)
    if main is None or "copyright" not in main or "license" not in main:
        raise Failure(f"the copyright file of the Debian package {package} is not machine-readable "
                      f"or has no paragraph for Files: *")
    copyright_lines = [main["copyright"][0]] + [line.strip() for line in main["copyright"][1:]]
    expression = main["license"][0]
    text_lines = body(main["license"])
    if not text_lines:
        for name in licence_names(expression):
            if referred(name):
                continue
            standalone = next((p for p in found if "files" not in p and p.get("license", [""])[0] == name), None)
            if standalone is None:
                raise Failure(f"the copyright file of the Debian package {package} has no text of {name}")
            text_lines += ([""] if text_lines else []) + body(standalone["license"])
    return [line for line in copyright_lines if line], expression, text_lines


def without_copyright_word(line):
    return re.sub(r"^copyright\s*(\(c\)|©)?\s*", "", line, flags=re.IGNORECASE) or line


def main():
    parser = argparse.ArgumentParser()
    for option in ("product", "version", "copyright-holder", "source-dir", "linked-libraries", "notices",
                   "copyright"):
        parser.add_argument(f"--{option}", required=True)
    parser.add_argument("--page-packages", default="")
    options = parser.parse_args()

    notices = []
    copyright_file = Copyright()
    copyright_file.add("*", [options.copyright_holder], "Apache-2.0", [], None)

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
            copyright_file.add(pattern, [without_copyright_word(line) for line in package["copyright"]],
                               licence or "other", package["licenceText"].splitlines(),
                               f"{name} {version}, an npm package bundled into the page")

    # The native libraries carried in the program, grouped by the Debian package that holds them.
    carried = {}
    with open(options.linked_libraries, encoding="utf-8") as file:
        for line in file.read().splitlines():
            if match := re.match(r"^library (.+)$", line):
                path = match.group(1)
                if not path.endswith(".a"):
                    continue  # a shared library: loaded, not carried
                name = os.path.basename(path).split(".")[0]
                what = f"{name}: linked statically from {path}"
            elif match := re.match(r"^headers ([^ ]+) (.+)$", line):
                name, path = match.groups()
                what = f"{name}: header-only library compiled into the program"
            else:
                raise Failure(f"{options.linked_libraries}: a line that is no library: {line}")
            package = debian_package(path)
            if package is None:
                raise Failure(f"{path} ({name}) belongs to no Debian package, so its licence is unknown")
            parts = carried.setdefault(package, {})
            parts.setdefault(what, path.lstrip("/"))
    for package in sorted(carried):
        version, text = debian_copyright(package)
        what = "; ".join(carried[package])
        notices.append((f"{what} (Debian package {package} {version}, its copyright file)", text))
        copyright_lines, expression, text_lines = main_files_licence(package, text)
        copyright_file.add(" ".join(carried[package].values()), copyright_lines, expression, text_lines,
                           f"{what} (Debian package {package} {version})")

    with open(options.notices, "w", encoding="utf-8") as file:
        file.write(f"Third-party notices of {options.product} {options.version}\n\n"
                   f"{options.product} contains components of other authors, each under its own licence. Their "
                   f"notices\nfollow, each under a heading that names the component.")
        for heading, text in notices:
            file.write(f"\n\n{RULE}\n{heading}\n{RULE}\n\n{text.strip()}\n")
    with open(options.copyright, "w", encoding="utf-8") as file:
        comment = textwrap.wrap(f"{options.product} is under the Apache License 2.0. The program carries the "
                                "components of other authors named below, each under its own licence: npm packages "
                                "bundled into its page (and into the pages it publishes) and libraries compiled or "
                                "linked statically into it. Their licence texts as they ship them are in "
                                "THIRD_PARTY_NOTICES.txt beside this file.", 76)
        file.write(copyright_file.text(options.product, field_text(comment[0], comment[1:])))


if __name__ == "__main__":
    try:
        main()
    except Failure as failure:
        sys.exit(f"third-party notices: {failure}")
