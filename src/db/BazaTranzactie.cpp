#include "db/BazaIntern.h"

#include "text/Eroare.h"

using namespace lxdb;

TTranzactie::TTranzactie(TBazaDeDate &db) : m_db(db), m_impl(std::make_unique<Impl>())
{
    m_db.impl()->tranzactii.append(this);
}

TTranzactie::~TTranzactie()
{
    if (InTransaction()) {
        try {
            Rollback();
        } catch (const EZel &) {
        }
    }
    m_db.impl()->tranzactii.removeAll(this);
}

void TTranzactie::StartTransaction()
{
    if (m_impl->tra)
        throw EZel(QStringLiteral("Tranzactia este deja activa"));
    if (!m_db.Connected())
        throw EZel(QStringLiteral("Baza de date nu este deschisa"));
    // An attachment found lost since the last transaction: attach again first.
    if (m_db.impl()->pierduta)
        m_db.Reconecteaza();
    m_db.impl()->generatie = GeneratieNoua();
    // Snapshot, read-write, and no waiting on another connection's locks: a write that
    // meets one fails at once instead of leaving the window frozen until the other
    // workstation commits.
    static const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_concurrency, isc_tpb_nowait};
    auto porneste = [&] {
        m_impl->tra = m_db.impl()->att->startTransaction(&St(), sizeof tpb, tpb);
    };
    try {
        porneste();
    } catch (const fb::FbException &e) {
        m_impl->tra = nullptr;
        EZelMotor eroare = m_db.impl()->Eroare(e);
        if (!EsteLegaturaPierduta(eroare))
            throw eroare;
        // Nothing was done yet in this transaction: attach again and start over once.
        m_db.Reconecteaza();
        try {
            porneste();
        } catch (const fb::FbException &e2) {
            m_impl->tra = nullptr;
            m_db.impl()->Arunca(e2);
        }
    }
    m_impl->ddl = false;
}

namespace {
void InchideDeschise(TTranzactie::Impl *t)
{
    const QList<TQuery *> q = t->deschise.values();
    for (TQuery *x : q)
        x->Close();
    t->deschise.clear();
}
} // namespace

void TTranzactie::Commit()
{
    if (!m_impl->tra)
        throw EZel(QStringLiteral("Tranzactia nu este activa"));
    InchideDeschise(m_impl.get());
    m_db.impl()->generatie = GeneratieNoua();
    try {
        m_impl->tra->commit(&St());
    } catch (const fb::FbException &e) {
        // Still active: the caller rolls it back.
        m_db.impl()->Arunca(e);
    }
    m_impl->tra = nullptr;
    if (m_impl->ddl)
        m_db.GolesteInstructiunile();
    m_impl->ddl = false;
}

void TTranzactie::Rollback()
{
    if (!m_impl->tra)
        throw EZel(QStringLiteral("Tranzactia nu este activa"));
    InchideDeschise(m_impl.get());
    m_db.impl()->generatie = GeneratieNoua();
    fb::ITransaction *t = m_impl->tra;
    m_impl->tra = nullptr;
    // With a lost attachment the engine has already dropped the transaction: nothing is
    // asked of it, only the client's object goes.
    if (m_db.impl()->pierduta) {
        t->release();
    } else {
        try {
            t->rollback(&St());
        } catch (const fb::FbException &e) {
            t->release();
            EZelMotor eroare = m_db.impl()->Eroare(e);
            // The caller's own error (the one that made it roll back) is the one to report.
            if (!EsteLegaturaPierduta(eroare))
                throw eroare;
        }
    }
    if (m_impl->ddl)
        m_db.GolesteInstructiunile();
    m_impl->ddl = false;
}

bool TTranzactie::InTransaction() const
{
    return m_impl->tra != nullptr;
}
