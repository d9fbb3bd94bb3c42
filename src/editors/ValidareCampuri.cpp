/*
 * Implements the field checks declared alongside them. Two grade readers split a text at
 * separators into a whole part and hundredths. Alongside them are the personal numeric code check
 * and the trimming that every stored value passes through. TextDeSalvat builds on TaieSpatiile,
 * and EsteTextNota trims its input first, while TextInNota reads the text as given.
 */
#include "editors/ValidareCampuri.h"

#include <QDate>

namespace {

bool EsteCifra(QChar c) { return c >= u'0' && c <= u'9'; }
bool EsteSeparator(QChar c) { return c == u',' || c == u'.'; }

} // namespace

qint64 TextInNota(const QString &text)
{
    // parte counts the separators seen: 1 collects the whole part and 2 the hundredths. From 3 on
    // nothing is collected, and 5 marks a foreign character, so any later digits are ignored too.
    int parte = 1;
    QString intreg;
    QString zecimal;
    for (const QChar c : text) {
        if (EsteCifra(c)) {
            if (parte == 1)
                intreg += c;
            else if (parte == 2)
                zecimal += c;
        } else if (EsteSeparator(c)) {
            ++parte;
        } else {
            parte = 5;
        }
    }
    bool ok = false;
    qint64 parteIntreaga = intreg.toInt(&ok);
    if (!ok)
        parteIntreaga = 0;
    // Padding makes "9,6" read 60 hundredths rather than 6, and only the first two decimal digits
    // count.
    while (zecimal.size() < 2)
        zecimal += u'0';
    qint64 sutimi = zecimal.left(2).toInt(&ok);
    if (!ok)
        sutimi = 0;
    return parteIntreaga * 10000 + sutimi * 100;
}

bool EsteTextNota(const QString &text)
{
    const QString t = TaieSpatiile(text);
    int parte = 1;
    QString intreg;
    QString zecimal;
    for (const QChar c : t) {
        if (EsteCifra(c)) {
            if (parte == 1)
                intreg += c;
            else
                zecimal += c;
        } else if (EsteSeparator(c)) {
            ++parte;
        } else {
            // A letter or a sign makes it a qualifier, whatever digits it holds.
            return false;
        }
    }
    if (parte > 2 || intreg.size() > 2 || zecimal.size() > 2)
        return false;
    while (zecimal.size() < 2)
        zecimal += u'0';
    // The whole part and two decimals are joined as hundredths: "9,5" gives "950", "10" gives
    // "1000", and an empty text gives "00", which is 0. So the range 500..1000 means grades 5 to
    // 10.
    const int n = (intreg + zecimal).toInt();
    return n >= 500 && n <= 1000;
}

bool EsteCNPValid(const QString &text)
{
    if (text.size() != 13)
        return false;
    int cifre[13];
    for (int i = 0; i < 13; ++i) {
        if (!EsteCifra(text[i]))
            return false;
        cifre[i] = text[i].unicode() - u'0';
    }
    if (cifre[0] != 1 && cifre[0] != 2 && cifre[0] != 5 && cifre[0] != 6)
        return false;
    const int yy = cifre[1] * 10 + cifre[2];
    const int mm = cifre[3] * 10 + cifre[4];
    const int dd = cifre[5] * 10 + cifre[6];
    const int an = yy < 5 ? 2000 + yy : 1900 + yy;
    if (mm == 0 || !QDate::isValid(an, mm, dd))
        return false;
    static const int ponderi[12] = {2, 7, 9, 1, 4, 6, 3, 5, 8, 2, 7, 9};
    int suma = 0;
    for (int i = 0; i < 12; ++i)
        suma += cifre[i] * ponderi[i];
    int r = suma % 11;
    if (r == 10)
        r = 1;
    return r == cifre[12];
}

QString TaieSpatiile(const QString &text)
{
    qsizetype inceput = 0;
    qsizetype sfarsit = text.size();
    while (inceput < sfarsit && text[inceput].unicode() <= 32)
        ++inceput;
    while (sfarsit > inceput && text[sfarsit - 1].unicode() <= 32)
        --sfarsit;
    return text.mid(inceput, sfarsit - inceput);
}

QString TextDeSalvat(const QString &text, int lungime)
{
    // Trimming before the cut and again after it: "  ab  cd" with lungime 3 becomes "ab  cd", then
    // "ab ", then "ab".
    return TaieSpatiile(TaieSpatiile(text).left(lungime));
}
