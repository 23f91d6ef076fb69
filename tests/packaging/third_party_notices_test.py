#!/usr/bin/env python3
"""packaging/third-party-notices.py's reading of a program's line tables and its copyright paragraphs
of the sources:

  CXX=COMPILER third_party_notices_test.py

A header's inline functions and templates, once inlined, leave no symbol in the program: its line
tables still give their code, to the source compiled with them, whatever the tables' form (the
build's -g1 -gsplit-dwarf, with its folders by fixed names, -g1 alone, DWARF 4). The copyright file names each source in one
paragraph, with the holders of every part its code carries.
"""

import importlib.util
import os
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # no __pycache__ beside the script in the sources
HERE = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location(
    "third_party_notices", os.path.join(HERE, "..", "..", "packaging", "third-party-notices.py"))
notices = importlib.util.module_from_spec(spec)
spec.loader.exec_module(notices)
CXX = os.environ.get("CXX", "g++")

# A library's header whose code is all inline, a source that calls it and one that does not.
HEADER = """#pragma once
#include <cstddef>
namespace greeting {
inline std::size_t length(const char* text) { std::size_t n = 0; while (text[n]) ++n; return n; }
template <class T> T twice(T value) { return value + value; }
}
"""
CALLING = """#include <greeting/greeting.hpp>
int other(int);
int main(int argc, char** argv) { return static_cast<int>(greeting::twice(greeting::length(argv[0]))) + other(argc); }
"""
OTHER = "int other(int value) { return value * 3; }\n"


class LineTables(unittest.TestCase):
    def build(self, folder, options):
        os.makedirs(os.path.join(folder, "greeting"))
        for name, text in (("greeting/greeting.hpp", HEADER), ("calling.cpp", CALLING), ("other.cpp", OTHER)):
            with open(os.path.join(folder, name), "w", encoding="utf-8") as file:
                file.write(text)
        # As the build compiles: each source by its path, to an object named from the build folder.
        for name in ("calling", "other"):
            subprocess.run([CXX, "-std=gnu++20", "-O2", *options, "-I", folder, "-c",
                            os.path.join(folder, f"{name}.cpp"), "-o", f"{name}.o"], check=True, cwd=folder)
        subprocess.run([CXX, "calling.o", "other.o", "-o", "program"], check=True, cwd=folder)
        return os.path.join(folder, "program")

    def test_inline_header_code_is_found_per_source(self):
        cases = [  # the compiler's options, whether the tables name their sources (DWARF 5), prefix maps
            (["-g1", "-gsplit-dwarf"], True, False),
            (["-g1", "-gsplit-dwarf"], True, True),
            (["-g1"], True, False),
            (["-g1", "-gdwarf-4"], False, False),
        ]
        for options, named, mapped in cases:
            with self.subTest(options=options, mapped=mapped), tempfile.TemporaryDirectory() as folder:
                folder = os.path.realpath(folder)
                # The folder by a fixed name, its subfolder by another (the build's source and build
                # folders): the tables give the fixed names, the prefix maps undone give the folders.
                maps = [(folder, "/fixed-source"), (os.path.join(folder, "greeting"), "/fixed-build")] if mapped else []
                program = self.build(folder, options + [f"-fdebug-prefix-map={old}={new}" for old, new in maps])
                header = os.path.join(folder, "greeting", "greeting.hpp")
                # Inlined: no symbol tells that the header's code is in the program.
                symbols = subprocess.run(["nm", "-C", "--defined-only", program], capture_output=True, text=True,
                                         check=True).stdout
                self.assertNotIn("greeting::", symbols)
                if mapped:
                    with open(program, "rb") as file:
                        self.assertFalse(folder.encode() in file.read(), "the program names its folder")
                tables = {source: {os.path.realpath(path) for path in held}
                          for source, held in notices.line_tables(program, maps).items()}
                self.assertIn(header, set().union(*tables.values()))
                if named:
                    calling, other = os.path.join(folder, "calling.cpp"), os.path.join(folder, "other.cpp")
                    self.assertEqual(set(tables), {calling, other})
                    self.assertIn(header, tables[calling])
                    self.assertNotIn(header, tables[other])
                else:
                    self.assertEqual(set(tables), {None})

    def test_a_program_without_line_tables_is_refused(self):
        with tempfile.TemporaryDirectory() as folder:
            program = self.build(folder, [])
            with self.assertRaisesRegex(notices.Failure, "no line tables"):
                notices.line_tables(program)


class SourceParagraphs(unittest.TestCase):
    def test_each_source_is_named_once_with_every_part_it_carries(self):
        copyright_file = notices.Copyright("2026 Us", "Apache-2.0")
        copyright_file.add_part("liba", ["2001 A"], "Expat", {"Expat": ["text"]}, ["src/a.cpp", "src/both.cpp"])
        copyright_file.add_part("libb", ["2002 B"], "BSD-3-clause", {"BSD-3-clause": ["text"]},
                                ["src/both.cpp", "src/odd name*.cpp"])
        found = notices.paragraphs(copyright_file.text("Product", "comment"))
        named = {}
        for paragraph in found[2:]:
            for pattern in " ".join(paragraph.get("files", [])).split():
                self.assertNotIn(pattern, named, "a source named in two paragraphs")
                named[pattern] = ([line.strip() for line in paragraph["copyright"]], paragraph["license"][0])
        self.assertEqual(found[1]["files"], ["*"])
        self.assertEqual(named, {
            "src/a.cpp": (["2026 Us", "2001 A"], "Apache-2.0 and Expat"),
            "src/both.cpp": (["2026 Us", "2001 A", "2002 B"], "Apache-2.0 and Expat and BSD-3-clause"),
            "src/odd?name\\*.cpp": (["2026 Us", "2002 B"], "Apache-2.0 and BSD-3-clause"),
        })
        # The pattern names the file it was written for.
        self.assertTrue(notices.files_pattern(r"src/odd?name\*.cpp").fullmatch("src/odd name*.cpp"))

    def test_a_part_no_source_carries_is_refused(self):
        copyright_file = notices.Copyright("2026 Us", "Apache-2.0")
        with self.assertRaisesRegex(notices.Failure, "no source of the program"):
            copyright_file.add_part("liba", ["2001 A"], "Expat", {}, [])


if __name__ == "__main__":
    unittest.main()
