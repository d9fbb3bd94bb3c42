/*
 * Finds the text areas of a page that would print partly outside the printer's printable area,
 * measures each cut in millimetres per edge, and turns that list into a Yes/No question.
 * ZoneTaiate does the measuring and changes nothing. MesajZoneTaiate merges the areas of one field
 * and builds the text. ConfirmaArieTiparibila asks for a single page, while TVerificareSerie keeps
 * the first answer for every later sheet of the same job.
 */
#include "print/ArieTiparibila.h"

#include "device/DispozitivTiparire.h"
#include "form/FormularDePrintat.h"
#include "form/FormularTextArea.h"
#include "profile/ProfilDiploma.h"
#include "text/Mesaje.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {
// Tenths of a millimetre, rounded up: a cut of a few device pixels still shows as 0,1.
QString Milimetri(double mm)
{
    // The small epsilon keeps a value that is already a whole tenth, such as 1,2 stored as
    // 12.000000000000002 after the multiplication, from going up to 1,3. A cut of 0,03 mm still
    // becomes 0,1 mm.
    const double zecimi = std::ceil(mm * 10.0 - 1e-9) / 10.0;
    return QString::number(zecimi, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(',')) + QStringLiteral(" mm");
}

QString Scurtat(const QString &text)
{
    const QString t = text.simplified();
    // At most 40 characters: a longer text keeps 37 of them plus "...".
    return t.size() <= 40 ? t : t.left(37) + QStringLiteral("...");
}
} // namespace

double TZonaTaiata::Maxim() const
{
    return std::max({Stanga, Sus, Dreapta, Jos});
}

QList<TZonaTaiata> ZoneTaiate(const TFormularDePrintat &pagina, const TDispozitivTiparire &dc, bool mirror, double X,
                              double Y)
{
    QList<TZonaTaiata> zone;
    const int horzRes = dc.GetDeviceCaps(TDispozitivTiparire::HORZRES);
    const int vertRes = dc.GetDeviceCaps(TDispozitivTiparire::VERTRES);
    const int horzSize = dc.GetDeviceCaps(TDispozitivTiparire::HORZSIZE);
    const int vertSize = dc.GetDeviceCaps(TDispozitivTiparire::VERTSIZE);
    // A device that reports no size gives an empty list, so the caller prints without asking; this
    // also keeps kx and ky from dividing by zero.
    if (horzRes <= 0 || vertRes <= 0 || horzSize <= 0 || vertSize <= 0)
        return zone;
    // The scale PrinterRect places millimetres with, so the pixels go back exactly.
    const double kx = double(horzRes) / horzSize;
    const double ky = double(vertRes) / vertSize;
    const QPointF d = pagina.DeplasareTiparire(X, Y);
    for (TFormularTextArea *a : pagina.TextAreas()) {
        const TStilEfectiv s = a->StilEfectiv();
        if (!s.Font || s.Text.trimmed().isEmpty())
            continue;
        // For example, with kx = 24 px/mm, r.Left = -36 gives 1,5 mm on the left, and r.Right =
        // 4830 on a device 4800 wide gives 30 / 24 = 1,25 mm on the right.
        const TDreptunghiDispozitiv r = a->DreptunghiPeDispozitiv(dc, mirror, d.x(), d.y());
        // Device edges; the printable area is [0, HORZRES) x [0, VERTRES).
        double stanga = std::max(0, -r.Left) / kx;
        double sus = std::max(0, -r.Top) / ky;
        double dreapta = std::max(0, r.Right - horzRes) / kx;
        double jos = std::max(0, r.Bottom - vertRes) / ky;
        if (stanga <= 0 && sus <= 0 && dreapta <= 0 && jos <= 0)
            continue;
        // With the half turn, the device's left edge is the certificate's right edge, and its top
        // is the certificate's bottom.
        if (mirror) {
            std::swap(stanga, dreapta);
            std::swap(sus, jos);
        }
        TZonaTaiata z;
        z.Zona = a;
        const QString camp = DescompuneCheie(a->Denumire1()).COD_CAMP;
        // An area bound to no field is named by its object name, so it is still reported and is
        // merged only with areas of that same name.
        z.Camp = camp.isEmpty() ? a->objectName() : camp;
        z.Text = s.Text;
        z.Stanga = stanga;
        z.Sus = sus;
        z.Dreapta = dreapta;
        z.Jos = jos;
        zone.append(z);
    }
    return zone;
}

QString MesajZoneTaiate(const QList<TZonaTaiata> &zone, const QString &elev)
{
    // The two areas of a grade are one field: named once, with the larger cut per edge.
    QList<TZonaTaiata> campuri;
    for (const TZonaTaiata &z : zone) {
        // Fields are listed in the order they first appear, and the first area's text is the one
        // quoted.
        auto it = std::find_if(campuri.begin(), campuri.end(), [&](const TZonaTaiata &c) { return c.Camp == z.Camp; });
        if (it == campuri.end()) {
            campuri.append(z);
            continue;
        }
        it->Stanga = std::max(it->Stanga, z.Stanga);
        it->Sus = std::max(it->Sus, z.Sus);
        it->Dreapta = std::max(it->Dreapta, z.Dreapta);
        it->Jos = std::max(it->Jos, z.Jos);
    }
    QStringList linii;
    for (const TZonaTaiata &c : campuri) {
        QStringList margini;
        // Only the edges that are actually cut are named.
        if (c.Stanga > 0)
            margini << Milimetri(c.Stanga) + QStringLiteral(" la stanga");
        if (c.Sus > 0)
            margini << Milimetri(c.Sus) + QStringLiteral(" sus");
        if (c.Dreapta > 0)
            margini << Milimetri(c.Dreapta) + QStringLiteral(" la dreapta");
        if (c.Jos > 0)
            margini << Milimetri(c.Jos) + QStringLiteral(" jos");
        linii << QStringLiteral("%1 (\"%2\"): %3").arg(c.Camp, Scurtat(c.Text), margini.join(QStringLiteral(", ")));
    }
    // With no pupil name, the sentence leaves out whose certificate it is.
    const QString cui = elev.isEmpty() ? QString() : QStringLiteral(" (diploma elevului %1)").arg(elev);
    return QStringLiteral("Imprimanta nu poate tipari pana la marginea foii; aceste valori ies din zona tiparibila si "
                          "vor fi taiate%1:\n\n")
               .arg(cui)
           + linii.join(QLatin1Char('\n')) + QStringLiteral("\n\nContinuati?");
}

bool ConfirmaArieTiparibila(const TFormularDePrintat &pagina, const TDispozitivTiparire &dc, bool mirror, double X,
                            double Y)
{
    const QList<TZonaTaiata> zone = ZoneTaiate(pagina, dc, mirror, X, Y);
    // Short-circuit: when nothing is cut, no dialog is shown.
    return zone.isEmpty() || Mesaje::Intreaba(MesajZoneTaiate(zone));
}

bool TVerificareSerie::Confirma(const TFormularDePrintat &pagina, const TDispozitivTiparire &dc, bool mirror, double X,
                                double Y, const QString &elev)
{
    // Once the user has answered, the stored answer is returned without measuring the sheet again.
    if (m_intrebat)
        return m_continua;
    const QList<TZonaTaiata> zone = ZoneTaiate(pagina, dc, mirror, X, Y);
    // A sheet with nothing cut does not count as the question, so the first later sheet that has
    // cuts still asks.
    if (zone.isEmpty())
        return true;
    m_intrebat = true;
    m_continua = Mesaje::Intreaba(MesajZoneTaiate(zone, elev));
    return m_continua;
}
