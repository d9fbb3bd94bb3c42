#pragma once
#include "import/ColoaneExcel.h"

#include <QPushButton>
#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QToolButton;
class TExcelSelectieColoana;

// The invisible button a wizard page may carry: Next runs its check first, and an error
// it raises keeps the wizard on the page.
class TButonPaginaOk : public QPushButton {
    Q_OBJECT
public:
    explicit TButonPaginaOk(QWidget *parent);
    std::function<void()> Verifica;
};

// One importable field of the wizard: how its value is made for every imported row (a
// column, a constant, the pupil's sex, part of a name), and the writing of that value.
class TZelExcelImportFrame : public QWidget {
    Q_OBJECT
public:
    enum Mod { DinColoana = 0, Constanta = 1, DinCnp = 2, PrimaParte = 3, ADouaParte = 4 };

    explicit TZelExcelImportFrame(QWidget *parent = nullptr);

    void Setup(const QString &cheie, const QString &eticheta);
    QString key;
    QString form;

    // The wizard's current column selection dialog, asked for when the column box's button
    // is pressed.
    std::function<TExcelSelectieColoana *()> SelectieCurenta;

    // Raises "Va rog selectati coloana din care voi prelua datele" when a column is needed
    // and none is chosen.
    void Valideaza() const;
    // The value for one kept row (empty when the frame imports nothing).
    QString Valoare(const TListaColoaneExcel &coloane, int rand, const QString &cnp) const;
    // Writes the value of the row for the candidate in the import's current transaction.
    void Apply(const TListaColoaneExcel &coloane, int rand, int candidat, const QString &cnp) const;

    // Opens the column selection as the drop-down button does.
    void AlegeColoana();
    // The value of modes 3 and 4 from a column's text.
    static QString ParteANumelui(const QString &text, bool prima);

    QLabel *Titlu = nullptr;
    QLabel *LiniaCheie = nullptr;
    QLabel *LiniaEticheta = nullptr;
    QComboBox *Moduri = nullptr;
    QCheckBox *NuImport = nullptr;
    QStackedWidget *Pagini = nullptr;
    QLineEdit *Coloana = nullptr;
    QToolButton *ButonColoana = nullptr;
    QLineEdit *Constant = nullptr;
    QLineEdit *PentruFete = nullptr;
    QLineEdit *PentruBaieti = nullptr;
    TButonPaginaOk *PaginaOk = nullptr;

private:
    void ModSchimbat(int mod);
    void NuImportSchimbat(bool bifat);
};
