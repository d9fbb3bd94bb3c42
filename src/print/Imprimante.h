#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TDispozitivImprimanta;
class TDispozitivTiparire;

// The printers of the system (every CUPS queue), by name.
QStringList ListaImprimante();
// The program's current printer: the one chosen in the calibration wizard during this
// run (even when it has gone since), else the system's default, else the first one;
// empty when there is none.
QString ImprimantaCurenta();
// Its position in ListaImprimante, -1 when it is not there.
int IndexImprimantaCurenta();
// Stays the current printer for the rest of the run.
void SeteazaImprimantaCurenta(const QString &nume);

// Asks the printer for an A4 sheet, portrait or landscape, at high quality, in
// monochrome, without a custom paper size.
void PregatesteImprimanta(TDispozitivImprimanta &dc, bool portret);

// A surface on the current printer, prepared by PregatesteImprimanta. Throws EZel, in
// words the user understands, when the system has no printer.
std::unique_ptr<TDispozitivTiparire> DispozitivPregatit(bool portret);

// Tests can route the print jobs of the windows elsewhere; an empty function restores the
// current printer.
using TFabricaDispozitiv = std::function<std::unique_ptr<TDispozitivTiparire>(bool portret)>;
void SeteazaFabricaDispozitiv(TFabricaDispozitiv fabrica);

// True when printing has somewhere to go: a printer, or the tests' surface.
bool ExistaImprimanta();

// "Nu exista nici o imprimanta instalata..." as the windows say it.
QString MesajFaraImprimanta();
