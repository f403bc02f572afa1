"""Checks of the overall summary workbook ("Sessions") against the overall
fixture: session 2 has no report of its own."""


def run(wb, names, args, check, equal):
    n = int(args.get("sessions", 2))
    quoted = args.get("quoted")
    equal(wb.sheetnames, ["Sessions"], "sheets")
    ws = wb["Sessions"]
    equal(ws["A1"].value, "Overall Summary Report", "A1")
    equal(ws["B5"].value, n, "number of sessions")
    equal(ws["B6"].value, 40, "students")
    equal([ws.cell(11, i).value for i in range(1, 7)],
          ["Name", "Date", "Number of Students in Session", "Number of Questions Asked", "Possible Points",
           "Session Average"], "headings")
    for i in range(1, n + 1):
        r = 11 + i
        cell = ws.cell(r, 1)
        name = quoted if (i == 1 and quoted) else "Lecture %d" % i
        if i == 2:
            equal(cell.value, name, "name without report")
        else:
            escaped = name.replace('"', '""')
            equal(cell.value, '=HYPERLINK("Session_Report_%d.xlsx","%s")' % (i, escaped), "hyperlink formula")
        equal(ws.cell(r, 4).value, 1200, "questions without group separator")
        equal(ws.cell(r, 5).value, 1200, "possible points")
        equal(ws.cell(r, 6).value, 0.75, "average")
        equal(ws.cell(r, 6).number_format, "0%", "average format")
    equal(ws.cell(12 + n, 2).value, "Course Total", "course total")
    equal(ws.cell(12 + n, 4).value, 1200, "question total")
    equal(ws.cell(12 + n, 5).value, 2400, "points total")
    equal(ws.cell(13 + n, 2).value, "Course Average", "course average")
    equal(ws.cell(13 + n, 6).value, 0.75, "average of averages")
    equal(list(ws.merged_cells.ranges), [], "no merged ranges")
    equal(ws.column_dimensions["A"].width, 44.5, "width A")
