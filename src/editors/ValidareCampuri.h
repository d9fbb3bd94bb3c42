#pragma once
#include <QString>
#include <QtGlobal>

// The value checks of the field editors, as plain functions: the record window asks them
// before saving and form filling uses the two grade helpers to print a stored grade.

// A stored grade text as a fixed-point grade in ten-thousandths (the Currency unit of the
// number box): "9,63" -> 96300, "9,6" -> 96000, "9,635" -> 96300, "9" -> 90000, "" -> 0.
// Digits count towards the whole part until the first "," or ".", towards the hundredths
// until the second; any other character ends the reading ("9a5" -> 90000, "9,,5" -> 90000).
// A whole part that does not fit a 32-bit integer reads as 0.
qint64 TextInNota(const QString &text);

// Whether a text is a grade from 5 to 10 with at most two decimals ("9,63", "9.50", "10",
// "5,00"). Only digits and one separator may stand between the blanks around the text:
// "Nota 9", "9,5a" or "ADMIS" are not grades (printed as qualifiers, never as a grade
// read from the digits alone). At most two digits before and after the separator.
bool EsteTextNota(const QString &text);

// The check of the Romanian personal numeric code: 13 decimal digits, the first one 1, 2,
// 5 or 6, digits 2-7 a real calendar date (yy < 5 is 20yy, else 19yy) and the 13th digit
// the control digit (weights 279146358279, sum mod 11, 10 counting as 1).
bool EsteCNPValid(const QString &text);

// The trimming of every stored value: characters up to and including the blank (control
// characters and blanks) are removed at both ends.
QString TaieSpatiile(const QString &text);

// What a field editor stores for a typed text: trimmed, cut to `lungime` characters,
// and trimmed again so that the cut never leaves a trailing blank.
QString TextDeSalvat(const QString &text, int lungime);
