#!/usr/bin/env python3
"""Fails when a file under src/ includes a folder above its own.

The order of the folders is declared in layers.txt beside this script.
Usage: check-layers.py [source root]   (default: the project's src/)
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]')
SOURCE_SUFFIXES = ('.h', '.hpp', '.cpp', '.cc', '.c', '.ui.h')


def read_layers(path):
    order, allowed = [], {}
    with open(path, encoding='utf-8') as f:
        for number, raw in enumerate(f, 1):
            line = raw.split('#', 1)[0].strip()
            if not line:
                continue
            if line.startswith('allow '):
                body, sep, why = line[len('allow '):].partition('--')
                parts = body.split()
                if len(parts) != 2 or not sep or not why.strip():
                    sys.exit(f'{path}:{number}: expected "allow <file> <include> -- <why>"')
                allowed[(parts[0], parts[1])] = why.strip()
                continue
            if line in order:
                sys.exit(f'{path}:{number}: {line} is listed twice')
            order.append(line)
    return order, allowed


def included_folder(source_root, including_file, target, folders):
    """The src/ folder an include names, or None for a system or local header."""
    if target.startswith('.'):
        resolved = os.path.normpath(os.path.join(os.path.dirname(including_file), target))
        relative = os.path.relpath(resolved, source_root)
        if relative.startswith('..'):
            return None
        target = relative
    first = target.split('/', 1)[0]
    return first if '/' in target and first in folders else None


def check(source_root, layers_path):
    order, allowed = read_layers(layers_path)
    rank = {name: index for index, name in enumerate(order)}
    problems, used_exceptions = [], set()
    for folder in sorted(os.listdir(source_root)):
        if not os.path.isdir(os.path.join(source_root, folder)):
            continue
        if folder not in rank:
            problems.append(f'src/{folder}/: folder missing from {os.path.basename(layers_path)}')
            continue
        for directory, _, names in os.walk(os.path.join(source_root, folder)):
            for name in sorted(names):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(directory, name)
                relative_file = os.path.relpath(path, source_root)
                with open(path, encoding='utf-8', errors='replace') as f:
                    for number, line in enumerate(f, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        target = match.group(1)
                        other = included_folder(source_root, path, target, rank)
                        if other is None or rank[other] <= rank[folder]:
                            continue
                        if (relative_file, target) in allowed:
                            used_exceptions.add((relative_file, target))
                            continue
                        problems.append(f'src/{relative_file}:{number}: includes "{target}": '
                                        f'{other}/ is above {folder}/')
    for stale in sorted(set(allowed) - used_exceptions):
        problems.append(f'{os.path.basename(layers_path)}: exception no longer needed: {stale[0]} {stale[1]}')
    return problems


def main():
    source_root = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.join(HERE, '..', 'src')
    layers_path = sys.argv[2] if len(sys.argv) > 2 else os.path.join(HERE, 'layers.txt')
    problems = check(source_root, layers_path)
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        print(f'layering check: {len(problems)} include(s) point up', file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
