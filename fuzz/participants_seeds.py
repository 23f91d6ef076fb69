#!/usr/bin/env python3
"""The seeds of the participants-file fuzz targets made from the participants fixtures.

The targets read an input's first byte as the read options and the rest as the file
(participants_file_fuzz.cpp, `options_of`): bits 0 to 2 the encoding (0 none, else 1 + its place
among utf-8, utf-16le, utf-16be, windows-1250, windows-1252, iso-8859-1, iso-8859-2), bits 3 and
4 the separator (0 none, 1 semicolon, 2 comma, 3 tab). Each fixture NAME (a file beside its
NAME.expected) gives two seeds:

    NAME          the options the fixture is read with in the tests: the encoding its expectation
                  names (none for "-"), the separator left to the file
    NAME.named    the encoding it is read in and its separator, both named

    participants_seeds.py FIXTURES SEEDS           write the seeds into SEEDS, made empty first
    participants_seeds.py --check FIXTURES SEEDS   exit 1 naming every seed that is not as made
"""

import sys
from pathlib import Path

ENCODINGS = ["utf-8", "utf-16le", "utf-16be", "windows-1250", "windows-1252", "iso-8859-1", "iso-8859-2"]
SEPARATORS = ["semicolon", "comma", "tab"]


def options(encoding, separator):
    byte = 0 if encoding == "-" else 1 + ENCODINGS.index(encoding)
    if separator != "-":
        byte |= (1 + SEPARATORS.index(separator)) << 3
    return bytes([byte])


def seeds(fixtures):
    """Every seed's name and bytes."""
    made = {}
    for expected in sorted(Path(fixtures).glob("*.expected")):
        fixture = expected.with_suffix("")
        lines = {line.split(" ")[0]: line.split(" ")[1:] for line in expected.read_text("utf-8").splitlines()}
        named, read, _ = lines["encoding"]
        separator = lines["separator"][0]
        content = fixture.read_bytes()
        made[fixture.name] = options(named, "-") + content
        made[fixture.name + ".named"] = options(read, separator) + content
    return made


def main(arguments):
    check = arguments[:1] == ["--check"]
    if check:
        arguments = arguments[1:]
    if len(arguments) != 2:
        sys.exit(__doc__)
    made = seeds(arguments[0])
    folder = Path(arguments[1])
    if not check:
        folder.mkdir(parents=True, exist_ok=True)
        for old in folder.iterdir():
            old.unlink()
        for name, content in made.items():
            (folder / name).write_bytes(content)
        return 0
    kept = {path.name: path.read_bytes() for path in folder.iterdir()} if folder.is_dir() else {}
    wrong = sorted(name for name in made.keys() | kept.keys() if made.get(name) != kept.get(name))
    for name in wrong:
        state = "missing" if name not in kept else "not a seed" if name not in made else "not as made"
        print(f"{folder / name}: {state}", file=sys.stderr)
    if wrong:
        print(f"run: {sys.argv[0]} {arguments[0]} {arguments[1]}", file=sys.stderr)
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
