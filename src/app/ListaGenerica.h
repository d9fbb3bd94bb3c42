#pragma once
#include <QDialog>
#include <QString>

#include <functional>
#include <vector>

class QPushButton;
class QTreeWidget;

// One record of an entity table: its ID and the text it is named by.
class TLinieGenerica {
public:
    qint32 ID = -1;
    QString Text;
};
using TListaLiniiGenerice = std::vector<TLinieGenerica>;

// The records of one entity table other than the pupils ("Configurare scoala" lists
// SCOALA), named by the table's naming fields; "Adauga", "Modifica" and "Sterge".
class TListaGenerica : public QDialog {
    Q_OBJECT
public:
    explicit TListaGenerica(QWidget *parent = nullptr);

    // The entity table listed; set before IncarcaLista.
    QString Tabel;

    // Reloads the records of Tabel; throws EZel when it is not an entity table.
    void IncarcaLista();
    // The selected record's ID, or -1.
    qint32 LiniaSelectata() const;

    void AdaugaClick();
    void ModificaClick();
    void StergeClick();

    // The record window: shown modally for a record of a table (-1 for a new one); true
    // when it closed with "Ok". Set by the module of the record window; while it is not,
    // "Adauga" and "Modifica" stay disabled.
    using TFereastraInregistrare = std::function<bool(QWidget *proprietar, const QString &tabel, qint32 id)>;
    static TFereastraInregistrare &FereastraInregistrare();

    TListaLiniiGenerice Linii;
    QTreeWidget *Grid = nullptr;
    QPushButton *Adauga = nullptr;
    QPushButton *Modifica = nullptr;
    QPushButton *Sterge = nullptr;

protected:
    bool eventFilter(QObject *obiect, QEvent *e) override;
};
