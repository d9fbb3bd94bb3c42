#pragma once
#include "import/ColoaneExcel.h"

#include <QDialog>

class QLabel;
class QPushButton;
class TZelVirtualGrid;

// "Selectie coloana EXCEL": the columns read from the sheet in a grid; the user clicks a
// cell of the column that holds a field and confirms with "Ok".
class TExcelSelectieColoana : public QDialog {
    Q_OBJECT
public:
    explicit TExcelSelectieColoana(QWidget *parent = nullptr);
    ~TExcelSelectieColoana() override;

    // Shows these columns (not owned; they must outlive the dialog's use).
    void Load(const TListaColoaneExcel *coloane);
    // The letters of the chosen column; empty until one is chosen.
    QString selected;
    // Chooses the grid column as a click on one of its cells does.
    void SelecteazaColoana(int c);

    TZelVirtualGrid *G = nullptr;
    QLabel *EtichetaSelectie = nullptr;
    QLabel *EtichetaMasura = nullptr;
    QPushButton *Ok = nullptr;
    QPushButton *Renunt = nullptr;

private:
    void OkClick();
    const TListaColoaneExcel *m_coloane = nullptr;
};
