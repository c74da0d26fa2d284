/*
 * Finds or builds the cached million-licence register once per process and gives every benchmark
 * its path. The generation time goes to stderr, and a register that cannot be built ends the
 * process with exit code 2.
 */
#include "BenchDatabase.h"

#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>

#include "RegisterGenerator.h"

namespace benchDatabase {

const QString &path()
{
    static const QString cached = [] {
        QElapsedTimer timer;
        timer.start();
        QString error;
        const QString file = registerGenerator::cachedDatabase(kLicences, &error);
        if (file.isEmpty()) {
            std::fprintf(stderr, "cannot build the benchmark database: %s\n", qPrintable(error));
            std::exit(2);
        }
        std::fprintf(stderr, "benchmark database %s ready after %.1f s\n", qPrintable(file), timer.elapsed() / 1000.0);
        return file;
    }();
    return cached;
}

} // namespace benchDatabase
