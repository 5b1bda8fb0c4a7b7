#include "widgets/guardedapplication.h"

#include <gtest/gtest.h>

// The window tests need a widget application (offscreen platform in the test run): the
// program's own, so an exception that leaves an event handler fails the test running then
// instead of ending every test.
int main(int argc, char **argv)
{
    vintrel::GuardedApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Vintrel"));
    app.setReporter([](const QString &message) {
        ADD_FAILURE() << "reached the application: " << message.toStdString();
    });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
