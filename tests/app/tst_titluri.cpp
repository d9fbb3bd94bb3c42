// Window titles as the window system receives them: the platform plug-in turns a window's
// title into the one it hands the window manager, adding the application's display name
// when one is set. Every title must reach the window system exactly as the window sets it.
#include "app/LauridexMain.h"
#include "app/Pornire.h"
#include "settings/EditorConfigGlobal.h"

#include <QApplication>
#include <QWindow>
#include <QtTest>

#include <qpa/qplatformwindow.h>

namespace {

// The formatting every platform plug-in applies (X11's uses " — " between the parts).
struct TTitluPlatforma : QPlatformWindow {
    using QPlatformWindow::formatWindowTitle;
};

QString TitluInSistem(QWidget &w)
{
    w.show();
    return TTitluPlatforma::formatWindowTitle(w.windowHandle()->title(), QStringLiteral(" \u2014 "));
}

} // namespace

class TstTitluri : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { NumesteAplicatia(); }

    void ferestreleProgramului()
    {
        TLauridexMain principala;
        QCOMPARE(TitluInSistem(principala), QStringLiteral("Lauridex"));
        TEditorConfigGlobal editor;
        QCOMPARE(TitluInSistem(editor), QStringLiteral("Editor informatii globale"));
    }

    // The check itself sees the fault it is there for: a display name does reach the title.
    void numeAfisatArAjungeInTitlu()
    {
        QWidget w;
        w.setWindowTitle(QStringLiteral("Editor informatii globale"));
        QApplication::setApplicationDisplayName(QStringLiteral("Lauridex"));
        const QString cuNume = TitluInSistem(w);
        QApplication::setApplicationDisplayName(QString());
        QCOMPARE(cuNume, QStringLiteral("Editor informatii globale \u2014 Lauridex"));
    }
};

QTEST_MAIN(TstTitluri)
#include "tst_titluri.moc"
