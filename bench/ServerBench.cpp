// The register on the office's server (PostgreSQL over loopback, the same million licences copied from the
// benchmark database by --copy-to-server's code) against the same statements sent straight through libpq, as psql
// sends them: the refresh that counts against count(*), the page turns (at most 20 ms on the clock), and eight
// workstations issuing licences at once (throughput and the 99th percentile of a save).

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <libpq-fe.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "BenchServer.h"
#include "Comparison.h"
#include "RegisterViews.h"
#include "context/Startup.h"
#include "lifecycle/LicenceNumber.h"
#include "lifecycle/LicenceSaves.h"
#include "store/LicenceRecord.h"
#include "store/PostgresText.h"

namespace {

using namespace benchRegister;

using benchServer::server;

// A statement sent as psql sends it, the values as parameters.
struct Direct
{
    PGconn *conn = PQconnectdb(server().conninfo().constData());
    ~Direct() { PQfinish(conn); }

    // The first value of the statement's first row; -1 on a failure.
    long long first(const QString &sql, const QVariantList &values)
    {
        const QByteArray text = postgresStatement(sql).toUtf8();
        std::vector<QByteArray> storage;
        std::vector<const char *> params;
        for (const QVariant &v : values)
            storage.push_back(v.toString().toUtf8());
        for (const QByteArray &b : storage)
            params.push_back(b.constData());
        PGresult *r = PQexecParams(conn, text.constData(), static_cast<int>(params.size()), nullptr, params.data(),
                                   nullptr, nullptr, 0);
        long long value = -1;
        if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0)
            value = std::atoll(PQgetvalue(r, 0, 0));
        PQclear(r);
        return value;
    }
};

bool serverReady(benchmark::State &state)
{
    if (server().ready)
        return true;
    state.SkipWithError("the benchmark server did not start");
    return false;
}

void countingProgram(benchmark::State &state, const View &v)
{
    if (!serverReady(state))
        return;
    RegisterSetup setup(benchServer::open);
    if (!setup.opened) {
        state.SkipWithError("the register on the server did not open");
        return;
    }
    v.choose(setup);
    AppState &app = setup.context->state;
    for (auto _ : state) {
        app.currentPage = 1;
        setup.controller->refreshRegister();
    }
    Direct direct;
    if (!setup.prompter.shown.isEmpty() || direct.first(v.countSql(), v.values) != app.resultRows)
        state.SkipWithError("the register does not show the server's count");
    state.counters["rows"] = app.resultRows;
}

void countingDirect(benchmark::State &state, const View &v)
{
    if (!serverReady(state))
        return;
    Direct direct;
    long long count = -1;
    for (auto _ : state) {
        count = direct.first(v.countSql(), v.values);
        benchmark::DoNotOptimize(count);
    }
    if (count < 0)
        state.SkipWithError("the statement failed");
    state.counters["rows"] = static_cast<double>(count);
}

void pageTurn(benchmark::State &state, const View &v, bool last)
{
    if (!serverReady(state))
        return;
    RegisterSetup setup(benchServer::open);
    if (!setup.opened) {
        state.SkipWithError("the register on the server did not open");
        return;
    }
    v.choose(setup);
    AppState &app = setup.context->state;
    app.currentPage = 1;
    setup.controller->refreshRegister();
    const int page = last ? app.pageCount : (app.pageCount + 1) / 2;
    for (auto _ : state) {
        app.currentPage = page;
        setup.controller->showPage();
    }
    if (!setup.prompter.shown.isEmpty() || setup.shownNumbers().size() != app.rowsOnPage)
        state.SkipWithError("the page was not shown");
    state.counters["page"] = page;
}

// Eight workstations, each on its own connection, issuing licences at once as "新发" saves them: the proposal
// (which counts the register) as the editor makes it on opening, then the save under the office-wide lock, which is
// what the percentiles time.
void eightWorkstations(benchmark::State &state)
{
    if (!serverReady(state))
        return;
    constexpr int kWorkstations = 8;
    constexpr int kEach = 25;
    std::vector<double> latencies;
    std::mutex kept;
    int failures = 0;
    for (auto _ : state) {
        std::vector<std::thread> threads;
        for (int w = 0; w < kWorkstations; ++w) {
            threads.emplace_back([&, w] {
                // A workstation without its windows: widgets belong to the main thread.
                QTemporaryDir dataDir;
                SilentPrompter prompter;
                BenchClock clock;
                DesktopShell shell;
                DesktopOffice office;
                AppContext c(AppPaths{QString(), dataDir.path()}, prompter, clock, shell, office);
                if (!benchServer::open(c)) {
                    const std::lock_guard<std::mutex> lock(kept);
                    failures += kEach;
                    return;
                }
                c.state.operatorName = QStringLiteral("张三");
                loadBasicInfo(c);
                loadTermSettings(c);
                for (int i = 0; i < kEach; ++i) {
                    LicenceRecord l;
                    l.unitName = QStringLiteral("压力测试%1-%2").arg(w).arg(i);
                    // Proposed as the editor does when it opens; the save is what is timed.
                    proposeLicenceNumber(c);
                    l.licenceNumber = c.state.licenceNumberParts.joined();
                    l.issueKind = QStringLiteral("新发");
                    QElapsedTimer timer;
                    timer.start();
                    const bool ok = bool(issueLicence(c, l, true));
                    const std::lock_guard<std::mutex> lock(kept);
                    latencies.push_back(timer.nsecsElapsed() / 1e6);
                    failures += ok ? 0 : 1;
                }
            });
        }
        for (std::thread &t : threads)
            t.join();
    }
    std::sort(latencies.begin(), latencies.end());
    if (failures > 0 || latencies.empty()) {
        state.SkipWithError("a save failed");
        return;
    }
    state.counters["saves"] = static_cast<double>(latencies.size());
    state.counters["saves_per_s"]
            = benchmark::Counter(static_cast<double>(latencies.size()), benchmark::Counter::kIsRate);
    state.counters["p50_ms"] = latencies[latencies.size() / 2];
    state.counters["p99_ms"] = latencies[std::min(latencies.size() - 1, latencies.size() * 99 / 100)];
}

constexpr double kCountingRatio = 1.2;
constexpr double kPageTurnMs = 20.0;

const bool registered = [] {
    for (const char *viewName : {"register", "unit_name", "expired"}) {
        const View &v = view(viewName);
        const std::string name = std::string("server_count_") + viewName;
        benchmark::RegisterBenchmark((name + "/program").c_str(), [&v](benchmark::State &s) { countingProgram(s, v); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->MinTime(2.0);
        benchmark::RegisterBenchmark((name + "/psql").c_str(), [&v](benchmark::State &s) { countingDirect(s, v); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->MinTime(2.0);
        comparison::addPair(std::string("server: counting refresh vs count(*): ") + viewName, name + "/program",
                            name + "/psql", kCountingRatio, comparison::Measure::Real);
        for (bool last : {false, true}) {
            const std::string turn = std::string("server_turn_") + viewName + (last ? "_last" : "_middle");
            benchmark::RegisterBenchmark(turn.c_str(), [&v, last](benchmark::State &s) { pageTurn(s, v, last); })
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime()
                    ->MinTime(0.5);
            comparison::addLimit(std::string("server page turn: ") + viewName + (last ? ", last" : ", middle"), turn,
                                 kPageTurnMs, comparison::Measure::Real);
        }
    }
    benchmark::RegisterBenchmark("server_eight_workstations_issuing", eightWorkstations)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(1);
    return true;
}();

} // namespace
