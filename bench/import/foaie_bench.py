#!/usr/bin/python3
"""Writes the .xls of bench_import: one sheet per round, 999 rows x 20 columns; column A
holds the CNP (the first half already in the database, the second half new, different in
every sheet), columns B to T texts and numbers."""
import sys
import xlwt

cale, runde = sys.argv[1], int(sys.argv[2])
wb = xlwt.Workbook(encoding="utf-8")
for r in range(runde):
    ws = wb.add_sheet("Runda%d" % r)
    for i in range(999):
        if i < 500:
            cnp = "1%012d" % (i + 1)            # pupils 1..500 of the database
        else:
            cnp = "2%02d%010d" % (r, i)         # new in this round
        ws.write(i, 0, int(cnp))
        for c in range(1, 20):
            ws.write(i, c, "Valoare \u0219%d-%d" % (c, i) if c % 3 else 9.25 + c)
wb.save(cale)
