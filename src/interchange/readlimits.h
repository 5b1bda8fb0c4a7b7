#pragma once

#include <QtGlobal>

namespace vintrel {

// How much of a file the import reads before it refuses it: an entry list is a few hundred
// rows, so anything far larger is a mistake or a hostile file, and is refused before it can
// fill the memory.
struct ReadLimits {
    qint64 maxFileBytes = 20 * 1024 * 1024;   // the file as it lies on the disk
    qint64 maxEntryBytes = 64 * 1024 * 1024;  // one part of an XLSX or ODS book, inflated
    int maxRows = 20000;                      // rows of the sheet, the header included
    int maxColumns = 200;
};

} // namespace vintrel
