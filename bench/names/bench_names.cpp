// bench_names: the pupil list's names. "Ours" is what the pupil list's reload does: one
// query of the pupils' ids and, for each row, ParseExp of the profile's ListaCampuriElev.
// The baseline is the least the engine must do for the same result: one SELECT of those
// 10,000 values, prepared once and run through the raw Firebird OO API (not through the
// program's query wrapper). Both run in the same process on the same temporary database;
// the median of several rounds is compared. A write between two namings must show in the
// second one (no stale value).
#include "db/DM.h"
#include "db/ValoriCampuri.h"
#include "profile/ProfilLX.h"
#include "support/BazaDeTest.h"
#include "text/Eroare.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include <firebird/Interface.h>

namespace fb = Firebird;

namespace {

constexpr int kElevi = 10000;
constexpr int kRunde = 7;

void Umple(TDM &dm)
{
    dm.Tr.StartTransaction();
    dm.Q1.SetSQL(QStringLiteral("INSERT INTO ELEVI (ID_ELEVI) VALUES (:ID)"));
    dm.Q2.SetSQL(QStringLiteral("INSERT INTO \"DATE\" (COD_FORMULAR, COD_PAGINA, COD_CAMP, VALOARE_TEXT, VALOARE_NUM, ID_ELEVI) "
                                "VALUES ('Lauridex', 'FATA', :C, :V, 0, :ID)"));
    for (int id = 1; id <= kElevi; ++id) {
        dm.Q1.SetParamInt(QStringLiteral("ID"), id);
        dm.Q1.ExecSQL();
        // The name and a few other fields of each pupil, so the name is not alone in "DATE".
        const QString valori[][2] = {{QStringLiteral("C_NUME"), QStringLiteral("Popescu Ion %1").arg(id)},
                                     {QStringLiteral("CNP"), QStringLiteral("1%1").arg(id, 12, 10, QLatin1Char('0'))},
                                     {QStringLiteral("C_MEDIA_GEN"), QStringLiteral("9,%1").arg(id % 100)},
                                     {QStringLiteral("C_SPECIALITATEA"), QStringLiteral("matematica")}};
        for (const auto &v : valori) {
            dm.Q2.SetParamText(QStringLiteral("C"), v[0]);
            dm.Q2.SetParamText(QStringLiteral("V"), v[1]);
            dm.Q2.SetParamInt(QStringLiteral("ID"), id);
            dm.Q2.ExecSQL();
        }
    }
    dm.Tr.Commit();
}

// As the pupil list reloads: the ids in the order returned, each named by ParseExp.
QStringList NumeleNoastre(TDM &dm, const QString &expresie, QList<int> *elevi = nullptr)
{
    QStringList r;
    r.reserve(kElevi);
    if (elevi)
        elevi->clear();
    TQuery &q = dm.Q5;
    q.SetSQL(QStringLiteral("select    ID_ELEVI  from    ELEVI"));
    for (q.Open(); !q.Eof(); q.Next()) {
        const int id = static_cast<int>(q.AsInt(QStringLiteral("ID_ELEVI")));
        r << ParseExp(expresie, id, -1);
        if (elevi)
            *elevi << id;
    }
    q.Close();
    return r;
}

// The baseline: a second attachment to the same file, its SELECT prepared once.
class TBrut {
public:
    explicit TBrut(const QString &cale)
    {
        fb::IMaster *master = fb::fb_get_master_interface();
        m_util = master->getUtilInterface();
        fb::IXpbBuilder *dpb = m_util->getXpbBuilder(&m_st, fb::IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&m_st, isc_dpb_user_name, "sysdba");
        dpb->insertString(&m_st, isc_dpb_password, "quillbarn");
        dpb->insertString(&m_st, isc_dpb_lc_ctype, "UTF8");
        dpb->insertString(&m_st, isc_dpb_config, "Providers=Engine12");
        const QByteArray c = QFile::encodeName(cale);
        m_att = master->getDispatcher()->attachDatabase(&m_st, c.constData(), dpb->getBufferLength(&m_st),
                                                        dpb->getBuffer(&m_st));
        dpb->dispose();
        fb::ITransaction *tra = m_att->startTransaction(&m_st, 0, nullptr);
        const char *sql = "SELECT ID_ELEVI, VALOARE_TEXT FROM \"DATE\" WHERE COD_FORMULAR='Lauridex' AND "
                          "COD_PAGINA='FATA' AND COD_CAMP='C_NUME'";
        m_stmt = m_att->prepare(&m_st, tra, 0, sql, SQL_DIALECT_V6, 0);
        tra->commit(&m_st);
        m_out = m_stmt->getOutputMetadata(&m_st);
        m_buf.resize(static_cast<int>(m_out->getMessageLength(&m_st)));
        m_offId = m_out->getOffset(&m_st, 0);
        m_offText = m_out->getOffset(&m_st, 1);
        m_offTextNull = m_out->getNullOffset(&m_st, 1);
    }
    ~TBrut()
    {
        m_out->release();
        m_stmt->free(&m_st);
        m_att->detach(&m_st);
    }

    QHash<int, QString> Nume()
    {
        QHash<int, QString> r;
        r.reserve(kElevi);
        fb::ITransaction *tra = m_att->startTransaction(&m_st, 0, nullptr);
        fb::IResultSet *rs = m_stmt->openCursor(&m_st, tra, nullptr, nullptr, m_out, 0);
        char *b = m_buf.data();
        while (rs->fetchNext(&m_st, b) == fb::IStatus::RESULT_OK) {
            ISC_LONG id;
            std::memcpy(&id, b + m_offId, sizeof id);
            short nul;
            std::memcpy(&nul, b + m_offTextNull, sizeof nul);
            unsigned short l = 0;
            if (!nul)
                std::memcpy(&l, b + m_offText, sizeof l);
            r.insert(static_cast<int>(id), QString::fromUtf8(b + m_offText + sizeof l, l));
        }
        rs->close(&m_st);
        tra->rollback(&m_st);
        return r;
    }

private:
    fb::ThrowStatusWrapper m_st{fb::fb_get_master_interface()->getStatus()};
    fb::IUtil *m_util = nullptr;
    fb::IAttachment *m_att = nullptr;
    fb::IStatement *m_stmt = nullptr;
    fb::IMessageMetadata *m_out = nullptr;
    QByteArray m_buf;
    unsigned m_offId = 0, m_offText = 0, m_offTextNull = 0;
};

double Mediana(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    try {
        InregistreazaProfilulLX();
        TBazaDeTest baza;
        baza.Start();
        TDM &dm = baza.Dm();
        Umple(dm);
        const QString expresie = TListaLiniiProfilLX::Clasa().ListaCampuriElev();
        TBrut brut(baza.CaleBaza());

        QList<double> noi, motor;
        QStringList nume;
        QList<int> elevi;
        QHash<int, QString> asteptat;
        for (int runda = 0; runda < kRunde; ++runda) {
            QElapsedTimer t;
            t.start();
            dm.Tr.StartTransaction();
            nume = NumeleNoastre(dm, expresie, &elevi);
            dm.Tr.Rollback();
            noi << t.nsecsElapsed() / 1e6;

            t.restart();
            asteptat = brut.Nume();
            motor << t.nsecsElapsed() / 1e6;
        }
        if (elevi.size() != kElevi || asteptat.size() != kElevi) {
            std::fprintf(stderr, "expected %d pupils, ours %d, baseline %d\n", kElevi, static_cast<int>(elevi.size()),
                         static_cast<int>(asteptat.size()));
            return 1;
        }
        for (qsizetype i = 0; i < elevi.size(); ++i)
            if (nume.at(i) != asteptat.value(elevi.at(i))) {
                std::fprintf(stderr, "wrong name for pupil %d\n", elevi.at(i));
                return 1;
            }

        // A value written between two namings in the same transaction shows at once.
        dm.Tr.StartTransaction();
        NumeleNoastre(dm, expresie);
        const int mijloc = elevi.at(elevi.size() / 2);
        dm.Q4.SetSQL(QStringLiteral("UPDATE \"DATE\" SET VALOARE_TEXT='Ionescu Maria' WHERE COD_CAMP='C_NUME' AND ID_ELEVI=:ID"));
        dm.Q4.SetParamInt(QStringLiteral("ID"), mijloc);
        dm.Q4.ExecSQL();
        QList<int> ordine;
        const QStringList dupa = NumeleNoastre(dm, expresie, &ordine);
        dm.Tr.Rollback();
        if (dupa.at(ordine.indexOf(mijloc)) != QLatin1String("Ionescu Maria")) {
            std::fprintf(stderr, "stale name after a write\n");
            return 1;
        }

        const double a = Mediana(noi), b = Mediana(motor);
        std::printf("pupils: %d, rounds: %d (median)\n", static_cast<int>(elevi.size()), kRunde);
        std::printf("ours (the ids, then ParseExp of %s for each pupil): %.2f ms\n", qPrintable(expresie), a);
        std::printf("baseline (one SELECT of the %d values, raw OO API, prepared once): %.2f ms\n",
                    static_cast<int>(elevi.size()), b);
        std::printf("names after a write: fresh\n");
        std::printf("ratio: %.2f\n", a / b);
    } catch (const EZel &e) {
        std::fprintf(stderr, "bench_names: %s\n", e.what());
        return 1;
    }
    return 0;
}
