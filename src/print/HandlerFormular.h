#pragma once
#include <QObject>
#include <QString>
#include <memory>
#include <vector>

class QDialog;
class QWidget;

// One printable document type: its caption (the pupil list's button) and how its
// preview window is made.
class THandlerFormularDePrintat {
public:
    explicit THandlerFormularDePrintat(QString caption) : m_caption(std::move(caption)) {}
    virtual ~THandlerFormularDePrintat() = default;
    THandlerFormularDePrintat(const THandlerFormularDePrintat &) = delete;
    THandlerFormularDePrintat &operator=(const THandlerFormularDePrintat &) = delete;

    const QString &Caption() const { return m_caption; }
    // A new preview window owned by `proprietar` (it is freed with it).
    virtual QDialog *CreeazaFereastra(QWidget *proprietar) = 0;

private:
    QString m_caption;
};

// Every registered document type, in order of registration. Owns its handlers; lives
// until the program ends.
class TListaHandlerFormularDePrintat {
public:
    void Inregistreaza(std::unique_ptr<THandlerFormularDePrintat> handler);
    // Throws EZel for a position outside the list.
    THandlerFormularDePrintat &Handler(int index) const;
    int Count() const { return int(m_handlere.size()); }
    // Forgets every handler (tests that register their own).
    void Goleste() { m_handlere.clear(); }

private:
    std::vector<std::unique_ptr<THandlerFormularDePrintat>> m_handlere;
};

// The global list, created on first use.
TListaHandlerFormularDePrintat &ListaHandlerFormularDePrintat();

// The variables of a preview window: the pupil it shows. The pupil list sets it before
// every filling; the field editing hooks read it.
class TVariabileFormular : public QObject {
    Q_OBJECT
public:
    explicit TVariabileFormular(QObject *proprietar = nullptr) : QObject(proprietar) {}
    int IdElev = 0;
};

// The window's document variables: the last TVariabileFormular among its direct
// children; when there is none, a new one owned by the window if `creeaza`, else nullptr.
TVariabileFormular *VariabileFormular(QObject *fereastra, bool creeaza);
