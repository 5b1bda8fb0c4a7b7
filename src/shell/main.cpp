#include "widgets/guardedapplication.h"
#include "widgets/guiprompter.h"
#include "program.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstdio>

namespace {

QCommandLineOption rootOption()
{
    return {QStringLiteral("root"), QStringLiteral("Рабочая папка соревнования."),
            QStringLiteral("DIR")};
}

// --help and --version are answered before the application object exists, so they work
// without a display.
int answerWithoutDisplay(int argc, char *argv[])
{
    int count = argc;
    const QCoreApplication core(count, argv); // no display: the texts of the parser only
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Vintrel: программа для обслуживания соревнований по фехтованию."));
    parser.addOption(rootOption());
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    // Unknown options (Qt's own, such as -platform) are left to the application's parser.
    parser.parse(QCoreApplication::arguments());
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("vintrel %s\n", VINTREL_VERSION);
        return 0;
    }
    return -1;
}

} // namespace

int main(int argc, char *argv[])
{
    if (const int answered = answerWithoutDisplay(argc, argv); answered >= 0) return answered;

    vintrel::GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vintrel"));
    QApplication::setApplicationDisplayName(QStringLiteral("Vintrel"));
    QApplication::setApplicationVersion(QStringLiteral(VINTREL_VERSION));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/vintrel-256.png")));

    // Qt's own dialogs and buttons speak Russian.
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);

    QCommandLineParser parser;
    const QCommandLineOption root = rootOption();
    parser.addOption(root);
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(app);

    vintrel::GuiPrompter prompter;
    return vintrel::runProgram(parser.value(root), prompter);
}
