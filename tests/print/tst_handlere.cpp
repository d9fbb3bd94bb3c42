/*
 * Tests the shared list of print-form handlers and the lookup of the form variables attached to a
 * window. The test handler builds a dialog owned by the widget it is given and names it after its
 * caption. The list is one process-wide instance, which is why each test function empties it in
 * cleanup.
 */
#include "print/HandlerFormular.h"
#include "text/Eroare.h"

#include <QDialog>
#include <QPointer>
#include <QtTest>

namespace {
class THandlerDeTest : public THandlerFormularDePrintat {
public:
    explicit THandlerDeTest(const QString &caption) : THandlerFormularDePrintat(caption) {}
    // Parents the new dialog to proprietar, so the dialog is deleted along with that widget.
    QDialog *CreeazaFereastra(QWidget *proprietar) override
    {
        auto *d = new QDialog(proprietar);
        d->setObjectName(Caption());
        return d;
    }
};
} // namespace

class TstHandlere : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs after every test function. Without it, handlers registered by one test would still be
    // in the list when the next test reads Handler(0).
    void cleanup() { ListaHandlerFormularDePrintat().Goleste(); }

    void listaPastreazaOrdineaInregistrarii()
    {
        TListaHandlerFormularDePrintat &l = ListaHandlerFormularDePrintat();
        QCOMPARE(&l, &ListaHandlerFormularDePrintat());
        QCOMPARE(l.Count(), 0);
        l.Inregistreaza(std::make_unique<THandlerDeTest>(QStringLiteral("Lauridex")));
        l.Inregistreaza(std::make_unique<THandlerDeTest>(QStringLiteral("Verso")));
        QCOMPARE(l.Count(), 2);
        QCOMPARE(l.Handler(0).Caption(), QStringLiteral("Lauridex"));
        QCOMPARE(l.Handler(1).Caption(), QStringLiteral("Verso"));
        // With two handlers, 2 is one past the last valid index. Indexes outside the list on
        // either side throw EZel rather than returning anything.
        QVERIFY_THROWS_EXCEPTION(EZel, l.Handler(2));
        QVERIFY_THROWS_EXCEPTION(EZel, l.Handler(-1));
    }

    void fereastraApartineProprietarului()
    {
        ListaHandlerFormularDePrintat().Inregistreaza(std::make_unique<THandlerDeTest>(QStringLiteral("Lauridex")));
        QPointer<QDialog> d;
        {
            QWidget buton;
            d = ListaHandlerFormularDePrintat().Handler(0).CreeazaFereastra(&buton);
            QVERIFY(d);
            QCOMPARE(d->parent(), &buton);
        }
        // QPointer clears itself when the dialog is destroyed. Leaving the scope destroys buton,
        // which deletes the dialog it owns.
        QVERIFY(d.isNull());
    }

    void variabileleSuntUltimeleDinFereastra()
    {
        QDialog f;
        // Without creation, a fresh window yields null. With a null window, nothing is made even
        // when creation is asked for.
        QVERIFY(!VariabileFormular(&f, false));
        QVERIFY(!VariabileFormular(nullptr, true));
        TVariabileFormular *creata = VariabileFormular(&f, true);
        QVERIFY(creata);
        QCOMPARE(creata->parent(), &f);
        QCOMPARE(creata->IdElev, 0);
        QCOMPARE(VariabileFormular(&f, true), creata); // found, not made again
        // A second variables object is added after the first, followed by a plain QObject. The
        // lookup returns a_doua: it takes the last TVariabileFormular child and skips children of
        // other types.
        auto *a_doua = new TVariabileFormular(&f);
        new QObject(&f);
        QCOMPARE(VariabileFormular(&f, false), a_doua);
        // Only the window's own components count, not those of its children.
        QDialog g;
        QWidget copil(&g);
        new TVariabileFormular(&copil);
        QVERIFY(!VariabileFormular(&g, false));
    }
};

QTEST_MAIN(TstHandlere)
#include "tst_handlere.moc"
