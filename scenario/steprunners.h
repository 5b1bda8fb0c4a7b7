#pragma once

#include "competitionscript.h"

#include <QSqlDatabase>

#include <memory>

namespace vintrel {
class CliWorker;
class Session;
class Workspace;
} // namespace vintrel

namespace vintrel::scenario {

// The steps in this process on one session kept open, as a person keeps the program open.
class InProcessRunner : public StepRunner {
public:
    explicit InProcessRunner(const Workspace &workspace);
    ~InProcessRunner() override;
    StepResult run(const QStringList &args) override;
    QList<QVariantList> rows(const QString &sql, const QVariantList &values) override;
    QString root() const override;

private:
    std::unique_ptr<Session> m_session;
    std::unique_ptr<CliWorker> m_worker;
};

// Each step a run of vintrel-cli of its own, in the workspace folder; the database is read
// between runs through a connection of this process.
class CliProcessRunner : public StepRunner {
public:
    CliProcessRunner(const QString &cli, const QString &root);
    ~CliProcessRunner() override;
    StepResult run(const QStringList &args) override;
    QList<QVariantList> rows(const QString &sql, const QVariantList &values) override;
    QString root() const override { return m_root; }

private:
    QString m_cli, m_root, m_connection;
};

} // namespace vintrel::scenario
