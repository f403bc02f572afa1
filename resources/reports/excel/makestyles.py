#!/usr/bin/env python3
"""Writes each report skeleton's xl/styles.xml from the cell-format tables
below. Run after changing a table; the generated files are committed.

A format is (font, fill, borders, number format, alignment):
  font   "V12", "V10b", "A10", "V12bu10" (underlined, theme colour 10),
         "V12bR" (bold red), "V10bup12" (bold underlined, palette 12)
  fill   None, "FBF5CF" (solid RGB), "t0", "t0-0.15" (theme 0 with tint)
  border letters out of "LRTB"
  alignment None, "l1" (left indent 1), "r", "r1", "c"
"""
import os
from xml.sax.saxutils import quoteattr

BUILTIN_FORMATS = {"General": 0, "0": 1, "0.00": 2, "0%": 9, "0.00%": 10, "m/d/yyyy": 14}

G = "General"
SESSION = {
    1: ("V16b", None, "", G, None), 2: ("A10", None, "", G, None), 4: ("V12", None, "", G, None),
    5: ("V10b", None, "", G, None), 6: ("V12", None, "", G, "l1"), 7: ("V10b", None, "", G, "r"),
    8: ("V10", None, "", G, None), 10: ("V10b", None, "R", G, "r"),
    11: ("V12b", "t0-0.15", "LRTB", G, "l1"), 12: ("V10b", "t0-0.15", "LTB", G, "c"),
    13: ("V10b", "t0-0.15", "TB", G, "c"), 14: ("V10b", "t0-0.15", "RTB", G, "c"),
    15: ("V12b", "t0-0.15", "LRTB", G, "c"), 16: ("V12b", "FBF5CF", "", G, "c"),
    17: ("V12", "FBF5CF", "", G, None), 18: ("V12b", "FBF5CF", "", G, "r1"),
    19: ("V12", "FBF5CF", "", G, "r"), 20: ("V12", "FBF5CF", "", G, "r1"),
    21: ("V12", "FBF5CF", "", G, "c"), 22: ("V12b", None, "", r"m/d/yy\ hh:mm\ AM/PM", "l1"),
    25: ("A10", None, "", G, None), 27: ("V12b", "t0-0.15", "LTB", G, "l1"),
    28: ("V12b", "t0-0.15", "TB", G, "l1"), 29: ("V12b", "t0-0.15", "RTB", G, "l1"),
    30: ("V12", "t0-0.05", "L", G, "l1"), 31: ("V12", "t0-0.05", "", G, "l1"),
    32: ("V12", "t0-0.05", "R", G, "l1"), 33: ("V12b", "t0-0.05", "L", G, "l1"),
    34: ("V12", "t0-0.05", "LB", G, "l1"), 35: ("V12", "t0-0.05", "B", G, "l1"),
    36: ("V12", "t0-0.05", "RB", G, "l1"), 38: ("V10bup12", "t0-0.15", "LRTB", G, "c"),
    39: ("V12", None, "LRTB", G, "l1"), 40: ("V12bR", None, "LRTB", G, "c"),
    41: ("V12", None, "LRTB", G, "c"), 44: ("V10b", "FBF5CF", "LRTB", "0.00", "c"),
    45: ("V10b", None, "LRTB", "0.00", "c"), 46: ("V10b", None, "LRTB", "0.00", "c"),
    47: ("V12b", "t0", "", G, "l1"), 48: ("V10b", None, "", G, "r"),
    49: ("V10b", None, "LRTB", r"[$-F400]h:mm:ss\ AM/PM", "c"),
    50: ("V10b", None, "LRTB", r"[$-F400]h:mm:ss\ AM/PM", "c"),
    51: ("V10b", "FBF5CF", "LRTB", "0%", "c"), 52: ("V10b", None, "LRTB", "0%", "c"),
    53: ("V12", None, "LRTB", "0.00", "l1"), 54: ("V12", "FBF5CF", "LRTB", "0.00", "c"),
    55: ("V12", None, "LRTB", "0.00", "c"), 56: ("V12bR", None, "LRTB", "0.00", "c"),
    58: ("V12", "FBF5CF", "", "0%", "c"), 59: ("V12", "FBF5CF", "", "0.00", "c"),
    65: ("V12b", "t0-0.25", "LTB", G, "c"), 66: ("V12b", "t0-0.25", "TB", G, "c"),
    67: ("V12b", "t0-0.25", "RTB", G, "c"),
}

STUDENT = {
    1: ("V16b", None, "", G, None), 2: ("V12", None, "", G, None), 3: ("V12", None, "", G, "l1"),
    6: ("V12", "FBF5CF", "", G, None), 7: ("V12", "FBF5CF", "", G, "l1"),
    8: ("V12", "FBF5CF", "", G, "c"), 9: ("V10", "FBF5CF", "", G, "r"),
    10: ("V12b", "t0-0.15", "LRTB", G, "l1"), 11: ("A10", None, "", G, None),
    15: ("V12", None, "", G, "l1"), 18: ("V12", "FAF4C5", "", G, "r1"),
    19: ("V12", "FAF4C5", "", G, "c"), 20: ("V12b", None, "", r"m/d/yy\ hh:mm\ AM/PM", "l1"),
    21: ("V12b", "FBF5CF", "", G, "r"), 22: ("V12b", "FBF5CF", "", G, "c"),
    23: ("V12", "FAF4C5", "", G, "r1"), 24: ("V12", "FAF4C5", "", G, "c"),
    25: ("V10b", "t0-0.15", "LRTB", G, "c"), 26: ("V12", None, "LR", G, "l1"),
    27: ("V12", "FBF5CF", "LR", "0%", "c"), 28: ("V10b", None, "T", G, "r"),
    29: ("V10b", None, "RT", G, "r"), 30: ("V10b", None, "R", G, "r"),
    31: ("V10b", None, "", G, "r"), 32: ("V10b", "FBF5CF", "LRB", "0.0%", "c"),
    33: ("V12", "t0", "", G, None), 34: ("V12", "t0", "", G, "l1"),
    35: ("V10b", "t0-0.15", "LRTB", "m/d/yyyy", "c"), 36: ("V10b", "FBF5CF", "LRTB", G, "c"),
    37: ("V12u10", None, "", G, "l1"), 38: ("V12", None, "L", G, "l1"),
    39: ("V10b", "FBF5CF", "LRB", "0%", "c"), 40: ("V12", "FBF5CF", "", "0.00", "c"),
    41: ("V12", None, "LR", "0.00", "c"), 42: ("V12", None, "", "0.00", "c"),
    43: ("V10b", "FBF5CF", "LRB", "0.00", "c"), 44: ("V10b", None, "LRB", "0.00", "c"),
    45: ("V10b", "FBF5CF", "LRTB", "0.00", "c"), 46: ("V10b", None, "LRTB", "0.00", "c"),
    47: ("V10b", None, "B", "0%", "c"), 48: ("V10b", None, "LRTB", "0%", "c"),
    50: ("V12bR", None, "LR", "0.00", "c"), 51: ("V10b", None, "LRB", "0.00", "c"),
    52: ("V10b", None, "LRTB", "0.00", "c"), 53: ("V12", None, "LRT", G, None),
    56: ("V12b", "t0-0.25", "LTB", G, "c"), 57: ("V12b", "t0-0.25", "TB", G, "c"),
    58: ("V12b", "t0-0.25", "RTB", G, "c"), 59: ("V12b", "FBF5CF", "", G, "c"),
    60: ("V12", "FBF5CF", "", G, "c"), 61: ("V12", "FBF5CF", "", G, "c"),
}

OVERALL = {
    1: ("V16b", None, "", G, None), 2: ("V12", None, "", G, "c"), 3: ("V12", None, "", G, None),
    4: ("V10b", None, "", G, "r"), 5: ("V10", None, "", G, None), 6: ("V12b", None, "", G, None),
    7: ("V12", None, "", G, None), 8: ("V10b", None, "RT", G, "r"),
    9: ("V12b", "t0-0.15", "LRTB", G, "l1"), 10: ("V10b", "t0-0.15", "LRTB", G, "c"),
    11: ("V10b", None, "LRT", G, "c"), 12: ("V12", "t0-0.05", "L", G, "l1"),
    13: ("V12", "t0-0.05", "", G, "l1"), 14: ("V12", "t0-0.05", "R", G, "l1"),
    15: ("V12", "t0-0.05", "LB", G, "l1"), 16: ("V12", "t0-0.05", "B", G, "l1"),
    17: ("V12", "t0-0.05", "RB", G, "l1"), 18: ("V12b", "t0-0.15", "LT", G, "l1"),
    19: ("V12b", "t0-0.15", "T", G, "l1"), 20: ("V12b", "t0-0.15", "RT", G, "l1"),
    21: ("V12", "FAF4C5", "", G, "r1"), 22: ("V12", "FAF4C5", "", G, "c"),
    23: ("V12", None, "LR", "m/d/yyyy;@", "l1"), 24: ("V10b", "t0-0.15", "LRTB", G, "l1"),
    25: ("V12", None, "LR", G, "c"), 26: ("V12", None, "LR", "0%", "c"),
    27: ("V12", None, "LR", "0", "c"), 28: ("V10b", None, "RT", G, "c"),
    32: ("V12u10", None, "LR", G, "l1"), 33: ("V12", None, "T", G, None),
    34: ("V10b", None, "LRB", "0", "c"), 35: ("V12", None, "LR", "0.00", "c"),
    36: ("V10b", None, "LRT", "0.00", "c"), 37: ("V10b", None, "LRB", "0.00", "c"),
    38: ("V10b", None, "RB", "0%", "c"),
}


def font_xml(spec):
    name = "Verdana" if spec[0] == "V" else "Arial"
    rest = spec[1:]
    size = ""
    while rest and rest[0].isdigit():
        size += rest[0]
        rest = rest[1:]
    parts = []
    if "b" in rest:
        parts.append("<b/>")
    if "u" in rest:
        parts.append("<u/>")
    parts.append('<sz val="%s"/>' % size)
    if rest.endswith("R"):
        parts.append('<color rgb="FFFF0000"/>')
    elif "up12" in rest:
        parts.append('<color indexed="12"/>')
    elif "u10" in rest:
        parts.append('<color theme="10"/>')
    else:
        parts.append('<color theme="1"/>')
    parts.append('<name val="%s"/><family val="2"/>' % name)
    return "<font>%s</font>" % "".join(parts)


def fill_xml(spec):
    if spec.startswith("t0"):
        tint = spec[2:]
        attr = ' tint="%s"' % tint if tint else ""
        colour = '<fgColor theme="0"%s/>' % attr
    else:
        colour = '<fgColor rgb="FF%s"/>' % spec
    return '<fill><patternFill patternType="solid">%s<bgColor indexed="64"/></patternFill></fill>' % colour


def border_xml(sides):
    out = []
    for name, letter in (("left", "L"), ("right", "R"), ("top", "T"), ("bottom", "B")):
        if letter in sides:
            out.append('<%s style="thin"><color auto="1"/></%s>' % (name, name))
        else:
            out.append("<%s/>" % name)
    return "<border>%s<diagonal/></border>" % "".join(out)


def align_xml(spec):
    if spec is None:
        return ""
    horizontal = {"l": "left", "r": "right", "c": "center"}[spec[0]]
    indent = ' indent="%s"' % spec[1:] if len(spec) > 1 else ""
    return '<alignment horizontal="%s"%s/>' % (horizontal, indent)


def styles(table):
    fonts = [font_xml("A10")]
    fills = ['<fill><patternFill patternType="none"/></fill>',
             '<fill><patternFill patternType="gray125"/></fill>']
    borders = [border_xml("")]
    numfmts = {}
    xfs = []
    top = max(table)
    for index in range(top + 1):
        font, fill, sides, fmt, align = table.get(index, ("A10", None, "", G, None))
        f = font_xml(font)
        if f not in fonts:
            fonts.append(f)
        fill_id = 0
        if fill:
            fx = fill_xml(fill)
            if fx not in fills:
                fills.append(fx)
            fill_id = fills.index(fx)
        b = border_xml(sides)
        if b not in borders:
            borders.append(b)
        if fmt in BUILTIN_FORMATS:
            fmt_id = BUILTIN_FORMATS[fmt]
        else:
            fmt_id = numfmts.setdefault(fmt, 164 + len(numfmts))
        a = align_xml(align)
        attrs = 'numFmtId="%d" fontId="%d" fillId="%d" borderId="%d" xfId="0"' % (
            fmt_id, fonts.index(f), fill_id, borders.index(b))
        for flag, used in (("applyNumberFormat", fmt_id != 0), ("applyFont", True),
                           ("applyFill", fill_id != 0), ("applyBorder", borders.index(b) != 0),
                           ("applyAlignment", bool(a))):
            if used:
                attrs += ' %s="1"' % flag
        xfs.append("<xf %s>%s</xf>" % (attrs, a) if a else "<xf %s/>" % attrs)
    fmt_xml = "".join('<numFmt numFmtId="%d" formatCode=%s/>' % (i, quoteattr(code))
                      for code, i in numfmts.items())
    return ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
            '<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
            '<numFmts count="%d">%s</numFmts>'
            '<fonts count="%d">%s</fonts><fills count="%d">%s</fills>'
            '<borders count="%d">%s</borders>'
            '<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>'
            '<cellXfs count="%d">%s</cellXfs>'
            '<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles>'
            '<dxfs count="0"/><tableStyles count="0" defaultTableStyle="TableStyleMedium9" '
            'defaultPivotStyle="PivotStyleMedium4"/></styleSheet>\n') % (
        len(numfmts), fmt_xml, len(fonts), "".join(fonts), len(fills), "".join(fills),
        len(borders), "".join(borders), len(xfs), "".join(xfs))


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    for folder, table in (("session", SESSION), ("student", STUDENT), ("overall", OVERALL)):
        path = os.path.join(here, folder, "skeleton", "xl", "styles.xml")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as out:
            out.write(styles(table))
