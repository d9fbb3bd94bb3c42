#pragma once
#include <QBuffer>
#include <QByteArray>
#include <QString>
#include <memory>

class QuaZip;

// The zip container of .xlsx and .ods files, read from memory. Every failure is an EZel
// with the damaged-file message.
class TArhivaZip {
public:
    explicit TArhivaZip(const QByteArray &octeti);
    ~TArhivaZip();
    TArhivaZip(const TArhivaZip &) = delete;
    TArhivaZip &operator=(const TArhivaZip &) = delete;

    bool Are(const QString &nume) const;
    // The whole entry, at most `limita` bytes uncompressed (more is refused as too large).
    QByteArray Citeste(const QString &nume, qint64 limita = 300LL * 1024 * 1024) const;

private:
    QByteArray m_octeti;
    mutable QBuffer m_buffer;
    std::unique_ptr<QuaZip> m_zip;
};
