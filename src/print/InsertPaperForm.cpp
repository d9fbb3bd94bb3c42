/*
 * Builds the insert-paper dialog, checks the typed margins and keeps one instance for the run.
 * ArataDialog prepares the dialog for a page from the current printer settings: which insertion
 * picture goes with each state of the mirror box, which feed mark to show, and the box's
 * remembered state. It then runs the dialog modally, stores the box state back and reads the
 * margins out of the boxes. Toggling the box swaps the picture through OglindaSchimbata, and Ok
 * validates both margins before it accepts.
 */
#include "print/InsertPaperForm.h"

#include "print/AllStuffReg.h"
#include "print/DeseneImprimare.h"
#include "text/Conventii.h"
#include "text/Eroare.h"
#include "text/Mesaje.h"
#include "widgets/Plasare.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <cmath>
#include <memory>

namespace {
// A function-local QPointer turns null by itself once the dialog is deleted, and InsertPaperForm
// then builds a new one.
QPointer<TInsertPaperForm> &Instanta()
{
    static QPointer<TInsertPaperForm> f;
    return f;
}

// A margin typed in a box: a number in the program's form, within the sheet.
double Margine(const QString &text)
{
    // The limit holds for both signs: with MargineMaxima at 50, "50" and "-50" pass, while "60" or
    // "-60" throw the message below.
    const double v = Conventii::StrToFloat(text);
    if (std::fabs(v) > TInsertPaperForm::MargineMaxima)
        throw EZel(QStringLiteral("Marginea \"%1\" este prea mare: scrieti un numar de milimetri intre -%2 si %2.")
                       .arg(text.trimmed(), Conventii::FloatToStr(TInsertPaperForm::MargineMaxima)));
    return v;
}
} // namespace

TInsertPaperForm::TInsertPaperForm(QWidget *parinte)
    : QDialog(parinte, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("InsertPaperForm"));
    setWindowTitle(QStringLiteral("Introduceti diploma in imprimanta"));
    setFixedSize(557, 298);

    // Pictures 1 to 4 share one frame at (8,8) and lie on top of each other. At most one is shown
    // at a time, and OglindaSchimbata picks it.
    for (int i = 0; i < 4; ++i) {
        m_imagini[i] = new QLabel(this);
        m_imagini[i]->setObjectName(QStringLiteral("Image%1").arg(i + 1));
        m_imagini[i]->setGeometry(8, 8, 200, 283);
        m_imagini[i]->setPixmap(DesenInserare(i + 1));
        m_imagini[i]->hide();
    }
    // Pictures 5 and 6 are small feed marks drawn over the top-left corner of the large picture.
    // The translucent background lets the picture show around them.
    for (int i = 4; i < 6; ++i) {
        m_imagini[i] = new QLabel(this);
        m_imagini[i]->setObjectName(QStringLiteral("Image%1").arg(i + 1));
        m_imagini[i]->setGeometry(8, 8, 30, 68);
        m_imagini[i]->setAttribute(Qt::WA_TranslucentBackground);
        m_imagini[i]->setPixmap(DesenMarcaj(i + 1));
        m_imagini[i]->hide();
    }

    auto *text = new QLabel(QStringLiteral("Va rog sa introduceti diploma in imprimanta, asa cum apare in imaginea din stanga."),
                            this);
    text->setWordWrap(true);
    text->setGeometry(224, 12, 320, 44);
    QFont gros = text->font();
    gros.setBold(true);
    text->setFont(gros);

    auto *etStanga = new QLabel(QStringLiteral("Margine stanga, in milimetri."), this);
    etStanga->setGeometry(224, 70, 320, 18);
    m_stanga = new QLineEdit(this);
    m_stanga->setObjectName(QStringLiteral("MargineStanga"));
    m_stanga->setGeometry(224, 90, 110, 24);
    etStanga->setBuddy(m_stanga);

    auto *etSus = new QLabel(QStringLiteral("Margine sus, in milimetri."), this);
    etSus->setGeometry(224, 124, 320, 18);
    m_sus = new QLineEdit(this);
    m_sus->setObjectName(QStringLiteral("MargineSus"));
    m_sus->setGeometry(224, 144, 110, 24);
    etSus->setBuddy(m_sus);

    m_oglinda = new QCheckBox(QStringLiteral("Tiparesc imaginea in oglinda"), this);
    m_oglinda->setObjectName(QStringLiteral("Oglinda"));
    m_oglinda->setGeometry(224, 184, 320, 22);
    m_oglinda->setToolTip(QStringLiteral("Utilizati aceasta bifa pentru a va asigura") + QLatin1Char('\n') +
                          QStringLiteral("ca diploma NU se introduce in imprimanta") + QLatin1Char('\n') +
                          QStringLiteral("cu cotorul inainte."));
    connect(m_oglinda, &QCheckBox::toggled, this, &TInsertPaperForm::OglindaSchimbata);

    m_ok = new QPushButton(QStringLiteral("Ok"), this);
    m_ok->setGeometry(370, 262, 84, 28);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &TInsertPaperForm::OkClick);
    m_renunt = new QPushButton(QStringLiteral("Renunt"), this);
    m_renunt->setGeometry(464, 262, 84, 28);
    connect(m_renunt, &QPushButton::clicked, this, &QDialog::reject);

    if (const QScreen *ecran = QGuiApplication::primaryScreen())
        move(PozitiaCentrata(ecran->availableGeometry(), MarimeaFerestrei(this)));
}

QLabel *TInsertPaperForm::Imagine(int numar) const
{
    // Numbers 1 to 6 map to slots 0 to 5; any other number gives null.
    return numar >= 1 && numar <= 6 ? m_imagini[numar - 1] : nullptr;
}

int TInsertPaperForm::ImagineVizibila() const
{
    // It tests isHidden rather than isVisible, so the answer follows the show and hide calls even
    // while the dialog itself is not on screen.
    for (int i = 0; i < 4; ++i)
        if (!m_imagini[i]->isHidden())
            return i + 1;
    return 0;
}

void TInsertPaperForm::OglindaSchimbata()
{
    // When both slots are -1 (a page other than 0 or 1), no number matches and all four pictures
    // are hidden.
    const int numar = m_oglinda->isChecked() ? m_bifat : m_nebifat;
    for (int i = 0; i < 4; ++i)
        m_imagini[i]->setVisible(i + 1 == numar);
}

void TInsertPaperForm::OkClick()
{
    // The first box that fails is reported and stops the second check, and the dialog is not
    // accepted.
    try {
        Margine(m_stanga->text());
        Margine(m_sus->text());
    } catch (const EZel &e) {
        Mesaje::Eroare(e.Mesaj());
        return; // the dialog stays open
    }
    accept();
}

int TInsertPaperForm::ArataDialog(int p, double &X, double &Y, bool *oglinda)
{
    // Without current printer settings, a settings object owned by this call is used instead. It
    // lives only until return, together with the mirror choice written to it.
    std::unique_ptr<TAllStuffReg> propriu;
    TAllStuffReg *s = CurrentPrinterSettings();
    if (!s) {
        propriu = std::make_unique<TAllStuffReg>();
        s = propriu.get();
    }

    for (QLabel *l : m_imagini)
        l->hide();
    struct TRand {
        const char *titlu;
        int nebifat, bifat;
    };
    m_nebifat = m_bifat = -1;
    if (p == 0 || p == 1) {
        // Rows are indexed by page and columns by PaperTurned; each entry holds the title, the
        // picture without mirror and the picture with mirror. For example, p 1 with PaperTurned
        // set gives title "(4)", picture 1 unchecked and picture 3 checked.
        static const TRand tabel[2][2] = {{{"(1)", 3, 1}, {"(2)", 2, 4}}, {{"(3)", 2, 4}, {"(4)", 1, 3}}};
        const TRand &r = tabel[p][s->PaperTurned ? 1 : 0];
        setWindowTitle(QString::fromLatin1(r.titlu));
        m_nebifat = r.nebifat;
        m_bifat = r.bifat;
    }
    // Feed modes 1 and 3 show mark 5; every other mode shows mark 6.
    const bool intors = s->FeedMode == 1 || s->FeedMode == 3;
    m_imagini[intors ? 4 : 5]->show();

    const QString memorat = s->MirrorFor(p);
    // A remembered "D" checks the box, and any other value except "*" clears it. With "*" the box
    // is checked for the back page with an unturned feed, or for the front page with a turned one;
    // for example, p 0 with FeedMode 3 starts checked.
    const bool bifat = memorat != QLatin1String("*") ? memorat == QLatin1String("D")
                                                      : (p == 1 && !intors) || (p == 0 && intors);
    {
        // The blocker keeps setChecked from calling OglindaSchimbata. The explicit call below is
        // still needed, because setChecked to the box's current state emits nothing and the
        // pictures would stay hidden.
        const QSignalBlocker blocare(m_oglinda);
        m_oglinda->setChecked(bifat);
    }
    m_stanga->setText(Conventii::FloatToStr(X));
    m_sus->setText(Conventii::FloatToStr(Y));
    OglindaSchimbata();

    const int rezultat = exec();

    // The mirror state is stored for page p whatever the result, Renunt included.
    s->SetMirrorFor(p, m_oglinda->isChecked() ? QStringLiteral("D") : QStringLiteral("N"));
    if (oglinda)
        *oglinda = m_oglinda->isChecked();
    X = Conventii::StrToFloat(m_stanga->text());
    Y = Conventii::StrToFloat(m_sus->text());
    return rezultat;
}

TInsertPaperForm *InsertPaperForm()
{
    if (!Instanta())
        CreeazaInsertPaperForm();
    return Instanta();
}

void CreeazaInsertPaperForm()
{
    if (Instanta())
        return;
    Instanta() = new TInsertPaperForm;
    QPointer<TInsertPaperForm> f = Instanta();
    // The lambda holds its own QPointer copy. If the dialog is already gone, f.data() is null and
    // the delete does nothing.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [f] { delete f.data(); });
}
