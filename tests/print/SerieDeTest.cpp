/*
 * Builds the pupils used by the series-printing tests and the database that holds them. Elevi
 * makes the list. Scrie stores each pupil as an ELEVI row plus three DATE values, all in one
 * transaction. CaSerie reduces the list to id and name for the series printer. BazaCuElevi runs
 * these steps on a freshly started database. Strica and Repara switch a failing computed column on
 * and off for chosen pupils.
 */
#include "SerieDeTest.h"

#include "UmplereDeTest.h"
#include "form/Particularizari.h"
#include "print/AllStuffReg.h"
#include "text/Conventii.h"

namespace SerieDeTest {

QList<TElevDeTest> Elevi(int n)
{
    static const QStringList nume{"Popescu Ana", "Ionescu Dan", "Marin Ioana", "Stan Mihai", "Dinu Elena", "Radu Victor",
                                  "Toma Irina", "Lupu Andrei", "Neagu Sorina", "Matei Paul", "Ene Bianca", "Pop Vlad",
                                  "Rusu Maria", "Barbu Tudor", "Voicu Alina", "Dobre Cosmin", "Oprea Raluca",
                                  "Stoica Radu", "Moldovan Ana", "Cristea Ion"};
    QList<TElevDeTest> l;
    // Names cycle through the 20 entries, and each pupil's values follow from i. For i = 3 the
    // pupil is id 103 with register "703" and average "9,30", because 3 % 10 * 10 = 30, padded to
    // two digits. For i = 10 the average is "9,00".
    for (int i = 1; i <= n; ++i)
        l.append({100 + i, QStringLiteral("ELEV%1 %2").arg(i).arg(nume[(i - 1) % nume.size()]),
                  QString::number(700 + i), QStringLiteral("9,%1").arg(i % 10 * 10, 2, 10, QLatin1Char('0'))});
    return l;
}

void Scrie(TDM &dm, const QList<TElevDeTest> &elevi)
{
    // Scrie opens its own transaction, so it must not be called while the data module already has
    // one active.
    dm.Tr.StartTransaction();
    for (const TElevDeTest &e : elevi) {
        UmplereDeTest::Executa(dm, QStringLiteral("INSERT INTO ELEVI (ID_ELEVI) VALUES (%1)").arg(e.Id));
        UmplereDeTest::ScrieValoare(dm, QStringLiteral("C_NUME"), e.Nume, QStringLiteral("ELEVI"), e.Id);
        UmplereDeTest::ScrieValoare(dm, QStringLiteral("C_REGISTRU_NR"), e.Registru, QStringLiteral("ELEVI"), e.Id);
        UmplereDeTest::ScrieValoare(dm, QStringLiteral("C_MEDIA_GEN"), e.Media, QStringLiteral("ELEVI"), e.Id);
    }
    dm.Tr.Commit();
}

QList<TElevSerie> CaSerie(const QList<TElevDeTest> &elevi)
{
    QList<TElevSerie> l;
    for (const TElevDeTest &e : elevi)
        l.append({e.Id, e.Nume});
    return l;
}

void Strica(TBazaDeTest &b, int elev)
{
    // The lookup in RDB$RELATIONS means the table and the column are created only on the first
    // call for a database; later calls only list another pupil.
    if (b.Scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME='ELEVI_STRICATI'")) != "1") {
        b.Executa(QStringLiteral("CREATE TABLE ELEVI_STRICATI (ID INTEGER)"));
        // The CAST of a non-numeric text to INTEGER fails only for rows whose ID_ELEVI is listed.
        // Reads of that pupil's DATE rows fail, while other pupils read normally.
        b.Executa(QStringLiteral("ALTER TABLE \"DATE\" ADD VERIFICARE COMPUTED BY (CASE WHEN EXISTS (SELECT 1 FROM "
                                 "ELEVI_STRICATI S WHERE S.ID = \"DATE\".ID_ELEVI) THEN CAST('stricat' AS INTEGER) "
                                 "ELSE 0 END)"));
    }
    b.Executa(QStringLiteral("INSERT INTO ELEVI_STRICATI (ID) VALUES (%1)").arg(elev));
}

void Repara(TBazaDeTest &b)
{
    // The table and the column stay in place, so a later Strica skips creating them.
    if (b.Scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME='ELEVI_STRICATI'")) == "1")
        b.Executa(QStringLiteral("DELETE FROM ELEVI_STRICATI"));
}

void Calibreaza(int feedMode)
{
    TAllStuffReg s;
    s.Configured = true;
    s.FeedMode = uint8_t(feedMode);
}

std::unique_ptr<TBazaDeTest> BazaCuElevi(const QList<TElevDeTest> &elevi)
{
    Conventii::AplicaConventiileRomanesti();
    auto b = std::make_unique<TBazaDeTest>(
        QStringList{QStringLiteral("BLANK.FDB"), QStringLiteral("LX2008.binprof"), QStringLiteral("LX.bin")});
    b->Start();
    Scrie(b->Dm(), elevi);
    // Cleared after the pupils are written, so the next test does not reuse a text-area list
    // cached earlier.
    TListaParticularizareTextArea::UitaLista();
    return b;
}

} // namespace SerieDeTest
