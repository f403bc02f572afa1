"""Checks of the session summary workbook against the session fixture
(reportfixtures.cpp): question 1 has correct answer "A" and 1,000 points,
question 2 no correct answer, student 1 answers nothing, student 2 wrongly."""
import re
import zipfile
import posixpath
import xml.etree.ElementTree as ET

from openpyxl.utils import get_column_letter

REL_NS = "{http://schemas.openxmlformats.org/package/2006/relationships}"
XDR_NS = "{http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing}"
INVALID = set('[]:*?/\\')


def pictures(path, sheet_number):
    """Pictures the drawing of worksheet N shows, as media part names."""
    with zipfile.ZipFile(path) as z:
        names = z.namelist()
        rels_name = "xl/worksheets/_rels/sheet%d.xml.rels" % sheet_number
        if rels_name not in names:
            return None
        rel = ET.fromstring(z.read(rels_name)).find(REL_NS + "Relationship")
        drawing = posixpath.normpath(posixpath.join("xl/worksheets", rel.get("Target")))
        drels = ET.fromstring(z.read(posixpath.join(posixpath.dirname(drawing), "_rels",
                                                    posixpath.basename(drawing) + ".rels")))
        targets = {r.get("Id"): posixpath.normpath(posixpath.join(posixpath.dirname(drawing), r.get("Target")))
                   for r in drels.findall(REL_NS + "Relationship")}
        anchors = ET.fromstring(z.read(drawing)).findall(XDR_NS + "twoCellAnchor")
        out = []
        for a in anchors:
            blip = a.find(".//{http://schemas.openxmlformats.org/drawingml/2006/main}blip")
            rid = blip.get("{http://schemas.openxmlformats.org/officeDocument/2006/relationships}embed")
            out.append(targets.get(rid))
        return out


def is_bold_red(cell):
    return bool(cell.font.b) and cell.font.color is not None and cell.font.color.rgb == "FFFF0000"


def run(wb, names, args, check, equal):
    path = args["path"]
    S = int(args.get("students", 3))
    Q = int(args.get("questions", 3))
    k = int(args.get("hdr", 3))
    has_pictures = args.get("pictures", "1") == "1"
    long_name = args.get("longname") == "1"
    duplicate = args.get("duplicate") == "1"

    sheets = wb.sheetnames
    equal(len(sheets), 1 + Q, "sheet count")
    equal(sheets[0], "Session - Summary", "summary sheet name")
    for name in sheets:
        check(len(name) <= 31 and not (set(name) & INVALID), "bad sheet name %r" % name)
    equal(len({s.lower() for s in sheets}), len(sheets), "sheet names repeat")

    ws = wb["Session - Summary"]
    equal(ws["A1"].value, "Lecture 1 - Summary", "A1")
    check(ws["A1"].font.b and ws["A1"].font.sz == 16, "A1 style")
    for r, value in ((5, str(S + 2)), (6, str(S)), (7, str(Q)), (8, "0")):
        equal(ws.cell(r, 2).value, value, "B%d" % r)
        equal(ws.cell(r, 2).data_type, "s", "B%d type" % r)
    equal(ws["D5"].value, "Legend", "D5")
    equal(ws["D11"].value, "Bold Red = incorrect", "D11 rich text")
    equal(ws["D17"].value, "Session Scores", "D17")
    equal(ws["E22"].value, 1240, "E22 without group separator")
    equal(ws["D22"].value, "=SUM(E22:F22)", "D22")
    equal(ws["D23"].value, "=ROUND(SUM(E23:F23),2)", "D23")
    equal(ws.column_dimensions["A"].width, 40.33203125, "width A")
    equal(ws.column_dimensions["G"].width, 23.83203125, "width G")
    merged = [str(m) for m in ws.merged_cells.ranges]
    last = get_column_letter(6 + Q)
    if Q:
        equal(merged, ["D17:F17", "G17" if Q == 1 else "G17:%s17" % last], "merged ranges")
        equal(ws["G17"].value, "Question Results", "G17")
        check(ws["G17"].font.b and ws["G17"].border.left.style == "thin", "G17 style")
    else:
        equal(merged, ["D17:F17"], "merged ranges")
        equal(ws.cell(18, 7).value, None, "no question columns")

    L = 25 + S
    for p in range(1, Q + 1):
        col = get_column_letter(6 + p)
        sheet_name = sheets[p]
        heading = ws["%s18" % col].value
        link = ws["%s18" % col].hyperlink
        check(link is not None, "hyperlink %s18" % col)
        if link is not None:
            equal(link.location, "'%s'!A1" % sheet_name.replace("'", "''"), "link location %s18" % col)
        if S:
            equal(ws["%s25" % col].value, heading, "heading %s25" % col)
            check(ws["%s25" % col].hyperlink is not None, "hyperlink %s25" % col)
            equal(ws["%s23" % col].value,
                  "=IF(SUM(%s26:%s%d)=0, 0, ROUND(AVERAGE(%s26:%s%d),2))" % (col, col, L, col, col, L),
                  "average formula %s23" % col)
        else:
            equal(ws["%s23" % col].value, 1.5, "average points without students %s23" % col)
        equal(ws["%s22" % col].value, 1000 if p == 1 else 2, "possible points %s22" % col)
        equal(ws["%s24" % col].value, "=IF(%s22=0, 0, %s23/%s22)" % (col, col, col), "%s24" % col)
        if long_name and p == 1:
            equal(heading, "N" * 254 + "...", "long display name")
            equal(link.display if link else None, "N" * 254, "long link name")
            equal(sheet_name, "N" * 31, "long sheet name")
        qs = wb[sheet_name]
        equal(qs["A1"].value, "Lecture 1 - " + ("N" * 300 if long_name and p == 1 else
                                               ("Same name" if duplicate else "Question %d" % p)), "question sheet A1")
        equal(qs["B6"].value or None, {1: "A", 2: None}.get(p, "B"), "correct answer")
        equal(qs["B8"].value, 1000 if p == 1 else 2, "question possible points")
        equal(qs["B10"].value, "=IF(B8=0, 0, B9/B8)", "B10")
        equal(qs.column_dimensions["A"].width, 36.83203125, "question width A")
        shown = pictures(path, 1 + p)
        if has_pictures:
            equal(shown, ["xl/media/L1309231102_Q%d.jpg" % p, "xl/media/L1309231102_C%d.jpg" % p],
                  "pictures of question %d" % p)
        else:
            equal(shown, [], "no pictures of question %d" % p)
        for s in range(1, S + 1):
            cell = qs.cell(36 + s, 2)
            expected = "(NR)" if s == 1 else ("C" if s == 2 else "A")
            equal(cell.value, expected, "response %s" % cell.coordinate)
            equal(is_bold_red(cell), s <= 2 and p != 2, "response colour %s" % cell.coordinate)
        if not S:
            equal(qs.max_row, 12, "question sheet ends after row 12")

    if S:
        labels = ["Name", "Student ID", "Remote ID"][:k] if k else ["Name", "Student ID", "Remote or Vu ID"]
        equal([ws.cell(25, c).value for c in range(1, len(labels) + 1)], labels, "identifier headings")
    else:
        equal([c.value for c in ws[25] if c.value is not None and c.hyperlink is None], [], "summary ends at row 24")
        equal(ws.max_row, 25, "only the hyperlinks name row 25")
    for s in range(1, S + 1):
        r = 25 + s
        if k in (0, 3):
            equal([ws.cell(r, c).value for c in (1, 2, 3)], ["Student %d" % s, "s%d" % s, "#A%05d" % s],
                  "identifiers row %d" % r)
        if k == 2:
            equal(ws.cell(r, 3).value, None, "C empty with two columns")
        equal(ws.cell(r, 4).value, "=SUM(E%d:F%d)" % (r, r), "D%d" % r)
        if Q:
            equal(ws.cell(r, 5).value, "=SUM(G%d:%s%d)" % (r, last, r), "E%d" % r)
        for p in range(1, Q + 1):
            cell = ws.cell(r, 6 + p)
            if s == 1:
                equal(cell.value, "(NR)", "no response %s" % cell.coordinate)
            elif s == 2:
                equal(cell.value, 0, "wrong %s" % cell.coordinate)
            else:
                equal(cell.value, 1000, "score without group separator %s" % cell.coordinate)
            equal(is_bold_red(cell), s <= 2 and p != 2, "score colour %s" % cell.coordinate)
