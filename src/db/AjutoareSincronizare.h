#pragma once
#include "db/DM.h"

// Small steps shared by the start-up synchronisation modules.

// Whether the query, its text and parameters set, gives a row.
inline bool AreRand(TQuery &q)
{
    q.Open();
    const bool exista = !q.Eof();
    q.Close();
    return exista;
}
