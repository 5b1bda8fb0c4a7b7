/*
 * Implements the report engine's variables and its run. Variables are "name=value" lines in
 * VarList, found by a case-insensitive name match and addressed by a 1-based index where 0 means
 * absent, a convention that every lookup, delete and update below relies on. Execute checks the
 * datasets and reads the whole template. It then writes through a QSaveFile: a header writer, a
 * compiler and an executor share one RtfSource and one RtfWriter, and the file is committed only
 * after all of them succeed.
 */
#include "reprtf.h"

#include "repdataset.h"
#include "rtfcompiler.h"
#include "rtferrors.h"
#include "rtfexecutor.h"
#include "rtfheaderwriter.h"
#include "rtfsource.h"
#include "rtfwriter.h"
#include "valueformatter.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <stdexcept>

namespace vintrel {

using namespace Qt::StringLiterals;

QString TRepReportVariable::value() const
{
    const int index = m_report.IndexOfVariable(m_name);
    // Throwing rather than returning an empty text keeps a missing variable apart from one whose
    // value is empty.
    if (index == 0) throw EIOError(u"Get variable"_s + u": report variable not found: "_s + m_name);
    return m_report.VariableValue(index);
}

QString TRepRTF::lineName(const QString &line)
{
    // A name needs at least one character before the first '=': both "=x" and a line without '='
    // have no name.
    const qsizetype eq = line.indexOf(u'=');
    return eq > 0 ? line.left(eq) : QString();
}

QString TRepRTF::lineValue(const QString &line)
{
    // Unlike lineName, a leading '=' still yields a value: "=x" gives "x", and a line without '='
    // gives an empty value.
    const qsizetype eq = line.indexOf(u'=');
    return eq >= 0 ? line.mid(eq + 1) : QString();
}

int TRepRTF::IndexOfVariable(const QString &name) const
{
    if (name.isEmpty()) return 0;
    for (qsizetype i = 0; i < VarList.size(); ++i) {
        const QString &line = VarList[i];
        const qsizetype eq = line.indexOf(u'=');
        // Only the text before the first '=' is compared, ignoring case, and the first match wins:
        // with VarList {"a=1", "Title=X"}, "TITLE" returns 2.
        if (eq > 0 && QStringView(line).left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return int(i) + 1;
    }
    return 0;
}

QString TRepRTF::VariableValue(int index) const
{
    // An index of 0 from a failed lookup falls here and gives an empty text, as does a line that
    // has a value but no name.
    if (index < 1 || index > VarList.size()) return {};
    const QString &line = VarList[index - 1];
    return lineName(line).isEmpty() ? QString() : lineValue(line);
}

void TRepRTF::AddVariable(const QString &name, const QString &value)
{
    // The name is trimmed before both the duplicate check and storage, so " Title " collides with
    // an existing "title"; the value is kept untrimmed.
    const QString trimmed = name.trimmed();
    if (IndexOfVariable(trimmed) > 0)
        throw EIOError(u"Can't add report variable "_s + trimmed +
                       u" - variable already exists."_s);
    VarList << trimmed + u'=' + value;
}

void TRepRTF::AddNumericVariable(const QString &name, double value)
{
    AddVariable(name, ValueFormatter::shortestText(value));
}

void TRepRTF::DeleteVariable(const QString &name)
{
    // Deleting a name that is not present does nothing.
    if (const int index = IndexOfVariable(name); index > 0) VarList.removeAt(index - 1);
}

void TRepRTF::setVariable(const QString &name, const QString &value)
{
    // Replacing keeps the spelling under which the name was first stored; a new name is appended
    // untrimmed, unlike AddVariable.
    if (const int index = IndexOfVariable(name); index > 0)
        VarList[index - 1] = lineName(VarList[index - 1]) + u'=' + value;
    else
        VarList << name + u'=' + value;
}

QByteArray TRepRTF::readTemplate() const
{
    QFile file(Infile);
    if (Infile.isEmpty() || !QFileInfo(Infile).isFile() || !file.open(QIODevice::ReadOnly))
        throw EIOError(u"Can't read report template from file:"_s + Infile);
    // The size is taken before reading, so a file that shrinks during the read is refused instead
    // of yielding a partial template.
    const qint64 expected = file.size();
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) throw EIOError(u"Can't read file "_s + Infile);
    if (bytes.size() != expected)
        throw EIOError(u"Can't read report template from file:"_s + Infile);
    return bytes;
}

void TRepRTF::Execute(const std::vector<RepDataSet *> &datasets)
{
    // Null datasets are refused before any file is read or created.
    for (RepDataSet *data : datasets)
        if (!data) throw std::invalid_argument("TRepRTF::Execute: a dataset is missing");
    const QByteArray bytes = readTemplate();
    if (!bytes.startsWith("{\\rtf")) throw EBadRtfFormat(u"Template is not RTF file."_s);

    // The report is written beside the old one and takes its place only when the run
    // succeeds: a failed run leaves yesterday's protocol as it was.
    QSaveFile output(OutFile);
    if (!output.open(QIODevice::WriteOnly))
        throw EIOError(u"Cannot create file \""_s + OutFile + u"\". "_s + output.errorString());

    RtfCompiler::Settings settings;
    settings.dotAsColon = hasOption(eoDotAsColon);
    settings.datasetCount = int(datasets.size());
    // Only the first 26 datasets get letter aliases, keyed by their upper-cased names: datasets
    // "people" and "org" become PEOPLE→a and ORG→b.
    for (size_t i = 0; i < datasets.size() && i < 26; ++i)
        if (datasets[i])
            settings.aliases.insert(datasets[i]->name().toUpper(), QChar(char16_t(u'a' + i)));
    // Both lambdas capture by reference, so they are valid only while this call runs.
    settings.variableExists = [this](const QString &name) { return IndexOfVariable(name) > 0; };
    settings.fieldExists = [&datasets](const QString &alias, const QString &name) {
        int dataset = -1, field = -1;
        return RtfExecutor::findField(datasets, alias, name, dataset, field);
    };

    const RtfSource source(bytes);
    RtfWriter out(output, OutFile);
    // The limit is set before anything is written, so the header bytes count against
    // MaxOutputBytes too.
    out.setLimit(MaxOutputBytes);
    RtfHeaderWriter header(source, out, Charset);
    // The header writer returns where the template body begins, and compilation starts from that
    // offset.
    const qsizetype body = header.write();
    RtfCompiler compiler(source, settings);
    compiler.compile(body);
    RtfExecutor executor(*this, source, out, compiler.commands(), compiler.scans(), datasets,
                         header.templateColourCount());
    executor.run();
    // Bytes still in the writer's buffer must reach the save file before commit; an exception
    // before this point leaves the save file uncommitted, so the old output stays in place.
    out.flush();
    if (!output.commit()) throw EIOError(u"Can't write file "_s + OutFile);
}

} // namespace vintrel
