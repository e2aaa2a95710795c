#!/usr/bin/python3
"""Writes a workbook of 999 999 months for the solver analysis benchmark:
an outlay of 1 000 000 in month 0 and a return of 10 000 in every month after
(about 12.68 % p.a.). Usage: make_long_workbook.py OUT.xlsx [MONTHS]"""
import sys

from openpyxl import Workbook
from openpyxl.workbook.defined_name import DefinedName

out = sys.argv[1]
months = int(sys.argv[2]) if len(sys.argv) > 2 else 999_999
wb = Workbook(write_only=True)
ws = wb.create_sheet("Zahlungen")
ws.append(["Laufende Nummer", "Zahlung HIN", "Zahlung ZURÜCK"])
ws.append([0, 1_000_000, 0])
for k in range(1, months):
    ws.append([k, 0, 10_000])
wb.defined_names.append(DefinedName("finaro", attr_text="'Zahlungen'!$A$1:$C$%d" % (months + 1)))
wb.save(out)
