/*
 * Keeps every registered printable document type in one list that is created on first use and
 * never freed. It also finds or creates the variables object a preview window keeps among its
 * children.
 */
#include "print/HandlerFormular.h"

#include "text/Eroare.h"

void TListaHandlerFormularDePrintat::Inregistreaza(std::unique_ptr<THandlerFormularDePrintat> handler)
{
    // A null handler is ignored, so Count counts only real handlers.
    if (handler)
        m_handlere.push_back(std::move(handler));
}

THandlerFormularDePrintat &TListaHandlerFormularDePrintat::Handler(int index) const
{
    if (index < 0 || index >= Count())
        throw EZel(QStringLiteral("Nu exista documentul tiparibil cu numarul %1").arg(index));
    return *m_handlere[size_t(index)];
}

TListaHandlerFormularDePrintat &ListaHandlerFormularDePrintat()
{
    // Never destroyed before the windows whose buttons point at its handlers.
    static auto *lista = new TListaHandlerFormularDePrintat;
    return *lista;
}

TVariabileFormular *VariabileFormular(QObject *fereastra, bool creeaza)
{
    if (!fereastra)
        return nullptr;
    TVariabileFormular *gasit = nullptr;
    // Only direct children are searched, and the last match wins.
    for (QObject *c : fereastra->children())
        if (auto *v = qobject_cast<TVariabileFormular *>(c))
            gasit = v;
    if (!gasit && creeaza)
        gasit = new TVariabileFormular(fereastra);
    return gasit;
}
