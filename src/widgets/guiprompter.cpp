#include "guiprompter.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace vintrel {

using namespace Qt::StringLiterals;

namespace {

QString title()
{
    return QApplication::applicationDisplayName();
}

void show(QWidget *parent, QMessageBox::Icon icon, const QString &text)
{
    QMessageBox box(icon, title(), GuiPrompter::shownText(text), QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText); // each line break of a message stays a line break
    box.addButton(u"OK"_s, QMessageBox::AcceptRole);
    box.exec();
}

} // namespace

void GuiPrompter::info(const QString &text)
{
    show(m_parent, QMessageBox::Information, text);
}

void GuiPrompter::error(const QString &text)
{
    show(m_parent, QMessageBox::Critical, text);
}

bool GuiPrompter::confirm(const QString &text)
{
    return ask(text, true);
}

bool GuiPrompter::confirmDestructive(const QString &text)
{
    return ask(text, false);
}

bool GuiPrompter::ask(const QString &text, bool yesByDefault)
{
    QMessageBox box(QMessageBox::Question, title(), shownText(text), QMessageBox::NoButton,
                    m_parent);
    box.setTextFormat(Qt::PlainText);
    QPushButton *yes = box.addButton(u"Да"_s, QMessageBox::YesRole);
    QPushButton *no = box.addButton(u"Нет"_s, QMessageBox::NoRole);
    box.setDefaultButton(yesByDefault ? yes : no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

QString GuiPrompter::shownText(const QString &text)
{
    // Messages join their lines with a line feed and a carriage return; a box would show
    // the carriage return as a second, empty line.
    QString shown = text;
    shown.replace(u"\n\r"_s, u"\n"_s);
    shown.replace(u"\r\n"_s, u"\n"_s);
    shown.replace(u'\r', u'\n');
    return shown;
}

} // namespace vintrel
