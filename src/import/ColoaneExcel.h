#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// One column of the sheet as the wizard keeps it: one text per kept data row, top to
// bottom, and the column's letters.
struct TColoanaExcel {
    QString name;
    QStringList texte;
};

// The columns of one read, in letter order from A without gaps; every column has the
// same number of texts.
using TListaColoaneExcel = QList<TColoanaExcel>;

// The column with these letters, or nullptr.
inline const TColoanaExcel *ColoanaCuLiterele(const TListaColoaneExcel &coloane, const QString &litere)
{
    for (const TColoanaExcel &c : coloane)
        if (c.name == litere)
            return &c;
    return nullptr;
}
