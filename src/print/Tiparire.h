#pragma once
#include <QString>
#include <functional>

class QWidget;
class TFormularDePrintat;

// The print button of the certificate's preview ("Tipareste", Button1Click): the print
// warning, the calibration check, the insertion dialog with the margins, then one print
// job on the current printer with the page's text areas, turned by half a turn when the
// printer feeds the sheet that way. p is the active tab (0 front, 1 back); pagina is the
// form page of that tab; fereastra (the preview) is hidden while the warning shows.
// True when the page was handed to the printer. Every failure reaches the user through
// the message service; a job that failed is abandoned, so nothing reaches the paper. The
// printer settings are written at the end whatever happened after they were read.
bool Button1Click(QWidget *fereastra, TFormularDePrintat *pagina, int p);

// The application shows its print warning window through this (set at start-up).
void SeteazaAvertismentTiparire(std::function<void()> avertisment);

// Job titles per page.
QString TitluLucrare(int p);
