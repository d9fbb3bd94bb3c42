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
    m_db.impl()->generatie = GeneratieNoua();
    try {
        m_impl->tra = m_db.impl()->att->startTransaction(&St(), 0, nullptr);
    } catch (const fb::FbException &e) {
        m_impl->tra = nullptr;
        AruncaMotor(e);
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
        AruncaMotor(e);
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
    try {
        t->rollback(&St());
    } catch (const fb::FbException &e) {
        t->release();
        AruncaMotor(e);
    }
    if (m_impl->ddl)
        m_db.GolesteInstructiunile();
    m_impl->ddl = false;
}

bool TTranzactie::InTransaction() const
{
    return m_impl->tra != nullptr;
}
