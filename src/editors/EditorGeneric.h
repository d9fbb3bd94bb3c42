#pragma once
#include <QFrame>
#include <QList>
#include <QPointer>
#include <QString>

class QLabel;

// Field editors: one small panel per printable field of one record. The panel shows the
// field's label above one input control, loads the value from "DATE", checks it and writes
// it back. The record editor (EditorGenericComplex.h) builds a page of them; the preview
// opens a single one for the field the user clicked.
//
// Use of a single editor (see EditoareCampuri.h for the classes of each data type):
//   auto *e = CreeazaEditorCamp("NOTA", parinte);   // or new TEditorCampNota(parinte)
//   e->SeteazaEticheta("Media generala");
//   DM().Tr.StartTransaction();
//   e->Incarca("Lauridex", "FATA", "C_MEDIA_GEN", "ELEVI", idElev, -1);
//   DM().Tr.Rollback();
//   ...the user types...
//   if (e->PotSalva()) {                   // may ask through the message service
//       DM().Tr.StartTransaction();
//       e->Salveaza(idElev, -1, "ELEVI");  // caller commits (or rolls back on error)
//       DM().Tr.Commit();
//   }
//
// Record ids: -1 means none. The record whose value is edited is the pupil id when the
// owner table is exactly "ELEVI", the other record id otherwise.

// The contract every field editor keeps. Its lifetime is the panel's: callers hold plain
// pointers and never delete through it.
class IEditorGeneric {
public:
    // Checks the typed value, possibly asking the user; true when it may be saved.
    virtual bool PotSalva() = 0;
    // Runs once, shortly after the window holding the editor is first shown.
    virtual void LaAfisare() = 0;
    // The panel itself, to place and focus it.
    virtual QWidget *Control() = 0;
    // Three values a caller may keep on the editor; the editor never reads them.
    virtual int IdLegat() const = 0;
    virtual void SetIdLegat(int id) = 0;
    virtual int IdElev() const = 0;
    virtual void SetIdElev(int id) = 0;
    // Fills the control from the database; the caller has the transaction open.
    virtual void Incarca(const QString &formular, const QString &pagina, const QString &camp,
                         const QString &tabel, int idElev, int idAlt) = 0;
    // Writes the value; the caller has the transaction open and commits afterwards.
    virtual void Salveaza(int idElev, int idAlt, const QString &tabel) = 0;
    virtual QString Tabel() const = 0;
    virtual void SetTabel(const QString &tabel) = 0;

protected:
    ~IEditorGeneric() = default;
};

// Base of every field editor: the panel (36 pixels high, label 13 pixels on top, the input
// control below it, margins 8 left, 4 right, 2 at the bottom) and the keys of the value.
class TEditorGeneric : public QFrame, public IEditorGeneric {
    Q_OBJECT
public:
    static constexpr int Inaltime = 36;
    static constexpr int InaltimeEticheta = 13;
    static constexpr int MargineStanga = 8;
    static constexpr int MargineDreapta = 4;
    static constexpr int MargineJos = 2;

    explicit TEditorGeneric(QWidget *parent = nullptr);
    ~TEditorGeneric() override;

    // The label above the control.
    void SeteazaEticheta(const QString &text);
    QString Eticheta() const;
    QLabel *EtichetaControl() const { return m_eticheta; }

    // Base behaviour: stores the codes, the table and both ids and computes the record id.
    void Incarca(const QString &formular, const QString &pagina, const QString &camp,
                 const QString &tabel, int idElev, int idAlt) override;
    // Base behaviour: warns that the class does not check its value and answers no.
    bool PotSalva() override;
    // Base behaviour: nothing.
    void Salveaza(int idElev, int idAlt, const QString &tabel) override;
    void LaAfisare() override {}
    // Automatic completion of typed text (text fields only).
    virtual void SetGhiceste(bool activ) { Q_UNUSED(activ); }
    // Empties the control.
    virtual void Goleste() {}

    QWidget *Control() override { return this; }
    int IdLegat() const override { return m_idLegat; }
    void SetIdLegat(int id) override { m_idLegat = id; }
    int IdElev() const override { return m_idElevApelant; }
    void SetIdElev(int id) override { m_idElevApelant = id; }
    QString Tabel() const override { return m_tabelApelant; }
    void SetTabel(const QString &tabel) override { m_tabelApelant = tabel; }

    IEditorGeneric *Interfata() { return this; }

    // What Incarca stored.
    const QString &CodFormular() const { return m_codFormular; }
    const QString &CodPagina() const { return m_codPagina; }
    const QString &CodCamp() const { return m_codCamp; }
    const QString &TabelProprietar() const { return m_tabelProprietar; }
    int IdElevIncarcat() const { return m_idElev; }
    int IdAltIncarcat() const { return m_idAlt; }
    int IdInregistrare() const { return m_idInregistrare; }

    // The width weight the record editor gives a field that shares a line.
    int LatimeSugerata() const { return m_latimeSugerata; }
    void SetLatimeSugerata(int latime) { m_latimeSugerata = latime; }

    // The id of the record the value belongs to: the pupil for "ELEVI", else the other.
    static int IdPentruTabel(const QString &tabel, int idElev, int idAlt);

    // The colour of the label and the margins (RGB 247, 246, 245).
    static QColor CuloareFundalEditor();

    // The control the user types into or chooses with, below the label.
    QWidget *ControlIntrare() const { return m_intrare; }

protected:
    // Places the input control below the label, inside the margins.
    void SeteazaControlIntrare(QWidget *control);
    void resizeEvent(QResizeEvent *e) override;

    // The common load and save of a value text (through the shared queries Q4, Q5, Q6).
    // Incarca: the stored VALOARE_TEXT, or nothing when there is no row or it is NULL.
    bool CitesteValoarea(QString &valoare);
    // Salveaza: inserts the row, or updates it and detaches it from every other table.
    void ScrieValoarea(int idElev, int idAlt, const QString &tabel, const QString &valoare);

private:
    void Aranjeaza();

    QLabel *m_eticheta = nullptr;
    QWidget *m_intrare = nullptr;

    QString m_codFormular;
    QString m_codPagina;
    QString m_codCamp;
    QString m_tabelProprietar;
    int m_idElev = -1;
    int m_idAlt = -1;
    int m_idInregistrare = -1;

    int m_idLegat = -1;
    int m_idElevApelant = -1;
    QString m_tabelApelant;
    int m_latimeSugerata = 0;
};

// An ordered list of field editors that does not own them (their window does); an editor
// deleted meanwhile reads as nullptr.
class TListaEditorGeneric {
public:
    int Count() const { return static_cast<int>(m_editoare.size()); }
    TEditorGeneric *operator[](int i) const { return m_editoare.at(i).data(); }
    TEditorGeneric *Editor(int i) const { return m_editoare.at(i).data(); }
    void Adauga(TEditorGeneric *editor) { m_editoare.append(editor); }
    void Goleste() { m_editoare.clear(); }

private:
    QList<QPointer<TEditorGeneric>> m_editoare;
};
