#!/usr/bin/python3
"""Seeds the fuzz corpora from the workbook fixtures.

Usage: /usr/bin/python3 tests/fuzz/make_corpus.py OUTDIR
Makes OUTDIR/file (whole workbooks), OUTDIR/biff8 (the Workbook streams of
the .xls fixtures; needs python3-olefile), OUTDIR/xlsx_parts and
OUTDIR/ods_content (the XML parts the matching harnesses expect), and
OUTDIR/calc_file (every committed calculation file, after its extension and
a line feed).
"""

import glob
import os
import shutil
import sys
import zipfile

import olefile

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(HERE, "..", "fixtures", "workbooks")
CALC_FILES = os.path.join(HERE, "..", "fixtures", "calc_files")


def main():
    out = sys.argv[1]
    for sub in ("file", "biff8", "xlsx_parts", "ods_content", "calc_file"):
        os.makedirs(os.path.join(out, sub), exist_ok=True)
    for path in sorted(glob.glob(os.path.join(CALC_FILES, "*.*"))):
        base = os.path.basename(path)
        extension = base.rsplit(".", 1)[1]
        if extension == "sh":
            continue
        with open(path, "rb") as f:
            data = f.read()
        with open(os.path.join(out, "calc_file", base), "wb") as f:
            f.write(extension.encode() + b"\n" + data)
    for path in sorted(glob.glob(os.path.join(FIXTURES, "*.*")) +
                       glob.glob(os.path.join(FIXTURES, "fuzz", "*"))):
        base = os.path.basename(path)
        if base.endswith(".py"):
            continue
        shutil.copyfile(path, os.path.join(out, "file", base))
        try:
            extract_parts(path, base, out)
        except (zipfile.BadZipFile, KeyError, OSError, EOFError):
            # Damaged fixtures (the regression inputs) seed the whole-file
            # harness only.
            pass


def extract_parts(path, base, out):
    if base.endswith(".xls"):
        with olefile.OleFileIO(path) as ole:
            data = ole.openstream("Workbook").read()
        with open(os.path.join(out, "biff8", base), "wb") as f:
            f.write(data)
    elif base.endswith(".xlsx"):
        with zipfile.ZipFile(path) as z:
            names = z.namelist()
            workbook = next((n for n in names if n.endswith("workbook.xml") or n.endswith("main.xml")), None)
            sheet = next((n for n in sorted(names) if "sheet" in n and n.endswith(".xml") and "rels" not in n), None)
            strings = next((n for n in names if "tring" in n), None)
            parts = [z.read(n) if n else b"" for n in (workbook, sheet, strings)]
        with open(os.path.join(out, "xlsx_parts", base), "wb") as f:
            f.write(b"\n====\n".join(parts))
    elif base.endswith(".ods"):
        with zipfile.ZipFile(path) as z:
            data = z.read("content.xml")
        with open(os.path.join(out, "ods_content", base), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
