#!/usr/bin/env python3
"""Prints the table rows of a delivered report as JSON, sheet after sheet:
a workbook as openpyxl reads its stored results (data_only, no
recalculation), an HTML page as a browser's table. Numbers are written with
two decimals, so both formats compare alike. Usage: reporttables.py FILE"""
import html.parser
import json
import sys


def cell_text(value):
    if value is None:
        return ""
    if isinstance(value, bool):
        return str(value)
    if isinstance(value, (int, float)):
        return "%.2f" % value
    return str(value).strip()


def workbook_rows(path):
    import openpyxl
    book = openpyxl.load_workbook(path, data_only=True)
    rows = []
    for sheet in book.worksheets:
        for row in sheet.iter_rows(values_only=True):
            rows.append([cell_text(v) for v in row])
    return rows


class Tables(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.rows = []
        self.row = None
        self.cell = None

    def handle_starttag(self, tag, attrs):
        if tag == "tr":
            self.row = []
        elif tag in ("td", "th"):
            self.cell = ""

    def handle_endtag(self, tag):
        if tag in ("td", "th") and self.row is not None and self.cell is not None:
            self.row.append(self.cell.strip())
            self.cell = None
        elif tag == "tr" and self.row is not None:
            self.rows.append(self.row)
            self.row = None

    def handle_data(self, data):
        if self.cell is not None:
            self.cell += data


def page_rows(path):
    tables = Tables()
    with open(path, encoding="utf-8") as page:
        tables.feed(page.read())
    return tables.rows


def main():
    path = sys.argv[1]
    rows = workbook_rows(path) if path.endswith(".xlsx") else page_rows(path)
    # Empty cells between filled ones keep their place; trailing ones go.
    for row in rows:
        while row and row[-1] == "":
            row.pop()
    print(json.dumps(rows, ensure_ascii=False))


main()
