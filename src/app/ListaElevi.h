#pragma once
#include <QAbstractTableModel>
#include <QDialog>
#include <QFrame>
#include <QPointer>
#include <QPushButton>
#include <QString>

#include "print/TiparireInSerie.h"

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QTreeView;
class THandlerFormularDePrintat;

// One pupil of the list: its ID_ELEVI and the text it is shown by.
class TLinieElev {
public:
    qint32 ID_ELEVI = -1;
    QString Text;
};

// Every pupil, in the order the database returned them. The grid's rows point into it.
class TListaLiniiElevi {
public:
    void Clear() { m_linii.clear(); }
    TLinieElev &Adauga(qint32 id, const QString &text);
    int Count() const { return static_cast<int>(m_linii.size()); }
    const TLinieElev &operator[](int i) const { return *m_linii[static_cast<std::size_t>(i)]; }
    void Rezerva(int n) { m_linii.reserve(static_cast<std::size_t>(n)); }

private:
    std::vector<std::unique_ptr<TLinieElev>> m_linii;
};

// The grid's rows: the pupils the search text lets through, in list order.
class TModelListaElevi : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void SeteazaRanduri(std::vector<const TLinieElev *> randuri);
    const TLinieElev *Linie(int rand) const;
    int RandulElevului(qint32 id) const; // -1 when not shown

    int rowCount(const QModelIndex &parinte = QModelIndex()) const override;
    int columnCount(const QModelIndex &parinte = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int rol = Qt::DisplayRole) const override;
    QVariant headerData(int sectiune, Qt::Orientation o, int rol = Qt::DisplayRole) const override;

private:
    std::vector<const TLinieElev *> m_randuri;
};

// A document button: fills its document for the selected pupil and shows its preview,
// made on the first press and kept for the next ones.
class TButonFormular : public QPushButton {
    Q_OBJECT
public:
    TButonFormular(THandlerFormularDePrintat &handler, QTreeView *grid, QWidget *parent);
    THandlerFormularDePrintat &Handler() const { return m_handler; }
    QDialog *Fereastra() const { return m_fereastra; }
    void Apasat();

    // Fills a document's window for the pupil its TVariabileFormular names, before it is
    // shown; set by the module that fills forms (nothing is filled while it is not).
    static std::function<void(QDialog *fereastra)> &Completeaza();

private:
    THandlerFormularDePrintat &m_handler;
    QTreeView *m_grid;
    QPointer<QDialog> m_fereastra;
};

// The pupil list that fills the main window: document buttons and the search box on
// top, the pupils in the middle, "Adauga", "Modifica", "Sterge" and "Reincarca" (F5) at
// the bottom.
class TListaElevi : public QFrame {
    Q_OBJECT
public:
    explicit TListaElevi(QWidget *parent = nullptr);
    ~TListaElevi() override;

    // Reads every pupil from the database, then Filtreaza; the search text stays, and so
    // does the selected pupil while it still exists. Also the "Reincarca" button and F5,
    // to see what other workstations changed. On an error the rows shown stay as they were.
    void Reincarca();
    // Rebuilds the grid from the list and the search text (case counts).
    void Filtreaza();
    // The selected pupil's ID_ELEVI, or -1.
    qint32 ElevSelectat() const;
    // Selects the row of a pupil when it is shown.
    void SelecteazaElev(qint32 id);
    // The pupils the search shows, in list order, as the series window lists them.
    QList<TElevSerie> EleviAfisati() const;
    // "Tiparire in serie": the first document type for every pupil shown, in one job.
    void TiparireInSerieClick();

    void AdaugaClick();
    void ModificaClick();
    void StergeClick();

    // The add/modify window: shown modally for a pupil (-1 for a new one); true when it
    // closed with "Ok". Set by the module of the pupil window; while it is not, "Adauga"
    // and "Modifica" stay disabled.
    using TFereastraElev = std::function<bool(QWidget *proprietar, qint32 idElev)>;
    static TFereastraElev &FereastraElev();

    TListaLiniiElevi Elevi;
    TModelListaElevi *Model = nullptr;
    QWidget *PanelSus = nullptr;
    QWidget *PanelButoane = nullptr;
    QLabel *EtichetaCauta = nullptr;
    QLineEdit *Cauta = nullptr;
    QTreeView *Grid = nullptr;
    QWidget *PanelJos = nullptr;
    QPushButton *Adauga = nullptr;
    QPushButton *Modifica = nullptr;
    QPushButton *Sterge = nullptr;
    QPushButton *ButonReincarca = nullptr;
    std::vector<TButonFormular *> ButoaneFormular;
    QPushButton *TiparireInSerie = nullptr; // beside the document buttons; none without one

protected:
    bool eventFilter(QObject *obiect, QEvent *e) override;

private:
    bool DeschideElev(qint32 id);
};
