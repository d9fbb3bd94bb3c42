#pragma once
#include "device/DispozitivInregistrare.h"

// A surface that forwards to a recording surface the test keeps, so the jobs of the
// windows (which make and drop their own surface per job) can be read afterwards.
class TInregistrareComuna : public TDispozitivTiparire {
public:
    explicit TInregistrareComuna(TDispozitivInregistrare &tinta) : m_t(tinta) {}
    int GetDeviceCaps(Capabilitate c) const override { return m_t.GetDeviceCaps(c); }
    void BeginDoc(const QString &titlu) override { m_t.BeginDoc(titlu); }
    void NewPage() override { m_t.NewPage(); }
    void EndDoc() override { m_t.EndDoc(); }
    void Abort() override { m_t.Abort(); }
    bool Printing() const override { return m_t.Printing(); }
    void SeteazaFont(const TFontDispozitiv &f) override { m_t.SeteazaFont(f); }
    QSize TextExtent(const QString &text) override { return m_t.TextExtent(text); }
    void TextRect(const QRect &d, int x, int y, const QString &text) override { m_t.TextRect(d, x, y, text); }
    void DeseneazaImagine(const QRect &d, const QPicture &p) override { m_t.DeseneazaImagine(d, p); }
    void DeseneazaFundal(const QRect &d, const QImage &i) override { m_t.DeseneazaFundal(d, i); }

private:
    TDispozitivInregistrare &m_t;
};
