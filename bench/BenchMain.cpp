#include <QApplication>

#include <benchmark/benchmark.h>

#include "Comparison.h"
#include "MemoryReport.h"

// The benchmarks build widgets, so they need an application object; offscreen unless told otherwise.
// "--memory" reports the resident size of the started program instead of running the benchmarks.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (QCoreApplication::arguments().contains(QStringLiteral("--memory")))
        return memoryReport();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    comparison::Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
