/*
 * Tests the picture-shaped splash, about and warning windows against resource files that it builds
 * itself. initTestCase writes generated PNGs into a temporary program folder, points both the
 * program folder and the current folder there, and fixes a synthetic desktop snapshot and
 * per-pixel transparency so that shape, blending and placement come out the same on any machine.
 * The tests cover version splitting, the shape key range, the shipped pictures, centring, hide
 * panels, ShowModal results, per-pixel support windows with dragging, a missing picture and the
 * main window's about action. cleanup forces per-pixel transparency off again after every test,
 * and the program-ending test must run last.
 */
#include "app/LauridexMain.h"
#include "app/Pornire.h"
#include "app/Splash.h"
#include "app/SplashVersiune.h"
#include "form/ResurseExterne.h"
#include "text/FolderProgram.h"
#include "text/Mesaje.h"
#include "widgets/Plasare.h"

#include <functional>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// Opaque fill colour for the generated pictures; its red of 200 lies past the key range that
// shapeKeyRange probes, so these pixels count as part of the shape, and blended windows must show
// exactly this value, for example at (224,300).
const QRgb Culoare = qRgb(200, 50, 50);

// A picture of the given size, opaque inside a 20-pixel transparent border.
QByteArray Poza(QSize marime)
{
    // ARGB32 keeps the border's alpha at 0; for a 448x575 picture the opaque area spans x 20..427
    // and y 20..554, which is why (20,20) is inside the splash shape and (19,20) is not.
    QImage i(marime, QImage::Format_ARGB32);
    i.fill(Qt::transparent);
    for (int y = 20; y < marime.height() - 20; ++y)
        for (int x = 20; x < marime.width() - 20; ++x)
            i.setPixel(x, y, Culoare);
    // The PNG is encoded into memory through a QBuffer so it can be packed as a ResursaPNG entry
    // without a temporary image file.
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    i.save(&buf, "PNG");
    return b;
}

// QVERIFY and QCOMPARE return only from this helper on failure, so the caller goes on, but the
// test is already marked failed.
void Scrie(const QString &cale, const QByteArray &octeti)
{
    QFile f(cale);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(octeti), octeti.size());
}

// A snapshot whose every pixel tells where it was.
QImage Desktop()
{
    // Each pixel encodes its own position as (x%256, y%256, 77); a blended window pixel can then
    // be checked against the snapshot value at its screen point, e.g. screen (741,257) reads
    // (229,1,77).
    QImage i(3000, 2000, QImage::Format_RGB32);
    for (int y = 0; y < i.height(); ++y)
        for (int x = 0; x < i.width(); ++x)
            i.setPixel(x, y, qRgb(x % 256, y % 256, 77));
    return i;
}

// Closes the window a test shows, whatever happens, so a failing test never hangs.
void Plasa(TGenericSplashForm &f)
{
    // done(99) makes ShowModal return 99, which fails the result comparison instead of blocking;
    // the timer uses f as its context, so it is dropped if f is destroyed first.
    QTimer::singleShot(15000, &f, [&f] { f.done(99); });
}

// Calls back when any widget is shown.
class TLaAfisare : public QObject {
public:
    explicit TLaAfisare(std::function<void(QObject *)> f) : m_f(std::move(f)) {}

protected:
    // Returns false so the event is never swallowed; installed on qApp, it sees the Show event of
    // every object.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show)
            m_f(o);
        return false;
    }

private:
    std::function<void(QObject *)> m_f;
};

// Gives the window its result while it is being shown, before ShowModal starts waiting.
class TRezultatLaAfisare : public QObject {
protected:
    // The static_cast holds only because this filter is installed on a TGenericSplashForm; it
    // checks that a result set during showing is not lost once the modal wait begins.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show)
            static_cast<TGenericSplashForm *>(o)->done(TGenericSplashForm::RezultatOk);
        return false;
    }
};

// Test window whose panels separate the ones that count as hide panels from the ones that do not:
// hidePANEL_mic is found despite its letter case, while Panou (other name), HidePanel_ascuns
// (hidden) and HidePanel_adanc (grandchild) are left out, next to the HidePanel_VerBox that the
// form provides itself.
class TFereastraDeProba : public TGenericSplashForm {
public:
    TFereastraDeProba() : TGenericSplashForm(QStringLiteral("LX.re:Splash"), QSize(448, 575))
    {
        auto panou = [this](const char *nume, QWidget *parinte, QRect r) {
            auto *p = new QFrame(parinte);
            p->setObjectName(QString::fromLatin1(nume));
            p->setGeometry(r);
            return p;
        };
        // Each helper-made panel is a direct child of parinte with a fixed geometry; the returned
        // pointer lets the caller hide it or nest panels under it.
        panou("hidePANEL_mic", this, QRect(100, 100, 40, 30));
        panou("Panou", this, QRect(100, 200, 40, 30));
        // Hidden before Pregateste runs, so it must not appear in PanouriAscunse.
        panou("HidePanel_ascuns", this, QRect(100, 300, 40, 30))->hide();
        QFrame *gazda = panou("Gazda", this, QRect(200, 100, 100, 100));
        // Child of Gazda rather than of the window, so it is one level too deep to count.
        panou("HidePanel_adanc", gazda, QRect(10, 10, 40, 30));
        // Called last so every panel above already exists when the window prepares itself.
        Pregateste();
    }
};

// Keeps list order, so comparing against the expected QStringList also checks the order in which
// panels are found.
QStringList Nume(const QList<QFrame *> &panouri)
{
    QStringList n;
    for (QFrame *p : panouri)
        n << p->objectName();
    return n;
}

void Apasa(QWidget *w, QPoint local, QEvent::Type tip, Qt::MouseButtons butoane)
{
    // Global position is derived from the widget's local point; LeftButton is passed as the acting
    // button even for move and release, while butoane gives the buttons still held (NoButton after
    // release).
    QMouseEvent e(tip, QPointF(local), QPointF(w->mapToGlobal(local)), Qt::LeftButton, butoane, Qt::NoModifier);
    // sendEvent delivers synchronously, so position checks right after need no event loop turn.
    QApplication::sendEvent(w, &e);
}

} // namespace

class TstSplash : public QObject {
    Q_OBJECT

    QTemporaryDir m_program;
    // Current folder at start, restored in cleanupTestCase because initTestCase moves into the
    // temporary program folder.
    QString m_cwd;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_program.isValid());
        // LX.re holds only Splash, and Comun.re holds About and Warning, each sized like the
        // window that loads it (448x575, or 591x262 for Warning).
        Scrie(CaleInFolder(m_program.path(), QStringLiteral("LX.re")),
              CompuneFisierResurse({{QStringLiteral("Splash"), ResursaPNG, Poza(QSize(448, 575))}}));
        Scrie(CaleInFolder(m_program.path(), QStringLiteral("Comun.re")),
              CompuneFisierResurse({{QStringLiteral("About"), ResursaPNG, Poza(QSize(448, 575))},
                                    {QStringLiteral("Warning"), ResursaPNG, Poza(QSize(591, 262))}}));
        // Makes the window code look for resources in the temporary folder instead of beside the
        // real program.
        RedirectioneazaFolderulProgramului(m_program.path());
        // A resource file is first taken as written, relative to the current folder.
        m_cwd = QDir::currentPath();
        QDir::setCurrent(m_program.path());
        // A fixed snapshot at origin (0,0) makes blending independent of whatever the real screen
        // shows.
        TGenericSplashForm::SeteazaInstantaneuDesktop(Desktop(), QPoint(0, 0));
        // false forces the masked, non-translucent path for all tests except the ones that switch
        // it on.
        TGenericSplashForm::ForteazaTransparentaPerPixel(false);
    }

    void cleanupTestCase()
    {
        QDir::setCurrent(m_cwd);
        RedirectioneazaFolderulProgramului(QString());
        // nullopt removes the forcing and leaves the choice to the window code again.
        TGenericSplashForm::ForteazaTransparentaPerPixel(std::nullopt);
    }

    // Per-pixel tests set true; resetting here keeps it from leaking into later tests.
    void cleanup() { TGenericSplashForm::ForteazaTransparentaPerPixel(false); }

    void version_data()
    {
        QTest::addColumn<QString>("versiune");
        QTest::addColumn<QStringList>("parti");
        const QString na = QStringLiteral("<info not available>");
        // Dot and comma separators split alike, but Text() always joins with dots, so
        // "2008,7,17,35" prints as "2008.7.17.35".
        QTest::newRow("dots") << "2008.7.17.35" << QStringList{"2008", "7", "17", "35"};
        QTest::newRow("commas") << "2008,7,17,35" << QStringList{"2008", "7", "17", "35"};
        // A string with no separator at all gives the not-available text in all four parts,
        // whereas a short dotted string leaves the missing parts empty.
        QTest::newRow("no separator") << "2008" << QStringList{na, na, na, na};
        QTest::newRow("empty") << "" << QStringList{na, na, na, na};
        // Only the first three dots split; everything after the third dot goes into Build, so
        // "1.2.3.4.5" yields Build "4.5".
        QTest::newRow("rest after the third dot is Build") << "1.2.3.4.5" << QStringList{"1", "2", "3", "4.5"};
        // Once a dot is present, commas are ordinary characters: "1,2.3" gives Major "1,2" and
        // Minor "3".
        QTest::newRow("a dot wins over commas") << "1,2.3" << QStringList{"1,2", "3", "", ""};
        QTest::newRow("fewer parts") << "1.2" << QStringList{"1", "2", "", ""};
        QTest::newRow("empty parts kept") << "1..3.4" << QStringList{"1", "", "3", "4"};
    }
    void version()
    {
        QFETCH(QString, versiune);
        QFETCH(QStringList, parti);
        const TVersiuneProgram v = DescompuneVersiune(versiune);
        QCOMPARE((QStringList{v.Major, v.Minor, v.Release, v.Build}), parti);
        // Missing parts still produce separators, e.g. "1.2" prints as "1.2..".
        QCOMPARE(v.Text(), parti.join(QLatin1Char('.')));
    }

    void version_ofTheProgram()
    {
        // VersiuneProgram is expected to return this fixed string, and the splash label prefixes
        // it with "Ver ".
        QCOMPARE(VersiuneProgram(), QStringLiteral("2008.7.17.35"));
        TSplashLX s;
        QCOMPARE(s.EtichetaVersiune()->Text(), QStringLiteral("Ver 2008.7.17.35"));
        QCOMPARE(s.EtichetaVersiune()->font().pixelSize(), 12);
        QVERIFY(s.EtichetaVersiune()->font().bold());
    }

    void shapeKeyRange_data()
    {
        QTest::addColumn<QColor>("culoare");
        QTest::addColumn<bool>("inForma");
        // Pixels that are fully or almost fully transparent fall outside the shape, as do colours
        // from the key (0,128,0) up to (16,144,16); stepping one unit past the range in any
        // channel, or any fairly opaque colour, keeps the pixel inside.
        QTest::newRow("fully transparent") << QColor(255, 255, 255, 0) << false;
        QTest::newRow("faint white") << QColor(255, 255, 255, 8) << false;
        QTest::newRow("key colour") << QColor(0, 128, 0) << false;
        QTest::newRow("upper corner of the key range") << QColor(16, 144, 16) << false;
        QTest::newRow("red past the range") << QColor(17, 128, 0) << true;
        QTest::newRow("green below the range") << QColor(0, 127, 0) << true;
        QTest::newRow("green above the range") << QColor(0, 145, 0) << true;
        QTest::newRow("blue past the range") << QColor(0, 128, 17) << true;
        QTest::newRow("opaque white") << QColor(255, 255, 255) << true;
        QTest::newRow("half transparent black") << QColor(0, 0, 0, 128) << true;
    }
    void shapeKeyRange()
    {
        QFETCH(QColor, culoare);
        QFETCH(bool, inForma);
        // A 3x1 white row with only the middle pixel changed shows that the opaque neighbours stay
        // in the region and only the probed pixel decides the outcome.
        QImage i(3, 1, QImage::Format_ARGB32);
        i.fill(Qt::white);
        i.setPixelColor(1, 0, culoare);
        const QRegion r = RegiuneaImaginii(i);
        QVERIFY(r.contains(QPoint(0, 0)));
        QVERIFY(r.contains(QPoint(2, 0)));
        QCOMPARE(r.contains(QPoint(1, 0)), inForma);
    }

    // The pictures shipped beside the program, as the build made them.
    void shippedPictures_data()
    {
        QTest::addColumn<QString>("indicativ");
        QTest::addColumn<QSize>("marime");
        QTest::addColumn<QList<QRect>>("panouri"); // where the window puts its hide panels
        QTest::newRow("splash") << "LX.re:Splash" << QSize(448, 575) << QList<QRect>{{24, 528, 289, 25}};
        QTest::newRow("about") << "Comun.re:About" << QSize(448, 575)
                               << QList<QRect>{{24, 526, 289, 25}, {344, 520, 81, 33}};
        QTest::newRow("warning") << "Comun.re:Warning" << QSize(591, 262) << QList<QRect>{{176, 201, 217, 50}};
    }
    void shippedPictures()
    {
        QFETCH(QString, indicativ);
        QFETCH(QSize, marime);
        QFETCH(QList<QRect>, panouri);
        // Reads the real resource files from the build output folder (LX_BIN_DIR), not the
        // generated ones in the temporary folder.
        const TResursaExterna r = CitesteResursaExterna(QStringLiteral(LX_BIN_DIR) + QLatin1Char('/') + indicativ);
        QCOMPARE(r.tip, int(ResursaPNG));
        const QImage i = DecodeazaImagineResursa(r);
        QCOMPARE(i.size(), marime);
        QVERIFY(i.hasAlphaChannel());
        // The corner must be transparent and the centre opaque, so the shipped picture has a
        // cut-out outline rather than a plain rectangle.
        QCOMPARE(qAlpha(i.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(i.pixel(marime.width() / 2, marime.height() / 2)), 255);
        const QRegion forma = RegiuneaImaginii(i);
        QVERIFY(!forma.contains(QPoint(0, 0)));
        QVERIFY(forma.contains(QPoint(marime.width() / 2, marime.height() / 2)));
        // A panel is a plain rectangle on the window: the picture must be solid under all
        // of it, or its corners stick out of the rounded shape.
        for (const QRect &p : panouri)
            for (const QPoint c : {p.topLeft(), p.topRight(), p.bottomLeft(), p.bottomRight()})
                QVERIFY2(qAlpha(i.pixel(c)) == 255, qPrintable(QStringLiteral("%1,%2").arg(c.x()).arg(c.y())));
    }

    // Each picture window stands centred in the work area of the monitor under the pointer.
    void everyWindow_isCentred_data()
    {
        QTest::addColumn<int>("fel");
        QTest::newRow("splash") << 0;
        QTest::newRow("about") << 1;
        QTest::newRow("warning") << 2;
    }
    void everyWindow_isCentred()
    {
        QFETCH(int, fel);
        std::unique_ptr<TGenericSplashForm> f;
        if (fel == 0)
            f = std::make_unique<TSplashLX>();
        else if (fel == 1)
            f = std::make_unique<TAboutSplash>();
        else
            f = std::make_unique<TWarningPrintSplash>();
        // MonitoareleSistemului fills primar with the primary monitor's index; -1 stays only if it
        // sets nothing.
        int primar = -1;
        const QList<TMonitor> monitoare = MonitoareleSistemului(&primar);
        // Compared with the same helper fed the current pointer position, so this checks that each
        // window places itself by that rule at construction.
        QCOMPARE(f->geometry(), GeometriaCentrata(monitoare, QCursor::pos(), primar, f->size()));
    }

    void splash_isShapedAndBlended()
    {
        TSplashLX s;
        QCOMPARE(s.size(), QSize(448, 575));
        QCOMPARE(s.Imagine()->geometry(), QRect(0, 0, 448, 575));
        // (5,5) and (440,570) lie in the transparent border and must be cut out, while (224,300)
        // lies in the opaque middle.
        QVERIFY(!s.Forma().contains(QPoint(5, 5)));
        QVERIFY(!s.Forma().contains(QPoint(440, 570)));
        QVERIFY(s.Forma().contains(QPoint(224, 300)));
        QVERIFY(s.Forma().contains(QPoint(20, 20)));
        QVERIFY(!s.Forma().contains(QPoint(19, 20)));
        // Without per-pixel transparency, the window mask is exactly the shape region.
        QCOMPARE(s.mask(), s.Forma());
        // The window shows the picture over the desktop as the snapshot had it.
        const QImage &afisata = s.Imagine()->Imagine();
        // The transparent corner must show the snapshot pixel at the window's screen position,
        // proving the picture was blended over the desktop.
        const QPoint ecran = s.pos() + QPoint(5, 5);
        QCOMPARE(afisata.pixel(5, 5), qRgb(ecran.x() % 256, ecran.y() % 256, 77));
        QCOMPARE(afisata.pixel(224, 300), Culoare);
        // With per-pixel transparency forced off, the window is neither translucent nor given
        // support windows.
        QVERIFY(!s.testAttribute(Qt::WA_TranslucentBackground));
        QVERIFY(s.FerestreSuport().isEmpty());
        QCOMPARE(s.PanouVersiune()->geometry(), QRect(24, 528, 289, 25));
    }

    void hidePanels_data()
    {
        QTest::addColumn<int>("fereastra");
        QTest::addColumn<QStringList>("panouri");
        QTest::newRow("splash") << 0 << QStringList{"HidePanel_VerBox"};
        QTest::newRow("about") << 1 << QStringList{"HidePanel_VerBox", "HidePanel_Button"};
        QTest::newRow("warning") << 2 << QStringList{"HidePanel_Warning"};
        QTest::newRow("only visible, direct, named so") << 3 << QStringList{"HidePanel_VerBox", "hidePANEL_mic"};
    }
    void hidePanels()
    {
        QFETCH(int, fereastra);
        QFETCH(QStringList, panouri);
        std::unique_ptr<TGenericSplashForm> f;
        switch (fereastra) {
        case 0: f = std::make_unique<TSplashLX>(); break;
        case 1: f = std::make_unique<TAboutSplash>(); break;
        case 2: f = std::make_unique<TWarningPrintSplash>(); break;
        default: f = std::make_unique<TFereastraDeProba>(); break;
        }
        // Besides the order check, this catches any panel that should have been skipped.
        QCOMPARE(Nume(f->PanouriAscunse()), panouri);
        // Each panel shows the picture under it, so it looks transparent.
        const QImage &afisata = f->Imagine()->Imagine();
        // Each hide panel loses its frame and gets a FundalPanou label covering it, whose pixmap
        // copies the displayed picture at the panel's own offset, so the panel blends into the
        // picture.
        for (QFrame *p : f->PanouriAscunse()) {
            QCOMPARE(p->frameShape(), QFrame::NoFrame);
            auto *fundal = p->findChild<QLabel *>(QStringLiteral("FundalPanou"));
            QVERIFY(fundal);
            QCOMPARE(fundal->geometry(), QRect(QPoint(0, 0), p->size()));
            const QImage img = fundal->pixmap().toImage();
            QCOMPARE(img.pixel(1, 1), afisata.pixel(p->pos() + QPoint(1, 1)));
        }
    }

    void splash_closesItselfAtItsFirstTick()
    {
        TSplashLX s;
        // The splash closes on the first timeout of its one-second timer, so ShowModal returns Ok
        // with no input.
        QCOMPARE(s.Timer()->interval(), 1000);
        Plasa(s);
        QCOMPARE(s.ShowModal(), int(TGenericSplashForm::RezultatOk));
        QVERIFY(!s.isVisible());
        QCOMPARE(s.Tag(), 4);
    }

    void about_closesOnlyThroughOk()
    {
        TAboutSplash s;
        Plasa(s);
        QCOMPARE(s.PanouVersiune()->geometry(), QRect(24, 526, 289, 25));
        QCOMPARE(s.ButonOk()->text(), QStringLiteral("Ok"));
        QCOMPARE(s.ButonOk()->parentWidget()->objectName(), QStringLiteral("HidePanel_Button"));
        QCOMPARE(s.ButonOk()->parentWidget()->geometry(), QRect(344, 520, 81, 33));
        bool vizibilaInca = false;
        // Past the splash's second it is still open: only the button closes it.
        QTimer::singleShot(1300, &s, [&] {
            vizibilaInca = s.isVisible();
            QTest::mouseClick(s.ButonOk(), Qt::LeftButton);
        });
        QCOMPARE(s.ShowModal(), int(TGenericSplashForm::RezultatOk));
        QVERIFY(vizibilaInca);
        QVERIFY(!s.isVisible());
    }

    void closeKey_givesAbort_data()
    {
        QTest::addColumn<bool>("tastaEscape");
        QTest::newRow("closed by the window system") << false;
        QTest::newRow("escape") << true;
    }
    void closeKey_givesAbort()
    {
        QFETCH(bool, tastaEscape);
        TAboutSplash s;
        Plasa(s);
        bool activa = false;
        QTimer::singleShot(0, &s, [&] {
            // Waits up to 2000 ms for activation, because the Escape key click goes to the focus
            // widget, which exists only once the window is active.
            activa = QTest::qWaitFor([&] { return QApplication::activeWindow() == &s; }, 2000);
            if (tastaEscape)
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &s, Qt::Key_Escape);
            else
                s.close();
        });
        QCOMPARE(s.ShowModal(), int(TGenericSplashForm::RezultatAbort));
        QVERIFY(activa);
        QVERIFY(!s.isVisible());
    }

    void warning_closesThroughItsButton()
    {
        TWarningPrintSplash s;
        Plasa(s);
        QCOMPARE(s.size(), QSize(591, 262));
        // The warning window hides its version panel and shows an image button with normal, raised
        // and pressed pictures.
        QVERIFY(s.PanouVersiune()->isHidden());
        QCOMPARE(s.Buton()->parentWidget()->geometry(), QRect(176, 201, 217, 50));
        QVERIFY(!s.Buton()->ImagineNormal.isNull() && !s.Buton()->ImagineSus.isNull() && !s.Buton()->ImagineJos.isNull());
        // A zero-delay timer fires only once ShowModal's loop is running, so the click lands while
        // the window waits.
        QTimer::singleShot(0, &s, [&] { QTest::mouseClick(s.Buton(), Qt::LeftButton); });
        QCOMPARE(s.ShowModal(), int(TGenericSplashForm::RezultatOk));
    }

    void perPixel_supportWindowsCarryThePanels()
    {
        // Switches on the per-pixel path for this test only; cleanup switches it back off.
        TGenericSplashForm::ForteazaTransparentaPerPixel(true);
        TAboutSplash s;
        QVERIFY(s.TransparentaPerPixel());
        QVERIFY(s.testAttribute(Qt::WA_TranslucentBackground));
        // The window shows its own picture, alpha and all.
        QCOMPARE(qAlpha(s.Imagine()->Imagine().pixel(5, 5)), 0);
        // About has two hide panels, and each one is moved into its own support window, at window
        // position plus the panel's offset.
        QCOMPARE(s.FerestreSuport().size(), 2);
        for (TeXpertSuportForm *suport : s.FerestreSuport()) {
            QFrame *panou = suport->Panou();
            QCOMPARE(panou->parentWidget(), suport);
            QCOMPARE(panou->pos(), QPoint(0, 0));
            QCOMPARE(suport->geometry(), QRect(s.pos() + suport->LocPeFereastra().topLeft(), panou->size()));
            // The panel's place is cut out of the picture window.
            QVERIFY(!s.Forma().contains(suport->LocPeFereastra().center()));
        }
        // The second support window carries the button panel, so support windows follow the panel
        // order.
        QCOMPARE(s.FerestreSuport().at(1)->LocPeFereastra(), QRect(344, 520, 81, 33));
        QVERIFY(s.Forma().contains(QPoint(224, 300)));

        // Showing the picture window also shows its support windows, and hiding it later hides
        // them.
        s.show();
        for (TeXpertSuportForm *suport : s.FerestreSuport())
            QVERIFY(suport->isVisible());

        // Dragging the picture moves the window and its support windows together.
        const QPoint inainte = s.pos();
        // Press at (200,300), then move to (230,340): a drag of (30,40) that moves the window and
        // every support window by the same amount.
        Apasa(s.Imagine(), QPoint(200, 300), QEvent::MouseButtonPress, Qt::LeftButton);
        Apasa(s.Imagine(), QPoint(230, 340), QEvent::MouseMove, Qt::LeftButton);
        Apasa(s.Imagine(), QPoint(230, 340), QEvent::MouseButtonRelease, Qt::NoButton);
        QCOMPARE(s.pos(), inainte + QPoint(30, 40));
        for (TeXpertSuportForm *suport : s.FerestreSuport())
            QCOMPARE(suport->pos(), s.pos() + suport->LocPeFereastra().topLeft());

        s.hide();
        for (TeXpertSuportForm *suport : s.FerestreSuport())
            QVERIFY(!suport->isVisible());
    }

    void perPixel_closingASupportWindowClosesThePictureWindow()
    {
        TGenericSplashForm::ForteazaTransparentaPerPixel(true);
        TAboutSplash s;
        Plasa(s);
        // Closing a support window ends the picture window's wait with Abort.
        QTimer::singleShot(0, &s, [&] { s.FerestreSuport().at(0)->close(); });
        QCOMPARE(s.ShowModal(), int(TGenericSplashForm::RezultatAbort));
        // A second ShowModal on the same window still works and ends with Ok, so the window stays
        // reusable after an abort.
        QTimer::singleShot(0, &s, [&] { QTest::mouseClick(s.ButonOk(), Qt::LeftButton); });
        QCOMPARE(s.ShowModal(), int(TGenericSplashForm::RezultatOk));
    }

    // Same drag as in the per-pixel test, but with per-pixel transparency off the window must stay
    // where it is.
    void withoutPerPixel_dragDoesNotMove()
    {
        TAboutSplash s;
        s.show();
        const QPoint inainte = s.pos();
        Apasa(s.Imagine(), QPoint(200, 300), QEvent::MouseButtonPress, Qt::LeftButton);
        Apasa(s.Imagine(), QPoint(230, 340), QEvent::MouseMove, Qt::LeftButton);
        Apasa(s.Imagine(), QPoint(230, 340), QEvent::MouseButtonRelease, Qt::NoButton);
        QCOMPARE(s.pos(), inainte);
    }

    void missingPicture_keepsTheWindowUsable()
    {
        // Both the program folder and the current folder point to an empty directory, so neither
        // lookup finds the picture.
        QTemporaryDir gol;
        RedirectioneazaFolderulProgramului(gol.path());
        QDir::setCurrent(gol.path());
        TAboutSplash s;
        // Restored right after construction, because only the constructor loads the picture and
        // later tests need the generated files.
        RedirectioneazaFolderulProgramului(m_program.path());
        QDir::setCurrent(m_program.path());
        Plasa(s);
        QVERIFY(s.ImaginePng().isNull());
        // With no picture, the window keeps its nominal size and an empty shape, and its Ok button
        // still closes it.
        QCOMPARE(s.size(), QSize(448, 575));
        QVERIFY(s.Forma().isEmpty());
        QTimer::singleShot(0, &s, [&] { QTest::mouseClick(s.ButonOk(), Qt::LeftButton); });
        QCOMPARE(s.ShowModal(), int(TGenericSplashForm::RezultatOk));
    }

    void startUp_registersTheSplashAndTheAboutWindow()
    {
        TFerestreLauridex &f = FerestreLauridex();
        // A copy of the global registry, restored at the end so other tests see it unchanged.
        const TFerestreLauridex salvat = f;
        InregistreazaFerestrele();
        QVERIFY(f.Splash);
        QVERIFY(f.DespreNoi);
        // The Splash entry is a factory that must produce a TSplashLX as a QDialog.
        std::unique_ptr<QDialog> splash = f.Splash();
        QVERIFY(dynamic_cast<TSplashLX *>(splash.get()));
        const auto despre = f.DespreNoi;
        // Clears the registry, then keeps only the about factory for the main window's action.
        f = TFerestreLauridex();
        f.DespreNoi = despre;

        // "Despre noi": the main window is hidden while the about window shows.
        {
            TLauridexMain w;
            w.show();
            bool principalaAscunsa = false;
            bool despreVizibila = false;
            // Looks for the about window on every turn of whichever loop runs, rather
            // than counting on one queued call landing inside the about window's loop.
            QTimer cauta;
            // Polls every 10 ms on whichever event loop is running, clicking Ok once the about
            // window is visible.
            cauta.setInterval(10);
            QObject::connect(&cauta, &QTimer::timeout, &w, [&] {
                for (QWidget *t : QApplication::topLevelWidgets()) {
                    if (auto *a = qobject_cast<TAboutSplash *>(t); a && a->isVisible()) {
                        despreVizibila = true;
                        QTest::mouseClick(a->ButonOk(), Qt::LeftButton);
                    }
                }
            });
            cauta.start();
            // The main window's state is taken at the moment the about window shows.
            TLaAfisare laAfisare([&](QObject *o) {
                if (qobject_cast<TAboutSplash *>(o))
                    principalaAscunsa = !w.isVisible();
            });
            // Installed on the application so it sees the Show event of the about window, wherever
            // that window is created.
            qApp->installEventFilter(&laAfisare);
            // Safety net: ends any about window after 15 s so a failing run does not hang.
            QTimer::singleShot(15000, &w, [] {
                for (QWidget *t : QApplication::topLevelWidgets())
                    if (auto *a = qobject_cast<TAboutSplash *>(t))
                        a->done(99);
            });
            // Clears the message history so the log below lists only messages shown during the
            // action.
            Mesaje::GolesteIstoric();
            // trigger runs the action synchronously; it returns only after the about window has
            // closed, so the checks below see the final state.
            w.DespreNoi->trigger();
            cauta.stop();
            qApp->removeEventFilter(&laAfisare);
            for (const Mesaje::Afisare &m : Mesaje::Istoric())
                qWarning("message shown: %s", qUtf8Printable(m.text));
            QVERIFY(despreVizibila);
            QVERIFY(principalaAscunsa);
            // The main window must be visible again once the about window is gone.
            QVERIFY(w.isVisible());
        }
        f = salvat;
    }

    void resultGivenWhileShowing_endsAtOnce()
    {
        TAboutSplash s;
        Plasa(s);
        TRezultatLaAfisare filtru;
        // The filter is installed on the window itself and sets Ok as it is shown, so ShowModal
        // must return at once without any click.
        s.installEventFilter(&filtru);
        QCOMPARE(s.ShowModal(), int(TGenericSplashForm::RezultatOk));
        QVERIFY(!s.isVisible());
    }

    // Kept last: asking the whole program to end leaves its loops ended for good.
    void programEnding_endsTheWindowWithoutOk()
    {
        TAboutSplash s;
        Plasa(s);
        // exit(0) ends the running event loop; ShowModal must then report Abort and hide the
        // window.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        QCOMPARE(s.ShowModal(), int(TGenericSplashForm::RezultatAbort));
        QVERIFY(!s.isVisible());
    }
};

QTEST_MAIN(TstSplash)
#include "tst_splash.moc"
