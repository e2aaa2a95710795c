#!/usr/bin/python3
"""Makes the solver's template workbook in the three formats it reads.

"FinaroEZ Berechnungsgrundlage erstellen" holds the range "finaro" with its
three headings and, as a worked example that computes at once, 1000 paid out
in month 0 and 1100 paid back in month 12 (10.00 % p.a.). A second sheet
explains the layout. The .xlsx is written with openpyxl and converted with
Gnumeric's ssconvert to .xls (BIFF8) and .ods; the defined name survives.

Run from anywhere:  /usr/bin/python3 res/vorlagen/make_templates.py
(needs python3-openpyxl and gnumeric)
"""

import os
import shutil
import subprocess
import tempfile

import openpyxl
from openpyxl.styles import Font
from openpyxl.workbook.defined_name import DefinedName

HERE = os.path.dirname(os.path.abspath(__file__))
STEM = "FinaroEZ Berechnungsgrundlage erstellen"
HEADINGS = ["Laufende Nummer", "Zahlung HIN", "Zahlung ZURÜCK"]
FIRST_ROW = 4  # the headings; the months follow below

GUIDE = [
    "So ist eine Berechnungsgrundlage für den Effektivzinssolver aufgebaut:",
    "",
    "1. Der Bereich mit dem Namen \"finaro\" umfasst die Überschriften und alle Monate.",
    "2. Seine erste Zeile hält die Überschriften \"Laufende Nummer\", \"Zahlung HIN\" und \"Zahlung ZURÜCK\"",
    "   (in beliebiger Reihenfolge, weitere Spalten sind erlaubt).",
    "3. Jede weitere Zeile ist ein Monat, die erste Monat 0, ohne Lücken in der Folge der Monate.",
    "4. \"Zahlung HIN\" ist, was in dem Monat gezahlt wird (z. B. der ausgezahlte Kredit),",
    "   \"Zahlung ZURÜCK\" ist, was in dem Monat zurückfließt (z. B. Raten). Leere Zellen zählen als 0.",
    "5. Beträge mit Punkt als Dezimaltrennzeichen oder als Zahlen der Tabelle.",
    "",
    "Das Beispiel: 1000 werden in Monat 0 ausgezahlt, 1100 kommen in Monat 12 zurück.",
    "Der Effektivzinssolver zeigt dafür 10.00 % (p.a.).",
    "",
    "Für eine eigene Rechnung: die Monate und Beträge ersetzen, Zeilen anfügen und den",
    "Bereich \"finaro\" bis zur letzten Zeile erweitern (Formeln → Namen verwalten).",
]


def template():
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Zahlungen"
    ws["A1"] = "FinaroEZ Berechnungsgrundlage"
    ws["A1"].font = Font(bold=True, size=14)
    ws["A2"] = "Der Bereich \"finaro\" beginnt mit den Überschriften in Zeile 4; jede Zeile darunter ist ein Monat."
    for column, heading in enumerate(HEADINGS, start=1):
        cell = ws.cell(row=FIRST_ROW, column=column, value=heading)
        cell.font = Font(bold=True)
    for month in range(13):
        ws.append([month, 1000 if month == 0 else 0, 1100 if month == 12 else 0])
    last = FIRST_ROW + 13
    for letter, width in zip("ABC", (18, 16, 18)):
        ws.column_dimensions[letter].width = width
    wb.defined_names.append(DefinedName("finaro", attr_text=f"Zahlungen!$A${FIRST_ROW}:$C${last}"))
    guide = wb.create_sheet("Anleitung")
    for line in GUIDE:
        guide.append([line])
    guide.column_dimensions["A"].width = 100
    return wb


def ssconvert(src, dst, exporter):
    subprocess.run(["ssconvert", "-T", exporter, src, dst], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def main():
    with tempfile.TemporaryDirectory() as tmp:
        source = os.path.join(tmp, "template.xlsx")
        template().save(source)
        native = os.path.join(tmp, "template.gnumeric")
        ssconvert(source, native, "Gnumeric_XmlIO:sax")
        shutil.copyfile(source, os.path.join(HERE, STEM + ".xlsx"))
        ssconvert(native, os.path.join(HERE, STEM + ".xls"), "Gnumeric_Excel:excel_biff8")
        ssconvert(native, os.path.join(HERE, STEM + ".ods"), "Gnumeric_OpenCalc:odf")


if __name__ == "__main__":
    main()
