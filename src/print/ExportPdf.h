#pragma once
#include <QDate>
#include <QDialog>
#include <QList>
#include <QString>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;
class TFormularDePrintat;
class TPrintLauridex;

// What a certificate PDF holds.
enum class TModPdf {
    // Only the values, on the A4 sheet the printer takes, moved by the stored margins and
    // turned as the printer feeds: to print later onto pre-printed sheets.
    DoarValori,
    // The values over the picture of the blank sheet, on the sheet's own size, as the
    // preview shows them: to archive or to send.
    PesteFundal,
};

// A name the file system takes: characters no system allows in a name become "_",
// blanks and dots are trimmed from the ends, an empty or reserved name gets a stand-in.
QString NumeFisierSigur(const QString &nume);
// "Diploma - POPESCU ION.pdf"; "Diploma.pdf" without a name.
QString NumePropusDiploma(const QString &numeElev);
// "Diplome - 2026-06-30.pdf".
QString NumePropusDiplome(const QDate &zi);
// The pupil's name as the filled page shows it (the stub's name field), or "".
QString NumeElevDinPagina(const TFormularDePrintat &pagina);

// The margins, in millimetres, and the half turn a values-only PDF gets from the printer
// settings, as "Tipareste" would use them for the front page.
struct TAsezarePdf {
    double X = 0;
    double Y = 0;
    bool Intoarsa = false;
};
TAsezarePdf AsezareaImprimantei();

// Writes the pages into `fisier` whole or not at all: they are drawn into a temporary
// file beside it, which replaces `fisier` only once complete. `deseneaza(i)` prepares
// page i (0-based) and returns false to leave it out; throwing or `continua` returning
// false leaves no file and an existing `fisier` untouched. Throws EZel naming what failed.
// Returns the number of pages written; with none written no file is made.
struct TPaginaPdf {
    std::function<bool(int)> Pregateste; // fills page i; false leaves it out
    std::function<bool(int)> Continua;   // asked before page i; false stops the whole file
};
int ScriePdf(TFormularDePrintat &pagina, const QString &fisier, TModPdf mod, int pagini, const TPaginaPdf &pasi);

// The preview's page as it is filled now, as one PDF page.
void ScriePdfPagina(TFormularDePrintat &pagina, const QString &fisier, TModPdf mod);

// A pupil of a list: the id that fills the page, the name the messages use.
struct TElevPdf {
    int Id = -1;
    QString Nume;
};

// Told before each pupil (index from 0 of total); false stops between two pupils.
using TProgresPdf = std::function<bool(int index, int total, const TElevPdf &elev)>;

struct TRezultatPdf {
    int Pagini = 0;      // pages in the file (0: no file)
    QStringList Sariti;  // pupils left out after a failed filling
    bool Oprit = false;  // stopped by the user (progress or a failed filling): no file
};

// One PDF, one page per pupil in list order, each filled in `fereastra` by
// CompleteazaFormular. A filling that fails names the pupil and asks whether to skip it
// ("Da") or stop ("Nu"); stopping leaves no file. Throws EZel when the file cannot be
// written (nothing is left behind).
TRezultatPdf ScriePdfElevi(TPrintLauridex &fereastra, const QList<TElevPdf> &elevi, const QString &fisier,
                           TModPdf mod, const TProgresPdf &progres = {});

// The choice the user makes before saving.
struct TAlegerePdf {
    TModPdf Mod = TModPdf::DoarValori;
    QString Fisier; // the proposed full path on entry, the chosen one on exit
};

// Asks for the kind of PDF and the file (the dialog below). False when the user gives up.
// Tests replace it; an empty function restores the dialog.
using TAlegePdf = std::function<bool(QWidget *proprietar, TAlegerePdf &alegere)>;
void SeteazaAlegereaPdf(TAlegePdf alege);
// The file dialog behind "Alege...": "" when given up. Tests replace it likewise.
using TAlegeFisierPdf = std::function<QString(QWidget *proprietar, const QString &propus)>;
void SeteazaAlegereaFisieruluiPdf(TAlegeFisierPdf alege);

// Where a proposed name goes: the folder last saved into during this run, else the
// documents folder when it exists, else the home folder.
QString FolderPdf();

// "Salveaza PDF" of the preview: the choice, then the file; the outcome is told through
// the message service. True when the file was written.
bool SalveazaPdf(TPrintLauridex *fereastra);

// The same for a list of pupils (the series window): proposes "Diplome - <date>.pdf" (the
// clock's date), writes one page per pupil, tells how many were saved. The number of
// pages written; 0 when nothing was written.
int SalveazaPdfElevi(QWidget *proprietar, TPrintLauridex &fereastra, const QList<TElevPdf> &elevi,
                     const TProgresPdf &progres = {});

// The dialog: kind of PDF and file name.
class TDialogPdf : public QDialog {
    Q_OBJECT
public:
    TDialogPdf(QWidget *proprietar, const TAlegerePdf &alegere, const TAsezarePdf &asezare);

    TAlegerePdf Alegere() const;
    QRadioButton *DoarValori() const { return m_valori; }
    QRadioButton *PesteFundal() const { return m_fundal; }
    QLineEdit *Fisier() const { return m_fisier; }
    QPushButton *Alege() const { return m_alege; }
    QPushButton *ButonOk() const { return m_ok; }
    QPushButton *ButonRenunt() const { return m_renunt; }

    void accept() override;

private:
    QRadioButton *m_valori = nullptr;
    QRadioButton *m_fundal = nullptr;
    QLineEdit *m_fisier = nullptr;
    QPushButton *m_alege = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_renunt = nullptr;
};
