#pragma once
#include "editors/EditorGeneric.h"

#include <QFrame>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>

class QLabel;
class QScrollArea;
class QTabWidget;

// The record editor: the whole data-entry form of one record of one entity table, built at
// run time from the profile rows in PROFIL_DIPLOMA. One field editor per editable line of
// the table (a line that takes its value from another field, ONOREZ_SIMILAR "DA", has
// none), on one tab per form code, in captioned groups (the "[...]" of ETICHETA_EDITOR)
// and in shared lines (COD_LINIE). For a pupil it adds one link editor (EditorCampLista.h)
// per other entity table the profile uses.
//
// Use (the pupil window; the generic record window passes -1, the record id and its table):
//   auto *re = new TEditorGenericComplex(fereastra);      // fills the window's client area
//   re->IncarcaInregistrare(idElev /* or -1 */, -1, "ELEVI");
//   ...shown: re->LaAfisareToate() once, re->SetGhicesteToate(bifat) on the check box...
//   "Ok": if (re->PotSalvaToate()) { Tr.StartTransaction(); [insert the pupil];
//          re->SalveazaInregistrare(id, -1, "ELEVI"); Tr.Commit(); }
// Errors are EZel: the caller rolls back and reports.

class TLinieGrupare;
class TFrmGrup;

// A captioned group of editors: a bold navy caption over the panel that holds them.
class TFrmGrup : public QFrame {
    Q_OBJECT
public:
    static constexpr int InaltimeEticheta = 18;
    explicit TFrmGrup(const QString &nume, QWidget *parent = nullptr);

    const QString &NumeGrup() const { return m_nume; }
    QLabel *EtichetaGrup() const { return m_eticheta; }
    // The panel the group's editors and lines go in.
    QWidget *PanelSuport() const { return m_suport; }
    // Height: the controls of the panel, the caption and 16 pixels.
    void PotrivesteInaltimea();

private:
    QString m_nume;
    QLabel *m_eticheta;
    QWidget *m_suport;
};

// Editors side by side on one 36-pixel line. Each one gets the client width in proportion
// to its width weight (at least 16 pixels), recomputed whenever the line changes size, so
// the editors follow the window; weights that are all 0 share the width equally.
class TLinieGrupare : public QWidget {
    Q_OBJECT
public:
    static constexpr int LatimeMinima = 16;
    explicit TLinieGrupare(QWidget *parent = nullptr);

    // Takes the editor onto the line (as its child), after the ones already there.
    void AdaugaEditor(TEditorGeneric *editor);
    const TListaEditorGeneric &Editoare() const { return m_editoare; }
    void Redimensioneaza();

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    TListaEditorGeneric m_editoare;
};

class TEditorGenericComplex : public QFrame {
    Q_OBJECT
public:
    explicit TEditorGenericComplex(QWidget *parent = nullptr);

    // Builds the form and loads every value: pupil id (or -1), other record id (or -1),
    // owner table. Called once. Reads inside the caller's transaction when one is active,
    // else in one of its own, rolled back. An unknown data type raises
    // "Nu stiu afisa tipul de date %s"; what was built so far stays.
    void IncarcaInregistrare(int idElev, int idAlt, const QString &tabel);
    // Asks every editor, in order, whether its value may be saved; stops at the first no.
    bool PotSalvaToate();
    // Saves every editor inside the caller's open transaction ("Tranzactia trebuie sa fie
    // DESCHISA in momentul in care salvez" otherwise); neither commits nor rolls back.
    void SalveazaInregistrare(int idElev, int idAlt, const QString &tabel);

    // Every editor created, in creation order.
    const TListaEditorGeneric &Editoare() const { return m_editoare; }
    // The after-show step and "Ghiceste" for every editor.
    void LaAfisareToate();
    void SetGhicesteToate(bool activ);
    // Reads the suggestions of every text field now instead of when each is first entered.
    void IncarcaToateSugestiile();

    QTabWidget *PC() const { return m_pc; }

    // The control that receives an editor of form code C, group G and line code K: the
    // line (K not empty), the group's panel (G not empty) or the tab's scroll box; each
    // is created on first use.
    QWidget *GasesteContainer(const QString &formular, const QString &grup, const QString &linie);
    // The groups and lines made by the load, by name / key ("grup.linie", any case).
    TFrmGrup *Grup(const QString &nume) const;
    TLinieGrupare *Linie(const QString &cheie) const;
    // The scroll box of a tab page.
    QScrollArea *ScrollTab(int index) const;

private:
    void AdaugaEditorLegatura(const QString &tabel, int idElev);

    QTabWidget *m_pc;
    TListaEditorGeneric m_editoare;
    QList<QPointer<TFrmGrup>> m_grupuri;
    QMap<QString, QPointer<TLinieGrupare>> m_linii; // key in upper case
};

// Splits ETICHETA_EDITOR: "[Date personale]Numele{x}" gives the group "Date personale",
// the label "Numele" and the unused part "x"; everything after "}" is dropped.
struct TEticheta {
    QString grup;
    QString eticheta;
    QString rest;
};
TEticheta DescompuneEticheta(const QString &text);

// A tab caption wrapped: a blank becomes a line break (CR LF) once more than 10
// characters have been written (" Alte elemente de configurare" ->
// " Alte elemente\r\nde\r\nconfigurare").
QString RupeTitlu(const QString &titlu);
