#!/usr/bin/env python3
"""packaging/third-party-notices.py's reading of a program's line tables:

  CXX=COMPILER third_party_notices_test.py

A header's inline functions and templates, once inlined, leave no symbol in the program: its line
tables still give their code, to the source compiled with them, whatever the tables' form (the
build's -g1 -gsplit-dwarf, -g1 alone, DWARF 4).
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


if __name__ == "__main__":
    unittest.main()
