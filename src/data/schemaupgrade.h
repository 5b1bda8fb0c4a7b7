#pragma once

#include "storeerror.h"

#include <QSqlDatabase>
#include <QString>

#include <vector>

namespace vintrel {

class Workspace;

// One step of the database's schema: what it adds and the function that adds it to a database
// of the version before. A database carries its version in PRAGMA user_version; a new one is
// made at the latest version directly (the tables' description is the latest schema).
struct SchemaStep {
    int version = 0; // the version this step brings the database to
    QString what;    // one line on what it adds
    void (*apply)(QSqlDatabase &db) = nullptr;
};

// Every step, in order of version: step N takes a database from N-1 to N.
const std::vector<SchemaStep> &schemaSteps();
// The version this program writes and reads: the last step's, 0 when there are none.
int latestSchemaVersion();

// Runs one statement of a step; throws StoreError with the database's message.
void execSchemaStatement(QSqlDatabase &db, const QString &sql);

// A database made by a newer program: refused and left as it is.
class NewerSchemaError : public StoreError {
public:
    NewerSchemaError(int databaseVersion, int programVersion);
};

// The version a database file carries. Throws StoreError when the file cannot be read.
int schemaVersionOf(const QString &databaseFile);

// Checks a database file that is to become a workspace's: a newer one is refused
// (NewerSchemaError), a damaged one or, at the latest version, one whose tables are not this
// program's too (StoreError). An older one passes: it is upgraded when its workspace is opened.
void checkDatabaseFile(const QString &databaseFile);

// Brings the workspace's database to the version of the last of `steps`. An older database is
// first saved whole into ROOT/bd_old/перед-обновлением-<date-time>.zip, then every missing step
// runs in one transaction with the new version: all of them land or none. A newer database is
// refused (NewerSchemaError) and nothing is touched. Returns the saved copy's path, empty when
// the database was up to date.
QString upgradeWorkspaceDatabase(const Workspace &workspace,
                                 const std::vector<SchemaStep> &steps = schemaSteps());

} // namespace vintrel
