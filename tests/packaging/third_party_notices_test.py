#!/usr/bin/env python3
"""packaging/third-party-notices.py's reading of a program's line tables and its copyright paragraphs
of the sources:

  CXX=COMPILER third_party_notices_test.py

A header's inline functions and templates, once inlined, leave no symbol in the program: its line
tables still give their code, to the source compiled with them, whatever the tables' form (the
build's -g1 -gsplit-dwarf, with its folders by fixed names, -g1 alone, DWARF 4). A macro leaves
neither: the headers that define those a file expands are found from its text and the headers it
includes. The headers of the C and C++ libraries and of the compiler are told apart by their Debian
packages. The copyright file names each source in one paragraph, with the holders of every part its
code carries.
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


# A library's headers, in its include folder "include": a cast macro that expands another header's
# macro, a header whose inline function expands it (its code in a program is that macro's), and a
# header whose macro has the name of a function that a source which does not include it calls.
LIBRARY = {
    "include/glue/outer.h": '#include "inner.h"\n#include <glue/named.h>\n'
                            "#define OUTER_CAST(object, type) INNER_CHECK((object), type)\n",
    "include/glue/inner.h": "#define INNER_CHECK(value, type) \\\n    ((type*) check_instance(value))\n",
    # A macro named as the parameters of the two above: a parameter is no macro.
    "include/glue/named.h": "#define type(x) (x)\n",
    "include/glue/declares.h": "#include <glue/outer.h>\nstatic inline int* as_int(void* p) { return OUTER_CAST(p, int); }\n",
    "include/glue/unseen.h": "#define helper(x) (x)\n",
}
SOURCES = {
    "src/helping.c": "#include <glue/unseen.h>\nint h(void) { return helper(2); }\n",
    "src/casting.c": "#include <glue/outer.h>\nint helper(int x);\nint f(void* p) { return *OUTER_CAST(p, int) + helper(1); }\n",
    "src/plain.c": "#include <glue/outer.h>\n/* OUTER_CAST(p, int) in a comment */ int g(int x) { return x; }\n",
}


class MacroExpansion(unittest.TestCase):
    def test_the_headers_whose_macros_a_file_expands(self):
        with tempfile.TemporaryDirectory() as folder:
            folder = os.path.realpath(folder)
            for name, text in {**LIBRARY, **SOURCES}.items():
                os.makedirs(os.path.dirname(os.path.join(folder, name)), exist_ok=True)
                with open(os.path.join(folder, name), "w", encoding="utf-8") as file:
                    file.write(text)
            macros = notices.Macros([os.path.join(folder, "include"), os.path.join(folder, "absent")])
            glue = os.path.join(folder, "include", "glue")
            cases = [  # the file, the headers whose macros it expands
                ("src/helping.c", {"unseen.h"}),
                ("src/casting.c", {"outer.h", "inner.h"}),
                ("src/plain.c", set()),
                ("include/glue/declares.h", {"outer.h", "inner.h"}),
            ]
            for name, expected in cases:
                with self.subTest(name=name):
                    self.assertEqual(macros.expanded(os.path.join(folder, name)),
                                     {os.path.join(glue, header) for header in expected})


class RuntimePackages(unittest.TestCase):
    def test_the_c_and_cpp_libraries_and_the_compiler_are_told_apart(self):
        # The headers a C++ program includes first: the C++ library's <vector>, the C library's
        # <stdio.h>, the kernel's <linux/stat.h> that the C library's headers include, and GTK's.
        listed = subprocess.run([CXX, "-x", "c++", "-E", "-H", "-o", os.devnull, "-"], input="#include <vector>\n",
                                capture_output=True, text=True, check=True).stderr
        vector = next(line.split()[1] for line in listed.splitlines() if line.endswith("/vector"))
        headers = {"C++": vector, "C": "/usr/include/stdio.h", "kernel": "/usr/include/linux/stat.h",
                   "GTK": "/usr/include/gtk-3.0/gtk/gtknativedialog.h"}
        packages = notices.debian_packages(headers.values())
        self.assertEqual(set(packages), set(headers.values()))
        runtime = notices.runtime_packages(set(packages.values()))
        self.assertEqual({what for what, header in headers.items() if packages[header] in runtime}, {"C++", "C", "kernel"})


class SourceParagraphs(unittest.TestCase):
    def test_each_source_is_named_once_with_every_part_it_carries(self):
        copyright_file = notices.Copyright("2026 Us", "Apache-2.0")
        copyright_file.add_part("liba", ["2001 A"], "Expat", {"Expat": ["text"]}, ["src/a.cpp", "src/both.cpp"])
        copyright_file.add_part("libb", ["2002 B"], "BSD-3-clause", {"BSD-3-clause": ["text"]},
                                ["src/both.cpp", "src/odd name*.cpp"])
        # A licence two parts name is named once.
        copyright_file.add_part("libc", ["2003 C"], "Expat and MIT", {"MIT": ["text"]}, ["src/a.cpp"])
        found = notices.paragraphs(copyright_file.text("Product", "comment"))
        named = {}
        for paragraph in found[2:]:
            for pattern in " ".join(paragraph.get("files", [])).split():
                self.assertNotIn(pattern, named, "a source named in two paragraphs")
                named[pattern] = ([line.strip() for line in paragraph["copyright"]], paragraph["license"][0])
        self.assertEqual(found[1]["files"], ["*"])
        self.assertEqual(named, {
            "src/a.cpp": (["2026 Us", "2001 A", "2003 C"], "Apache-2.0 and Expat and MIT"),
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
