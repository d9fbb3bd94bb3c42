/*
 * Implements the link editor: a non-editable drop-down whose entry 0 is the no-link placeholder
 * and whose later entries match m_iduri one to one, so list index k stands for m_iduri[k-1].
 * Incarca reads the pupil's current link from its "DATE" rows and fills the list from every record
 * of the linked table. Salveaza writes the chosen id into IDF_<table> of one "DATE" row per
 * profile field that table owns. Salveaza uses m_tabelLegat, which only Incarca sets, so Incarca
 * must run first.
 */
#include "editors/EditorCampLista.h"

#include "db/DM.h"
#include "db/TabeleEntitati.h"
#include "db/ValoriCampuri.h"
#include "editors/InchideInterogarea.h"
#include "text/Eroare.h"

#include <QComboBox>

TEditorCampLista::TEditorCampLista(QWidget *parent) : TEditorGeneric(parent)
{
    m_lista = new QComboBox(this);
    m_lista->setEditable(false);
    // Entry 0 is the placeholder; IdSelectat and SelecteazaId shift every index by one to skip it.
    m_lista->addItem(FaraSelectie());
    m_lista->setCurrentIndex(0);
    SeteazaControlIntrare(m_lista);
}

void TEditorCampLista::Incarca(const QString &formular, const QString &pagina, const QString &camp,
                               const QString &tabel, int idElev, int idAlt)
{
    TEditorGeneric::Incarca(formular, pagina, camp, tabel, idElev, idAlt);
    m_tabelLegat = tabel;
    VerificaNumeTabelEntitate(tabel);
    TDM &dm = DM();
    // Only a transaction started here is ended here, by rollback, since loading only reads; inside
    // the caller's transaction nothing is ended.
    const bool amPornit = !dm.Tr.InTransaction();
    if (amPornit)
        dm.Tr.StartTransaction();
    int legat = -1;
    int selectat = -1;
    try {
        {
            TQuery &q = dm.Q4;
            TInchideInterogarea inchide(q);
            q.SetSQL(QStringLiteral("select * from \"DATE\" d, PROFIL_DIPLOMA p where (d.id_elevi = :id) and "
                                    "(p.cod_formular = d.cod_formular) and (p.cod_pagina = d.cod_pagina) and "
                                    "(p.cod_camp = d.cod_camp) and (p.asociat_cu = :asociat_cu)"));
            q.SetParamInt(QStringLiteral("ID"), idElev);
            q.SetParamText(QStringLiteral("ASOCIAT_CU"), tabel);
            q.Open();
            // The link is the IDF_<table> column of the first matching row. With no row, or a NULL
            // there, legat stays -1 and no listed record is marked.
            const QString coloana = QStringLiteral("IDF_") + tabel;
            if (!q.Eof() && !q.IsNull(coloana))
                legat = static_cast<int>(q.AsInt(coloana));
        }
        const QString expresie = ListaCampuriOnorate(tabel);
        TQuery &q = dm.Q7;
        TInchideInterogarea inchide(q);
        // The table name is spliced into the SQL text; it went through VerificaNumeTabelEntitate
        // above first.
        q.SetSQL(QStringLiteral("select id_%1 as \"ID\" from %1 ").arg(tabel));
        q.Open();
        for (; !q.Eof(); q.Next()) {
            const int id = static_cast<int>(q.AsInt(QStringLiteral("ID")));
            m_iduri.append(QString::number(id));
            // Each record is named by evaluating A's naming expression for its id, then tidied by
            // CurataNume.
            m_lista->addItem(CurataNume(ParseExp(expresie, -1, id)));
            // count() - 1 is the index of the item just added: the third record read sits at index
            // 3, after the placeholder.
            if (id == legat)
                selectat = m_lista->count() - 1;
        }
    } catch (...) {
        // A transaction opened here is rolled back before the error goes on to the caller.
        if (amPornit && dm.Tr.InTransaction())
            dm.Tr.Rollback();
        throw;
    }
    if (amPornit)
        dm.Tr.Rollback();
    // A new pupil goes with the only record there is.
    if (selectat == -1 && idElev == -1 && m_iduri.size() == 1)
        selectat = 1;
    // With no match and no default, the placeholder shows, meaning no link.
    if (selectat == -1)
        selectat = 0;
    m_lista->setCurrentIndex(selectat);
}

void TEditorCampLista::Salveaza(int idElev, int idAlt, const QString &tabel)
{
    Q_UNUSED(idAlt);
    Q_UNUSED(tabel);
    TDM &dm = DM();
    // Writes go into the caller's transaction; without one nothing is written.
    if (!dm.Tr.InTransaction())
        throw EZel(QStringLiteral("Nu am tranzactia deschisa!"));
    VerificaNumeTabelEntitate(m_tabelLegat);
    // -1 when the placeholder is chosen; it becomes NULL in IDF_<table> below.
    const int idNou = IdSelectat();
    TQuery &campuri = dm.Q7;
    TInchideInterogarea inchide(campuri);
    // Every profile field owned by the linked table gets its own link row for this pupil.
    campuri.SetSQL(QStringLiteral("SELECT COD_FORMULAR, COD_PAGINA, COD_CAMP FROM PROFIL_DIPLOMA WHERE ASOCIAT_CU = :AS"));
    campuri.SetParamText(QStringLiteral("AS"), m_tabelLegat);
    campuri.Open();
    for (; !campuri.Eof(); campuri.Next()) {
        const QString f = campuri.AsText(QStringLiteral("COD_FORMULAR"));
        const QString p = campuri.AsText(QStringLiteral("COD_PAGINA"));
        const QString c = campuri.AsText(QStringLiteral("COD_CAMP"));
        auto coduri = [&](TQuery &q) {
            q.SetParamText(QStringLiteral("COD_FORMULAR"), f);
            q.SetParamText(QStringLiteral("COD_PAGINA"), p);
            q.SetParamText(QStringLiteral("COD_CAMP"), c);
            q.SetParamInt(QStringLiteral("ID_ELEVI"), idElev);
        };
        bool exista = false;
        {
            TQuery &q = dm.Q4;
            TInchideInterogarea inchideNumar(q);
            q.SetSQL(QStringLiteral("SELECT COUNT(*) AS \"CNT\" FROM \"DATE\" where (COD_FORMULAR=:COD_FORMULAR) and "
                                    "(COD_PAGINA=:COD_PAGINA) and (COD_CAMP=:COD_CAMP) and (ID_ELEVI=:ID_ELEVI)"));
            coduri(q);
            q.Open();
            // The count decides between UPDATE and INSERT, so an existing row is changed rather
            // than duplicated.
            exista = !q.Eof() && !q.IsNull(QStringLiteral("CNT")) && q.AsInt(QStringLiteral("CNT")) > 0;
        }
        TQuery &exec = dm.Q5;
        if (exista) {
            exec.SetSQL(QStringLiteral("UPDATE \"DATE\" SET IDF_") + m_tabelLegat
                        + QStringLiteral(" = :ID_NOU where (COD_FORMULAR=:COD_FORMULAR) and (COD_PAGINA=:COD_PAGINA) and "
                                         "(COD_CAMP=:COD_CAMP) and (ID_ELEVI=:ID_ELEVI)"));
        } else {
            exec.SetSQL(QStringLiteral("INSERT INTO \"DATE\" (COD_FORMULAR, COD_PAGINA, COD_CAMP, VALOARE_TEXT, VALOARE_NUM, "
                                       "ID_ELEVI, IDF_")
                        + m_tabelLegat
                        + QStringLiteral(") VALUES (:COD_FORMULAR, :COD_PAGINA, :COD_CAMP, :VALOARE_TEXT, :VALOARE_NUM, "
                                         ":ID_ELEVI, :ID_NOU)"));
            // A new link row carries an empty text and a zero number; only its IDF_ column holds
            // the link.
            exec.SetParamText(QStringLiteral("VALOARE_TEXT"), QString());
            exec.SetParamInt(QStringLiteral("VALOARE_NUM"), 0);
        }
        coduri(exec);
        if (idNou == -1)
            exec.SetParamNull(QStringLiteral("ID_NOU"));
        else
            exec.SetParamInt(QStringLiteral("ID_NOU"), idNou);
        exec.ExecSQL();
    }
}

void TEditorCampLista::Goleste()
{
    m_lista->clear();
    m_iduri.clear();
    m_lista->addItem(FaraSelectie());
    m_lista->setCurrentIndex(0);
}

int TEditorCampLista::IdSelectat() const
{
    const int k = m_lista->currentIndex();
    // k is 0 for the placeholder and -1 when nothing is current; both give -1. Index 3 gives
    // m_iduri[2].
    if (k < 1 || k > m_iduri.size())
        return -1;
    return m_iduri.at(k - 1).toInt();
}

void TEditorCampLista::SelecteazaId(int id)
{
    const int poz = m_iduri.indexOf(QString::number(id));
    // An unlisted id gives indexOf -1, which lands on the placeholder.
    m_lista->setCurrentIndex(poz >= 0 ? poz + 1 : 0);
}

QString CurataNume(const QString &nume)
{
    QString s = nume;
    // Example: "a; ; b; ;" loses its trailing ";", " " and ";" to become "a; ; b".
    while (!s.isEmpty() && (s.endsWith(u' ') || s.endsWith(u';')))
        s.chop(1);
    // Each "; ;" loses its first two characters: "a; ; b" becomes "a; b".
    for (qsizetype i = s.indexOf(QStringLiteral("; ;")); i >= 0; i = s.indexOf(QStringLiteral("; ;")))
        s.remove(i, 2);
    return s;
}
