#!/usr/bin/env python3
"""The layering check: passes on the project, fails on a dependency that points up."""
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
CHECK = os.path.join(ROOT, 'scripts', 'check-layers.py')


def run_check(*args):
    return subprocess.run([sys.executable, CHECK, *args], capture_output=True, text=True)


class Tree:
    """A small source tree with its own list of layers, bottom first."""

    def __init__(self, layers, files, links=None):
        self._dir = tempfile.TemporaryDirectory()
        self.src = os.path.join(self._dir.name, 'src')
        for path, text in files.items():
            full = os.path.join(self.src, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, 'w', encoding='utf-8') as f:
                f.write(text)
        for path, target in (links or {}).items():
            os.symlink(target, os.path.join(self.src, path))
        self.layers = os.path.join(self._dir.name, 'layers.txt')
        with open(self.layers, 'w', encoding='utf-8') as f:
            f.write(layers)

    def check(self):
        return run_check(self.src, self.layers)

    def close(self):
        self._dir.cleanup()


def check_tree(layers, files, links=None):
    tree = Tree(layers, files, links)
    try:
        return tree.check()
    finally:
        tree.close()


LOW_AND_HIGH = {'low/low.h': '#pragma once\n', 'high/high.h': '#pragma once\n#include "low/low.h"\n'}
HIGH_FORM = ('<?xml version="1.0" encoding="UTF-8"?>\n<ui version="4.0">\n <class>HighForm</class>\n'
             ' <widget class="QDialog" name="HighForm"/>\n</ui>\n')


class CheckLayersTest(unittest.TestCase):
    def test_the_project_passes(self):
        result = run_check()
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_includes_pointing_up_fail_with_file_and_line(self):
        base = {'low/low.h': '#pragma once\n', 'high/high.h': '#pragma once\n#include "low/low.h"\n'}
        cases = [
            ('quoted', '#include "high/high.h"\n', 'src/low/user.cpp:2: includes "high/high.h"'),
            ('angled', '#include <high/high.h>\n', 'src/low/user.cpp:2: includes "high/high.h"'),
            ('relative', '#include "../high/high.h"\n', 'src/low/user.cpp:2: includes "../high/high.h"'),
            ('spaced', '#  include "high/high.h"\n', 'src/low/user.cpp:2: includes "high/high.h"'),
        ]
        for name, line, expected in cases:
            with self.subTest(name):
                tree = Tree('low\nhigh\n', {**base, 'low/user.cpp': '#include "low/low.h"\n' + line})
                try:
                    result = tree.check()
                finally:
                    tree.close()
                self.assertEqual(result.returncode, 1)
                self.assertIn(expected, result.stderr)
                self.assertIn('high/ is above low/', result.stderr)

    def test_includes_the_preprocessor_sees_fail(self):
        cases = [
            ('comment before the path', {'low/user.cpp': '#include /* upward */ "high/high.h"\n'},
             'src/low/user.cpp:1: includes "high/high.h"'),
            ('comment over two lines', {'low/user.cpp': '\n#include /* one\ntwo */ <high/high.h>\n'},
             'src/low/user.cpp:2: includes "high/high.h"'),
            ('continued path', {'low/user.cpp': '#include \\\n    "high/high.h"\n'},
             'src/low/user.cpp:1: includes "high/high.h"'),
            ('continued directive', {'low/user.cpp': '#inc\\\nlude "high/high.h"\n'},
             'src/low/user.cpp:1: includes "high/high.h"'),
            ('digraph', {'low/user.cpp': '%:include "high/high.h"\n'}, 'src/low/user.cpp:1: includes "high/high.h"'),
            ('digraph with blanks', {'low/user.cpp': '  %:  include "high/high.h"\n'},
             'src/low/user.cpp:1: includes "high/high.h"'),
            ('through its own folder', {'low/user.cpp': '#include "low/../high/high.h"\n'},
             'src/low/user.cpp:1: includes "low/../high/high.h"'),
            ('through a missing folder', {'low/user.cpp': '#include "nowhere/../high/missing.h"\n'},
             'src/low/user.cpp:1: includes "nowhere/../high/missing.h"'),
            ('an .inc file', {'low/part.inc': '#include "high/high.h"\n'},
             'src/low/part.inc:1: includes "high/high.h"'),
            ('a file without suffix', {'low/part': '#include "high/high.h"\n'},
             'src/low/part:1: includes "high/high.h"'),
            ('include_next', {'low/user.cpp': '#include_next <high/high.h>\n'},
             'src/low/user.cpp:1: includes "high/high.h"'),
            ('a generated form header', {'high/highform.ui': HIGH_FORM, 'low/user.cpp': '#include "ui_highform.h"\n'},
             'src/low/user.cpp:1: includes "ui_highform.h"'),
            ('a promoted widget in a form',
             {'low/lowform.ui': '<ui version="4.0">\n <class>LowForm</class>\n <customwidgets>\n  <customwidget>\n'
                                '   <class>HighWidget</class>\n   <extends>QWidget</extends>\n'
                                '   <header>high/high.h</header>\n  </customwidget>\n </customwidgets>\n</ui>\n'},
             'src/low/lowform.ui:7: includes "high/high.h"'),
            ('an extra include in a form',
             {'low/lowform.ui': '<ui version="4.0">\n <class>LowForm</class>\n <includes>\n'
                                '  <include location="global">high/high.h</include>\n </includes>\n</ui>\n'},
             'src/low/lowform.ui:4: includes "high/high.h"'),
        ]
        for name, files, expected in cases:
            with self.subTest(name):
                result = check_tree('low\nhigh\n', {**LOW_AND_HIGH, **files})
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertIn(expected, result.stderr)
                self.assertIn('high/ is above low/', result.stderr)

    def test_an_include_through_a_macro_is_refused(self):
        for name, text in [('object-like', '#define HIGH "high/high.h"\n#include HIGH\n'),
                           ('function-like', '#define HEADER(x) #x\n#include HEADER(low/low.h)\n')]:
            with self.subTest(name):
                result = check_tree('low\nhigh\n', {**LOW_AND_HIGH, 'low/user.cpp': text})
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertIn('src/low/user.cpp:2: #include', result.stderr)
                self.assertIn('macro', result.stderr)

    def test_links_into_a_higher_folder_fail(self):
        cases = [
            ('a linked file', {'low/link.h': '../high/high.h'}, '#include "low/link.h"\n',
             ['src/low/link.h: links to high/high.h', 'src/low/user.cpp:1: includes "low/link.h"']),
            ('a linked folder', {'low/up': '../high'}, '#include "low/up/high.h"\n',
             ['src/low/up: links to high', 'src/low/user.cpp:1: includes "low/up/high.h"']),
        ]
        for name, links, text, expected in cases:
            with self.subTest(name):
                result = check_tree('low\nhigh\n', {**LOW_AND_HIGH, 'low/user.cpp': text}, links)
                self.assertEqual(result.returncode, 1, result.stderr)
                for line in expected:
                    self.assertIn(line, result.stderr)

    def test_forward_declarations_of_higher_classes_fail(self):
        files = {**LOW_AND_HIGH,
                 'high/highthing.h': '#pragma once\nclass HighThing final : public QObject\n{\n};\n',
                 'high/highform.ui': HIGH_FORM}
        cases = [
            ('class', 'class HighThing;\n', 'src/low/user.h:2: declares class HighThing'),
            ('struct', 'struct HighThing;\n', 'src/low/user.h:2: declares class HighThing'),
            ('inside a namespace', 'namespace Tallyo {\nclass HighThing;\n}\n',
             'src/low/user.h:3: declares class HighThing'),
            ('a higher form', 'namespace Ui {\nclass HighForm;\n}\n', 'src/low/user.h:3: declares class Ui::HighForm'),
            ('a higher form\'s class', 'class Ui_HighForm;\n', 'src/low/user.h:2: declares class Ui_HighForm'),
        ]
        for name, text, expected in cases:
            with self.subTest(name):
                result = check_tree('low\nhigh\n', {**files, 'low/user.h': '#pragma once\n' + text})
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertIn(expected, result.stderr)
                self.assertIn('high/ is above low/', result.stderr)

        listed = 'low\nhigh\nallow low/user.h class HighThing -- the interface names it\n'
        result = check_tree(listed, {**files, 'low/user.h': 'class HighThing;\n'})
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_what_only_looks_like_a_dependency_passes(self):
        files = {**LOW_AND_HIGH,
                 'high/highthing.h': '#pragma once\nclass HighThing\n{\n};\n',
                 'low/lowthing.h': '#pragma once\nclass LowThing;\nclass QWidget;\nclass LowThing {};\n',
                 'low/user.cpp': ('// #include "high/high.h"\n/* class HighThing; */\n'
                                  'const char *text = "#include \\"high/high.h\\"";\n'
                                  'const char *raw = R"(\n#include "high/high.h"\n)";\n'
                                  'int million = 1\'000\'000;\n'
                                  'class LowUser { friend class HighThing; };\n'
                                  'enum class HighThing : int;\n'),
                 'low/build.cmake': '# include the high folder\n',
                 'low/CMakeLists.txt': '# include "high/high.h"\n',
                 'high/user.h': '#pragma once\nclass LowThing;\nnamespace Ui {\nclass HighForm;\n}\n',
                 'high/highform.ui': HIGH_FORM,
                 'high/high.cpp': '#include "ui_highform.h"\n'}
        result = check_tree('low\nhigh\n', files, {'high/lowlink.h': '../low/low.h'})
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_downward_local_and_system_includes_pass(self):
        tree = Tree('low\nhigh\n', {
            'low/low.h': '#pragma once\n#include <QString>\n#include <boost/thread.hpp>\n#include "sibling.h"\n',
            'low/sibling.h': '#pragma once\n',
            'high/high.cpp': '#include "low/low.h"\n#include "high/high.h"\n#include "ui_high.h"\n',
            'high/high.h': '#pragma once\n',
        })
        try:
            result = tree.check()
        finally:
            tree.close()
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_exceptions_must_give_a_reason_and_still_be_needed(self):
        files = {'low/user.cpp': '#include "high/high.h"\n', 'high/high.h': '#pragma once\n'}
        cases = [
            ('listed with a reason', 'allow low/user.cpp high/high.h -- generated header\n', 0, ''),
            ('without a reason', 'allow low/user.cpp high/high.h\n', 1, 'expected "allow'),
            ('no longer needed', 'allow low/other.cpp high/high.h -- gone\n', 1, 'exception no longer needed'),
        ]
        for name, exception, code, message in cases:
            with self.subTest(name):
                tree = Tree('low\nhigh\n' + exception, files)
                try:
                    result = tree.check()
                finally:
                    tree.close()
                self.assertEqual(result.returncode, code, result.stderr)
                self.assertIn(message, result.stderr)

    def test_a_folder_missing_from_the_list_fails(self):
        tree = Tree('low\n', {'low/low.h': '#pragma once\n', 'extra/extra.h': '#pragma once\n'})
        try:
            result = tree.check()
        finally:
            tree.close()
        self.assertEqual(result.returncode, 1)
        self.assertIn('src/extra/: folder missing', result.stderr)


if __name__ == '__main__':
    unittest.main()
