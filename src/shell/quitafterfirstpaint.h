#pragma once

#include <QObject>

class QWidget;

namespace vintrel {

// Closes a window, as the operator would, once it has been painted for the first time, and
// says "first-paint" on standard output just before: how the start-up benchmark knows the
// program is ready without a person at the screen.
class QuitAfterFirstPaint : public QObject {
    Q_OBJECT
public:
    // Watches `window`, which owns the watcher.
    explicit QuitAfterFirstPaint(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    bool m_painted = false;
};

} // namespace vintrel
