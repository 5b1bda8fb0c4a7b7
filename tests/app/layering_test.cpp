// The layers stay apart. Only the windows (ui/ folders), the shared widgets (widgets/) and the
// program's shell (shell/) may include a header of Qt Widgets; the store, the commands and the
// command-line tool never do. And the folders read bottom-up: a folder includes only its own
// layer and those below it (data/ -> app/ -> widgets/ -> the features -> catalog/, cli/, shell/).

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Every header name Qt Widgets installs ("QWidget", "qmessagebox.h", …).
QSet<QString> widgetHeaders()
{
    QSet<QString> names;
    const QDir dir(QStringLiteral(VINTREL_QT_WIDGETS_INCLUDE_DIR));
    for (const QString &name : dir.entryList(QDir::Files))
        names.insert(name);
    return names;
}

// The includes of a source file that `pick` accepts, one "line: what pick returns" each; `pick`
// returns an empty text for an include it passes over.
QStringList includesOf(const QString &path, const QRegularExpression &include,
                       const std::function<QString(const QRegularExpressionMatch &)> &pick)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {u"unreadable"_s};
    QStringList found;
    int line = 0;
    while (!file.atEnd()) {
        ++line;
        const QRegularExpressionMatch m = include.match(QString::fromUtf8(file.readLine()));
        const QString picked = m.hasMatch() ? pick(m) : QString();
        if (!picked.isEmpty()) found << u"%1: %2"_s.arg(line).arg(picked);
    }
    return found;
}

// The widget headers a source file includes, one "line: header" each.
QStringList widgetIncludes(const QString &path, const QSet<QString> &headers)
{
    static const QRegularExpression include(u"^\\s*#\\s*include\\s*<(QtWidgets/)?([^>]+)>"_s);
    return includesOf(path, include, [&](const QRegularExpressionMatch &m) {
        return headers.contains(m.captured(2)) || !m.captured(1).isEmpty() ? m.captured(2)
                                                                           : QString();
    });
}

bool mayUseWidgets(const QString &relativePath)
{
    const QStringList parts = relativePath.split(u'/');
    return parts.contains(u"ui"_s) || parts.contains(u"widgets"_s) || parts.first() == u"shell"_s ||
           parts.last() == u"main.cpp"_s;
}

const QStringList kFeatures{u"registry"_s, u"pools"_s, u"elimination"_s,
                            u"reports"_s,  u"tools"_s, u"interchange"_s};

// The top folders a file of `relativePath` may include from ("data/…", "pools/…").
QStringList includableFolders(const QString &relativePath)
{
    const QStringList parts = relativePath.split(u'/');
    const QString top = parts.first();
    QStringList below{u"data"_s};
    if (top == u"data"_s) return below;
    below << u"app"_s;
    if (top == u"app"_s) return below;
    if (top == u"widgets"_s) return below << u"widgets"_s;
    if (kFeatures.contains(top)) {
        // A feature's windows stand on the shared widgets; its commands never do.
        if (parts.contains(u"ui"_s)) below << u"widgets"_s;
        return below + kFeatures;
    }
    below += kFeatures;
    if (top == u"catalog"_s) return below << u"catalog"_s;
    if (top == u"cli"_s) return below << u"catalog"_s << u"cli"_s;
    if (top == u"shell"_s) return below << u"widgets"_s << u"catalog"_s << u"shell"_s;
    return {}; // a new top folder has to be placed in the layers first
}

// The project folders a source file includes from, one "line: folder/header" each.
QStringList projectIncludes(const QString &path)
{
    static const QRegularExpression include(u"^\\s*#\\s*include\\s*\"([a-z]+/[^\"]+)\""_s);
    return includesOf(path, include,
                      [](const QRegularExpressionMatch &m) { return m.captured(1); });
}

QString includedFolder(const QString &found)
{
    return found.section(u": "_s, 1).section(u'/', 0, 0);
}

} // namespace

TEST(Layering, OnlyWindowsAndWidgetsIncludeQtWidgets)
{
    const QSet<QString> headers = widgetHeaders();
    ASSERT_TRUE(headers.contains(u"QWidget"_s)) << "Qt Widgets headers not found";

    const QDir sources(QStringLiteral(VINTREL_SOURCES_DIR));
    QStringList offenders;
    int scanned = 0, windows = 0;
    QDirIterator it(sources.path(), {u"*.h"_s, u"*.cpp"_s}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = sources.relativeFilePath(path);
        const QStringList includes = widgetIncludes(path, headers);
        if (mayUseWidgets(relative)) {
            windows += includes.isEmpty() ? 0 : 1;
            continue;
        }
        ++scanned;
        for (const QString &include : includes)
            offenders << relative + u':' + include;
    }
    EXPECT_GT(scanned, 20);
    // The check sees widget headers where they belong, so it would see them elsewhere too.
    EXPECT_GT(windows, 5);
    EXPECT_TRUE(offenders.isEmpty()) << offenders.join(u'\n').toStdString();
}

// The includes of the tree under `root` that break the layers, "path:line: folder/header" each.
QStringList layeringOffenders(const QString &root, QSet<QString> *kernelIncludes = nullptr)
{
    const QDir sources(root);
    QStringList offenders;
    QDirIterator it(sources.path(), {u"*.h"_s, u"*.cpp"_s}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = sources.relativeFilePath(path);
        const QStringList allowed = includableFolders(relative);
        for (const QString &found : projectIncludes(path)) {
            const QString folder = includedFolder(found);
            if (kernelIncludes && relative.startsWith(u"app/"_s)) kernelIncludes->insert(folder);
            if (!allowed.contains(folder)) offenders << relative + u':' + found;
        }
    }
    return offenders;
}

TEST(Layering, FoldersIncludeOnlyTheirLayerAndThoseBelow)
{
    QSet<QString> kernelIncludes;
    const QStringList offenders =
        layeringOffenders(QStringLiteral(VINTREL_SOURCES_DIR), &kernelIncludes);
    // The check reads the kernel's includes, so it would see a feature among them.
    EXPECT_TRUE(kernelIncludes.contains(u"data"_s));
    EXPECT_TRUE(offenders.isEmpty()) << offenders.join(u'\n').toStdString();
}

TEST(Layering, ATreeWithAnUpwardIncludeFails)
{
    QTemporaryDir tree;
    ASSERT_TRUE(tree.isValid());
    const auto write = [&](const QString &relative, const QByteArray &text) {
        QDir(tree.path()).mkpath(QFileInfo(relative).path());
        QFile file(tree.filePath(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    write(u"app/session.cpp"_s, "#include \"data/store.h\"\n#include \"tools/archive.h\"\n");
    write(u"data/store.cpp"_s, "#include \"app/session.h\"\n");
    write(u"pools/pool.cpp"_s, "#include \"widgets/datagrid.h\"\n#include \"registry/x.h\"\n");
    write(u"pools/ui/window.cpp"_s, "#include \"widgets/datagrid.h\"\n");
    write(u"cli/tool.cpp"_s, "#include \"catalog/commandcatalog.h\"\n#include \"shell/x.h\"\n");
    write(u"shell/main.cpp"_s, "#include \"catalog/commandcatalog.h\"\n");

    QStringList offenders = layeringOffenders(tree.path());
    offenders.sort();
    EXPECT_EQ(offenders,
              (QStringList{u"app/session.cpp:2: tools/archive.h"_s, u"cli/tool.cpp:2: shell/x.h"_s,
                           u"data/store.cpp:1: app/session.h"_s,
                           u"pools/pool.cpp:1: widgets/datagrid.h"_s}));
}
