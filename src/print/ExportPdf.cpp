/*
 * Saves the filled certificate page as a PDF, either the one page the preview shows or one page
 * per pupil of a list. SalveazaPdf and SalveazaPdfElevi propose a name in FolderPdf and ask
 * through Alege, which uses TDialogPdf or a replaced chooser. They then write through ScriePdf,
 * directly or through ScriePdfElevi, and report the outcome through Mesaje. ScriePdf draws into a
 * temporary file beside the target and renames it over the target only after the trailer check, so
 * a failure leaves no partial file. The last confirmed kind of PDF and the last folder saved into
 * are function-local statics kept for the run.
 */
#include "print/ExportPdf.h"

#include "db/DM.h"
#include "device/DispozitivPictor.h"
#include "form/FormularDePrintat.h"
#include "form/FormularTextArea.h"
#include "form/Particularizari.h"
#include "print/AllStuffReg.h"
#include "print/CompleteazaFormular.h"
#include "print/InsertPaperForm.h"
#include "print/PrintLauridex.h"
#include "print/Tiparire.h"
#include "text/Ceas.h"
#include "text/Conventii.h"
#include "text/Eroare.h"
#include "text/Mesaje.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QVBoxLayout>
#include <cmath>
#include <filesystem>
#include <memory>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// Resolution, in dots per inch, given to the PDF device for every file ScriePdf writes.
constexpr int kDpi = 600;

// Thrown through the page loop when the user stops at a failed filling.
struct TOprire {};

// Replaceable chooser of the kind and the file. It is empty until SeteazaAlegereaPdf sets it, and
// while it is empty Alege falls back to TDialogPdf.
TAlegePdf &Alegere()
{
    static TAlegePdf f;
    return f;
}

// Replaceable file dialog behind "Alege...". While it is empty, QFileDialog runs without its own
// overwrite prompt, because TDialogPdf::accept asks that itself.
TAlegeFisierPdf &AlegereFisier()
{
    static TAlegeFisierPdf f;
    return f;
}

// Remembered for the run: where the user last saved and which kind.
QString &UltimulFolder()
{
    static QString f;
    return f;
}

// Starts as values only and is updated by Alege only when a choice comes back with a file name.
TModPdf &UltimulMod()
{
    static TModPdf m = TModPdf::DoarValori;
    return m;
}

// A stored margin outside these bounds, or NaN or infinite, is replaced by 0 in
// AsezareaImprimantei.
bool MargineBuna(double v)
{
    return std::isfinite(v) && std::fabs(v) <= TInsertPaperForm::MargineMaxima;
}

// A PDF ends with its trailer; a file cut short (a full disk) does not.
bool PdfIntreg(const QString &fisier)
{
    // Files under 64 bytes fail outright. Otherwise only the last 32 bytes are searched, so a
    // marker earlier in a file cut short does not count.
    QFile f(fisier);
    if (!f.open(QIODevice::ReadOnly) || f.size() < 64)
        return false;
    f.seek(f.size() - 32);
    return f.read(32).contains("%%EOF");
}

QString DescriereEroare(const std::exception &e)
{
    // EZel carries its own message; any other exception falls back to what(), read as UTF-8.
    if (const auto *z = dynamic_cast<const EZel *>(&e))
        return z->Mesaj();
    return QString::fromUtf8(e.what());
}

bool AlegeDinDialog(QWidget *proprietar, TAlegerePdf &alegere)
{
    // The dialog is given the printer margins to show. alegere changes only when the user accepts.
    TDialogPdf d(proprietar, alegere, AsezareaImprimantei());
    if (d.exec() != QDialog::Accepted)
        return false;
    alegere = d.Alegere();
    return true;
}

bool Alege(QWidget *proprietar, TAlegerePdf &alegere)
{
    // Each run offers the last kind confirmed, whatever the caller put in alegere.Mod. A cancelled
    // dialog or a blank file name leaves the remembered kind unchanged.
    alegere.Mod = UltimulMod();
    const bool ales = Alegere() ? Alegere()(proprietar, alegere) : AlegeDinDialog(proprietar, alegere);
    if (!ales || alegere.Fisier.trimmed().isEmpty())
        return false;
    UltimulMod() = alegere.Mod;
    return true;
}

void ParasesteFolderul(const QString &fisier)
{
    // Called only after a successful write; FolderPdf checks later that the folder still exists.
    UltimulFolder() = QFileInfo(fisier).absolutePath();
}

} // namespace

QString NumeFisierSigur(const QString &nume)
{
    QString r;
    r.reserve(nume.size());
    for (const QChar c : nume) {
        // Control characters, DEL and the characters Windows forbids become "_" before any
        // trimming, so "A/B" gives "A_B".
        static const QString interzise = QStringLiteral("/\\:*?\"<>|");
        if (c.unicode() < 32 || c.unicode() == 127 || interzise.contains(c))
            r.append(QLatin1Char('_'));
        else
            r.append(c);
    }
    // simplified also collapses inner runs of blanks into a single space.
    r = r.simplified();
    // Windows drops trailing dots and blanks; a leading dot hides the file elsewhere.
    while (!r.isEmpty() && (r.endsWith(QLatin1Char('.')) || r.endsWith(QLatin1Char(' '))))
        r.chop(1);
    while (r.startsWith(QLatin1Char('.')))
        r.remove(0, 1);
    r = r.trimmed();
    // A name that is cleared completely, such as "..." or "", gets "Diploma".
    if (r.isEmpty())
        return QStringLiteral("Diploma");
    // The part before the first dot is compared in upper case, so "nul.txt" becomes "_nul.txt" and
    // "COM1" becomes "_COM1", while "COM10" is kept.
    const QString baza = r.section(QLatin1Char('.'), 0, 0).trimmed().toUpper();
    static const QStringList rezervate = {QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                                          QStringLiteral("NUL")};
    static const QRegularExpression port(QStringLiteral("^(COM|LPT)[0-9]$"));
    if (rezervate.contains(baza) || port.match(baza).hasMatch())
        r.prepend(QLatin1Char('_'));
    // Room for the folder: most systems stop at 255 bytes a name.
    while (r.toUtf8().size() > 200)
        r.chop(1);
    // The loop above removes one character at a time until the UTF-8 form fits in 200 bytes, which
    // leaves room for the ".pdf" that callers add afterwards.
    return r;
}

QString NumePropusDiploma(const QString &numeElev)
{
    // Blanks are collapsed first, so a name made only of blanks gets "Diploma.pdf". The ".pdf" is
    // added after cleaning, so the length limit never cuts it away.
    const QString n = numeElev.simplified();
    if (n.isEmpty())
        return QStringLiteral("Diploma.pdf");
    return NumeFisierSigur(QStringLiteral("Diploma - ") + n) + QStringLiteral(".pdf");
}

QString NumePropusDiplome(const QDate &zi)
{
    // The year-month-day order makes these names sort by date.
    return NumeFisierSigur(QStringLiteral("Diplome - ") + zi.toString(QStringLiteral("yyyy-MM-dd"))) +
           QStringLiteral(".pdf");
}

QString NumeElevDinPagina(const TFormularDePrintat &pagina)
{
    // Every area is tried with ".C_NUME" before any ".D_NUME", so the first suffix wins when both
    // are filled. An area with blank text does not end the search.
    for (const QString &camp : {QStringLiteral(".C_NUME"), QStringLiteral(".D_NUME")}) {
        for (TFormularTextArea *a : pagina.TextAreas()) {
            // Field names are matched only by their suffix, after trimming and conversion to upper
            // case.
            if (a->Denumire1().trimmed().toUpper().endsWith(camp)) {
                const QString t = a->EffectiveText().simplified();
                if (!t.isEmpty())
                    return t;
            }
        }
    }
    return QString();
}

TAsezarePdf AsezareaImprimantei()
{
    TAsezarePdf a;
    TAllStuffReg s;
    a.X = MargineBuna(s.LeftFront) ? s.LeftFront : 0.0;
    a.Y = MargineBuna(s.TopFront) ? s.TopFront : 0.0;
    // Feed modes 1 and 3 turn the sheet half round; every other mode leaves it upright.
    a.Intoarsa = s.FeedMode == 1 || s.FeedMode == 3;
    return a;
}

int ScriePdf(TFormularDePrintat &pagina, const QString &fisier, TModPdf mod, int pagini, const TPaginaPdf &pasi)
{
    const QFileInfo tinta(fisier);
    const QString folder = tinta.absolutePath();
    // Both checks run before anything is created, so a bad path leaves nothing behind.
    if (!QFileInfo(folder).isDir())
        throw EZel(QStringLiteral("Folderul %1 nu exista").arg(QDir::toNativeSeparators(folder)));
    if (tinta.isDir())
        throw EZel(QStringLiteral("%1 este un folder").arg(QDir::toNativeSeparators(tinta.absoluteFilePath())));

    TAsezarePdf asezare;
    QPageSize hartie(QPageSize::A4);
    if (mod == TModPdf::DoarValori) {
        asezare = AsezareaImprimantei();
    } else {
        // Over the picture the values sit where the preview shows them: no margins, no
        // printer shift of the page, upright, on the sheet's own size.
        asezare.X = -pagina.DeltaStanga();
        asezare.Y = -pagina.DeltaSus();
        hartie = QPageSize(QSizeF(pagina.Inaltime(), pagina.Latime()), QPageSize::Millimeter, QString(),
                           QPageSize::ExactMatch);
    }
    // The background image is checked before the temporary file exists, so this failure creates
    // nothing.
    if (mod == TModPdf::PesteFundal && !pagina.BkImage().AreGrafic())
        throw EZel(QStringLiteral("Imaginea diplomei (LX.bin) lipseste; nu pot salva valorile peste ea"));

    // The temporary file sits in the target's own folder, so the rename stays on one file system.
    // For "x.pdf" it is named ".x.pdf." followed by a random suffix.
    QTemporaryFile tmp(QDir(folder).filePath(QStringLiteral(".") + tinta.fileName() + QStringLiteral(".XXXXXX")));
    if (!tmp.open())
        throw EZel(QStringLiteral("Nu pot scrie in folderul %1: %2").arg(QDir::toNativeSeparators(folder), tmp.errorString()));
    const QString temporar = tmp.fileName();
    // The file is closed so that the PDF device can open it by name; only the name is kept.
    tmp.close();
    // Whatever happens below, only a complete file takes the final name.
    struct TCuratenie {
        // TCuratenie deletes the temporary file on every exit, including early returns and
        // exceptions, until its name is cleared after the rename.
        QString f;
        ~TCuratenie()
        {
            if (!f.isEmpty())
                QFile::remove(f);
        }
    } curatenie{temporar};
    // Deletion is left to TCuratenie, which skips it once the file carries the final name.
    tmp.setAutoRemove(false);

    // Counts the pages actually drawn, which can be fewer than pagini when Pregateste leaves some
    // out.
    int scrise = 0;
    {
        // The device lives in its own block, so it is destroyed before the file is checked and
        // renamed.
        TDispozitivPdf dc(temporar, kDpi, QMarginsF(), hartie);
        try {
            for (int i = 0; i < pagini; ++i) {
                // A false from Continua aborts the document and returns 0. The temporary file is
                // then deleted, and an existing target stays untouched.
                if (pasi.Continua && !pasi.Continua(i)) {
                    dc.Abort();
                    return 0;
                }
                if (pasi.Pregateste && !pasi.Pregateste(i))
                    continue;
                // The document begins at the first page actually drawn. For example, with pages 0
                // and 1 left out, BeginDoc runs at i = 2 and NewPage runs from then on.
                if (scrise == 0)
                    dc.BeginDoc(QFileInfo(fisier).completeBaseName());
                else
                    dc.NewPage();
                // The background covers the whole physical page and is drawn first, so the values
                // land on top of it.
                if (mod == TModPdf::PesteFundal)
                    dc.DeseneazaFundal(QRect(0, 0, dc.GetDeviceCaps(TDispozitivTiparire::PHYSICALWIDTH),
                                             dc.GetDeviceCaps(TDispozitivTiparire::PHYSICALHEIGHT)),
                                       pagina.BkImage().Imagine);
                // The offsets are the printer margins for values only, or the page's own deltas
                // with their sign reversed for the over-picture kind.
                pagina.PrintPage(dc, asezare.Intoarsa, DirectorModificariImplicit(), asezare.X, asezare.Y);
                ++scrise;
            }
            // With no page drawn no file is made: the document is aborted and 0 is returned.
            if (scrise == 0) {
                dc.Abort();
                return 0;
            }
            dc.EndDoc();
        } catch (...) {
            // Any exception, including TOprire from ScriePdfElevi, aborts the device and goes on
            // to the caller. TCuratenie then deletes the temporary file.
            dc.Abort();
            throw;
        }
    }
    if (!PdfIntreg(temporar))
        throw EZel(QStringLiteral("Fisierul %1 nu a putut fi scris intreg (spatiu insuficient pe disc?)")
                       .arg(QDir::toNativeSeparators(tinta.absoluteFilePath())));
    // The temporary file was made private; the document gets what a new file would.
#ifdef Q_OS_UNIX
    const mode_t masca = ::umask(0);
    ::umask(masca);
    ::chmod(QFile::encodeName(temporar).constData(), 0666 & ~masca);
#endif
    // The error-code form turns a failed rename into an EZel instead of a filesystem_error. An
    // existing target is replaced.
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(temporar).toStdString(), QFile::encodeName(tinta.absoluteFilePath()).toStdString(), ec);
    if (ec)
        throw EZel(QStringLiteral("Nu pot scrie fisierul %1: %2")
                       .arg(QDir::toNativeSeparators(tinta.absoluteFilePath()), QString::fromLocal8Bit(ec.message().c_str())));
    // Clearing the name stops TCuratenie from deleting the file that now carries the final name.
    curatenie.f.clear();
    return scrise;
}

void ScriePdfPagina(TFormularDePrintat &pagina, const QString &fisier, TModPdf mod)
{
    // One page and no hooks: whatever the preview shows now is written.
    ScriePdf(pagina, fisier, mod, 1, {});
}

TRezultatPdf ScriePdfElevi(TPrintLauridex &fereastra, const QList<TElevPdf> &elevi, const QString &fisier,
                           TModPdf mod, const TProgresPdf &progres)
{
    // Both hooks capture r by reference and record stops and skipped pupils in it while ScriePdf
    // runs.
    TRezultatPdf r;
    TPaginaPdf pasi;
    pasi.Continua = [&](int i) {
        // A false from the progress function marks the result as stopped, and ScriePdf then
        // returns 0.
        if (progres && !progres(i, int(elevi.size()), elevi.at(i))) {
            r.Oprit = true;
            return false;
        }
        return true;
    };
    // If filling fails, the user is asked. Yes records the pupil and leaves the page out. No marks
    // the run as stopped and throws TOprire out of the page loop, so no file is written.
    pasi.Pregateste = [&](int i) {
        const TElevPdf &e = elevi.at(i);
        QString eroare;
        try {
            CompleteazaFormular(&fereastra, e.Id);
            return true;
        } catch (const std::exception &ex) {
            eroare = DescriereEroare(ex);
        }
        if (Mesaje::Intreaba(QStringLiteral("Diploma elevului %1 nu poate fi completata:\n%2\n\nSar peste acest elev si "
                                            "continui? (\"Nu\" opreste salvarea; fisierul nu se scrie.)")
                                 .arg(e.Nume, eroare))) {
            r.Sariti.append(e.Nume);
            return false;
        }
        r.Oprit = true;
        throw TOprire();
    };
    // One read-only transaction for the whole list: each filling reads inside it instead
    // of starting and rolling back its own.
    TTranzactie &tr = DM().Tr;
    // A transaction that is already active belongs to the caller and is left alone; only one
    // started here is rolled back by TIncheiere.
    const bool pornita = !tr.Active();
    if (pornita)
        tr.StartTransaction();
    struct TIncheiere {
        TTranzactie &tr;
        bool pornita;
        ~TIncheiere()
        {
            // A destructor must not throw, least of all while an exception is unwinding, so a
            // failed rollback is swallowed.
            try {
                if (pornita && tr.Active())
                    tr.Rollback();
            } catch (...) {
                // Nothing was written in it; a connection gone away loses nothing.
            }
        }
    } incheiere{tr, pornita};
    // TOprire ends the run with 0 pages. Other exceptions go on to the caller, while TIncheiere
    // still rolls back.
    try {
        r.Pagini = ScriePdf(*fereastra.FormularDePrintat1(), fisier, mod, int(elevi.size()), pasi);
    } catch (const TOprire &) {
        r.Pagini = 0;
    }
    // Every stopped run reports 0 pages, whichever way it was stopped.
    if (r.Oprit)
        r.Pagini = 0;
    return r;
}

void SeteazaAlegereaPdf(TAlegePdf alege)
{
    // An empty function restores the dialog, because Alege tests the function before calling it.
    Alegere() = std::move(alege);
}

void SeteazaAlegereaFisieruluiPdf(TAlegeFisierPdf alege)
{
    AlegereFisier() = std::move(alege);
}

QString FolderPdf()
{
    // The remembered folder is used only while it still exists. For example, if it was deleted
    // since the last save, the documents folder is used, then the home folder.
    if (!UltimulFolder().isEmpty() && QFileInfo(UltimulFolder()).isDir())
        return UltimulFolder();
    const QString documente = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documente.isEmpty() && QFileInfo(documente).isDir())
        return documente;
    return QDir::homePath();
}

bool SalveazaPdf(TPrintLauridex *fereastra)
{
    // A null window returns false before anything is asked.
    if (!fereastra)
        return false;
    TFormularDePrintat &pagina = *fereastra->FormularDePrintat1();
    TAlegerePdf a;
    // The name is proposed from the pupil the page shows now.
    a.Fisier = QDir(FolderPdf()).filePath(NumePropusDiploma(NumeElevDinPagina(pagina)));
    if (!Alege(fereastra, a))
        return false;
    const QString nume = QDir::toNativeSeparators(QFileInfo(a.Fisier).absoluteFilePath());
    try {
        // TCursor restores the cursor when the try block ends, whether it ends normally or by an
        // exception, so the error message shows with the normal cursor.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        struct TCursor {
            ~TCursor() { QApplication::restoreOverrideCursor(); }
        } cursor;
        ScriePdfPagina(pagina, a.Fisier, a.Mod);
    } catch (const std::exception &e) {
        Mesaje::Eroare(QStringLiteral("Diploma nu a fost salvata; fisierul %1 nu a fost scris.\n%2").arg(nume, DescriereEroare(e)));
        return false;
    }
    ParasesteFolderul(a.Fisier);
    Mesaje::Informatie(QStringLiteral("Am salvat diploma in fisierul %1").arg(nume));
    return true;
}

int SalveazaPdfElevi(QWidget *proprietar, TPrintLauridex &fereastra, const QList<TElevPdf> &elevi,
                     const TProgresPdf &progres)
{
    // An empty list is refused before any dialog opens.
    if (elevi.isEmpty()) {
        Mesaje::Avertisment(QStringLiteral("Nu ati bifat nici un elev."));
        return 0;
    }
    TAlegerePdf a;
    a.Fisier = QDir(FolderPdf()).filePath(NumePropusDiplome(Ceas::Acum().date()));
    if (!Alege(proprietar, a))
        return 0;
    const QString nume = QDir::toNativeSeparators(QFileInfo(a.Fisier).absoluteFilePath());
    TRezultatPdf r;
    try {
        r = ScriePdfElevi(fereastra, elevi, a.Fisier, a.Mod, progres);
    } catch (const std::exception &e) {
        Mesaje::Eroare(QStringLiteral("Diplomele nu au fost salvate; fisierul %1 nu a fost scris.\n%2").arg(nume, DescriereEroare(e)));
        return 0;
    }
    // A stop is reported before an empty result. Success lists the pupils that were skipped.
    if (r.Oprit) {
        Mesaje::Informatie(QStringLiteral("Salvarea a fost oprita; fisierul %1 nu a fost scris.").arg(nume));
        return 0;
    }
    if (r.Pagini == 0) {
        Mesaje::Avertisment(QStringLiteral("Nici o diploma nu a putut fi completata; fisierul %1 nu a fost scris.").arg(nume));
        return 0;
    }
    ParasesteFolderul(a.Fisier);
    QString text = r.Pagini == 1 ? QStringLiteral("Am salvat o diploma in fisierul %1").arg(nume)
                                 : QStringLiteral("Am salvat %1 diplome in fisierul %2").arg(r.Pagini).arg(nume);
    if (!r.Sariti.isEmpty())
        text += QStringLiteral("\nAm sarit peste: %1").arg(r.Sariti.join(QStringLiteral(", ")));
    Mesaje::Informatie(text);
    return r.Pagini;
}

TDialogPdf::TDialogPdf(QWidget *proprietar, const TAlegerePdf &alegere, const TAsezarePdf &asezare)
    : QDialog(proprietar)
{
    setObjectName(QStringLiteral("DialogPdf"));
    setWindowTitle(QStringLiteral("Salveaza PDF"));
    auto *l = new QVBoxLayout(this);

    auto *grup = new QGroupBox(QStringLiteral("Ce contine fisierul"), this);
    auto *lg = new QVBoxLayout(grup);
    m_valori = new QRadioButton(QStringLiteral("Doar valorile, pentru tiparire ulterioara pe diploma pretiparita"), grup);
    m_valori->setObjectName(QStringLiteral("DoarValori"));
    auto *nota = new QLabel(QStringLiteral("Pe foaie A4: marginea din stanga %1 mm, de sus %2 mm%3, ca la imprimanta.")
                                .arg(Conventii::FloatToStr(asezare.X), Conventii::FloatToStr(asezare.Y),
                                     asezare.Intoarsa ? QStringLiteral(", foaia intoarsa") : QString()),
                            grup);
    nota->setObjectName(QStringLiteral("NotaMargini"));
    nota->setIndent(22);
    nota->setWordWrap(true);
    m_fundal = new QRadioButton(QStringLiteral("Valorile peste imaginea diplomei, pentru arhivare sau trimitere"), grup);
    m_fundal->setObjectName(QStringLiteral("PesteFundal"));
    lg->addWidget(m_valori);
    lg->addWidget(nota);
    lg->addWidget(m_fundal);
    (alegere.Mod == TModPdf::PesteFundal ? m_fundal : m_valori)->setChecked(true);
    l->addWidget(grup);

    auto *eticheta = new QLabel(QStringLiteral("Fisier:"), this);
    l->addWidget(eticheta);
    auto *lf = new QHBoxLayout;
    m_fisier = new QLineEdit(QDir::toNativeSeparators(alegere.Fisier), this);
    m_fisier->setObjectName(QStringLiteral("Fisier"));
    m_fisier->setMinimumWidth(420);
    eticheta->setBuddy(m_fisier);
    m_alege = new QPushButton(QStringLiteral("Alege..."), this);
    m_alege->setObjectName(QStringLiteral("Alege"));
    // Only "Salveaza" is a default button, so Enter in the file field saves.
    m_alege->setAutoDefault(false);
    lf->addWidget(m_fisier, 1);
    lf->addWidget(m_alege);
    l->addLayout(lf);

    auto *lb = new QHBoxLayout;
    lb->addStretch(1);
    m_ok = new QPushButton(QStringLiteral("Salveaza"), this);
    m_ok->setObjectName(QStringLiteral("Salveaza"));
    m_ok->setDefault(true);
    m_renunt = new QPushButton(QStringLiteral("Renunt"), this);
    m_renunt->setObjectName(QStringLiteral("Renunt"));
    m_renunt->setAutoDefault(false);
    lb->addWidget(m_ok);
    lb->addWidget(m_renunt);
    l->addLayout(lb);

    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_renunt, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_alege, &QPushButton::clicked, this, [this] {
        // The current text is proposed. An empty answer, such as a cancel, leaves the field as it
        // is.
        const QString propus = QDir::fromNativeSeparators(m_fisier->text().trimmed());
        const QString ales = AlegereFisier()
                                 ? AlegereFisier()(this, propus)
                                 : QFileDialog::getSaveFileName(this, QStringLiteral("Salveaza PDF"), propus,
                                                                QStringLiteral("Documente PDF (*.pdf)"), nullptr,
                                                                QFileDialog::DontConfirmOverwrite);
        if (!ales.isEmpty())
            m_fisier->setText(QDir::toNativeSeparators(ales));
    });
    // Only the height is fixed; the width can still be resized.
    setFixedHeight(sizeHint().height());
}

TAlegerePdf TDialogPdf::Alegere() const
{
    TAlegerePdf a;
    a.Mod = m_fundal->isChecked() ? TModPdf::PesteFundal : TModPdf::DoarValori;
    // Reads the field as accept left it. After an accepted dialog this is the absolute path with
    // ".pdf".
    a.Fisier = QDir::fromNativeSeparators(m_fisier->text().trimmed());
    return a;
}

void TDialogPdf::accept()
{
    // "diploma" becomes "diploma.pdf" in FolderPdf. The suffix test ignores case, so "X.PDF" is
    // kept as it is.
    QString f = QDir::fromNativeSeparators(m_fisier->text().trimmed());
    if (f.isEmpty()) {
        Mesaje::Avertisment(QStringLiteral("Scrieti numele fisierului."));
        return;
    }
    if (!f.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        f += QStringLiteral(".pdf");
    QFileInfo i(f);
    if (i.isRelative())
        i = QFileInfo(QDir(FolderPdf()), f);
    if (!QFileInfo(i.absolutePath()).isDir()) {
        Mesaje::Avertisment(QStringLiteral("Folderul %1 nu exista.").arg(QDir::toNativeSeparators(i.absolutePath())));
        return;
    }
    if (i.isDir()) {
        Mesaje::Avertisment(QStringLiteral("%1 este un folder; scrieti numele fisierului.").arg(QDir::toNativeSeparators(i.absoluteFilePath())));
        return;
    }
    // Declining the overwrite keeps the dialog open.
    if (i.exists() && !Mesaje::Intreaba(QStringLiteral("Fisierul %1 exista deja. Il inlocuiti?").arg(QDir::toNativeSeparators(i.absoluteFilePath()))))
        return;
    // The field gets the resolved absolute path, so Alegere returns it.
    m_fisier->setText(QDir::toNativeSeparators(i.absoluteFilePath()));
    QDialog::accept();
}
