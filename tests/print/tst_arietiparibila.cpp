// Which values a printer would cut: the text areas placed on the device as the page prints
// them, against the device's printable area; and the one question asked before printing.
#include "device/DispozitivInregistrare.h"
#include "form/FontFormular.h"
#include "form/FormularDePrintat.h"
#include "form/FormularTextArea.h"
#include "form/Particularizari.h"
#include "print/ArieTiparibila.h"
#include "text/FolderProgram.h"
#include "text/Mesaje.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {
// 10 pixels a millimetre on a landscape A4 sheet whose printable area starts 10 mm from
// the left and 5 mm from the top and ends 2 mm from the right and 15 mm from the bottom.
void FoaieAsimetrica(TDispozitivInregistrare &dc)
{
    dc.SeteazaCapabilitate(TDispozitivTiparire::PHYSICALWIDTH, 2970);
    dc.SeteazaCapabilitate(TDispozitivTiparire::PHYSICALHEIGHT, 2100);
    dc.SeteazaCapabilitate(TDispozitivTiparire::PHYSICALOFFSETX, 100);
    dc.SeteazaCapabilitate(TDispozitivTiparire::PHYSICALOFFSETY, 50);
    dc.SeteazaCapabilitate(TDispozitivTiparire::HORZRES, 2850);
    dc.SeteazaCapabilitate(TDispozitivTiparire::VERTRES, 1900);
    dc.SeteazaCapabilitate(TDispozitivTiparire::HORZSIZE, 285);
    dc.SeteazaCapabilitate(TDispozitivTiparire::VERTSIZE, 190);
}
} // namespace

class TstArieTiparibila : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QWidget m_fereastra;
    TFontFormular *m_font = nullptr;
    TFormularDePrintat *m_pagina = nullptr;

    TFormularTextArea *Zona(const QString &nume, const QString &camp, QRectF mm, const QString &text)
    {
        auto *a = new TFormularTextArea(m_pagina, nume);
        a->Set_Left(mm.left());
        a->Set_Top(mm.top());
        a->Set_Width(mm.width());
        a->Set_Height(mm.height());
        a->SetFont(m_font);
        a->SetDenumire1(QStringLiteral("Lauridex.FATA.") + camp);
        a->SetText(text);
        return a;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        RedirectioneazaFolderulProgramului(m_dir.path());
        TListaParticularizareTextArea::UitaLista();
        m_fereastra.setObjectName(QStringLiteral("PrintLauridex"));
        m_font = new TFontFormular(&m_fereastra, QStringLiteral("Font1"));
        m_font->SetSize(3.5);
    }
    void cleanupTestCase()
    {
        TListaParticularizareTextArea::UitaLista();
        RedirectioneazaFolderulProgramului(QString());
    }
    void init()
    {
        delete m_pagina;
        m_pagina = new TFormularDePrintat(&m_fereastra, QStringLiteral("FormularDePrintat1"));
        m_pagina->SetLatime(297);
        m_pagina->SetInaltime(210);
        Mesaje::GolesteRaspunsuri();
        Mesaje::GolesteIstoric();
    }

    void zone_data()
    {
        QTest::addColumn<QRectF>("mm"); // the area on the layout
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("mirror");
        QTest::addColumn<double>("X");
        QTest::addColumn<double>("Y");
        QTest::addColumn<double>("deltaStanga");
        QTest::addColumn<int>("shiftX"); // the area's adjustment, half millimetres
        // Expected millimetres cut at the certificate's left, top, right, bottom; all 0: none.
        QTest::addColumn<QList<double>>("taiat");
        const QRectF mijloc(100, 100, 40, 5);
        QTest::newRow("inside") << mijloc << "ION" << false << 0.0 << 0.0 << 0.0 << 0 << QList<double>{0, 0, 0, 0};
        QTest::newRow("left") << QRectF(7, 100, 40, 5) << "ION" << false << 0.0 << 0.0 << 0.0 << 0
                              << QList<double>{3, 0, 0, 0};
        QTest::newRow("top") << QRectF(100, 3, 40, 5) << "ION" << false << 0.0 << 0.0 << 0.0 << 0
                             << QList<double>{0, 2, 0, 0};
        QTest::newRow("right") << QRectF(260, 100, 40, 5) << "ION" << false << 0.0 << 0.0 << 0.0 << 0
                               << QList<double>{0, 0, 5, 0};
        QTest::newRow("bottom") << QRectF(100, 193, 40, 5) << "ION" << false << 0.0 << 0.0 << 0.0 << 0
                                << QList<double>{0, 0, 0, 3};
        QTest::newRow("corner") << QRectF(7, 3, 40, 5) << "ION" << false << 0.0 << 0.0 << 0.0 << 0
                                << QList<double>{3, 2, 0, 0};
        QTest::newRow("exactly at the edges") << QRectF(10, 5, 285, 190) << "ION" << false << 0.0 << 0.0 << 0.0 << 0
                                              << QList<double>{0, 0, 0, 0};
        QTest::newRow("margins and delta push it out") << QRectF(250, 185, 40, 5) << "ION" << false << 3.0 << 8.0 << 4.5
                                                       << 0 << QList<double>{0, 0, 2.5, 3};
        QTest::newRow("adjustment nudges it out") << QRectF(255, 100, 40, 5) << "ION" << false << 0.0 << 0.0 << 0.0
                                                  << 1 << QList<double>{0, 0, 0.5, 0};
        // Turned by half a turn the certificate's left edge lies on the device's right,
        // where the printable area is wider, and its right edge on the device's left.
        QTest::newRow("turned, left now fits") << QRectF(7, 100, 40, 5) << "ION" << true << 0.0 << 0.0 << 0.0 << 0
                                               << QList<double>{0, 0, 0, 0};
        QTest::newRow("turned, right") << QRectF(255, 100, 40, 5) << "ION" << true << 0.0 << 0.0 << 0.0 << 0
                                       << QList<double>{0, 0, 8, 0};
        QTest::newRow("turned, top") << QRectF(100, 3, 40, 5) << "ION" << true << 0.0 << 0.0 << 0.0 << 0
                                     << QList<double>{0, 12, 0, 0};
        QTest::newRow("turned, bottom now fits") << QRectF(100, 193, 40, 5) << "ION" << true << 0.0 << 0.0 << 0.0 << 0
                                                 << QList<double>{0, 0, 0, 0};
        QTest::newRow("empty text") << QRectF(7, 3, 40, 5) << "" << false << 0.0 << 0.0 << 0.0 << 0
                                    << QList<double>{0, 0, 0, 0};
        QTest::newRow("blank text") << QRectF(7, 3, 40, 5) << "   " << false << 0.0 << 0.0 << 0.0 << 0
                                    << QList<double>{0, 0, 0, 0};
    }
    void zone()
    {
        QFETCH(QRectF, mm);
        QFETCH(QString, text);
        QFETCH(bool, mirror);
        QFETCH(double, X);
        QFETCH(double, Y);
        QFETCH(double, deltaStanga);
        QFETCH(int, shiftX);
        QFETCH(QList<double>, taiat);
        TFormularTextArea *a = Zona(QStringLiteral("FormularTextArea1"), QStringLiteral("D_NUME"), mm, text);
        Zona(QStringLiteral("FormularTextArea2"), QStringLiteral("D_PRENUME"), QRectF(100, 100, 40, 5), QStringLiteral("X"));
        m_pagina->SetDeltaStanga(deltaStanga);
        TParticularizareTextArea *adj = AdjustmentFor(a, true);
        adj->ShiftX = shiftX;
        TDispozitivInregistrare dc;
        FoaieAsimetrica(dc);

        const QList<TZonaTaiata> zone = ZoneTaiate(*m_pagina, dc, mirror, X, Y);
        adj->ShiftX = 0;
        const bool asteptat = *std::max_element(taiat.begin(), taiat.end()) > 0;
        QCOMPARE(zone.size(), asteptat ? 1 : 0);
        if (!asteptat)
            return;
        const TZonaTaiata &z = zone.first();
        QCOMPARE(z.Zona, a);
        QCOMPARE(z.Camp, QStringLiteral("D_NUME"));
        QCOMPARE(z.Text, text);
        const QList<double> gasit{z.Stanga, z.Sus, z.Dreapta, z.Jos};
        for (int i = 0; i < 4; ++i)
            QVERIFY2(qAbs(gasit[i] - taiat[i]) < 0.05, qPrintable(QStringLiteral("edge %1: %2 mm, expected %3")
                                                                     .arg(i).arg(gasit[i]).arg(taiat[i])));

        // The same page printed: the area's text is clipped to a rectangle that leaves the
        // printable area by as much as was found.
        adj->ShiftX = shiftX;
        dc.BeginDoc(QStringLiteral("t"));
        m_pagina->PrintPage(dc, mirror, DirectorModificariImplicit(), X, Y);
        dc.EndDoc();
        adj->ShiftX = 0;
        const auto scriere = std::find_if(dc.Scrieri().begin(), dc.Scrieri().end(),
                                          [&](const auto &s) { return s.text == text; });
        QVERIFY(scriere != dc.Scrieri().end());
        const QRect c = scriere->decupare;
        QList<double> tiparit{std::max(0, -c.left()) / 10.0, std::max(0, -c.top()) / 10.0,
                              std::max(0, c.left() + c.width() - 2850) / 10.0, std::max(0, c.top() + c.height() - 1900) / 10.0};
        if (mirror) {
            std::swap(tiparit[0], tiparit[2]);
            std::swap(tiparit[1], tiparit[3]);
        }
        QCOMPARE(tiparit, gasit);
    }

    // An area without a font prints nothing, so it cannot be cut.
    void withoutFont()
    {
        Zona(QStringLiteral("FormularTextArea1"), QStringLiteral("D_NUME"), QRectF(7, 3, 40, 5), QStringLiteral("ION"))
            ->SetFont(nullptr);
        TDispozitivInregistrare dc;
        FoaieAsimetrica(dc);
        QVERIFY(ZoneTaiate(*m_pagina, dc, false, 0, 0).isEmpty());
    }

    // One question names every field once, with its millimetres, and ends "Continuati?";
    // the answer decides; nothing cut asks nothing.
    void question_data()
    {
        QTest::addColumn<int>("raspuns");
        QTest::newRow("yes") << int(Mesaje::Da);
        QTest::newRow("no") << int(Mesaje::Nu);
    }
    void question()
    {
        QFETCH(int, raspuns);
        // A grade in two areas of one field, both cut at the left; another field at the bottom.
        Zona(QStringLiteral("FormularTextArea1"), QStringLiteral("C_MEDIA"), QRectF(8, 100, 20, 5), QStringLiteral("9,63"));
        Zona(QStringLiteral("FormularTextArea2"), QStringLiteral("C_MEDIA"), QRectF(6.5, 106, 30, 5),
             QStringLiteral("(noua, saizecisitrei)"));
        Zona(QStringLiteral("FormularTextArea3"), QStringLiteral("D_DECAN"), QRectF(150, 190.1, 60, 5),
             QStringLiteral("Prof. dr. POPESCU"));
        Zona(QStringLiteral("FormularTextArea4"), QStringLiteral("D_NUME"), QRectF(100, 100, 40, 5), QStringLiteral("ION"));
        TDispozitivInregistrare dc;
        FoaieAsimetrica(dc);
        Mesaje::SeteazaUrmatorulRaspuns(raspuns);
        QCOMPARE(ConfirmaArieTiparibila(*m_pagina, dc, false, 0, 0), raspuns == Mesaje::Da);
        QCOMPARE(Mesaje::Istoric().size(), 1);
        const Mesaje::Afisare &m = Mesaje::Istoric().first();
        QCOMPARE(m.tip, Mesaje::Tip::Intrebare);
        QCOMPARE(m.butoane, Mesaje::Da | Mesaje::Nu);
        QVERIFY2(m.text.endsWith(QStringLiteral("Continuati?")), qPrintable(m.text));
        QCOMPARE(m.text.count(QStringLiteral("C_MEDIA")), 1);
        QVERIFY2(m.text.contains(QStringLiteral("C_MEDIA (\"9,63\"): 3,5 mm la stanga")), qPrintable(m.text));
        QVERIFY2(m.text.contains(QStringLiteral("D_DECAN (\"Prof. dr. POPESCU\"): 0,1 mm jos")), qPrintable(m.text));
        QVERIFY(!m.text.contains(QStringLiteral("D_NUME")));

        // Moved inside, nothing is asked and printing goes on.
        Mesaje::GolesteIstoric();
        QVERIFY(ConfirmaArieTiparibila(*m_pagina, dc, false, 5, -1));
        QVERIFY(Mesaje::Istoric().isEmpty());
    }

    // A job of many sheets asks at the first sheet with a cut value, naming its pupil, and
    // never again: a Yes holds for the sheets after it, a No refuses them all.
    void seriesAsksOnce_data()
    {
        QTest::addColumn<int>("raspuns");
        QTest::newRow("yes") << int(Mesaje::Da);
        QTest::newRow("no") << int(Mesaje::Nu);
    }
    void seriesAsksOnce()
    {
        QFETCH(int, raspuns);
        TFormularTextArea *a = Zona(QStringLiteral("FormularTextArea1"), QStringLiteral("D_NUME"), QRectF(7, 100, 40, 5),
                                    QString());
        TDispozitivInregistrare dc;
        FoaieAsimetrica(dc);
        TVerificareSerie v;
        const bool da = raspuns == Mesaje::Da;
        // The first pupil's value is empty: nothing to cut, nothing asked.
        QVERIFY(v.Confirma(*m_pagina, dc, false, 0, 0, QStringLiteral("ANA")));
        QVERIFY(Mesaje::Istoric().isEmpty());
        a->SetText(QStringLiteral("POPESCU ION"));
        Mesaje::SeteazaUrmatorulRaspuns(raspuns);
        QCOMPARE(v.Confirma(*m_pagina, dc, false, 0, 0, QStringLiteral("POPESCU ION")), da);
        a->SetText(QStringLiteral("IONESCU MARIA"));
        QCOMPARE(v.Confirma(*m_pagina, dc, false, 0, 0, QStringLiteral("IONESCU MARIA")), da);
        QCOMPARE(Mesaje::Istoric().size(), 1);
        const QString text = Mesaje::Istoric().first().text;
        QVERIFY2(text.contains(QStringLiteral("diploma elevului POPESCU ION")), qPrintable(text));
        QVERIFY2(text.endsWith(QStringLiteral("Continuati?")), qPrintable(text));
    }
};

QTEST_MAIN(TstArieTiparibila)
#include "tst_arietiparibila.moc"
