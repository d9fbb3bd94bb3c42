#pragma once
#include "db/DM.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// Fills a database, whose profile is already written, with many pupils for benchmarks
// and tests: every field of the profile that a pupil owns gets a value (realistic
// Romanian names and texts, with diacritics, valid personal codes, grades), and every
// other entity table the profile uses gets one record, filled the same way, that each
// pupil links to. The same seed gives the same database. Everything is written in one
// transaction through prepared statements.
struct TPopulare {
    QList<qint64> elevi;               // ID_ELEVI of the pupils, in the order they were made
    QStringList nume;                  // the C_NUME of each, in the same order
    QHash<QString, qint64> inregistrari; // entity table -> the record every pupil links to
    int randuri = 0;                   // rows written into "DATE"
};

TPopulare PopuleazaElevi(TDM &dm, int numar, quint32 samanta = 2008);

// A valid personal numeric code (13 digits, the control digit computed) for the i-th
// pupil of a seed; different i give different codes.
QString CnpGenerat(quint32 samanta, int i);
