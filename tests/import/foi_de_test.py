#!/usr/bin/python3
"""Writes the spreadsheet fixtures of the import tests into the folder given as argument.

Every file is made here from readable sources: .xls by xlwt (formula results patched in,
as an office suite stores them), .xlsx by openpyxl and by hand, .ods by hand, and an
OLE2 container of our own for the encrypted and patched workbooks.
"""
import math
import os
import struct
import sys
import zipfile
import datetime

import xlwt
from xlwt import Cell
import openpyxl

OUT = sys.argv[1]
os.makedirs(OUT, exist_ok=True)


def cale(nume):
    return os.path.join(OUT, nume)


# --- the common table -----------------------------------------------------------------
# Row 1 header, row 2 a pupil with a numeric CNP, row 3 empty, row 4 a CNP as text.
# Columns: A name, B CNP, C average, D date, E formula with text, F formula with number,
# G error, H whole number, I boolean.
NUME_2 = "\u0218tef\u0103nescu Ioana"   # comma-below S
DATA_2 = datetime.date(2024, 6, 15)

# --- .xls through xlwt, with cached formula results -----------------------------------
cached = {}
_orig = Cell.FormulaCell.get_biff_data


def _formula_cu_rezultat(self):
    v = cached.get((self.rowx, self.colx))
    if v is None:
        return _orig(self)
    rpn = self.frmla.rpn()
    extra = b""
    if isinstance(v, str):
        res = struct.pack("<6BH", 0, 0, 0, 0, 0, 0, 0xFFFF)
        s = v.encode("utf-16-le")
        sd = struct.pack("<HB", len(v), 1) + s
        extra = struct.pack("<HH", 0x0207, len(sd)) + sd
    elif isinstance(v, tuple):  # ("err", code)
        res = struct.pack("<6BH", 2, 0, v[1], 0, 0, 0, 0xFFFF)
    else:
        res = struct.pack("<d", float(v))
    data = struct.pack("<3H", self.rowx, self.colx, self.xf_idx) + res + struct.pack("<HL", 0, 0) + rpn
    return struct.pack("<HH", 0x0006, len(data)) + data + extra


Cell.FormulaCell.get_biff_data = _formula_cu_rezultat


def xls_elevi():
    wb = xlwt.Workbook(encoding="utf-8")
    ws = wb.add_sheet("Elevi")
    data = xlwt.easyxf(num_format_str="dd/mm/yyyy")
    for c, t in enumerate(["Nume", "CNP", "Media", "Data", "Prenume", "Nota", "Eroare", "Intreg", "Bool"]):
        ws.write(0, c, t)
    ws.write(1, 0, NUME_2)
    ws.write(1, 1, 2950101123456)
    ws.write(1, 2, 9.63)
    ws.write(1, 3, DATA_2, data)
    ws.write(1, 4, xlwt.Formula('MID(A2;12;5)'))
    cached[(1, 4)] = "Ioana"
    ws.write(1, 5, xlwt.Formula('C2-0.13'))
    cached[(1, 5)] = 9.5
    ws.write(1, 6, xlwt.Formula('1/0'))
    cached[(1, 6)] = ("err", 0x07)
    ws.write(1, 7, 7)
    ws.write(1, 8, True)
    ws.write(3, 0, "Popescu Ion")
    ws.write(3, 1, "1800101123456")
    ws.write(3, 2, 10)
    wb.add_sheet("Gol")
    n = wb.add_sheet("Note")
    n.write(4, 2, "x")
    wb.save(cale("elevi.xls"))
    return wb


# --- OLE2 container of our own --------------------------------------------------------
def cfb(fluxuri):
    SS = 512
    sectoare, fat, intrari = [], [], []
    for nume, date in fluxuri:
        if len(date) < 4096:
            date = date + b"\0" * (4096 - len(date))
        n = (len(date) + SS - 1) // SS
        start = len(sectoare)
        for i in range(n):
            sectoare.append(date[i * SS:(i + 1) * SS].ljust(SS, b"\0"))
            fat.append(start + i + 1 if i < n - 1 else 0xFFFFFFFE)
        intrari.append((nume, 2, start, len(date)))
    intrari = [("Root Entry", 5, 0xFFFFFFFE, 0)] + intrari
    d = b""
    for i, (nume, tip, start, marime) in enumerate(intrari):
        nm = nume.encode("utf-16-le") + b"\0\0"
        dreapta = i + 1 if (i >= 1 and i + 1 < len(intrari)) else 0xFFFFFFFF
        copil = 1 if (i == 0 and len(intrari) > 1) else 0xFFFFFFFF
        d += nm.ljust(64, b"\0") + struct.pack("<HBB", len(nm), tip, 1)
        d += struct.pack("<III", 0xFFFFFFFF, dreapta, copil) + b"\0" * 36 + struct.pack("<IQ", start, marime)
    d = d.ljust(((len(d) + SS - 1) // SS) * SS, b"\0")
    primulDir = len(sectoare)
    nd = len(d) // SS
    for i in range(nd):
        sectoare.append(d[i * SS:(i + 1) * SS])
        fat.append(primulDir + i + 1 if i < nd - 1 else 0xFFFFFFFE)
    nfat = 1
    while (len(sectoare) + nfat) > nfat * 128:
        nfat += 1
    primulFat = len(sectoare)
    fat += [0xFFFFFFFD] * nfat
    fat += [0xFFFFFFFF] * (nfat * 128 - len(fat))
    fb = struct.pack("<%dI" % len(fat), *fat)
    for i in range(nfat):
        sectoare.append(fb[i * SS:(i + 1) * SS])
    difat = [primulFat + i for i in range(nfat)] + [0xFFFFFFFF] * (109 - nfat)
    h = bytes.fromhex("D0CF11E0A1B11AE1") + b"\0" * 16 + struct.pack("<HHHHH", 0x3E, 3, 0xFFFE, 9, 6)
    h += b"\0" * 6 + struct.pack("<IIIIIIIII", 0, nfat, primulDir, 0, 4096, 0xFFFFFFFE, 0, 0xFFFFFFFE, 0)
    h += struct.pack("<109I", *difat)
    return h + b"".join(sectoare)


def scrie(nume, octeti):
    with open(cale(nume), "wb") as f:
        f.write(octeti)


def xls_parola(wb):
    flux = wb.get_biff_data()
    # FILEPASS right after the globals' BOF, as an encrypted workbook has it.
    lung = struct.unpack("<H", flux[2:4])[0]
    fp = struct.pack("<HH", 0x002F, 6) + b"\1\0\1\0\1\0"
    scrie("parola.xls", cfb([("Workbook", flux[:4 + lung] + fp + flux[4 + lung:])]))
    scrie("parola.xlsx", cfb([("EncryptionInfo", b"\4\0\4\0" + b"\0" * 200), ("EncryptedPackage", b"\0" * 5000)]))
    scrie("vechi.xls", cfb([("Book", b"\x09\x08\x08\x00\x00\x05\x05\x00" + b"\0" * 4)]))
    scrie("minuscul.xls", cfb([("Workbook", flux)]))


def xls_mare():
    wb = xlwt.Workbook()
    ws = wb.add_sheet("Mare")
    for r in range(65536):
        ws.write(r, 0, 1000000000000 + r)
    ws.write(2, 255, "ultima")
    wb.save(cale("mare.xls"))


# --- .xlsx by hand --------------------------------------------------------------------
CT = ('<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
      '<Default Extension="xml" ContentType="application/xml"/></Types>')
RELS = ('<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>'
        '</Relationships>')
NS = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"'


def xlsx(nume, foi, siruri, stiluri=None):
    """foi: list of (name, sheet xml body inside <sheetData>); the parts are numbered in
    reverse so the workbook order, not the file names, must decide."""
    z = zipfile.ZipFile(cale(nume), "w", zipfile.ZIP_DEFLATED)
    z.writestr("[Content_Types].xml", CT)
    z.writestr("_rels/.rels", RELS)
    wbx = '<?xml version="1.0" encoding="UTF-8"?><workbook %s><sheets>' % NS
    rels = '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
    for i, (nf, corp) in enumerate(foi):
        parte = "worksheets/sheet%d.xml" % (len(foi) - i)
        wbx += '<sheet name="%s" sheetId="%d" r:id="rIdS%d"/>' % (nf, i + 1, i)
        rels += '<Relationship Id="rIdS%d" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="%s"/>' % (i, parte)
        z.writestr("xl/" + parte, '<?xml version="1.0" encoding="UTF-8"?><worksheet %s><sheetData>%s</sheetData></worksheet>' % (NS, corp))
    wbx += "</sheets></workbook>"
    rels += '<Relationship Id="rIdSS" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>'
    rels += '<Relationship Id="rIdST" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>'
    rels += "</Relationships>"
    z.writestr("xl/workbook.xml", wbx)
    z.writestr("xl/_rels/workbook.xml.rels", rels)
    sst = '<?xml version="1.0" encoding="UTF-8"?><sst %s>' % NS
    for s in siruri:
        sst += s if s.startswith("<si>") else "<si><t>%s</t></si>" % s
    z.writestr("xl/sharedStrings.xml", sst + "</sst>")
    z.writestr("xl/styles.xml", stiluri or (
        '<?xml version="1.0" encoding="UTF-8"?><styleSheet %s><numFmts count="1"><numFmt numFmtId="164" formatCode="dd/mm/yyyy;@"/></numFmts>'
        '<cellStyleXfs count="1"><xf numFmtId="14"/></cellStyleXfs>'
        '<cellXfs count="4"><xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="164"/><xf numFmtId="2"/></cellXfs></styleSheet>' % NS))
    z.close()


def xlsx_elevi():
    siruri = ["Nume", "CNP", "Media", "Data", "Prenume", "Nota", "Eroare", "Intreg", "Bool",
              "<si><r><t>\u0218tef\u0103nescu </t></r><r><t>Ioana</t></r><rPh><t>x</t></rPh></si>",
              "1800101123456", "Popescu_x000D_Ion"]
    corp = '<row r="1">' + "".join('<c r="%s1" t="s"><v>%d</v></c>' % (chr(65 + i), i) for i in range(9)) + "</row>"
    corp += ('<row r="2"><c r="A2" t="s"><v>9</v></c><c r="B2"><v>2950101123456</v></c><c r="C2" s="3"><v>9.63</v></c>'
             '<c r="D2" s="1"><v>45458</v></c><c r="E2" t="str"><f>MID(A2,12,5)</f><v>Ioana</v></c>'
             '<c r="F2"><f>C2-0.13</f><v>9.5</v></c><c r="G2" t="e"><f>1/0</f><v>#DIV/0!</v></c>'
             '<c r="H2"><v>7</v></c><c r="I2" t="b"><v>1</v></c></row>')
    corp += ('<row r="4"><c r="A4" t="inlineStr"><is><t>Popescu Ion</t></is></c><c r="B4" t="s"><v>10</v></c>'
             '<c r="C4"><v>10</v></c><c r="D4" s="2"><v>45459</v></c><c r="E4" s="1"/></row>')
    note = '<row r="5"><c r="C5" t="inlineStr"><is><t>x</t></is></c></row>'
    xlsx("elevi.xlsx", [("Elevi", corp), ("Gol", ""), ("Note", note)], siruri)
    # 70 000 rows, 16 000 columns, one cell of 100 000 characters.
    corp = "".join('<row r="%d"><c r="A%d"><v>%d</v></c></row>' % (r, r, 1000000000000 + r) for r in range(1, 70001))
    xlsx("mare.xlsx", [("Mare", corp)], [])
    corp = '<row r="1">' + "".join('<c><v>%d</v></c>' % c for c in range(1, 16001)) + "</row>"
    xlsx("lat.xlsx", [("Lat", corp)], [])
    corp = '<row r="1"><c r="A1" t="inlineStr"><is><t>%s</t></is></c><c r="B1"><v>1800101123456</v></c></row>' % ("a" * 100000)
    xlsx("lunga.xlsx", [("Lunga", corp)], [])


def xlsx_openpyxl():
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Foaie \u0219coal\u0103"
    ws.append(["Nume", "CNP", "Media", "Data"])
    ws.append([NUME_2, 2950101123456, 9.63, DATA_2])
    ws["D2"].number_format = "dd/mm/yyyy"
    ws.append([])
    ws.append(["Popescu Ion", "1800101123456", 10, None])
    wb.create_sheet("A doua")
    wb.save(cale("openpyxl.xlsx"))


# --- .ods by hand ---------------------------------------------------------------------
ODS_NS = ('xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
          'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
          'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
          'xmlns:calcext="urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0" '
          'xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2"')


def ods(nume, tabele, criptat=False):
    z = zipfile.ZipFile(cale(nume), "w", zipfile.ZIP_DEFLATED)
    z.writestr(zipfile.ZipInfo("mimetype"), "application/vnd.oasis.opendocument.spreadsheet")
    man = ('<?xml version="1.0" encoding="UTF-8"?><manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0">'
           '<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml">%s</manifest:file-entry></manifest:manifest>'
           % ('<manifest:encryption-data manifest:checksum-type="SHA1/1K"/>' if criptat else ""))
    z.writestr("META-INF/manifest.xml", man)
    c = '<?xml version="1.0" encoding="UTF-8"?><office:document-content %s><office:body><office:spreadsheet>' % ODS_NS
    for nt, corp in tabele:
        c += '<table:table table:name="%s"><table:table-column table:number-columns-repeated="1024"/>%s</table:table>' % (nt, corp)
    c += "</office:spreadsheet></office:body></office:document-content>"
    z.writestr("content.xml", c)
    z.close()


def s(t):
    return '<table:table-cell office:value-type="string"><text:p>%s</text:p></table:table-cell>' % t


def f(v):
    return '<table:table-cell office:value-type="float" office:value="%s"><text:p>%s</text:p></table:table-cell>' % (v, v)


GOL = "<table:table-cell/>"


def ods_elevi():
    r1 = "<table:table-row>" + "".join(s(t) for t in ["Nume", "CNP", "Media", "Data", "Prenume", "Nota", "Eroare", "Intreg", "Bool"]) + \
         '<table:table-cell table:number-columns-repeated="1015"/></table:table-row>'
    r2 = ('<table:table-row>'
          '<table:table-cell office:value-type="string"><text:p>\u0218tef\u0103nescu<text:s/>Ioana</text:p></table:table-cell>'
          + f("2950101123456") + f("9.63") +
          '<table:table-cell office:value-type="date" office:date-value="2024-06-15"><text:p>15.06.24</text:p></table:table-cell>'
          '<table:table-cell table:formula="of:=MID([.A2];12;5)" office:value-type="string" office:string-value="Ioana"><text:p>Ioana</text:p></table:table-cell>'
          '<table:table-cell table:formula="of:=[.C2]-0.13" office:value-type="float" office:value="9.5"><text:p>9.5</text:p></table:table-cell>'
          '<table:table-cell table:formula="of:=1/0" office:value-type="float" office:value="0" calcext:value-type="error"><text:p>#DIV/0!</text:p></table:table-cell>'
          + f("7") +
          '<table:table-cell office:value-type="boolean" office:boolean-value="true"><text:p>TRUE</text:p></table:table-cell>'
          '</table:table-row>')
    r3 = '<table:table-row><table:table-cell table:number-columns-repeated="1024"/></table:table-row>'
    r4 = "<table:table-row>" + s("Popescu Ion") + s("1800101123456") + f("10") + "</table:table-row>"
    tail = '<table:table-row table:number-rows-repeated="1048572"><table:table-cell table:number-columns-repeated="1024"/></table:table-row>'
    note = '<table:table-row table:number-rows-repeated="4"><table:table-cell/></table:table-row><table:table-row>' + GOL + GOL + s("x") + "</table:table-row>"
    ods("elevi.ods", [("Elevi", r1 + r2 + r3 + r4 + tail), ("Gol", tail), ("Note", note)])
    # Repeated content: 70 000 rows of the same CNP, 16 000 columns of the same text.
    ods("mare.ods", [("Mare", '<table:table-row table:number-rows-repeated="70000">%s</table:table-row>' % f("1800101123456"))])
    ods("lat.ods", [("Lat", '<table:table-row><table:table-cell office:value-type="string" table:number-columns-repeated="16000"><text:p>x</text:p></table:table-cell></table:table-row>')])
    ods("parola.ods", [("Elevi", "")], criptat=True)


def csv_mari():
    with open(cale("mare.csv"), "w") as fo:
        for r in range(70000):
            fo.write("%d;x\n" % (1000000000000 + r))
    with open(cale("lat.csv"), "w") as fo:
        fo.write(",".join(str(c) for c in range(16000)) + "\n")


wb = xls_elevi()
xls_parola(wb)
xls_mare()
xlsx_elevi()
# A few kilobytes that unpack into millions of empty shared strings.
xlsx("siruri_goale.xlsx", [("Elevi", '<row r="1"><c r="A1" t="s"><v>0</v></c></row>')], ["<si></si>" * 5000000])
xlsx_openpyxl()
ods_elevi()
csv_mari()
print("ok")
