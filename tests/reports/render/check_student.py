"""Checks of the student summary workbook ("Student List") against the
student fixture: student 1 is absent ("Ab") from session 1, the last
session's figures are "Ab" when there are two or more sessions."""
from openpyxl.utils import get_column_letter


def is_bold_red(cell):
    return bool(cell.font.b) and cell.font.color is not None and cell.font.color.rgb == "FFFF0000"


def run(wb, names, args, check, equal):
    S = int(args.get("students", 3))
    n = int(args.get("sessions", 2))
    k = int(args.get("hdr", 3))
    c = k if 1 <= k <= 3 else 3
    equal(wb.sheetnames, ["Student List"], "sheets")
    check("xl/calcChain.xml" not in names, "no calculation chain")
    ws = wb["Student List"]
    equal(ws["A1"].value, "Student Summary Report", "A1")
    equal(ws["A2"].value, "Physics 101", "A2")
    equal(ws["B5"].value, n, "number of sessions")
    equal(ws["B6"].value, S, "number of students")
    equal(ws["B9"].value, 1250, "possible points without group separator")
    equal(ws["B10"].value, "625.00 (50%)", "class average text")
    equal(ws.cell(13, c + 1).value, "Totals", "Totals heading")
    equal([ws.cell(14, c + i).value for i in range(1, 5)], ["Student %", "Total", "Perform.", "Partic."], "headings")
    expected_ids = ["Name", "Student ID", "Remote ID"][:k] if 1 <= k <= 3 else [None, None, None]
    equal([ws.cell(14, i).value for i in range(1, c + 1)], expected_ids, "identifier headings")
    merged = [str(m) for m in ws.merged_cells.ranges]
    fixed = ["B8:C8", "E8:F8", "B9:C9", "E10:F10", "B10:C10", "E9:F9",
             "%s13:%s13" % (get_column_letter(c + 1), get_column_letter(c + 4))]
    if n:
        first, last = get_column_letter(c + 5), get_column_letter(c + 4 + n)
        fixed.append("%s13" % first if n == 1 else "%s13:%s13" % (first, last))
        equal(ws.cell(13, c + 5).value, "Session", "Session heading")
    equal(merged, fixed, "merged ranges")
    equal(ws.column_dimensions["A"].width, 40.6640625, "width A")
    for i in range(1, n + 1):
        equal(ws.column_dimensions[get_column_letter(k + 4 + i)].width, 26.5, "session width %d" % i)
        equal(ws.cell(14, c + 4 + i).value, "Lecture %d" % i, "session heading %d" % i)
    for s in range(1, S + 1):
        r = 14 + s
        if k in (0, 3):
            equal([ws.cell(r, i).value for i in (1, 2, 3)], ["Student %d" % s, "s%d" % s, "#A%05d" % s], "ids row %d" % r)
        equal(ws.cell(r, c + 1).value, "80%", "percent as text")
        equal(ws.cell(r, c + 2).value, 1001, "total without group separator")
        for i in range(1, n + 1):
            cell = ws.cell(r, c + 4 + i)
            if s == 1 and i == 1:
                equal(cell.value, "Ab", "absent")
                check(is_bold_red(cell), "Ab in bold red")
            else:
                equal(cell.value, 2.5, "session score")
                check(not is_bold_red(cell), "score not red")
    pp, avg, per = 15 + S, 16 + S, 17 + S
    equal(ws.cell(pp, c).value, "Possible Points", "possible points label")
    equal(ws.cell(avg, c).value, "Average Points", "average label")
    equal(ws.cell(per, c).value, "Average %", "percentage label")
    equal(ws.cell(pp, c + 2).value, 1250, "total possible")
    for i in range(1, n + 1):
        cell = ws.cell(pp, c + 4 + i)
        if i == n and n > 1:
            equal(cell.value, "Ab", "absent session figures")
            check(is_bold_red(cell), "Ab bold red in totals")
        else:
            equal(cell.value, 1000, "session possible points")
