#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class QIODevice;

// Reading one worksheet of a spreadsheet file (.xls, .xlsx, .ods, .csv) the way the import
// wizard needs it: the sheets in workbook order, the used area of the chosen sheet and
// blocks of one column, each cell as one of four kinds of element.
//
// Every failure is an EZel with a Romanian message; nothing here ever crashes, hangs or
// grows without bound on a damaged or hostile file.

// One cell as the wizard sees it.
struct TElementExcel {
    enum Tip { Gol, Null, Eroare, Valoare };
    Tip tip = Gol;
    QString text; // for Valoare: the value as text (numbers and dates already converted)

    static TElementExcel DinText(const QString &t) { return {Valoare, t}; }
    static TElementExcel DinEroare() { return {Eroare, QString()}; }
    bool operator==(const TElementExcel &o) const { return tip == o.tip && text == o.text; }
};

// The rectangle from the first to the last used row and column, 1-based, inclusive.
struct TZonaFolosita {
    bool goala = true;
    int primulRand = 0, ultimulRand = 0;
    int primaColoana = 0, ultimaColoana = 0;
    void Include(int rand, int coloana);
    bool Contine(int rand, int coloana) const;
};

// The cells of one sheet. Only the part the wizard can ever read is kept (rows 1 to
// RanduriPastrate, columns A to ZZ); cells beyond it still widen the used area.
class TFoaieCitita {
public:
    static constexpr int RanduriPastrate = 1000;
    static constexpr int ColoanePastrate = 702;
    // Text cells longer than this are cut here (the database keeps far less anyway).
    static constexpr int LungimeMaximaText = 32767;

    TZonaFolosita zona;
    // Sets a cell that holds content (1-based row and column); empty texts of kind Valoare
    // still count as content, an element of kind Gol does not.
    void Pune(int rand, int coloana, const TElementExcel &e);
    TElementExcel Celula(int rand, int coloana) const;
    int CelulePastrate() const { return int(m_celule.size()); }

private:
    QHash<quint32, TElementExcel> m_celule;
};

// The reader interface the wizard uses.
class TFoaieDeCalcul {
public:
    virtual ~TFoaieDeCalcul() = default;
    // Names of the worksheets in workbook order.
    QStringList Foi() const { return m_foi; }
    // Reads the sheet at the zero-based position in Foi(); later calls refer to it.
    void AlegeFoaia(int index);
    int FoaiaAleasa() const { return m_aleasa; }
    const TZonaFolosita &ZonaFolosita() const { return m_foaie.zona; }
    // Used-area test for a cell address such as "C1" or "AB57".
    bool InZonaFolosita(const QString &adresa) const;
    // Elements [1..n] of the column with the given letters (rows 1 to n).
    QList<TElementExcel> CitesteColoana(const QString &litere, int n) const;

protected:
    virtual void CitesteFoaia(int index, TFoaieCitita &foaie) = 0;
    QStringList m_foi;

private:
    TFoaieCitita m_foaie;
    int m_aleasa = -1;
};

// Opening. The format is told by the content (an OLE2 workbook, a zip with an Office Open
// or an OpenDocument spreadsheet); text is taken as CSV only when the name ends in .csv.
std::unique_ptr<TFoaieDeCalcul> DeschideFoaieDeCalcul(const QString &caleFisier);
std::unique_ptr<TFoaieDeCalcul> DeschideFoaieDeCalcul(const QByteArray &octeti, const QString &numeFisier);
std::unique_ptr<TFoaieDeCalcul> DeschideFoaieDeCalcul(QIODevice &dispozitiv, const QString &numeFisier);

// One reader per format, straight from bytes.
std::unique_ptr<TFoaieDeCalcul> DeschideXls(const QByteArray &octeti);
std::unique_ptr<TFoaieDeCalcul> DeschideXlsx(const QByteArray &octeti);
std::unique_ptr<TFoaieDeCalcul> DeschideOds(const QByteArray &octeti);
// numeFoaie names the one sheet a CSV file has.
std::unique_ptr<TFoaieDeCalcul> DeschideCsv(const QByteArray &octeti, const QString &numeFoaie = QString());

// Largest file read at all (a school list is a few hundred kilobytes).
constexpr qint64 MarimeMaximaFisier = 256LL * 1024 * 1024;

namespace FoaieExcel {
// Column letters: 1 -> "A", 26 -> "Z", 27 -> "AA", 702 -> "ZZ", 703 -> "AAA".
QString LitereColoana(int coloana);
// "A" -> 1, "ZZ" -> 702; 0 for anything that is not 1 to 3 letters A-Z.
int NumarColoana(const QString &litere);
// A number as the wizard shows it: up to 15 significant digits, no decimals for a whole
// number, decimal comma ("9,63"); 1800101123456 -> "1800101123456".
QString TextNumar(double v);
// A spreadsheet date serial as "dd/mm/yyyy" (1900 system, or 1904 when asked); empty when
// out of range.
QString TextDataSerial(double serial, bool sistem1904 = false);
// Whether a number format shows a date: the built-in date formats 14-22 and 45-47, or a
// format code with day, month or year letters outside quotes and brackets.
bool EsteFormatDeData(int idFormat, const QString &codFormat);

// Messages.
QString MesajNuEsteFoaieDeCalcul();
QString MesajDeteriorat(const QString &detaliu);
QString MesajParola();
QString MesajPreaMare();
} // namespace FoaieExcel
