#include "db/BazaIntern.h"

// Splitting a schema script into statements.

namespace {

// True when the text holds something besides blanks and comments.
bool AreInstructiune(const QString &s)
{
    const int n = static_cast<int>(s.size());
    for (int i = 0; i < n;) {
        const int z = lxdb::SfarsitulZoneiInerte(s, i);
        if (z < 0) {
            if (!s[i].isSpace())
                return true;
            ++i;
        } else if (s[i] == QLatin1Char('\'') || s[i] == QLatin1Char('"')) {
            return true;
        } else {
            i = z;
        }
    }
    return false;
}

} // namespace

QStringList ImparteScript(const QString &script)
{
    QStringList r;
    const int n = static_cast<int>(script.size());
    int inceput = 0;
    auto adauga = [&](int sfarsit) {
        // A statement made only of comments and blanks is dropped.
        const QString instr = script.mid(inceput, sfarsit - inceput);
        if (AreInstructiune(instr))
            r.append(instr.trimmed());
    };
    int i = 0;
    while (i < n) {
        const int z = lxdb::SfarsitulZoneiInerte(script, i);
        if (z >= 0) {
            i = z;
        } else if (script[i] == QLatin1Char(';')) {
            adauga(i);
            inceput = ++i;
        } else {
            ++i;
        }
    }
    adauga(n);
    return r;
}
