#pragma once

#include "app/prompter.h"

#include <QStringList>

// Says Yes to every question and keeps the errors, so that a benchmark can report them.
class QuietPrompter : public vintrel::Prompter {
public:
    void info(const QString &) override {}
    void error(const QString &text) override { errors << text; }
    bool confirm(const QString &) override { return true; }
    QStringList errors;
};
