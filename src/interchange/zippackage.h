#pragma once

#include "readlimits.h"

#include <QByteArray>
#include <QString>

struct zip;

namespace vintrel {

// An XLSX or ODS book opened from its bytes for reading single parts. No part is inflated
// past ReadLimits::maxEntryBytes, whatever its header claims (a ZIP bomb is refused, not
// unpacked); a damaged or truncated file is refused. Refusals are RuleError.
class ZipPackage {
public:
    ZipPackage(const QByteArray &bytes, const ReadLimits &limits);
    ~ZipPackage();
    ZipPackage(const ZipPackage &) = delete;
    ZipPackage &operator=(const ZipPackage &) = delete;

    bool contains(const QString &name) const;
    // The part's inflated bytes; refused when missing (unless `optional`: empty then).
    QByteArray read(const QString &name, bool optional = false) const;

    // True for bytes that begin as a ZIP file does.
    static bool looksLikeZip(const QByteArray &bytes);

private:
    QByteArray m_bytes; // libzip reads from this buffer while the package lives
    ReadLimits m_limits;
    zip *m_archive = nullptr;
};

} // namespace vintrel
