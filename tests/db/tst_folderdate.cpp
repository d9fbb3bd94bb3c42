// Where an installed copy keeps its database and adjustments, and the move of an older
// "DB" folder from beside the program on its first start.
#include "db/DM.h"
#include "support/BazaDeTest.h"
#include "text/Eroare.h"
#include "text/FolderProgram.h"

#include <QtTest>

namespace {
QByteArray Citeste(const QString &cale)
{
    QFile f(cale);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<lipsa>");
}
} // namespace

class TstFolderDate : public QObject {
    Q_OBJECT

    QTemporaryDir m_dateUtilizator;
    QString m_folderUtilizator;

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dateUtilizator.isValid());
        // Each test starts with an empty per-user data folder of its own.
        QDir(m_dateUtilizator.path()).removeRecursively();
        QDir().mkpath(m_dateUtilizator.path());
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_dateUtilizator.path()));
        m_folderUtilizator = FolderulDatelorUtilizatorului();
        QVERIFY(m_folderUtilizator.startsWith(QDir::toNativeSeparators(m_dateUtilizator.path())));
        QVERIFY(m_folderUtilizator.endsWith(QStringLiteral("Zelmora SOFT/Lauridex/")));
    }

    void folderulAles_data()
    {
        QTest::addColumn<bool>("instalat");
        QTest::newRow("copie de dezvoltare: langa program") << false;
        QTest::newRow("copie instalata: la utilizator") << true;
    }
    void folderulAles()
    {
        QFETCH(bool, instalat);
        TFolderDeTest f{QStringList()};
        QVERIFY(f.Valid());
        if (instalat)
            QVERIFY(f.ScrieFisier(QString::fromLatin1(MarcajInstalare), "x"));
        QCOMPARE(FolderulDatelor(), instalat ? m_folderUtilizator : f.Cale());
    }

    // An installed copy starting for the first time takes the database and the adjustments
    // an older copy left beside the program, byte for byte, and never overwrites them later.
    void migrareaFolderuluiDB()
    {
        TFolderDeTest f{QStringList()};
        QVERIFY(f.Valid());
        QVERIFY(f.ScrieFisier(QString::fromLatin1(MarcajInstalare), "x"));
        QVERIFY(f.ScrieFisier(QStringLiteral("DB/LX2008.FDB"), "baza veche"));
        QVERIFY(f.ScrieFisier(QStringLiteral("DB/Copii/Lauridex-2026-01-01.fbk"), "copie"));
        QVERIFY(f.ScrieFisier(QStringLiteral("licenta.lic"), "ajustari"));

        QStringList copiate = PregatesteFolderulDatelor();
        copiate.sort();
        QCOMPARE(copiate, (QStringList{QStringLiteral("DB/Copii/Lauridex-2026-01-01.fbk"),
                                       QStringLiteral("DB/LX2008.FDB"), QStringLiteral("licenta.lic")}));
        QCOMPARE(Citeste(m_folderUtilizator + QStringLiteral("DB/LX2008.FDB")), QByteArray("baza veche"));
        QCOMPARE(Citeste(m_folderUtilizator + QStringLiteral("DB/Copii/Lauridex-2026-01-01.fbk")), QByteArray("copie"));
        QCOMPARE(Citeste(m_folderUtilizator + QStringLiteral("licenta.lic")), QByteArray("ajustari"));
        QVERIFY(!QFileInfo::exists(m_folderUtilizator + QStringLiteral("DB.migrare")));

        // The user's own data now wins: a later start copies nothing over it.
        QVERIFY(f.ScrieFisier(QStringLiteral("DB/LX2008.FDB"), "alta baza"));
        QCOMPARE(PregatesteFolderulDatelor(), QStringList());
        QCOMPARE(Citeste(m_folderUtilizator + QStringLiteral("DB/LX2008.FDB")), QByteArray("baza veche"));
    }

    void copiaDeDezvoltareNuMutaNimic()
    {
        TFolderDeTest f{QStringList()};
        QVERIFY(f.ScrieFisier(QStringLiteral("DB/LX2008.FDB"), "baza"));
        QCOMPARE(PregatesteFolderulDatelor(), QStringList());
        QVERIFY(!QFileInfo::exists(m_folderUtilizator));
    }

    // The whole creation step of an installed copy: the database is made from the blank
    // beside the program, in the user's folder, and the program folder gets no "DB".
    void bazaCopieiInstalate()
    {
        TBazaDeTest b;
        QVERIFY(b.Valid());
        QVERIFY(b.ScrieFisier(QString::fromLatin1(MarcajInstalare), "x"));
        b.Start();
        QCOMPARE(QDir::toNativeSeparators(b.Dm().CaleBaza()), m_folderUtilizator + QStringLiteral("DB/LX2008.FDB"));
        QCOMPARE(b.Scalar(QStringLiteral("SELECT VERSIUNE FROM CONFID_DB")), QStringLiteral("5"));
        QVERIFY(!QFileInfo::exists(b.CaleFisier(QStringLiteral("DB"))));
        b.Stop();
    }
};

QTEST_GUILESS_MAIN(TstFolderDate)
#include "tst_folderdate.moc"
