#!/usr/bin/python3
"""Writes the .xls of bench_import: one sheet per round, 999 rows x 20 columns. Column A
holds the CNP: the first half are pupils already in the database (read from the file
named third), the second half new ones, different in every sheet. Columns B to T hold
texts and numbers."""
import sys
import xlwt

cale, runde = sys.argv[1], int(sys.argv[2])
existente = open(sys.argv[3]).read().split()
wb = xlwt.Workbook(encoding="utf-8")
for r in range(runde):
    ws = wb.add_sheet("Runda%d" % r)
    for i in range(999):
        if i < 500:
            cnp = existente[i]                  # pupils already in the database
        else:
            cnp = "2%02d%010d" % (r, i)         # new in this round
        ws.write(i, 0, int(cnp))
        for c in range(1, 20):
            ws.write(i, c, "Valoare \u0219%d-%d" % (c, i) if c % 3 else 9.25 + c)
wb.save(cale)
