/*
 * Gives a button one shared style sheet whose colours are 0x00BBGGRR integers turned into
 * "#rrggbb" names by a local helper.
 */
#include "app/StilButon.h"

#include <QAbstractButton>
#include <QColor>

namespace {
QString Rgb(int tcolor)
{
    // Low byte is red, then green, then blue: 0x0000FF gives "#ff0000".
    return QColor(tcolor & 0xFF, (tcolor >> 8) & 0xFF, (tcolor >> 16) & 0xFF).name();
}
} // namespace

void AplicaStilButon(QAbstractButton *buton)
{
    // Built once and reused: %1 face, %2 pressed, checked and focus, %3 hover border.
    static const QString stil =
        QStringLiteral("QPushButton { background-color: %1; border: 1px solid #a0a0a0; border-radius: 3px; padding: 2px 6px; }"
                       "QPushButton:hover { border: 2px solid %3; }"
                       "QPushButton:pressed, QPushButton:checked { background-color: %2; color: white; }"
                       "QPushButton:focus { border: 1px solid %2; }"
                       "QPushButton:focus:hover { border: 2px solid %3; }"
                       "QPushButton:disabled { color: #909090; }")
            .arg(Rgb(15791348), Rgb(16026986), Rgb(3983359));
    buton->setStyleSheet(stil);
}
