#pragma once
// What the connection, the prepared statements, the transaction and the query share.
// Private to the db library.

#include "db/Baza.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <firebird/Interface.h>

#include <memory>

namespace fb = Firebird;

namespace lxdb {

constexpr unsigned CharsetOctets = 1;
constexpr unsigned CharsetUtf8 = 4;
// Largest VARCHAR the engine takes in a message.
constexpr int LungimeMaximaText = 32765;
// Beyond this many cached statements the unused ones are dropped, so SQL texts built
// with changing names cannot grow the cache without end.
constexpr int InstructiuniMaxime = 400;

// The engine is loaded once per process and stays until the process ends.
struct Motor {
    fb::IMaster *master = nullptr;
    fb::IProvider *provider = nullptr;
    fb::IUtil *util = nullptr;
    fb::IStatus *status = nullptr;
};
Motor &M();
// One status object serves every call: only the user-interface thread reaches the engine.
fb::ThrowStatusWrapper &St();

QString TextulErorii(const fb::FbException &e);
QList<qint64> CodurileErorii(const fb::FbException &e);
// The engine's failure as the program reports it (a lost connection in plain words).
EZelMotor EroareMotor(const fb::FbException &e, const QString &sql = QString());
[[noreturn]] void AruncaMotor(const fb::FbException &e, const QString &sql = QString());
// The text folded to the code page, as the UTF-8 the connection speaks.
QByteArray Utf8Pliat(const QString &text);

// Change counters are drawn from one sequence for every connection of the process, so a
// value seen on one connection never turns up again on another.
quint64 GeneratieNoua();

// One past the end of the quoted text ('...' literal or "..." identifier, a doubled quote
// staying inside) or comment (-- to the end of the line, /* ... */) that starts at i, or
// -1 when none starts there. Neither parameters nor statement ends are looked for inside.
int SfarsitulZoneiInerte(const QString &s, int i);

inline bool EsteText(unsigned tip)
{
    return tip == SQL_TEXT || tip == SQL_VARYING;
}

struct TParsare {
    QString textMotor;              // "?" in place of each parameter, folded, as UTF-8 below
    QByteArray utf8;
    QStringList parametri;          // name of each "?"
    QStringList unice;              // each name once
    QVector<int> indexUnic;         // for each "?", its index in unice
    QHash<QString, int> dupaNume;   // name -> index in unice
};

struct TColoana {
    QString nume;
    unsigned tip = 0;
    unsigned lungime = 0;
    unsigned offset = 0;
    unsigned offsetNull = 0;
    int scala = 0;
    unsigned charset = 0;
    int subtip = 0;
};

// The form in which one parameter slot is handed to the engine.
struct TFormaSlot {
    unsigned tip = 0;
    unsigned lungime = 0;
    unsigned charset = 0;
    int scala = 0;
    int subtip = 0;
    bool operator==(const TFormaSlot &o) const
    {
        return tip == o.tip && lungime == o.lungime && charset == o.charset && scala == o.scala && subtip == o.subtip;
    }
};

} // namespace lxdb

struct TInstructiunePregatita {
    QString sql;
    std::shared_ptr<const lxdb::TParsare> parsare;
    fb::IStatement *stmt = nullptr;
    unsigned tipInstructiune = 0;
    bool ddl = false;
    bool inUz = false;

    fb::IMessageMetadata *inOriginal = nullptr;
    QVector<lxdb::TFormaSlot> formeOriginale;
    fb::IMessageMetadata *inMeta = nullptr;   // built for the current value kinds
    QVector<lxdb::TFormaSlot> formeCurente;
    QVector<unsigned> offsetIn, offsetNullIn;
    QByteArray inBuf;

    fb::IMessageMetadata *outMeta = nullptr;
    QVector<lxdb::TColoana> coloane;
    QHash<QString, int> dupaNume;
    QByteArray outBuf;


    ~TInstructiunePregatita();
};

struct TBazaDeDate::Impl {
    fb::IAttachment *att = nullptr;
    bool laServer = false; // attached over the network
    // The engine answered that this attachment is gone (see Pierduta). Nothing more is
    // sent on it: closing a cursor, rolling back, detaching only let go of the client's
    // objects, and the next transaction attaches again.
    bool pierduta = false;
    QHash<QString, std::shared_ptr<const lxdb::TParsare>> parsari;
    QHash<QString, QVector<TInstructiunePregatita *>> cache;
    int numarInCache = 0;
    int pregatite = 0;
    quint64 epocaCache = 0; // moves whenever cached statements are freed
    quint64 generatie = lxdb::GeneratieNoua();
    QList<TTranzactie *> tranzactii;

    std::shared_ptr<const lxdb::TParsare> Parseaza(const QString &sql);
    // Looks at every failure of an engine call on this attachment. When it says the
    // connection is gone, the attachment is marked lost and, over the network, the client's
    // own side of the socket is cut at once (fb_cancel_abort). A server that dropped the
    // attachment may keep the socket open and never answer again, or answer the next call
    // with what it had queued for an earlier one ("Cursor is not open"): a cursor close, a
    // roll back or a detach sent after that would wait for ever or report the wrong thing.
    // Returns the failure as the program reports it.
    EZelMotor Eroare(const fb::FbException &e, const QString &sql = QString());
    [[noreturn]] void Arunca(const fb::FbException &e, const QString &sql = QString());
    void Elibereaza(bool chiarDacaInUz);
};

struct TTranzactie::Impl {
    fb::ITransaction *tra = nullptr;
    QSet<TQuery *> deschise;
    bool ddl = false;
};

namespace lxdb {

// Takes a free prepared statement for the text, preparing one when none is free. The
// query remembers the last one it used, which saves the cache lookup when it runs the
// same text again.
TInstructiunePregatita *Ia(TBazaDeDate::Impl *db, fb::ITransaction *tra, const QString &sql,
                           const std::shared_ptr<const TParsare> &parsare, TInstructiunePregatita *&ultima,
                           quint64 &epoca);
// Hands a statement back to the cache (a DDL statement, never kept, is freed).
void Restituie(TBazaDeDate::Impl *db, TInstructiunePregatita *p);

} // namespace lxdb
