#pragma once
#include <QDialog>
#include <QString>

class QPushButton;
class TEditorGenericComplex;

// The record window of an entity table other than the pupils ("Editeaza"): the record
// editor generated from the profile, "Ok" and "Renunt" on the right.
class TEditeaza : public QDialog {
    Q_OBJECT
public:
    explicit TEditeaza(QWidget *parent = nullptr);

    QString Tabel;
    qint32 ID = -1;

    void PregatesteInregistrareNoua();
    void PregatesteInregistrare(qint32 id);
    // Checks every value, then saves them in one transaction (a new record is inserted
    // first) and closes with Ok. A database error is rolled back and thrown; the window
    // keeps what was typed.
    void OkClick();

    TEditorGenericComplex *Editor = nullptr;
    QPushButton *Ok = nullptr;
    QPushButton *Renunt = nullptr;
};

// Shows the record window modally for a record of a table (-1: a new one) and frees it;
// true when it closed with "Ok".
bool ArataFereastraInregistrare(QWidget *proprietar, const QString &tabel, qint32 id);
