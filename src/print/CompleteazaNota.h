#pragma once
#include "text/FormatNota.h"

class TFormularTextArea;

// The grade formats of the global settings, by their exact texts.
enum class TFormatNota {
    Nota,        // "NOTA": digits in the first area, the second hidden
    NotaProcent, // "NOTA(PROCENT)": digits and percent text in the first area, the second hidden
    NotaSlashProcent, // "NOTA/PROCENT": digits, then the percent text in the second area
    NotaSlashLitere,  // "NOTA/LITERE": digits, then the words in the second area
};
// Exact, case-sensitive; any other text is "NOTA".
TFormatNota FormatNotaDinText(const QString &text);

// Which global setting gives a grade's format: 0 grade on the certificate (NotaDiploma),
// 1 grade on the stub (NotaCotor), 2 average on the certificate (MedieDiploma), 3 average
// on the stub (MedieCotor); any other kind reads MedieDiploma.
enum TFelNota { NotaDiploma = 0, NotaCotor = 1, MedieDiploma = 2, MedieCotor = 3 };

// Remembers the area's top once, before anything moves it; later calls and no area
// change nothing.
void MemoreazaPozitiaInitiala(TFormularTextArea *area);

// Writes grade `v` into the upper area a1 and the lower area a2 (either may be absent,
// not both) in the format the settings give for `fel`, shows or hides a2 and places a1
// from the remembered tops, so filling again never drifts. The case of every given
// area follows ScriuCuLitereMari, even when an earlier step failed; that error is then
// passed on.
void CompleteazaNota(TFormularTextArea *a1, TFormularTextArea *a2, const TValoareNota &v, int fel);
