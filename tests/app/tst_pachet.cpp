// The Debian package: cpack builds it from the install rules, and what it holds is where
// an installed program and the desktop expect it, with every library it links declared.
#include <QtTest>

namespace {

// Exit code and merged output of one run. A code of -1 means the program did not start, timed out
// or crashed.
struct TRezultat {
    int cod = -1;
    QString iesire;
};

// Runs a program to the end, within four minutes by default.
TRezultat Ruleaza(const QString &program, const QStringList &argumente, int msMaxim = 240000)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, argumente);
    TRezultat r;
    // On start failure or timeout, the process is killed and the output holds the reason.
    if (!p.waitForStarted() || !p.waitForFinished(msMaxim)) {
        p.kill();
        p.waitForFinished();
        r.iesire = program + QStringLiteral(" nu a rulat: ") + p.errorString();
        return r;
    }
    // A crash counts as -1, not as its exit code.
    r.cod = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.iesire = QString::fromLocal8Bit(p.readAll());
    return r;
}

// Package names in a Depends field, without versions or alternatives' details.
QStringList NumeDependente(const QString &depends)
{
    QStringList r;
    // Example: "libc6 (>= 2.36), a | b:any" gives libc6, a, b. The first word drops the version,
    // and the part before ':' drops the architecture qualifier.
    for (const QString &d : depends.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        for (const QString &alt : d.split(QLatin1Char('|')))
            r << alt.trimmed().section(QLatin1Char(' '), 0, 0).section(QLatin1Char(':'), 0, 0);
    }
    return r;
}

} // namespace

class TstPachet : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_deb;
    QMap<QString, QString> m_continut; // path in the package -> the line of dpkg-deb -c

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Builds the .deb once for all tests into the temporary folder, using the build's LX_CPACK
        // and LX_CPACK_CONFIG.
        const TRezultat r = Ruleaza(QStringLiteral(LX_CPACK), {QStringLiteral("-G"), QStringLiteral("DEB"),
                                                               QStringLiteral("--config"), QStringLiteral(LX_CPACK_CONFIG),
                                                               QStringLiteral("-B"), m_dir.path()});
        QVERIFY2(r.cod == 0, qPrintable(r.iesire));
        const QStringList deb = QDir(m_dir.path()).entryList({QStringLiteral("*.deb")}, QDir::Files);
        // Exactly one package must come out.
        QCOMPARE(deb.size(), 1);
        m_deb = m_dir.filePath(deb.first());
        const TRezultat c = Ruleaza(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), m_deb});
        QVERIFY2(c.cod == 0, qPrintable(c.iesire));
        for (const QString &linie : c.iesire.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            // "-rwxr-xr-x root/root  123 2026-01-01 10:00 ./usr/bin/x -> y"
            const QString dupaOra = linie.section(QLatin1Char(' '), 5, -1, QString::SectionSkipEmpty);
            // For a link the key is the path before " -> ", while the stored line keeps the
            // target.
            m_continut.insert(dupaOra.section(QStringLiteral(" -> "), 0, 0), linie);
        }
    }

    void fisiereleSuntLaLoculLor_data()
    {
        QTest::addColumn<QString>("cale");
        QTest::addColumn<QString>("tip"); // first letter of the mode: '-' file, 'l' link
        QTest::newRow("program") << "./usr/lib/lauridex/lauridex" << "-";
        QTest::newRow("baza goala") << "./usr/lib/lauridex/BLANK.FDB" << "-";
        QTest::newRow("profil") << "./usr/lib/lauridex/LX2008.binprof" << "-";
        QTest::newRow("fundal") << "./usr/lib/lauridex/LX.bin" << "-";
        QTest::newRow("imagini") << "./usr/lib/lauridex/LX.re" << "-";
        QTest::newRow("imagini comune") << "./usr/lib/lauridex/Comun.re" << "-";
        QTest::newRow("marcaj instalare") << "./usr/lib/lauridex/lauridex.instalat" << "-";
        QTest::newRow("comanda") << "./usr/bin/lauridex" << "l";
        QTest::newRow("meniu") << "./usr/share/applications/lauridex.desktop" << "-";
        QTest::newRow("icoana 48") << "./usr/share/icons/hicolor/48x48/apps/lauridex.png" << "-";
        QTest::newRow("icoana 256") << "./usr/share/icons/hicolor/256x256/apps/lauridex.png" << "-";
        QTest::newRow("licenta") << "./usr/share/doc/lauridex/copyright" << "-";
    }
    void fisiereleSuntLaLoculLor()
    {
        QFETCH(QString, cale);
        QFETCH(QString, tip);
        // On failure the message lists every path found, to show where a file went.
        QVERIFY2(m_continut.contains(cale), qPrintable(QStringList(m_continut.keys()).join(QLatin1Char('\n'))));
        // The first letter of the listing line is the entry type.
        QCOMPARE(m_continut.value(cale).left(1), tip);
    }

    void comandaDuceLaProgram()
    {
        // The command is a relative link into /usr/lib/lauridex, and the program is executable by
        // everyone.
        QVERIFY(m_continut.value(QStringLiteral("./usr/bin/lauridex")).endsWith(QStringLiteral("-> ../lib/lauridex/lauridex")));
        QVERIFY2(m_continut.value(QStringLiteral("./usr/lib/lauridex/lauridex")).startsWith(QStringLiteral("-rwxr-xr-x")),
                 qPrintable(m_continut.value(QStringLiteral("./usr/lib/lauridex/lauridex"))));
    }

    // Nothing of the build's own: no test programs, no developer database, nothing owned
    // by the building user.
    void faraFisiereDeDezvoltare()
    {
        // Any path with tst_, bench_ or /DB, or any entry not owned by root/root, fails.
        for (auto it = m_continut.cbegin(); it != m_continut.cend(); ++it) {
            QVERIFY2(!it.key().contains(QStringLiteral("tst_")), qPrintable(it.key()));
            QVERIFY2(!it.key().contains(QStringLiteral("bench_")), qPrintable(it.key()));
            QVERIFY2(!it.key().contains(QStringLiteral("/DB")), qPrintable(it.key()));
            QVERIFY2(it.value().contains(QStringLiteral(" root/root ")), qPrintable(it.value()));
        }
    }

    void intrareaDeMeniu()
    {
        // The package is unpacked into x inside the temporary folder, so the real files can be
        // read.
        const QString desktop = m_dir.filePath(QStringLiteral("x"));
        const TRezultat r = Ruleaza(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), m_deb, desktop});
        QVERIFY2(r.cod == 0, qPrintable(r.iesire));
        QFile f(desktop + QStringLiteral("/usr/share/applications/lauridex.desktop"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList linii = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        for (const QString &asteptat : {QStringLiteral("[Desktop Entry]"), QStringLiteral("Type=Application"),
                                        QStringLiteral("Name=Lauridex"), QStringLiteral("Exec=lauridex"),
                                        QStringLiteral("Icon=lauridex")})
            QVERIFY2(linii.contains(asteptat), qPrintable(asteptat));
        bool comentariuRo = false;
        // A Romanian comment entry that mentions "diplomelor" must be present.
        for (const QString &l : linii)
            comentariuRo |= l.startsWith(QStringLiteral("Comment[ro]=")) && l.contains(QStringLiteral("diplomelor"));
        QVERIFY(comentariuRo);
        // The icon is a real picture of the size its folder names.
        const QImage icoana(desktop + QStringLiteral("/usr/share/icons/hicolor/256x256/apps/lauridex.png"));
        QCOMPARE(icoana.size(), QSize(256, 256));
        // An opaque center and a transparent corner show a real picture, not a filled square.
        QVERIFY(icoana.pixelColor(128, 128).alpha() == 255 && icoana.pixelColor(1, 1).alpha() == 0);
    }

    // Every library the program links comes from a package the .deb depends on, and the
    // embedded engine's plugin and Qt's X11 platform plugin are declared as well.
    void dependenteleSuntDeclarate()
    {
        const TRezultat f = Ruleaza(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), m_deb, QStringLiteral("Depends")});
        QVERIFY2(f.cod == 0, qPrintable(f.iesire));
        const QStringList declarate = NumeDependente(f.iesire);
        QVERIFY(declarate.contains(QStringLiteral("firebird3.0-server-core")));
        QVERIFY(declarate.contains(QStringLiteral("qt6-qpa-plugins")));

        // The NEEDED entries of the program's dynamic section are the libraries it links directly.
        const TRezultat e = Ruleaza(QStringLiteral("readelf"), {QStringLiteral("-d"), QStringLiteral(LX_PROGRAM)});
        QVERIFY2(e.cod == 0, qPrintable(e.iesire));
        // Captures the name in brackets, e.g. "[libQt6Core.so.6]".
        static const QRegularExpression needed(QStringLiteral("\\(NEEDED\\).*\\[(.+)\\]"));
        // ldd gives where each library resolves on this system.
        const TRezultat l = Ruleaza(QStringLiteral("ldd"), {QStringLiteral(LX_PROGRAM)});
        QVERIFY2(l.cod == 0, qPrintable(l.iesire));
        int verificate = 0;
        for (const QString &linie : e.iesire.split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch m = needed.match(linie);
            if (!m.hasMatch())
                continue;
            // Where the library was found, then which package owns that file.
            // "libx.so.1 => /lib/.../libx.so.1 (0x...)", or for the loader its own path.
            static const QRegularExpression unde(QStringLiteral("(/\\S+)"));
            QString cale;
            // The last ldd line mentioning the library wins, and unde takes the first absolute
            // path on it.
            for (const QString &ll : l.iesire.split(QLatin1Char('\n')))
                if (ll.contains(m.captured(1)))
                    cale = unde.match(ll).captured(1);
            QVERIFY2(!cale.isEmpty(), qPrintable(m.captured(1)));
            TRezultat s = Ruleaza(QStringLiteral("dpkg"), {QStringLiteral("-S"), cale});
            if (s.cod != 0) // /lib is a link to /usr/lib on Debian 12; dpkg knows one of the two
                s = Ruleaza(QStringLiteral("dpkg"), {QStringLiteral("-S"), QFileInfo(cale).canonicalFilePath()});
            // The last try drops "/usr", so "/usr/lib/x" is looked up as "/lib/x".
            if (s.cod != 0 && cale.startsWith(QStringLiteral("/usr/")))
                s = Ruleaza(QStringLiteral("dpkg"), {QStringLiteral("-S"), cale.mid(4)});
            QVERIFY2(s.cod == 0, qPrintable(cale + QLatin1Char(' ') + s.iesire));
            // dpkg -S answers "package: path". Text before the first colon is the package, which
            // also drops an ":amd64" qualifier.
            const QString pachet = s.iesire.section(QLatin1Char(':'), 0, 0).trimmed();
            QVERIFY2(declarate.contains(pachet), qPrintable(m.captured(1) + QStringLiteral(" vine din ") + pachet));
            ++verificate;
        }
        // At least five libraries were checked, so an output with no NEEDED lines cannot pass.
        QVERIFY(verificate >= 5);
    }
};

QTEST_GUILESS_MAIN(TstPachet)
#include "tst_pachet.moc"
