#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

namespace vintrel::test {

// What the operator saw in a message box the program showed, and what was answered.
struct SeenBox {
    bool shown = false;
    QString text;
    QString defaultButton; // the text of the button Enter presses
};

// Answers the next message box once it is shown: presses the button whose text is `button`,
// or Enter when `button` is empty (what a hurried operator does). The box is looked for
// until it appears, so a test never waits in it for ever.
inline void answerNextBox(SeenBox &seen, const QString &button = {})
{
    auto *poll = new QTimer;
    poll->setInterval(5);
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [poll, &seen, button, tries] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) {
            if (++*tries > 400) poll->deleteLater(); // no box came
            return;
        }
        poll->stop();
        poll->deleteLater();
        seen.shown = true;
        seen.text = box->text();
        seen.defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        if (button.isEmpty()) {
            QTest::keyClick(box, Qt::Key_Return);
            return;
        }
        for (QAbstractButton *b : box->buttons())
            if (b->text() == button) {
                b->click();
                return;
            }
        box->reject();
    });
    poll->start();
}

} // namespace vintrel::test
