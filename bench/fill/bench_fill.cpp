// bench_fill: filling the certificate for one pupil of a 10,000-pupil database, as the
// preview does before it shows and after every edit (CompleteazaFormular, then the page
// drawn), against the least that gives the same picture: one SELECT of the pupil's raw
// values and the same 41 strings drawn onto the page's picture at the areas' places.
// The median of several rounds is compared; the absolute time of ours is printed too,
// since refilling after an edit must feel instant.
#include "db/DM.h"
#include "form/FontFormular.h"
#include "form/FormularDePrintat.h"
#include "form/FormularTextArea.h"
#include "print/CompleteazaFormular.h"
#include "print/PrintLauridex.h"
#include "profile/ProfilDiploma.h"
#include "settings/Registru.h"
#include "support/BazaDeTest.h"
#include "support/PopulareElevi.h"
#include "text/Eroare.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int kElevi = 10000;
constexpr int kRunde = 15;

double Mediana(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

struct TZonaBaza {
    QString camp;  // the field whose raw value the area shows
    QRect loc;     // pixels at zoom 100
    QFont font;
    int aliniere;
};

// What the baseline knows beforehand: for each area, the field its value is stored under
// (a linked field shows the field it follows) and where and in which font it is drawn.
QList<TZonaBaza> Zonele(TDM &dm, TFormularDePrintat *pagina)
{
    QHash<QString, QString> urmeaza;
    dm.Tr.StartTransaction();
    dm.Q5.SetSQL(QStringLiteral("SELECT COD_CAMP, SIMILAR_CU, ONOREZ_SIMILAR FROM PROFIL_DIPLOMA"));
    for (dm.Q5.Open(); !dm.Q5.Eof(); dm.Q5.Next())
        if (dm.Q5.AsText(QStringLiteral("ONOREZ_SIMILAR")) == QLatin1String("DA")
            && !dm.Q5.AsText(QStringLiteral("SIMILAR_CU")).isEmpty())
            urmeaza.insert(dm.Q5.AsText(QStringLiteral("COD_CAMP")),
                           DescompuneCheie(dm.Q5.AsText(QStringLiteral("SIMILAR_CU"))).COD_CAMP);
    dm.Tr.Rollback();
    QList<TZonaBaza> z;
    for (TFormularTextArea *a : pagina->TextAreas()) {
        const QString camp = DescompuneCheie(a->Denumire1()).COD_CAMP;
        QFont f(a->Font() ? a->Font()->FontName() : QStringLiteral("Arial"));
        f.setPixelSize(std::max(1, TFormularDePrintat::MmToPixels(pagina->ScreenDpi(), a->Font() ? a->Font()->Size() : 3)));
        z.append({urmeaza.value(camp, camp), a->geometry(), f,
                  a->Alignment() == taCenter ? int(Qt::AlignHCenter) : a->Alignment() == taRightJustify ? int(Qt::AlignRight)
                                                                                                      : int(Qt::AlignLeft)});
    }
    return z;
}

// The one SELECT of every raw value the pupil has or links to.
QString SelectulBazei(const QHash<QString, qint64> &legate)
{
    QString proprii = QStringLiteral("ID_ELEVI=:E");
    QString alte;
    for (auto it = legate.cbegin(); it != legate.cend(); ++it) {
        proprii += QStringLiteral(" AND IDF_%1 IS NULL").arg(it.key());
        alte += QStringLiteral(" OR ID_%1=%2").arg(it.key()).arg(it.value());
    }
    return QStringLiteral("SELECT COD_CAMP, VALOARE_TEXT FROM \"DATE\" WHERE (") + proprii + QLatin1Char(')') + alte;
}

// One SELECT, then the strings drawn onto the page's picture.
void Baza(TDM &dm, int elev, const QString &sql, const QList<TZonaBaza> &zone, const QImage &fundal, QImage &imagine,
          int &gasite)
{
    QHash<QString, QString> valori;
    dm.Q5.SetSQL(sql);
    dm.Q5.SetParamInt(QStringLiteral("E"), elev);
    for (dm.Q5.Open(); !dm.Q5.Eof(); dm.Q5.Next())
        valori.insert(dm.Q5.AsText(QStringLiteral("COD_CAMP")), dm.Q5.AsText(QStringLiteral("VALOARE_TEXT")));
    dm.Q5.Close();
    imagine = fundal;
    QPainter p(&imagine);
    p.setPen(Qt::black);
    gasite = 0;
    for (const TZonaBaza &z : zone) {
        const auto it = valori.constFind(z.camp);
        if (it == valori.constEnd() || it->isEmpty())
            continue;
        ++gasite;
        p.setFont(z.font);
        p.drawText(z.loc, z.aliniere | Qt::AlignBottom, *it);
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    try {
        QTemporaryDir setari;
        if (!setari.isValid())
            throw EZel(QStringLiteral("no temporary folder"));
        Registru::RedirectioneazaStocul(setari.filePath(QStringLiteral("registru.json")));
        {
            TCheieRegistru g(QStringLiteral("Software\\Zelmora SOFT\\Brevia\\2008\\Global"));
            g.ScrieText(QStringLiteral("MedieCotor"), QStringLiteral("NOTA/LITERE"));
            g.ScrieText(QStringLiteral("MedieDiploma"), QStringLiteral("NOTA(PROCENT)"));
            g.ScrieText(QStringLiteral("ScriuCuLitereMari"), QStringLiteral("1"));
        }
        TBazaDeTest baza({QStringLiteral("BLANK.FDB"), QStringLiteral("LX2008.binprof"), QStringLiteral("LX.bin")});
        baza.Start();
        TDM &dm = baza.Dm();
        const TPopulare populare = PopuleazaElevi(dm, kElevi);
        const int elev = int(populare.elevi.at(populare.elevi.size() / 2));

        TPrintLauridex fereastra;
        TFormularDePrintat *pagina = fereastra.FormularDePrintat1();
        VariabileFormular(&fereastra, true)->IdElev = elev;
        const QList<TZonaBaza> zone = Zonele(dm, pagina);
        const QString sql = SelectulBazei(populare.inregistrari);
        QImage fundal(pagina->size(), QImage::Format_RGB32);
        fundal.fill(Qt::white);
        {
            QPainter p(&fundal);
            p.drawImage(fundal.rect(), pagina->BkImage().Imagine);
        }
        QImage noua(pagina->size(), QImage::Format_RGB32);
        QImage aBazei;

        QList<double> noi, motor, umplere;
        int gasite = 0;
        for (int runda = 0; runda < kRunde; ++runda) {
            QElapsedTimer t;
            t.start();
            CompleteazaFormular(&fereastra, elev);
            umplere << t.nsecsElapsed() / 1e6;
            pagina->render(&noua);
            noi << t.nsecsElapsed() / 1e6;

            t.restart();
            dm.Tr.StartTransaction();
            Baza(dm, elev, sql, zone, fundal, aBazei, gasite);
            dm.Tr.Rollback();
            motor << t.nsecsElapsed() / 1e6;
        }
        // The two agree on what is printed: every area of ours holds a value, as many as the
        // baseline drew.
        int pline = 0;
        for (TFormularTextArea *a : pagina->TextAreas())
            if (!a->Text().trimmed().isEmpty())
                ++pline;
        if (pline != zone.size() || gasite != zone.size()) {
            std::fprintf(stderr, "filled areas: ours %d, baseline %d, of %d\n", pline, gasite, int(zone.size()));
            return 1;
        }
        const double a = Mediana(noi), b = Mediana(motor);
        std::printf("pupils: %d, areas: %d, rounds: %d (median)\n", kElevi, int(zone.size()), kRunde);
        std::printf("ours (CompleteazaFormular + the page drawn): %.2f ms, of which the filling %.2f ms\n", a,
                    Mediana(umplere));
        std::printf("baseline (one SELECT of the raw values + %d strings drawn on the page's picture): %.2f ms\n",
                    int(zone.size()), b);
        std::printf("ratio: %.2f\n", a / b);
    } catch (const EZel &e) {
        std::fprintf(stderr, "bench_fill: %s\n", e.what());
        return 1;
    }
    return 0;
}
