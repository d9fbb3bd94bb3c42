/*
 * Gives each TCheieRegistru a backing store for named integer and text values under a key path: on
 * Windows the current user's registry, otherwise (or when a file is set by RegistrareStocului...
 * by RedirectioneazaStocul) a single JSON file. The constructor picks the backing once, and every
 * later call is forwarded to that Implementare. Both backings match key paths and value names
 * whatever their case and report failures as EZel. The file backing rereads the file on every call
 * and changes it only under a file lock, so several handles and several programs can share it.
 */
#include "settings/Registru.h"

#include "text/Eroare.h"
#include "text/FluxValori.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QLockFile>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#ifdef Q_OS_WIN
#include <iterator>
#include <string>
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace {

// The redirection lives in a function-local static, so it exists on first use; an empty text means
// no redirection.
QString &Redirectare()
{
    static QString cale;
    return cale;
}

// Gives the kind names used in the error messages; Altul, and any value outside the enum, falls
// through to the last return.
QString NumeTip(TCheieRegistru::Tip tip)
{
    switch (tip) {
    case TCheieRegistru::Tip::Intreg: return QStringLiteral("un numar intreg");
    case TCheieRegistru::Tip::Text: return QStringLiteral("un text");
    case TCheieRegistru::Tip::Lipsa: return QStringLiteral("nimic");
    case TCheieRegistru::Tip::Altul: break;
    }
    return QStringLiteral("o valoare de alt tip");
}

// A missing value gets its own message, rather than "expected a number, is nothing".
[[noreturn]] void TipNepotrivit(const QString &cheie, const QString &nume, TCheieRegistru::Tip asteptat,
                                TCheieRegistru::Tip gasit)
{
    if (gasit == TCheieRegistru::Tip::Lipsa)
        throw EZel(QStringLiteral("Valoarea \"%1\" nu exista in cheia \"%2\"").arg(nume, cheie));
    throw EZel(QStringLiteral("Tip de date nepotrivit pentru valoarea \"%1\" din cheia \"%2\": se astepta %3, "
                              "este %4")
                   .arg(nume, cheie, NumeTip(asteptat), NumeTip(gasit)));
}

// Key paths are compared component by component; empty components ("\\", a leading or
// trailing separator) do not count.
QStringList Componente(const QString &cale)
{
    return cale.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

// Used both for path components and for value names, so "Setari" and "SETARI" name the same thing.
bool AcelasiNume(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

namespace Registru {

void RedirectioneazaStocul(const QString &caleFisier)
{
    Redirectare() = caleFisier;
}

// A redirection wins on every platform. On Windows an empty result means "use the registry", which
// the TCheieRegistru constructor relies on; elsewhere it is the file under the user's
// configuration folder.
QString CaleaStocului()
{
    if (!Redirectare().isEmpty())
        return Redirectare();
#ifdef Q_OS_WIN
    return QString();
#else
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // Qt found no configuration folder; the TCheieRegistru constructor turns this empty result
    // into an error.
    if (folder.isEmpty())
        return QString();
    return QDir(folder).filePath(QStringLiteral("Zelmora SOFT/registru.json"));
#endif
}

// Meant to be called from a destructor, with exceptiiLaCreare taken from
// std::uncaught_exceptions() when the object was made. When no extra exception is in flight, the
// save runs and its EZel propagates; during unwinding a throw out of a destructor would end the
// program, so an EZel is only logged. Example: made with 0 in flight, destroyed while one unwinds:
// 1 > 0, so a failed save is logged. Exceptions of other types still propagate.
void SalveazaLaDistrugere(int exceptiiLaCreare, const std::function<void()> &salveaza, const char *avertisment)
{
    if (std::uncaught_exceptions() <= exceptiiLaCreare) {
        salveaza();
        return;
    }
    try {
        salveaza();
    } catch (const EZel &e) {
        qWarning().noquote() << avertisment << e.Mesaj();
    }
}

} // namespace Registru

// The interface both backings implement; a TCheieRegistru owns exactly one and forwards each of
// its calls to it.
class TCheieRegistru::Implementare {
public:
    virtual ~Implementare() = default;
    virtual Tip TipValoare(const QString &nume) const = 0;
    virtual QStringList NumeValori() const = 0;
    virtual int32_t CitesteIntreg(const QString &nume) const = 0;
    virtual QString CitesteText(const QString &nume) const = 0;
    virtual void ScrieIntreg(const QString &nume, int32_t valoare) = 0;
    virtual void ScrieText(const QString &nume, const QString &valoare) = 0;
    virtual void StergeValoare(const QString &nume) = 0;
};

namespace {

// How long a writer waits for another one (another copy of the program) to finish. A
// write takes milliseconds; a lock held longer than this belongs to a program that hangs.
constexpr int AsteptareBlocareMs = 10000;

// Held for one read-modify-write of the store. Two programs writing at once would each
// read the file, change their value and replace the file, the second losing the first
// one's value; under the lock the second reads only after the first has replaced it. The
// lock is a file beside the store; one left by a program that died is taken over.
class TBlocareStoc {
public:
    // The folder must exist before locking, since the lock file is created beside the store. The
    // lock is released when this object is destroyed, at the end of the scope that holds it.
    explicit TBlocareStoc(const QString &fisier) : m_blocare(fisier + QStringLiteral(".lock"))
    {
        const QString folder = QFileInfo(fisier).absolutePath();
        if (!QDir().mkpath(folder))
            throw EZel(QStringLiteral("Nu pot crea folderul de setari %1").arg(QDir::toNativeSeparators(folder)));
        m_blocare.setStaleLockTime(0); // only a lock whose program is gone is stale
        // tryLock waits up to AsteptareBlocareMs; LockFailedError means another holder kept it all
        // that time, while any other error (such as no permission to create the lock file) gets
        // the message that names the lock file.
        if (!m_blocare.tryLock(AsteptareBlocareMs)) {
            if (m_blocare.error() == QLockFile::LockFailedError)
                throw EZel(QStringLiteral("Fisierul de setari %1 este ocupat de alt program; incercati din nou.")
                               .arg(QDir::toNativeSeparators(fisier)));
            throw EZel(QStringLiteral("Nu pot bloca fisierul de setari %1 (nu pot scrie %2)")
                           .arg(QDir::toNativeSeparators(fisier), QDir::toNativeSeparators(fisier + QStringLiteral(".lock"))));
        }
    }
    TBlocareStoc(const TBlocareStoc &) = delete;
    TBlocareStoc &operator=(const TBlocareStoc &) = delete;

private:
    QLockFile m_blocare;
};

// The file store: one JSON object whose members are the keys by full path, each an
// object of values (numbers are the integers, strings the texts). Each operation reads
// the file afresh, so two handles open at once see each other's writes; a write that
// changes nothing does not touch the file. Every change is made under the lock, on what
// the file holds once the lock is taken; reads need no lock, since the file is only ever
// replaced whole.
class TCheieFisier final : public TCheieRegistru::Implementare {
public:
    // The first check runs without the lock, so opening an existing key needs neither the lock nor
    // a writable folder. The check is repeated under the lock because another program may have
    // created the key in between. A new key is stored with empty components dropped, so a path
    // with doubled or trailing backslashes is stored as its plain components joined by single
    // backslashes.
    TCheieFisier(QString fisier, const QString &cale) : m_fisier(std::move(fisier))
    {
        const QStringList cerut = Componente(cale);
        if (CautaCheia(Citeste(), cerut))
            return;
        const TBlocareStoc blocare(m_fisier);
        QJsonObject radacina = Citeste();
        if (CautaCheia(radacina, cerut))
            return;
        m_cheie = cerut.join(QLatin1Char('\\'));
        radacina.insert(m_cheie, QJsonObject());
        Scrie(radacina);
    }

    // An existing key is found whatever the case of its path and keeps its spelling;
    // a new one is stored under its path exactly as it was asked for.
    bool CautaCheia(const QJsonObject &radacina, const QStringList &cerut)
    {
        // Component counts are compared first, then each component without regard to case. On a
        // match m_cheie takes the stored spelling, so later writes go to that member instead of
        // adding a second one differing only in case. QJsonObject iterates in key order, so if
        // stored keys differ only in case, the first in that order is used.
        for (auto it = radacina.constBegin(); it != radacina.constEnd(); ++it) {
            const QStringList existent = Componente(it.key());
            if (existent.size() == cerut.size()
                && std::equal(cerut.cbegin(), cerut.cend(), existent.cbegin(), AcelasiNume)) {
                m_cheie = it.key();
                return true;
            }
        }
        return false;
    }

    // A key removed by hand reads as empty, so every value in it reports Lipsa.
    TCheieRegistru::Tip TipValoare(const QString &nume) const override
    {
        const QJsonObject cheie = Cheie(Citeste());
        const auto it = Gaseste(cheie, nume);
        if (it == cheie.constEnd())
            return TCheieRegistru::Tip::Lipsa;
        return TipDe(*it);
    }

    // Names come back in their stored spelling; an empty or missing key gives an empty list.
    QStringList NumeValori() const override { return Cheie(Citeste()).keys(); }

    int32_t CitesteIntreg(const QString &nume) const override
    {
        // ValoareDeTip has already checked that the number is whole and within int32 range, so the
        // cast neither truncates nor overflows.
        return static_cast<int32_t>(ValoareDeTip(nume, TCheieRegistru::Tip::Intreg).toDouble());
    }

    QString CitesteText(const QString &nume) const override
    {
        return ValoareDeTip(nume, TCheieRegistru::Tip::Text).toString();
    }

    // JSON keeps numbers as doubles, which hold every int32 exactly, so CitesteIntreg gives back
    // the same value.
    void ScrieIntreg(const QString &nume, int32_t valoare) override { ScrieValoare(nume, QJsonValue(valoare)); }
    void ScrieText(const QString &nume, const QString &valoare) override { ScrieValoare(nume, QJsonValue(valoare)); }

    // The lookup is repeated under the lock because another program may have removed the value
    // meanwhile; the member is removed by its stored spelling, which may differ in case from nume.
    void StergeValoare(const QString &nume) override
    {
        {
            // Nothing to remove needs no lock (nor a writable folder).
            const QJsonObject cheie = Cheie(Citeste());
            if (Gaseste(cheie, nume) == cheie.constEnd())
                return;
        }
        const TBlocareStoc blocare(m_fisier);
        QJsonObject radacina = Citeste();
        QJsonObject cheie = Cheie(radacina);
        const auto it = Gaseste(cheie, nume);
        if (it == cheie.constEnd())
            return;
        cheie.remove(it.key());
        radacina.insert(m_cheie, cheie);
        Scrie(radacina);
    }

private:
    // JSON has only one kind of number: 5 is Intreg, while 5.5 or 3000000000 is Altul. Booleans,
    // null, arrays and objects are Altul as well.
    static TCheieRegistru::Tip TipDe(const QJsonValue &v)
    {
        if (v.isString())
            return TCheieRegistru::Tip::Text;
        if (v.isDouble()) {
            const double d = v.toDouble();
            if (std::isfinite(d) && d == std::trunc(d) && d >= std::numeric_limits<int32_t>::min()
                && d <= std::numeric_limits<int32_t>::max())
                return TCheieRegistru::Tip::Intreg;
        }
        return TCheieRegistru::Tip::Altul;
    }

    // The stored value, which must be of the kind asked for.
    QJsonValue ValoareDeTip(const QString &nume, TCheieRegistru::Tip cerut) const
    {
        const QJsonObject cheie = Cheie(Citeste());
        const auto it = Gaseste(cheie, nume);
        const TCheieRegistru::Tip tip = it == cheie.constEnd() ? TCheieRegistru::Tip::Lipsa : TipDe(*it);
        if (tip != cerut)
            TipNepotrivit(m_cheie, nume, cerut, tip);
        return *it;
    }

    // A linear scan, because QJsonObject lookups are case-sensitive; the first case-insensitive
    // match in key order is returned.
    static QJsonObject::const_iterator Gaseste(const QJsonObject &cheie, const QString &nume)
    {
        for (auto it = cheie.constBegin(); it != cheie.constEnd(); ++it)
            if (AcelasiNume(it.key(), nume))
                return it;
        return cheie.constEnd();
    }

    [[noreturn]] void Deteriorat(const QString &motiv) const
    {
        throw EZel(QStringLiteral("Fisierul de setari %1 este deteriorat: %2")
                       .arg(QDir::toNativeSeparators(m_fisier), motiv));
    }

    // A missing file, or one holding only whitespace, reads as an empty store, so the first write
    // creates it. A file that does not parse, is not an object, or has a member that is not an
    // object throws instead, so a damaged store is never silently replaced by a write built on an
    // empty reading.
    QJsonObject Citeste() const
    {
        QFile f(m_fisier);
        if (!f.exists())
            return QJsonObject();
        if (!f.open(QIODevice::ReadOnly))
            throw EZel(QStringLiteral("Nu pot citi fisierul de setari %1: %2")
                           .arg(QDir::toNativeSeparators(m_fisier), f.errorString()));
        const QByteArray date = f.readAll();
        if (date.trimmed().isEmpty())
            return QJsonObject();
        QJsonParseError eroare;
        const QJsonDocument doc = QJsonDocument::fromJson(date, &eroare);
        if (eroare.error != QJsonParseError::NoError)
            Deteriorat(QStringLiteral("%1 la pozitia %2").arg(eroare.errorString()).arg(eroare.offset));
        if (!doc.isObject())
            Deteriorat(QStringLiteral("nu contine un obiect"));
        const QJsonObject radacina = doc.object();
        for (auto it = radacina.constBegin(); it != radacina.constEnd(); ++it)
            if (!it->isObject())
                Deteriorat(QStringLiteral("cheia \"%1\" nu este un obiect").arg(it.key()));
        return radacina;
    }

    QJsonObject Cheie(const QJsonObject &radacina) const
    {
        // The key may have been removed by hand since it was opened: it reads as empty
        // and is created again by the next write.
        return radacina.value(m_cheie).toObject();
    }

    // The folder is made again in case it was removed after the lock was taken; the whole store
    // goes out indented through ScrieFisierAtomic.
    void Scrie(const QJsonObject &radacina)
    {
        const QString folder = QFileInfo(m_fisier).absolutePath();
        if (!QDir().mkpath(folder))
            throw EZel(QStringLiteral("Nu pot crea folderul de setari %1").arg(QDir::toNativeSeparators(folder)));
        ScrieFisierAtomic(m_fisier, QJsonDocument(radacina).toJson(QJsonDocument::Indented));
    }

    // The value is stored already: a write changes nothing and needs no lock.
    bool ValoareaEsteDeja(const QJsonObject &radacina, const QString &nume, const QJsonValue &valoare) const
    {
        const QJsonObject cheie = Cheie(radacina);
        const auto it = Gaseste(cheie, nume);
        return it != cheie.constEnd() && *it == valoare && radacina.contains(m_cheie);
    }

    // The check without the lock spares the lock and the file when nothing changes. Under the lock
    // an existing name keeps its stored spelling: writing "LATIME" where "Latime" is stored
    // replaces Latime's value and adds no second member. A key removed by hand is written back
    // with its value.
    void ScrieValoare(const QString &nume, const QJsonValue &valoare)
    {
        if (ValoareaEsteDeja(Citeste(), nume, valoare))
            return;
        const TBlocareStoc blocare(m_fisier);
        QJsonObject radacina = Citeste();
        QJsonObject cheie = Cheie(radacina);
        const auto it = Gaseste(cheie, nume);
        QString numeStocat = nume;
        if (it != cheie.constEnd()) {
            if (*it == valoare && radacina.contains(m_cheie))
                return;
            numeStocat = it.key();
        }
        cheie.insert(numeStocat, valoare);
        radacina.insert(m_cheie, cheie);
        Scrie(radacina);
    }

    QString m_fisier;
    QString m_cheie;
};

#ifdef Q_OS_WIN
// The wide-character Windows API takes UTF-16, which is what QString holds.
std::wstring Lat(const QString &s)
{
    return s.toStdWString();
}

// The system supplies the text for the error code; if it gives none, the bare number is shown. The
// buffer it allocates is freed with LocalFree.
[[noreturn]] void EroareWindows(const QString &ce, const QString &cheie, LSTATUS cod)
{
    wchar_t *text = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, DWORD(cod), 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    const QString motiv = text ? QString::fromWCharArray(text).trimmed() : QString::number(cod);
    if (text)
        LocalFree(text);
    throw EZel(QStringLiteral("%1 (cheia \"%2\"): %3").arg(ce, cheie, motiv));
}

// The real registry of the current user. Names are case-insensitive there already.
class TCheieWindows final : public TCheieRegistru::Implementare {
public:
    // Opens the key under HKEY_CURRENT_USER, creating it if absent, with its path cleaned of empty
    // components as in the file store.
    explicit TCheieWindows(const QString &cale) : m_cale(cale)
    {
        const std::wstring c = Lat(Componente(cale).join(QLatin1Char('\\')));
        const LSTATUS r = RegCreateKeyExW(HKEY_CURRENT_USER, c.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                          KEY_READ | KEY_WRITE, nullptr, &m_cheie, nullptr);
        if (r != ERROR_SUCCESS)
            EroareWindows(QStringLiteral("Nu pot deschide cheia din registru"), m_cale, r);
    }
    ~TCheieWindows() override { RegCloseKey(m_cheie); }

    TCheieRegistru::Tip TipValoare(const QString &nume) const override
    {
        DWORD tip = 0;
        const std::wstring n = Lat(nume);
        const LSTATUS r = RegQueryValueExW(m_cheie, n.c_str(), nullptr, &tip, nullptr, nullptr);
        if (r == ERROR_FILE_NOT_FOUND)
            return TCheieRegistru::Tip::Lipsa;
        if (r != ERROR_SUCCESS)
            EroareWindows(QStringLiteral("Nu pot citi valoarea \"%1\"").arg(nume), m_cale, r);
        if (tip == REG_DWORD)
            return TCheieRegistru::Tip::Intreg;
        if (tip == REG_SZ || tip == REG_EXPAND_SZ)
            return TCheieRegistru::Tip::Text;
        return TCheieRegistru::Tip::Altul;
    }

    // Values are enumerated by index until ERROR_NO_MORE_ITEMS. lung is reset each time because
    // the call overwrites it with the length of the name returned. 16384 characters holds the
    // longest name the registry allows plus its terminator.
    QStringList NumeValori() const override
    {
        QStringList nume;
        for (DWORD i = 0;; ++i) {
            wchar_t buf[16384];
            DWORD lung = DWORD(std::size(buf));
            const LSTATUS r = RegEnumValueW(m_cheie, i, buf, &lung, nullptr, nullptr, nullptr, nullptr);
            if (r == ERROR_NO_MORE_ITEMS)
                break;
            if (r != ERROR_SUCCESS)
                EroareWindows(QStringLiteral("Nu pot citi valorile"), m_cale, r);
            nume << QString::fromWCharArray(buf, int(lung));
        }
        return nume;
    }

    int32_t CitesteIntreg(const QString &nume) const override
    {
        const TCheieRegistru::Tip tip = TipValoare(nume);
        if (tip != TCheieRegistru::Tip::Intreg)
            TipNepotrivit(m_cale, nume, TCheieRegistru::Tip::Intreg, tip);
        // The kind has been checked as REG_DWORD above, so four bytes hold the whole value.
        DWORD valoare = 0, lung = sizeof valoare;
        const std::wstring n = Lat(nume);
        const LSTATUS r = RegQueryValueExW(m_cheie, n.c_str(), nullptr, nullptr, reinterpret_cast<BYTE *>(&valoare), &lung);
        if (r != ERROR_SUCCESS)
            EroareWindows(QStringLiteral("Nu pot citi valoarea \"%1\"").arg(nume), m_cale, r);
        return static_cast<int32_t>(valoare);
    }

    QString CitesteText(const QString &nume) const override
    {
        const TCheieRegistru::Tip tip = TipValoare(nume);
        if (tip != TCheieRegistru::Tip::Text)
            TipNepotrivit(m_cale, nume, TCheieRegistru::Tip::Text, tip);
        const std::wstring n = Lat(nume);
        // The size is asked for first. The buffer gets one extra character because a stored string
        // need not end with a terminator. If the value grew between the two calls, ERROR_MORE_DATA
        // repeats the whole read. The stored size counts the terminator, so trailing NULs are
        // trimmed. REG_EXPAND_SZ comes back unexpanded.
        for (;;) {
            DWORD lung = 0;
            LSTATUS r = RegQueryValueExW(m_cheie, n.c_str(), nullptr, nullptr, nullptr, &lung);
            if (r != ERROR_SUCCESS)
                EroareWindows(QStringLiteral("Nu pot citi valoarea \"%1\"").arg(nume), m_cale, r);
            std::wstring buf(lung / sizeof(wchar_t) + 1, L'\0');
            DWORD primit = DWORD(buf.size() * sizeof(wchar_t));
            r = RegQueryValueExW(m_cheie, n.c_str(), nullptr, nullptr, reinterpret_cast<BYTE *>(buf.data()), &primit);
            if (r == ERROR_MORE_DATA)
                continue;
            if (r != ERROR_SUCCESS)
                EroareWindows(QStringLiteral("Nu pot citi valoarea \"%1\"").arg(nume), m_cale, r);
            buf.resize(primit / sizeof(wchar_t));
            while (!buf.empty() && buf.back() == L'\0')
                buf.pop_back();
            return QString::fromStdWString(buf);
        }
    }

    void ScrieIntreg(const QString &nume, int32_t valoare) override
    {
        // A negative value is stored by its bit pattern: -1 becomes 0xFFFFFFFF, and
        // CitesteIntreg's cast turns it back into -1.
        const DWORD v = static_cast<DWORD>(valoare);
        const std::wstring n = Lat(nume);
        const LSTATUS r = RegSetValueExW(m_cheie, n.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE *>(&v), sizeof v);
        if (r != ERROR_SUCCESS)
            EroareWindows(QStringLiteral("Nu pot scrie valoarea \"%1\"").arg(nume), m_cale, r);
    }

    void ScrieText(const QString &nume, const QString &valoare) override
    {
        const std::wstring n = Lat(nume);
        const std::wstring v = Lat(valoare);
        // The size is in bytes and includes the terminating NUL.
        const LSTATUS r = RegSetValueExW(m_cheie, n.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE *>(v.c_str()),
                                         DWORD((v.size() + 1) * sizeof(wchar_t)));
        if (r != ERROR_SUCCESS)
            EroareWindows(QStringLiteral("Nu pot scrie valoarea \"%1\"").arg(nume), m_cale, r);
    }

    void StergeValoare(const QString &nume) override
    {
        const std::wstring n = Lat(nume);
        const LSTATUS r = RegDeleteValueW(m_cheie, n.c_str());
        // Removing a value that is not there is not an error, as in the file store.
        if (r != ERROR_SUCCESS && r != ERROR_FILE_NOT_FOUND)
            EroareWindows(QStringLiteral("Nu pot sterge valoarea \"%1\"").arg(nume), m_cale, r);
    }

private:
    QString m_cale;
    HKEY m_cheie = nullptr;
};
#endif

} // namespace

// Opening may create the key in either backing. Outside Windows an empty store path throws, since
// there is no registry to fall back on.
TCheieRegistru::TCheieRegistru(const QString &caleCheie) : m_cale(caleCheie)
{
    const QString fisier = Registru::CaleaStocului();
#ifdef Q_OS_WIN
    if (fisier.isEmpty()) {
        m_impl = std::make_unique<TCheieWindows>(caleCheie);
        return;
    }
#endif
    if (fisier.isEmpty())
        throw EZel(QStringLiteral("Nu gasesc folderul de configurare al utilizatorului"));
    m_impl = std::make_unique<TCheieFisier>(fisier, caleCheie);
}

TCheieRegistru::~TCheieRegistru() = default;

// A value of any kind counts as existing, Altul included.
bool TCheieRegistru::ExistaValoare(const QString &nume) const
{
    return m_impl->TipValoare(nume) != Tip::Lipsa;
}

TCheieRegistru::Tip TCheieRegistru::TipValoare(const QString &nume) const
{
    return m_impl->TipValoare(nume);
}

QStringList TCheieRegistru::NumeValori() const
{
    return m_impl->NumeValori();
}

int32_t TCheieRegistru::CitesteIntreg(const QString &nume) const
{
    return m_impl->CitesteIntreg(nume);
}

QString TCheieRegistru::CitesteText(const QString &nume) const
{
    return m_impl->CitesteText(nume);
}

void TCheieRegistru::ScrieIntreg(const QString &nume, int32_t valoare)
{
    m_impl->ScrieIntreg(nume, valoare);
}

void TCheieRegistru::ScrieText(const QString &nume, const QString &valoare)
{
    m_impl->ScrieText(nume, valoare);
}

void TCheieRegistru::StergeValoare(const QString &nume)
{
    m_impl->StergeValoare(nume);
}
