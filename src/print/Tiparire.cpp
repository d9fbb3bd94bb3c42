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
std::function<void()> &Avertisment()
{
    static std::function<void()> f;
    return f;
}

// A stored margin the sheet cannot take is not offered: it would print off the sheet.
double MargineMemorata(double v, const QString &care)
{
    if (std::isfinite(v) && std::fabs(v) <= TInsertPaperForm::MargineMaxima)
        return v;
    Mesaje::Avertisment(QStringLiteral("Marginea %1 memorata (%2 mm) iese din foaie; va propun 0 mm. Verificati marginile "
                                       "inainte de a tipari.")
                            .arg(care, Conventii::FloatToStr(v)));
    return 0.0;
}

bool Tipareste(QWidget *fereastra, TFormularDePrintat *pagina, int p)
{
    if (fereastra) {
        fereastra->hide();
        struct TReafisare {
            QWidget *w;
            ~TReafisare() { w->show(); }
        } reafisare{fereastra};
        if (Avertisment())
            Avertisment()();
    } else if (Avertisment()) {
        Avertisment()();
    }

    {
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

    auto s = std::make_unique<TAllStuffReg>();
    double X = p == 1 ? s->LeftBack : s->LeftFront;
    double Y = p == 1 ? s->TopBack : s->TopFront;
    X = MargineMemorata(X, QStringLiteral("din stanga"));
    Y = MargineMemorata(Y, QStringLiteral("de sus"));

    if (InsertPaperForm()->ArataDialog(p, X, Y) != QDialog::Accepted)
        return false;
    if (p == 1) {
        s->LeftBack = X;
        s->TopBack = Y;
    } else {
        s->LeftFront = X;
        s->TopFront = Y;
    }

    std::unique_ptr<TDispozitivTiparire> dc = DispozitivPregatit(false);
    const bool mirror = s->FeedMode == 1 || s->FeedMode == 3;
    if (p == 0 && pagina && !ConfirmaArieTiparibila(*pagina, *dc, mirror, X, Y))
        return false;
    try {
        dc->BeginDoc(TitluLucrare(p));
        if (p == 0 && pagina)
            pagina->PrintPage(*dc, mirror, DirectorModificariImplicit(), X, Y);
        dc->EndDoc();
    } catch (...) {
        // A page that did not print whole must not come out of the printer.
        dc->Abort();
        throw;
    }
    return true;
}
} // namespace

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
        return Tipareste(fereastra, pagina, p);
    } catch (const EZel &e) {
        Mesaje::Eroare(e.Mesaj());
    } catch (const std::exception &e) {
        Mesaje::Eroare(QString::fromUtf8(e.what()));
    }
    return false;
}
