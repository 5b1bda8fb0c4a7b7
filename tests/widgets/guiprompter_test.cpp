// Message boxes as the operator meets them, and the application's last catch.

#include "messageboxanswer.h"

#include "data/storeerror.h"
#include "widgets/guardedapplication.h"
#include "widgets/guiprompter.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace vintrel;
using namespace vintrel::test;
using namespace Qt::StringLiterals;

namespace {

// Enter on a question that deletes or overwrites answers "Нет"; on any other "Да".
TEST(GuiPrompter, EnterAnswersNoOnlyWhereYesDestroys)
{
    GuiPrompter prompter;
    SeenBox destructive, plain;
    answerNextBox(destructive);
    EXPECT_FALSE(prompter.confirmDestructive(u"Удалить запись?"_s));
    EXPECT_EQ(destructive.defaultButton, u"Нет"_s);
    answerNextBox(plain);
    EXPECT_TRUE(prompter.confirm(u"Вы уверены, что имеются все результаты боев?"_s));
    EXPECT_EQ(plain.defaultButton, u"Да"_s);
    SeenBox yes;
    answerNextBox(yes, u"Да"_s);
    EXPECT_TRUE(prompter.confirmDestructive(u"Удалить запись?"_s));
}

// Lines joined by a line feed and a carriage return show as lines, with no blank line between.
TEST(GuiPrompter, LinesOfAMessageShowWithoutBlankLines)
{
    GuiPrompter prompter;
    const QString twoLines = u"Проверьте существует ли шаблон для отчета X.rtf\n\r"
                             u"Он должен находиться в папке ..\\Template\\"_s;
    const QString shown = u"Проверьте существует ли шаблон для отчета X.rtf\n"
                          u"Он должен находиться в папке ..\\Template\\"_s;
    SeenBox error, info, question;
    answerNextBox(error);
    prompter.error(twoLines);
    EXPECT_EQ(error.text, shown);
    answerNextBox(info);
    prompter.info(u"a\r\nb\rc"_s);
    EXPECT_EQ(info.text, u"a\nb\nc"_s);
    answerNextBox(question);
    prompter.confirm(twoLines);
    EXPECT_EQ(question.text, shown);
}

// A refusal or another exception that leaves an event handler is shown and the program goes
// on; the next click works again.
TEST(GuardedApplication, AnExceptionLeavingAHandlerIsShownAndTheProgramGoesOn)
{
    auto *app = qobject_cast<GuardedApplication *>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    QStringList shown;
    const GuardedApplication::Reporter previous =
        app->setReporter([&shown](const QString &message) { shown << message; });

    QPushButton button(u"Кнопка"_s);
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&clicks] {
        ++clicks;
        if (clicks == 1) throw StoreError(u"Поле «Фамилия» должно быть заполнено."_s);
        if (clicks == 2) throw std::runtime_error("disk full");
    });
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(&button, Qt::LeftButton);
    app->setReporter(previous);

    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(shown, (QStringList{u"Поле «Фамилия» должно быть заполнено."_s,
                                  u"Внутренняя ошибка программы: disk full"_s}));
}

// The program's own reporter shows the message in an error box.
TEST(GuardedApplication, TheProgramShowsTheMessageInAnErrorBox)
{
    auto *app = qobject_cast<GuardedApplication *>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    const GuardedApplication::Reporter previous = app->setReporter(GuardedApplication::errorBox());
    QPushButton button(u"Кнопка"_s);
    QObject::connect(&button, &QPushButton::clicked,
                     [] { throw StoreError(u"Строка 1\n\rСтрока 2"_s); });
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    SeenBox seen;
    answerNextBox(seen);
    QTest::mouseClick(&button, Qt::LeftButton);
    app->setReporter(previous);
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.text, u"Строка 1\nСтрока 2"_s);
}

} // namespace
