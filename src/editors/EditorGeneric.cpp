/*
 * Implements the panel every field editor shares and the common load and save of a value kept as
 * VALOARE_TEXT in "DATE". Incarca records the form, page and field codes, the owner table and both
 * ids, and derives the record id; CitesteValoarea and ScrieValoarea then read those codes, so
 * Incarca must run before either. Rows are found by the owner table's ID_<table> column plus the
 * three codes. The shared queries Q4, Q5 and Q6 are borrowed in turn, each closed when its scope
 * ends.
 */
#include "editors/EditorGeneric.h"

#include "db/DM.h"
#include "db/TabeleEntitati.h"
#include "editors/InchideInterogarea.h"
#include "text/Mesaje.h"

#include <QLabel>
#include <QResizeEvent>

namespace {

// %1 becomes the owner table name and picks the id column: "ELEVI" gives ID_ELEVI=:ID.
const QString kSelectValoare = QStringLiteral(
    "SELECT * FROM \"DATE\" WHERE (ID_%1=:ID) AND (COD_FORMULAR=:COD_FORMULAR) AND (COD_PAGINA=:COD_PAGINA) "
    "AND (COD_CAMP=:COD_CAMP)");

void SeteazaCodurile(TQuery &q, const QString &formular, const QString &pagina, const QString &camp)
{
    q.SetParamText(QStringLiteral("COD_FORMULAR"), formular);
    q.SetParamText(QStringLiteral("COD_PAGINA"), pagina);
    q.SetParamText(QStringLiteral("COD_CAMP"), camp);
}

} // namespace

TEditorGeneric::TEditorGeneric(QWidget *parent) : QFrame(parent)
{
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, CuloareFundalEditor());
    setPalette(pal);
    // Only the width follows the container; the height stays 36, which Aranjeaza splits between
    // label and control.
    setFixedHeight(Inaltime);
    // The input controls take the panel's font; the text field sets the same one itself.
    setFont(QFont(QStringLiteral("Arial"), 8));
    m_eticheta = new QLabel(this);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(11);
    m_eticheta->setFont(f);
    m_eticheta->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A starting width so the first layout has sizes: at 200 pixels the label gets 188.
    resize(200, Inaltime);
    Aranjeaza();
}

TEditorGeneric::~TEditorGeneric() = default;

QColor TEditorGeneric::CuloareFundalEditor() { return QColor(247, 246, 245); }

void TEditorGeneric::SeteazaEticheta(const QString &text)
{
    m_eticheta->setText(text);
    m_eticheta->setToolTip(text);
}

QString TEditorGeneric::Eticheta() const { return m_eticheta->text(); }

int TEditorGeneric::IdPentruTabel(const QString &tabel, int idElev, int idAlt)
{
    // Compared exactly, so "Elevi" or "ELEV" use idAlt.
    return tabel == QLatin1String("ELEVI") ? idElev : idAlt;
}

void TEditorGeneric::Incarca(const QString &formular, const QString &pagina, const QString &camp,
                             const QString &tabel, int idElev, int idAlt)
{
    m_codFormular = formular;
    m_codPagina = pagina;
    m_codCamp = camp;
    m_tabelProprietar = tabel;
    m_idElev = idElev;
    m_idAlt = idAlt;
    m_idInregistrare = IdPentruTabel(tabel, idElev, idAlt);
}

bool TEditorGeneric::PotSalva()
{
    // Classes that check their value override this; the base one refuses every save.
    Mesaje::Avertisment(QStringLiteral("Functioa \"PotSalva\" nu este implementata pentru ")
                        + QString::fromLatin1(metaObject()->className()));
    return false;
}

void TEditorGeneric::Salveaza(int idElev, int idAlt, const QString &tabel)
{
    Q_UNUSED(idElev);
    Q_UNUSED(idAlt);
    Q_UNUSED(tabel);
}

void TEditorGeneric::SeteazaControlIntrare(QWidget *control)
{
    m_intrare = control;
    Aranjeaza();
}

void TEditorGeneric::resizeEvent(QResizeEvent *e)
{
    QFrame::resizeEvent(e);
    Aranjeaza();
}

void TEditorGeneric::Aranjeaza()
{
    // With width 200: latime 188, label at (8, 0) sized 188×13, control at (8, 13) sized 188×21,
    // since 36 - 13 - 2 is 21. qMax keeps a very narrow panel from a negative width.
    const int latime = qMax(0, width() - MargineStanga - MargineDreapta);
    m_eticheta->setGeometry(MargineStanga, 0, latime, InaltimeEticheta);
    // Before SeteazaControlIntrare there is no control and only the label is placed.
    if (m_intrare)
        m_intrare->setGeometry(MargineStanga, InaltimeEticheta, latime, Inaltime - InaltimeEticheta - MargineJos);
}

bool TEditorGeneric::CitesteValoarea(QString &valoare)
{
    VerificaNumeTabelEntitate(m_tabelProprietar);
    TQuery &q = DM().Q4;
    TInchideInterogarea inchide(q);
    q.SetSQL(kSelectValoare.arg(m_tabelProprietar));
    q.SetParamInt(QStringLiteral("ID"), m_idInregistrare);
    SeteazaCodurile(q, m_codFormular, m_codPagina, m_codCamp);
    q.Open();
    // Only the first matching row is read; a NULL text counts as no value, so the control stays as
    // it is.
    if (q.Eof() || q.IsNull(QStringLiteral("VALOARE_TEXT")))
        return false;
    valoare = q.AsText(QStringLiteral("VALOARE_TEXT"));
    return true;
}

void TEditorGeneric::ScrieValoarea(int idElev, int idAlt, const QString &tabel, const QString &valoare)
{
    VerificaNumeTabelEntitate(tabel);
    TDM &dm = DM();
    const int id = IdPentruTabel(tabel, idElev, idAlt);
    TQuery &q = dm.Q4;
    TInchideInterogarea inchide(q);
    q.SetSQL(kSelectValoare.arg(tabel));
    q.SetParamInt(QStringLiteral("ID"), id);
    SeteazaCodurile(q, m_codFormular, m_codPagina, m_codCamp);
    q.Open();
    TQuery &exec = dm.Q6;
    // No row yet for this record and field: a new one is inserted, with VALOARE_NUM 0.
    if (q.Eof()) {
        exec.SetSQL(QStringLiteral("INSERT INTO \"DATE\" (COD_FORMULAR, COD_PAGINA, COD_CAMP, ID_%1, VALOARE_TEXT, "
                                   "VALOARE_NUM) VALUES (:COD_FORMULAR, :COD_PAGINA, :COD_CAMP, :ID, :VALOARE_TEXT, 0)")
                        .arg(tabel));
        SeteazaCodurile(exec, m_codFormular, m_codPagina, m_codCamp);
        exec.SetParamInt(QStringLiteral("ID"), id);
        exec.SetParamText(QStringLiteral("VALOARE_TEXT"), valoare);
        exec.ExecSQL();
        return;
    }
    // The row may still point at a record of another table (a field that changed owner):
    // it belongs to this record only from now on.
    QString sql = QStringLiteral("UPDATE \"DATE\" SET VALOARE_TEXT=:VAL, VALOARE_NUM=0");
    {
        TQuery &t = dm.Q5;
        TInchideInterogarea inchideTabele(t);
        // Every other entity table named in TABELE adds its ID_ column to the SET list.
        t.SetSQL(QStringLiteral("SELECT NUME_TABEL FROM TABELE WHERE NUME_TABEL <> :TAB"));
        t.SetParamText(QStringLiteral("TAB"), tabel);
        t.Open();
        for (; !t.Eof(); t.Next()) {
            const QString alt = t.AsText(QStringLiteral("NUME_TABEL"));
            // Each name is spliced into the SQL text, so it is passed through
            // VerificaNumeTabelEntitate first.
            VerificaNumeTabelEntitate(alt);
            // For table ELEVI with other tables A and B the text grows by ", ID_A = NULL, ID_B =
            // NULL".
            sql += QStringLiteral(", ID_") + alt + QStringLiteral(" = NULL");
        }
    }
    // The row is found by this table's id column, bound to the id IdPentruTabel chose.
    sql += QStringLiteral(" WHERE (ID_") + tabel
           + QStringLiteral("=:ID) AND (COD_FORMULAR=:COD_FORMULAR) AND (COD_PAGINA=:COD_PAGINA) AND (COD_CAMP=:COD_CAMP)");
    exec.SetSQL(sql);
    exec.SetParamInt(QStringLiteral("ID"), id);
    SeteazaCodurile(exec, m_codFormular, m_codPagina, m_codCamp);
    exec.SetParamText(QStringLiteral("VAL"), valoare);
    exec.ExecSQL();
}
