/*
 * Turns a layout text of nested "object Name: Class" … "end" blocks with "Name = value" lines into
 * form fonts, printable pages and their text areas. TCititor reads the whole text into a tree of
 * TObiect with every value already typed, so a syntax error is raised before anything is built.
 * IncarcaMacheta builds the fonts first and then each page with its areas. It records each area's
 * Font name and resolves all of them once every object exists. New objects stay parentless until
 * everything succeeds; only then are they handed to the parent widget or the owner. Every failure
 * throws EZel with the 1-based line number.
 */
#include "form/Macheta.h"

#include "form/FontFormular.h"
#include "form/FormularDePrintat.h"
#include "form/FormularTextArea.h"
#include "text/Eroare.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>
#include <limits>
#include <memory>

namespace {
// A tagged value where tip says which field holds it: numar for Numar, text for Text and
// Identificator, lista for Lista. A default-constructed value is the number 0.
struct TValoare {
    enum Tip { Numar, Text, Identificator, Lista } tip = Numar;
    double numar = 0;
    QString text;
    QStringList lista;
};

// linie is the 1-based line of the property, kept so that type and range errors met later, while
// applying it, still point at the source.
struct TProprietate {
    QString nume;
    TValoare valoare;
    int linie = 0;
};

// One "object" block. copii owns the nested blocks; for a page they are its text areas.
struct TObiect {
    QString nume;
    QString clasa;
    int linie = 0;
    QList<TProprietate> proprietati;
    std::vector<std::unique_ptr<TObiect>> copii;
};

// Every parse and apply error goes through here, so each message begins with the layout line it
// concerns.
[[noreturn]] void Eroare(int linie, const QString &ce)
{
    throw EZel(QStringLiteral("Macheta, linia %1: %2").arg(linie).arg(ce));
}

// 'text' with '' for a quote.
QString CitesteText(const QString &s, qsizetype &i, int linie)
{
    // Precondition: s[i] is the opening quote. On return i is just past the closing quote.
    // Example: for 'it''s' (7 characters) the doubled quote adds one ', t becomes it's and i ends
    // at 7, the end of the string.
    QString t;
    ++i;
    while (true) {
        if (i >= s.size())
            Eroare(linie, QStringLiteral("text neterminat"));
        if (s.at(i) == QLatin1Char('\'')) {
            if (i + 1 < s.size() && s.at(i + 1) == QLatin1Char('\'')) {
                t += QLatin1Char('\'');
                i += 2;
                continue;
            }
            ++i;
            return t;
        }
        t += s.at(i++);
    }
}

// A line cursor over the layout. m_poz indexes m_linii and only moves forward; every method starts
// at the line it points to and leaves it past what it consumed.
class TCititor {
public:
    // Splitting on '\n' alone is enough for CRLF text because every line is trimmed before use,
    // which drops the '\r'.
    explicit TCititor(const QString &text) : m_linii(text.split(QLatin1Char('\n'))) {}

    std::vector<std::unique_ptr<TObiect>> Tot()
    {
        std::vector<std::unique_ptr<TObiect>> obiecte;
        while (Urmatoarea()) {
            obiecte.push_back(Obiect());
        }
        return obiecte;
    }

private:
    // Moves to the next line that is not blank or a comment; false at the end.
    bool Urmatoarea()
    {
        while (m_poz < m_linii.size()) {
            const QString l = m_linii.at(m_poz).trimmed();
            if (!l.isEmpty() && !l.startsWith(QLatin1Char('#')))
                return true;
            ++m_poz;
        }
        return false;
    }
    QString Curenta() const { return m_linii.at(m_poz).trimmed(); }
    // Converts the 0-based cursor to the 1-based line used in messages.
    int NrLinie() const { return int(m_poz) + 1; }

    // A layout nests a page's text areas in the page: two levels. Deeper nesting is refused
    // long before the reader's recursion could exhaust the stack.
    static constexpr int AdancimeMaxima = 8;

    // Precondition: the cursor is on a header line. It consumes the block through its matching
    // "end". adancime is 1 for a top-level object and 2 for a page's area, so the limit of 8 still
    // leaves room.
    std::unique_ptr<TObiect> Obiect(int adancime = 1)
    {
        if (adancime > AdancimeMaxima)
            Eroare(NrLinie(), QStringLiteral("obiecte imbricate prea adanc (cel mult %1 niveluri)").arg(AdancimeMaxima));
        // The header must be the whole line: "object Pagina1: TFormularDePrintat" matches, while
        // extra words or a missing colon are refused.
        static const QRegularExpression antet(QStringLiteral("^object\\s+(\\w+)\\s*:\\s*(\\w+)$"));
        const auto m = antet.match(Curenta());
        if (!m.hasMatch())
            Eroare(NrLinie(), QStringLiteral("astept \"object Nume: Clasa\""));
        auto o = std::make_unique<TObiect>();
        o->nume = m.captured(1);
        o->clasa = m.captured(2);
        o->linie = NrLinie();
        // Moves past the header so that the body loop starts on the first property or child.
        ++m_poz;
        while (true) {
            if (!Urmatoarea())
                Eroare(o->linie, QStringLiteral("lipseste \"end\" pentru %1").arg(o->nume));
            const QString l = Curenta();
            if (l == QLatin1String("end")) {
                ++m_poz;
                return o;
            }
            // Any line starting "object " is taken as a child; the recursive call is what checks
            // its exact form. Every other line must be a property.
            if (l.startsWith(QLatin1String("object "))) {
                o->copii.push_back(Obiect(adancime + 1));
                continue;
            }
            o->proprietati.append(Proprietate());
        }
    }

    // The split is at the first '=', so a text value may itself contain '='. egal <= 0 refuses a
    // line with no '=' and one that starts with '=', which would have no name. Values are tried in
    // this order: list, text, number, then bare identifier.
    TProprietate Proprietate()
    {
        const QString l = Curenta();
        const qsizetype egal = l.indexOf(QLatin1Char('='));
        if (egal <= 0)
            Eroare(NrLinie(), QStringLiteral("astept \"Proprietate = valoare\""));
        TProprietate p;
        p.linie = NrLinie();
        p.nume = l.left(egal).trimmed();
        const QString v = l.mid(egal + 1).trimmed();
        // Advancing here lets a list read its items from the lines that follow.
        ++m_poz;
        // A list is "Name = (" followed by one quoted text per line, the last one ending in ')'.
        // For example, lines 'a' and 'b') give [a, b]. Blank item lines and a lone ")" add
        // nothing. Item lines are read raw, not through Urmatoarea, so blank and '#' lines are not
        // skipped here.
        if (v == QLatin1String("(")) {
            p.valoare.tip = TValoare::Lista;
            while (true) {
                if (m_poz >= m_linii.size())
                    Eroare(p.linie, QStringLiteral("lista neterminata"));
                QString e = m_linii.at(m_poz++).trimmed();
                bool sfarsit = false;
                if (e.endsWith(QLatin1Char(')'))) {
                    sfarsit = true;
                    e.chop(1);
                    e = e.trimmed();
                }
                if (!e.isEmpty()) {
                    qsizetype i = 0;
                    if (e.at(0) != QLatin1Char('\''))
                        Eroare(int(m_poz), QStringLiteral("astept un text"));
                    p.valoare.lista.append(CitesteText(e, i, int(m_poz)));
                }
                if (sfarsit)
                    break;
            }
            return p;
        }
        // The quoted text must fill the whole value; 'a' b leaves i short of the end and is
        // refused.
        if (v.startsWith(QLatin1Char('\''))) {
            qsizetype i = 0;
            p.valoare.tip = TValoare::Text;
            p.valoare.text = CitesteText(v, i, p.linie);
            if (i != v.size())
                Eroare(p.linie, QStringLiteral("text urmat de altceva"));
            return p;
        }
        // A value that parses as a double keeps the default tip Numar, so 1e3 is a number and not
        // an identifier.
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (ok) {
            p.valoare.numar = d;
            return p;
        }
        // Whatever is left must be a single word such as true or taCenter.
        static const QRegularExpression id(QStringLiteral("^\\w+$"));
        if (!id.match(v).hasMatch())
            Eroare(p.linie, QStringLiteral("valoare necunoscuta: %1").arg(v));
        p.valoare.tip = TValoare::Identificator;
        p.valoare.text = v;
        return p;
    }

    QStringList m_linii;
    qsizetype m_poz = 0;
};

// Only an unquoted number passes; '5' is a Text and is refused.
double Numar(const TProprietate &p)
{
    if (p.valoare.tip != TValoare::Numar)
        Eroare(p.linie, QStringLiteral("%1 trebuie sa fie un numar").arg(p.nume));
    return p.valoare.numar;
}

// Ranges of the real properties: every length is in millimetres and becomes pixels as an
// int (MmToPixels), so nan, inf or 1e10 must stop here, not there.
constexpr double LungimeMaxima = 10000;  // mm: ten metres of paper
constexpr double ZoomMaxim = 10000;      // percent

// The comparison is negated so that nan, which fails both tests, is refused too. For example Size
// = 1e10 is above 10000 and stops here.
double NumarIntre(const TProprietate &p, double minim, double maxim)
{
    const double d = Numar(p);
    if (!(d >= minim && d <= maxim)) // also refuses nan
        Eroare(p.linie, QStringLiteral("%1 trebuie sa fie un numar intre %2 si %3").arg(p.nume).arg(minim).arg(maxim));
    return d;
}

double Lungime(const TProprietate &p)
{
    return NumarIntre(p, -LungimeMaxima, LungimeMaxima);
}

double Zoom(const TProprietate &p)
{
    return NumarIntre(p, 0, ZoomMaxim);
}

// trunc rejects fractions, so 3.5 is refused. Infinity equals its own trunc but fails the range
// test. For nan, d != trunc(d) is true, so it is refused as well. -2147483648 is accepted and
// 2147483648 is refused.
int Intreg(const TProprietate &p)
{
    const double d = Numar(p);
    // Out of range (or infinite) it has no int to become.
    if (d != std::trunc(d) || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
        Eroare(p.linie, QStringLiteral("%1 trebuie sa fie un numar intreg").arg(p.nume));
    return int(d);
}

QString Text(const TProprietate &p)
{
    if (p.valoare.tip != TValoare::Text)
        Eroare(p.linie, QStringLiteral("%1 trebuie sa fie un text").arg(p.nume));
    return p.valoare.text;
}

// Only a bare identifier matching true or false in any case is accepted; 'true' and 1 are refused.
bool Logic(const TProprietate &p)
{
    if (p.valoare.tip == TValoare::Identificator) {
        if (p.valoare.text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (p.valoare.text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
    }
    Eroare(p.linie, QStringLiteral("%1 trebuie sa fie true sau false").arg(p.nume));
}

[[noreturn]] void Necunoscuta(const TObiect &o, const TProprietate &p)
{
    Eroare(p.linie, QStringLiteral("%1.%2: proprietate necunoscuta pentru %3").arg(o.nume, p.nume, o.clasa));
}

// An area's Font name waiting to be resolved once every font is known. It is kept with its line
// for the error message.
struct TReferintaFont {
    TFormularTextArea *area;
    QString font;
    int linie;
};

// Properties are applied in file order, so a repeated property ends with its last value. Any
// unknown name aborts the whole load.
void AplicaFont(TFontFormular *f, const TObiect &o)
{
    for (const TProprietate &p : o.proprietati) {
        if (p.nume == QLatin1String("FontName"))
            f->SetFontName(Text(p));
        else if (p.nume == QLatin1String("CodePage"))
            f->SetCodePage(Intreg(p));
        else if (p.nume == QLatin1String("CharSet"))
            f->SetCharSet(Intreg(p));
        else if (p.nume == QLatin1String("Size"))
            f->SetSize(Lungime(p));
        else if (p.nume == QLatin1String("Bold"))
            f->SetBold(Logic(p));
        else if (p.nume == QLatin1String("Italic"))
            f->SetItalic(Logic(p));
        else if (p.nume == QLatin1String("DescrierePentruEditor"))
            f->SetDescrierePentruEditor(Text(p));
        else
            Necunoscuta(o, p);
    }
}

// Left/Top/Width/Height are whole pixels gathered into r and applied once at the end. _Top and the
// other underscore names are millimetre lengths set directly. Because moveLeft keeps the width and
// setWidth keeps the left, order does not matter: Left 10 with Width 50 gives the same rect either
// way.
void AplicaArea(TFormularTextArea *a, const TObiect &o, QList<TReferintaFont> &referinte)
{
    QRect r(0, 0, 0, 0);
    for (const TProprietate &p : o.proprietati) {
        const QString &n = p.nume;
        if (n == QLatin1String("Left"))
            r.moveLeft(Intreg(p));
        else if (n == QLatin1String("Top"))
            r.moveTop(Intreg(p));
        else if (n == QLatin1String("Width"))
            r.setWidth(Intreg(p));
        else if (n == QLatin1String("Height"))
            r.setHeight(Intreg(p));
        else if (n == QLatin1String("_Top"))
            a->Set_Top(Lungime(p));
        else if (n == QLatin1String("_Left"))
            a->Set_Left(Lungime(p));
        else if (n == QLatin1String("_Width"))
            a->Set_Width(Lungime(p));
        else if (n == QLatin1String("_Height"))
            a->Set_Height(Lungime(p));
        else if (n == QLatin1String("Text"))
            a->SetText(Text(p));
        else if (n == QLatin1String("Font")) {
            // Only the font's name is recorded here. It may name a font declared later in the
            // layout or one the owner already has.
            if (p.valoare.tip != TValoare::Identificator)
                Eroare(p.linie, QStringLiteral("Font trebuie sa fie numele unui font"));
            referinte.append({a, p.valoare.text, p.linie});
        } else if (n == QLatin1String("ZoomLock"))
            a->SetZoomLock(Zoom(p));
        else if (n == QLatin1String("Alignment")) {
            // A value that is not an identifier becomes an empty string and falls through to the
            // error.
            const QString v = p.valoare.tip == TValoare::Identificator ? p.valoare.text : QString();
            if (v == QLatin1String("taLeftJustify"))
                a->SetAlignment(taLeftJustify);
            else if (v == QLatin1String("taRightJustify"))
                a->SetAlignment(taRightJustify);
            else if (v == QLatin1String("taCenter"))
                a->SetAlignment(taCenter);
            else
                Eroare(p.linie, QStringLiteral("Alignment necunoscut"));
        } else if (n == QLatin1String("Denumire1"))
            a->SetDenumire1(Text(p));
        else if (n == QLatin1String("Denumire2"))
            a->SetDenumire2(Text(p));
        else if (n == QLatin1String("Denumire3"))
            a->SetDenumire3(Text(p));
        else if (n == QLatin1String("SursaText")) {
            // SursaText takes only the "( … )" form; a single quoted text is refused.
            if (p.valoare.tip != TValoare::Lista)
                Eroare(p.linie, QStringLiteral("SursaText trebuie sa fie o lista"));
            a->SetSursaText(p.valoare.lista);
        } else
            Necunoscuta(o, p);
    }
    // Applied even when no geometry property appeared, which leaves a 0,0,0,0 rect.
    a->setGeometry(r);
}

// Left and Top are gathered into poz and the page is moved once at the end; without them it stays
// at (0,0).
void AplicaPagina(TFormularDePrintat *f, const TObiect &o)
{
    QPoint poz;
    for (const TProprietate &p : o.proprietati) {
        const QString &n = p.nume;
        if (n == QLatin1String("Left"))
            poz.setX(Intreg(p));
        else if (n == QLatin1String("Top"))
            poz.setY(Intreg(p));
        else if (n == QLatin1String("Zoom"))
            f->SetZoom(Zoom(p));
        else if (n == QLatin1String("Latime"))
            f->SetLatime(Lungime(p));
        else if (n == QLatin1String("Inaltime"))
            f->SetInaltime(Lungime(p));
        else if (n == QLatin1String("TextAreaTransparent"))
            f->SetTextAreaTransparent(Logic(p));
        else if (n == QLatin1String("TextAreaWithBorder"))
            f->SetTextAreaWithBorder(Logic(p));
        else if (n == QLatin1String("TextAreaBaseLine1"))
            f->SetTextAreaBaseLine1(Logic(p));
        else if (n == QLatin1String("TextAreaBaseLine2"))
            f->SetTextAreaBaseLine2(Logic(p));
        else if (n == QLatin1String("TextAreaTopLine1"))
            f->SetTextAreaTopLine1(Logic(p));
        else if (n == QLatin1String("TextAreaTopLine2"))
            f->SetTextAreaTopLine2(Logic(p));
        else if (n == QLatin1String("TextAreaBaseLine1_color"))
            f->SetTextAreaBaseLine1_color(Intreg(p));
        else if (n == QLatin1String("TextAreaBaseLine2_color"))
            f->SetTextAreaBaseLine2_color(Intreg(p));
        else if (n == QLatin1String("TextAreaTopLine1_color"))
            f->SetTextAreaTopLine1_color(Intreg(p));
        else if (n == QLatin1String("TextAreaTopLine2_color"))
            f->SetTextAreaTopLine2_color(Intreg(p));
        else if (n == QLatin1String("TextAreaBaseLine2_delta"))
            f->SetTextAreaBaseLine2_delta(Lungime(p));
        else if (n == QLatin1String("TextAreaTopLine1_delta"))
            f->SetTextAreaTopLine1_delta(Lungime(p));
        else if (n == QLatin1String("BkImage_FileName"))
            f->SetBkImage_FileName(Text(p));
        else if (n == QLatin1String("DenumireFormular"))
            f->SetDenumireFormular(Text(p));
        else if (n == QLatin1String("DeltaStanga"))
            f->SetDeltaStanga(Lungime(p));
        else if (n == QLatin1String("DeltaSus"))
            f->SetDeltaSus(Lungime(p));
        else
            Necunoscuta(o, p);
    }
    f->move(poz);
}
} // namespace

// Only TFontFormular and TFormularDePrintat may be top-level; text areas are accepted only as a
// page's children. The whole text is parsed before anything is created.
TMachetaIncarcata IncarcaMacheta(const QString &text, QObject *proprietar, QWidget *parinte)
{
    TCititor cititor(text);
    const auto obiecte = cititor.Tot();

    // Everything is created unowned first, so a failure leaves nothing behind.
    std::vector<std::unique_ptr<QObject>> create;
    // Fonturi and Pagini list the created objects in layout order. They are filled as objects are
    // made but are returned only if the whole load succeeds.
    TMachetaIncarcata rezultat;
    QList<TReferintaFont> referinte;
    QHash<QString, TFontFormular *> fonturi;
    QList<TFormularTextArea *> arii;

    for (const auto &o : obiecte) {
        if (o->clasa == QLatin1String("TFontFormular")) {
            if (!o->copii.empty())
                Eroare(o->linie, QStringLiteral("un font nu are componente"));
            // Created with no parent; create owns it until the handover.
            auto f = std::make_unique<TFontFormular>(nullptr, o->nume);
            AplicaFont(f.get(), *o);
            // If two fonts share a name, insert keeps the later one for lookup, while both stay in
            // Fonturi.
            fonturi.insert(o->nume, f.get());
            rezultat.Fonturi.append(f.get());
            create.push_back(std::move(f));
        }
    }
    // Fonts that already belong to the owner may be named too.
    auto gasesteFont = [&](const QString &nume) -> TFontFormular * {
        // Fonts from this layout take precedence; otherwise the search covers only direct children
        // of the owner, by object name.
        if (TFontFormular *f = fonturi.value(nume))
            return f;
        return proprietar ? proprietar->findChild<TFontFormular *>(nume, Qt::FindDirectChildrenOnly) : nullptr;
    };

    for (const auto &o : obiecte) {
        if (o->clasa == QLatin1String("TFontFormular"))
            continue;
        if (o->clasa != QLatin1String("TFormularDePrintat"))
            Eroare(o->linie, QStringLiteral("clasa necunoscuta %1").arg(o->clasa));
        // The page starts parentless and in loading mode, which it keeps until the handover below.
        auto pagina = std::make_unique<TFormularDePrintat>(nullptr, o->nume);
        pagina->SetProprietar(proprietar);
        pagina->SeteazaIncarcare(true);
        AplicaPagina(pagina.get(), *o);
        for (const auto &c : o->copii) {
            if (c->clasa != QLatin1String("TFormularTextArea"))
                Eroare(c->linie, QStringLiteral("clasa necunoscuta %1").arg(c->clasa));
            if (!c->copii.empty())
                Eroare(c->linie, QStringLiteral("o zona de text nu are componente"));
            // Each area is made with the page as parent and is then reached only through the page
            // and arii.
            auto *a = new TFormularTextArea(pagina.get(), c->nume);
            a->SetProprietar(proprietar);
            a->SeteazaIncarcare(true);
            AplicaArea(a, *c, referinte);
            arii.append(a);
        }
        rezultat.Pagini.append(pagina.get());
        create.push_back(std::move(pagina));
    }
    // Resolved only after every page exists, so one unknown font name fails the whole load before
    // any object is handed over.
    for (const TReferintaFont &r : referinte) {
        TFontFormular *f = gasesteFont(r.font);
        if (!f)
            Eroare(r.linie, QStringLiteral("%1.Font: nu exista fontul %2").arg(r.area->objectName(), r.font));
        r.area->SetFont(f);
    }

    // Hand everything over.
    for (auto &o : create) {
        // Once released, unique_ptr no longer deletes the object; from here on the new parents are
        // meant to own it. qobject_cast separates pages, which go under the widget parent, from
        // fonts, which go under the owner.
        QObject *obiect = o.release();
        if (auto *p = qobject_cast<TFormularDePrintat *>(obiect)) {
            p->setParent(parinte);
            p->SeteazaIncarcare(false);
        } else {
            obiect->setParent(proprietar);
        }
    }
    // Areas leave loading mode only after every page has a parent and has left it.
    for (TFormularTextArea *a : arii)
        a->SeteazaIncarcare(false);
    return rezultat;
}

// Loads the layout from MachetaCertificat and returns its first page, or null when the layout has
// none, since value(0) returns null on an empty list. The fonts it creates stay with the owner.
TFormularDePrintat *CreeazaFormularDePrintat1(QObject *proprietar, QWidget *parinte)
{
    const TMachetaIncarcata m = IncarcaMacheta(MachetaCertificat(), proprietar, parinte);
    return m.Pagini.value(0);
}
