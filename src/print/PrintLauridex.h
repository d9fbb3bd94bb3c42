#pragma once
#include "print/HandlerFormular.h"

#include <QDialog>
#include <functional>

class QPushButton;
class QScrollArea;
class QTabWidget;
class TFormularDePrintat;

// Base of the preview windows: made at its designed size and centred on the work area
// of the screen.
class TTemplate : public QDialog {
    Q_OBJECT
public:
    explicit TTemplate(QWidget *proprietar = nullptr, QSize marime = QSize(640, 480));
};

// The certificate's preview: the filled page over the blank sheet at a zoom, the print
// command, and the field information dialog on a click of any text area. Named
// "PrintLauridex", the name its areas' adjustments are kept under.
class TPrintLauridex : public TTemplate {
    Q_OBJECT
public:
    explicit TPrintLauridex(QWidget *proprietar = nullptr);
    ~TPrintLauridex() override;

    TFormularDePrintat *FormularDePrintat1() const { return m_pagina; }
    QPushButton *Tipareste() const { return m_tipareste; }
    QPushButton *SalveazaPdf() const { return m_salveazaPdf; }
    QPushButton *Mareste() const { return m_mareste; }
    QPushButton *Micsoreaza() const { return m_micsoreaza; }
    QPushButton *Exit() const { return m_exit; }
    QTabWidget *Pagini() const { return m_pagini; }
    QScrollArea *ScrollFata() const { return m_scroll; }

    void MaresteClick();    // zoom × 1.1
    void MicsoreazaClick(); // zoom ÷ 1.1

    // Outlines in red the areas whose value the current printer would cut, placed with the
    // stored margins and feed mode (on screen only). Done at every show, after printing and
    // after every edit of a field; without a printer or readable settings nothing is marked.
    void ActualizeazaArieTiparibila();

    // The print command of "Tipareste". The button is enabled only while one is set.
    using TComandaTiparire = std::function<void(TPrintLauridex *)>;
    static TComandaTiparire &ComandaTiparire();

protected:
    void showEvent(QShowEvent *e) override;

private:
    TFormularDePrintat *m_pagina = nullptr;
    QTabWidget *m_pagini = nullptr;
    QScrollArea *m_scroll = nullptr;
    QPushButton *m_tipareste = nullptr;
    QPushButton *m_salveazaPdf = nullptr;
    QPushButton *m_mareste = nullptr;
    QPushButton *m_micsoreaza = nullptr;
    QPushButton *m_exit = nullptr;
};

// The certificate's document type: caption "Lauridex", a new TPrintLauridex.
class THandlerLauridex : public THandlerFormularDePrintat {
public:
    THandlerLauridex();
    QDialog *CreeazaFereastra(QWidget *proprietar) override;
};

// Registers the certificate's handler once (start-up, before the main window).
void InregistreazaHandlerLauridex();
