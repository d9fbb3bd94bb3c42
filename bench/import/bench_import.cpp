// bench_import: 999 rows x 20 fields of an .xls sheet imported through the wizard (reading
// the sheet and the import, one transaction per row) into a database of 10,000 pupils, half
// the CNPs already there and half new; against the same statements (look-up, new key, new
// pupil, its field rows, the CNP, one UPDATE per field) prepared once and run raw through
// the Firebird OO API, one transaction per row, on the same database in the same run.
// Every round uses new CNPs of its own, so each path does the same work every time.
#include "db/DM.h"
#include "import/ImportExcelExpert.h"
#include "import/ZelExcelImportFrame.h"
#include "profile/ProfilLX.h"
#include "support/BazaDeTest.h"
#include "support/PopulareElevi.h"
#include "text/Eroare.h"
#include "text/Mesaje.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>

#include <firebird/Interface.h>

#include <cstdio>
#include <cstring>

namespace fb = Firebird;

namespace {

// 10,000 pupils already in the database before any import.
constexpr int kElevi = 10000;
constexpr int kRanduri = 999;
// With the CNP in column A, each sheet row has 20 columns: A for the CNP and B through T for the
// 19 fields.
constexpr int kCampuri = 19; // besides the CNP
// Three timed rounds follow a warm-up round 0, so the script writes kRunde + 1 = 4 sheets.
constexpr int kRunde = 3;

struct TCampProfil {
    QString formular, pagina, camp;
};

// Profile fields attached to pupils, in whatever order the engine returns them; Brut relies on
// that order to find the CNP and choose its 19 targets.
QList<TCampProfil> CampuriElevi(TDM &dm)
{
    QList<TCampProfil> r;
    dm.Tr.StartTransaction();
    dm.Q5.SetSQL(QStringLiteral("SELECT * FROM PROFIL_DIPLOMA WHERE ASOCIAT_CU = 'ELEVI'"));
    for (dm.Q5.Open(); !dm.Q5.Eof(); dm.Q5.Next())
        r.append({dm.Q5.AsText(QStringLiteral("COD_FORMULAR")), dm.Q5.AsText(QStringLiteral("COD_PAGINA")),
                  dm.Q5.AsText(QStringLiteral("COD_CAMP"))});
    dm.Tr.Rollback();
    return r;
}

// One import through the wizard, from the sheet's choice to the end; milliseconds.
double Noi(const QString &fisier, int foaie)
{
    // Clears the message history so that, if the row count is wrong, the error lists only what
    // this import showed.
    Mesaje::GolesteIstoric();
    TImportExcelExpert w;
    w.InainteClick();
    // Selects the first form listed on this wizard page.
    w.Formulare->item(0)->setCheckState(Qt::Checked);
    w.InainteClick();
    w.DeschideFisier(fisier);
    w.Foi->setCurrentIndex(foaie);
    // Timing starts after the file is opened, so reading the workbook itself is excluded and the
    // sheet choice, mapping pages, reading and import are included.
    QElapsedTimer t;
    t.start();
    // Queues an Ok answer for the notice shown on leaving this page, so no box waits for a user.
    Mesaje::SeteazaUrmatorulRaspuns(Mesaje::Ok); // the 999-row notice
    w.InainteClick();
    w.ColoanaCnp->setText(QStringLiteral("A"));
    w.InainteClick();
    // Column 1 (A) is the CNP, so field frames begin at column 2; frame pages start at page 5, so
    // frame n is Cadre()[n].
    int coloana = 2;
    while (w.PaginaCurenta() >= 5) {
        TZelExcelImportFrame *c = w.Cadre().at(w.PaginaCurenta() - 5);
        // The first 19 frames get columns 2 to 20 (B to T); each frame after that is marked not
        // imported; the loop ends once the wizard moves past the frame pages.
        if (coloana <= kCampuri + 1)
            c->Coloana->setText(FoaieExcel::LitereColoana(coloana++));
        else
            c->NuImport->setChecked(true);
        w.InainteClick();
    }
    // A second Ok is queued for the box shown on the final step, which runs the import.
    Mesaje::SeteazaUrmatorulRaspuns(Mesaje::Ok);
    w.InainteClick();
    // A count other than 999 stops the benchmark, so a partly failed import is never timed as if
    // it were complete.
    if (w.RanduriPreluate() != kRanduri) {
        // The answers queued above also took any error box: name what the wizard said.
        QString spus;
        for (const Mesaje::Afisare &a : Mesaje::Istoric())
            spus += QStringLiteral("\n  ") + a.text;
        throw EZel(QStringLiteral("the wizard imported %1 rows; it said:%2").arg(w.RanduriPreluate()).arg(spus));
    }
    return t.nsecsElapsed() / 1e6;
}

// A statement prepared once, its input message filled by name order.
struct TInstructiune {
    // Plain pointers with no destructor: Elibereaza has to be called before the attachment is
    // detached.
    fb::IStatement *stmt = nullptr;
    fb::IMessageMetadata *in = nullptr;
    fb::IMessageMetadata *out = nullptr;
    QByteArray inBuf, outBuf;

    TInstructiune(fb::ThrowStatusWrapper &st, fb::IAttachment *att, fb::ITransaction *tra, const char *sql)
    {
        stmt = att->prepare(&st, tra, 0, sql, SQL_DIALECT_V6, fb::IStatement::PREPARE_PREFETCH_METADATA);
        in = stmt->getInputMetadata(&st);
        out = stmt->getOutputMetadata(&st);
        // Zero-filled buffers mean every null indicator starts at 0, i.e. not NULL.
        inBuf.fill('\0', int(in->getMessageLength(&st)));
        outBuf.fill('\0', int(out->getMessageLength(&st)));
    }
    void Elibereaza(fb::ThrowStatusWrapper &st)
    {
        in->release();
        out->release();
        stmt->free(&st);
    }
    // Writes a VARYING value: a 2-byte length, clipped to the field's byte length, followed by the
    // bytes; it then marks the field not null.
    void Text(fb::ThrowStatusWrapper &st, unsigned i, const QByteArray &v)
    {
        const unsigned off = in->getOffset(&st, i);
        const unsigned short l = static_cast<unsigned short>(std::min<int>(v.size(), int(in->getLength(&st, i))));
        std::memcpy(inBuf.data() + off, &l, 2);
        std::memcpy(inBuf.data() + off + 2, v.constData(), l);
        Nenul(st, i);
    }
    // Matches the field's type exactly: 8 bytes for SQL_INT64, a converted double for SQL_DOUBLE,
    // and a 4-byte ISC_LONG for any other type.
    void Intreg(fb::ThrowStatusWrapper &st, unsigned i, qint64 v)
    {
        const unsigned off = in->getOffset(&st, i);
        if (in->getType(&st, i) == SQL_INT64)
            std::memcpy(inBuf.data() + off, &v, 8);
        else if (in->getType(&st, i) == SQL_DOUBLE) {
            const double d = double(v);
            std::memcpy(inBuf.data() + off, &d, 8);
        } else {
            const ISC_LONG l = ISC_LONG(v);
            std::memcpy(inBuf.data() + off, &l, 4);
        }
        Nenul(st, i);
    }
    void Nenul(fb::ThrowStatusWrapper &st, unsigned i)
    {
        const short n = 0;
        std::memcpy(inBuf.data() + in->getNullOffset(&st, i), &n, 2);
    }
    void Executa(fb::ThrowStatusWrapper &st, fb::ITransaction *tra)
    {
        stmt->execute(&st, tra, in, inBuf.data(), nullptr, nullptr);
    }
    // The first column of the first row as an integer, -1 when there is no row.
    qint64 Primul(fb::ThrowStatusWrapper &st, fb::ITransaction *tra)
    {
        fb::IResultSet *rs = stmt->openCursor(&st, tra, in, inBuf.data(), out, 0);
        qint64 r = -1;
        if (rs->fetchNext(&st, outBuf.data()) == fb::IStatus::RESULT_OK) {
            const unsigned off = out->getOffset(&st, 0);
            if (out->getType(&st, 0) == SQL_INT64)
                std::memcpy(&r, outBuf.constData() + off, 8);
            else {
                ISC_LONG l;
                std::memcpy(&l, outBuf.constData() + off, 4);
                r = l;
            }
        }
        rs->close(&st);
        return r;
    }
};

// The same import, raw: the rows as the wizard's reading would hold them.
double Brut(const QString &cale, const QList<QStringList> &randuri, const QList<TCampProfil> &campuri)
{
    fb::IMaster *master = fb::fb_get_master_interface();
    fb::ThrowStatusWrapper st(master->getStatus());
    fb::IUtil *util = master->getUtilInterface();
    fb::IProvider *prov = master->getDispatcher();
    fb::IXpbBuilder *dpb = util->getXpbBuilder(&st, fb::IXpbBuilder::DPB, nullptr, 0);
    const QStringList p = TBazaDeDate::ParametriProgram();
    // The first two ParametriProgram lines are taken, by position, as user name and password; each
    // value is whatever follows that line's first '='.
    dpb->insertString(&st, isc_dpb_user_name, p.value(0).section(u'=', 1).toUtf8().constData());
    dpb->insertString(&st, isc_dpb_password, p.value(1).section(u'=', 1).toUtf8().constData());
    dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
    dpb->insertString(&st, isc_dpb_config, "Providers=Engine12");
    const QByteArray c = QFile::encodeName(cale);
    fb::IAttachment *att = prov->attachDatabase(&st, c.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
    dpb->dispose();
    // Statements are prepared inside a short transaction that is committed at once; the prepared
    // handles stay usable in the per-row transactions that follow.
    fb::ITransaction *tra = att->startTransaction(&st, 0, nullptr);
    TInstructiune cauta(st, att, tra, "SELECT ID_ELEVI FROM \"DATE\" WHERE (VALOARE_TEXT=?) AND (COD_FORMULAR=?) AND (COD_PAGINA=?) AND (COD_CAMP=?)");
    TInstructiune gen(st, att, tra, "SELECT GEN_ID(G_ID_ELEVI, 1) AS \"ID\" FROM RDB$DATABASE");
    TInstructiune elev(st, att, tra, "INSERT INTO ELEVI (ID_ELEVI) VALUES (?)");
    // Its first three output columns are read as VARYING texts and become the first three values
    // of randDate, one DATE row per profile field.
    TInstructiune profil(st, att, tra, "SELECT * FROM PROFIL_DIPLOMA WHERE ASOCIAT_CU = 'ELEVI'");
    TInstructiune randDate(st, att, tra, "INSERT INTO \"DATE\" (COD_FORMULAR, COD_PAGINA, COD_CAMP, VALOARE_TEXT, VALOARE_NUM, ID_ELEVI) VALUES (?, ?, ?, ?, ?, ?)");
    TInstructiune actualizeaza(st, att, tra, "UPDATE \"DATE\" SET VALOARE_TEXT=? WHERE (ID_ELEVI=?) AND (COD_FORMULAR=?) AND (COD_PAGINA=?) AND (COD_CAMP=?)");
    tra->commit(&st);

    // Field codes are converted to UTF-8 once, not once per row.
    QList<QByteArray> codF, codP, codC;
    for (const TCampProfil &k : campuri) {
        codF << k.formular.toUtf8();
        codP << k.pagina.toUtf8();
        codC << k.camp.toUtf8();
    }
    // The fields filled from columns B..T: the first 19 of the profile that are not the CNP.
    QList<int> tinte;
    int cnp = -1;
    for (int i = 0; i < campuri.size(); ++i) {
        if (campuri[i].camp == QStringLiteral("CNP"))
            cnp = i;
        else if (tinte.size() < kCampuri)
            tinte << i;
    }
    QElapsedTimer t;
    t.start();
    // One transaction per row, committed, as in the wizard's import.
    for (const QStringList &r : randuri) {
        tra = att->startTransaction(&st, 0, nullptr);
        const QByteArray valCnp = r.at(0).toUtf8();
        cauta.Text(st, 0, valCnp);
        cauta.Text(st, 1, codF[cnp]);
        cauta.Text(st, 2, codP[cnp]);
        cauta.Text(st, 3, codC[cnp]);
        // -1 means the CNP is not stored yet, so a new pupil is created.
        qint64 id = cauta.Primul(st, tra);
        if (id < 0) {
            // A new pupil: an id from the generator, the ELEVI row, one empty DATE row per profile
            // field with VALOARE_NUM 0, and then the CNP written into its row with an UPDATE.
            id = gen.Primul(st, tra);
            elev.Intreg(st, 0, id);
            elev.Executa(st, tra);
            fb::IResultSet *rs = profil.stmt->openCursor(&st, tra, profil.in, profil.inBuf.data(), profil.out, 0);
            while (rs->fetchNext(&st, profil.outBuf.data()) == fb::IStatus::RESULT_OK) {
                for (unsigned k = 0; k < 3; ++k) {
                    const unsigned off = profil.out->getOffset(&st, k);
                    unsigned short l;
                    std::memcpy(&l, profil.outBuf.constData() + off, 2);
                    randDate.Text(st, k, QByteArray(profil.outBuf.constData() + off + 2, l));
                }
                randDate.Text(st, 3, QByteArray());
                randDate.Intreg(st, 4, 0);
                randDate.Intreg(st, 5, id);
                randDate.Executa(st, tra);
            }
            rs->close(&st);
            actualizeaza.Text(st, 0, valCnp);
            actualizeaza.Intreg(st, 1, id);
            actualizeaza.Text(st, 2, codF[cnp]);
            actualizeaza.Text(st, 3, codP[cnp]);
            actualizeaza.Text(st, 4, codC[cnp]);
            actualizeaza.Executa(st, tra);
        }
        // Every row, new or existing, then gets one UPDATE per target field, column k + 1 of the
        // row going to target k.
        for (int k = 0; k < tinte.size(); ++k) {
            actualizeaza.Text(st, 0, r.at(k + 1).toUtf8());
            actualizeaza.Intreg(st, 1, id);
            actualizeaza.Text(st, 2, codF[tinte[k]]);
            actualizeaza.Text(st, 3, codP[tinte[k]]);
            actualizeaza.Text(st, 4, codC[tinte[k]]);
            actualizeaza.Executa(st, tra);
        }
        tra->commit(&st);
    }
    // The timing covers only the row loop; attaching, preparing and releasing are excluded.
    const double ms = t.nsecsElapsed() / 1e6;
    for (TInstructiune *i : {&cauta, &gen, &elev, &profil, &randDate, &actualizeaza})
        i->Elibereaza(st);
    att->detach(&st);
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("offscreen")).toUtf8());
    QApplication app(argc, argv);
    try {
        InregistreazaProfilulLX();
        TBazaDeTest baza;
        baza.Start();
        TDM &dm = baza.Dm();
        // Read before population, from the profile alone.
        const QList<TCampProfil> campuri = CampuriElevi(dm);
        PopuleazaElevi(dm, kElevi);
        // The first half of every sheet: pupils already in the database.
        QStringList existente;
        for (int i = 0; i < 500; ++i)
            existente << CnpGenerat(2008, i);

        QTemporaryDir dir;
        const QString fisier = dir.filePath(QStringLiteral("bench.xls"));
        const QString cnpuri = dir.filePath(QStringLiteral("cnp.txt"));
        {
            QFile f(cnpuri);
            if (!f.open(QIODevice::WriteOnly))
                throw EZel(QStringLiteral("cannot write ") + cnpuri);
            // One CNP per line, as Latin-1 bytes, for the sheet script.
            f.write(existente.join(u'\n').toLatin1());
        }
        QProcess py;
        py.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(LX_SCRIPT_BENCH), fisier, QString::number(kRunde + 1), cnpuri});
        // The script has five minutes; a timeout or a non-zero exit stops the run with its stderr.
        if (!py.waitForFinished(300000) || py.exitCode() != 0)
            throw EZel(QStringLiteral("foaie_bench.py: ") + QString::fromUtf8(py.readAllStandardError()));

        // The raw path's rows: what the wizard reads from the same sheets, new CNPs of its own.
        auto randuriBrute = [&](int runda) {
            QList<QStringList> r;
            for (int i = 0; i < kRanduri; ++i) {
                // Rows from 500 on get round-specific CNPs: for round 2, row 517 gives "3" + "02"
                // + "0000000517" = "3020000000517", so no round reuses another's new pupils.
                QStringList rand{i < 500 ? existente.at(i)
                                         : QStringLiteral("3%1%2").arg(runda, 2, 10, QLatin1Char('0')).arg(i, 10, 10, QLatin1Char('0'))};
                for (int c = 1; c < 20; ++c)
                    rand << (c % 3 ? QStringLiteral("Valoare \u015F%1-%2").arg(c).arg(i) : FoaieExcel::TextNumar(9.25 + c));
                r << rand;
            }
            return r;
        };
        const QString caleBaza = baza.CaleBaza();
        // Warm both paths with round 0, then alternate and keep the best of each.
        Noi(fisier, 0);
        Brut(caleBaza, randuriBrute(0), campuri);
        double bestNoi = 1e18, bestBrut = 1e18;
        // Each round runs the wizard and then the raw path, and the smallest time for each is
        // kept.
        for (int r = 1; r <= kRunde; ++r) {
            bestNoi = std::min(bestNoi, Noi(fisier, r));
            bestBrut = std::min(bestBrut, Brut(caleBaza, randuriBrute(r), campuri));
        }
        const int elevi = baza.Scalar(QStringLiteral("SELECT COUNT(*) FROM ELEVI")).toInt();
        // Each import adds 999 − 500 = 499 pupils, over 4 sheets and 2 paths: 10,000 + 2 × 4 × 499
        // = 13,992.
        const int asteptat = kElevi + 2 * (kRunde + 1) * (kRanduri - 500);
        if (elevi != asteptat) {
            std::fprintf(stderr, "%d pupils, expected %d\n", elevi, asteptat);
            return 1;
        }
        std::printf("wizard (read sheet + import, %d rows x %d fields): %.1f ms\n", kRanduri, kCampuri + 1, bestNoi);
        std::printf("raw OO API, statements prepared once:            %.1f ms\n", bestBrut);
        std::printf("ratio: %.2f\n", bestNoi / bestBrut);
    } catch (const EZel &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Mesaj()));
        return 1;
    } catch (const fb::FbException &e) {
        // A failure on the raw path arrives as an fb::FbException and is formatted from its status
        // vector.
        char buf[1024];
        fb::fb_get_master_interface()->getUtilInterface()->formatStatus(buf, sizeof buf, e.getStatus());
        std::fprintf(stderr, "%s\n", buf);
        return 1;
    }
    return 0;
}
