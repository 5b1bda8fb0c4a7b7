// Where a program finds the templates and help pages it copies into a new workspace: beside it in
// a build folder, in share/vintrel when installed, or where VINTREL_DATA_DIR says.

#include "datatestutil.h"

#include "data/workspace.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vintrel;
using namespace Qt::StringLiterals;

namespace {

// Unsets VINTREL_DATA_DIR for the test's time (ctest sets none; a developer's shell may).
struct NoDataDirVariable {
    // Members are initialized before the constructor body runs, so the old value is saved before
    // it is unset.
    QByteArray saved = qgetenv("VINTREL_DATA_DIR");
    NoDataDirVariable() { qunsetenv("VINTREL_DATA_DIR"); }
    ~NoDataDirVariable()
    {
        // isNull tells an unset variable from one set to an empty value, so the variable is set
        // again only if it was set before the test.
        if (!saved.isNull()) qputenv("VINTREL_DATA_DIR", saved);
    }
};

// One folder arrangement to build in a temporary folder, and the data folder it should yield.
struct Layout {
    const char *name;
    QStringList folders;   // made under the temporary folder
    QString executableDir; // where the program runs from
    QString expected;      // the data folder found; empty: none
};

} // namespace

TEST(ShippedData, FoundBesideTheProgramWhereverItLives)
{
    const NoDataDirVariable noVariable;
    // Taken together, the cases show the data folder found from one, two and three folders below
    // the folder that holds share/vintrel, and not from four. A share/vintrel without a Template
    // folder counts as no data at all.
    const std::vector<Layout> layouts{
        {"installed",
         {u"usr/bin"_s, u"usr/share/vintrel/Template"_s},
         u"usr/bin"_s,
         u"usr/share/vintrel"_s},
        {"installed elsewhere",
         {u"opt/v/bin"_s, u"opt/v/share/vintrel/Template"_s},
         u"opt/v/bin"_s,
         u"opt/v/share/vintrel"_s},
        {"build folder, the programs",
         {u"build/src"_s, u"build/share/vintrel/Template"_s},
         u"build/src"_s,
         u"build/share/vintrel"_s},
        {"build folder, a test program",
         {u"build/tests/data"_s, u"build/share/vintrel/Template"_s},
         u"build/tests/data"_s,
         u"build/share/vintrel"_s},
        {"build folder, a window test program",
         {u"build/tests/pools/ui"_s, u"build/share/vintrel/Template"_s},
         u"build/tests/pools/ui"_s,
         u"build/share/vintrel"_s},
        {"too far below",
         {u"build/a/b/c/d"_s, u"build/share/vintrel/Template"_s},
         u"build/a/b/c/d"_s,
         {}},
        {"share without templates", {u"usr/bin"_s, u"usr/share/vintrel/HELP"_s}, u"usr/bin"_s, {}},
        {"nothing shipped", {u"usr/bin"_s}, u"usr/bin"_s, {}},
    };
    for (const Layout &layout : layouts) {
        // Each layout gets a fresh temporary folder, so the folders of one case cannot be found by
        // the next.
        QTemporaryDir dir;
        for (const QString &folder : layout.folders)
            ASSERT_TRUE(QDir(dir.path()).mkpath(folder));
        const QString found = Workspace::shippedDataDir(dir.filePath(layout.executableDir));
        // An empty expectation stands for a null string, the answer when nothing is found.
        EXPECT_EQ(found, layout.expected.isEmpty() ? QString() : dir.filePath(layout.expected))
            << layout.name;
    }
}

TEST(ShippedData, TheVariableWinsAndANewWorkspaceNeedsTheData)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(u"mine/Template"_s));
    ASSERT_TRUE(QDir(dir.path()).mkpath(u"usr/share/vintrel/Template"_s));
    // This test sets the variable instead of unsetting it, so it saves and restores it itself at
    // the end.
    const QByteArray saved = qgetenv("VINTREL_DATA_DIR");
    qputenv("VINTREL_DATA_DIR", dir.filePath(u"mine"_s).toLocal8Bit());
    // usr/share/vintrel/Template also exists and would be found from usr/bin, so this result shows
    // that the variable comes first.
    EXPECT_EQ(Workspace::shippedDataDir(dir.filePath(u"usr/bin"_s)), dir.filePath(u"mine"_s));

    // A data folder without templates: init refuses before it makes anything.
    qputenv("VINTREL_DATA_DIR", dir.filePath(u"empty"_s).toLocal8Bit());
    // The folder "empty" is never made, so the variable points at a data folder with no templates.
    const Workspace ws(dir.filePath(u"ws"_s));
    try {
        ws.create(false);
        ADD_FAILURE() << "created";
    } catch (const StoreError &e) {
        EXPECT_TRUE(e.message().contains(u"VINTREL_DATA_DIR"_s)) << e.message().toStdString();
    }
    // The refusal comes before the workspace folder is made, so nothing is left behind.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(u"ws"_s)));
    if (saved.isNull())
        qunsetenv("VINTREL_DATA_DIR");
    else
        qputenv("VINTREL_DATA_DIR", saved);
}

TEST(ShippedData, TheTestsFindTheSourcesTemplatesThroughTheBuildFolder)
{
    const NoDataDirVariable noVariable;
    // Without an argument, the search starts from where the running test program lives, which must
    // lead back to the build folder's data.
    const QString found = Workspace::shippedDataDir();
    ASSERT_FALSE(found.isEmpty());
    EXPECT_TRUE(QFileInfo(found + u"/Template"_s).isDir());
    EXPECT_TRUE(QFileInfo(found + u"/HELP/index.htm"_s).isFile());
}
