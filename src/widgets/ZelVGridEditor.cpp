/*
 * Edits one grid cell in a frameless pop-up placed over the cell. The constructor picks the
 * control from the value's type (a number box, a text box or a date picker), loads the value, puts
 * the accept and cancel buttons to its right and, for text columns, can open a proposal panel
 * filled by the grid's OnGetVarianteText handler. Keys reach the form through its event filter:
 * Enter goes to Accepta, Escape to Renunta, and the arrows move from the text box into the
 * proposal list. Termina reads the value, hides the form, schedules its deletion and reports to
 * the grid's EditorInchis; m_terminat makes it run to the end at most once. Activeaza gives the
 * control focus and replays a digit typed on the grid into the date picker.
 */
#include "widgets/ZelVGridEditor.h"

#include "text/Eroare.h"
#include "text/Mesaje.h"
#include "text/Conventii.h"
#include "widgets/UZelEditors.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCalendarWidget>
#include <QStyle>
#include <QCloseEvent>
#include <QDateEdit>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegion>
#include <QScreen>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <utility>

namespace {
// Side of each of the two square buttons right of the control; twice this is also kept free when
// capping the box's width at the screen edge.
constexpr int LatimeButon = 24;
// Fixed height of the proposal panel; the list and the note with its message share this area, and
// Filtreaza shows one or the other.
constexpr int InaltimePanou = 128;

// The types edited in a TZelNumEdit; the constructor sends strings to a TZelTextEdit, dates to a
// QDateEdit, and throws for any other type.
bool EsteNumar(TZelTipDeDateColoana t)
{
    return t == atCurrency || t == atInteger || t == atIntegerDouaZecimale;
}

bool EsteData(TZelTipDeDateColoana t)
{
    return t == atDataScurtFaraAn || t == atDataScurtCuAn || t == atDataLung;
}

// The date picker's calendar with the program's own month and day names, Monday first,
// whatever language the system speaks.
class TCalendarRo : public QCalendarWidget {
public:
    // Hides the calendar's own navigation bar and headers and puts a month bar with arrows and a
    // row of day names above the grid of days.
    explicit TCalendarRo(QWidget *parinte) : QCalendarWidget(parinte)
    {
        const Conventii::TSetariFormat &f = Conventii::SetariFormat();
        setFirstDayOfWeek(Qt::Monday);
        setNavigationBarVisible(false);
        setHorizontalHeaderFormat(QCalendarWidget::NoHorizontalHeader);
        setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);

        auto *bara = m_bara = new QWidget(this);
        bara->setObjectName(QStringLiteral("baraLuna"));
        auto *randBara = new QHBoxLayout(bara);
        randBara->setContentsMargins(2, 2, 2, 2);
        auto *inapoi = new QToolButton(bara);
        inapoi->setArrowType(Qt::LeftArrow);
        inapoi->setAutoRaise(true);
        auto *inainte = new QToolButton(bara);
        inainte->setArrowType(Qt::RightArrow);
        inainte->setAutoRaise(true);
        m_luna = new QLabel(bara);
        m_luna->setObjectName(QStringLiteral("luna"));
        m_luna->setAlignment(Qt::AlignCenter);
        QFont bold = m_luna->font();
        bold.setBold(true);
        m_luna->setFont(bold);
        randBara->addWidget(inapoi);
        randBara->addWidget(m_luna, 1);
        randBara->addWidget(inainte);
        connect(inapoi, &QToolButton::clicked, this, &QCalendarWidget::showPreviousMonth);
        connect(inainte, &QToolButton::clicked, this, &QCalendarWidget::showNextMonth);

        auto *zile = m_zile = new QWidget(this);
        zile->setObjectName(QStringLiteral("zile"));
        auto *randZile = new QHBoxLayout(zile);
        randZile->setContentsMargins(0, 0, 0, 0);
        randZile->setSpacing(0);
        // Label i holds name (i + 1) % 7: i = 0 takes name 1 (Monday), i = 6 takes name 0
        // (Sunday), matching the Monday-first week set above.
        for (int i = 0; i < 7; ++i) {
            // The names start on Sunday; the calendar's week on Monday.
            auto *zi = new QLabel(f.ZileScurte.value((i + 1) % 7), zile);
            zi->setAlignment(Qt::AlignCenter);
            randZile->addWidget(zi, 1);
        }
        // The two rows are placed only when the calendar's layout is a QBoxLayout; otherwise they
        // are created but not inserted.
        if (auto *v = qobject_cast<QBoxLayout *>(layout())) {
            v->insertWidget(0, bara);
            v->insertWidget(1, zile);
        }
        connect(this, &QCalendarWidget::currentPageChanged, this, [this](int an, int luna) { ArataLuna(an, luna); });
        // currentPageChanged fires only when the page changes, so the page shown at start is
        // labelled here.
        ArataLuna(yearShown(), monthShown());
    }

    // The calendar's own size leaves out the two rows added above it; the pop-up is sized
    // from this, and would cut off the last week.
    QSize minimumSizeHint() const override { return CuRandurileNoastre(QCalendarWidget::minimumSizeHint()); }
    QSize sizeHint() const override { return CuRandurileNoastre(QCalendarWidget::sizeHint()); }

private:
    // Adds the heights of the month bar and the day-name row, and widens to the bar's width when
    // the calendar alone is narrower.
    QSize CuRandurileNoastre(QSize s) const
    {
        s.rheight() += m_bara->sizeHint().height() + m_zile->sizeHint().height();
        s.setWidth(std::max(s.width(), m_bara->sizeHint().width()));
        return s;
    }

    void ArataLuna(int an, int luna)
    {
        // luna is 1-based and LuniLungi is indexed from 0; value() gives an empty name for an
        // index out of range.
        m_luna->setText(Conventii::SetariFormat().LuniLungi.value(luna - 1) + QLatin1Char(' ') + QString::number(an));
    }

    QLabel *m_luna = nullptr;
    QWidget *m_bara = nullptr;
    QWidget *m_zile = nullptr;
};

// The value as the number box shows it for editing. Money keeps all four decimals it is
// counted in (the grid shows only two), trailing zeros after the second dropped: opening
// and accepting must not change the value.
QString TextNumeric(const TZelValoareDate &v)
{
    // Works on the unsigned magnitude, so even the most negative qint64 is negated without
    // overflow, and puts the sign back at the end.
    auto cuZecimale = [](qint64 x, int zecimale, int minim) {
        const quint64 modul = x < 0 ? quint64(0) - quint64(x) : quint64(x);
        quint64 p = 1;
        for (int i = 0; i < zecimale; ++i)
            p *= 10;
        QString s = QString::number(modul / p);
        // The fraction is zero-padded on the left to `zecimale` digits, then trailing zeros are
        // cut down to `minim`. Currency 123450 with 4 decimals: whole "12", fraction "3450"
        // becomes "345", giving "12,345"; 120000 gives "12,00". With 0 decimals the "0" is chopped
        // away entirely and no comma is added.
        QString f = QStringLiteral("%1").arg(modul % p, zecimale, 10, QChar(u'0'));
        while (f.size() > minim && f.endsWith(u'0'))
            f.chop(1);
        if (!f.isEmpty())
            s += u',' + f;
        if (x < 0)
            s.prepend(u'-');
        return s;
    };
    switch (v.Tip()) {
    case atCurrency: return cuZecimale(v.AsCurrency(), 4, 2);
    case atInteger: return QString::number(v.AsInteger());
    // Hundredths: a whole amount is shown without decimals, 1500 as "15"; otherwise both decimals
    // are kept, 1505 as "15,05" and 1550 as "15,50".
    default: {
        const qint64 x = v.AsIntegerDouaZecimale();
        return x % 100 == 0 ? cuZecimale(x / 100, 0, 0) : cuZecimale(x, 2, 2);
    }
    }
}

// Wide enough for the value and a few characters more (the width rule refuses typing past
// the box), but not past the screen.
int LatimeCaSaIncapa(const TZelCustomTextEdit *box, const QString &text, int latime, const QRect &celula)
{
    // Measured in the focused state's font, the one the user edits in. The need is the text, 8
    // pixels, two more digits and 1. The screen cap is the distance from the cell's left edge to
    // the screen's right edge less both buttons, or 4096 when no screen holds the cell; the
    // column's own width always wins over a smaller result.
    const QFontMetrics fm(box->StilPentruStare(TZelFieldBasedControl::StareHot).Font);
    const int nevoie = fm.horizontalAdvance(text) + 8 + fm.horizontalAdvance(QStringLiteral("00")) + 1;
    int maxim = 4096;
    if (QScreen *ecran = QGuiApplication::screenAt(celula.center()))
        maxim = ecran->availableGeometry().right() + 1 - celula.left() - 2 * LatimeButon;
    return std::max(latime, std::min(nevoie, maxim));
}
} // namespace

TZelVGridEditorForm::TZelVGridEditorForm(TZelVirtualGrid *grid, TZelVirtualGridLine *linie, int coloana,
                                         const TZelValoareDate &valoare, const QString &textTastat, const QRect &celula)
    : QWidget(grid, Qt::Popup | Qt::FramelessWindowHint), m_grid(grid), m_linie(linie), m_coloana(coloana),
      m_tip(valoare.Tip())
{
    // The widget is not deleted by close; its end goes through Termina, which calls deleteLater,
    // including when closed from outside through closeEvent.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The control is at least 40 pixels wide and one pixel taller than the cell.
    int latimeControl = std::max(celula.width(), 40);
    const int inaltime = celula.height() + 1;
    QWidget *control = nullptr;

    if (EsteNumar(m_tip)) {
        m_num = new TZelNumEdit(this);
        // Decimal places: 0 for integers, 4 for money (counted in ten-thousandths), 2 for
        // hundredths.
        m_num->SetNrCifreDupaVirgula(m_tip == atInteger ? 0 : (m_tip == atCurrency ? 4 : 2));
        const QString text = TextNumeric(valoare);
        // The box is sized before any text goes in, so the width rule that SetText applies below
        // measures against the final width.
        latimeControl = LatimeCaSaIncapa(m_num, text, latimeControl, celula);
        m_num->resize(latimeControl, inaltime);
        // IncarcaText skips the width rule, so a value wider than the box is still loaded whole.
        m_num->IncarcaText(text);
        // A typed digit starts a new number; anything else keeps the value, selected.
        if (textTastat.size() == 1 && textTastat[0].isDigit()) {
            // If the digit is refused, the loaded value stays. The caret is put at 2, right after
            // the single digit, with nothing selected, so typing continues the number.
            m_num->SetText(textTastat);
            m_num->SetAutoSelectOnEnter(false);
            m_num->SeteazaSelectia(2, 0);
        }
        control = m_num;
    } else if (m_tip == atString) {
        m_text = new TZelTextEdit(this);
        const QString text = valoare.AsString();
        latimeControl = LatimeCaSaIncapa(m_text, text, latimeControl, celula);
        m_text->resize(latimeControl, inaltime);
        m_text->IncarcaText(text);
        // Any typed text, not just a digit, replaces the string; the caret goes to length + 1, the
        // end.
        if (!textTastat.isEmpty()) {
            m_text->SetText(textTastat);
            m_text->SetAutoSelectOnEnter(false);
            m_text->SeteazaSelectia(int(m_text->Text().size()) + 1, 0);
        }
        control = m_text;
    } else if (EsteData(m_tip)) {
        m_data = new QDateEdit(this);
        m_data->setCalendarPopup(true);
        m_data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        m_data->setCalendarWidget(new TCalendarRo(m_data));
        const QDate d = valoare.AsData();
        // An invalid date opens the picker on today.
        m_data->setDate(d.isValid() ? d : QDate::currentDate());
        // A narrow column would hide the year under the drop-down arrow.
        latimeControl = std::max(latimeControl, m_data->sizeHint().width());
        m_data->resize(latimeControl, inaltime);
        // A digit typed on the grid is the first digit of the day.
        if (textTastat.size() == 1 && textTastat[0].isDigit())
            m_cifraData = textTastat;
        control = m_data;
    } else {
        throw EZel(QStringLiteral("Nu cunosc tipul"));
    }
    // Filtering the control's events lets Enter, Escape and the arrows be handled here before the
    // control sees them.
    control->installEventFilter(this);
    setFocusProxy(control);

    m_ok = new QToolButton(this);
    m_ok->setText(QStringLiteral("\u2714"));
    m_ok->setToolTip(QStringLiteral("Accepta"));
    // The buttons sit at the top right of the control; CreeazaPanoul moves them down when the
    // panel opens above.
    m_ok->setGeometry(latimeControl, 0, LatimeButon, LatimeButon);
    m_renunta = new QToolButton(this);
    m_renunta->setText(QStringLiteral("\u2716"));
    m_renunta->setToolTip(QStringLiteral("Renunta"));
    m_renunta->setGeometry(latimeControl + LatimeButon, 0, LatimeButon, LatimeButon);
    connect(m_ok, &QToolButton::clicked, this, [this] { Accepta(); });
    connect(m_renunta, &QToolButton::clicked, this, [this] { Renunta(); });

    const int latimeEditor = latimeControl + 2 * LatimeButon;
    // The form is at least as tall as a button, even over a short cell.
    setGeometry(celula.left(), celula.top(), latimeEditor, std::max(inaltime, LatimeButon));

    // Proposals are asked for only for text columns whose grid has a handler; the panel opens when
    // there is a proposal or a message, with a default message when the handler gave none.
    if (m_text && grid->OnGetVarianteText) {
        m_propuneri.Clear();
        TListaLiniiDeDateFiltrareCautareLink link(&m_propuneri);
        QString mesaj;
        grid->OnGetVarianteText(linie, coloana, link, mesaj);
        if (m_propuneri.Count() > 0 || !mesaj.isEmpty()) {
            if (mesaj.isEmpty())
                mesaj = QStringLiteral("Nu gasesc elementul cautat");
            CreeazaPanoul(latimeEditor, celula);
            m_mesaj->setText(mesaj);
            // With no proposals at all the message is all there is to show.
            if (!textTastat.isEmpty() || m_propuneri.Count() == 0)
                Filtreaza();
        }
        // Set after the value and typed text are loaded, so those loads do not filter. While the
        // panel is open each change refilters; text put in from a proposal is skipped through
        // m_programatic, so choosing an entry does not hide the others.
        m_text->OnChange = [this](TZelCustomTextEdit *) {
            if (!m_programatic && m_panouDeschis)
                Filtreaza();
        };
    }
}

TZelVGridEditorForm::~TZelVGridEditorForm() = default;

void TZelVGridEditorForm::CreeazaPanoul(int latimeEditor, const QRect &celula)
{
    // Each column counts its width plus 2, over a base of 8: widths 100 and 60 give 8 + 102 + 62 =
    // 172, plus the scroll bar's width.
    int latimeLista = 8;
    for (int w : m_propuneri.LatimiColoane)
        latimeLista += w + 2;
    // Room for the vertical scroll bar too, or a long list would also need a horizontal one
    // that hides its last column.
    latimeLista += style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int latime = std::max(latimeEditor, latimeLista);
    const int inaltimeEditor = height();

    m_panou = new QFrame(this);
    m_panou->setFrameShape(QFrame::Box);
    // The grid's cell font, not the system's.
    if (m_grid && m_coloana < m_grid->Coloane().Count())
        m_panou->setFont(m_grid->Coloane().Items(m_coloana)->Stil(1).FontNormal().Font);
    m_listaVizuala = new QTreeWidget(m_panou);
    m_listaVizuala->setRootIsDecorated(false);
    m_listaVizuala->setIndentation(0);
    m_listaVizuala->setSelectionMode(QAbstractItemView::SingleSelection);
    m_listaVizuala->setUniformRowHeights(true);
    // The column count is the larger of the titles and the longest row of cells, and at least 1.
    int nrColoane = int(m_propuneri.TitluriColoane.size());
    for (int i = 0; i < m_propuneri.Count(); ++i)
        nrColoane = std::max(nrColoane, int(m_propuneri.Items(i)->Celule.size()));
    nrColoane = std::max(1, nrColoane);
    m_listaVizuala->setColumnCount(nrColoane);
    if (m_propuneri.TitluriColoane.isEmpty())
        m_listaVizuala->setHeaderHidden(true);
    else
        m_listaVizuala->setHeaderLabels(m_propuneri.TitluriColoane);
    for (int c = 0; c < m_propuneri.LatimiColoane.size() && c < nrColoane; ++c)
        m_listaVizuala->setColumnWidth(c, m_propuneri.LatimiColoane[c]);
    for (int i = 0; i < m_propuneri.Count(); ++i) {
        auto *item = new QTreeWidgetItem(m_listaVizuala, m_propuneri.Items(i)->Celule);
        // Each row keeps its index in m_propuneri; rows are added in order, so the same index also
        // names the row in Filtreaza and PropuneriAfisate.
        item->setData(0, Qt::UserRole, i);
    }
    m_listaVizuala->installEventFilter(this);
    // Copies the first column into the text box only while the list has focus, that is when the
    // user moves through it; changes made by Filtreaza are ignored through m_programatic.
    connect(m_listaVizuala, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *curent) {
        if (m_programatic || !m_focusPeLista || !curent)
            return;
        SeteazaTextProgramatic(curent->text(0));
    });

    m_nota = new QLabel(QStringLiteral("Nota:"), m_panou);
    QFont bold = m_panou->font();
    bold.setBold(true);
    m_nota->setFont(bold);
    m_mesaj = new QLabel(m_panou);
    m_mesaj->setWordWrap(true);
    m_mesaj->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The note and message stay hidden until a filter leaves no match.
    m_nota->hide();
    m_mesaj->hide();

    m_panou->resize(latime, InaltimePanou);
    m_listaVizuala->setGeometry(1, 1, latime - 2, InaltimePanou - 2);
    m_nota->setGeometry(4, 4, latime - 8, 18);
    m_mesaj->setGeometry(4, 24, latime - 8, InaltimePanou - 28);

    // Above the text box when the panel would pass the bottom of the desktop.
    QRect desktop;
    if (QScreen *ecran = QGuiApplication::screenAt(celula.center()))
        desktop = ecran->availableVirtualGeometry();
    else if (QGuiApplication::primaryScreen())
        desktop = QGuiApplication::primaryScreen()->availableVirtualGeometry();
    // Opens above when it would pass the desktop's bottom. Desktop bottom 1079, cell top 1000,
    // editor 25 high: 1000 + 25 + 128 = 1153 > 1080, so dy = 128; the controls move down 128 and
    // the form moves up 128, keeping the box over the cell.
    m_panouDeasupra = !desktop.isNull() && celula.top() + inaltimeEditor + InaltimePanou > desktop.bottom() + 1;
    const int dy = m_panouDeasupra ? InaltimePanou : 0;
    for (QWidget *w : {static_cast<QWidget *>(m_num), static_cast<QWidget *>(m_text), static_cast<QWidget *>(m_data),
                       static_cast<QWidget *>(m_ok), static_cast<QWidget *>(m_renunta)})
        if (w)
            w->move(w->x(), w->y() + dy);
    m_panou->move(0, m_panouDeasupra ? 0 : inaltimeEditor);
    setGeometry(celula.left(), celula.top() - dy, latime, inaltimeEditor + InaltimePanou);
    // A panel wider than the editor leaves a strip beside the buttons: let the grid show there.
    if (latime > latimeEditor)
        setMask(QRegion(0, dy, latimeEditor, inaltimeEditor) + QRegion(m_panou->geometry()));
    m_panou->show();
    m_panouDeschis = true;
}

QTreeWidgetItem *TZelVGridEditorForm::ElementSelectat() const
{
    // Null when the list is hidden (no match), has no current row, or the current row is hidden or
    // not selected.
    if (!m_listaVizuala || m_listaVizuala->isHidden())
        return nullptr;
    QTreeWidgetItem *item = m_listaVizuala->currentItem();
    if (!item || item->isHidden() || !item->isSelected())
        return nullptr;
    return item;
}

// Indices of the visible rows, which are also indices into m_propuneri.
QList<int> TZelVGridEditorForm::PropuneriAfisate() const
{
    QList<int> r;
    if (!m_listaVizuala || m_listaVizuala->isHidden())
        return r;
    for (int i = 0; i < m_listaVizuala->topLevelItemCount(); ++i)
        if (!m_listaVizuala->topLevelItem(i)->isHidden())
            r << i;
    return r;
}

int TZelVGridEditorForm::PropunereSelectata() const
{
    QTreeWidgetItem *item = ElementSelectat();
    return item ? item->data(0, Qt::UserRole).toInt() : -1;
}

void TZelVGridEditorForm::SelecteazaPropunerea(int index)
{
    // An index out of range or a hidden row is ignored.
    if (!m_listaVizuala || index < 0 || index >= m_listaVizuala->topLevelItemCount())
        return;
    QTreeWidgetItem *item = m_listaVizuala->topLevelItem(index);
    if (item->isHidden())
        return;
    m_listaVizuala->setCurrentItem(item);
    item->setSelected(true);
}

bool TZelVGridEditorForm::NotaVizibila() const
{
    return m_nota && !m_nota->isHidden();
}

QString TZelVGridEditorForm::MesajNota() const
{
    return m_mesaj ? m_mesaj->text() : QString();
}

void TZelVGridEditorForm::Filtreaza()
{
    if (!m_listaVizuala)
        return;
    // m_propuneri.Filtreaza returns the indices of the proposals that match the current text.
    const QList<int> potrivite = m_propuneri.Filtreaza(m_text->Text());
    // m_programatic keeps the list's current-item handler from copying rows into the box while the
    // list is being changed here.
    m_programatic = true;
    QTreeWidgetItem *curent = m_listaVizuala->currentItem();
    // One pass over the matches, not a search of them per item: long lists filter per key.
    QVector<bool> arata(m_listaVizuala->topLevelItemCount(), false);
    for (int i : potrivite)
        if (i >= 0 && i < arata.size())
            arata[i] = true;
    for (int i = 0; i < m_listaVizuala->topLevelItemCount(); ++i)
        m_listaVizuala->topLevelItem(i)->setHidden(!arata[i]);
    // A single match is selected so Enter accepts it; when the current row gets hidden, the
    // selection and current row are cleared.
    if (potrivite.size() == 1) {
        QTreeWidgetItem *item = m_listaVizuala->topLevelItem(potrivite.first());
        m_listaVizuala->setCurrentItem(item);
        item->setSelected(true);
    } else if (curent && curent->isHidden()) {
        m_listaVizuala->clearSelection();
        m_listaVizuala->setCurrentItem(nullptr);
    }
    // No match hides the list and shows the note and message in its place.
    const bool niciuna = potrivite.isEmpty();
    m_listaVizuala->setHidden(niciuna);
    m_nota->setVisible(niciuna);
    m_mesaj->setVisible(niciuna);
    m_programatic = false;
}

void TZelVGridEditorForm::SeteazaTextProgramatic(const QString &text)
{
    if (!m_text)
        return;
    m_programatic = true;
    // A proposal is a value, not typing: it is taken even when wider than the box.
    m_text->IncarcaText(text);
    m_programatic = false;
}

void TZelVGridEditorForm::Accepta()
{
    if (m_terminat)
        return;
    // With a strict list, Accepta without a selected row does nothing and the editor stays open;
    // otherwise the proposal's Id and text are kept for Termina. Without strictness, the first
    // accept copies a different selected proposal into the box and stays open. Text "Ma" with
    // "Maria" selected: Enter puts "Maria", a second Enter closes. If the user then edits it to
    // "Mar", "Maria" equals m_ultimaCopiata, so Enter closes with "Mar".
    if (m_text && m_panouDeschis) {
        QTreeWidgetItem *item = ElementSelectat();
        if (m_propuneri.Strict) {
            if (!item)
                return; // a strict list takes only one of its proposals
            const int index = item->data(0, Qt::UserRole).toInt();
            m_idPropunere = m_propuneri.Items(index)->Id;
            m_textPropunereStricta = item->text(0);
            m_arePropunereStricta = true;
            SeteazaTextProgramatic(m_textPropunereStricta);
        } else if (item) {
            const QString prima = item->text(0);
            if (prima != m_text->Text() && prima != m_ultimaCopiata) {
                m_ultimaCopiata = prima;
                SeteazaTextProgramatic(prima);
                return; // the next accept closes
            }
        }
    }
    Termina(true);
}

void TZelVGridEditorForm::Renunta()
{
    Termina(false);
}

void TZelVGridEditorForm::Termina(bool acceptat)
{
    if (m_terminat)
        return;
    TZelValoareDate v;
    if (acceptat) {
        // A reader throws when the digits do not fit 64 bits; the error is shown and the editor
        // stays open, since m_terminat is not yet set.
        try {
            switch (m_tip) {
            case atCurrency: v.SetAsCurrency(m_num->AsCurrency()); break;
            case atInteger: v.SetAsInteger(m_num->FaraZecimale()); break;
            case atIntegerDouaZecimale: v.SetAsIntegerDouaZecimale(m_num->CuDouaZecimale()); break;
            case atString:
                // The proposal itself, even when the box was too narrow to take all of it.
                v.SetAsString(m_arePropunereStricta ? m_textPropunereStricta : m_text->Text());
                break;
            case atDataScurtFaraAn: v.SetAsDataScurtFaraAn(m_data->date()); break;
            case atDataScurtCuAn: v.SetAsDataScurtCuAn(m_data->date()); break;
            case atDataLung: v.SetAsDataLung(m_data->date()); break;
            default: throw EZel(QStringLiteral("Nu cunosc tipul"));
            }
        } catch (const EZel &e) {
            Mesaje::Eroare(e.Mesaj());
            return;
        }
    }
    // Set before hide and the notice, so a later button click or closeEvent finds the form
    // finished. deleteLater only schedules deletion, so the form still exists while the grid is
    // told; a cancel passes -1 as the proposal id.
    m_terminat = true;
    hide();
    deleteLater();
    if (m_grid) {
        try {
            m_grid->EditorInchis(acceptat, v, acceptat ? m_idPropunere : -1);
        } catch (const EZel &e) {
            Mesaje::Eroare(e.Mesaj());
        }
    }
}

void TZelVGridEditorForm::Activeaza()
{
    activateWindow();
    if (m_num)
        m_num->setFocus(Qt::PopupFocusReason);
    else if (m_text)
        m_text->setFocus(Qt::PopupFocusReason);
    else if (m_data) {
        m_data->setFocus(Qt::PopupFocusReason);
        if (m_cifraData.isEmpty()) {
            m_data->selectAll();
        } else {
            // The digit that opened the editor goes into the day, as typing there would.
            m_data->setSelectedSection(QDateTimeEdit::DaySection);
            const QString cifra = std::exchange(m_cifraData, QString());
            // Key_0 to Key_9 are consecutive, so digit 7 gives Key_7. The press goes through
            // TrateazaTastaData so the auto-jump state is kept; the release goes straight to the
            // picker.
            QKeyEvent apasat(QEvent::KeyPress, Qt::Key_0 + (cifra[0].unicode() - u'0'), Qt::NoModifier, cifra);
            TrateazaTastaData(&apasat);
            QKeyEvent eliberat(QEvent::KeyRelease, Qt::Key_0 + (cifra[0].unicode() - u'0'), Qt::NoModifier, cifra);
            QCoreApplication::sendEvent(m_data, &eliberat);
        }
    }
}

bool TZelVGridEditorForm::eventFilter(QObject *o, QEvent *e)
{
    // The focus flag lets the list's current-item handler tell the user's moves apart from the
    // form's own.
    if (e->type() == QEvent::FocusIn && o == m_listaVizuala)
        m_focusPeLista = true;
    else if (e->type() == QEvent::FocusOut && o == m_listaVizuala)
        m_focusPeLista = false;
    if (e->type() != QEvent::KeyPress)
        return QWidget::eventFilter(o, e);
    auto *k = static_cast<QKeyEvent *>(e);
    // m_retrimite is set while TrateazaTastaData resends a key to the picker; that key passes
    // through this filter again and must go to the picker unchanged.
    if (o == m_data && !m_retrimite && TrateazaTastaData(k))
        return true;
    switch (k->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Accepta();
        return true;
    case Qt::Key_Escape:
        Renunta();
        return true;
    case Qt::Key_Down:
    case Qt::Key_Up:
        // Up or Down in the text box with the list showing moves focus to the list and, when
        // nothing is selected, selects the first visible proposal; elsewhere the arrows go on to
        // the control.
        if (o == m_text && m_panouDeschis && m_listaVizuala && !m_listaVizuala->isHidden()) {
            m_focusPeLista = true;
            m_listaVizuala->setFocus(Qt::OtherFocusReason);
            if (!ElementSelectat()) {
                const QList<int> afisate = PropuneriAfisate();
                if (!afisate.isEmpty())
                    SelecteazaPropunerea(afisate.first());
            }
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(o, e);
}

// The picker moves to the next part of the date by itself once a part is full ("15" in the
// day); the separator typed after it, as in 15/06/2009, must not move it a second time.
bool TZelVGridEditorForm::TrateazaTastaData(QKeyEvent *k)
{
    const QString t = k->text();
    const bool cifra = t.size() == 1 && t[0].isDigit();
    const bool separator = t == QLatin1String("/") || t == QLatin1String(".") || t == QLatin1String("-");
    // Typing "1", "5" fills the day and the picker jumps to the month by itself, setting
    // m_saltAutomat; the "/" after it is swallowed, and the next digit goes to the month.
    if (separator && m_saltAutomat) {
        m_saltAutomat = false;
        return true;
    }
    // Any other key clears the flag; a separator that came without a jump, and any key that is not
    // a digit, are left to the picker.
    m_saltAutomat = false;
    if (!cifra)
        return false;
    // Over the whole date selected (as the editor opens), typing starts a new date at the day.
    if (const QLineEdit *linie = m_data->findChild<QLineEdit *>();
        linie && !linie->text().isEmpty() && linie->selectedText() == linie->text())
        m_data->setSelectedSection(QDateTimeEdit::DaySection);
    const QDateTimeEdit::Section inainte = m_data->currentSection();
    m_retrimite = true;
    QCoreApplication::sendEvent(m_data, k);
    m_retrimite = false;
    // Records whether this digit made the picker move to another part of the date.
    m_saltAutomat = m_data->currentSection() != inainte;
    return true;
}

void TZelVGridEditorForm::closeEvent(QCloseEvent *e)
{
    // Closed from outside (a click elsewhere ends a pop-up): the same as cancel.
    Termina(false);
    e->accept();
}
