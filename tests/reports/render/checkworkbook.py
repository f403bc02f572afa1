#!/usr/bin/env python3
"""Opens a delivered workbook with openpyxl and checks it against the data
fixture it was made from, and every formula cell's stored result against
the formula. Usage: checkworkbook.py WORKBOOK KIND key=value...
Exits 0 when every check holds; prints the failures otherwise."""
import re
import sys
import zipfile
from decimal import Decimal, ROUND_HALF_UP
import posixpath
import xml.etree.ElementTree as ET

import openpyxl

FAILURES = []


def check(condition, message):
    if not condition:
        FAILURES.append(message)


def equal(actual, expected, what):
    check(actual == expected, "%s: expected %r, got %r" % (what, expected, actual))


CT_NS = "{http://schemas.openxmlformats.org/package/2006/content-types}"
REL_NS = "{http://schemas.openxmlformats.org/package/2006/relationships}"


def entry_order_ok(names):
    """Directory walk order: in each folder first the subfolders (each
    followed at once by its content), then the files, by name ignoring case;
    "_rels/.rels" last."""
    expected_tail = ["[Content_Types].xml", "_rels/.rels"]
    equal(names[-2:], expected_tail, "last entries")
    body = names[:-2]
    files = [n for n in names if not n.endswith("/")]

    def walk(prefix):
        out = []
        children = set()
        for n in body:
            if n.startswith(prefix) and n != prefix:
                rest = n[len(prefix):]
                head = rest.split("/", 1)[0]
                children.add((head, "/" in rest))
        dirs = sorted({h for h, d in children if d}, key=str.lower)
        plain = sorted({h for h, d in children if not d}, key=str.lower)
        for d in dirs:
            out.append(prefix + d + "/")
            out.extend(walk(prefix + d + "/"))
        out.extend(prefix + f for f in plain)
        return out

    walked = walk("")
    walked = [n for n in walked if n != "[Content_Types].xml"]
    equal(body, walked, "entry order")


def check_package(path):
    with zipfile.ZipFile(path) as z:
        names = z.namelist()
        entry_order_ok(names)
        types = ET.fromstring(z.read("[Content_Types].xml"))
        defaults = {d.get("Extension").lower() for d in types.findall(CT_NS + "Default")}
        overrides = {o.get("PartName") for o in types.findall(CT_NS + "Override")}
        for name in names:
            if name.endswith("/"):
                continue
            ext = name.rsplit(".", 1)[-1].lower()
            check("/" + name in overrides or ext in defaults, "no content type for " + name)
        for o in overrides:
            check(o[1:] in names, "content type for missing part " + o)
        for name in names:
            if not name.endswith(".rels"):
                continue
            folder = posixpath.dirname(posixpath.dirname(name))
            rels = ET.fromstring(z.read(name))
            for rel in rels.findall(REL_NS + "Relationship"):
                if rel.get("TargetMode") == "External":
                    continue
                target = posixpath.normpath(posixpath.join(folder, rel.get("Target")))
                check(target in names, "%s names missing %s" % (name, target))
                check(not rel.get("Target").endswith("/"), "%s names a folder" % name)
    return names


class Value(float):
    """A number as a formula sees it; a division by zero gives NaN instead
    of stopping the evaluation, as IF picks its branch only afterwards."""

    def __truediv__(self, other):
        return Value(float("nan")) if float(other) == 0 else Value(float(self) / float(other))

    def __rtruediv__(self, other):
        return Value(float("nan")) if float(self) == 0 else Value(float(other) / float(self))


def cell_number(value):
    return Value(value) if isinstance(value, (int, float)) and not isinstance(value, bool) else Value(0)


def evaluate(formula, sheet):
    """Evaluates the few functions the templates write over the stored
    values of the sheet: SUM, AVERAGE, ROUND, IF, HYPERLINK, + - * /."""

    def cells(first, last):
        return [c.value for row in sheet[first:last] for c in row]

    def SUM(values):
        return Value(sum(v for v in values if isinstance(v, (int, float))))

    def AVERAGE(values):
        numbers = [v for v in values if isinstance(v, (int, float))]
        return Value(sum(numbers) / len(numbers)) if numbers else Value(float("nan"))

    def ROUND(x, digits):
        exact = Decimal(repr(float(x))).quantize(Decimal(1).scaleb(-int(digits)), rounding=ROUND_HALF_UP)
        return Value(float(exact))

    def IF(condition, yes, no):
        return yes if condition else no

    def HYPERLINK(target, shown):
        return shown

    text = formula.lstrip("=")
    strings = []
    text = re.sub(r'"((?:[^"]|"")*)"',
                  lambda m: strings.append(m.group(1).replace('""', '"')) or "S[%d]" % (len(strings) - 1), text)
    text = re.sub(r"\b([A-Z]{1,3}[0-9]+):([A-Z]{1,3}[0-9]+)\b", r'cells("\1", "\2")', text)
    text = re.sub(r'(?<![A-Za-z"])\b([A-Z]{1,3}[0-9]+)\b(?!")', r'C("\1")', text)
    text = re.sub(r"(?<![<>=!])=(?!=)", "==", text)
    scope = {"cells": cells, "SUM": SUM, "AVERAGE": AVERAGE, "ROUND": ROUND, "IF": IF,
             "HYPERLINK": HYPERLINK, "S": strings, "C": lambda ref: cell_number(sheet[ref].value)}
    return eval(text, scope)


def same(stored, expected):
    if isinstance(expected, str) or isinstance(stored, str):
        return stored == expected
    if stored is None or expected != expected:
        return False
    return abs(stored - expected) <= 1e-9 * max(1.0, abs(expected))


def check_stored_results(path, args):
    """Every formula cell carries the result the formula gives as its stored
    value, so a program that does not recalculate shows the same numbers;
    "stored:SHEET!CELL=NUMBER" arguments name results computed beforehand."""
    formulas = openpyxl.load_workbook(path)
    stored = openpyxl.load_workbook(path, data_only=True)
    for ws in formulas.worksheets:
        values = stored[ws.title]
        for row in ws.iter_rows():
            for cell in row:
                if cell.data_type != "f":
                    continue
                result = values[cell.coordinate].value
                computed = evaluate(cell.value, values)
                check(same(result, computed), "%s!%s %s: stored %r, the formula gives %r"
                      % (ws.title, cell.coordinate, cell.value, result, computed))
                check(isinstance(result, str) == isinstance(computed, str),
                      "%s!%s: stored result of the wrong type %r" % (ws.title, cell.coordinate, result))
    for key, expected in args.items():
        if not key.startswith("stored:"):
            continue
        sheet_name, ref = key[len("stored:"):].rsplit("!", 1)
        result = stored[sheet_name][ref].value
        check(same(result, float(expected)), "%s!%s: stored %r, expected %s" % (sheet_name, ref, result, expected))


def main():
    path, kind = sys.argv[1], sys.argv[2]
    args = dict(a.split("=", 1) for a in sys.argv[3:])
    args["path"] = path
    names = check_package(path)
    wb = openpyxl.load_workbook(path)
    # "stored" checks the stored results alone, for data of any shape.
    if kind != "stored":
        module = __import__("check_" + kind)
        module.run(wb, names, args, check, equal)
    check_stored_results(path, args)
    if FAILURES:
        print("\n".join(FAILURES))
        sys.exit(1)


if __name__ == "__main__":
    sys.path.insert(0, posixpath.dirname(posixpath.abspath(__file__)))
    main()
