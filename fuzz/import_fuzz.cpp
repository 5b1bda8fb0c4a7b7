// libFuzzer target for the readers of the import: the first input byte chooses the reader
// (delimited text, XLSX, ODS, FFF, or the detection by content), the rest is the file. Every
// input must end in a sheet, whose rows then go through the header mapping and the row rules,
// or in a RuleError; anything else (a crash, a sanitizer report, a hang, memory past the
// limits) is a finding.

#include "data/refusal.h"
#include "interchange/bookreaders.h"
#include "interchange/delimitedtext.h"
#include "interchange/fffreader.h"
#include "interchange/importfile.h"
#include "interchange/importrows.h"

#include <QByteArray>

#include <cstdint>

using namespace vintrel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1) return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    // Small limits, so that the fuzzer spends its time on the formats, not on big inputs.
    ReadLimits limits;
    limits.maxFileBytes = 1 << 20;
    limits.maxEntryBytes = 4 << 20;
    limits.maxRows = 2000;
    limits.maxColumns = 64;
    try {
        Sheet sheet;
        switch (data[0] % 5) {
        case 0: sheet = readDelimitedText(bytes, limits); break;
        case 1: sheet = readXlsx(bytes, 1 + data[0] / 5 % 3, limits); break;
        case 2: sheet = readOds(bytes, 1 + data[0] / 5 % 3, limits); break;
        case 3: sheet = readFff(bytes, limits); break;
        default: sheet = readImportBytes(bytes, 1, limits); break;
        }
        if (sheet.rows.size() != sheet.lines.size()) __builtin_trap();
        if (sheet.rows.size() > limits.maxRows) __builtin_trap();
        const ColumnMap columns = mapColumns(sheet);
        const QList<FileFencer> fencers = readFencers(sheet, columns);
        if (fencers.size() != sheet.rows.size() - 1) __builtin_trap();
    } catch (const RuleError &) {
    }
    return 0;
}
