/*
 * Provides two ways to run the steps: InProcessRunner runs the command-line worker on a Session in
 * this process and reads through that session's store, while CliProcessRunner starts the
 * vintrel-cli executable once per step with --root and reads the database through its own
 * read-only SQLite connection. Both hand query results back through allRows.
 */
#include "steprunners.h"

#include "app/session.h"
#include "cli/clitool.h"
#include "data/dm.h"
#include "data/store.h"
#include "data/workspace.h"

#include <QFileInfo>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>
#include <QUuid>

namespace vintrel::scenario {

using namespace Qt::StringLiterals;

namespace {

// Collects every remaining row of an executed query as its column values in order; an empty result
// gives an empty list.
QList<QVariantList> allRows(QSqlQuery &q)
{
    QList<QVariantList> rows;
    while (q.next()) {
        QVariantList row;
        for (int f = 0; f < q.record().count(); ++f)
            row << q.value(f);
        rows << row;
    }
    return rows;
}

} // namespace

InProcessRunner::InProcessRunner(const Workspace &workspace)
    : m_session(std::make_unique<Session>(workspace)),
      m_worker(std::make_unique<CliWorker>(*m_session))
{
}

// The worker is destroyed before the session is closed, since it was built on that session.
InProcessRunner::~InProcessRunner()
{
    m_worker.reset();
    m_session->close();
}

StepResult InProcessRunner::run(const QStringList &args)
{
    StepResult result;
    // The streams write into the result's own strings; the flushes below push any buffered text
    // into them before returning.
    QTextStream out(&result.out), err(&result.err);
    result.status = m_worker->run(args, out, err);
    out.flush();
    err.flush();
    return result;
}

QList<QVariantList> InProcessRunner::rows(const QString &sql, const QVariantList &values)
{
    QSqlQuery q = m_session->dm().store().exec(sql, values);
    return allRows(q);
}

QString InProcessRunner::root() const
{
    return m_session->workspace().root();
}

// The connection gets a name made unique by a fresh UUID, so that it stays apart from any other
// connection in Qt's registry.
CliProcessRunner::CliProcessRunner(const QString &cli, const QString &root)
    : m_cli(QFileInfo(cli).absoluteFilePath()), m_root(root),
      m_connection(u"scenario-"_s + QUuid::createUuid().toString())
{
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, m_connection);
    db.setDatabaseName(Workspace(root).databaseFile());
    db.setConnectOptions(u"QSQLITE_OPEN_READONLY"_s);
}

CliProcessRunner::~CliProcessRunner()
{
    QSqlDatabase::database(m_connection, false).close();
    QSqlDatabase::removeDatabase(m_connection);
}

StepResult CliProcessRunner::run(const QStringList &args)
{
    QProcess process;
    process.setWorkingDirectory(m_root);
    process.start(m_cli, QStringList{u"--root"_s, m_root} + args);
    StepResult result;
    // Waits with no timeout; if the process fails to start or crashes, status stays -1, so the
    // script throws StepFailed.
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit) {
        result.err = u"vintrel-cli не отработал: "_s + process.errorString();
        return result;
    }
    result.status = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

QList<QVariantList> CliProcessRunner::rows(const QString &sql, const QVariantList &values)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection);
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    // A failed read throws the same StepFailed as a failing step.
    if (!q.exec()) throw StepFailed((u"чтение базы: "_s + q.lastError().text()).toStdString());
    return allRows(q);
}

} // namespace vintrel::scenario
