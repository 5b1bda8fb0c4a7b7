#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <map>
#include <stdexcept>

namespace vintrel::scenario {

// The field of a scripted competition: `fencers` people of `clubs` clubs in each of `aspects`
// aspects (variant 10: one pool round, then a table of `table` with repechage).
struct FieldSize {
    int fencers = 128;
    int clubs = 16;
    int aspects = 1;
    int table = 64;
};

// What one step printed and its exit status, as vintrel-cli gives them.
struct StepResult {
    int status = -1;
    QString out, err;
};

// Where the steps run: vintrel-cli's arguments (without --root) in, its result out; and what
// the script reads of the database between steps (the pools as dealt, a circle's pairs).
class StepRunner {
public:
    virtual ~StepRunner() = default;
    virtual StepResult run(const QStringList &args) = 0;
    virtual QList<QVariantList> rows(const QString &sql, const QVariantList &values = {}) = 0;
    // The workspace folder the steps work on.
    virtual QString root() const = 0;
};

// A step that did not end with exit status 0.
class StepFailed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A fencer's pool record as the bouts the script typed make it.
struct PoolRecord {
    int fights = 0, victories = 0, scored = 0, received = 0;
    auto operator<=>(const PoolRecord &) const = default;
};

// What the script knows of its competition once it has run.
struct Outcome {
    std::map<int, PoolRecord> poolRecords; // by person number, every aspect together
    QStringList protocols;                 // the files the report steps wrote
    QString archive;                       // the archive of the whole competition
};

// Told after every step: its arguments, its result and how long it took.
using StepLog = std::function<void(const QStringList &args, const StepResult &, double ms)>;

// The whole competition from the registers to the archive, each aspect in turn: clubs,
// people, participants, a drawn classification; the pool round dealt keeping clubs apart,
// every bout typed (the fencer at the lower position wins, by scores chosen so that records
// near the top differ), pool totals and the ranking; places as start numbers; the table with
// every circle's commands (the lower start number wins 15 to less); every protocol; the
// archive. Throws StepFailed naming the step and what it printed when a step fails.
Outcome runCompetition(StepRunner &runner, const FieldSize &field, const StepLog &log = {});

// The name a step's time is reported under: its verb and subcommand ("person add",
// "report pool-sheet", "de-touches").
QString stepName(const QStringList &args);

} // namespace vintrel::scenario
