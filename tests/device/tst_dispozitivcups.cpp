// The printer surface against a real CUPS scheduler and its PDF queue: a finished job
// reaches the queue with its title and its drawing where it was put; an abandoned job and
// a job for a printer that is gone reach nothing.
#include "device/DispozitivPictor.h"
#include "support/ImprimantaDeTest.h"
#include "text/Eroare.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPicture>
#include <QtTest>

namespace {
QPicture Patrat()
{
    QPicture p;
    QPainter g(&p);
    g.fillRect(QRect(0, 0, 100, 100), Qt::black);
    g.end();
    p.setBoundingRect(QRect(0, 0, 100, 100));
    return p;
}
} // namespace

class TstDispozitivCups : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lucrareTrimisa()
    {
        LX_CERE_IMPRIMANTA_DE_TEST();
        const QStringList inainte = ImprimantaDeTest::Goleste();
        double dpmm = 0;
        int ox = 0, oy = 0;
        {
            TDispozitivImprimanta dc(ImprimantaDeTest::Nume());
            dc.Imprimanta().setPageOrientation(QPageLayout::Landscape);
            dc.Imprimanta().setPageSize(QPageSize(QPageSize::A4));
            dpmm = dc.Imprimanta().resolution() / 25.4;
            ox = dc.GetDeviceCaps(TDispozitivTiparire::PHYSICALOFFSETX);
            oy = dc.GetDeviceCaps(TDispozitivTiparire::PHYSICALOFFSETY);
            dc.BeginDoc(QStringLiteral("Proba dispozitiv - patrat"));
            // 20 x 10 mm, 40 mm from the left edge of the sheet and 30 mm from its top.
            dc.DeseneazaImagine(QRect(int(40 * dpmm) - ox, int(30 * dpmm) - oy, int(20 * dpmm), int(10 * dpmm)), Patrat());
            dc.EndDoc();
        }
        const QString pdf = ImprimantaDeTest::AsteaptaPdfNou(inainte);
        QVERIFY2(!pdf.isEmpty(), "the queue wrote no PDF");
        QCOMPARE(ImprimantaDeTest::Titlu(pdf), QStringLiteral("Proba dispozitiv - patrat"));
        const QImage img = ImprimantaDeTest::PaginaPeisaj(pdf, 200);
        QVERIFY(img.width() > img.height());
        const QRectF c = ImprimantaDeTest::CernealaMm(img, 200);
        const QString unde = QStringLiteral("ink (%1, %2)-(%3, %4) mm").arg(c.left()).arg(c.top()).arg(c.right()).arg(c.bottom());
        QVERIFY2(qAbs(c.left() - 40) < 0.5 && qAbs(c.top() - 30) < 0.5, qPrintable(unde));
        QVERIFY2(qAbs(c.right() - 60) < 0.5 && qAbs(c.bottom() - 40) < 0.5, qPrintable(unde));
        QFile::remove(pdf);
    }

    void lucrareAbandonata()
    {
        LX_CERE_IMPRIMANTA_DE_TEST();
        const QStringList inainte = ImprimantaDeTest::Goleste();
        {
            TDispozitivImprimanta dc(ImprimantaDeTest::Nume());
            dc.BeginDoc(QStringLiteral("Proba dispozitiv - abandonata"));
            dc.DeseneazaImagine(QRect(100, 100, 500, 500), Patrat());
            dc.Abort();
            QVERIFY(!dc.Printing());
            // A job left open when the device ends is abandoned too.
            dc.BeginDoc(QStringLiteral("Proba dispozitiv - lasata deschisa"));
        }
        QVERIFY(ImprimantaDeTest::AsteaptaCoadaGoala());
        QVERIFY(ImprimantaDeTest::AsteaptaPdfNou(inainte, 3000).isEmpty());
    }

    void imprimantaDisparuta()
    {
        LX_CERE_IMPRIMANTA_DE_TEST();
        TDispozitivImprimanta dc(QStringLiteral("LauridexNuExista"));
        QVERIFY_THROWS_EXCEPTION(EZel, dc.BeginDoc(QStringLiteral("Proba")));
        QVERIFY(!dc.Printing());
    }
};

QTEST_MAIN(TstDispozitivCups)
#include "tst_dispozitivcups.moc"
