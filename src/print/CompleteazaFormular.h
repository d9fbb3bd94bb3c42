#pragma once
#include <QString>

class QObject;
class TFormularTextArea;

// Fills every text area of every form page of a preview window with the printable value
// of its field for one pupil: grades through CompleteazaNota, a grade-or-qualifier field
// holding a qualifier on one line, other values as text, cut by position when the
// area's Denumire2/Denumire3 ask for it. Reads the database only. The first area whose
// binding is wrong stops the filling with its message (EZel); the areas not reached
// keep the numbers NumberTextAreas gave them.
void CompleteazaFormular(QObject *fereastra, int elev);

// The upper and lower areas of the group of `area`: the areas of its page with the same
// Denumire1 and Denumire3 (in capitals). The upper is the higher on the sheet; with equal
// tops the later in child order. A lone area has no lower one.
struct TPerecheArii {
    TFormularTextArea *Sus = nullptr;
    TFormularTextArea *Jos = nullptr;
};
TPerecheArii PerecheaAriei(TFormularTextArea *area);

// The kind of grade named by Denumire3 (trimmed, in capitals): NOTA_DIPLOMA 0,
// NOTA_COTOR 1, MEDIE_DIPLOMA 2, MEDIE_COTOR 3; -1 for anything else.
int FelNotaDinDenumire3(const QString &denumire3);

// A decimal integer in int range, with an optional sign; "-1234" counts as not a number.
bool EsteNumarIntreg(const QString &text, int *valoare = nullptr);
