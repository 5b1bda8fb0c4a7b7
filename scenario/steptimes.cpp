/*
 * Groups recorded step durations by name in an ordered map and summarises them. count totals every
 * list, median and slowest look at one name's list, and table prints one line per name in sorted
 * name order using both.
 */
#include "steptimes.h"

#include <sys/resource.h>

#include <algorithm>

namespace vintrel::scenario {

using namespace Qt::StringLiterals;

int StepTimes::count() const
{
    size_t n = 0;
    for (const auto &[name, times] : m_times)
        n += times.size();
    return int(n);
}

double StepTimes::median(const QString &name) const
{
    // The copy keeps the stored order intact. For {3, 1, 2} the sorted middle gives 2; for {4, 1,
    // 3, 2} it gives (2 + 3) / 2 = 2.5. at() throws for an unknown name.
    auto times = m_times.at(name);
    std::sort(times.begin(), times.end());
    const size_t n = times.size();
    return n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
}

double StepTimes::slowest(const QString &name) const
{
    const auto &times = m_times.at(name);
    return *std::max_element(times.begin(), times.end());
}

QString StepTimes::table() const
{
    QString text = u"step\tcount\tmedian_ms\tmax_ms\n"_s;
    for (const auto &[name, times] : m_times)
        text += u"%1\t%2\t%3\t%4\n"_s.arg(name)
                    .arg(times.size())
                    .arg(median(name), 0, 'f', 2)
                    .arg(slowest(name), 0, 'f', 2);
    return text;
}

double peakMemoryMiB(bool children)
{
    rusage usage{};
    // RUSAGE_CHILDREN covers only children that have ended and been waited for.
    getrusage(children ? RUSAGE_CHILDREN : RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0; // kilobytes on Linux
}

} // namespace vintrel::scenario
