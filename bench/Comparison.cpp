/*
 * Holds the comparison pairs and stand-alone limits in function-local static lists, which addPair
 * and addLimit fill while benchmarks are registered. Reporter records, for each finished run,
 * milliseconds per iteration of real and CPU time, keyed by benchmark function name, and passes
 * every run on to the console reporter. Finalize prints the console output first, then the
 * summary. For each entry present in the run, the summary takes the median of the recorded
 * repetitions and judges it against the entry's ratio or millisecond limit. Entries whose
 * benchmarks were filtered out are left out of the table.
 */
#include "Comparison.h"

#include <algorithm>
#include <cstdio>

namespace comparison {

namespace {

struct Pair
{
    std::string label;
    std::string program;
    std::string baseline;
    double allowedRatio;
    Measure measure;
};

std::vector<Pair> &pairs()
{
    static std::vector<Pair> list;
    return list;
}

struct Limit
{
    std::string label;
    std::string program;
    double maxMs;
    Measure measure;
};

std::vector<Limit> &limits()
{
    static std::vector<Limit> list;
    return list;
}

// Takes a copy, sorts it and returns the middle value, or the mean of the two middle values for an
// even count. For example, {3,1,4,2} sorts to 1,2,3,4 and gives 2.5. It is only called on entries
// that have at least one value.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

void addPair(const std::string &label, const std::string &program, const std::string &baseline, double allowedRatio,
             Measure measure)
{
    pairs().push_back({label, program, baseline, allowedRatio, measure});
}

void addLimit(const std::string &label, const std::string &program, double maxMs, Measure measure)
{
    limits().push_back({label, program, maxMs, measure});
}

void Reporter::ReportRuns(const std::vector<Run> &reports)
{
    for (const Run &run : reports) {
        // Failed runs are skipped, and so are runs with no iterations, which would divide by zero
        // below.
        if (run.error_occurred || run.iterations <= 0)
            continue;
        // With --benchmark_report_aggregates_only only the aggregates arrive; their median stands for the runs.
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        if (run.run_type != Run::RT_Iteration && !median)
            continue;
        // An aggregate median is filed under its name plus "/median", so find can fall back to it
        // when no plain runs were recorded.
        Times &times = m_times[run.run_name.function_name + (median ? "/median" : "")];
        // Accumulated seconds times 1000 over the iteration count. For example, 2.4 s over 120
        // iterations gives 20 ms.
        times.real.push_back(run.real_accumulated_time * 1000.0 / static_cast<double>(run.iterations));
        times.cpu.push_back(run.cpu_accumulated_time * 1000.0 / static_cast<double>(run.iterations));
    }
    ConsoleReporter::ReportRuns(reports);
}

void Reporter::Finalize()
{
    ConsoleReporter::Finalize();
    printSummary();
}

std::map<std::string, Reporter::Times>::const_iterator Reporter::find(const std::string &name) const
{
    const auto runs = m_times.find(name);
    return runs != m_times.end() ? runs : m_times.find(name + "/median");
}

bool Reporter::printSummary() const
{
    bool within = true;
    bool header = false;
    for (const Pair &pair : pairs()) {
        const auto program = find(pair.program);
        const auto baseline = find(pair.baseline);
        // Neither side ran, so the pair was filtered out of this run and is not shown.
        if (program == m_times.end() && baseline == m_times.end())
            continue; // filtered out of this run
        if (!header) {
            std::printf("\nMedians of the repetitions, in ms. On a shared machine the CPU time is the steadier measure "
                        "of cost;\nthe limit is judged on it, and the real times are shown beside it. A limit marked "
                        "\"real\" is judged\non the real time: its baseline runs in a process of its own.\n");
            std::printf("%-44s %10s %10s %7s  %10s %10s %7s  %s\n", "comparison", "cpu prog", "cpu base", "ratio",
                        "real prog", "real base", "ratio", "limit");
            header = true;
        }
        // One side alone counts as a failed comparison.
        if (program == m_times.end() || baseline == m_times.end()) {
            std::printf("%-44s  one side was not run\n", pair.label.c_str());
            within = false;
            continue;
        }
        const double pc = median(program->second.cpu);
        const double bc = median(baseline->second.cpu);
        const double pr = median(program->second.real);
        const double br = median(baseline->second.real);
        const bool real = pair.measure == Measure::Real;
        const bool judged = pair.allowedRatio > 0;
        // A pair with no ratio always passes. With a ratio of 1.5 and a baseline CPU median of 100
        // ms, the program passes up to 150 ms.
        const bool ok = !judged || (real ? pr <= pair.allowedRatio * br : pc <= pair.allowedRatio * bc);
        within = within && ok;
        char limit[40] = "(shown)";
        if (judged)
            std::snprintf(limit, sizeof limit, "%.1f%s %s", pair.allowedRatio, real ? " real" : "",
                          ok ? "within" : "OVER");
        std::printf("%-44s %10.2f %10.2f %7.3f  %10.2f %10.2f %7.3f  %s\n", pair.label.c_str(), pc, bc, pc / bc, pr, br,
                    pr / br, limit);
    }
    header = false;
    for (const Limit &limit : limits()) {
        const auto program = find(limit.program);
        if (program == m_times.end())
            continue; // filtered out of this run
        if (!header) {
            std::printf("\n%-44s %10s %10s  %s\n", "limit of its own", "cpu prog", "real prog", "limit");
            header = true;
        }
        const double pc = median(program->second.cpu);
        const double pr = median(program->second.real);
        const bool real = limit.measure == Measure::Real;
        // A limit is a plain ceiling on the chosen median, without a baseline.
        const bool ok = (real ? pr : pc) <= limit.maxMs;
        within = within && ok;
        std::printf("%-44s %10.2f %10.2f  %s %.0f ms%s\n", limit.label.c_str(), pc, pr, ok ? "within" : "OVER",
                    limit.maxMs, real ? " real" : "");
    }
    std::fflush(stdout);
    // False when any judged entry was over its limit or any pair had only one side; Finalize does
    // not use the result.
    return within;
}

} // namespace comparison
