/*
 * Fills the text areas of a preview window's form pages with one pupil's field values. For each
 * area, the binding in Denumire1 is split into form, page and field codes, the value is read, and
 * the field's data type is looked up in PROFIL_DIPLOMA. That type then chooses the layout: a grade
 * through CompleteazaNota, a qualifier centred on one line, or plain text cut by position. All
 * reads happen inside a transaction that is rolled back at the end.
 */
#include "print/CompleteazaFormular.h"

#include "db/DM.h"
#include "db/ValoriCampuri.h"
#include "editors/EditoareCampuri.h"
#include "form/FormularDePrintat.h"
#include "form/FormularTextArea.h"
#include "print/CompleteazaNota.h"
#include "profile/ProfilDiploma.h"
#include "text/Eroare.h"

#include <QWidget>

namespace {

const QString kSqlTip = QStringLiteral("SELECT TIP_DE_DATE FROM PROFIL_DIPLOMA WHERE (COD_FORMULAR=:COD_FORMULAR) "
                                       "AND (COD_PAGINA=:COD_PAGINA) AND (COD_CAMP=:COD_CAMP)");

QString NumeClasa(const TFormularTextArea *a)
{
    return QString::fromLatin1(a->metaObject()->className());
}

// The data type of the field, read inside the running transaction.
QString TipDeDateAl(TFormularTextArea *area, const TCheieCamp &k)
{
    // Q4 is a query shared through DM(), so it is closed on both paths and left free for the next
    // user.
    TQuery &q = DM().Q4;
    q.SetSQL(kSqlTip);
    q.SetParamText(QStringLiteral("COD_FORMULAR"), k.COD_FORMULAR);
    q.SetParamText(QStringLiteral("COD_PAGINA"), k.COD_PAGINA);
    q.SetParamText(QStringLiteral("COD_CAMP"), k.COD_CAMP);
    q.Open();
    if (q.Eof()) {
        // The query is closed before the throw, so a wrong binding does not leave it open.
        q.Close();
        throw EZel(QStringLiteral("%1.%2 face referire la campul inexistent %3.%4.%5")
                       .arg(area->objectName(), NumeClasa(area), k.COD_FORMULAR, k.COD_PAGINA, k.COD_CAMP));
    }
    const QString tip = q.AsText(QStringLiteral("TIP_DE_DATE"));
    q.Close();
    return tip;
}

void AsezareNota(TFormularTextArea *area, const QString &valoare)
{
    const int fel = FelNotaDinDenumire3(area->Denumire3());
    if (fel < 0)
        throw EZel(QStringLiteral("%1.%2 specifica un camp \"NOTA\" cu Denumire3 = \"%3\"; Denumire3 ar trebui sa fie "
                                  "NOTA_DIPLOMA, NOTA_COTOR, MEDIE_DIPLOMA sau MEDIE_COTOR!")
                       .arg(area->objectName(), NumeClasa(area), area->Denumire3()));
    const TPerecheArii p = PerecheaAriei(area);
    TValoareNota nota;
    // An empty value leaves the grade empty, and CompleteazaNota then writes "----".
    if (!valoare.isEmpty())
        nota = TMoneda{TEditorCampNota::TextInNota(valoare) * 100}; // 9,63 -> 963
    CompleteazaNota(p.Sus, p.Jos, nota, fel);
}

void AsezarePeUnRand(TFormularTextArea *area, const QString &valoare)
{
    const TPerecheArii p = PerecheaAriei(area);
    // The original tops are stored before anything moves, so centring again on a later fill starts
    // from the same places. For example, tops of 100 and 140 put the single line at 120.
    MemoreazaPozitiaInitiala(p.Sus);
    MemoreazaPozitiaInitiala(p.Jos);
    if (p.Jos) {
        p.Jos->setVisible(false);
        p.Sus->Set_Top((p.Sus->origTop() + p.Jos->origTop()) / 2);
        p.Sus->ZoomChanged();
    }
    p.Sus->SetText(valoare);
}

// Copy(text, start, lungime) with 1-based positions.
QString Parte(const QString &text, int start, int lungime)
{
    // Positions below 1 count as 1. For example, Parte("Popescu", 0, 3) gives "Pop", and a start
    // past the end gives an empty string.
    if (start < 1)
        start = 1;
    if (start > text.size() || lungime <= 0)
        return QString();
    return text.mid(start - 1, lungime);
}

void AsezareSimpla(TFormularTextArea *area, const QString &valoare)
{
    int d2 = 0;
    int d3 = 0;
    const QString &den2 = area->Denumire2();
    const QString &den3 = area->Denumire3();
    if (!den2.isEmpty() && !EsteNumarIntreg(den2, &d2))
        throw EZel(QStringLiteral("%1.%2 are denumire2=\"%3\" (adica nu un numar)")
                       .arg(area->objectName(), NumeClasa(area), den2));
    if (!den3.isEmpty() && !EsteNumarIntreg(den3, &d3))
        throw EZel(QStringLiteral("%1.%2 are Denumire3=\"%3\" (adica nu un numar) (%4)")
                       .arg(area->objectName(), NumeClasa(area), den3, area->Denumire1()));
    // Denumire3 alone, without Denumire2, prints the whole value. Both together take a substring:
    // for example, 3 and 2 on "Popescu" give "pe".
    if (den2.isEmpty())
        area->SetText(valoare);
    else if (!den3.isEmpty())
        area->SetText(Parte(valoare, d2, d3));
    else
        // One character; a position outside the text gives nothing.
        area->SetText(d2 >= 1 && d2 <= valoare.size() ? QString(valoare.at(d2 - 1)) : QString());
}

void CompleteazaArea(TFormularTextArea *area, int elev)
{
    // The area is cleared first, so an area whose binding throws is left empty rather than keeping
    // its number.
    area->SetSursaText(QStringList());
    area->SetText(QString());
    const TCheieCamp k = DescompuneCheie(area->Denumire1());
    const QString valoare = ValoareCamp(k.COD_FORMULAR, k.COD_PAGINA, k.COD_CAMP, elev, -1);
    // An area bound to no codes at all skips the type lookup and is filled as plain text.
    QString tip = QStringLiteral("X");
    if (!k.COD_FORMULAR.isEmpty() || !k.COD_PAGINA.isEmpty() || !k.COD_CAMP.isEmpty())
        tip = TipDeDateAl(area, k);
    // A grade-or-qualifier field is laid out as a grade only when its text reads as a grade;
    // otherwise it is centred on one line as a qualifier.
    if (tip == TipDeDate::Nota || (tip == TipDeDate::NotaSauCalificativ && TEditorCampNota::EsteTextNota(valoare)))
        AsezareNota(area, valoare);
    else if (tip == TipDeDate::NotaSauCalificativ)
        AsezarePeUnRand(area, valoare);
    else
        AsezareSimpla(area, valoare);
}

} // namespace

int FelNotaDinDenumire3(const QString &denumire3)
{
    // Because of the trim and the capitals, " nota_cotor " is accepted as NotaCotor.
    const QString d = denumire3.trimmed().toUpper();
    if (d == QLatin1String("NOTA_DIPLOMA"))
        return NotaDiploma;
    if (d == QLatin1String("NOTA_COTOR"))
        return NotaCotor;
    if (d == QLatin1String("MEDIE_DIPLOMA"))
        return MedieDiploma;
    if (d == QLatin1String("MEDIE_COTOR"))
        return MedieCotor;
    return -1;
}

bool EsteNumarIntreg(const QString &text, int *valoare)
{
    int i = 0;
    // The character check rejects an empty text, a lone sign, spaces and any non-digit, so for
    // example "+7" passes while "7a" and "-" do not.
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    if (i == text.size())
        return false;
    for (int j = i; j < text.size(); ++j)
        if (text[j] < u'0' || text[j] > u'9')
            return false;
    bool ok = false;
    // toInt fails when the digits overflow int, so those texts are also rejected.
    const int v = text.toInt(&ok, 10);
    if (!ok || v == -1234)
        return false;
    if (valoare)
        *valoare = v;
    return true;
}

TPerecheArii PerecheaAriei(TFormularTextArea *area)
{
    TPerecheArii p;
    const QString d1 = area->Denumire1().toUpper();
    const QString d3 = area->Denumire3().toUpper();
    QList<TFormularTextArea *> arii;
    // An area not on a page is compared only with itself, so it becomes the upper area with no
    // lower one.
    if (TFormularDePrintat *pagina = area->Pagina())
        arii = pagina->TextAreas();
    else
        arii = {area};
    for (TFormularTextArea *m : std::as_const(arii)) {
        if (m->Denumire1().toUpper() != d1 || m->Denumire3().toUpper() != d3)
            continue;
        // The area itself always matches, so Sus is set. When more than two areas match, only two
        // are kept: one lower than Sus replaces Jos, and one at the same height or higher becomes
        // Sus and pushes the old Sus into Jos.
        if (!p.Sus) {
            p.Sus = m;
        } else if (m->y() > p.Sus->y()) {
            p.Jos = m;
        } else {
            p.Jos = p.Sus;
            p.Sus = m;
        }
    }
    return p;
}

void CompleteazaFormular(QObject *fereastra, int elev)
{
    if (!fereastra)
        return;
    TTranzactie &tr = DM().Tr;
    // A transaction is opened and closed here only when none is running, so a caller's transaction
    // stays untouched.
    const bool pornita = !tr.Active();
    if (pornita)
        tr.StartTransaction();
    try {
        const QList<TFormularDePrintat *> pagini = fereastra->findChildren<TFormularDePrintat *>();
        for (TFormularDePrintat *pagina : pagini) {
            pagina->NumberTextAreas();
            for (TFormularTextArea *area : pagina->TextAreas())
                CompleteazaArea(area, elev);
        }
    } catch (...) {
        if (pornita && tr.Active())
            tr.Rollback();
        throw;
    }
    // Only reads were made, so ending the transaction with a rollback discards nothing.
    if (pornita && tr.Active())
        tr.Rollback();
}
