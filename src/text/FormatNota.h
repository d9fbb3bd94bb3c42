#pragma once
#include "text/NumereInLitere.h"

#include <QString>
#include <optional>

// A grade as form filling carries it: the grade times 100 (9,63 is 963) as a fixed-point
// number with four decimals (TMoneda), or no value at all.
using TValoareNota = std::optional<TMoneda>;

// 963 -> the value 963,0000.
TValoareNota NotaDinSutimi(qint64 sutimi);

// The grade in digits, "9,63" for 963; "---" for no value.
QString NotaCuCifre(const TValoareNota &v);
// The percent text, (NOUĂ, 63%), or (NOUĂ) for a whole grade; "---" for no value.
QString NotaCuProcent(const TValoareNota &v);
// The grade in words, (NOUĂ, ŞAIZECIŞITREI); "---" for no value.
QString NotaCuLitere(const TValoareNota &v);
