#!/usr/bin/env python3
"""packaging/third-party-notices.py's reading of a program's line tables and its copyright paragraphs
of the sources:

  CXX=COMPILER third_party_notices_test.py

A header's inline functions and templates, once inlined, leave no symbol in the program: its line
tables still give their code, to the source compiled with them, whatever the tables' form (the
build's -g1 -gsplit-dwarf, -g1 alone, DWARF 4). The copyright file names each source in one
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
        program = os.path.join(folder, "program")
        subprocess.run([CXX, "-std=gnu++20", "-O2", *options, "-I", folder, os.path.join(folder, "calling.cpp"),
                        os.path.join(folder, "other.cpp"), "-o", program], check=True, cwd=folder)
        return program

    def test_inline_header_code_is_found_per_source(self):
        cases = [  # the compiler's options, whether the tables name their sources (DWARF 5)
            (["-g1", "-gsplit-dwarf"], True),
            (["-g1"], True),
            (["-g1", "-gdwarf-4"], False),
        ]
        for options, named in cases:
            with self.subTest(options=options), tempfile.TemporaryDirectory() as folder:
                folder = os.path.realpath(folder)
                program = self.build(folder, options)
                header = os.path.join(folder, "greeting", "greeting.hpp")
                # Inlined: no symbol tells that the header's code is in the program.
                symbols = subprocess.run(["nm", "-C", "--defined-only", program], capture_output=True, text=True,
                                         check=True).stdout
                self.assertNotIn("greeting::", symbols)
                tables = {source: {os.path.realpath(path) for path in held}
                          for source, held in notices.line_tables(program).items()}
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
