#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// Pairs a benchmark of the program with the same work done by the engine or library alone (the sqlite3 C API,
// libxlsxwriter, libmdb), and prints, after the run, both times and their ratio against the pair's limit; and
// judges benchmarks that have a limit of their own in milliseconds of CPU time.
namespace comparison {

constexpr double kAllowedRatio = 1.3;

// What a pair is judged on: the CPU time of this process, or the time on the clock, for a baseline that runs in
// a process of its own (the sqlite3 shell) or work that waits on the disk.
enum class Measure { Cpu, Real };

// Declares that the benchmark registered as `program` is judged against the one registered as `baseline`: its time
// may be at most allowedRatio times the baseline's. A ratio of 0 shows the pair without judging it.
void addPair(const std::string &label, const std::string &program, const std::string &baseline,
             double allowedRatio = kAllowedRatio, Measure measure = Measure::Cpu);

// Declares that the benchmark registered as `program` may take at most maxMs of CPU time per iteration (or of
// time on the clock, for work that waits on a server).
void addLimit(const std::string &label, const std::string &program, double maxMs, Measure measure = Measure::Cpu);

// The console reporter, remembering the time of every run so that the pairs can be compared at the end.
class Reporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &reports) override;
    void Finalize() override;

    // Prints the comparison table; returns false when a pair is over the limit or is missing a side.
    bool printSummary() const;

private:
    struct Times
    {
        // Milliseconds per iteration, one entry per repetition.
        std::vector<double> real;
        std::vector<double> cpu;
    };
    std::map<std::string, Times> m_times;

    // The runs of a benchmark, or else its reported median.
    std::map<std::string, Times>::const_iterator find(const std::string &name) const;
};

} // namespace comparison
