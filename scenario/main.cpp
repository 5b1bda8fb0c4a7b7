// vintrel-scenario: the scripted competition on a new workspace, in this process or through
// vintrel-cli, with the time of every step; for the end-to-end test and the crash test.
//   vintrel-scenario --root DIR [--cli VINTREL_CLI] [--fencers N] [--clubs C] [--aspects A]
//                    [--table K] [--snapshots DIR]
// --snapshots keeps the database folder as it was before each step (DIR/NNNNN/bd) and lists
// the steps in DIR/steps.tsv (number, milliseconds, the step's name, arguments separated by
// tabs).

#include "competitionscript.h"
#include "steprunners.h"
#include "steptimes.h"

#include "data/workspace.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include <cstdio>
#include <memory>

using namespace vintrel;
using namespace vintrel::scenario;
using namespace Qt::StringLiterals;

namespace {

// Keeps a copy of the database folder before every step it passes on.
class SnapshotRunner : public StepRunner {
public:
    SnapshotRunner(StepRunner &inner, const Workspace &workspace, const QString &dir)
        : m_inner(inner), m_bd(QFileInfo(workspace.databaseFile()).absolutePath()), m_dir(dir)
    {
        QDir().mkpath(dir);
    }
    StepResult run(const QStringList &args) override
    {
        const QString target = u"%1/%2/bd"_s.arg(m_dir).arg(++m_step, 5, 10, QChar(u'0'));
        QDir().mkpath(target);
        for (const QFileInfo &f : QDir(m_bd).entryInfoList(QDir::Files))
            QFile::copy(f.absoluteFilePath(), target + u'/' + f.fileName());
        return m_inner.run(args);
    }
    QList<QVariantList> rows(const QString &sql, const QVariantList &values) override
    {
        return m_inner.rows(sql, values);
    }
    QString root() const override { return m_inner.root(); }

private:
    StepRunner &m_inner;
    QString m_bd, m_dir;
    int m_step = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption root(u"root"_s, u"Новая рабочая папка."_s, u"DIR"_s);
    const QCommandLineOption cli(u"cli"_s, u"Шаги через vintrel-cli."_s, u"VINTREL_CLI"_s);
    const QCommandLineOption fencers(u"fencers"_s, u"Участников в виде."_s, u"N"_s, u"128"_s);
    const QCommandLineOption clubs(u"clubs"_s, u"Организаций."_s, u"C"_s, u"16"_s);
    const QCommandLineOption aspects(u"aspects"_s, u"Видов."_s, u"A"_s, u"1"_s);
    const QCommandLineOption table(u"table"_s, u"Участников таблицы."_s, u"K"_s, u"64"_s);
    const QCommandLineOption snapshots(u"snapshots"_s, u"Копии базы перед шагами."_s, u"DIR"_s);
    parser.addOptions({root, cli, fencers, clubs, aspects, table, snapshots});
    parser.addHelpOption();
    parser.process(app);
    if (!parser.isSet(root)) parser.showHelp(2);

    const Workspace workspace(QDir(parser.value(root)).absolutePath());
    const FieldSize field{parser.value(fencers).toInt(), parser.value(clubs).toInt(),
                          parser.value(aspects).toInt(), parser.value(table).toInt()};
    QTextStream out(stdout), err(stderr);
    try {
        workspace.create(false);
        std::unique_ptr<StepRunner> runner;
        if (parser.isSet(cli))
            runner = std::make_unique<CliProcessRunner>(parser.value(cli), workspace.root());
        else
            runner = std::make_unique<InProcessRunner>(workspace);
        std::unique_ptr<SnapshotRunner> snapshotting;
        std::unique_ptr<QFile> steps;
        std::unique_ptr<QTextStream> stepList;
        if (parser.isSet(snapshots)) {
            snapshotting =
                std::make_unique<SnapshotRunner>(*runner, workspace, parser.value(snapshots));
            steps = std::make_unique<QFile>(parser.value(snapshots) + u"/steps.tsv"_s);
            if (!steps->open(QIODevice::WriteOnly | QIODevice::Text))
                throw StepFailed("не записать steps.tsv");
            stepList = std::make_unique<QTextStream>(steps.get());
        }
        StepTimes times;
        int number = 0;
        QElapsedTimer whole;
        whole.start();
        runCompetition(snapshotting ? *snapshotting : *runner, field,
                       [&](const QStringList &args, const StepResult &, double ms) {
                           const QString name = stepName(args);
                           times.add(name, ms);
                           if (stepList)
                               *stepList << ++number << '\t' << ms << '\t' << name << '\t'
                                         << args.join(u'\t') << '\n';
                       });
        const double wholeMs = whole.nsecsElapsed() / 1e6;
        runner.reset(); // the in-process session closes before the figures
        out << times.table()
            << u"whole run: %1 ms, %2 steps, peak memory %3 MiB\n"_s.arg(wholeMs, 0, 'f', 0)
                   .arg(times.count())
                   .arg(peakMemoryMiB(parser.isSet(cli)), 0, 'f', 1);
        return 0;
    } catch (const std::exception &e) {
        err << u"vintrel-scenario: "_s << QString::fromStdString(e.what()) << Qt::endl;
        return 1;
    }
}
