#pragma once

#include <QString>

#include <benchmark/benchmark.h>

#include "SilentPrompter.h"
#include "store/LicenceDatabase.h"

// The register every benchmark runs on: one million licences, generated once and cached in the temporary folder.
namespace benchDatabase {

constexpr int kLicences = 1000000;

// The path of the cached database; generated on first use. Aborts the run when it cannot be built.
const QString &path();

// The normal register's statement, as the register runs it.
inline QString normalRegisterSql()
{
    return QStringLiteral("select * from 发证数据  where 发证备注<>'注销' order by 许可证号 asc");
}

// A connection to the register as the program opens it, its prompts kept in prompter.
struct Connection
{
    SilentPrompter prompter;
    LicenceDatabase database{&prompter};

    // Opens the register; false, with the run marked as skipped, when it does not open.
    bool open(benchmark::State &state)
    {
        if (database.openDatabase(path()))
            return true;
        state.SkipWithError("the database did not open");
        return false;
    }
};

} // namespace benchDatabase
