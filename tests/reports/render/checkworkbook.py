#!/usr/bin/env python3
"""Opens a delivered workbook with openpyxl and checks it against the data
fixture it was made from. Usage: checkworkbook.py WORKBOOK KIND key=value...
Exits 0 when every check holds; prints the failures otherwise."""
import sys
import zipfile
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


def main():
    path, kind = sys.argv[1], sys.argv[2]
    args = dict(a.split("=", 1) for a in sys.argv[3:])
    args["path"] = path
    names = check_package(path)
    wb = openpyxl.load_workbook(path)
    module = __import__("check_" + kind)
    module.run(wb, names, args, check, equal)
    if FAILURES:
        print("\n".join(FAILURES))
        sys.exit(1)


if __name__ == "__main__":
    sys.path.insert(0, posixpath.dirname(posixpath.abspath(__file__)))
    main()
