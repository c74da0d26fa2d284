#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>

#include "Comparison.h"
#include "MemoryReport.h"

namespace {

// The offscreen platform warns about every window a benchmark shows; the table stays readable without it.
void quieter(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.contains(QLatin1String("propagateSizeHints")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace

// The benchmarks build widgets, so they need an application object; offscreen unless told otherwise.
// "--memory" reports the resident size of the started program instead of running the benchmarks; "--memory --server"
// the same on the office's server.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quieter);
    QApplication application(argc, argv);
    if (QCoreApplication::arguments().contains(QStringLiteral("--memory")))
        return memoryReport(QCoreApplication::arguments().contains(QStringLiteral("--server")));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    comparison::Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
