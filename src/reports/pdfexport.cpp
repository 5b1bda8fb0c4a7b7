/*
 * Finds LibreOffice's soffice on the search path, runs it headless to turn an RTF protocol into a
 * PDF of the same base name beside it, and keeps a per-user setting for also saving protocols as
 * PDF. convertToPdf first checks that the converter is present. It then converts into a hidden
 * temporary folder next to the RTF, using a throwaway profile folder, and checks that the result
 * starts with the PDF signature. Only after that does it rename the file over the target. Every
 * failure is raised as a RuleError that names the RTF file and gives a reason.
 */
#include "pdfexport.h"

#include "data/refusal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace vintrel {

using namespace Qt::StringLiterals;

namespace {

// A first start of LibreOffice with a fresh profile takes several seconds.
constexpr int kConversionTimeoutMs = 120'000;
const QString kSettingKey = u"reports/alsoSavePdf"_s;

QString sofficePath()
{
    return QStandardPaths::findExecutable(u"soffice"_s);
}

[[noreturn]] void conversionFailed(const QString &rtfPath, const QString &why)
{
    throw RuleError(u"Не удалось сохранить протокол %1 в PDF: %2"_s.arg(rtfPath, why));
}

} // namespace

bool pdfConverterAvailable()
{
    return !sofficePath().isEmpty();
}

void requirePdfConverter()
{
    if (!pdfConverterAvailable())
        throw RuleError(u"Для сохранения протокола в PDF нужен LibreOffice (пакет "
                        u"libreoffice-writer-nogui): программа soffice не найдена."_s);
}

QString convertToPdf(const QString &rtfPath)
{
    requirePdfConverter();
    const QFileInfo rtf(rtfPath);
    const QString target = pdfPathFor(rtfPath);
    // The output folder sits beside the protocol so the finished file is renamed into place
    // on the same file system; the profile may live anywhere.
    QTemporaryDir profile(QDir::tempPath() + u"/vintrel-lo-XXXXXX"_s);
    // Both temporary folders and their contents are removed when the function leaves, including
    // when it leaves by a throw; the finished PDF escapes only by being renamed out first.
    QTemporaryDir output(rtf.absolutePath() + u"/.pdf-XXXXXX"_s);
    if (!profile.isValid() || !output.isValid())
        conversionFailed(rtfPath, u"не создать временную папку"_s);

    QProcess soffice;
    soffice.setProcessChannelMode(QProcess::MergedChannels);
    // UserInstallation expects a file URL rather than a plain path, hence the QUrl conversion of
    // the profile folder.
    soffice.start(sofficePath(),
                  {u"-env:UserInstallation="_s + QUrl::fromLocalFile(profile.path()).toString(),
                   u"--headless"_s, u"--norestore"_s, u"--convert-to"_s, u"pdf"_s,
                   u"--outdir"_s, output.path(), rtf.absoluteFilePath()});
    if (!soffice.waitForStarted()) conversionFailed(rtfPath, soffice.errorString());
    // On timeout the process is killed and waited for, so it has ended before the exception
    // unwinds and the temporary folders are deleted.
    if (!soffice.waitForFinished(kConversionTimeoutMs)) {
        soffice.kill();
        soffice.waitForFinished();
        conversionFailed(rtfPath, u"LibreOffice не ответил за %1 с"_s.arg(kConversionTimeoutMs /
                                                                          1000));
    }
    // soffice names its output after the input's complete base name, e.g. "day.1.rtf" becomes
    // "day.1.pdf", the same rule pdfPathFor uses.
    const QString made = output.path() + u'/' + rtf.completeBaseName() + u".pdf"_s;
    QFile pdf(made);
    // Because of the short-circuit, the file is only opened and sniffed once soffice has exited
    // normally with code 0; otherwise the merged console output becomes the reason.
    const bool complete = soffice.exitStatus() == QProcess::NormalExit &&
                          soffice.exitCode() == 0 && pdf.open(QIODevice::ReadOnly) &&
                          pdf.read(5) == "%PDF-";
    pdf.close();
    if (!complete)
        conversionFailed(rtfPath, QString::fromLocal8Bit(soffice.readAll()).trimmed());
    // QFile::rename does not overwrite an existing file, so an earlier PDF is removed first.
    QFile::remove(target);
    if (!QFile::rename(made, target))
        conversionFailed(rtfPath, u"не записать файл %1"_s.arg(target));
    return target;
}

QString pdfPathFor(const QString &rtfPath)
{
    const QFileInfo rtf(rtfPath);
    return rtf.absolutePath() + u'/' + rtf.completeBaseName() + u".pdf"_s;
}

bool alsoSavePdf()
{
    // False until the user has set it once.
    return QSettings(u"Vintrel"_s, u"Vintrel"_s).value(kSettingKey, false).toBool();
}

void setAlsoSavePdf(bool on)
{
    QSettings(u"Vintrel"_s, u"Vintrel"_s).setValue(kSettingKey, on);
}

} // namespace vintrel
