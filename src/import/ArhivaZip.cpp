/*
 * Reads entries of a zip held in memory: the bytes are copied into m_octeti and QuaZip works
 * through a QBuffer over that copy. Entries are picked by name, ignoring case. Citeste reads an
 * entry in 64 KiB chunks up to a byte limit. Each failure becomes EZel with the sheet module's
 * message.
 */
#include "import/ArhivaZip.h"

#include "import/FoaieDeCalcul.h"
#include "text/Eroare.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>

// m_buffer points at m_octeti, so the member declared first must stay first for the copy to exist
// when the buffer is built.
TArhivaZip::TArhivaZip(const QByteArray &octeti) : m_octeti(octeti), m_buffer(&m_octeti)
{
    m_buffer.open(QIODevice::ReadOnly);
    m_zip = std::make_unique<QuaZip>(&m_buffer);
    if (!m_zip->open(QuaZip::mdUnzip))
        throw EZel(FoaieExcel::MesajDeteriorat(QStringLiteral("arhiva zip nu poate fi deschisa")));
}

TArhivaZip::~TArhivaZip()
{
    m_zip->close();
}

bool TArhivaZip::Are(const QString &nume) const
{
    return m_zip->setCurrentFile(nume, QuaZip::csInsensitive);
}

QByteArray TArhivaZip::Citeste(const QString &nume, qint64 limita) const
{
    if (!m_zip->setCurrentFile(nume, QuaZip::csInsensitive))
        throw EZel(FoaieExcel::MesajDeteriorat(QStringLiteral("lipseste %1").arg(nume)));
    QuaZipFileInfo64 info;
    // Bit 0 of the zip general-purpose flags marks an encrypted entry, which is reported as
    // password-protected.
    if (m_zip->getCurrentFileInfo(&info) && (info.flags & 1))
        throw EZel(FoaieExcel::MesajParola());
    QuaZipFile f(m_zip.get());
    if (!f.open(QIODevice::ReadOnly))
        throw EZel(FoaieExcel::MesajDeteriorat(QStringLiteral("%1 nu poate fi citit").arg(nume)));
    QByteArray r;
    char bucata[65536];
    for (;;) {
        const qint64 n = f.read(bucata, sizeof bucata);
        if (n < 0)
            throw EZel(FoaieExcel::MesajDeteriorat(QStringLiteral("%1 nu poate fi citit").arg(nume)));
        if (n == 0)
            break;
        // The limit is checked before appending, so no more than limita bytes are ever held.
        if (r.size() + n > limita)
            throw EZel(FoaieExcel::MesajPreaMare());
        r.append(bucata, n);
    }
    f.close();
    // A nonzero error after close is reported as an incomplete entry even though every read
    // succeeded.
    if (f.getZipError() != 0)
        throw EZel(FoaieExcel::MesajDeteriorat(QStringLiteral("%1 este incomplet").arg(nume)));
    return r;
}
