#pragma once

#include <QString>

#include <map>
#include <vector>

namespace vintrel::scenario {

// The times of the steps by name: how many, median and slowest.
class StepTimes {
public:
    void add(const QString &name, double ms) { m_times[name].push_back(ms); }
    int count() const;
    double median(const QString &name) const;
    double slowest(const QString &name) const;
    const std::map<QString, std::vector<double>> &all() const { return m_times; }
    // One line per step name: name, count, median and slowest in milliseconds.
    QString table() const;

private:
    std::map<QString, std::vector<double>> m_times;
};

// The peak resident memory of this process, or of its largest child, in MiB.
double peakMemoryMiB(bool children);

} // namespace vintrel::scenario
