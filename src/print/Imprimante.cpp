#include "print/Imprimante.h"

#include "device/DispozitivPictor.h"
#include "text/Eroare.h"

#include <QPrinterInfo>

namespace {
QString &Aleasa()
{
    static QString nume;
    return nume;
}

TFabricaDispozitiv &Fabrica()
{
    static TFabricaDispozitiv f;
    return f;
}
} // namespace

QStringList ListaImprimante()
{
    return QPrinterInfo::availablePrinterNames();
}

QString ImprimantaCurenta()
{
    // A printer chosen in this run stays the one, even when it went away: printing then
    // says so instead of going to another printer.
    if (!Aleasa().isEmpty())
        return Aleasa();
    const QStringList lista = ListaImprimante();
    const QString implicita = QPrinterInfo::defaultPrinterName();
    if (!implicita.isEmpty() && lista.contains(implicita))
        return implicita;
    return lista.value(0);
}

int IndexImprimantaCurenta()
{
    return ListaImprimante().indexOf(ImprimantaCurenta());
}

void SeteazaImprimantaCurenta(const QString &nume)
{
    Aleasa() = nume;
}

void PregatesteImprimanta(TDispozitivImprimanta &dc, bool portret)
{
    QPrinter &p = dc.Imprimanta();
    p.setFullPage(false);
    p.setPageSize(QPageSize(QPageSize::A4));
    p.setPageOrientation(portret ? QPageLayout::Portrait : QPageLayout::Landscape);
    // A QPrinter keeps the margins of the printer it was made for (the system's default)
    // when it is pointed at another one, and Qt's own default margins besides: the page
    // is laid out on this printer's printable area, as its driver declares it.
    p.setPageMargins(p.pageLayout().minimumMargins(), p.pageLayout().units());
    p.setColorMode(QPrinter::GrayScale);
    // What the printer is told beyond the page itself (IPP: high quality, monochrome).
    dc.SeteazaOptiune("print-quality", "5");
    dc.SeteazaOptiune("print-color-mode", "monochrome");
}

QString MesajFaraImprimanta()
{
    return QStringLiteral("Nu exista nici o imprimanta instalata in sistem. Instalati o imprimanta si incercati din nou.");
}

std::unique_ptr<TDispozitivTiparire> DispozitivPregatit(bool portret)
{
    if (Fabrica())
        return Fabrica()(portret);
    const QString nume = ImprimantaCurenta();
    if (nume.isEmpty())
        throw EZel(MesajFaraImprimanta());
    auto dc = std::make_unique<TDispozitivImprimanta>(nume);
    PregatesteImprimanta(*dc, portret);
    return dc;
}

bool ExistaImprimanta()
{
    return bool(Fabrica()) || !ListaImprimante().isEmpty();
}

void SeteazaFabricaDispozitiv(TFabricaDispozitiv fabrica)
{
    Fabrica() = std::move(fabrica);
}
