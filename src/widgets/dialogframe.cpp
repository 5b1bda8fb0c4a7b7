/*
 * Shared helpers that give the program's windows the same frame, a bold centred heading, and
 * buttons that Enter does not press.
 */
#include "dialogframe.h"

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

namespace vintrel {

using namespace Qt::StringLiterals;

void setUpModalWindow(QDialog *dialog, const QString &objectName, const QString &caption)
{
    dialog->setObjectName(objectName);
    dialog->setWindowTitle(caption);
    // CustomizeWindowHint with only the title and close hints leaves the title bar without
    // minimise or maximise buttons.
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint);
    dialog->setModal(true);
}

QLabel *addHeading(QBoxLayout *layout, QWidget *parent, const QString &text)
{
    auto *heading = new QLabel(text, parent);
    heading->setObjectName(u"lbl_Heading"_s);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    heading->setAlignment(Qt::AlignHCenter);
    layout->addWidget(heading);
    return heading;
}

QPushButton *dialogButton(const QString &objectName, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(objectName);
    // Without auto-default, Enter in a field of the window presses no button.
    b->setAutoDefault(false);
    return b;
}

} // namespace vintrel
