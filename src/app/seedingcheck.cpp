/*
 * Reads the aspect's numbers 1 … count in one query and groups the participants' names by number.
 * Each number is then reported as repeated or collected as missing. All missing numbers go into
 * one line placed after every repeat line.
 */
#include "seedingcheck.h"

#include "data/store.h"

#include <QSqlQuery>
#include <QStringList>

#include <map>

namespace vintrel {

using namespace Qt::StringLiterals;

QString seedingProblems(Store &store, int aspect, const QString &field, int count)
{
    // `field` is one of the two seeding fields named by the callers, never operator text.
    Q_ASSERT(field == u"START"_s || field == u"CLASSIFICATION"_s);
    std::map<int, QStringList> holders;
    QSqlQuery q = store.exec(u"SELECT %1, SURNAME, NAME FROM T_PART WHERE NUM_ASPECT=? AND %1 "
                             u"BETWEEN 1 AND ? ORDER BY %1, NUM"_s.arg(field),
                             {aspect, count});
    while (q.next())
        holders[q.value(0).toInt()]
            << (q.value(1).toString() + u' ' + q.value(2).toString()).trimmed();
    QStringList lines;
    QStringList missing;
    for (int number = 1; number <= count; ++number) {
        const auto found = holders.find(number);
        if (found == holders.end())
            missing << QString::number(number);
        else if (found->second.size() > 1)
            lines << u"Номер %1 повторяется: %2."_s.arg(number).arg(found->second.join(u", "_s));
    }
    // With count 4 and numbers 1, 1, 2 held, the result is the repeat line for 1, then "Номера 3,
    // 4 не присвоены ни одному участнику."
    if (missing.size() == 1)
        lines << u"Номер %1 не присвоен ни одному участнику."_s.arg(missing.front());
    else if (!missing.isEmpty())
        lines << u"Номера %1 не присвоены ни одному участнику."_s.arg(missing.join(u", "_s));
    return lines.join(u'\n');
}

} // namespace vintrel
