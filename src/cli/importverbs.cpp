/*
 * Verbs that read people from a file and write protocols to XLSX. importFile parses its options,
 * builds an ImportPlan with previewImport and prints it. On a dry run it lists the plan's
 * questions without applying anything; otherwise it applies the plan, answering each question from
 * --yes through ImportQuestions. exportXlsx writes a protocol of one of the kinds listed by
 * exportKinds and prints the file path when the write succeeds.
 */
#include "cliverb.h"

#include "cliprompter.h"

#include "app/command.h"
#include "interchange/importcommand.h"
#include "interchange/xlsxexport.h"

namespace vintrel {

using namespace Qt::StringLiterals;

namespace {

const QString kImportUsage = u"import FILE [--dry-run] [--skip-bad] [--sheet N]"_s;

// A question of the import is answered by --yes like any other, but "No" is an answer here
// (a new person), not a stop: the tool's exit status stays 0.
class ImportQuestions : public Prompter {
public:
    explicit ImportQuestions(CliPrompter &prompter) : m_prompter(prompter) {}
    void info(const QString &text) override { m_prompter.info(text); }
    void error(const QString &text) override { m_prompter.error(text); }
    bool confirm(const QString &text) override
    {
        // The answer goes through answered rather than confirm, so a "no" does not set the
        // declined flag and the exit status stays 0 instead of 3.
        m_prompter.answered(text, m_prompter.answersYes());
        return m_prompter.answersYes();
    }

private:
    CliPrompter &m_prompter;
};

void printPlan(const ImportPlan &plan, QTextStream &out)
{
    // The header line: the format, the aspect, the number of rows and how many rows have errors.
    out << u"Файл: %1; вид: %2; строк: %3, с ошибками: %4"_s.arg(plan.format, plan.aspectName)
               .arg(plan.rows.size())
               .arg(plan.errorCount())
        << Qt::endl;
    if (!plan.ignoredColumns.isEmpty())
        out << u"Не используются столбцы: "_s << plan.ignoredColumns.join(u", "_s) << Qt::endl;
    for (int i = 0; i < plan.rows.size(); ++i) {
        const FileFencer &f = plan.rows[i].fencer;
        // One line per row: the file line, the name trimmed so that a missing surname or name
        // leaves no stray space, and the row's description kept on one line.
        out << u"строка %1\t%2\t%3"_s.arg(f.line)
                   .arg((f.surname + u' ' + f.name).trimmed(), CliPrompter::oneLine(plan.describe(i)))
            << Qt::endl;
    }
}

int importFile(CliCall &c)
{
    QString path;
    bool dryRun = false, skipBad = false;
    // The first sheet is read unless --sheet is given.
    int sheet = 1;
    for (int i = 0; i < c.args.size(); ++i) {
        const QString &a = c.args[i];
        if (a == u"--dry-run"_s) dryRun = true;
        else if (a == u"--skip-bad"_s) skipBad = true;
        else if (a == u"--sheet"_s) {
            if (i + 1 >= c.args.size()) throw UsageError{u"после --sheet нужен номер листа"_s};
            sheet = parseNumber(c.args[++i], a);
        } else if (a.startsWith(u"--"_s) || !path.isEmpty())
            throw UsageError{u"использование: vintrel-cli %1"_s.arg(kImportUsage)};
        else path = a;
    }
    if (path.isEmpty()) throw UsageError{u"использование: vintrel-cli %1"_s.arg(kImportUsage)};
    ImportQuestions questions(c.prompter);
    runCommand(c.prompter, [&] {
        ImportPlan plan = previewImport(c.dm, c.context, path, sheet);
        printPlan(plan, c.out);
        if (dryRun) {
            // On a dry run the questions are printed rather than asked, and nothing is applied.
            for (int row : plan.questions())
                c.out << u"вопрос: "_s << plan.question(row) << Qt::endl;
            c.prompter.info(u"Пробный просмотр: ничего не записано."_s);
            return true;
        }
        // The answers come from ImportQuestions, while messages still reach the CliPrompter that
        // runVerb checks.
        return applyImport(c.dm, questions, plan, skipBad);
    });
    return ExitOk;
}

int exportXlsx(CliCall &c)
{
    const QString usage = u"export-xlsx KIND FILE (KIND: %1)"_s.arg(exportKinds().join(u", "_s));
    c.expectArgs(2, usage);
    // KIND must be one of the names listed by exportKinds.
    if (!exportKinds().contains(c.args[0])) throw UsageError{u"использование: vintrel-cli "_s + usage};
    if (runCommand(c.prompter, [&] {
            exportProtocolXlsx(c.dm, c.context, c.args[0], c.args[1]);
            return true;
        }))
        c.out << c.args[1] << Qt::endl;
    return ExitOk;
}

} // namespace

QList<CliVerb> importVerbs()
{
    return {{u"import"_s, kImportUsage,
             u"импорт участников в справочники и текущий вид из XLSX, ODS, CSV или списка FFF"_s,
             importFile},
            {u"export-xlsx"_s, u"export-xlsx KIND FILE"_s,
             u"список участников или результаты текущего вида в книгу XLSX (KIND как у report)"_s,
             exportXlsx}};
}

} // namespace vintrel
