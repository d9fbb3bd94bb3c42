#pragma once
#include <QString>
#include <functional>
#include <memory>

class QWidget;
class TAllStuffReg;
class TDispozitivTiparire;
class TFormularDePrintat;

// One print job on the current printer, of one sheet or of many, made the way the print
// button makes it: the print warning, the calibration check, the insertion dialog once
// (its margins serve every sheet), the printer set to a landscape A4 sheet, the job
// title, each sheet printed with the page's adjustments and turned by half a turn when
// the printer feeds the sheet that way. The printer settings (with the margins confirmed)
// are written when the job is finished or dropped, whatever happened after they were read.
class TLucrareTiparire {
public:
    // p: the page (0 front, 1 back); fereastra is hidden while the print warning shows.
    TLucrareTiparire(QWidget *fereastra, int p);
    ~TLucrareTiparire();
    TLucrareTiparire(const TLucrareTiparire &) = delete;
    TLucrareTiparire &operator=(const TLucrareTiparire &) = delete;

    // Everything before the first sheet: the warning, the calibration check, the insertion
    // dialog, the surface on the current printer. False when nothing is to be printed
    // (the user was told why, or cancelled); throws EZel when the printer is not there.
    bool Pregateste();
    // Begins the job under its title (Pregateste returned true).
    void Incepe();
    // The page as it is now onto the next sheet of the job (begun by Incepe).
    void TiparesteFoaia(TFormularDePrintat *pagina);
    // Sends the job with its sheets to the printer; throws EZel when it does not take it.
    void Incheie();
    // Drops the job: nothing of it reaches the paper. Never throws.
    void Abandoneaza();
    // Writes the printer settings (they are read once, by Pregateste); the surface goes
    // first, dropping a job not ended. Throws when they cannot be written.
    void Termina();

    int Pagina() const { return m_p; }
    int Foi() const { return m_foi; }
    bool Inceputa() const { return m_inceputa; }
    // Valid after Pregateste: the margins confirmed, the half turn, the surface.
    double X() const { return m_X; }
    double Y() const { return m_Y; }
    bool Mirror() const { return m_mirror; }
    TDispozitivTiparire *Dispozitiv() const { return m_dc.get(); }

private:
    QWidget *m_fereastra;
    int m_p;
    TAllStuffReg *m_setari = nullptr; // owned; deleting it writes it
    std::unique_ptr<TDispozitivTiparire> m_dc;
    double m_X = 0;
    double m_Y = 0;
    bool m_mirror = false;
    bool m_inceputa = false;
    int m_foi = 0;
};

// The print button of the certificate's preview ("Tipareste", Button1Click): one job of
// one sheet. p is the active tab (0 front, 1 back); pagina is the form page of that tab;
// fereastra (the preview) is hidden while the warning shows. True when the page was
// handed to the printer. Every failure reaches the user through the message service; a
// job that failed is abandoned, so nothing reaches the paper.
bool Button1Click(QWidget *fereastra, TFormularDePrintat *pagina, int p);

// The application shows its print warning window through this (set at start-up).
void SeteazaAvertismentTiparire(std::function<void()> avertisment);

// Job titles per page.
QString TitluLucrare(int p);
