/*
 * Records what a print job does instead of drawing it: documents with their page counts, each text
 * written with its font, page and measured size, the picture and background rectangles, the font
 * heights set and the number of measurements asked for. The sheet is landscape A4 at a chosen
 * resolution, kept in m_cap, and text widths are measured with Qt font metrics at that resolution.
 * BeginDoc must come before NewPage and the drawing and text calls; the failure flags make
 * BeginDoc or text writes throw.
 */
#include "device/DispozitivInregistrare.h"

#include "text/Eroare.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPicture>
#include <cmath>

namespace {
// The resolution of the sheet, read back from its physical height (landscape A4).
int DpiFoaie(int inaltimeFizica)
{
    // Example: at 600 dpi the height is 4961, and 4961 / 8.27 rounds back to 600; a sheet with no
    // height falls back to 600.
    return inaltimeFizica > 0 ? int(std::lround(inaltimeFizica / (210.0 / 25.4))) : 600;
}

// The extent of a text in that font, measured as the printer would at that resolution.
QSize Masoara(const QFont &font, int inaltimeCelula, int dpi, const QString &text)
{
    // One surface serves every measurement and its resolution is reset on each call; 600 dpi gives
    // 23622 dots per metre.
    static QImage suprafata(1, 1, QImage::Format_RGB32);
    suprafata.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    suprafata.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    const QFontMetricsF m(font, &suprafata);
    // Only the width comes from the font; the height is the cell height, at least 1.
    return QSize(int(std::ceil(m.horizontalAdvance(text))), std::max(1, inaltimeCelula));
}
} // namespace

TDispozitivInregistrare::TDispozitivInregistrare()
{
    // The sheet comes before the font, whose Qt form is built at the resolution read from the
    // sheet height. The default font's height is then cleared from the record.
    SeteazaFoaie(600, 4.0, 4.0);
    SeteazaFont(TFontDispozitiv());
    m_inaltimi.clear();
}

void TDispozitivInregistrare::SeteazaFoaie(int dpi, double margineXmm, double margineYmm)
{
    // Example at 600 dpi with 4 mm margins: 7016 by 4961 dots, offsets of 94, printable 6828 by
    // 4773 dots and 289 by 202 mm.
    const double k = dpi / 25.4;
    const int latime = int(std::lround(297.0 * k));
    const int inaltime = int(std::lround(210.0 * k));
    const int ox = int(std::lround(margineXmm * k));
    const int oy = int(std::lround(margineYmm * k));
    m_cap[PHYSICALWIDTH] = latime;
    m_cap[PHYSICALHEIGHT] = inaltime;
    m_cap[PHYSICALOFFSETX] = ox;
    m_cap[PHYSICALOFFSETY] = oy;
    m_cap[HORZRES] = latime - 2 * ox;
    m_cap[VERTRES] = inaltime - 2 * oy;
    m_cap[HORZSIZE] = int(std::lround(297.0 - 2 * margineXmm));
    m_cap[VERTSIZE] = int(std::lround(210.0 - 2 * margineYmm));
}

void TDispozitivInregistrare::BeginDoc(const QString &titlu)
{
    if (m_tipareste)
        throw EZel(QStringLiteral("Tiparirea este deja pornita"));
    if (m_esec)
        throw EZel(QStringLiteral("Imprimanta nu raspunde"));
    m_tipareste = true;
    m_documente.append(titlu);
    m_pagini.append(1);
}

void TDispozitivInregistrare::NewPage()
{
    if (!m_tipareste)
        throw EZel(QStringLiteral("Tiparirea nu este pornita"));
    ++m_pagini.last();
}

void TDispozitivInregistrare::EndDoc()
{
    // Only a running document counts as ended or abandoned; a call without one just leaves
    // printing off.
    if (m_tipareste)
        ++m_incheiate;
    m_tipareste = false;
}

void TDispozitivInregistrare::Abort()
{
    if (m_tipareste)
        ++m_abandonate;
    m_tipareste = false;
}

void TDispozitivInregistrare::DeseneazaFundal(const QRect &dreptunghi, const QImage &imagine)
{
    if (!m_tipareste)
        throw EZel(QStringLiteral("Tiparirea nu este pornita"));
    if (!imagine.isNull())
        m_fundaluri.append(dreptunghi);
}

void TDispozitivInregistrare::DeseneazaImagine(const QRect &dreptunghi, const QPicture &desen)
{
    if (!m_tipareste)
        throw EZel(QStringLiteral("Tiparirea nu este pornita"));
    m_imagini.append(qMakePair(dreptunghi, desen.boundingRect()));
}

void TDispozitivInregistrare::SeteazaFont(const TFontDispozitiv &f)
{
    m_font = f;
    m_fontQt = FontPentruCelula(f, DpiFoaie(m_cap[PHYSICALHEIGHT]));
    m_inaltimi.append(f.Inaltime);
}

QSize TDispozitivInregistrare::TextExtent(const QString &text)
{
    ++m_masuratori;
    return Masoara(m_fontQt, m_font.Inaltime, DpiFoaie(m_cap[PHYSICALHEIGHT]), text);
}

void TDispozitivInregistrare::TextRect(const QRect &decupare, int x, int y, const QString &text)
{
    if (!m_tipareste)
        throw EZel(QStringLiteral("Tiparirea nu este pornita"));
    if (m_esec || m_esecScriere)
        throw EZel(QStringLiteral("Imprimanta nu raspunde"));
    TScriere s;
    s.decupare = decupare;
    s.x = x;
    s.y = y;
    s.text = text;
    s.font = m_font;
    // Pages are numbered from 0 within the current document.
    s.pagina = m_pagini.last() - 1;
    // Not a measurement the caller asked for: it is not counted.
    s.marime = Masoara(m_fontQt, m_font.Inaltime, DpiFoaie(m_cap[PHYSICALHEIGHT]), text);
    m_scrieri.append(s);
}

// Clears the records but keeps the sheet, the font, the failure flags and whether a document is
// running.
void TDispozitivInregistrare::Goleste()
{
    m_scrieri.clear();
    m_documente.clear();
    m_pagini.clear();
    m_incheiate = 0;
    m_abandonate = 0;
    m_imagini.clear();
    m_fundaluri.clear();
    m_masuratori = 0;
    m_inaltimi.clear();
}
