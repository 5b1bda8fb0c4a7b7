#pragma once

#include <QString>

namespace vintrel {

// The one way a command talks to the operator: message boxes in the program, printed lines
// in the command-line tool, recorded texts in the tests.
class Prompter {
public:
    virtual ~Prompter() = default;
    virtual void info(const QString &text) = 0;
    virtual void error(const QString &text) = 0;
    virtual bool confirm(const QString &text) = 0; // true: "Да"
    // A question whose "Да" deletes or overwrites what was entered: "Нет" is the answer a
    // careless Enter gives. Elsewhere the same as confirm().
    virtual bool confirmDestructive(const QString &text) { return confirm(text); }
};

} // namespace vintrel
