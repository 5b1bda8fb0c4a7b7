#pragma once

#include <QString>

namespace vintrel {

// Protocols also saved as PDF, converted by LibreOffice's headless soffice.

// Whether soffice is on the search path; the PDF option is refused without it.
bool pdfConverterAvailable();
// Throws RuleError when soffice is missing, before anything is written.
void requirePdfConverter();

// Converts the RTF file into a PDF of the same name beside it (an earlier one is replaced) and
// returns its path. Each conversion runs with a LibreOffice profile folder of its own, so two
// at once do not collide; the PDF is made in a temporary folder and moved into place only when
// complete, so a failed conversion leaves no partial file. Throws RuleError on failure.
QString convertToPdf(const QString &rtfPath);
// Where convertToPdf puts the PDF of an RTF file.
QString pdfPathFor(const QString &rtfPath);

// The main window's «Сохранять также в PDF», remembered between runs.
bool alsoSavePdf();
void setAlsoSavePdf(bool on);

} // namespace vintrel
