/*
 * A QApplication whose notify catches exceptions escaping any event handler and reports them
 * instead of letting them end the program. A Refusal is shown by its own message, and another
 * std::exception as an internal error. The reporter, by default a message box over the active
 * window, can be swapped. report falls back to standard error while a report is already being
 * shown, or when the reporter fails.
 */
#include "guardedapplication.h"

#include "guiprompter.h"

#include "data/refusal.h"

#include <cstdio>
#include <exception>

namespace vintrel {

using namespace Qt::StringLiterals;

GuardedApplication::GuardedApplication(int &argc, char **argv)
    : QApplication(argc, argv), m_reporter(errorBox())
{
}

GuardedApplication::Reporter GuardedApplication::errorBox()
{
    return [](const QString &message) {
        // The box is placed over the active modal window, or else the active window; with neither,
        // the parent may be null.
        QWidget *over = QApplication::activeModalWidget();
        if (!over) over = QApplication::activeWindow();
        GuiPrompter(over).error(message);
    };
}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const Refusal &e) {
        report(e.message());
    } catch (const std::exception &e) {
        report(u"Внутренняя ошибка программы: %1"_s.arg(QString::fromLocal8Bit(e.what())));
    }
    // After a caught exception, the event counts as not handled.
    return false;
}

GuardedApplication::Reporter GuardedApplication::setReporter(Reporter reporter)
{
    std::swap(m_reporter, reporter);
    // The previous reporter is returned so the caller can put it back.
    return reporter;
}

void GuardedApplication::report(const QString &message)
{
    // A failure while the box itself is shown goes to the terminal: one box at a time.
    if (m_reporting || !m_reporter) {
        std::fprintf(stderr, "Vintrel: %s\n", qPrintable(message));
        return;
    }
    m_reporting = true;
    // If the reporter itself throws, the message still reaches the terminal, and m_reporting is
    // cleared below.
    try {
        m_reporter(message);
    } catch (...) {
        std::fprintf(stderr, "Vintrel: %s\n", qPrintable(message));
    }
    m_reporting = false;
}

} // namespace vintrel
