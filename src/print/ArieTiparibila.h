#pragma once
#include <QList>
#include <QString>

class TDispozitivTiparire;
class TFormularDePrintat;
class TFormularTextArea;

// A text area whose value the printer would cut: it reaches past the printable area.
struct TZonaTaiata {
    TFormularTextArea *Zona = nullptr;
    QString Camp; // the field code of the area's binding, else the area's name
    QString Text; // what the area prints
    // Millimetres beyond the printable area at each edge of the certificate as it is laid
    // out (and shown in the preview); with the half turn the device's edges swap.
    double Stanga = 0;
    double Sus = 0;
    double Dreapta = 0;
    double Jos = 0;

    double Maxim() const;
};

// Every area of the page with text to print whose rectangle on the device, placed as
// PrintPage places it (margins X and Y in mm, the page's deltas, the area's adjustment,
// the half turn when mirror), is not wholly inside the device's printable area. Areas
// without text or without a font print nothing and are left out. Touches nothing.
QList<TZonaTaiata> ZoneTaiate(const TFormularDePrintat &pagina, const TDispozitivTiparire &dc, bool mirror, double X,
                              double Y);

// The warning for that list: one line per field (an area pair of one field is named once)
// with the millimetres cut at each edge, ending with "Continuati?". With a pupil's name
// (a job of many sheets) it says whose certificate it is.
QString MesajZoneTaiate(const QList<TZonaTaiata> &zone, const QString &elev = QString());

// Before printing the page on dc: when some value would be cut, asks the user once with
// MesajZoneTaiate. True when printing may go on (nothing cut, or the user said Yes).
bool ConfirmaArieTiparibila(const TFormularDePrintat &pagina, const TDispozitivTiparire &dc, bool mirror, double X,
                            double Y);

// The same check for a job of many sheets, one call per sheet before it is drawn: the
// first sheet with values that would be cut asks (naming its pupil); the answer holds for
// the rest of the job, so the user is asked once. False from then on after a No: the job
// is to be dropped whole.
class TVerificareSerie {
public:
    bool Confirma(const TFormularDePrintat &pagina, const TDispozitivTiparire &dc, bool mirror, double X, double Y,
                  const QString &elev);
    bool Intrebat() const { return m_intrebat; }

private:
    bool m_intrebat = false;
    bool m_continua = true;
};
