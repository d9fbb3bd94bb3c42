#pragma once
#include <QPicture>
#include <QPixmap>
#include <QRect>
#include <QSize>

// Every picture of the printing windows is drawn here, in code, so what it shows can be
// read in the source: the sheet with its stub as it goes into the printer, the corner
// marks, the wizard's feeding and line pictures and the four test drawings it prints.

// The four ways the sheet goes into the printer (1 to 4), 200 x 283:
//   1 front face up, stub edge in first      3 front face up, stub edge in last
//   2 front face down, stub edge in last     4 front face down, stub edge in first
QPixmap DesenInserare(int numar);
// The corner marks, 30 x 68, transparent: 5 the certificate comes out turned by half a
// turn (feed modes 1 and 3), 6 it comes out upright.
QPixmap DesenMarcaj(int numar);

// Wizard pictures.
QPixmap DesenTitluAsistent(QSize marime);
// Feed mode 1 top, 2 front, 3 internal tray shown turned over, 4 internal tray normal;
// 5 the internal tray without the direction (the choice on the first page).
QPixmap DesenAlimentare(int mod, QSize marime);
QPixmap DesenLinii(bool dreapta, bool jos, QSize marime);

// Test drawings, in picture units (their bounding rectangle is their whole size).
enum class TDesenTest { Coala, PrimaSageata, ADouaSageata, Linii };
QSize MarimeDesenTest(TDesenTest d);
QPicture DesenTest(TDesenTest d);
// Where a test drawing goes on a printable area of latime x inaltime device pixels: the
// lower right corner, at the scale that makes the sheet picture fill the area.
QRect DreptunghiDesenTest(int latime, int inaltime, TDesenTest d);
