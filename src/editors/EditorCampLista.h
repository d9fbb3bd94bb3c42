#pragma once
#include "editors/EditorGeneric.h"

#include <QStringList>

class QComboBox;

// The link of a pupil to one record of another entity table (for example the school whose
// session the certificate prints). The link is not a column of the pupil: every profile
// field owned by the linked table A gets, under the pupil, a "DATE" row with an empty
// VALOARE_TEXT whose IDF_A holds the chosen record's id (NULL for no link). Value
// resolution follows it to print the record's values.
//
// The control is a drop-down list: "-= fara selectie =-" first, then every record of A
// named by A's naming fields (ListaCampuriOnorate). A new pupil (-1) is linked by default
// to the only record when A has exactly one.
//
// Queries used: Incarca Q4 and Q7 (plus Q1-Q3 through value resolution), Salveaza Q7, Q4
// and Q5.
class TEditorCampLista : public TEditorGeneric {
    Q_OBJECT
public:
    explicit TEditorCampLista(QWidget *parent = nullptr);

    static QString FaraSelectie() { return QStringLiteral("-= fara selectie =-"); }

    // Only the pupil id and the table (the linked table A) are used. Works inside the
    // caller's transaction when one is active, else in one of its own, rolled back.
    void Incarca(const QString &formular, const QString &pagina, const QString &camp,
                 const QString &tabel, int idElev, int idAlt) override;
    bool PotSalva() override { return true; }
    // Writes the link rows for pupil idElev; the transaction must be active
    // ("Nu am tranzactia deschisa!"). Nothing is committed here.
    void Salveaza(int idElev, int idAlt, const QString &tabel) override;
    void Goleste() override;

    const QString &TabelLegat() const { return m_tabelLegat; }
    // Ids of the listed records, in list order after the first entry.
    const QStringList &ListaIduri() const { return m_iduri; }
    // The chosen record's id, or -1 for "-= fara selectie =-".
    int IdSelectat() const;
    // Selects the record with that id; -1 (or an id not listed) selects no link.
    void SelecteazaId(int id);
    QComboBox *Lista() const { return m_lista; }

private:
    QComboBox *m_lista;
    QString m_tabelLegat;
    QStringList m_iduri;
};

// Tidies a record name made of naming fields joined by "; ": drops trailing blanks and
// ";" and the empty parts left between separators ("a; ; b" -> "a; b").
QString CurataNume(const QString &nume);
