/*
 * Turns SQL with :named parameters into engine text and runs it as a query. SetSQL gets a shared
 * parse from the connection, and each SetParam call stores a value per unique name. Open or
 * ExecSQL takes a prepared statement from the connection's cache, writes the values into its input
 * message and runs it, through a cursor or with execute. Next fetches rows into the statement's
 * output buffer, and the As* readers decode columns from that buffer by offset. From Open until
 * Close the query holds the statement and sits in the transaction's set of open queries. Engine
 * failures go through the connection's Eroare or Arunca.
 */
#include "db/BazaIntern.h"

#include "text/Eroare.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cmath>
#include <cstring>

// The query: its parameters (parsed out of the SQL text, filled into the input message)
// and the values of its rows.

using namespace lxdb;

namespace {

// Characters that may follow ':' in a parameter name: any Unicode letter or digit, '_' and '$'.
bool EsteCaracterDeNume(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

} // namespace

namespace lxdb {

// i must be a valid index, since s[i] is read first. A quote or block comment left unclosed runs
// to the end of s. Example: for "'it''s' x" at i=0, j skips the doubled quote at 3 and 4, stops at
// the quote at 6 and returns 7.
int SfarsitulZoneiInerte(const QString &s, int i)
{
    const int n = static_cast<int>(s.size());
    const QChar c = s[i];
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        int j = i + 1;
        while (j < n) {
            if (s[j] == c) {
                // A doubled quote stands for one quote character inside the text, so both are
                // skipped and the scan goes on.
                if (j + 1 < n && s[j + 1] == c) {
                    j += 2;
                    continue;
                }
                return j + 1;
            }
            ++j;
        }
        return n;
    }
    if (c == QLatin1Char('-') && i + 1 < n && s[i + 1] == QLatin1Char('-')) {
        const int j = static_cast<int>(s.indexOf(QLatin1Char('\n'), i));
        // The newline itself is not part of the comment, so ParseazaParametri copies it as an
        // ordinary character.
        return j < 0 ? n : j;
    }
    if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
        const int j = static_cast<int>(s.indexOf(QLatin1String("*/"), i + 2));
        return j < 0 ? n : j + 2;
    }
    return -1;
}

} // namespace lxdb

// Copies sql with each :name replaced by '?', and appends the names in order of appearance,
// duplicates kept. Quoted text and comments are copied unchanged. Example: "where a = :id and b =
// ':x'" gives "where a = ? and b = ':x'" with parametri ["ID"]. A ':' that is not followed by a
// name character stays as text.
TSqlParsat ParseazaParametri(const QString &sql)
{
    TSqlParsat r;
    r.text.reserve(sql.size());
    const int n = static_cast<int>(sql.size());
    int i = 0;
    while (i < n) {
        const int z = SfarsitulZoneiInerte(sql, i);
        if (z >= 0) {
            r.text += QStringView(sql).mid(i, z - i);
            i = z;
        } else if (sql[i] == QLatin1Char(':') && i + 1 < n && EsteCaracterDeNume(sql[i + 1])) {
            int j = i + 1;
            while (j < n && EsteCaracterDeNume(sql[j]))
                ++j;
            // Names are uppercased, so :id and :ID name the same parameter.
            r.parametri.append(sql.mid(i + 1, j - i - 1).toUpper());
            r.text += QLatin1Char('?');
            i = j;
        } else {
            r.text += sql[i];
            ++i;
        }
    }
    return r;
}

namespace {

// The value set for one unique parameter. tip says which field holds it. Nesetat lasts until a
// SetParam call, and running with it throws. text holds the already folded UTF-8 bytes.
struct TValoare {
    enum Tip { Nesetat, Null, Text, Int, Float } tip = Nesetat;
    QByteArray text;
    qint64 i = 0;
    double d = 0;
};

} // namespace

namespace {
// A process-wide hook, null by default. When it is set, Open and ExecSQL hand it the SQL and the
// values just before running.
TObservatorInstructiuni g_observator = nullptr;
void Observa(const QString &sql, const std::shared_ptr<const TParsare> &parsare, const QVector<TValoare> &valori);
} // namespace

// valori is indexed like parsare->unice. instr and rs belong to the query from Open until Close,
// and rs exists only on the cursor path.
struct TQuery::Impl {
    QString sql;
    std::shared_ptr<const TParsare> parsare;
    QVector<TValoare> valori;
    TInstructiunePregatita *instr = nullptr; // while open
    fb::IResultSet *rs = nullptr;
    // Set by Open on both paths, the cursor one and the execute one, and cleared only by Close.
    bool deschis = false;
    // Starts true, so Next relies on primulCitit to still fetch the first row after Open.
    bool eof = true;
    bool areRand = false;
    int randuri = 0;
    fb::IAttachment *att = nullptr; // while open, for reading blobs
    TBazaDeDate::Impl *db = nullptr;
    fb::ITransaction *tra = nullptr;
    bool primulCitit = false; // the first row was fetched after Open
    TInstructiunePregatita *ultima = nullptr; // valid while epoca matches the cache's
    quint64 epoca = 0;
};

// Keeps references to the connection and the transaction, so both must outlive the query.
TQuery::TQuery(TBazaDeDate &db, TTranzactie &tr) : m_db(db), m_tr(tr), m_impl(std::make_unique<Impl>()) {}

// Close hands the statement back to the cache and takes the query out of the transaction's open
// set.
TQuery::~TQuery()
{
    Close();
}

// Any open run is closed first. The text is parsed again only when it changed or none was set yet.
void TQuery::SetSQL(const QString &sql)
{
    Close();
    if (!m_impl->parsare || m_impl->sql != sql) {
        m_impl->sql = sql;
        m_impl->parsare = m_db.impl()->Parseaza(sql);
        m_impl->valori.resize(m_impl->parsare->unice.size());
    }
    // Even for the same text every value goes back to Nesetat, so each run must set all of its
    // parameters again.
    for (TValoare &v : m_impl->valori)
        v.tip = TValoare::Nesetat;
}

const QString &TQuery::SQL() const
{
    return m_impl->sql;
}

// Empty before the first SetSQL.
QStringList TQuery::ParamNames() const
{
    return m_impl->parsare ? m_impl->parsare->unice : QStringList();
}

namespace {

// Tries the name as given, then uppercased, so "id" finds "ID". It throws when no SQL is set or
// the text has no such parameter. Returns a reference into valori.
TValoare &ValoareDupaNume(TQuery::Impl *q, const QString &nume)
{
    if (!q->parsare)
        throw EZel(QStringLiteral("Parametrul %1 cerut inainte de textul SQL").arg(nume));
    auto it = q->parsare->dupaNume.constFind(nume);
    if (it == q->parsare->dupaNume.constEnd())
        it = q->parsare->dupaNume.constFind(nume.toUpper());
    if (it == q->parsare->dupaNume.constEnd())
        throw EZel(QStringLiteral("Parametrul :%1 nu exista in\n%2").arg(nume, q->sql));
    return q->valori[it.value()];
}

} // namespace

// The byte limit applies after folding to UTF-8. For example, 20000 characters of two bytes each
// make 40000 bytes and are refused.
void TQuery::SetParamText(const QString &nume, const QString &valoare)
{
    TValoare &v = ValoareDupaNume(m_impl.get(), nume);
    try {
        v.text = Utf8Pliat(valoare);
    } catch (const EZel &e) {
        throw EZel(QStringLiteral("Parametrul :%1: %2").arg(nume, e.Mesaj()));
    }
    if (v.text.size() > LungimeMaximaText)
        throw EZel(QStringLiteral("Parametrul :%1: textul are %2 octeti, cel mult %3 sunt permisi")
                       .arg(nume).arg(v.text.size()).arg(LungimeMaximaText));
    v.tip = TValoare::Text;
}

void TQuery::SetParamInt(const QString &nume, qint64 valoare)
{
    TValoare &v = ValoareDupaNume(m_impl.get(), nume);
    v.i = valoare;
    v.tip = TValoare::Int;
}

void TQuery::SetParamFloat(const QString &nume, double valoare)
{
    TValoare &v = ValoareDupaNume(m_impl.get(), nume);
    v.d = valoare;
    v.tip = TValoare::Float;
}

void TQuery::SetParamNull(const QString &nume)
{
    ValoareDupaNume(m_impl.get(), nume).tip = TValoare::Null;
}

// Invalid or null variants become NULL. Integer kinds become Int, with bool as 1 or 0. Double and
// float become Float. Every other kind, dates included, is sent as its toString text.
void TQuery::SetParam(const QString &nume, const QVariant &valoare)
{
    if (!valoare.isValid() || valoare.isNull()) {
        SetParamNull(nume);
        return;
    }
    switch (valoare.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        SetParamInt(nume, valoare.toLongLong());
        break;
    case QMetaType::Bool:
        SetParamInt(nume, valoare.toBool() ? 1 : 0);
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        SetParamFloat(nume, valoare.toDouble());
        break;
    default:
        SetParamText(nume, valoare.toString());
        break;
    }
}

namespace {

// Fills the input message from the values; rebuilds its layout only when the kinds of
// the values change, so a statement run again and again costs no metadata work.
void PregatesteIntrarea(TInstructiunePregatita *p, const QVector<TValoare> &valori, const QString &sql)
{
    const TParsare &ps = *p->parsare;
    const int n = static_cast<int>(ps.parametri.size());
    // A statement with no '?' keeps its input message as prepared.
    if (n == 0)
        return;
    // Derives a slot's form from the kind of its value and the form the engine described at
    // prepare time. Nesetat throws here, before any engine work.
    auto formaSlotului = [&](int i) {
        const TValoare &v = valori[ps.indexUnic[i]];
        const TFormaSlot &o = p->formeOriginale[i];
        TFormaSlot f;
        switch (v.tip) {
        case TValoare::Nesetat:
            throw EZel(QStringLiteral("Parametrul :%1 nu are valoare\nSQL: %2").arg(ps.parametri[i], sql));
        case TValoare::Null:
            f = o;
            // NULL keeps the engine's form, except for the NULL, BLOB and ARRAY types, which take
            // a VARCHAR(8) UTF-8 form.
            if (f.tip == SQL_NULL || f.tip == SQL_BLOB || f.tip == SQL_ARRAY)
                f = TFormaSlot{SQL_VARYING, 8, CharsetUtf8, 0, 0};
            break;
        case TValoare::Text: {
            f.tip = SQL_VARYING;
            f.charset = CharsetUtf8;
            const unsigned nevoie = static_cast<unsigned>(v.text.size());
            // Example: 5 bytes in a VARCHAR(10) slot keep length 10. 100 bytes in an INTEGER slot
            // start at 64 and double to 128. Rounding up to powers of two lets lengths 65 to 128
            // share one form, so small changes in length do not rebuild the layout.
            unsigned l = EsteText(o.tip) ? o.lungime : 64;
            if (nevoie > l) {
                l = 64;
                while (l < nevoie)
                    l *= 2;
                if (l > static_cast<unsigned>(LungimeMaximaText))
                    l = LungimeMaximaText;
            }
            f.lungime = l;
            break;
        }
        case TValoare::Int:
            f = TFormaSlot{SQL_INT64, 8, 0, 0, 0};
            break;
        case TValoare::Float:
            f = TFormaSlot{SQL_DOUBLE, 8, 0, 0, 0};
            break;
        }
        return f;
    };
    // The layout of the last run is kept; it is rebuilt only when a slot's form differs.
    bool laFel = p->inMeta != nullptr && p->formeCurente.size() == n;
    for (int i = 0; laFel && i < n; ++i)
        laFel = formaSlotului(i) == p->formeCurente[i];
    if (!laFel) {
        QVector<TFormaSlot> forme(n);
        for (int i = 0; i < n; ++i)
            forme[i] = formaSlotului(i);
        try {
            // The builder starts from the engine's original message, and every slot is
            // overwritten.
            fb::IMetadataBuilder *b = p->inOriginal->getBuilder(&St());
            try {
                for (int i = 0; i < n; ++i) {
                    const TFormaSlot &f = forme[i];
                    const unsigned u = static_cast<unsigned>(i);
                    // Setting the low bit marks the slot nullable in the engine's type codes, so
                    // the engine reads the null indicator written below.
                    b->setType(&St(), u, f.tip | 1u);
                    b->setSubType(&St(), u, f.subtip);
                    b->setLength(&St(), u, f.lungime);
                    b->setCharSet(&St(), u, f.charset);
                    b->setScale(&St(), u, f.scala);
                }
                // The old layout is released only after the new one is built. If building fails,
                // inMeta and formeCurente both still describe the previous layout.
                fb::IMessageMetadata *m = b->getMetadata(&St());
                b->release();
                if (p->inMeta)
                    p->inMeta->release();
                p->inMeta = m;
            } catch (...) {
                b->release();
                throw;
            }
            // Offsets and the buffer size come from the new metadata, and the buffer starts
            // zeroed.
            p->formeCurente = forme;
            p->offsetIn.resize(n);
            p->offsetNullIn.resize(n);
            for (int i = 0; i < n; ++i) {
                p->offsetIn[i] = p->inMeta->getOffset(&St(), static_cast<unsigned>(i));
                p->offsetNullIn[i] = p->inMeta->getNullOffset(&St(), static_cast<unsigned>(i));
            }
            p->inBuf.resize(static_cast<int>(p->inMeta->getMessageLength(&St())));
            p->inBuf.fill('\0');
        } catch (const fb::FbException &e) {
            AruncaMotor(e, sql);
        }
    }
    // Every slot is written on every run. The indicator is -1 for NULL and 0 otherwise. A NULL
    // slot's data bytes are left as they were.
    char *buf = p->inBuf.data();
    for (int i = 0; i < n; ++i) {
        const TValoare &v = valori[ps.indexUnic[i]];
        char *d = buf + p->offsetIn[i];
        short nul = v.tip == TValoare::Null ? -1 : 0;
        std::memcpy(buf + p->offsetNullIn[i], &nul, sizeof nul);
        switch (v.tip) {
        case TValoare::Text: {
            // The 2-byte length prefix is enough, because SetParamText caps text at 32765 bytes
            // and the slot length is at least the text size.
            const unsigned short l = static_cast<unsigned short>(v.text.size());
            std::memcpy(d, &l, sizeof l);
            std::memcpy(d + sizeof l, v.text.constData(), l);
            break;
        }
        case TValoare::Int: {
            const ISC_INT64 x = v.i;
            std::memcpy(d, &x, sizeof x);
            break;
        }
        case TValoare::Float:
            std::memcpy(d, &v.d, sizeof v.d);
            break;
        default:
            break;
        }
    }
}

// Statements that give their rows through a cursor; the others run with execute.
bool AreCursor(const TInstructiunePregatita *p)
{
    return p->tipInstructiune == isc_info_sql_stmt_select || p->tipInstructiune == isc_info_sql_stmt_select_for_upd;
}

// What Open and ExecSQL check before running: SQL text set, transaction active.
void VerificaRularea(const TQuery::Impl *q, const TTranzactie &tr)
{
    if (!q->parsare)
        throw EZel(QStringLiteral("Interogarea nu are text SQL"));
    if (!tr.InTransaction())
        throw EZel(QStringLiteral("Tranzactia nu este activa\nSQL: %1").arg(q->sql));
}

} // namespace

// The connection, the attachment and the transaction are recorded so that blob columns can be read
// later. The cursor path fetches the first row at once, so Eof right after Open tells whether
// there are rows.
void TQuery::Open()
{
    Close();
    VerificaRularea(m_impl.get(), m_tr);
    fb::ITransaction *tra = m_tr.impl()->tra;
    TInstructiunePregatita *p = Ia(m_db.impl(), tra, m_impl->sql, m_impl->parsare, m_impl->ultima, m_impl->epoca);
    m_impl->att = m_db.impl()->att;
    m_impl->db = m_db.impl();
    m_impl->tra = tra;
    // Close hands the statement back once it is ours; otherwise it is handed back here.
    auto elibereaza = [&] {
        const bool alInterogarii = m_impl->instr == p;
        Close();
        if (!alInterogarii)
            Restituie(m_db.impl(), p);
    };
    try {
        PregatesteIntrarea(p, m_impl->valori, m_impl->sql);
        if (g_observator)
            Observa(m_impl->sql, m_impl->parsare, m_impl->valori);
        // A selectable block or procedure may write; any statement run counts as a possible change.
        m_db.impl()->generatie = GeneratieNoua();
        if (AreCursor(p)) {
            m_impl->rs = p->stmt->openCursor(&St(), tra, p->inMeta, p->inBuf.data(), p->outMeta, 0);
            m_impl->instr = p;
            m_impl->deschis = true;
            m_impl->primulCitit = false;
            // Close takes the query back out of this set.
            m_tr.impl()->deschise.insert(this);
            Next();
        } else {
            // EXECUTE PROCEDURE, ... RETURNING: at most one row, given by execute itself.
            p->stmt->execute(&St(), tra, p->inMeta, p->inBuf.data(), p->outMeta, p->outBuf.data());
            if (p->ddl)
                m_tr.impl()->ddl = true;
            m_impl->instr = p;
            m_impl->deschis = true;
            // A statement with no output columns has no row to read, so it is at its end at once.
            m_impl->eof = p->coloane.isEmpty();
            m_impl->areRand = !m_impl->eof;
            m_tr.impl()->deschise.insert(this);
        }
    } catch (const fb::FbException &e) {
        // Eroare runs before the clean-up, so a lost connection is already marked when Close
        // chooses between closing and only releasing the cursor.
        EZelMotor m = m_db.impl()->Eroare(e, m_impl->sql);
        elibereaza();
        throw m;
    } catch (...) {
        elibereaza();
        throw;
    }
}

// Runs the statement without keeping anything open afterwards. The guard hands the statement back
// on every exit, including a throw while filling the input.
void TQuery::ExecSQL()
{
    Close();
    VerificaRularea(m_impl.get(), m_tr);
    fb::ITransaction *tra = m_tr.impl()->tra;
    TInstructiunePregatita *p = Ia(m_db.impl(), tra, m_impl->sql, m_impl->parsare, m_impl->ultima, m_impl->epoca);
    struct Garda {
        TBazaDeDate::Impl *db;
        TInstructiunePregatita *p;
        ~Garda() { Restituie(db, p); }
    } garda{m_db.impl(), p};
    PregatesteIntrarea(p, m_impl->valori, m_impl->sql);
    if (g_observator)
        Observa(m_impl->sql, m_impl->parsare, m_impl->valori);
    m_db.impl()->generatie = GeneratieNoua();
    try {
        if (AreCursor(p)) {
            fb::IResultSet *rs = p->stmt->openCursor(&St(), tra, p->inMeta, p->inBuf.data(), p->outMeta, 0);
            // Rows of a select are not fetched, and RowsAffected reports 0 for it.
            rs->close(&St());
            m_impl->randuri = 0;
        } else {
            p->stmt->execute(&St(), tra, p->inMeta, p->inBuf.data(), p->outMeta, p->outBuf.data());
            if (p->ddl)
                m_tr.impl()->ddl = true;
            // The engine's count of records changed by the statement.
            m_impl->randuri = static_cast<int>(p->stmt->getAffectedRecords(&St()));
        }
    } catch (const fb::FbException &e) {
        m_db.impl()->Arunca(e, m_impl->sql);
    }
}

// Set only by ExecSQL. Open leaves the value of the previous ExecSQL in place, and before any
// ExecSQL it is 0.
int TQuery::RowsAffected() const
{
    return m_impl->randuri;
}

// It throws when the query is not open. Without a cursor, the execute path's single row simply
// ends. Each fetch overwrites the statement's output buffer, so the column readers always see the
// latest row.
void TQuery::Next()
{
    if (!m_impl->deschis)
        throw EZel(QStringLiteral("Interogarea nu este deschisa"));
    if (!m_impl->rs) {
        m_impl->eof = true;
        m_impl->areRand = false;
        return;
    }
    // Past the end the cursor is not asked again.
    if (m_impl->eof && m_impl->primulCitit)
        return;
    m_impl->primulCitit = true;
    try {
        const int r = m_impl->rs->fetchNext(&St(), m_impl->instr->outBuf.data());
        // Any result other than a row, such as no more data, ends the rows.
        m_impl->eof = r != fb::IStatus::RESULT_OK;
        m_impl->areRand = !m_impl->eof;
    } catch (const fb::FbException &e) {
        // The end is marked before throwing, so Eof is true after a failed fetch.
        m_impl->eof = true;
        m_impl->areRand = false;
        m_db.impl()->Arunca(e, m_impl->sql);
    }
}

bool TQuery::Eof() const
{
    // A closed query counts as being at its end.
    return !m_impl->deschis || m_impl->eof;
}

bool TQuery::Active() const
{
    return m_impl->deschis;
}

// Can be called any number of times, and with nothing open it only resets the end flags. On a lost
// attachment the cursor is only released and nothing is sent. When close fails, the object is
// still released.
void TQuery::Close()
{
    if (m_impl->rs) {
        try {
            if (m_db.impl()->pierduta)
                m_impl->rs->release();
            else
                m_impl->rs->close(&St());
        } catch (const fb::FbException &) {
            m_impl->rs->release();
        }
        m_impl->rs = nullptr;
    }
    if (m_impl->instr) {
        Restituie(m_db.impl(), m_impl->instr);
        m_impl->instr = nullptr;
    }
    if (m_impl->deschis)
        m_tr.impl()->deschise.remove(this);
    m_impl->deschis = false;
    m_impl->eof = true;
    m_impl->areRand = false;
}

namespace {

// Looks up an exact match first, then compares names without regard to case one by one.
// obligatoriu decides between returning nullptr and throwing, both when the query is not open and
// when the column is missing.
const TColoana *GasesteColoana(const TQuery::Impl *q, const QString &coloana, bool obligatoriu)
{
    if (!q->instr) {
        if (!obligatoriu)
            return nullptr;
        throw EZel(QStringLiteral("Interogarea nu este deschisa (coloana %1)").arg(coloana));
    }
    const TInstructiunePregatita *p = q->instr;
    auto it = p->dupaNume.constFind(coloana);
    if (it == p->dupaNume.constEnd()) {
        for (int i = 0; i < p->coloane.size(); ++i) {
            if (p->coloane[i].nume.compare(coloana, Qt::CaseInsensitive) == 0)
                return &p->coloane[i];
        }
        if (!obligatoriu)
            return nullptr;
        throw EZel(QStringLiteral("Coloana %1 nu exista in rezultatul\n%2").arg(coloana, q->sql));
    }
    return &p->coloane[it.value()];
}

// Throws before Open, past the last row, and after an execute that gave no row.
const char *RandCurent(const TQuery::Impl *q, const QString &coloana)
{
    if (!q->areRand)
        throw EZel(QStringLiteral("Nu exista un rand curent pentru coloana %1\nSQL: %2").arg(coloana, q->sql));
    return q->instr->outBuf.constData();
}

// The 2-byte null indicator at offsetNull, where any nonzero value means NULL.
bool EsteNul(const char *buf, const TColoana &c)
{
    short n;
    std::memcpy(&n, buf + c.offsetNull, sizeof n);
    return n != 0;
}

// OCTETS data is read as Latin-1, one character per byte. Every other charset is decoded as UTF-8.
QString DinOcteti(const char *d, int l, unsigned charset)
{
    if (charset == CharsetOctets)
        return QString::fromLatin1(d, l);
    return QString::fromUtf8(d, l);
}

// The value of a column of one of the engine's integer types (before its scale is applied).
bool CitesteIntreg(const char *d, unsigned tip, qint64 &v)
{
    switch (tip) {
    case SQL_SHORT: {
        short x;
        std::memcpy(&x, d, sizeof x);
        v = x;
        return true;
    }
    case SQL_LONG: {
        ISC_LONG x;
        std::memcpy(&x, d, sizeof x);
        v = x;
        return true;
    }
    case SQL_INT64: {
        ISC_INT64 x;
        std::memcpy(&x, d, sizeof x);
        v = x;
        return true;
    }
    default:
        return false;
    }
}

// Drops the decimals by integer division, cutting toward zero. For example, 12345 with scale -2
// gives 123, and -12399 gives -123. A scale of zero or more returns v unchanged.
qint64 IntregScalat(qint64 v, int scala)
{
    while (scala < 0) {
        v /= 10;
        ++scala;
    }
    return v;
}

// Builds exact decimal text without going through a double. Example: v=-5 with scale -2 turns
// digits "5" into "005", then "0.05", then "-0.05". The magnitude is taken as unsigned, so the
// minimum qint64 gets its digits too.
QString TextScalat(qint64 v, int scala)
{
    if (scala >= 0)
        return QString::number(v);
    const bool negativ = v < 0;
    QString cifre = QString::number(negativ ? -static_cast<quint64>(v) : static_cast<quint64>(v));
    const int z = -scala;
    while (cifre.size() <= z)
        cifre.prepend(QLatin1Char('0'));
    cifre.insert(cifre.size() - z, QLatin1Char('.'));
    return negativ ? QLatin1Char('-') + cifre : cifre;
}

// Reads the whole blob in 16 KiB pieces through the attachment and transaction recorded at Open.
// RESULT_SEGMENT marks part of a segment, so reading goes on, and any other result ends it.
// Subtype 1 is decoded as UTF-8 and the other subtypes as Latin-1.
QString CitesteBlob(const TQuery::Impl *q, const char *d, const TColoana &c)
{
    ISC_QUAD id;
    std::memcpy(&id, d, sizeof id);
    QByteArray tot;
    try {
        fb::IBlob *blob = q->att->openBlob(&St(), q->tra, &id, 0, nullptr);
        char buf[16384];
        for (;;) {
            unsigned l = 0;
            const int r = blob->getSegment(&St(), sizeof buf, buf, &l);
            if (r == fb::IStatus::RESULT_OK || r == fb::IStatus::RESULT_SEGMENT)
                tot.append(buf, static_cast<int>(l));
            else
                break;
        }
        blob->close(&St());
    } catch (const fb::FbException &e) {
        q->db->Arunca(e, q->sql);
    }
    return c.subtip == 1 ? QString::fromUtf8(tot) : QString::fromLatin1(tot);
}

// Decodes one column of the current row. NULL gives an invalid QVariant.
QVariant Valoare(const TQuery::Impl *q, const QString &coloana, const TColoana &c)
{
    const char *buf = RandCurent(q, coloana);
    if (EsteNul(buf, c))
        return QVariant();
    const char *d = buf + c.offset;
    if (qint64 v; CitesteIntreg(d, c.tip, v))
        return c.scala == 0 ? QVariant(v) : QVariant(static_cast<double>(v) / std::pow(10.0, -c.scala));
    switch (c.tip) {
    case SQL_VARYING: {
        unsigned short l;
        std::memcpy(&l, d, sizeof l);
        return DinOcteti(d + sizeof l, l, c.charset);
    }
    case SQL_TEXT: {
        QString s = DinOcteti(d, static_cast<int>(c.lungime), c.charset);
        int n = static_cast<int>(s.size());
        // CHAR values come padded with spaces to their declared length, and the trailing ones are
        // removed.
        while (n > 0 && s[n - 1] == QLatin1Char(' '))
            --n;
        s.truncate(n);
        return s;
    }
    case SQL_FLOAT: {
        float v;
        std::memcpy(&v, d, sizeof v);
        return static_cast<double>(v);
    }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        double v;
        std::memcpy(&v, d, sizeof v);
        return v;
    }
    case SQL_BOOLEAN:
        return *reinterpret_cast<const unsigned char *>(d) != 0;
    case SQL_TYPE_DATE: {
        ISC_DATE v;
        std::memcpy(&v, d, sizeof v);
        unsigned y, m, z;
        M().util->decodeDate(v, &y, &m, &z);
        return QDate(static_cast<int>(y), static_cast<int>(m), static_cast<int>(z));
    }
    case SQL_TYPE_TIME: {
        ISC_TIME v;
        std::memcpy(&v, d, sizeof v);
        unsigned h, mi, s, f;
        M().util->decodeTime(v, &h, &mi, &s, &f);
        // Time fractions come in ten-thousandths of a second, and dividing by 10 gives
        // milliseconds.
        return QTime(static_cast<int>(h), static_cast<int>(mi), static_cast<int>(s), static_cast<int>(f / 10));
    }
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP v;
        std::memcpy(&v, d, sizeof v);
        unsigned y, m, z, h, mi, s, f;
        M().util->decodeDate(v.timestamp_date, &y, &m, &z);
        M().util->decodeTime(v.timestamp_time, &h, &mi, &s, &f);
        return QDateTime(QDate(static_cast<int>(y), static_cast<int>(m), static_cast<int>(z)),
                         QTime(static_cast<int>(h), static_cast<int>(mi), static_cast<int>(s), static_cast<int>(f / 10)));
    }
    case SQL_BLOB:
        return CitesteBlob(q, d, c);
    default:
        // Types not handled above throw with the engine's type code.
        throw EZel(QStringLiteral("Coloana %1 are un tip de date necunoscut (%2)").arg(coloana).arg(c.tip));
    }
}

} // namespace

// Needs no current row, and returns false when the query is not open.
bool TQuery::HasField(const QString &coloana) const
{
    return GasesteColoana(m_impl.get(), coloana, false) != nullptr;
}

bool TQuery::IsNull(const QString &coloana) const
{
    const TColoana &c = *GasesteColoana(m_impl.get(), coloana, true);
    return EsteNul(RandCurent(m_impl.get(), coloana), c);
}

// NULL gives a null QString. Integer types give exact decimal text, booleans give True or False,
// and floating values give 15 significant digits. Dates and times come in ISO form. CHAR and blob
// columns go through Valoare.
QString TQuery::AsText(const QString &coloana) const
{
    const TColoana &c = *GasesteColoana(m_impl.get(), coloana, true);
    const char *buf = RandCurent(m_impl.get(), coloana);
    if (EsteNul(buf, c))
        return QString();
    const char *d = buf + c.offset;
    if (qint64 v; CitesteIntreg(d, c.tip, v))
        return TextScalat(v, c.scala);
    switch (c.tip) {
    case SQL_VARYING: {
        unsigned short l;
        std::memcpy(&l, d, sizeof l);
        return DinOcteti(d + sizeof l, l, c.charset);
    }
    case SQL_BOOLEAN:
        return *reinterpret_cast<const unsigned char *>(d) ? QStringLiteral("True") : QStringLiteral("False");
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return QString::number(Valoare(m_impl.get(), coloana, c).toDouble(), 'g', 15);
    case SQL_TYPE_DATE:
        return Valoare(m_impl.get(), coloana, c).toDate().toString(Qt::ISODate);
    case SQL_TYPE_TIME:
        return Valoare(m_impl.get(), coloana, c).toTime().toString(Qt::ISODateWithMs);
    case SQL_TIMESTAMP:
        return Valoare(m_impl.get(), coloana, c).toDateTime().toString(Qt::ISODateWithMs);
    default:
        return Valoare(m_impl.get(), coloana, c).toString();
    }
}

// NULL gives 0. Scaled integers are cut toward zero, and floating values are rounded: 2.5 gives 3.
// Text is parsed after trimming. Kinds that are not numeric, such as dates, reach the text parse
// and throw there.
qint64 TQuery::AsInt(const QString &coloana) const
{
    const TColoana &c = *GasesteColoana(m_impl.get(), coloana, true);
    const char *buf = RandCurent(m_impl.get(), coloana);
    if (EsteNul(buf, c))
        return 0;
    const char *d = buf + c.offset;
    if (qint64 v; CitesteIntreg(d, c.tip, v))
        return IntregScalat(v, c.scala);
    switch (c.tip) {
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return qRound64(Valoare(m_impl.get(), coloana, c).toDouble());
    case SQL_BOOLEAN:
        return *reinterpret_cast<const unsigned char *>(d) ? 1 : 0;
    default: {
        const QString t = AsText(coloana).trimmed();
        bool ok = false;
        const qint64 v = t.toLongLong(&ok);
        if (!ok)
            throw EZel(QStringLiteral("Valoarea \"%1\" a coloanei %2 nu este un numar intreg").arg(t, coloana));
        return v;
    }
    }
}

// NULL gives 0. Text columns are parsed after trimming and throw when the text is not a number.
// Every other kind goes through Valoare.
double TQuery::AsFloat(const QString &coloana) const
{
    const TColoana &c = *GasesteColoana(m_impl.get(), coloana, true);
    const char *buf = RandCurent(m_impl.get(), coloana);
    if (EsteNul(buf, c))
        return 0;
    if (EsteText(c.tip)) {
        const QString t = AsText(coloana).trimmed();
        bool ok = false;
        const double v = t.toDouble(&ok);
        if (!ok)
            throw EZel(QStringLiteral("Valoarea \"%1\" a coloanei %2 nu este un numar").arg(t, coloana));
        return v;
    }
    return Valoare(m_impl.get(), coloana, c).toDouble();
}

QVariant TQuery::AsVariant(const QString &coloana) const
{
    const TColoana &c = *GasesteColoana(m_impl.get(), coloana, true);
    return Valoare(m_impl.get(), coloana, c);
}

// Names come in the order of the result's columns, and the list is empty when the query is not
// open.
QStringList TQuery::FieldNames() const
{
    QStringList r;
    if (m_impl->instr) {
        for (const TColoana &c : m_impl->instr->coloane)
            r.append(c.nume);
    }
    return r;
}

// Passing nullptr turns the hook off.
void SeteazaObservatorInstructiuni(TObservatorInstructiuni observator)
{
    g_observator = observator;
}

namespace {
// Pairs each unique name with the value at the same index, up to the shorter of the two lists.
// Unset and NULL values both appear as an invalid QVariant.
void Observa(const QString &sql, const std::shared_ptr<const TParsare> &parsare, const QVector<TValoare> &valori)
{
    QList<QPair<QString, QVariant>> parametri;
    for (qsizetype i = 0; i < valori.size() && i < parsare->unice.size(); ++i) {
        const TValoare &v = valori.at(i);
        QVariant x;
        if (v.tip == TValoare::Text)
            x = QString::fromUtf8(v.text);
        else if (v.tip == TValoare::Int)
            x = v.i;
        else if (v.tip == TValoare::Float)
            x = v.d;
        parametri.append({parsare->unice.at(i), x});
    }
    g_observator(sql, parametri);
}
} // namespace
