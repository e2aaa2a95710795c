#!/usr/bin/python3
"""Writes a long workbook for the solver analysis benchmark: an outlay of
1 000 000 in month 0 and a return of 10 000 in every month after (about
12.68 % p.a.), in the range "finaro".  The kind follows the extension:
.xlsx (openpyxl), .ods or .xls (written here; .xls holds at most 65 535 months).
Usage: make_long_workbook.py OUT.xlsx|OUT.ods|OUT.xls [MONTHS]"""
import struct
import sys
import zipfile

HEADINGS = ["Laufende Nummer", "Zahlung HIN", "Zahlung ZURÜCK"]


def rows(months):
    yield 0, 1_000_000, 0
    for k in range(1, months):
        yield k, 0, 10_000


def write_xlsx(out, months):
    from openpyxl import Workbook
    from openpyxl.workbook.defined_name import DefinedName

    wb = Workbook(write_only=True)
    ws = wb.create_sheet("Zahlungen")
    ws.append(HEADINGS)
    for row in rows(months):
        ws.append(list(row))
    wb.defined_names.append(DefinedName("finaro", attr_text="'Zahlungen'!$A$1:$C$%d" % (months + 1)))
    wb.save(out)


def write_ods(out, months):
    def cell(v):
        return ('<table:table-cell office:value-type="float" office:value="%d">'
                "<text:p>%d</text:p></table:table-cell>" % (v, v))

    parts = [
        '<?xml version="1.0" encoding="UTF-8"?>\n<office:document-content '
        'xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
        'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
        'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2">'
        '<office:body><office:spreadsheet><table:table table:name="Zahlungen">'
        '<table:table-column table:number-columns-repeated="3"/><table:table-row>'
    ]
    parts += ['<table:table-cell office:value-type="string"><text:p>%s</text:p></table:table-cell>' % h
              for h in HEADINGS]
    parts.append("</table:table-row>")
    parts += ["<table:table-row>%s</table:table-row>" % "".join(map(cell, row)) for row in rows(months)]
    parts.append('</table:table><table:named-expressions><table:named-range table:name="finaro" '
                 'table:base-cell-address="$Zahlungen.$A$1" '
                 'table:cell-range-address="$Zahlungen.$A$1:.$C$%d"/></table:named-expressions>'
                 "</office:spreadsheet></office:body></office:document-content>" % (months + 1))
    manifest = ('<?xml version="1.0" encoding="UTF-8"?>\n<manifest:manifest '
                'xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" manifest:version="1.2">'
                '<manifest:file-entry manifest:full-path="/" '
                'manifest:media-type="application/vnd.oasis.opendocument.spreadsheet"/>'
                '<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>'
                "</manifest:manifest>")
    with zipfile.ZipFile(out, "w") as z:
        z.writestr("mimetype", "application/vnd.oasis.opendocument.spreadsheet", zipfile.ZIP_STORED)
        z.writestr("content.xml", "".join(parts), zipfile.ZIP_DEFLATED)
        z.writestr("META-INF/manifest.xml", manifest, zipfile.ZIP_DEFLATED)


def record(kind, payload):
    return struct.pack("<HH", kind, len(payload)) + payload


def biff8_stream(months):
    """Globals (sheet, its reference, the name) and one sheet of NUMBER cells."""
    def bof(kind):
        return record(0x0809, struct.pack("<HHHHII", 0x0600, kind, 0x0DBB, 0x07CC, 0, 0x0006))

    sheet_name = b"Zahlungen"
    boundsheet_size = 4 + 8 + len(sheet_name)
    name = b"finaro"
    area = struct.pack("<BHHHHH", 0x3B, 0, 0, months, 0, 2)  # tArea3d A1:C(months+1)
    globals_ = [
        bof(0x0005),
        None,  # BOUNDSHEET, once the sheet's offset is known
        record(0x01AE, struct.pack("<HH", 1, 0x0401)),
        record(0x0017, struct.pack("<HHHH", 1, 0, 0, 0)),
        record(0x0018, struct.pack("<HBBHHHBBBB", 0, 0, len(name), len(area), 0, 0, 0, 0, 0, 0) + b"\0" + name + area),
        record(0x000A, b""),
    ]
    offset = sum(len(r) for r in globals_ if r) + boundsheet_size
    globals_[1] = record(0x0085, struct.pack("<IBBBB", offset, 0, 0, len(sheet_name), 0) + sheet_name)
    sheet = [bof(0x0010)]
    for column, heading in enumerate(HEADINGS):
        text = heading.encode("latin-1")
        sheet.append(record(0x0204, struct.pack("<HHHHB", 0, column, 0x0F, len(text), 0) + text))
    for row, values in enumerate(rows(months), start=1):
        for column, value in enumerate(values):
            sheet.append(record(0x0203, struct.pack("<HHHd", row, column, 0x0F, value)))
    sheet.append(record(0x000A, b""))
    return b"".join(globals_ + sheet)


def write_xls(out, months):
    """A compound file of 512-byte sectors holding one "Workbook" stream."""
    stream = biff8_stream(months)
    stream += b"\0" * (-len(stream) % 512)
    data_sectors = len(stream) // 512
    fat_sectors = 1
    while (data_sectors + 1 + fat_sectors + 127) // 128 > fat_sectors:
        fat_sectors += 1
    assert fat_sectors <= 109
    end, free, fat_mark = 0xFFFFFFFE, 0xFFFFFFFF, 0xFFFFFFFD
    # Sectors: FAT, directory, stream.
    fat = [fat_mark] * fat_sectors + [end]
    first = len(fat)
    fat += [first + i + 1 for i in range(data_sectors - 1)] + [end]
    fat += [free] * (fat_sectors * 128 - len(fat))
    header = (b"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + b"\0" * 16
              + struct.pack("<HHHHH6sIIIIIIIII", 0x3E, 3, 0xFFFE, 9, 6, b"", 0, fat_sectors, fat_sectors, 0,
                            0x1000, end, 0, end, 0))
    header += struct.pack("<%dI" % 109, *(list(range(fat_sectors)) + [free] * (109 - fat_sectors)))

    def entry(name, kind, child, start, size):
        encoded = (name + "\0").encode("utf-16-le")
        return (encoded.ljust(64, b"\0") + struct.pack("<HBBIII", len(encoded), kind, 1, free, free, child)
                + b"\0" * 36 + struct.pack("<III", start, size, 0))

    directory = entry("Root Entry", 5, 1, end, 0) + entry("Workbook", 2, free, first, len(stream))
    directory = directory.ljust(512, b"\0")
    with open(out, "wb") as f:
        f.write(header + struct.pack("<%dI" % len(fat), *fat) + directory + stream)


def main():
    out = sys.argv[1]
    months = int(sys.argv[2]) if len(sys.argv) > 2 else 999_999
    if out.endswith(".ods"):
        write_ods(out, months)
    elif out.endswith(".xls"):
        write_xls(out, min(months, 65_535))
    else:
        write_xlsx(out, months)


if __name__ == "__main__":
    main()
