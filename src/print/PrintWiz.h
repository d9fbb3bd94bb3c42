#pragma once
#include <QDialog>
#include <QMap>

class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;

// The printer preparation wizard: the printer, how it is fed, three test pages printed on
// one plain sheet fed again and again, and what came out of them. Confirmed, it stores
// the answers in the printer settings (TAllStuffReg) and marks the printer configured.
class TPrintWiz : public QDialog {
    Q_OBJECT
public:
    explicit TPrintWiz(QWidget *parinte = nullptr);

    // Clears the finished mark and the history, shows the wizard modally and, when it was
    // confirmed, stores the answers with the current printer.
    int ShowModal() { return exec(); }
    // The modal show of the wizard is always ShowModal's, whoever shows it.
    int exec() override;

    // The page shown: 0 to 9 or 13.
    int Pagina() const { return m_pagina; }
    bool Terminat() const { return m_terminat; }
    bool PaperTurned() const { return m_paperTurned; }
    bool LineRight() const { return m_lineRight; }
    bool LineBottom() const { return m_lineBottom; }
    int FeedMode() const { return m_feedMode; }

    QListWidget *Imprimante() const { return m_imprimante; }
    QPushButton *ButonInapoi() const { return m_inapoi; }
    QPushButton *ButonInainte() const { return m_inainte; }
    QPushButton *ButonRenunt() const { return m_renunt; }
    // The choice with that caption on the page shown; nullptr when there is none.
    QRadioButton *Alegere(const QString &text) const;

private:
    void InapoiClick();
    void InainteClick();
    void Arata(int pagina);
    // Prints one test drawing on the printer selected in the list; false (the user was
    // told why) when it did not print.
    bool TiparesteTest(int desen, const QString &titlu);
    QWidget *Pagina(int numar) const { return m_pagini.value(numar); }
    bool Bifat(int pagina, const QString &text) const;

    QStackedWidget *m_stiva;
    QMap<int, QWidget *> m_pagini;
    QMap<int, int> m_anterioara; // the page "Inapoi" goes back to, per page
    QListWidget *m_imprimante;
    QLabel *m_imagine6;
    QLabel *m_imagine8;
    QLabel *m_text8;
    QPushButton *m_inapoi;
    QPushButton *m_inainte;
    QPushButton *m_renunt;
    int m_pagina = 0;
    bool m_terminat = false;
    bool m_paperTurned = false;
    bool m_lineRight = false;
    bool m_lineBottom = false;
    int m_feedMode = 0;
};

// Start-up: one wizard created hidden for the run (the menu opens a new one each time).
void CreeazaPrintWizLaPornire();
