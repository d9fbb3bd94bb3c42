#pragma once
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// The spreadsheet fixtures, written once per test run by foi_de_test.py (Debian's xlwt and
// openpyxl under /usr/bin/python3) into a temporary folder.
class TFoiDeTest {
public:
    // Empty when the script failed; Eroare() says why.
    QString Folder() const { return m_ok ? m_dir.path() + QLatin1Char('/') : QString(); }
    QString Cale(const QString &nume) const { return Folder() + nume; }
    QString Eroare() const { return m_eroare; }

    TFoiDeTest()
    {
        if (!m_dir.isValid()) {
            m_eroare = QStringLiteral("no temporary folder");
            return;
        }
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(LX_SCRIPT_FOI), m_dir.path()});
        if (!p.waitForFinished(300000) || p.exitCode() != 0) {
            m_eroare = QString::fromUtf8(p.readAllStandardError()) + p.errorString();
            return;
        }
        m_ok = true;
    }

private:
    QTemporaryDir m_dir;
    bool m_ok = false;
    QString m_eroare;
};
