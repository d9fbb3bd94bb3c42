/*
 * Qt Test suite for the diploma profile code: splitting field keys, the list of data types,
 * reading and writing the binary profile file, the two class registries, the LX profile classes,
 * the shipped profile file and the readable profile source. Most reading tests build the file's
 * bytes in memory with Octeti, which starts from the header text and appends values through
 * TScriitorValori. ScrieFisier writes those bytes to a temporary file, and IncarcaDinFisier reads
 * them back. Mesaj turns a thrown EZel into its message so the message can be compared. The
 * registries and the program folder redirection are process-wide state, so cleanup resets all
 * three after every test function.
 */
#include "profile/ListaTabele.h"
#include "profile/ProfilDiploma.h"
#include "profile/ProfilLX.h"
#include "profile/SursaProfil.h"
#include "text/Eroare.h"
#include "text/FluxValori.h"
#include "text/FolderProgram.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Builds the bytes of a profile file value by value, so each fixture says what it holds.
class Octeti {
public:
    // Uses a fresh writer on each call, so only this value's encoded bytes are appended to the
    // buffer.
    Octeti &I(int32_t v)
    {
        TScriitorValori s;
        s.ScrieIntreg(v);
        m_b += s.Date();
        return *this;
    }
    // The writer picks the text's tag from its length: 255 characters gives tag 6 and 256 gives
    // tag 12, as scriere_tagText checks.
    Octeti &T(const QString &v)
    {
        TScriitorValori s;
        s.ScrieText(v);
        m_b += s.Date();
        return *this;
    }
    // Appends bytes exactly as given, for tags, lengths and truncations that the value writer
    // would not produce.
    Octeti &Brut(const QByteArray &b)
    {
        m_b += b;
        return *this;
    }
    // One well-formed line after its leading integer.
    Octeti &Linie(const QString &camp, int32_t ordine = 1)
    {
        // Writes the eleven texts in the order the reader fills COD_FORMULAR through GRUP, as
        // citire_toateCampurileSiFormularele checks. Here camp fills the third slot, the field
        // code.
        for (const QString &t : {QStringLiteral("F"), QStringLiteral("P"), camp, QString(), QStringLiteral("DA"),
                                 QStringLiteral("[G]Eticheta"), QString(), QStringLiteral("DA"), QStringLiteral("TEXT"),
                                 QStringLiteral("ELEVI"), QStringLiteral("G")})
            T(t);
        // Closes the line with ORDINE, a suggested width of 100 and an empty COD_LINIE, so the
        // line holds 11 texts, 2 integers and 1 text.
        return I(ordine).I(100).T(QString());
    }
    // The implicit conversion lets a whole chain be dropped into a data table, wrapped in
    // QByteArray(...).
    operator QByteArray() const { return m_b; }

private:
    QByteArray m_b;
};

// T returns a reference into the temporary, so std::move makes the return value take the buffer
// instead of copying it.
Octeti Antet() { return std::move(Octeti().T(QStringLiteral("hdr"))); }

// Returns "<no error>" when f does not throw, so a QCOMPARE against an expected message fails and
// shows why. Exceptions other than EZel pass through.
QString Mesaj(const std::function<void()> &f)
{
    try {
        f();
    } catch (const EZel &e) {
        return e.Mesaj();
    }
    return QStringLiteral("<no error>");
}

// Two class references for the registry tests.
class TClasaA final : public TClasaProfilDiploma {
public:
    QString NumeClasa() const override { return QStringLiteral("TClasaA"); }
    std::unique_ptr<TListaLiniiProfilDiploma> Create() const override { return std::make_unique<TListaLiniiProfilDiploma>(); }
};
class TClasaB final : public TClasaProfilDiploma {
public:
    QString NumeClasa() const override { return QStringLiteral("TClasaB"); }
    std::unique_ptr<TListaLiniiProfilDiploma> Create() const override { return std::make_unique<TListaLiniiProfilDiploma>(); }
};
// Its name is the one the second table-list registration must report in
// registre_aDouaInregistrare.
class TTabeleA final : public TClasaListaTabele {
public:
    QString NumeClasa() const override { return QStringLiteral("TTabeleA"); }
    std::unique_ptr<TListaLiniiTabel> Create() const override { return std::make_unique<TListaLiniiTabel>(); }
};

// Field codes the shipped profile file must contain, checked one by one in profilulLivrat.
const QStringList kCampuriTiparite = {
    "C_NUME", "C_GRAD_1_L1", "C_GRAD_1_L2", "C_GRAD_2_L1", "C_GRAD_2_L2", "C_INSTITUTIA_1", "C_INSTITUTIA_2",
    "C_ADRESA", "C_SESIUNEA", "C_MEDIA_GEN", "C_FCT_DIDACTICA", "C_SECRETAR_SEF", "C_ABREVIERE", "C_SPECIALITATEA",
    "C_ORDIN_NR", "C_ORDIN_DATA", "C_DATA_VIGOARE", "C_RECTOR", "C_DECAN/DIRECTOR", "C_REGISTRU_NR",
    "C_REGISTRU_DATA", "D_NUME", "D_GRAD_1", "D_GRAD_2", "D_INSTITUTIA", "D_INSTITUTIA_2", "D_ADRESA",
    "D_SESIUNEA", "D_MEDIA_GEN", "D_FCT_DIDACTICA", "D_SECRETAR_SEF", "D_ABREVIERE", "D_SPECIALITATEA",
    "D_ORDIN_NR", "D_ORDIN_DATA", "D_DATA_VIGOARE", "D_RECTOR", "D_DECAN/DIRECTOR", "D_REGISTRU_NR",
    "D_REGISTRU_DATA"};

} // namespace

// m_dir lives as long as the test object, so every fixture file of the run lands in one temporary
// folder.
class TstProfil : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Every call reuses the same file name and truncates it, so each data row overwrites the
    // previous row's bytes. qFatal stops the run because a failed write would leave the test
    // reading stale bytes.
    QString ScrieFisier(const QByteArray &b)
    {
        const QString cale = m_dir.filePath(QStringLiteral("p.binprof"));
        QFile f(cale);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(b) != b.size())
            qFatal("cannot write fixture");
        return cale;
    }

private Q_SLOTS:
    // Unregisters both registries and clears the folder redirection, so a test that registers a
    // class or redirects the folder cannot affect the next one.
    void cleanup()
    {
        AnuleazaInregistrareaProfilului();
        AnuleazaInregistrareaListeiTabele();
        RedirectioneazaFolderulProgramului(QString());
    }

    // ---- keys and data types ---------------------------------------------------------

    void descompuneCheie_data()
    {
        // The rows show how a key is split on dots into form, page and field. A slash stays inside
        // the code, a fourth part is dropped, missing parts come back empty and an empty middle
        // part stays empty.
        QTest::addColumn<QString>("cheie");
        QTest::addColumn<QStringList>("coduri");
        QTest::newRow("three") << "Lauridex.FATA.C_NUME" << QStringList{"Lauridex", "FATA", "C_NUME"};
        QTest::newRow("slash in code") << "Lauridex.FATA.C_DECAN/DIRECTOR" << QStringList{"Lauridex", "FATA", "C_DECAN/DIRECTOR"};
        QTest::newRow("four parts") << "A.B.C.D" << QStringList{"A", "B", "C"};
        QTest::newRow("two parts") << "A.B" << QStringList{"A", "B", ""};
        QTest::newRow("one part") << "A" << QStringList{"A", "", ""};
        QTest::newRow("empty") << "" << QStringList{"", "", ""};
        QTest::newRow("empty middle") << "A..C" << QStringList{"A", "", "C"};
    }
    void descompuneCheie()
    {
        QFETCH(QString, cheie);
        QFETCH(QStringList, coduri);
        const TCheieCamp k = DescompuneCheie(cheie);
        QCOMPARE((QStringList{k.COD_FORMULAR, k.COD_PAGINA, k.COD_CAMP}), coduri);
    }

    void tipuriDeDate_inOrderAndExact()
    {
        // Both the order and the exact spelling matter. EsteCunoscut is case- and space-sensitive,
        // so "nota" and "NOTA " are rejected.
        QCOMPARE(TipDeDate::Toate(), (QStringList{"TEXT", "CF", "SIRUES", "CNP", "NOTA", "CALIFICATIV", "NOTA sau CALIFICATIV"}));
        QVERIFY(TipDeDate::EsteCunoscut(QStringLiteral("NOTA sau CALIFICATIV")));
        QVERIFY(!TipDeDate::EsteCunoscut(QStringLiteral("nota")));
        QVERIFY(!TipDeDate::EsteCunoscut(QStringLiteral("NOTA ")));
    }

    // ---- reading the profile file ----------------------------------------------------

    void citire_erori_data()
    {
        // Each row gives the file bytes, the expected message and how many lines the list holds
        // after the failure. The layout is: header, version (0 or 1), line count, and for each
        // line a leading 0 and its values. Version 1 then adds a leading 0, the form count, and
        // for each form a leading 0, two texts, a leading 0 and a page count. Each page has a
        // leading 0 and two texts. A leading integer other than 0 gives "Invalid stream", or
        // "Invalid Stream!" for a line. A value of the wrong kind gives "Invalid property value",
        // and running out of bytes gives "Stream read error".
        QTest::addColumn<QByteArray>("octeti");
        QTest::addColumn<QString>("mesaj");
        QTest::addColumn<int>("liniiCitite");
        QTest::newRow("version 2") << QByteArray(Antet().I(2).I(0)) << "Invalid stream" << 0;
        QTest::newRow("version -1") << QByteArray(Antet().I(-1).I(0)) << "Invalid stream" << 0;
        QTest::newRow("line leading 1") << QByteArray(Antet().I(0).I(2).I(0).Linie("A").I(1).Linie("B")) << "Invalid Stream!" << 1;
        QTest::newRow("forms leading 1") << QByteArray(Antet().I(1).I(1).I(0).Linie("A").I(1)) << "Invalid stream" << 1;
        QTest::newRow("form leading 1") << QByteArray(Antet().I(1).I(0).I(0).I(1).I(1)) << "Invalid stream" << 0;
        QTest::newRow("pages leading 1")
            << QByteArray(Antet().I(1).I(0).I(0).I(1).I(0).T("F").T("Formular").I(1)) << "Invalid stream" << 0;
        QTest::newRow("page leading 1")
            << QByteArray(Antet().I(1).I(0).I(0).I(1).I(0).T("F").T("Formular").I(0).I(1).I(1)) << "Invalid stream" << 0;
        QTest::newRow("text where version") << QByteArray(Antet().T("0")) << "Invalid property value" << 0;
        QTest::newRow("integer where text") << QByteArray(Antet().I(0).I(1).I(0).I(5)) << "Invalid property value" << 0;
        QTest::newRow("unknown tag") << QByteArray(Antet().I(0).I(1).I(0).Brut("\x07\x01")) << "Invalid property value" << 0;
        QTest::newRow("header only") << QByteArray(Antet()) << "Stream read error" << 0;
        QTest::newRow("empty file") << QByteArray() << "Stream read error" << 0;
        QTest::newRow("count beyond data") << QByteArray(Antet().I(0).I(3).I(0).Linie("A")) << "Stream read error" << 1;
        QTest::newRow("text longer than data") << QByteArray(Antet().I(0).I(1).I(0).Brut("\x0C\xFF\xFF\x00\x00" "ab"))
                                               << "Stream read error" << 0;
        QTest::newRow("negative text length") << QByteArray(Antet().I(0).I(1).I(0).Brut("\x0C\xFF\xFF\xFF\xFF"))
                                              << "Stream read error" << 0;
        QTest::newRow("forms missing in version 1") << QByteArray(Antet().I(1).I(0)) << "Stream read error" << 0;
    }
    void citire_erori()
    {
        QFETCH(QByteArray, octeti);
        QFETCH(QString, mesaj);
        QFETCH(int, liniiCitite);
        const QString cale = ScrieFisier(octeti);
        TListaLiniiProfilDiploma p;
        QCOMPARE(Mesaj([&] { p.IncarcaDinFisier(cale); }), mesaj);
        // Lines read before the failure stay in the list. For example, "line leading 1" keeps line
        // A, and "count beyond data" keeps its only complete line out of the three it announces.
        QCOMPARE(p.Count(), liniiCitite);
    }

    // Loading replaces what the list already held. A version 0 file has no forms section, yet the
    // forms pushed beforehand are still cleared.
    void citire_versiune0Goala()
    {
        TListaLiniiProfilDiploma p;
        p.Formulare().push_back(TInfoFormularDiploma{"x", "y", {}});
        p.Adauga(TLinieProfilDiploma{});
        p.IncarcaDinFisier(ScrieFisier(Antet().I(0).I(0)));
        QCOMPARE(p.Count(), 0);
        QVERIFY(p.Formulare().empty());
    }

    void citire_toateCampurileSiFormularele()
    {
        Octeti b = Antet();
        // Version 1, one line, then that line's leading 0.
        b.I(1).I(1).I(0);
        for (int i = 1; i <= 11; ++i)
            b.T(QStringLiteral("t%1").arg(i));
        // Hand-built integer values, which the comparisons below expect to read as 10000 and -1,
        // followed by the line code "L".
        b.Brut(QByteArray("\x04\x10\x27\x00\x00", 5)).Brut(QByteArray("\x03\xFF\xFF", 3)).T("L");
        // The forms section: a leading 0 and one form (leading 0, code, caption), then its pages
        // list (leading 0, count 2), where each page has a leading 0 and two texts.
        b.I(0).I(1).I(0).T("F1").T("Formular 1").I(0).I(2).I(0).T("P1").T("Pagina 1").I(0).T("P2").T("Pagina 2");
        TListaLiniiProfilDiploma p;
        p.IncarcaDinFisier(ScrieFisier(b));
        QCOMPARE(p.Count(), 1);
        const TLinieProfilDiploma &l = p[0];
        // The eleven texts must land in these fields in exactly this order.
        QCOMPARE((QStringList{l.COD_FORMULAR, l.COD_PAGINA, l.COD_CAMP, l.SIMILAR_CU, l.ONOREZ_SIMILAR_FISIER,
                              l.ETICHETA_EDITOR, l.FORMULA, l.VIZIBIL, l.TIP_DE_DATE, l.ASOCIAT_CU, l.GRUP}),
                 (QStringList{"t1", "t2", "t3", "t4", "t5", "t6", "t7", "t8", "t9", "t10", "t11"}));
        QCOMPARE(l.ORDINE, 10000);        // tag 4
        QCOMPARE(l.LATIME_SUGERATA, -1);  // tag 3
        QCOMPARE(l.COD_LINIE, QStringLiteral("L"));
        QCOMPARE(p.Formulare().size(), size_t(1));
        QCOMPARE(p.Formulare()[0].Text2, QStringLiteral("Formular 1"));
        QCOMPARE(p.Formulare()[0].Pagini.size(), size_t(2));
        QCOMPARE(p.Formulare()[0].Pagini[1].Text1, QStringLiteral("P2"));
    }

    void citire_texteLungiSiCodificate_data()
    {
        QTest::addColumn<QByteArray>("valoare");
        QTest::addColumn<QString>("text");
        const QByteArray lung(300, 'x');
        QTest::newRow("300 bytes, tag 12") << (QByteArray("\x0C\x2C\x01\x00\x00", 5) + lung) << QString(lung);
        QTest::newRow("cp1250, tag 6") << QByteArray("\x06\x03\xBA\xFE\xE3", 5) << QStringLiteral("şţă");
        QTest::newRow("utf-16, tag 18") << QByteArray("\x12\x02\x00\x00\x00\x19\x02\x03\x01", 9) << QStringLiteral("şă");
        QTest::newRow("utf-8, tag 20") << QByteArray("\x14\x04\x00\x00\x00\xC8\x9B\xC3\xAE", 9) << QStringLiteral("ţî");
    }
    void citire_texteLungiSiCodificate()
    {
        QFETCH(QByteArray, valoare);
        QFETCH(QString, text);
        Octeti b = Antet();
        // Version 0, one line and its leading 0, then form and page. The encoded value under test
        // sits in the field-code slot.
        b.I(0).I(1).I(0).T("F").T("P").Brut(valoare);
        // The eight remaining texts of the line, left empty. They are followed by ORDINE,
        // LATIME_SUGERATA and COD_LINIE.
        for (int i = 0; i < 8; ++i)
            b.T(QString());
        b.I(0).I(0).T(QString());
        TListaLiniiProfilDiploma p;
        p.IncarcaDinFisier(ScrieFisier(b));
        QCOMPARE(p[0].COD_CAMP, text);
    }

    void citire_fisierLipsaNumesteFisierul()
    {
        const QString cale = m_dir.filePath(QStringLiteral("nu_exista.binprof"));
        TListaLiniiProfilDiploma p;
        const QString m = Mesaj([&] { p.IncarcaDinFisier(cale); });
        // The message names the missing file with native separators, so it can be matched on any
        // platform.
        QVERIFY2(m.contains(QDir::toNativeSeparators(cale)), qPrintable(m));
    }

    // ---- writing ---------------------------------------------------------------------

    void scriere_reciteste_data()
    {
        QTest::addColumn<bool>("cuFormulare");
        QTest::newRow("version 0") << false;
        QTest::newRow("version 1") << true;
    }
    void scriere_reciteste()
    {
        QFETCH(bool, cuFormulare);
        TListaLiniiProfilDiploma p;
        // Uses extreme values: a negative ORDINE of -70000, a width of 255, and a 300-character
        // label that needs the long-text tag. The second line adds a non-Latin-1 field code.
        TLinieProfilDiploma l{"Lauridex", "FATA", "C_DECAN/DIRECTOR", "Lauridex.FATA.C_NUME", "DA", QString(300, 'e'),
                              "", "DA", "NOTA sau CALIFICATIV", "INSTITUTIA", "Institutia", -70000, 255, "CONDUCERE"};
        p.Adauga(l);
        l.COD_CAMP = QStringLiteral("şţ");
        l.ORDINE = 0;
        p.Adauga(l);
        if (cuFormulare)
            p.Formulare().push_back(TInfoFormularDiploma{"Lauridex", "Diploma", {{"FATA", "Fata"}, {"VERSO", ""}}});
        const QString cale = m_dir.filePath(QStringLiteral("w.binprof"));
        p.SalveazaInFisier(cale, QStringLiteral("antet"));
        TListaLiniiProfilDiploma citit;
        citit.IncarcaDinFisier(cale);
        // Compares the whole line and form vectors, so any field lost or reordered on the way
        // through the file fails here.
        QVERIFY(citit.Linii() == p.Linii());
        QVERIFY(citit.Formulare() == p.Formulare());
        // The version byte follows the header: tag 6, length 5, "antet", tag 2.
        QFile f(cale);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The offset is 1 tag byte + 1 length byte + 5 text bytes = 7. The version written is 1
        // only when the list has forms, and 0 otherwise.
        QCOMPARE(f.readAll().mid(7, 2), QByteArray(cuFormulare ? "\x02\x01" : "\x02\x00", 2));
    }

    void scriere_tagText_data()
    {
        QTest::addColumn<int>("lungime");
        QTest::addColumn<char>("tag");
        QTest::newRow("255 -> 6") << 255 << char(6);
        QTest::newRow("256 -> 12") << 256 << char(12);
    }
    void scriere_tagText()
    {
        QFETCH(int, lungime);
        QFETCH(char, tag);
        TListaLiniiProfilDiploma p;
        const QByteArray b = p.Serializeaza(QString(lungime, 'a'));
        // 255 and 256 characters sit on either side of the switch from tag 6 to tag 12.
        QCOMPARE(b.at(0), tag);
    }

    // ---- registries --------------------------------------------------------------------

    void registre_aDouaInregistrare_data()
    {
        QTest::addColumn<int>("registru");
        QTest::newRow("profile") << 0;
        QTest::newRow("table list") << 1;
    }
    void registre_aDouaInregistrare()
    {
        QFETCH(int, registru);
        // Static objects outlive the test function, so the pointers kept by the registry stay
        // valid until cleanup unregisters them.
        static const TClasaA a;
        static const TClasaB b;
        static const TTabeleA ta;
        if (registru == 0) {
            InregistreazaProfil(&a);
            // A second registration throws, names the class registered first and keeps that class,
            // as the next line checks.
            QCOMPARE(Mesaj([] { InregistreazaProfil(&b); }), QStringLiteral("Am inregistrat deja un profil de diploma: TClasaA"));
            QCOMPARE(ProfilInregistrat(), &a);
        } else {
            InregistreazaListaTabele(&ta);
            // The table-list registry reports a second registration with the same message text as
            // the profile registry.
            QCOMPARE(Mesaj([] { InregistreazaListaTabele(&TListaLiniiTabelLX::Clasa()); }),
                     QStringLiteral("Am inregistrat deja un profil de diploma: TTabeleA"));
            QCOMPARE(ListaTabeleInregistrata(), &ta);
        }
    }

    void registre_profilulLX()
    {
        InregistreazaProfilulLX();
        // A repeated call registers nothing new and throws nothing, because the same classes are
        // already registered.
        InregistreazaProfilulLX(); // module initialisation may run twice in one process
        QCOMPARE(ProfilInregistrat(), &TListaLiniiProfilLX::Clasa());
        QCOMPARE(ListaTabeleInregistrata(), &TListaLiniiTabelLX::Clasa());
        AnuleazaInregistrareaProfilului();
        static const TClasaA a;
        InregistreazaProfil(&a);
        // A different profile already registered makes the LX registration throw, naming the class
        // that was there first.
        QCOMPARE(Mesaj([] { InregistreazaProfilulLX(); }), QStringLiteral("Am inregistrat deja un profil de diploma: TClasaA"));
    }

    void clasaDeBaza()
    {
        // The base class has no profile name and no pupil field list. Its Create only returns an
        // empty list with no forms.
        const TClasaProfilDiploma &c = TListaLiniiProfilDiploma::Clasa();
        QCOMPARE(c.NumeProfil(), QString());
        QCOMPARE(Mesaj([&] { c.ListaCampuriElev(); }),
                 QStringLiteral("Nu ai definit TListaLiniiProfilDiploma.ListaCampuriElev; Lista trebuie sa fie de tipul "
                                "\"{FORMULAR.PAG.CAMP} {FORMULAR.PAG.CAMP}\""));
        const auto lista = c.Create();
        QCOMPARE(lista->Count(), 0);
        QVERIFY(lista->Formulare().empty());
        QCOMPARE(TListaLiniiTabel::Clasa().Create()->Count(), 0);
    }

    // ---- the certificate's classes ---------------------------------------------------

    void profilLX_clasa()
    {
        const TClasaProfilDiploma &c = TListaLiniiProfilLX::Clasa();
        QCOMPARE(c.NumeClasa(), QStringLiteral("TListaLiniiProfilLX"));
        QCOMPARE(c.NumeProfil(), QStringLiteral("LX2008"));
        // The pupil field list is written as a space-separated sequence of keys in braces, here
        // holding a single key.
        QCOMPARE(c.ListaCampuriElev(), QStringLiteral("{Lauridex.FATA.C_NUME}"));
    }

    void profilLX_citesteFisierulDeLangaProgram()
    {
        QTemporaryDir program;
        // Redirects the program folder, so the profile file is looked for in an empty temporary
        // folder.
        RedirectioneazaFolderulProgramului(program.path());
        const QString cale = CaleFisierBinprof(TListaLiniiProfilLX::Clasa());
        QCOMPARE(cale, QDir::toNativeSeparators(program.path() + QStringLiteral("/LX2008.binprof")));
        // Create throws while the file is missing, and the message contains the full path it
        // looked for.
        const QString m = Mesaj([] { TListaLiniiProfilLX::Clasa().Create(); });
        QVERIFY2(m.contains(cale), qPrintable(m));

        TListaLiniiProfilDiploma p;
        p.Adauga(TLinieProfilDiploma{"Lauridex", "FATA", "C_NUME", "", "", "", "", "", "TEXT", "ELEVI", "", 1, 1, ""});
        p.SalveazaInFisier(cale, QStringLiteral("x"));
        // Once a profile has been saved at that path, Create loads it from the file.
        const auto lista = TListaLiniiProfilLX::Clasa().Create();
        QCOMPARE(lista->Count(), 1);
        QCOMPARE((*lista)[0].COD_CAMP, QStringLiteral("C_NUME"));
    }

    void caleBinprof_separatori_data()
    {
        // Rows show how the folder is normalised. Repeated and trailing separators collapse,
        // except the leading pair of a network path, and forward slashes and backslashes are both
        // taken as separators.
        const QString s = QDir::separator();
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("cale");
        QTest::newRow("network path") << s + s + "srv" + s + "share" + s + s + "prog" + s
                                      << s + s + "srv" + s + "share" + s + "prog" + s + "LX2008.binprof";
        QTest::newRow("local") << s + "opt" + s + "lx" << s + "opt" + s + "lx" + s + "LX2008.binprof";
        QTest::newRow("both separators") << QStringLiteral("/opt\\lx//") << s + "opt" + s + "lx" + s + "LX2008.binprof";
    }
    void caleBinprof_separatori()
    {
        QFETCH(QString, folder);
        QFETCH(QString, cale);
        RedirectioneazaFolderulProgramului(folder);
        QCOMPARE(CaleFisierBinprof(TListaLiniiProfilLX::Clasa()), cale);
    }

    void tabeleLX()
    {
        // The LX table list always has these two tables, and only the second has a description.
        const auto lista = TListaLiniiTabelLX::Clasa().Create();
        QCOMPARE(lista->Count(), 2);
        QCOMPARE((*lista)[0].NUME_TABEL, QStringLiteral("CANDIDAT"));
        QCOMPARE((*lista)[0].EXP_DENUMIRE, QString());
        QCOMPARE((*lista)[1].NUME_TABEL, QStringLiteral("INSTITUTIA"));
        QCOMPARE((*lista)[1].EXP_DENUMIRE, QStringLiteral("Denumirea scolii"));
        // AdaugaTabel keeps a duplicate table name as a second entry rather than replacing the
        // first.
        TListaLiniiTabel dubla;
        dubla.AdaugaTabel(QStringLiteral("X"), QStringLiteral("1"));
        dubla.AdaugaTabel(QStringLiteral("X"), QStringLiteral("2"));
        QCOMPARE(dubla.Count(), 2);
    }

    // ---- the shipped profile file ----------------------------------------------------

    void profilulLivrat()
    {
        TListaLiniiProfilDiploma p;
        // Reads the profile file from the folder given by the LX_BIN_DIR definition.
        p.IncarcaDinFisier(QStringLiteral(LX_BIN_DIR "/LX2008.binprof"));
        QCOMPARE(p.Count(), 41);
        QHash<QString, TLinieProfilDiploma> dupaCod;
        QSet<int> ordini;
        QHash<QString, int> linii;
        for (const TLinieProfilDiploma &l : p.Linii()) {
            QCOMPARE(l.COD_FORMULAR, QStringLiteral("Lauridex"));
            QCOMPARE(l.COD_PAGINA, QStringLiteral("FATA"));
            QVERIFY2(TipDeDate::EsteCunoscut(l.TIP_DE_DATE), qPrintable(l.COD_CAMP));
            // An editor label must start with a bracketed group, as in "[G]Eticheta", and hold
            // only ASCII characters.
            QVERIFY2(l.ETICHETA_EDITOR.startsWith(u'[') && l.ETICHETA_EDITOR.contains(u']'), qPrintable(l.ETICHETA_EDITOR));
            for (const QChar ch : l.ETICHETA_EDITOR)
                QVERIFY2(ch.unicode() < 128, qPrintable(l.ETICHETA_EDITOR));
            // Every ORDINE must be distinct; the field code of the first duplicate is printed.
            QVERIFY2(!ordini.contains(l.ORDINE), qPrintable(l.COD_CAMP));
            ordini.insert(l.ORDINE);
            // Lines sharing a COD_LINIE are counted per group and code. Further down, each such
            // line must hold at least two fields.
            if (!l.COD_LINIE.isEmpty())
                ++linii[l.GRUP + u'.' + l.COD_LINIE];
            dupaCod.insert(l.COD_CAMP, l);
        }
        for (const QString &cod : kCampuriTiparite)
            QVERIFY2(dupaCod.contains(cod), qPrintable(cod));
        int cnp = 0;
        for (const TLinieProfilDiploma &l : p.Linii())
            cnp += l.TIP_DE_DATE == TipDeDate::CNP;
        QCOMPARE(cnp, 1);
        QVERIFY(!linii.isEmpty());
        for (auto it = linii.cbegin(); it != linii.cend(); ++it)
            QVERIFY2(it.value() >= 2, qPrintable(it.key()));
        QCOMPARE(dupaCod.value("C_REGISTRU_NR").COD_LINIE, dupaCod.value("C_REGISTRU_DATA").COD_LINIE);

        // Pupils are named by their own C_NUME.
        QCOMPARE(dupaCod.value("C_NUME").ASOCIAT_CU, QStringLiteral("ELEVI"));
        QVERIFY(dupaCod.value("C_NUME").SIMILAR_CU.isEmpty());
        for (const char *cod : {"C_MEDIA_GEN", "D_MEDIA_GEN"})
            QCOMPARE(dupaCod.value(cod).TIP_DE_DATE, QStringLiteral("NOTA"));

        // The institution's and the session's fields belong to the school record "Configurare scoala"
        // lists: a field owned by a table no window lists could never be typed.
        const QSet<QString> scoala{"C_INSTITUTIA_1", "C_INSTITUTIA_2", "C_ADRESA", "C_RECTOR", "C_DECAN/DIRECTOR",
                                   "C_SECRETAR_SEF", "C_SESIUNEA", "C_ORDIN_NR", "C_ORDIN_DATA", "C_DATA_VIGOARE"};
        const QHash<QString, QString> gemeni{{"D_GRAD_1", "C_GRAD_1_L1"}, {"D_GRAD_2", "C_GRAD_2_L1"}, {"D_INSTITUTIA", "C_INSTITUTIA_1"}};
        for (const TLinieProfilDiploma &l : p.Linii()) {
            const QString &cod = l.COD_CAMP;
            if (cod.startsWith(QLatin1String("D_"))) {
                // Every D_ field mirrors a C_ twin. The default twin replaces the prefix, so
                // D_NUME maps to C_NUME, while three codes map to first-line or first-institution
                // variants, e.g. D_GRAD_1 maps to C_GRAD_1_L1.
                const QString geaman = gemeni.value(cod, QStringLiteral("C_") + cod.mid(2));
                QCOMPARE(l.SIMILAR_CU, QStringLiteral("Lauridex.FATA.") + geaman);
                QVERIFY(dupaCod.contains(geaman));
                // The twin must not itself be linked, so links go only one level deep.
                QVERIFY2(dupaCod.value(geaman).SIMILAR_CU.isEmpty(), qPrintable(cod)); // no chains, no cycles
                QCOMPARE(l.ASOCIAT_CU, QStringLiteral("ELEVI"));
            } else {
                QVERIFY2(l.SIMILAR_CU.isEmpty(), qPrintable(cod));
                // Fields that are not D_ have no link. They belong to SCOALA when listed in the
                // set above, otherwise to ELEVI.
                const QString owner = scoala.contains(cod) ? "SCOALA" : "ELEVI";
                QCOMPARE(l.ASOCIAT_CU, owner);
            }
        }
        // Each owner's lines share one group, so the pupil window places its link in it.
        for (const QString &t : {QStringLiteral("SCOALA")}) {
            QSet<QString> grupuri;
            for (const TLinieProfilDiploma &l : p.Linii())
                if (l.ASOCIAT_CU == t)
                    grupuri.insert(l.GRUP);
            QCOMPARE(grupuri.size(), 1);
        }
    }

    // ---- the readable source ---------------------------------------------------------

    void sursa_erori_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("fragment");
        // A valid CAMP record with 12 columns after the record name: key, SIMILAR_CU,
        // ONOREZ_SIMILAR_FISIER, label, formula, visible, data type, owner, group, ORDINE, width
        // and line code. Here the last column is left empty.
        const QString bun = "CAMP | F.P.A | | NU | [G]A | | DA | TEXT | ELEVI | G | 1 | 100 |\n";
        QTest::newRow("unknown record") << "CAMPO | x" << "linia 1: nu stiu";
        QTest::newRow("columns") << "# c\nCAMP | F.P.A | | NU" << "linia 2: CAMP cere 12 coloane";
        QTest::newRow("two-part key") << "CAMP | F.A | | NU | [G]A | | DA | TEXT | ELEVI | G | 1 | 100 |" << "Formular.Pagina.Camp";
        QTest::newRow("empty code") << "CAMP | F..A | | NU | [G]A | | DA | TEXT | ELEVI | G | 1 | 100 |" << "cod gol";
        QTest::newRow("data type") << "CAMP | F.P.A | | NU | [G]A | | DA | Text | ELEVI | G | 1 | 100 |" << "\"Text\" nu exista";
        QTest::newRow("order") << "CAMP | F.P.A | | NU | [G]A | | DA | TEXT | ELEVI | G | x | 100 |" << "ORDINE";
        // A repeated key is reported on its second line.
        QTest::newRow("twice") << bun + bun << "linia 2: campul F.P.A apare de doua ori";
        // SIMILAR_CU must name a field defined in the source.
        QTest::newRow("dangling link") << "CAMP | F.P.B | F.P.Z | DA | [G]B | | DA | TEXT | ELEVI | G | 1 | 100 |"
                                       << "SIMILAR_CU \"F.P.Z\"";
        // A PAGINA record needs a FORMULAR before it.
        QTest::newRow("page first") << "PAGINA | FATA | Fata" << "PAGINA inaintea";
    }
    void sursa_erori()
    {
        QFETCH(QString, text);
        QFETCH(QString, fragment);
        const QString m = Mesaj([&] { CitesteSursaProfil(text); });
        QVERIFY2(m.contains(fragment), qPrintable(m));
    }

    void sursa_bunaSeScrieCaBinprof()
    {
        // A blank line is skipped, PAGINA attaches to the preceding FORMULAR, and a link may name
        // a field defined on an earlier line.
        const TSursaProfil s = CitesteSursaProfil(QStringLiteral(
            "ANTET | h\nFORMULAR | Lauridex | Diploma\nPAGINA | FATA | Fata\n\n"
            "CAMP | Lauridex.FATA.C_NUME | | NU | [Candidat]Nume | | DA | TEXT | ELEVI | Candidat | 10 | 200 | L\n"
            "CAMP | Lauridex.FATA.D_NUME | Lauridex.FATA.C_NUME | DA | [Diploma]Nume | | DA | TEXT | ELEVI | Diploma | 20 | 100 |\n"));
        QCOMPARE(s.Antet, QStringLiteral("h"));
        // Lines keep their source order, so index 0 is C_NUME and index 1 is D_NUME.
        QCOMPARE(s.Profil.Count(), 2);
        QCOMPARE(s.Profil[1].SIMILAR_CU, QStringLiteral("Lauridex.FATA.C_NUME"));
        QCOMPARE(s.Profil[0].LATIME_SUGERATA, 200);
        QCOMPARE(s.Profil[0].COD_LINIE, QStringLiteral("L"));
        QCOMPARE(s.Profil[1].COD_LINIE, QString());
        QCOMPARE(s.Profil.Formulare().at(0).Pagini.at(0).Text2, QStringLiteral("Fata"));
    }
};

QTEST_GUILESS_MAIN(TstProfil)
#include "tst_profil.moc"
