#pragma once

#include <QString>

namespace vintrel {

class Store;

// What stands in the way of a tour's seeding check: among the numbers 1 … `count`, those that
// two or more participants of the aspect carry in `field` (CLASSIFICATION or START), with
// their names, and those that nobody carries. One line per problem, e.g.
// "Номер 2 повторяется: Иванов Иван, Петров Пётр." and "Номер 3 не присвоен ни одному
// участнику."; empty when every number is carried exactly once. The checks put it after their
// own message, so that the secretary sees which fencer to correct.
QString seedingProblems(Store &store, int aspect, const QString &field, int count);

} // namespace vintrel
