/*
 * Builds and drives the record editor: a tab widget with one tab per form, each tab a scroll box
 * of field editors stacked top down, either directly, inside titled group frames, or side by side
 * in lines. IncarcaInregistrare reads every profile field owned by a table, finds or makes its
 * tab, group and line through GasesteContainer, creates the editor for its data type and loads it;
 * for pupils it adds one link editor per other table. Editors are kept in m_editoare in creation
 * order, and PotSalvaToate, SalveazaInregistrare and the other ...Toate methods walk that list,
 * skipping editors deleted meanwhile. m_grupuri and m_linii remember groups and lines so that
 * later fields reuse them.
 */
#include "editors/EditorGenericComplex.h"

#include "db/DM.h"
#include "db/ValoriCampuri.h"
#include "profile/ProfilDiploma.h"
#include "editors/EditoareCampuri.h"
#include "editors/EditorCampLista.h"
#include "editors/InchideInterogarea.h"
#include "text/Eroare.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QColor kFundal(247, 246, 245); // 16119543

// Without setAutoFillBackground the widget would not paint the Window colour set in its palette.
void ColoreazaFundal(QWidget *w, const QColor &c)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, c);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

// A vertical stack: each control goes at the top, below what is already there.
QVBoxLayout *Stiva(QWidget *w)
{
    auto *l = new QVBoxLayout(w);
    // No margins and no spacing, so stacked panels sit edge to edge.
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    return l;
}

void AdaugaSus(QWidget *container, QWidget *control)
{
    auto *l = qobject_cast<QVBoxLayout *>(container->layout());
    Q_ASSERT(l);
    // The scroll box keeps a stretch at its end so that its controls stay at the top.
    const int n = l->count();
    // Only a spacer as the last item counts; any other container simply appends.
    if (n > 0 && l->itemAt(n - 1)->spacerItem())
        l->insertWidget(n - 1, control);
    else
        l->addWidget(control);
}

// Keeps only ASCII letters, lowercased, so tab titles compare regardless of spacing, case, line
// breaks, digits and accented letters: "Foaie\r\nmatricola" and "FOAIE MATRICOLA" both give
// "foaiematricola".
QString DoarLitere(const QString &text)
{
    QString r;
    for (const QChar c : text) {
        if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))
            r += c.toLower();
    }
    return r;
}

// Dynamic property holding each tab page's title as RupeTitlu wrapped it, "\r\n" included;
// GasesteContainer reads it to find the tab again.
const char *kProprietateTitlu = "lxTitluTab";

// Tab captions are wrapped on several lines (RupeTitlu); the stock tab bar sizes a tab for
// one line only and would cut the rest off.
class TTabBarMaiMulteRanduri : public QTabBar {
public:
    using QTabBar::QTabBar;

protected:
    QSize tabSizeHint(int index) const override
    {
        QSize s = QTabBar::tabSizeHint(index);
        // Example: a caption with two "\n" has three lines and grows by two line spacings.
        const int randuri = static_cast<int>(tabText(index).count(u'\n')) + 1;
        s.setHeight(s.height() + (randuri - 1) * fontMetrics().lineSpacing());
        return s;
    }
};

class TPaginiTab : public QTabWidget {
public:
    explicit TPaginiTab(QWidget *parent) : QTabWidget(parent) { setTabBar(new TTabBarMaiMulteRanduri(this)); }
};

} // namespace

// ---------------------------------------------------------------------------------------

TEticheta DescompuneEticheta(const QString &text)
{
    TEticheta r;
    // Characters go to the label until "[", to the group until "]", and to the rest after "{"; the
    // brackets themselves are dropped.
    enum { Eticheta, Grup, Rest } unde = Eticheta;
    for (const QChar c : text) {
        if (c == u'[') {
            unde = Grup;
        } else if (c == u']') {
            unde = Eticheta;
        } else if (c == u'{') {
            unde = Rest;
        } else if (c == u'}') {
            // A "}" ends the parse and later text is ignored. Example: "Media [Medii]{x}" gives
            // label "Media ", group "Medii", rest "x".
            break;
        } else if (unde == Grup) {
            r.grup += c;
        } else if (unde == Rest) {
            r.rest += c;
        } else {
            r.eticheta += c;
        }
    }
    return r;
}

QString RupeTitlu(const QString &titlu)
{
    QString r;
    int scrise = 0;
    for (const QChar c : titlu) {
        // scrise counts every character kept and is never reset, so after the first 11 each space
        // becomes a break: "Alte elemente de configurare" gives "Alte
        // elemente\r\nde\r\nconfigurare".
        if (c == u' ' && scrise > 10) {
            r += QStringLiteral("\r\n");
            continue;
        }
        r += c;
        ++scrise;
    }
    return r;
}

// ---------------------------------------------------------------------------------------

TFrmGrup::TFrmGrup(const QString &nume, QWidget *parent) : QFrame(parent), m_nume(nume)
{
    ColoreazaFundal(this, kFundal);
    auto *l = Stiva(this);
    // The rounded inner border, 4 pixels wide.
    l->setContentsMargins(4, 4, 4, 4);
    m_eticheta = new QLabel(nume, this);
    // A fixed title height, which PotrivesteInaltimea adds to the content height.
    m_eticheta->setFixedHeight(InaltimeEticheta);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(15);
    f.setBold(true);
    m_eticheta->setFont(f);
    QPalette pal = m_eticheta->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 128));
    m_eticheta->setPalette(pal);
    ColoreazaFundal(m_eticheta, kFundal);
    l->addWidget(m_eticheta);
    // The group's editors and lines go into this support widget, whose own stack places them top
    // down.
    m_suport = new QWidget(this);
    ColoreazaFundal(m_suport, kFundal);
    Stiva(m_suport);
    l->addWidget(m_suport);
}

void TFrmGrup::PotrivesteInaltimea()
{
    int h = 0;
    // Only direct children count, so editors inside a line are measured once, through the line.
    // Heights are read as they are now, so this must run after every field is placed.
    for (QWidget *w : m_suport->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        h += w->height();
    // Example: three 36-pixel editors give 108, plus the title height, plus 16.
    setFixedHeight(h + m_eticheta->height() + 16);
}

// ---------------------------------------------------------------------------------------

TLinieGrupare::TLinieGrupare(QWidget *parent) : QWidget(parent)
{
    // A line is exactly one editor high; its editors share the width.
    setFixedHeight(TEditorGeneric::Inaltime);
    ColoreazaFundal(this, kFundal);
}

void TLinieGrupare::AdaugaEditor(TEditorGeneric *editor)
{
    // Reparenting hides a widget, so show is needed for it to appear in a line already visible.
    editor->setParent(this);
    editor->show();
    m_editoare.Adauga(editor);
    Redimensioneaza();
}

void TLinieGrupare::Redimensioneaza()
{
    QList<TEditorGeneric *> editoare;
    qint64 suma = 0;
    for (int i = 0; i < m_editoare.Count(); ++i) {
        // Editors deleted meanwhile read as nullptr and are left out.
        if (TEditorGeneric *e = m_editoare[i]) {
            editoare.append(e);
            suma += qMax(0, e->LatimeSugerata());
        }
    }
    if (editoare.isEmpty())
        return;
    const qint64 wc = width();
    int x = 0;
    for (TEditorGeneric *e : editoare) {
        // Width 600 with weights 2 and 1 gives 400 and 200; when every weight is 0 or less, each
        // editor gets an equal share, 300 and 300.
        const qint64 pondere = suma > 0 ? qMax(0, e->LatimeSugerata()) : 1;
        const qint64 total = suma > 0 ? suma : editoare.size();
        // Each width is at least LatimeMinima; x is a running total, so when the minimum applies
        // the line can reach past its own width.
        const int w = qMax<int>(LatimeMinima, static_cast<int>(wc * pondere / total));
        const QRect r(x, 0, w, TEditorGeneric::Inaltime);
        // Setting only on change avoids needless move and resize events.
        if (e->geometry() != r)
            e->setGeometry(r);
        x += w;
    }
}

void TLinieGrupare::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    Redimensioneaza();
}

// ---------------------------------------------------------------------------------------

TEditorGenericComplex::TEditorGenericComplex(QWidget *parent) : QFrame(parent)
{
    auto *l = Stiva(this);
    // The tab bar wraps captions on several lines; scroll buttons appear when tabs outgrow the
    // width.
    m_pc = new TPaginiTab(this);
    m_pc->setObjectName(QStringLiteral("PC"));
    m_pc->setDocumentMode(false);
    m_pc->setUsesScrollButtons(true);
    l->addWidget(m_pc);
    resize(695, 557);
}

QScrollArea *TEditorGenericComplex::ScrollTab(int index) const
{
    QWidget *pagina = m_pc->widget(index);
    // The scroll box is the page's direct QScrollArea child; nullptr for an index with no page.
    return pagina ? pagina->findChild<QScrollArea *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

QWidget *TEditorGenericComplex::GasesteContainer(const QString &formular, const QString &grup, const QString &linie)
{
    // Tabs are matched by the letters of the form's split title, not by the form code itself.
    const QString titlu = DespartePeCuvinte(formular);
    const QString cautat = DoarLitere(titlu);
    int tab = -1;
    for (int i = 0; i < m_pc->count(); ++i) {
        if (DoarLitere(m_pc->widget(i)->property(kProprietateTitlu).toString()) == cautat) {
            tab = i;
            break;
        }
    }
    if (tab < 0) {
        auto *pagina = new QWidget(m_pc);
        ColoreazaFundal(pagina, kFundal);
        auto *l = Stiva(pagina);
        auto *scroll = new QScrollArea(pagina);
        scroll->setFrameShape(QFrame::NoFrame);
        // Tab goes from field to field, never to the box itself.
        scroll->setFocusPolicy(Qt::NoFocus);
        // The content follows the viewport width and the horizontal bar is off, so editors narrow
        // instead of scrolling sideways.
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // A wheel or arrow step of half a field, 18 pixels.
        scroll->verticalScrollBar()->setSingleStep(TEditorGeneric::Inaltime / 2);
        auto *continut = new QWidget;
        ColoreazaFundal(continut, kFundal);
        // The trailing stretch keeps fields at the top; AdaugaSus inserts before it.
        Stiva(continut)->addStretch(1);
        scroll->setWidget(continut);
        ColoreazaFundal(scroll->viewport(), kFundal);
        l->addWidget(scroll);
        const QString rupt = RupeTitlu(titlu);
        pagina->setProperty(kProprietateTitlu, rupt);
        // The tab bar breaks lines at "\n" only.
        tab = m_pc->addTab(pagina, QString(rupt).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }
    // tab is a valid index here, found above or just added.
    QWidget *scrollBox = ScrollTab(tab)->widget();

    if (!linie.isEmpty()) {
        // A line sits in its group's support panel, or in the scroll box when grup is empty, found
        // by the same method without a line.
        QWidget *parinte = GasesteContainer(formular, grup, QString());
        // Key example: group "Medii", line "l1" gives "MEDII.L1"; the form code is not part of the
        // key.
        const QString cheie = (grup + u'.' + linie).toUpper();
        TLinieGrupare *l = m_linii.value(cheie);
        if (!l) {
            l = new TLinieGrupare(parinte);
            AdaugaSus(parinte, l);
            m_linii.insert(cheie, l);
        }
        return l;
    }
    if (!grup.isEmpty()) {
        // Groups are looked up by exact name among all made so far, whatever their tab.
        TFrmGrup *g = Grup(grup);
        if (!g) {
            g = new TFrmGrup(grup, scrollBox);
            AdaugaSus(scrollBox, g);
            m_grupuri.append(g);
        }
        return g->PanelSuport();
    }
    return scrollBox;
}

TFrmGrup *TEditorGenericComplex::Grup(const QString &nume) const
{
    // Entries whose frame was deleted read as null and are passed over.
    for (const QPointer<TFrmGrup> &g : m_grupuri)
        if (g && g->NumeGrup() == nume)
            return g;
    return nullptr;
}

// Keys are stored in upper case, so the lookup ignores case.
TLinieGrupare *TEditorGenericComplex::Linie(const QString &cheie) const { return m_linii.value(cheie.toUpper()); }

void TEditorGenericComplex::IncarcaInregistrare(int idElev, int idAlt, const QString &tabel)
{
    TDM &dm = DM();
    // A transaction opened here is rolled back at the end, since loading only reads.
    const bool amPornit = !dm.Tr.InTransaction();
    if (amPornit)
        dm.Tr.StartTransaction();
    TQuery &q = dm.Q6;
    try {
        {
            TInchideInterogarea inchide(q);
            q.SetSQL(QStringLiteral("select    COD_FORMULAR, COD_PAGINA, COD_CAMP, SIMILAR_CU, ONOREZ_SIMILAR,    "
                                    "ETICHETA_EDITOR, FORMULA, VIZIBIL, TIP_DE_DATE, ASOCIAT_CU, GRUP, LATIME_SUGERATA, "
                                    "COD_LINIE from    PROFIL_DIPLOMA where    ASOCIAT_CU = :ASOCIAT_CU"));
            q.SetParamText(QStringLiteral("ASOCIAT_CU"), tabel);
            q.Open();
            for (; !q.Eof(); q.Next()) {
                const QString tip = q.AsText(QStringLiteral("TIP_DE_DATE"));
                const TEticheta et = DescompuneEticheta(q.AsText(QStringLiteral("ETICHETA_EDITOR")));
                const int latime = static_cast<int>(q.AsInt(QStringLiteral("LATIME_SUGERATA")));
                const QString codLinie = q.AsText(QStringLiteral("COD_LINIE"));
                // A field that prints another field's value is typed there, not here.
                const bool similarGol = !q.IsNull(QStringLiteral("SIMILAR_CU")) && q.AsText(QStringLiteral("SIMILAR_CU")).isEmpty();
                // The field is skipped when ONOREZ_SIMILAR is "DA", unless SIMILAR_CU is present
                // and empty; a NULL SIMILAR_CU does not stop the skip.
                if (!similarGol && q.AsText(QStringLiteral("ONOREZ_SIMILAR")) == QLatin1String("DA"))
                    continue;
                if (!TipDeDate::EsteCunoscut(tip))
                    throw EZel(QStringLiteral("Nu stiu afisa tipul de date %1").arg(tip));
                const QString formular = q.AsText(QStringLiteral("COD_FORMULAR"));
                QWidget *container = GasesteContainer(formular, et.grup, codLinie);
                // Made inside its container, so that Tab walks the fields in the order shown.
                TEditorGeneric *e = CreeazaEditorCamp(tip, container);
                e->SeteazaEticheta(et.eticheta);
                // Plain fields stack at the top of their container; line fields are placed by
                // AdaugaEditor below instead.
                if (codLinie.isEmpty())
                    AdaugaSus(container, e);
                e->Incarca(formular, q.AsText(QStringLiteral("COD_PAGINA")), q.AsText(QStringLiteral("COD_CAMP")), tabel,
                           idElev, idAlt);
                m_editoare.Adauga(e);
                if (!codLinie.isEmpty()) {
                    // The weight is set before AdaugaEditor because adding runs Redimensioneaza,
                    // which reads it.
                    e->SetLatimeSugerata(latime);
                    static_cast<TLinieGrupare *>(container)->AdaugaEditor(e);
                }
            }
        }
        const QString tabelMare = tabel.toUpper();
        // Here both spellings, in any case, count as the pupil table.
        if (tabelMare == QLatin1String("ELEV") || tabelMare == QLatin1String("ELEVI")) {
            TInchideInterogarea inchide(q);
            q.SetSQL(QStringLiteral("select DISTINCT(ASOCIAT_CU) from PROFIL_DIPLOMA where (ASOCIAT_CU <> :ASOCIAT_CU)"));
            q.SetParamText(QStringLiteral("ASOCIAT_CU"), tabel);
            q.Open();
            for (; !q.Eof(); q.Next())
                AdaugaEditorLegatura(q.AsText(QStringLiteral("ASOCIAT_CU")), idElev);
        }
    } catch (...) {
        if (amPornit && dm.Tr.InTransaction())
            dm.Tr.Rollback();
        throw;
    }
    if (amPornit)
        dm.Tr.Rollback();
    // Group heights are fitted only now, once every editor and line is in place.
    for (const QPointer<TFrmGrup> &g : m_grupuri)
        if (g)
            g->PotrivesteInaltimea();
    if (m_pc->count() == 1) {
        // With one tab only, the bar is hidden.
        m_pc->tabBar()->hide();
        // A hidden tab bar taking the focus would swallow every key, Tab included.
        m_pc->tabBar()->setFocusPolicy(Qt::NoFocus);
    }
    if (m_pc->count() >= 1)
        m_pc->setCurrentIndex(0);
    // The window opens ready for typing into its first field.
    if (m_editoare.Count() > 0 && m_editoare[0] && m_editoare[0]->ControlIntrare())
        m_editoare[0]->ControlIntrare()->setFocus(Qt::OtherFocusReason);
}

void TEditorGenericComplex::AdaugaEditorLegatura(const QString &tabel, int idElev)
{
    TDM &dm = DM();
    TQuery &q = dm.Q8;
    QString denumire;
    {
        TInchideInterogarea inchide(q);
        q.SetSQL(QStringLiteral("select    EXP_DENUMIRE from    TABELE where    NUME_TABEL = :NUME_TABEL"));
        q.SetParamText(QStringLiteral("NUME_TABEL"), tabel);
        q.Open();
        if (!q.Eof())
            denumire = q.AsText(QStringLiteral("EXP_DENUMIRE"));
    }
    // The one form code and the one group all of the table's lines share, if they do.
    QString formular = QStringLiteral("-");
    QString grup = QStringLiteral("-");
    {
        TInchideInterogarea inchide(q);
        q.SetSQL(QStringLiteral("SELECT DISTINCT COD_FORMULAR, GRUP FROM PROFIL_DIPLOMA WHERE (ASOCIAT_CU = :ASOCIAT_CU)"));
        q.SetParamText(QStringLiteral("ASOCIAT_CU"), tabel);
        q.Open();
        for (; !q.Eof(); q.Next()) {
            const QString f = q.AsText(QStringLiteral("COD_FORMULAR"));
            const QString g = q.AsText(QStringLiteral("GRUP"));
            // Rows (F1, G1) and (F1, G2) leave formular F1 and grup "--"; no rows leave both "-".
            if (formular == QLatin1String("-"))
                formular = f;
            else if (formular != f)
                formular = QStringLiteral("--");
            if (grup == QLatin1String("-"))
                grup = g;
            else if (grup != g)
                grup = QStringLiteral("--");
        }
    }
    // No rows, or values that differ, send the editor to a shared fallback tab or group.
    if (formular == QLatin1String("-") || formular == QLatin1String("--"))
        formular = QStringLiteral("Alte elemente de configurare");
    if (grup == QLatin1String("-") || grup == QLatin1String("--"))
        grup = QStringLiteral("Legaturi");
    QWidget *container = GasesteContainer(formular, grup, QString());
    auto *e = new TEditorCampLista(container);
    AdaugaSus(container, e);
    // The label names the table and its EXP_DENUMIRE text, empty when TABELE has no row for it.
    e->SeteazaEticheta(tabel + QStringLiteral(" - ") + denumire);
    // No codes are passed: the link editor uses only the table and the pupil id.
    e->Incarca(QString(), QString(), QString(), tabel, idElev, -1);
    m_editoare.Adauga(e);
}

bool TEditorGenericComplex::PotSalvaToate()
{
    for (int i = 0; i < m_editoare.Count(); ++i) {
        // Stops at the first editor that refuses, so later editors are not checked and ask
        // nothing.
        if (TEditorGeneric *e = m_editoare[i]; e && !e->PotSalva())
            return false;
    }
    return true;
}

void TEditorGenericComplex::SalveazaInregistrare(int idElev, int idAlt, const QString &tabel)
{
    // Nothing is committed here; an exception from an editor leaves the earlier writes in the open
    // transaction for the caller to end.
    if (!DM().Tr.InTransaction())
        throw EZel(QStringLiteral("Tranzactia trebuie sa fie DESCHISA in momentul in care salvez"));
    for (int i = 0; i < m_editoare.Count(); ++i) {
        if (TEditorGeneric *e = m_editoare[i])
            e->Salveaza(idElev, idAlt, tabel);
    }
}

void TEditorGenericComplex::LaAfisareToate()
{
    for (int i = 0; i < m_editoare.Count(); ++i)
        if (TEditorGeneric *e = m_editoare[i])
            e->LaAfisare();
}

void TEditorGenericComplex::SetGhicesteToate(bool activ)
{
    for (int i = 0; i < m_editoare.Count(); ++i)
        if (TEditorGeneric *e = m_editoare[i])
            e->SetGhiceste(activ);
}

void TEditorGenericComplex::IncarcaToateSugestiile()
{
    for (int i = 0; i < m_editoare.Count(); ++i)
        if (auto *t = qobject_cast<TEditorCampText *>(m_editoare[i]))
            t->IncarcaSugestiile();
}
