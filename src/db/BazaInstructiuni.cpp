/*
 * Prepares statements with the engine and lends them out from a per-connection cache keyed by SQL
 * text. A caller gets a statement through Ia, which first tries the caller's last one, then any
 * free one for the same text, then prepares a new one; Restituie gives it back. inUz marks a
 * statement that is lent out, so two open queries with one text each get their own statement. DDL
 * statements are prepared fresh each time and deleted when returned.
 */
#include "db/BazaIntern.h"

#include "text/Eroare.h"

// Prepared statements and their cache in the connection.

using namespace lxdb;

// Only stmt->free goes through the throwing status wrapper, so the metadata is released before it.
TInstructiunePregatita::~TInstructiunePregatita()
{
    try {
        if (inMeta)
            inMeta->release();
        if (inOriginal)
            inOriginal->release();
        if (outMeta)
            outMeta->release();
        if (stmt)
            stmt->free(&St());
    } catch (const fb::FbException &) {
        // The attachment may already be gone; nothing to free then.
    }
}

namespace {

TFormaSlot FormaDin(fb::IMessageMetadata *m, unsigned i)
{
    TFormaSlot f;
    // Clearing the low bit drops Firebird's nullable flag from the type code, so nullable and
    // non-nullable columns compare equal.
    f.tip = m->getType(&St(), i) & ~1u;
    f.lungime = m->getLength(&St(), i);
    f.charset = m->getCharSet(&St(), i);
    f.scala = m->getScale(&St(), i);
    f.subtip = m->getSubType(&St(), i);
    return f;
}

TInstructiunePregatita *Pregateste(TBazaDeDate::Impl *db, fb::ITransaction *tra, const QString &sql,
                                   const std::shared_ptr<const TParsare> &parsare)
{
    auto p = std::make_unique<TInstructiunePregatita>();
    p->sql = sql;
    p->parsare = parsare;
    QByteArray text;
    try {
        // Folding to Windows-1250 happens before the engine sees the text; a character outside it
        // fails here, with the SQL added to the message.
        text = Utf8Pliat(parsare->textMotor);
    } catch (const EZel &e) {
        throw EZel(e.Mesaj() + QStringLiteral("\nSQL: ") + sql);
    }
    try {
        p->stmt = db->att->prepare(&St(), tra, static_cast<unsigned>(text.size()), text.constData(), SQL_DIALECT_V6,
                                   fb::IStatement::PREPARE_PREFETCH_METADATA);
        p->tipInstructiune = p->stmt->getType(&St());
        p->ddl = p->tipInstructiune == isc_info_sql_stmt_ddl;
        p->inOriginal = p->stmt->getInputMetadata(&St());
        const unsigned nIn = p->inOriginal->getCount(&St());
        // The engine's count of "?" must match the parser's, since each slot's value is found by
        // position in parametri.
        if (static_cast<int>(nIn) != parsare->parametri.size())
            throw EZel(QStringLiteral("Instructiunea are %1 parametri, textul numeste %2\nSQL: %3")
                           .arg(nIn).arg(parsare->parametri.size()).arg(sql));
        for (unsigned i = 0; i < nIn; ++i)
            p->formeOriginale.append(FormaDin(p->inOriginal, i));
        p->outMeta = p->stmt->getOutputMetadata(&St());
        const unsigned nOut = p->outMeta->getCount(&St());
        for (unsigned i = 0; i < nOut; ++i) {
            TColoana c;
            c.nume = QString::fromUtf8(p->outMeta->getAlias(&St(), i));
            if (c.nume.isEmpty())
                c.nume = QString::fromUtf8(p->outMeta->getField(&St(), i));
            c.tip = p->outMeta->getType(&St(), i) & ~1u;
            c.lungime = p->outMeta->getLength(&St(), i);
            c.offset = p->outMeta->getOffset(&St(), i);
            c.offsetNull = p->outMeta->getNullOffset(&St(), i);
            c.scala = p->outMeta->getScale(&St(), i);
            c.charset = p->outMeta->getCharSet(&St(), i);
            c.subtip = p->outMeta->getSubType(&St(), i);
            // When column names repeat, a lookup by name finds the first; the others stay
            // reachable only by position.
            if (!p->dupaNume.contains(c.nume))
                p->dupaNume.insert(c.nume, static_cast<int>(p->coloane.size()));
            p->coloane.append(c);
        }
        p->outBuf.resize(static_cast<int>(p->outMeta->getMessageLength(&St())));
    } catch (const fb::FbException &e) {
        db->Arunca(e, sql);
    }
    // A statement is counted only after a successful prepare; a throw lets the unique_ptr delete
    // the half-built one.
    ++db->pregatite;
    return p.release();
}

TInstructiunePregatita *IaDinCache(TBazaDeDate::Impl *db, fb::ITransaction *tra, const QString &sql,
                                   const std::shared_ptr<const TParsare> &parsare)
{
    auto it = db->cache.find(sql);
    if (it != db->cache.end()) {
        for (TInstructiunePregatita *p : std::as_const(it.value())) {
            if (!p->inUz) {
                p->inUz = true;
                return p;
            }
        }
    }
    // A full cache drops its free statements first; when every statement is in use, it still grows
    // past InstructiuniMaxime.
    if (db->numarInCache >= InstructiuniMaxime)
        db->Elibereaza(false);
    TInstructiunePregatita *p = Pregateste(db, tra, sql, parsare);
    p->inUz = true;
    if (p->ddl)
        return p; // run once, never kept
    db->cache[sql].append(p);
    ++db->numarInCache;
    return p;
}

} // namespace

namespace lxdb {

TInstructiunePregatita *Ia(TBazaDeDate::Impl *db, fb::ITransaction *tra, const QString &sql,
                           const std::shared_ptr<const TParsare> &parsare, TInstructiunePregatita *&ultima,
                           quint64 &epoca)
{
    // The fast path needs no Elibereaza since the caller's last take (same epoch), a free
    // statement and the same parse object; after Parseaza clears its map the same text gets a new
    // parse object and so takes the cache path.
    if (ultima && epoca == db->epocaCache && !ultima->inUz && ultima->parsare == parsare) {
        ultima->inUz = true;
        return ultima;
    }
    TInstructiunePregatita *p = IaDinCache(db, tra, sql, parsare);
    // DDL is never remembered, because Restituie deletes it.
    ultima = p->ddl ? nullptr : p;
    epoca = db->epocaCache;
    return p;
}

void Restituie(TBazaDeDate::Impl *db, TInstructiunePregatita *p)
{
    // Null is accepted. A DDL statement never entered the cache, so it is deleted here rather than
    // kept.
    if (!p)
        return;
    p->inUz = false;
    if (p->ddl)
        delete p;
    (void)db;
}

} // namespace lxdb
