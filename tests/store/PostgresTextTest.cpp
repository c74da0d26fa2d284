/*
 * Checks that postgresStatement rewrites statements written for the embedded engine into the
 * server's dialect. The rewrites cover numbered placeholders, case-blind like, an explicit NULL
 * position on each order item, limit all, brackets turned into quotes, a dropped unary plus, and *
 * expanded into named columns. Each case pairs an input with the exact output expected once
 * whitespace is simplified.
 */
#include <gtest/gtest.h>

#include "store/PostgresText.h"

namespace {

// One rewrite. The name labels any failure, and both texts are UTF-8 that is decoded before
// comparing.
struct Case
{
    const char *name;
    const char *sqlite;
    const char *postgres;
};

// The cases show what must stay untouched as well as what changes: a ? inside quotes, a + between
// two operands, count(*), * over a subquery, and an order that already says where NULL goes.
const Case kCases[] = {
        {"placeholders are numbered", "select * from t where a = ? and b between ? and ?",
         "select * from t where a = $1 and b between $2 and $3"},
        {"a ? inside a text or a name stays", "select '?' , \"a?\" from t where x = ?",
         "select '?' , \"a?\" from t where x = $1"},
        {"a doubled quote does not end the text", "select 'it''s ?' where x = ?", "select 'it''s ?' where x = $1"},
        {"like matches ASCII letters whatever their case", "select * from t where 单位名称 like ? escape '\\'",
         "select * from t where 单位名称 ilike $1 escape '\\'"},
        {"ascending order puts NULL first", "select a from t order by a", "select a from t order by a nulls first"},
        {"each item of the order", "select a from t order by a, b desc limit ?",
         "select a from t order by a nulls first, b desc nulls last limit $1"},
        {"asc is kept", "select a from t order by a asc limit ? offset ?",
         "select a from t order by a asc nulls first limit $1 offset $2"},
        {"an order inside brackets ends there",
         "select x from (select a as x from t order by a limit 5) as s where x > ?",
         "select x from (select a as x from t order by a nulls first limit 5) as s where x > $1"},
        {"a function in the order", "select a from t order by min(rowid)",
         "select a from t order by min(rowid) nulls first"},
        {"no limit", "select * from t limit -1 offset ?", "select * from t limit all offset $1"},
        {"a unary plus before a column is dropped", "select * from t where +发证日期 between ? and ?",
         "select * from t where 发证日期 between $1 and $2"},
        {"a sum keeps its plus", "select a + b, a+1, (a)+b from t", "select a + b, a+1, (a)+b from t"},
        {"a bracketed name becomes a quoted one", "select * from [基础信息]", "select * from \"基础信息\""},
        {"* names the columns, without the server's row id", "select * from 用户表 where 操作员 = ?",
         "select 操作员, 登录密码 from 用户表 where 操作员 = $1"},
        {"a table's *", "select 用户表.* from 用户表", "select 用户表.操作员, 用户表.登录密码 from 用户表"},
        {"count(*) stays", "select count(*) from 用户表", "select count(*) from 用户表"},
        {"* over a subquery stays", "select * from (select 1) as s", "select * from (select 1) as s"},
        {"an order already told where NULL goes", "select a from t order by a nulls last",
         "select a from t order by a nulls last"},
};

TEST(PostgresText, RewritesTheEmbeddedDialect)
{
    for (const Case &c : kCases) {
        // simplified() folds runs of whitespace and trims the ends, so spacing the rewrite adds or
        // drops around moved tokens does not count. The case name is streamed into any failure
        // message.
        EXPECT_EQ(QString::fromUtf8(c.postgres), postgresStatement(QString::fromUtf8(c.sqlite)).simplified()) << c.name;
    }
}

} // namespace
