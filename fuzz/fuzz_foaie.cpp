// Feeds arbitrary bytes to one spreadsheet reader (chosen at build time by LX_FORMAT_FUZZ):
// open, list the sheets, read each one, its used area and a column block. A refusal is an
// EZel; anything else (a crash, a sanitizer report, a hang, runaway memory) is a finding.
#include "import/FoaieDeCalcul.h"
#include "text/Eroare.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {
std::unique_ptr<TFoaieDeCalcul> Deschide(const QByteArray &b)
{
    if (std::strcmp(LX_FORMAT_FUZZ, "xls") == 0)
        return DeschideXls(b);
    if (std::strcmp(LX_FORMAT_FUZZ, "xlsx") == 0)
        return DeschideXlsx(b);
    if (std::strcmp(LX_FORMAT_FUZZ, "ods") == 0)
        return DeschideOds(b);
    return DeschideCsv(b, QStringLiteral("fuzz"));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray b = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        auto foaie = Deschide(b);
        const int n = std::min<int>(int(foaie->Foi().size()), 8);
        for (int i = 0; i < n; ++i) {
            foaie->AlegeFoaia(i);
            foaie->InZonaFolosita(QStringLiteral("A1"));
            foaie->InZonaFolosita(QStringLiteral("ZZ999"));
            foaie->CitesteColoana(QStringLiteral("A"), 999);
            foaie->CitesteColoana(QStringLiteral("ZZ"), 10);
        }
    } catch (const EZel &) {
    }
    return 0;
}
