#pragma once

#include <QApplication>

#include <functional>

namespace vintrel {

// The program's application object. A refusal or any other exception that leaves an event
// handler ends here: its message is shown as an error and the program goes on, instead of
// the process being ended with everything typed lost.
class GuardedApplication : public QApplication {
    Q_OBJECT
public:
    using Reporter = std::function<void(const QString &message)>;

    GuardedApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // Who shows the message; by default an error box over the active window. Returns the
    // one it replaces.
    Reporter setReporter(Reporter reporter);
    static Reporter errorBox(); // the default

private:
    void report(const QString &message);

    Reporter m_reporter;
    bool m_reporting = false;
};

} // namespace vintrel
