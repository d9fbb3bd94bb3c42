/*
 * Unpacks a 0x00BBGGRR integer into a QColor, taking red from the low byte.
 */
#include "widgets/Culori.h"

QColor ZelCuloareDinTColor(int tcolor)
{
    return QColor(tcolor & 0xFF, (tcolor >> 8) & 0xFF, (tcolor >> 16) & 0xFF);
}
