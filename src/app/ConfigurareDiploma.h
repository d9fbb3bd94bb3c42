#pragma once
#include <QDialog>
#include <QString>

#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

// One PROFIL_DIPLOMA row as the profile windows show it.
class TLinieProfil {
public:
    QString COD_FORMULAR, COD_PAGINA, COD_CAMP, ETICHETA_EDITOR, ONOREZ_SIMILAR, ASOCIAT_CU;
};
using TListaLiniiTProfil = std::vector<TLinieProfil>;

// "Configurare Diploma": every profile line with its link switch and its owning table;
// "Modifica" opens the selected line.
class TConfigurareDiploma : public QDialog {
    Q_OBJECT
public:
    // Loads the lines; throws EZel when they cannot be read.
    explicit TConfigurareDiploma(QWidget *parent = nullptr);

    void IncarcaLiniiProfil();
    void ModificaClick();

    TListaLiniiTProfil Linii;
    QTableWidget *Grid = nullptr;
    QPushButton *Modifica = nullptr;
};

// "Modifica linie profil": whether one field follows its link and which table owns it.
class TModificaLinieProfil : public QDialog {
    Q_OBJECT
public:
    // Lists the entity tables; throws EZel when they cannot be read.
    explicit TModificaLinieProfil(QWidget *parent = nullptr);

    void PregatesteLinie(const QString &formular, const QString &pagina, const QString &camp);
    // Writes the choice and closes with Ok; throws EZel (nothing written) on failure.
    void OkClick();

    QString COD_FORMULAR, COD_PAGINA, COD_CAMP;
    QLabel *EtichetaOnorez = nullptr;
    QComboBox *OnorezSimilar = nullptr;
    QLabel *EtichetaAsociat = nullptr;
    QComboBox *AsociatCu = nullptr;
    QPushButton *Ok = nullptr;
    QPushButton *Renunt = nullptr;

protected:
    void resizeEvent(QResizeEvent *e) override;
};
