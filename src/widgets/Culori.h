#pragma once
#include <QColor>

// Colours as the program's original settings and layouts store them: one integer laid out
// 0x00BBGGRR (red in the low byte).
QColor ZelCuloareDinTColor(int tcolor);
