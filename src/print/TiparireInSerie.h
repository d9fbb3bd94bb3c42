#pragma once
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

class QHBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QWidget;
class TFormularDePrintat;
class THandlerFormularDePrintat;

// A pupil of a series: its ID_ELEVI and the text the pupil list shows it by.
struct TElevSerie {
    int Id = -1;
    QString Nume;
    bool operator==(const TElevSerie &) const = default;
};

// "2 diplome", "o diploma", "20 de diplome".
QString NumarDiplome(int n);

// "Tiparire in serie": the pupils of the current search, each with a check box (all
// ticked at first); "Tipareste" prints the ticked ones' documents in one print job, one
// sheet each, in list order, each page filled for its pupil as the document button fills
// it. The progress names the pupil being printed; "Opreste" stops between two sheets and
// the sheets printed until then go out as a whole job. The pupils printed are unticked
// and marked, so pressing "Tipareste" again goes on with the rest.
class TTiparireInSerie : public QDialog {
    Q_OBJECT
public:
    // handler makes the (hidden) window the sheets are filled in.
    TTiparireInSerie(const QList<TElevSerie> &elevi, THandlerFormularDePrintat &handler, QWidget *proprietar = nullptr);
    ~TTiparireInSerie() override;

    QTreeWidget *Lista() const { return m_lista; }
    QPushButton *Toti() const { return m_toti; }
    QPushButton *Niciunul() const { return m_niciunul; }
    QPushButton *Tipareste() const { return m_tipareste; }
    QPushButton *Opreste() const { return m_opreste; }
    QPushButton *Inchide() const { return m_inchide; }
    QProgressBar *Progres() const { return m_progres; }
    QLabel *EtichetaProgres() const { return m_etichetaProgres; }
    QLabel *EtichetaBifati() const { return m_bifati; }
    // The row of commands over the ticked pupils, left of "Tipareste": other ways of
    // putting out the series (a PDF file) go here. Disabled with it while a series runs.
    QHBoxLayout *Comenzi() const { return m_comenzi; }

    int Count() const;
    TElevSerie Elev(int rand) const;
    bool Bifat(int rand) const;
    void SeteazaBifat(int rand, bool bifat);
    // The ticked pupils, in list order.
    QList<TElevSerie> Bifati() const;
    // What the row shows in its status column ("" while nothing was done for it).
    QString Stare(int rand) const;

    // The window the pages are filled in (made on first use) and its first page.
    QDialog *FereastraFormular();
    TFormularDePrintat *PaginaFormular();
    // Fills the page for the pupil; on failure asks whether to skip that pupil (true)
    // or stop the series (false is returned with *opreste set). True when filled.
    bool Completeaza(const TElevSerie &elev, bool *opreste);

    void TotiClick();
    void NiciunulClick();
    // Prints the ticked pupils; the number of sheets sent to the printer.
    int TiparesteClick();
    // Saves the ticked pupils' documents as one PDF file (one page each, the choice of
    // file and kind first); the number of pages written. "Opreste" stops it, leaving no file.
    int SalveazaPdfClick();
    QPushButton *SalveazaPdf() const { return m_salveazaPdf; }
    // Asks the series running to stop before its next sheet.
    void OpresteClick();
    bool Ruleaza() const { return m_ruleaza; }
    // While a series runs, closing the window only stops it.
    void reject() override;
    void setVisible(bool vizibil) override;

Q_SIGNALS:
    // A sheet went into the job (it reaches the printer with the job).
    void FoaieTiparita(int foi, const TElevSerie &elev);

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    void ActualizeazaBifati();
    void SeteazaRulare(bool ruleaza);
    // The series or the PDF has ended: the controls back, the progress label emptied.
    void TerminaRularea();
    void SeteazaStare(int rand, const QString &stare);
    void ArataProgres(int facute, int total, const QString &nume);

    THandlerFormularDePrintat &m_handler;
    QPointer<QDialog> m_fereastra;
    QTreeWidget *m_lista = nullptr;
    QPushButton *m_toti = nullptr;
    QPushButton *m_niciunul = nullptr;
    QLabel *m_bifati = nullptr;
    QLabel *m_etichetaProgres = nullptr;
    QProgressBar *m_progres = nullptr;
    QPushButton *m_opreste = nullptr;
    QWidget *m_panouComenzi = nullptr;
    QHBoxLayout *m_comenzi = nullptr;
    QPushButton *m_tipareste = nullptr;
    QPushButton *m_salveazaPdf = nullptr;
    QPushButton *m_inchide = nullptr;
    bool m_ruleaza = false;
    bool m_oprire = false;
};
