#pragma once
#include "import/ColoaneExcel.h"
#include "import/FoaieDeCalcul.h"

#include <QDialog>
#include <QList>
#include <QStringList>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QToolButton;
class TExcelSelectieColoana;
class TFoaieDeCalcul;
class TZelExcelImportFrame;

// "Import de date din Excel": creates or completes candidates from one worksheet, matched
// by CNP, one transaction per row. Pages: 0 welcome, 1 file and sheet, 2 CNP column,
// 3 ready, 4 forms, 5 and on one per importable field; the user goes 0, 4, 1, 2, the
// field pages, 3.
class TImportExcelExpert : public QDialog {
    Q_OBJECT
public:
    explicit TImportExcelExpert(QWidget *parent = nullptr);
    ~TImportExcelExpert() override;

    void InainteClick();
    void InapoiClick();
    // While an import runs, closing stops it between two rows instead.
    void reject() override;
    // "Cauta ...": asks for a file (AlegeFisierul) and opens it.
    void CautaClick();
    // Opens the file as choosing it does; an unreadable file is reported and leaves the
    // sheet list empty.
    void DeschideFisier(const QString &cale);
    // The file chooser; tests replace it.
    std::function<QString(QWidget *)> AlegeFisierul;
    // Stops an import between two rows (the rows committed so far stay).
    void Opreste() { m_oprit = true; }

    // Column letters after these: "Z" -> "AA", "AZ" -> "BA", "ZZ" -> "AAA".
    static QString ColoanaUrmatoare(const QString &litere);
    // A label without its [..] and {..} parts.
    static QString FaraParanteze(const QString &text);
    // Whether a text has the shape of a CNP: exactly 13 digits.
    static bool AreFormaDeCnp(const QString &text);
    // A cell's text as kept: Windows-1250, trimmed, "#Eroare" for an error value.
    static QString TextCelula(const TElementExcel &e);

    int PaginaCurenta() const;
    int NumarPagini() const;
    const TListaColoaneExcel &Coloane() const { return m_coloane; }
    // Sheet row number of every kept row.
    const QList<int> &RanduriFoaie() const { return m_randuriFoaie; }
    TExcelSelectieColoana *SelectieCurenta() const { return m_selectie; }
    const QList<TZelExcelImportFrame *> &Cadre() const { return m_cadre; }
    const QStringList &ToateFormularele() const { return m_toateFormularele; }
    const QStringList &FormulareAlese() const { return m_formulareAlese; }
    // Rows committed by the last import.
    int RanduriPreluate() const { return m_preluate; }

    QStackedWidget *Pagini = nullptr;
    QPushButton *Inapoi = nullptr;
    QPushButton *Inainte = nullptr;
    QPushButton *Renunt = nullptr;
    QLineEdit *NumeFisier = nullptr;
    QPushButton *Cauta = nullptr;
    QComboBox *Foi = nullptr;
    QLineEdit *ColoanaCnp = nullptr;
    QToolButton *ButonCnp = nullptr;
    QListWidget *Formulare = nullptr;
    QProgressBar *Progres = nullptr;
    QPushButton *ButonOpreste = nullptr;

    // Called after every imported row with the rows done and the rows to do (tests stop
    // the import from here).
    std::function<void(int, int)> DupaRand;

private:
    void ConstruiestePaginileCampurilor();
    void Arata(int pagina);
    void MutaPePaginaCamp(int pagina);
    void CitesteFoaia();
    void Importa();
    void AlegeColoanaCnp();
    void Lucreaza(bool da);

    std::unique_ptr<TFoaieDeCalcul> m_foaie;
    TListaColoaneExcel m_coloane;
    QList<int> m_randuriFoaie;
    TExcelSelectieColoana *m_selectie = nullptr;
    QStringList m_toateFormularele;
    QStringList m_formulareAlese;
    QList<TZelExcelImportFrame *> m_cadre;
    bool m_oprit = false;
    bool m_lucreaza = false;
    int m_preluate = 0;
};
