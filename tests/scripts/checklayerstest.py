#!/usr/bin/env python3
"""The layering check: passes on the project, fails on an include that points up."""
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

    def __init__(self, layers, files):
        self._dir = tempfile.TemporaryDirectory()
        self.src = os.path.join(self._dir.name, 'src')
        for path, text in files.items():
            full = os.path.join(self.src, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, 'w', encoding='utf-8') as f:
                f.write(text)
        self.layers = os.path.join(self._dir.name, 'layers.txt')
        with open(self.layers, 'w', encoding='utf-8') as f:
            f.write(layers)

    def check(self):
        return run_check(self.src, self.layers)

    def close(self):
        self._dir.cleanup()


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
