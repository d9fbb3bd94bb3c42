#pragma once
#include "device/DispozitivTiparire.h"

#include <QFontMetricsF>
#include <QPageSize>
#include <QList>
#include <QPair>
#include <QPainter>
#include <QPrinter>
#include <QString>
#include <memory>
#include <optional>

class QPagedPaintDevice;
class QPdfWriter;

// A printing surface drawn with QPainter on a paged Qt device. Printer and PDF share
// all of it; only the document title and the device differ.
class TDispozitivPictor : public TDispozitivTiparire {
public:
    int GetDeviceCaps(Capabilitate c) const override;
    void BeginDoc(const QString &titlu) override;
    void NewPage() override;
    void EndDoc() override;
    void Abort() override;
    bool Printing() const override { return m_pictor.isActive(); }
    void SeteazaFont(const TFontDispozitiv &f) override;
    QSize TextExtent(const QString &text) override;
    void TextRect(const QRect &decupare, int x, int y, const QString &text) override;
    void DeseneazaImagine(const QRect &dreptunghi, const QPicture &desen) override;
    void DeseneazaFundal(const QRect &dreptunghi, const QImage &imagine) override;

protected:
    explicit TDispozitivPictor(QPagedPaintDevice &dispozitiv);
    virtual void SeteazaTitlu(const QString &titlu) = 0;
    // Around the painting: before it begins, after it ended (sent = false: abandoned).
    virtual void InainteDeLucrare() {}
    virtual void DupaLucrare(bool trimite) { Q_UNUSED(trimite); }
    QPagedPaintDevice &m_dispozitiv;

private:
    QPainter m_pictor;
    TFontDispozitiv m_font;
    QFont m_fontQt;
    std::optional<QFontMetricsF> m_metrici; // of the current font, made on first measurement
    double m_urcare = 0;
    bool m_areFont = false;
};

// A real printer; the caller sets orientation and paper on Imprimanta(). With CUPS the
// page is drawn into a private file first and handed to the scheduler by EndDoc only, so
// an abandoned job never reaches the printer and a refused one is reported. A QPrinter
// set to print into a file just writes that file.
class TDispozitivImprimanta : public TDispozitivPictor {
public:
    explicit TDispozitivImprimanta(QPrinter::PrinterMode mod = QPrinter::HighResolution);
    // That printer (a name of QPrinterInfo::availablePrinterNames); BeginDoc fails when
    // the system no longer has it.
    explicit TDispozitivImprimanta(const QString &imprimanta, QPrinter::PrinterMode mod = QPrinter::HighResolution);
    ~TDispozitivImprimanta() override;
    QPrinter &Imprimanta() { return *m_imprimanta; }
    // A job option the printer gets besides paper and orientation (IPP names with CUPS).
    void SeteazaOptiune(const QByteArray &nume, const QByteArray &valoare);

protected:
    void SeteazaTitlu(const QString &titlu) override;
    void InainteDeLucrare() override;
    void DupaLucrare(bool trimite) override;

private:
    TDispozitivImprimanta(std::unique_ptr<QPrinter> p, const QString &imprimanta);
    std::unique_ptr<QPrinter> m_imprimanta;
    QString m_numeCerut;
    QString m_titlu;
    QString m_fisierLucrare; // the job's private file while it is being drawn
    QList<QPair<QByteArray, QByteArray>> m_optiuni;
};

// Print to a PDF file: a landscape sheet (A4 unless told) at the given resolution, with
// margins that play the part of a printer's unprintable edges.
class TDispozitivPdf : public TDispozitivPictor {
public:
    explicit TDispozitivPdf(const QString &fisier, int dpi = 600, const QMarginsF &marginiMm = QMarginsF(),
                            const QPageSize &hartie = QPageSize(QPageSize::A4));
    ~TDispozitivPdf() override;
    QPdfWriter &Scriitor() { return *m_scriitor; }

protected:
    void SeteazaTitlu(const QString &titlu) override;
    void DupaLucrare(bool trimite) override;

private:
    QString m_fisier;
    TDispozitivPdf(std::unique_ptr<QPdfWriter> w, const QString &fisier, int dpi, const QMarginsF &marginiMm,
                   const QPageSize &hartie);
    std::unique_ptr<QPdfWriter> m_scriitor;
};
