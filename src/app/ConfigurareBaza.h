#pragma once
#include "db/DM.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// This user's database connection, kept in the per-user store under
// "Software\Zelmora SOFT\Brevia\2008\Lauridex\Baza" (texts "Server", "Utilizator",
// "Parola"). No "Server" means the embedded database beside the program.
namespace ConexiuneaUtilizatorului {
extern const char *const CheieRegistru;
TConexiuneBaza Citeste();
void Scrie(const TConexiuneBaza &c);
// Back to the embedded database: the three values are removed.
void Sterge();
} // namespace ConexiuneaUtilizatorului

// "Configurare baza de date": sets, tests and clears the server connection. The stored
// password is never shown: its box stays empty and an empty box keeps it. A change takes
// effect at the next start of the program.
class TConfigurareBazaDeDate : public QDialog {
    Q_OBJECT
public:
    explicit TConfigurareBazaDeDate(QWidget *parinte = nullptr);

    QLineEdit *Server = nullptr;
    QLineEdit *Utilizator = nullptr;
    QLineEdit *Parola = nullptr;
    QPushButton *TesteazaConexiunea = nullptr;
    QPushButton *Sterge = nullptr;
    QPushButton *Ok = nullptr;
    QPushButton *Renunta = nullptr;

    // The connection the boxes describe (the stored password when the box is empty).
    TConexiuneBaza ConexiuneaDinFereastra() const;

    // "Testeaza conexiunea": attaches and detaches; the answer names the server. True
    // when the server let us in (the database may still have to be created).
    bool Testeaza();

private:
    void OkClick();
    void StergeClick();
    // Shows an answer in the status line, the window growing to hold all of it.
    void ArataStarea(const QString &text);

    QString m_parolaSalvata;
    QLabel *m_stare = nullptr;
};
