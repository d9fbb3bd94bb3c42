#pragma once
#include "print/TiparireInSerie.h"
#include "support/BazaDeTest.h"

#include <QList>
#include <QString>

#include <memory>

// Pupils of the series tests: each with its own name, register number and average.
namespace SerieDeTest {

struct TElevDeTest {
    int Id;
    QString Nume;
    QString Registru;
    QString Media;
};

// Pupils 101, 102, ... named "ELEV<n> <nume>", register number 700+n, average 9,<n>0.
QList<TElevDeTest> Elevi(int n);
// Writes them (their C_NUME, C_REGISTRU_NR and C_MEDIA_GEN) and commits.
void Scrie(TDM &dm, const QList<TElevDeTest> &elevi);
QList<TElevSerie> CaSerie(const QList<TElevDeTest> &elevi);
// The Romanian conventions, a started database with the certificate's files (blank, profile,
// background) and these pupils written, and no adjustments from an earlier test.
std::unique_ptr<TBazaDeTest> BazaCuElevi(const QList<TElevDeTest> &elevi);
// Makes the engine fail on every read of the pupil's values, as a damaged row would:
// a computed column of "DATE" that cannot be computed for the pupils listed in
// ELEVI_STRICATI. Strica adds the pupil to that list (making the column the first time),
// Repara empties it. Both commit.
void Strica(TBazaDeTest &b, int elev);
void Repara(TBazaDeTest &b);
// Stores the printer as calibrated, feeding the sheet in `feedMode`.
void Calibreaza(int feedMode);

} // namespace SerieDeTest
