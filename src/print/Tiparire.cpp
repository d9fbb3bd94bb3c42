/*
 * Runs one print job for the certificate's front or back page. It reads the stored printer
 * settings, checks that they are marked configured and that the feed mode is known, lets the user
 * confirm the margins in the insertion dialog, then begins, fills and ends the job, and abandons
 * it if anything throws. TLucrareTiparire needs its calls in the order Pregateste, Incepe,
 * TiparesteFoaia (once per sheet), Incheie or Abandoneaza, then Termina, which the destructor also
 * runs. Button1Click wraps the one-sheet path and turns EZel and std::exception into error
 * messages.
 */
#include "print/Tiparire.h"

#include "device/DispozitivTiparire.h"
#include "form/FormularDePrintat.h"
#include "form/Particularizari.h"
#include "print/AllStuffReg.h"
#include "print/ArieTiparibila.h"
#include "print/Imprimante.h"
#include "print/InsertPaperForm.h"
#include "text/Conventii.h"
#include "text/Eroare.h"
#include "text/Mesaje.h"

#include <QDialog>
#include <QString>
#include <QWidget>
#include <cmath>
#include <memory>

namespace {
// A function-local static, so the callback exists before its first use with no start-up order
// between files. While it is empty, Pregateste skips the warning.
std::function<void()> &Avertisment()
{
    static std::function<void()> f;
    return f;
}

// A stored margin the sheet cannot take is not offered: it would print off the sheet.
double MargineMemorata(double v, const QString &care)
{
    // fabs lets a negative stored margin through when it is within MargineMaxima. NaN or infinity
    // fails isfinite and falls through to the warning and 0.
    if (std::isfinite(v) && std::fabs(v) <= TInsertPaperForm::MargineMaxima)
        return v;
    Mesaje::Avertisment(QStringLiteral("Marginea %1 memorata (%2 mm) iese din foaie; va propun 0 mm. Verificati marginile "
                                       "inainte de a tipari.")
                            .arg(care, Conventii::FloatToStr(v)));
    return 0.0;
}

bool Tipareste(QWidget *fereastra, TFormularDePrintat *pagina, int p)
{
    TLucrareTiparire lucrare(fereastra, p);
    // The printable-area check runs only for the front page (p == 0) with a page given. On
    // refusal, Termina still releases the settings that Pregateste read.
    if (!lucrare.Pregateste() ||
        (p == 0 && pagina &&
         !ConfirmaArieTiparibila(*pagina, *lucrare.Dispozitiv(), lucrare.Mirror(), lucrare.X(), lucrare.Y()))) {
        lucrare.Termina();
        return false;
    }
    try {
        lucrare.Incepe();
        if (p == 0 && pagina)
            lucrare.TiparesteFoaia(pagina);
        lucrare.Incheie();
    } catch (...) {
        // A page that did not print whole must not come out of the printer.
        lucrare.Abandoneaza();
        // Rethrown so that Button1Click reports it; the destructor then runs Termina.
        throw;
    }
    lucrare.Termina();
    return true;
}
} // namespace

TLucrareTiparire::TLucrareTiparire(QWidget *fereastra, int p) : m_fereastra(fereastra), m_p(p) {}

TLucrareTiparire::~TLucrareTiparire()
{
    // Termina may throw, and a throw from a destructor during unwinding would end the program. A
    // second Termina after an explicit one finds nothing left to release.
    try {
        Termina();
    } catch (...) {
        // Unwinding already carries the error the user will see.
    }
}

bool TLucrareTiparire::Pregateste()
{
    if (m_fereastra) {
        // The window only steps aside. A dialog's own hiding would end its modal run: it
        // would come back no longer modal yet still listed as the modal window, and once
        // closed every other window of the program would stay blocked.
        m_fereastra->QWidget::setVisible(false);
        // Whatever the warning callback does, including throwing, the window is shown again when
        // this block ends, before the settings checks.
        struct TReafisare {
            QWidget *w;
            ~TReafisare() { w->QWidget::setVisible(true); }
        } reafisare{m_fereastra};
        if (Avertisment())
            Avertisment()();
    } else if (Avertisment()) {
        Avertisment()();
    }

    {
        // A short-lived instance only for the checks; it is destroyed at the closing brace, before
        // the one kept in m_setari is made.
        TAllStuffReg s;
        if (!s.Configured) {
            Mesaje::Avertisment(QStringLiteral("Configureaza imprimanta"));
            return false;
        }
        if (s.FeedMode < 1 || s.FeedMode > 4) {
            Mesaje::Eroare(QStringLiteral("Modul de alimentare cu hartie memorat (%1) nu este cunoscut. Rulati din nou "
                                          "\"Configurare imprimanta\" din meniul \"Configurare\".")
                               .arg(s.FeedMode));
            return false;
        }
    }
    if (!ExistaImprimanta()) {
        Mesaje::Eroare(MesajFaraImprimanta());
        return false;
    }

    // Kept until Termina: the insertion dialog works on these settings.
    m_setari = new TAllStuffReg;
    TAllStuffReg &s = *m_setari;
    // With p == 1 the back margins are used; with any other value, the front ones.
    double X = m_p == 1 ? s.LeftBack : s.LeftFront;
    double Y = m_p == 1 ? s.TopBack : s.TopFront;
    X = MargineMemorata(X, QStringLiteral("din stanga"));
    Y = MargineMemorata(Y, QStringLiteral("de sus"));

    // X and Y are passed by reference for the dialog to change. On cancel, m_setari keeps the
    // values as read and Termina still releases it.
    if (InsertPaperForm()->ArataDialog(m_p, X, Y) != QDialog::Accepted)
        return false;
    if (m_p == 1) {
        s.LeftBack = X;
        s.TopBack = Y;
    } else {
        s.LeftFront = X;
        s.TopFront = Y;
    }
    m_X = X;
    m_Y = Y;
    // Feed modes 1 and 3 turn the sheet by half a turn in PrintPage; modes 2 and 4 print it as it
    // is.
    m_mirror = s.FeedMode == 1 || s.FeedMode == 3;
    m_dc = DispozitivPregatit(false);
    return true;
}

void TLucrareTiparire::Incepe()
{
    if (!m_dc)
        throw EZel(QStringLiteral("Imprimanta nu a fost pregatita"));
    m_dc->BeginDoc(TitluLucrare(m_p));
    m_inceputa = true;
}

void TLucrareTiparire::TiparesteFoaia(TFormularDePrintat *pagina)
{
    if (!m_inceputa)
        throw EZel(QStringLiteral("Tiparirea nu este pornita"));
    // The first sheet goes on the page that BeginDoc opened; each later sheet asks for a new one,
    // so 3 sheets make 2 NewPage calls.
    if (m_foi > 0)
        m_dc->NewPage();
    pagina->PrintPage(*m_dc, m_mirror, DirectorModificariImplicit(), m_X, m_Y);
    ++m_foi;
}

void TLucrareTiparire::Incheie()
{
    if (!m_inceputa)
        return;
    // Cleared before EndDoc, so a repeated Incheie returns early even if EndDoc threw.
    m_inceputa = false;
    m_dc->EndDoc();
}

void TLucrareTiparire::Abandoneaza()
{
    m_inceputa = false;
    if (m_dc)
        m_dc->Abort();
}

void TLucrareTiparire::Termina()
{
    // The surface goes before the settings, and m_setari is nulled before the delete, so a
    // repeated call deletes nothing twice.
    m_inceputa = false;
    m_dc.reset();
    TAllStuffReg *s = m_setari;
    m_setari = nullptr;
    delete s;
}

QString TitluLucrare(int p)
{
    return p == 1 ? QStringLiteral("Diploma de examen national - verso") : QStringLiteral("Diploma de examen national - fata");
}

void SeteazaAvertismentTiparire(std::function<void()> avertisment)
{
    Avertisment() = std::move(avertisment);
}

bool Button1Click(QWidget *fereastra, TFormularDePrintat *pagina, int p)
{
    try {
        // Exceptions of any other type are not caught here and reach the caller.
        return Tipareste(fereastra, pagina, p);
    } catch (const EZel &e) {
        Mesaje::Eroare(e.Mesaj());
    } catch (const std::exception &e) {
        Mesaje::Eroare(QString::fromUtf8(e.what()));
    }
    return false;
}
