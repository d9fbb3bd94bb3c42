#pragma once
#include "db/DM.h"

#include <QMap>
#include <QString>

// Values of the certificate for the tests of filling and preview: one pupil with every
// field set, linked to one institution and one session.
namespace UmplereDeTest {

constexpr int Elev = 1;
constexpr int Institutia = 5;
constexpr int Sesiunea = 8;

// The value typed for each C_ field (the D_ fields take their stub twin's value).
const QMap<QString, QString> &ValoriCotor();

// Runs one statement with named text/integer parameters inside the active transaction.
void Executa(TDM &dm, const QString &sql, const QMap<QString, QVariant> &parametri = {});
// One "DATE" row: the value of field F.P.C for record `id` of `tabel`, linked to record
// `idLegat` of `tabelLegat` when that is given.
void ScrieValoare(TDM &dm, const QString &camp, const QString &valoare, const QString &tabel, int id,
                  const QString &tabelLegat = QString(), int idLegat = -1, const QString &formular = QStringLiteral("Lauridex"),
                  const QString &pagina = QStringLiteral("FATA"));
// The record of another table the pupil links to (one per table).
int IdInregistrare(const QString &tabel);
// Inserts the pupil, one record of every other table its fields belong to, and every
// value; commits.
void PregatesteElevulComplet(TDM &dm);

} // namespace UmplereDeTest
