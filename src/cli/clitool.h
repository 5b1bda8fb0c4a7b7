#pragma once

#include <QStringList>
#include <QTextStream>

#include <optional>
#include <utility>

namespace vintrel {

class Session;

// vintrel-cli as a function: arguments without the program name; returns the exit status.
int runCli(const QStringList &args, QTextStream &out, QTextStream &err);

// Whether vintrel-cli knows the verb of a command table ("seed random", "set-held").
bool cliHasVerb(const QString &verb);

// vintrel-cli's verbs on a session kept open between them, each run as the tool runs it on
// its own (same arguments without --root, same output and exit status). The scripted
// competition runs its steps in-process through it.
class CliWorker {
public:
    explicit CliWorker(Session &session);
    int run(const QStringList &args, QTextStream &out, QTextStream &err);

private:
    Session &m_session;
    // The aspect and tour (-1: the first) last asked for, and the context they gave.
    std::optional<std::pair<std::pair<int, int>, std::pair<int, int>>> m_chosen;
};

} // namespace vintrel
