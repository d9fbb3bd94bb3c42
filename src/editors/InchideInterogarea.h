#pragma once
#include "db/Baza.h"

// Closes a shared query when the scope ends, also when an error leaves it: the editors
// never leave a query of the data module open behind them.
class TInchideInterogarea {
public:
    explicit TInchideInterogarea(TQuery &q) : m_q(q) {}
    ~TInchideInterogarea()
    {
        try {
            m_q.Close();
        } catch (...) {
        }
    }
    TInchideInterogarea(const TInchideInterogarea &) = delete;
    TInchideInterogarea &operator=(const TInchideInterogarea &) = delete;

private:
    TQuery &m_q;
};
