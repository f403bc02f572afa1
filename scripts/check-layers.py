#!/usr/bin/env python3
"""Fails when a file under src/ depends on a folder above its own.

A dependency is an include as the preprocessor reads it (comments, line
continuations and digraphs included, the path resolved through "..", links
and the generated headers of forms), a header a form makes its generated
header include, a link into a higher folder, and a forward declaration of a
class that a higher folder defines. An include through a macro is refused:
nobody can tell where it leads without the build.

The order of the folders is declared in layers.txt beside this script.
Usage: check-layers.py [source root] [layers file]
"""
import bisect
import html
import os
import re
import sys
import xml.etree.ElementTree as ElementTree

HERE = os.path.dirname(os.path.abspath(__file__))
# Files the C preprocessor never reads; every other file is read as source.
NOT_SOURCE_NAMES = ('CMakeLists.txt',)
NOT_SOURCE_SUFFIXES = ('.cmake',)
FORM_SUFFIX = '.ui'

DIRECTIVE = re.compile(r'^[ \t\f\v]*(?:#|%:)[ \t\f\v]*(include_next|include|import)\b[ \t\f\v]*(.*)$')
GENERATED_FORM_HEADER = re.compile(r'^ui_(.+)\.h$')
# "class Name;" alone, not "enum class Name;" nor "friend class Name;".
FORWARD_DECLARATION = re.compile(r'(?<![\w:])(enum\s+|friend\s+)?(?:class|struct|union)\s+(\w+)\s*;')
DEFINITION = re.compile(r'(?<![\w:])(enum\s+)?(?:class|struct|union)\s+(?:\w+\s+)*?(\w+)\s*(?:final\s*)?(?::(?!:)|\{)')
UI_NAMESPACE = re.compile(r'\bnamespace\s+Ui\s*\{([^{}]*)\}')
FORM_HEADER = re.compile(r'<(header|include)\b[^>]*(?<!/)>\s*([^<]*?)\s*</\1>')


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
                if len(parts) == 3 and parts[1] == 'class':
                    parts = [parts[0], f'class {parts[2]}']
                if len(parts) != 2 or not sep or not why.strip():
                    sys.exit(f'{path}:{number}: expected "allow <file> <include> -- <why>" '
                             f'or "allow <file> class <name> -- <why>"')
                allowed[(parts[0], parts[1])] = why.strip()
                continue
            if line in order:
                sys.exit(f'{path}:{number}: {line} is listed twice')
            order.append(line)
    return order, allowed


SPLICE = re.compile(r'\\\r?\n')
# Comments, raw strings, strings and character literals, in the order the
# preprocessor finds them; a quote right after a digit or a letter is a digit
# separator or part of a prefix, not the start of a literal.
TOKEN = re.compile(r'''//[^\n]*|/\*.*?(?:\*/|\Z)|(?<!\w)(?:u8|u|U|L)?R"([^()\\\s]{0,16})\(.*?(?:\)\1"|\Z)'''
                   r'''|"(?:\\.|[^"\\\n])*"?|(?<!\w)'(?:\\.|[^'\\\n])*'?''', re.S)


class Preprocessed:
    """A file's text with line continuations joined and each comment turned
    into one blank, as the preprocessor sees it; line() gives the physical
    line of a position in it."""

    def __init__(self, text):
        pieces = SPLICE.split(text)
        spliced = ''.join(pieces)
        self._splices, at = [], 0
        for piece in pieces[:-1]:
            at += len(piece)
            self._splices.append(at)
        self._newlines = [m.start() for m in re.finditer('\n', spliced)]
        out, self._anchors, self._anchor_sources = [], [0], [0]
        length, last = 0, 0
        for match in TOKEN.finditer(spliced):
            token = match.group(0)
            if token.startswith('//'):
                replacement = ''
            elif token.startswith('/*'):
                replacement = ' '
            elif match.group(1) is not None:
                # A raw string's lines are no directives.
                replacement = token.replace('\n', ' ')
            else:
                continue
            out.append(spliced[last:match.start()])
            length += match.start() - last
            out.append(replacement)
            length += len(replacement)
            last = match.end()
            self._anchors.append(length)
            self._anchor_sources.append(match.end())
        out.append(spliced[last:])
        self.text = ''.join(out)

    def line(self, position):
        anchor = bisect.bisect_right(self._anchors, position) - 1
        source = self._anchor_sources[anchor] + (position - self._anchors[anchor])
        # A position inside a dropped comment counts from the comment's start.
        return (1 + bisect.bisect_left(self._newlines, source)
                + bisect.bisect_right(self._splices, source))

    def lines(self):
        """(position, text) of each line."""
        start = 0
        for end in [m.start() for m in re.finditer('\n', self.text)] + [len(self.text)]:
            if end > start:
                yield start, self.text[start:end]
            start = end + 1


class Tree:
    """What the check knows about the source tree."""

    def __init__(self, source_root, rank):
        self.root = source_root
        self.real_root = os.path.realpath(source_root)
        self.rank = rank
        self.forms = {}          # form file name -> real paths
        self.defined = {}        # class name -> folders that define it

    def folder_of(self, path):
        """The src/ folder holding path (links resolved), or None."""
        relative = os.path.relpath(os.path.realpath(path), self.real_root)
        if relative.startswith('..'):
            return None
        first = relative.split(os.sep, 1)[0]
        return first if first in self.rank else None

    def resolve(self, including_dir, target, quoted):
        """The folder an include names, or None for a system or local header."""
        candidates = [os.path.join(including_dir, target)] if quoted else []
        candidates.append(os.path.join(self.root, target))
        for candidate in candidates:
            if os.path.isfile(candidate):
                return self.folder_of(candidate)
        generated = GENERATED_FORM_HEADER.match(os.path.basename(target))
        if generated:
            folder = self.form_folder(including_dir, generated.group(1) + FORM_SUFFIX)
            if folder:
                return folder
        normalized = os.path.normpath(target)
        if quoted and (target.startswith('.') or normalized.startswith('..')):
            lexical = os.path.normpath(os.path.join(including_dir, target))
        else:
            lexical = os.path.join(self.root, normalized)
        relative = os.path.relpath(lexical, self.root)
        if relative.startswith('..') or os.sep not in relative:
            return None
        first = relative.split(os.sep, 1)[0]
        return first if first in self.rank else None

    def form_folder(self, including_dir, form_name):
        """The folder of the form a generated header comes from: the one
        beside the including file, else the highest of that name."""
        paths = self.forms.get(form_name, [])
        beside = os.path.join(os.path.realpath(including_dir), form_name)
        if beside in paths:
            return self.folder_of(beside)
        folders = [self.folder_of(path) for path in paths]
        folders = [folder for folder in folders if folder]
        return max(folders, key=self.rank.get) if folders else None


def walk(source_root, rank, layers_name, problems):
    """(folder, path) of every file, and of every link to a folder, under
    the listed folders."""
    files = []
    for folder in sorted(os.listdir(source_root)):
        if not os.path.isdir(os.path.join(source_root, folder)):
            continue
        if folder not in rank:
            problems.append(f'src/{folder}/: folder missing from {layers_name}')
            continue
        for directory, subfolders, names in os.walk(os.path.join(source_root, folder)):
            subfolders.sort()
            for name in sorted(names) + [s for s in subfolders if os.path.islink(os.path.join(directory, s))]:
                files.append((folder, os.path.join(directory, name)))
    return files


def source_files(tree, files, problems, allowed, used):
    """The files to read, each with the folder it counts for."""
    readable = []
    for folder, path in files:
        relative_file = os.path.relpath(path, tree.root)
        if os.path.islink(path):
            real = os.path.realpath(path)
            target_folder = tree.folder_of(real)
            if target_folder and tree.rank[target_folder] > tree.rank[folder]:
                shown = os.path.relpath(real, tree.real_root)
                if not exempt(allowed, used, relative_file, shown):
                    problems.append(f'src/{relative_file}: links to {shown}: '
                                    f'{target_folder}/ is above {folder}/')
                continue
            if target_folder or os.path.isdir(path):
                continue   # read where it lives
        readable.append((folder, path, relative_file))
    return readable


def exempt(allowed, used, relative_file, what):
    if (relative_file, what) in allowed:
        used.add((relative_file, what))
        return True
    return False


def read_text(path):
    with open(path, 'rb') as f:
        data = f.read()
    if b'\0' in data:
        return None
    return data.decode('utf-8', errors='replace')


def form_class(text):
    try:
        root = ElementTree.fromstring(text)
    except ElementTree.ParseError:
        return None
    element = root.find('class')
    return element.text.strip() if element is not None and element.text else None


def learn(tree, readable):
    """Every form and every class definition, by name."""
    texts = {}
    for folder, path, _ in readable:
        text = read_text(path)
        if text is None:
            continue
        name = os.path.basename(path)
        if name.endswith(FORM_SUFFIX):
            tree.forms.setdefault(name, []).append(os.path.realpath(path))
            generated = form_class(text)
            if generated:
                tree.defined.setdefault('Ui_' + generated, set()).add(folder)
                tree.defined.setdefault('Ui::' + generated, set()).add(folder)
            texts[path] = text
            continue
        if name in NOT_SOURCE_NAMES or name.endswith(NOT_SOURCE_SUFFIXES):
            continue
        code = Preprocessed(text)
        texts[path] = code
        for match in DEFINITION.finditer(code.text):
            if not match.group(1):
                tree.defined.setdefault(match.group(2), set()).add(folder)
    return texts


def include_problem(tree, folder, path, relative_file, number, target, quoted, allowed, used):
    other = tree.resolve(os.path.dirname(path), target, quoted)
    if other is None or tree.rank[other] <= tree.rank[folder]:
        return None
    if exempt(allowed, used, relative_file, target):
        return None
    return f'src/{relative_file}:{number}: includes "{target}": {other}/ is above {folder}/'


def check_source(tree, folder, path, relative_file, code, allowed, used):
    problems = []
    for start, line in code.lines():
        directive = DIRECTIVE.match(line)
        if not directive:
            continue
        number = code.line(start)
        rest = directive.group(2).strip()
        close = {'"': '"', '<': '>'}.get(rest[:1])
        end = rest.find(close, 1) if close else -1
        if end < 0:
            problems.append(f'src/{relative_file}:{number}: #{directive.group(1)} {rest}: an include '
                            f'through a macro, which this check cannot follow; name the header')
            continue
        problem = include_problem(tree, folder, path, relative_file, number, rest[1:end], close == '"',
                                  allowed, used)
        if problem:
            problems.append(problem)

    ui_spans = [(m.start(1), m.end(1)) for m in UI_NAMESPACE.finditer(code.text)]
    for match in FORWARD_DECLARATION.finditer(code.text):
        if match.group(1):
            continue
        name = match.group(2)
        if any(start <= match.start() < end for start, end in ui_spans):
            name = 'Ui::' + name
        owners = tree.defined.get(name)
        if not owners or any(tree.rank[owner] <= tree.rank[folder] for owner in owners):
            continue
        owner = min(owners, key=tree.rank.get)
        if exempt(allowed, used, relative_file, f'class {name}'):
            continue
        problems.append(f'src/{relative_file}:{code.line(match.start())}: declares class {name}, '
                        f'which {owner}/ defines: {owner}/ is above {folder}/')
    return problems


def check_form(tree, folder, path, relative_file, text, allowed, used):
    """A form's custom widget headers and extra includes become includes of
    its generated header."""
    problems = []
    for match in FORM_HEADER.finditer(text):
        target = html.unescape(match.group(2))
        if not target:
            continue
        number = text.count('\n', 0, match.start()) + 1
        global_header = re.search(r'\b(?:global\s*=\s*"true"|location\s*=\s*"global")', match.group(0))
        problem = include_problem(tree, folder, path, relative_file, number, target, not global_header,
                                  allowed, used)
        if problem:
            problems.append(problem)
    return problems


def check(source_root, layers_path):
    order, allowed = read_layers(layers_path)
    rank = {name: index for index, name in enumerate(order)}
    problems, used = [], set()
    tree = Tree(source_root, rank)
    files = walk(source_root, rank, os.path.basename(layers_path), problems)
    readable = source_files(tree, files, problems, allowed, used)
    texts = learn(tree, readable)
    for folder, path, relative_file in readable:
        text = texts.get(path)
        if text is None:
            continue
        if isinstance(text, str):
            problems += check_form(tree, folder, path, relative_file, text, allowed, used)
        else:
            problems += check_source(tree, folder, path, relative_file, text, allowed, used)
    for stale in sorted(set(allowed) - used):
        problems.append(f'{os.path.basename(layers_path)}: exception no longer needed: {stale[0]} {stale[1]}')
    return problems


def main():
    source_root = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.join(HERE, '..', 'src')
    layers_path = sys.argv[2] if len(sys.argv) > 2 else os.path.join(HERE, 'layers.txt')
    problems = check(os.path.normpath(source_root), layers_path)
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        print(f'layering check: {len(problems)} dependencies point up', file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
