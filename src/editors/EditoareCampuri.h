#pragma once
#include "editors/EditorGeneric.h"

class QComboBox;
class QLineEdit;
class TZelNumEdit;

// The field editors, one per data type. All of them store their value in VALOARE_TEXT
// (trimmed, cut to a length) with VALOARE_NUM 0; grades included ("9,63" is that text).
//
// Queries used: Incarca Q4 (the text editor's suggestions Q5), Salveaza Q4, Q5 and Q6;
// never Q1-Q3 (value resolution) nor Q7, Q8, Q_GENERIC_LIST.

// "TEXT": an editable drop-down list whose items are the values this field already has in
// any record (suggestions). With "Ghiceste" on, typing the start of a suggestion proposes
// the rest of it, selected, so typing on replaces the proposal. Stores up to 256 characters;
// "@" codes typed by the user (@S, @t ...) become Romanian letters when the value is checked.
//
// The suggestions are read when first needed (the field gets the focus or its list is
// opened), not by Incarca: reading one field's values means visiting every record's row of
// it, so a record window with ten text fields over 10,000 pupils would open in seconds.
// IncarcaSugestiile reads them at once (inside the caller's transaction when one is active).
class TEditorCampText : public TEditorGeneric {
    Q_OBJECT
public:
    static constexpr int LungimeMaxima = 256;
    explicit TEditorCampText(QWidget *parent = nullptr);

    void Incarca(const QString &formular, const QString &pagina, const QString &camp,
                 const QString &tabel, int idElev, int idAlt) override;
    bool PotSalva() override;
    void Salveaza(int idElev, int idAlt, const QString &tabel) override;
    void LaAfisare() override;
    void SetGhiceste(bool activ) override;
    void Goleste() override;

    // Reads the suggestions now, once; later calls do nothing.
    void IncarcaSugestiile();
    bool SugestiiIncarcate() const { return m_sugestiiIncarcate; }

    bool Ghiceste() const;
    QString Text() const;
    void SetText(const QString &text);
    QComboBox *Lista() const { return m_lista; }

protected:
    bool eventFilter(QObject *obiect, QEvent *e) override;

private:
    QComboBox *m_lista;
    bool m_sugestiiIncarcate = false;
};

// The editors whose control is one plain edit box; each stores up to 64 characters.
class TEditorCampLinie : public TEditorGeneric {
    Q_OBJECT
public:
    static constexpr int LungimeMaxima = 64;
    explicit TEditorCampLinie(QWidget *parent = nullptr);

    void Incarca(const QString &formular, const QString &pagina, const QString &camp,
                 const QString &tabel, int idElev, int idAlt) override;
    void Salveaza(int idElev, int idAlt, const QString &tabel) override;
    void Goleste() override;

    QString Text() const;
    void SetText(const QString &text);
    QLineEdit *Linie() const { return m_linie; }

private:
    QLineEdit *m_linie;
};

// "CNP": a code that fails EsteCNPValid (an empty one too) is saved only if the user
// confirms it.
class TEditorCampCNP : public TEditorCampLinie {
    Q_OBJECT
public:
    using TEditorCampLinie::TEditorCampLinie;
    bool PotSalva() override;
};

// "CF": any text.
class TEditorCampCF : public TEditorCampLinie {
    Q_OBJECT
public:
    using TEditorCampLinie::TEditorCampLinie;
    bool PotSalva() override { return true; }
};

// "SIRUES": any text.
class TEditorCampSirues : public TEditorCampLinie {
    Q_OBJECT
public:
    using TEditorCampLinie::TEditorCampLinie;
    bool PotSalva() override { return true; }
};

// "CALIFICATIV": any text.
class TEditorCampCalificativ : public TEditorCampLinie {
    Q_OBJECT
public:
    using TEditorCampLinie::TEditorCampLinie;
    bool PotSalva() override { return true; }
};

// "NOTA sau CALIFICATIV": a text with digits that is not a grade text ("Nota 9") is saved
// only if the user confirms that it will print as a qualifier. Empty is accepted.
class TEditorGenericNotaSauCalificativ : public TEditorCampLinie {
    Q_OBJECT
public:
    using TEditorCampLinie::TEditorCampLinie;
    bool PotSalva() override;
    // Keeps the typed text: no part of the program empties this editor.
    void Goleste() override {}
};

// "NOTA": the number box (no thousands marks, text selected on entry). Empty, or a grade
// from 5 to 10 inclusive, may be saved; a stored zero or unreadable grade shows empty.
class TEditorCampNota : public TEditorGeneric {
    Q_OBJECT
public:
    static constexpr int LungimeMaxima = 64;
    explicit TEditorCampNota(QWidget *parent = nullptr);

    void Incarca(const QString &formular, const QString &pagina, const QString &camp,
                 const QString &tabel, int idElev, int idAlt) override;
    bool PotSalva() override;
    void Salveaza(int idElev, int idAlt, const QString &tabel) override;
    void Goleste() override;

    // The grade helpers of form filling (ValidareCampuri.h).
    static qint64 TextInNota(const QString &text);
    static bool EsteTextNota(const QString &text);

    QString Text() const;
    TZelNumEdit *Cutie() const { return m_cutie; }

private:
    TZelNumEdit *m_cutie;
};

// A new editor for a data type of the profile (compared exactly), or nullptr for a type
// no editor knows.
TEditorGeneric *CreeazaEditorCamp(const QString &tipDeDate, QWidget *parent = nullptr);
