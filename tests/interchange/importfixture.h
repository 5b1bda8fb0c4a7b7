#pragma once

#include "app/currentcontext.h"
#include "app/session.h"
#include "data/dm.h"
#include "interchange/importcommand.h"

#include "recordingprompter.h"
#include "tempworkspace.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vintrel::test {

// An empty register with one aspect, "Шпага, мужчины" (number 0), opened as the program
// opens it; files of entries are written into a folder of their own.
class ImportFixture : public testing::Test {
protected:
    void SetUp() override
    {
        {
            auto dm = ws.openDm();
            dm->store().exec(QStringLiteral(
                "INSERT INTO T_ASPECT (NUM, NAME, VARIANT) VALUES (0, 'Шпага, мужчины', 2)"));
        }
        session = ws.openSession();
    }

    TDM &dm() { return session->dm(); }

    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile file(files.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

public:
    static QString testFile(const QString &name)
    {
        return QStringLiteral(VINTREL_INTERCHANGE_FILES) + u'/' + name;
    }

protected:

    ImportPlan preview(const QString &path)
    {
        return previewImport(dm(), session->context(), path);
    }

    // Preview and import in one go, as `import FILE` does; the outcome of the import.
    ImportOutcome import(const QString &path, bool skipBad = false)
    {
        ImportPlan plan = preview(path);
        ImportOutcome outcome;
        EXPECT_TRUE(applyImport(dm(), prompter, plan, skipBad, &outcome));
        return outcome;
    }

    int count(const QString &sql)
    {
        QSqlQuery q = dm().store().exec(sql);
        return q.next() ? q.value(0).toInt() : -1;
    }

    // "Surname:classification" of the aspect's participants, in classification order.
    QStringList classification()
    {
        QStringList list;
        QSqlQuery q = dm().store().exec(QStringLiteral(
            "SELECT SURNAME, CLASSIFICATION FROM T_PART WHERE NUM_ASPECT = 0 "
            "ORDER BY CLASSIFICATION, NUM"));
        while (q.next())
            list << q.value(0).toString() + u':' + q.value(1).toString();
        return list;
    }

    TempWorkspace ws;
    std::unique_ptr<Session> session;
    RecordingPrompter prompter;
    QTemporaryDir files;
};

} // namespace vintrel::test
