/*
 * Lays out one grade in an area pair according to the global settings. For the given kind, the
 * settings give a format: digits only, digits with percent text on one line, or digits above
 * percent text or words. CompleteazaNota shows or hides the lower area, places the upper one from
 * the remembered tops, writes the text, and then applies the case setting. It always destroys the
 * settings object before passing on the first error caught.
 */
#include "print/CompleteazaNota.h"

#include "form/FormularTextArea.h"
#include "settings/InfoGlobal.h"
#include "text/TextRo.h"

#include <exception>

TFormatNota FormatNotaDinText(const QString &text)
{
    if (text == QLatin1String("NOTA(PROCENT)"))
        return TFormatNota::NotaProcent;
    if (text == QLatin1String("NOTA/PROCENT"))
        return TFormatNota::NotaSlashProcent;
    if (text == QLatin1String("NOTA/LITERE"))
        return TFormatNota::NotaSlashLitere;
    return TFormatNota::Nota;
}

void MemoreazaPozitiaInitiala(TFormularTextArea *area)
{
    if (area)
        area->MemoreazaTopInitial();
}

namespace {
QString FormatPentruFel(const TInfoGlobal2005 &info, int fel)
{
    switch (fel) {
    case NotaDiploma:
        return info.NotaDiploma();
    case NotaCotor:
        return info.NotaCotor();
    case MedieCotor:
        return info.MedieCotor();
    default:
        return info.MedieDiploma();
    }
}

bool PeDouaRanduri(TFormatNota f)
{
    return f == TFormatNota::NotaSlashProcent || f == TFormatNota::NotaSlashLitere;
}
} // namespace

void CompleteazaNota(TFormularTextArea *a1, TFormularTextArea *a2, const TValoareNota &v, int fel)
{
    const QString gol = QStringLiteral(" ");
    TInfoGlobal2005 *info = nullptr;
    std::exception_ptr eroare;
    try {
        // Both areas are blanked first, so an error later in the steps leaves no stale text
        // behind.
        for (TFormularTextArea *a : {a1, a2})
            if (a)
                a->SetText(gol);
        info = new TInfoGlobal2005;
        // When only the lower area is given, it takes the upper area's role.
        if (!a1) {
            a1 = a2;
            a2 = nullptr;
        }
        MemoreazaPozitiaInitiala(a1);
        MemoreazaPozitiaInitiala(a2);

        TFormatNota format = FormatNotaDinText(FormatPentruFel(*info, fel));
        // With a single area, a two-row format falls back to one line with the percent text, so
        // the extra text is not lost.
        if (PeDouaRanduri(format) && !a2)
            format = TFormatNota::NotaProcent;
        const bool douaRanduri = PeDouaRanduri(format);

        if (douaRanduri) {
            a1->Set_Top(a1->origTop());
            a1->ZoomChanged();
            a2->setVisible(true);
        } else if (a2) {
            a2->setVisible(false);
            a1->Set_Top((a1->origTop() + a2->origTop()) / 2);
            a1->ZoomChanged();
        }

        // An empty grade shows "----" and leaves the lower area blank.
        if (!v) {
            if (douaRanduri)
                a2->SetText(gol);
            a1->SetText(QStringLiteral("----"));
        } else {
            const QString cifre = NotaCuCifre(v);
            QString litere;
            switch (format) {
            case TFormatNota::Nota:
                break;
            case TFormatNota::NotaProcent:
            case TFormatNota::NotaSlashProcent:
                litere = NotaCuProcent(v);
                break;
            case TFormatNota::NotaSlashLitere:
                litere = NotaCuLitere(v);
                break;
            }
            if (douaRanduri) {
                a1->SetText(cifre);
                a2->SetText(litere);
            } else {
                // The digits and the text are joined with one space, for example the digits
                // followed by their percent text.
                a1->SetText(litere.isEmpty() ? cifre : cifre + QLatin1Char(' ') + litere);
            }
        }
    } catch (...) {
        eroare = std::current_exception();
    }

    // The case is set whatever happened above; without settings it is lower case.
    const bool mari = info && info->ScriuCuLitereMari() == QLatin1String("1");
    for (TFormularTextArea *a : {a1, a2})
        if (a)
            a->SetText(mari ? LitereMariRo(a->Text()) : LitereMiciRo(a->Text()));
    try {
        delete info; // writes the settings back
    } catch (...) {
        // When an earlier error exists, it is the one passed on, and an error from the destructor
        // is dropped.
        if (!eroare)
            eroare = std::current_exception();
    }
    if (eroare)
        std::rethrow_exception(eroare);
}
