#include "quitafterfirstpaint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace vintrel {

QuitAfterFirstPaint::QuitAfterFirstPaint(QWidget *window) : QObject(window), m_window(window)
{
    window->installEventFilter(this);
}

bool QuitAfterFirstPaint::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Paint && !m_painted) {
        m_painted = true;
        // The window's own paint comes first: its children are drawn and the frame is flushed
        // before the queued call runs.
        QTimer::singleShot(0, m_window, [window = m_window] {
            std::fputs("first-paint\n", stdout);
            std::fflush(stdout);
            window->close();
        });
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vintrel
