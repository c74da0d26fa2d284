// The import of an office's old Access database against reading the same tables with libmdb alone.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <mdbtools.h>

#include "Comparison.h"
#include "legacy/LegacyImport.h"

namespace {

QString largestFixture()
{
    return QStringLiteral(VESKARO_SOURCE_DIR "/tests/fixtures/legacy-access/cy-legacy.mdb");
}

constexpr qint64 kRows = 300 + 30 + 27 + 33 + 106 + 801 + 5 + 15 + 5 + 7 + 8 + 4 + 1 + 2 + 1;

// Read, map, write the new database, check every table's row count, sync it; then the file is discarded.
void importProgram(benchmark::State &state)
{
    QTemporaryDir dataDir;
    qint64 rows = 0;
    for (auto _ : state) {
        LegacyImport importer(largestFixture(), dataDir.path(), QDateTime(QDate(2026, 3, 5), QTime(9, 30)));
        const ImportOutcome &outcome = importer.build();
        if (outcome.status != ImportOutcome::Status::Ready) {
            state.SkipWithError(outcome.error.toStdString().c_str());
            return;
        }
        rows = 0;
        for (const ImportedTable &t : outcome.tables)
            rows += t.imported;
    }
    if (rows != kRows)
        state.SkipWithError("the import did not bring every row");
    state.counters["rows"] = static_cast<double>(rows);
}

// What a libmdb program does to read the tables: open, read the catalogue, bind every column of each table and
// fetch its rows, the values converted to text by the library.
void importLibmdb(benchmark::State &state)
{
    const QStringList &tables = LegacyImport::tableOrder();
    const QByteArray path = largestFixture().toLocal8Bit();
    qint64 rows = 0;
    for (auto _ : state) {
        MdbHandle *mdb = mdb_open(path.constData(), MDB_NOFLAGS);
        if (!mdb || !mdb_read_catalog(mdb, MDB_TABLE)) {
            state.SkipWithError("libmdb did not open the file");
            return;
        }
        rows = 0;
        for (const QString &name : tables) {
            // Found in the catalogue read above; mdb_read_table_by_name would read it again for every table.
            const QByteArray utf8 = name.toUtf8();
            MdbTableDef *table = nullptr;
            for (unsigned int i = 0; i < mdb->num_catalog && !table; ++i) {
                auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(mdb->catalog, i));
                if (entry->object_type == MDB_TABLE && utf8 == entry->object_name)
                    table = mdb_read_table(entry);
            }
            if (!table) {
                state.SkipWithError("libmdb did not find a table");
                return;
            }
            mdb_read_columns(table);
            std::vector<std::vector<char>> values(table->num_cols, std::vector<char>(mdb->bind_size));
            std::vector<int> lengths(table->num_cols);
            for (unsigned int c = 0; c < table->num_cols; ++c)
                mdb_bind_column(table, static_cast<int>(c + 1), values[c].data(), &lengths[c]);
            mdb_rewind_table(table);
            while (mdb_fetch_row(table)) {
                benchmark::DoNotOptimize(values[0][0]);
                ++rows;
            }
            mdb_free_tabledef(table);
        }
        mdb_close(mdb);
    }
    if (rows != kRows)
        state.SkipWithError("libmdb did not read every row");
    state.counters["rows"] = static_cast<double>(rows);
}

const bool registered = [] {
    benchmark::RegisterBenchmark("legacy_import/program", importProgram)->Unit(benchmark::kMillisecond)->MinTime(3.0);
    benchmark::RegisterBenchmark("legacy_import/libmdb", importLibmdb)->Unit(benchmark::kMillisecond)->MinTime(3.0);
    comparison::addPair("import cy-legacy.mdb vs libmdb alone", "legacy_import/program", "legacy_import/libmdb", 2.0);
    return true;
}();

} // namespace
