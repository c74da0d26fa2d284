#include "store/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QRegularExpression>
#include <QtEndian>

#include "store/LicenceDatabase.h"
#include "store/LicenceRecord.h"
#include "store/SqliteEngine.h"
#include "store/Texts.h"
#include "store/Transaction.h"

namespace {

// A date-time column holds exactly "YYYY-MM-DD HH:MM:SS", or nothing.
QString dateColumn(const QString &name)
{
    return name
           + QStringLiteral(" TEXT CHECK (%1 IS NULL OR %1 GLOB "
                            "'[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]')")
                     .arg(name);
}

// The fifteen licence columns in their order; 发证数据 keeps each number once.
QString licenceTable(const QString &table, bool unique)
{
    QStringList columns;
    for (LicenceColumn column : licenceColumns()) {
        const QString &name = columnName(column);
        switch (columnKind(column)) {
        case ColumnKind::Text:
            columns << name + QStringLiteral(" TEXT")
                               + (unique && column == LicenceColumn::LicenceNumber ? QStringLiteral(" NOT NULL UNIQUE")
                                                                                   : QString());
            break;
        case ColumnKind::DateTime:
            columns << dateColumn(name);
            break;
        case ColumnKind::Real:
            columns << name + QStringLiteral(" REAL");
            break;
        }
    }
    return QStringLiteral("CREATE TABLE %1 (%2) STRICT").arg(table, columns.join(QStringLiteral(", ")));
}

struct SchemeRow
{
    const char *name;
    const char *numberFont;
    int numberSize;
    const char *bodyFont;
    int bodySize;
    const char *dateFont;
    int dateSize;
    int overlay;
    int positions[28];
};

// Positions in millimetres. The certificate form is A3 landscape (420 × 297); the duplicate form ("副本参数")
// is A4 landscape (297 × 210). Columns in the order of printPositionColumns().
const SchemeRow kSchemes[] = {
        {"方案一", "黑体", 16, "宋体", 16, "宋体", 16, 0, {62,  250, 268, 288, 92,  170, 110, 170, 128, 170,
                                                           146, 170, 160, 170, 214, 300, 238, 300, 322, 336,
                                                           170, 256, 170, 192, 206, 236, 258, 272}},
        {"正本参数", "黑体", 16, "宋体", 16, "宋体", 16, 1, {62,  250, 268, 288, 92,  170, 110, 170, 128, 170,
                                                             146, 170, 160, 170, 214, 300, 238, 300, 322, 336,
                                                             170, 256, 170, 192, 206, 236, 258, 272}},
        {"副本参数", "黑体", 14, "宋体", 14, "宋体", 14, 0, {40,  60,  120, 140, 58,  60,  80,  60,  92,  60,
                                                             114, 60,  126, 60,  0,   0,   185, 200, 222, 238,
                                                             150, 165, 200, 222, 236, 200, 222, 236}},
        {"方案四", "黑体", 16, "楷体_GB2312", 16, "宋体", 16, 0, {65,  255, 273, 293, 95,  175, 113, 175, 131, 175,
                                                                  149, 175, 163, 175, 217, 305, 241, 305, 327, 341,
                                                                  175, 259, 175, 197, 211, 241, 263, 277}},
};

const char *const kPositionColumns[28]
        = {"许可证号顶边", "许可证号左边", "许可证号左边1", "许可证号左边2", "单位名称顶边", "单位名称左边",
           "法定人顶边",   "法定人左边",   "单位地址顶边",  "单位地址左边",  "许可类别顶边", "许可类别左边",
           "范围备注顶边", "范围备注左边", "发证机关顶边",  "发证机关左边",  "发证时间顶边", "发证年左边",
           "发证月左边",   "发证日左边",   "发证备注左边",  "起止时间顶边",  "起始年左边",   "起始月左边",
           "起始日左边",   "终止年左边",   "终止月左边",    "终止日左边"};

bool exec(Engine &engine, const QString &sql, const QVariantList &values, QString *error)
{
    if (engine.execute({sql, values}))
        return true;
    if (error)
        *error = engine.lastError().message + QStringLiteral(": ") + sql;
    return false;
}

bool insertReferenceRows(Engine &q, const QDate &today, QString *error)
{
    for (const SchemeRow &s : kSchemes) {
        QStringList columns = {QStringLiteral("保存方案"), QStringLiteral("编号字体"), QStringLiteral("编号字号"),
                               QStringLiteral("正文字体"), QStringLiteral("正文字号"), QStringLiteral("日期字体"),
                               QStringLiteral("日期字号"), QStringLiteral("是否套打")};
        QVariantList values = {QString::fromUtf8(s.name),
                               QString::fromUtf8(s.numberFont),
                               s.numberSize,
                               QString::fromUtf8(s.bodyFont),
                               s.bodySize,
                               QString::fromUtf8(s.dateFont),
                               s.dateSize,
                               s.overlay};
        for (int i = 0; i < 28; ++i) {
            columns << QString::fromUtf8(kPositionColumns[i]);
            values << s.positions[i];
        }
        const QString sql = QStringLiteral("insert into 打印设置(%1) values (%2)")
                                    .arg(columns.join(QLatin1Char(',')),
                                         QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(',')));
        if (!exec(q, sql, values, error))
            return false;
    }
    for (const char *kind : {"新发", "延续", "变更", "补发", "注销"}) {
        if (!exec(q, QStringLiteral("insert into 发证类别(发证类别) values (?)"), {QString::fromUtf8(kind)}, error))
            return false;
    }
    if (!exec(q, QStringLiteral("insert into 期限(许可证有效期,年审日期,到期提醒) values (?,?,?)"),
              {3, QDateTime(QDate(today.year(), 12, 31), QTime(0, 0)), 3}, error))
        return false;
    for (const char *nature :
         {"国有", "集体", "私营", "个体", "股份制", "有限责任公司", "联营", "外商投资", "港澳台投资", "其他"}) {
        if (!exec(q, QStringLiteral("insert into 单位性质(单位性质) values (?)"), {QString::fromUtf8(nature)}, error))
            return false;
    }
    for (const char *category : {"特大型餐馆", "大型餐馆", "中型餐馆", "小型餐馆", "快餐店", "小吃店", "饮品店",
                                 "单位食堂", "学校食堂", "集体用餐配送单位", "中央厨房"}) {
        if (!exec(q, QStringLiteral("insert into 餐饮类别(类别,备注) values (?,'')"), {QString::fromUtf8(category)},
                  error))
            return false;
    }
    for (const char *note :
         {"含凉菜", "不含凉菜", "含裱花蛋糕", "不含裱花蛋糕", "含生食海产品", "不含生食海产品", "热食类食品制售",
          "冷食类食品制售", "生食类食品制售", "糕点类食品制售", "自制饮品制售", "现榨饮料"}) {
        if (!exec(q, QStringLiteral("insert into 餐饮类别(类别,备注) values ('',?)"), {QString::fromUtf8(note)}, error))
            return false;
    }
    for (const char *role : {"法定代表人", "负责人", "业主"}) {
        if (!exec(q, QStringLiteral("insert into 负责人(负责人) values (?)"), {QString::fromUtf8(role)}, error))
            return false;
    }
    return true;
}

void replayJournal(const QString &path)
{
    // The first read of a read-write connection rolls the interrupted transaction back.
    SqliteEngine engine;
    if (!engine.open(path))
        return;
    if (auto rows = engine.read({QStringLiteral("select count(*) from sqlite_master"), {}}))
        rows->next();
}

// The names of the tables the statements create.
QStringList tablesOf(const QStringList &statements)
{
    QStringList names;
    static const QRegularExpression table(QStringLiteral("^CREATE TABLE (\\S+) "));
    for (const QString &statement : statements) {
        if (const auto m = table.match(statement); m.hasMatch())
            names << m.captured(1);
    }
    return names;
}

// Every workstation listens: a commit that wrote the table tells the others that what they keep of the data is no
// longer current.
QString changeNoticeTrigger(const QString &table)
{
    return QStringLiteral("CREATE TRIGGER %1_变更通知 AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE ON %1 "
                          "FOR EACH STATEMENT EXECUTE FUNCTION 通知数据变更()")
            .arg(table);
}

// The tables of version 2: the office's working-day calendar and the details of every change of a licence or an
// application. A new database gets them with the rest, an older one from upgradeDatabase.
QStringList versionTwoStatements()
{
    return {QStringLiteral("CREATE TABLE 节假日 (日期 TEXT NOT NULL UNIQUE CHECK (日期 GLOB "
                           "'[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] 00:00:00'), "
                           "类别 TEXT NOT NULL CHECK (类别 IN ('休', '班'))) STRICT"),
            QStringLiteral(
                    "CREATE TABLE 修改明细 (%1, 操作员 TEXT, 许可证号 TEXT, 受理编号 TEXT, 字段 TEXT, 修改前 TEXT, "
                    "修改后 TEXT) STRICT")
                    .arg(dateColumn(QStringLiteral("时间"))),
            QStringLiteral("CREATE INDEX 修改明细_许可证号 ON 修改明细(许可证号, 时间)"),
            QStringLiteral("CREATE INDEX 修改明细_受理编号 ON 修改明细(受理编号, 时间)")};
}

} // namespace

QStringList upgradeStatements()
{
    // The licences in force in the register's order, with the dates its views and queries test: the register walks
    // this instead of the table, and a page turn reads its rows from it by key.
    return {QStringLiteral("CREATE INDEX IF NOT EXISTS 发证数据_在用 ON 发证数据(许可证号, 终止时间, 发证日期) "
                           "WHERE 发证备注<>'注销'")};
}

QStringList serverStatements(const QString &statement);

namespace {

// The statements that bring a database of the version before up to this version, in the engine's dialect.
QStringList statementsAddedIn(int version, bool onServer)
{
    const QStringList added = version == 2 ? versionTwoStatements() : QStringList();
    if (!onServer)
        return added;
    QStringList s;
    for (const QString &statement : added)
        s << serverStatements(statement);
    for (const QString &table : tablesOf(added))
        s << changeNoticeTrigger(table);
    return s;
}

} // namespace

int storedSchemaVersion(LicenceDatabase &database)
{
    auto rows = database.read({database.onServer() ? QStringLiteral("select 架构版本 from 程序信息")
                                                   : QStringLiteral("PRAGMA user_version"),
                               {}});
    if (!rows || !rows->next())
        return -1;
    return static_cast<int>(rows->integer(0));
}

bool upgradeDatabase(LicenceDatabase &database, QString *error)
{
    const auto failed = [&database, error] {
        if (error)
            *error = database.lastError();
        return false;
    };
    QStringList statements;
    for (const QString &statement : upgradeStatements())
        statements << (database.onServer() ? serverStatements(statement) : QStringList{statement});
    for (const QString &statement : std::as_const(statements)) {
        if (database.executeStatement(statement) != 1)
            return failed();
    }
    if (storedSchemaVersion(database) >= kSchemaVersion)
        return true;

    // The tables of the newer versions and the version that says so come together or not at all. Under the
    // office-wide lock, so that of two workstations starting at once only the first upgrades.
    Transaction transaction(database, Transaction::Lock::Exclusive);
    if (!transaction.begun())
        return failed();
    const int stored = storedSchemaVersion(database);
    if (stored < 0)
        return failed();
    if (stored >= kSchemaVersion)
        return true;
    for (int version = stored + 1; version <= kSchemaVersion; ++version) {
        for (const QString &statement : statementsAddedIn(version, database.onServer())) {
            if (database.executeStatement(statement) != 1)
                return failed();
        }
    }
    const bool versioned
            = database.onServer()
                      ? database.executeStatement(QStringLiteral("update 程序信息 set 架构版本=?"), {kSchemaVersion})
                                == 1
                      : database.executeStatement(QStringLiteral("PRAGMA user_version=%1").arg(kSchemaVersion)) == 1;
    if (!versioned)
        return failed();
    if (const StoreResult committed = transaction.commit(); !committed) {
        if (error)
            *error = committed.message;
        return false;
    }
    return true;
}

const QStringList &initialisationTables()
{
    // The details of the changes go with the licences and applications they belong to.
    static const QStringList tables
            = {QStringLiteral("发证数据"), QStringLiteral("变更备份"), QStringLiteral("延续备份"),
               QStringLiteral("注销存档"), QStringLiteral("受理信息"), QStringLiteral("历史记录"),
               QStringLiteral("修改明细")};
    return tables;
}

const QStringList &printPositionColumns()
{
    static const QStringList columns = [] {
        QStringList list;
        for (const char *column : kPositionColumns)
            list << QString::fromUtf8(column);
        return list;
    }();
    return columns;
}

// A statement of the embedded schema, as the server takes it: text in byte order ("C", the embedded engine's
// order), numbers as bigint and double precision, the date check as a pattern, and the row id the embedded engine
// gives every table as a column of its own. Every index ends in the row id and puts missing values first, as the
// embedded engine's do, so that the same orders walk an index on both.
QStringList serverStatements(const QString &statement)
{
    if (statement.startsWith(QLatin1String("PRAGMA")))
        return {};
    static const QRegularExpression index(
            QStringLiteral("^CREATE INDEX (IF NOT EXISTS )?(\\S+) ON (\\S+)\\(([^)]*)\\)(.*)$"));
    if (const auto m = index.match(statement); m.hasMatch()) {
        QStringList columns = m.captured(4).split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (QString &column : columns)
            column = column.trimmed() + QStringLiteral(" nulls first");
        columns << QStringLiteral("rowid");
        return {QStringLiteral("CREATE INDEX %1%2 ON %3(%4)%5")
                        .arg(m.captured(1), m.captured(2), m.captured(3), columns.join(QStringLiteral(", ")),
                             m.captured(5))};
    }
    static const QRegularExpression table(QStringLiteral("^CREATE TABLE (\\S+) \\((.*)\\) STRICT$"));
    const auto m = table.match(statement);
    if (!m.hasMatch())
        return {statement};
    const QString name = m.captured(1);
    QString body = m.captured(2);
    static const QRegularExpression glob(QStringLiteral("(\\S+) GLOB '[^']*'"));
    body.replace(glob, QStringLiteral("\\1 ~ '^[0-9]{4}-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]$'"));
    body.replace(QStringLiteral(" TEXT"), QStringLiteral(" text COLLATE \"C\""));
    body.replace(QStringLiteral(" REAL"), QStringLiteral(" double precision"));
    body.replace(QStringLiteral(" INTEGER"), QStringLiteral(" bigint"));
    // A unique column gets an index of its own that puts missing values first, like the others.
    QStringList uniques;
    static const QRegularExpression unique(QStringLiteral("(\\S+) text COLLATE \"C\" NOT NULL UNIQUE"));
    for (auto it = unique.globalMatch(body); it.hasNext();)
        uniques << it.next().captured(1);
    body.replace(QStringLiteral(" NOT NULL UNIQUE"), QStringLiteral(" NOT NULL"));
    QStringList out{QStringLiteral("CREATE TABLE %1 (%2, rowid bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY)")
                            .arg(name, body)};
    for (const QString &column : uniques)
        out << QStringLiteral("CREATE UNIQUE INDEX %1_%2_唯一 ON %1(%2 nulls first)").arg(name, column);
    return out;
}

QStringList serverSchemaStatements()
{
    QStringList s;
    for (const QString &statement : schemaStatements())
        s << serverStatements(statement);
    // What the embedded engine keeps in the file's header.
    s << QStringLiteral("CREATE TABLE 程序信息 (应用标识 bigint NOT NULL, 架构版本 bigint NOT NULL)");
    s << QStringLiteral("INSERT INTO 程序信息 VALUES (%1, %2)").arg(kApplicationId).arg(kSchemaVersion);
    // Every table but the operation log tells the other workstations of a change.
    s << QStringLiteral("CREATE FUNCTION 通知数据变更() RETURNS trigger LANGUAGE plpgsql AS "
                        "'BEGIN PERFORM pg_notify(''veskaro_data'', TG_TABLE_NAME); RETURN NULL; END'");
    for (const QString &table : tableNames()) {
        if (table != QLatin1String("历史记录"))
            s << changeNoticeTrigger(table);
    }
    return s;
}

QStringList tableNames()
{
    return tablesOf(schemaStatements());
}

QStringList tablesAddedAfter(int version)
{
    QStringList names;
    for (int v = version + 1; v <= kSchemaVersion; ++v)
        names << tablesOf(v == 2 ? versionTwoStatements() : QStringList());
    return names;
}

const QHash<QString, QStringList> &tableColumns()
{
    static const QHash<QString, QStringList> columns = [] {
        QHash<QString, QStringList> map;
        static const QRegularExpression table(QStringLiteral("^CREATE TABLE (\\S+) \\((.*)\\) STRICT$"));
        for (const QString &statement : schemaStatements()) {
            const auto m = table.match(statement);
            if (!m.hasMatch())
                continue;
            // The column definitions, split at the commas outside brackets; each begins with its name.
            QStringList names;
            int depth = 0;
            QString item;
            const QString body = m.captured(2) + QLatin1Char(',');
            for (const QChar c : body) {
                if (c == u'(')
                    ++depth;
                else if (c == u')')
                    --depth;
                if (c == u',' && depth == 0) {
                    names << item.trimmed().section(QLatin1Char(' '), 0, 0);
                    item.clear();
                } else {
                    item += c;
                }
            }
            map.insert(m.captured(1), names);
        }
        return map;
    }();
    return columns;
}

bool createServerDatabase(Engine &engine, const QDate &today, QString *error)
{
    {
        auto found = engine.read({QStringLiteral("select count(*) from information_schema.tables "
                                                 "where table_schema = current_schema()"),
                                  {}});
        if (!found || !found->next()) {
            if (error)
                *error = engine.lastError().message;
            return false;
        }
        if (found->integer(0) > 0) {
            if (error)
                *error = QStringLiteral("数据库中已经有数据表，不能在其中新建。");
            return false;
        }
    }
    bool ok = engine.begin();
    for (const QString &statement : serverSchemaStatements()) {
        if (!ok)
            break;
        ok = exec(engine, statement, {}, error);
    }
    ok = ok && insertReferenceRows(engine, today, error);
    if (!ok) {
        engine.rollback();
        return false;
    }
    if (!engine.commit()) {
        if (error)
            *error = engine.lastError().message;
        return false;
    }
    return true;
}

QStringList schemaStatements()
{
    QStringList s;
    s << QStringLiteral("PRAGMA application_id=%1").arg(kApplicationId);
    s << QStringLiteral("PRAGMA user_version=%1").arg(kSchemaVersion);
    s << licenceTable(QStringLiteral("发证数据"), true);
    s << licenceTable(QStringLiteral("延续备份"), false);
    s << licenceTable(QStringLiteral("变更备份"), false);
    s << licenceTable(QStringLiteral("注销存档"), false);
    s << QStringLiteral("CREATE TABLE 受理信息 (受理编号 TEXT NOT NULL UNIQUE, 申请项目 TEXT, 申请人 TEXT, 地址 TEXT, "
                        "单位邮编 TEXT, 法定人 TEXT, 法定人职务 TEXT, 法定人联系 TEXT, 法定人邮编 TEXT, "
                        "法定人身份证 TEXT, 法定人住址 TEXT, 委托代理人 TEXT, 委托人联系 TEXT, 接受方式 TEXT, %1, %2, "
                        "%3, 材料编号 TEXT, 材料项目号 TEXT, 办结标志 TEXT) STRICT")
                    .arg(dateColumn(QStringLiteral("申请日期")), dateColumn(QStringLiteral("受理时限")),
                         dateColumn(QStringLiteral("受理日期")));
    s << QStringLiteral("CREATE TABLE 历史记录 (%1, 登录人 TEXT, 行为记录 TEXT) STRICT")
                    .arg(dateColumn(QStringLiteral("时间")));
    s << QStringLiteral("CREATE TABLE 负责人 (负责人 TEXT) STRICT");
    s << QStringLiteral("CREATE TABLE 餐饮类别 (类别 TEXT, 备注 TEXT) STRICT");
    s << QStringLiteral("CREATE TABLE 发证类别 (发证类别 TEXT) STRICT");
    s << QStringLiteral("CREATE TABLE 单位性质 (单位性质 TEXT) STRICT");
    s << QStringLiteral("CREATE TABLE 所属区域 (所属区域 TEXT) STRICT");
    QString print
            = QStringLiteral("CREATE TABLE 打印设置 (保存方案 TEXT NOT NULL UNIQUE, 编号字体 TEXT, 正文字体 TEXT, "
                             "日期字体 TEXT, 编号字号 INTEGER, 正文字号 INTEGER, 日期字号 INTEGER, "
                             "是否套打 INTEGER NOT NULL DEFAULT 0 CHECK (是否套打 IN (0, 1))");
    for (const char *column : kPositionColumns)
        print += QStringLiteral(", ") + QString::fromUtf8(column) + QStringLiteral(" INTEGER");
    s << print + QStringLiteral(") STRICT");
    s << QStringLiteral("CREATE TABLE 期限 (许可证有效期 INTEGER, %1, 到期提醒 INTEGER) STRICT")
                    .arg(dateColumn(QStringLiteral("年审日期")));
    s << QStringLiteral("CREATE TABLE 用户表 (操作员 TEXT NOT NULL UNIQUE, 登录密码 TEXT NOT NULL) STRICT");
    s << QStringLiteral("CREATE TABLE 基础信息 (地区简称 TEXT, 行政区域代码 TEXT, 发证机关 TEXT) STRICT");
    s << versionTwoStatements();
    // The register pages by licence number; look-ups go by name, number and acceptance number; the statistics,
    // the expired view and the date queries range over the dates.
    s << upgradeStatements();
    s << QStringLiteral("CREATE INDEX 发证数据_单位名称 ON 发证数据(单位名称)");
    s << QStringLiteral("CREATE INDEX 发证数据_发证日期 ON 发证数据(发证日期)");
    s << QStringLiteral("CREATE INDEX 发证数据_终止时间 ON 发证数据(终止时间)");
    s << QStringLiteral("CREATE INDEX 发证数据_受理编号 ON 发证数据(受理编号)");
    for (const char *archive : {"延续备份", "变更备份", "注销存档"})
        s << QStringLiteral("CREATE INDEX %1_许可证号 ON %1(许可证号)").arg(QString::fromUtf8(archive));
    s << QStringLiteral("CREATE INDEX 注销存档_发证日期 ON 注销存档(发证日期)");
    s << QStringLiteral("CREATE INDEX 受理信息_办结标志 ON 受理信息(办结标志)");
    s << QStringLiteral("CREATE INDEX 受理信息_受理日期 ON 受理信息(受理日期)");
    s << QStringLiteral("CREATE INDEX 历史记录_登录人 ON 历史记录(登录人, 时间)");
    return s;
}

DatabaseFileKind inspectDatabaseFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return DatabaseFileKind::Missing;
    if (info.isDir())
        return DatabaseFileKind::Folder;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return DatabaseFileKind::Unreadable;
    const QByteArray header = file.read(100);
    if (file.error() != QFileDevice::NoError)
        return DatabaseFileKind::Unreadable;
    file.close();
    // Jet 3/4 and ACE files carry their engine's name from byte 4.
    if (header.mid(4, 15) == "Standard Jet DB" || header.mid(4, 15) == "Standard ACE DB")
        return DatabaseFileKind::LegacyAccess;
    if (header.size() < 100 || !header.startsWith(QByteArray("SQLite format 3\0", 16)))
        return DatabaseFileKind::Foreign;
    // The application id sits at offset 68, the user version at 60, both big-endian.
    if (qFromBigEndian<qint32>(header.constData() + 68) != kApplicationId)
        return DatabaseFileKind::Foreign;
    // A newer program's file is left exactly as it is, its journal included: this program would write rows
    // without what the newer schema added.
    if (qFromBigEndian<qint32>(header.constData() + 60) > kSchemaVersion)
        return DatabaseFileKind::Newer;

    // A save cut short by a crash leaves its journal beside the file; until the engine has played it back the file
    // cannot be read, and only a read-write connection may do that. The header has shown the file to be ours.
    if (QFileInfo(path + QStringLiteral("-journal")).size() > 0)
        replayJournal(path);

    // Opened read-only, so that a damaged file is not touched by the check. The check reads the schema and the
    // first page of each table the program needs, never the whole file, so that starting takes as long with a
    // register of a million licences as with an empty one; the full check is checkDatabaseIntegrity.
    SqliteEngine engine;
    if (!engine.open(path, SqliteEngine::Mode::ReadOnly))
        return DatabaseFileKind::Foreign;
    const QStringList required = {QStringLiteral("发证数据"), QStringLiteral("延续备份"), QStringLiteral("变更备份"),
                                  QStringLiteral("注销存档"), QStringLiteral("受理信息"), QStringLiteral("历史记录"),
                                  QStringLiteral("打印设置"), QStringLiteral("用户表"),   QStringLiteral("基础信息"),
                                  QStringLiteral("期限")};
    QStringList found;
    {
        auto tables = engine.read({QStringLiteral("select name from sqlite_master where type='table'"), {}});
        if (!tables)
            return DatabaseFileKind::Foreign;
        while (tables->next())
            found << QString::fromUtf8(tables->text(0));
        if (tables->error().isError())
            return DatabaseFileKind::Foreign;
    }
    bool ours = true;
    for (const QString &table : required) {
        if (!found.contains(table))
            return DatabaseFileKind::Foreign;
        auto first = engine.read({QStringLiteral("select * from %1 limit 1").arg(table), {}});
        if (!first)
            return DatabaseFileKind::Foreign;
        first->next();
        if (first->error().isError())
            ours = false;
    }
    return ours ? DatabaseFileKind::Ours : DatabaseFileKind::Foreign;
}

int schemaVersionOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray header = file.read(100);
    if (header.size() < 100 || !header.startsWith(QByteArray("SQLite format 3\0", 16)))
        return -1;
    return qFromBigEndian<qint32>(header.constData() + 60);
}

QString newerSchemaText(const QString &path)
{
    return QStringLiteral("数据版本%1，本程序的数据版本为%2").arg(schemaVersionOf(path)).arg(kSchemaVersion);
}

bool createDatabase(const QString &path, const QDate &today, QString *error)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath())) {
        if (error)
            *error = QStringLiteral("cannot create %1").arg(info.absolutePath());
        return false;
    }
    // Built beside the target and renamed into place, so an interrupted first start leaves no half database.
    const QString building = path + QStringLiteral(".new");
    QFile::remove(building);
    bool ok = false;
    {
        SqliteEngine engine;
        if (engine.open(building)) {
            ok = engine.begin();
            for (const QString &statement : schemaStatements()) {
                if (!ok)
                    break;
                ok = exec(engine, statement, {}, error);
            }
            ok = ok && insertReferenceRows(engine, today, error);
            ok = ok && engine.commit();
            if (!ok && error && error->isEmpty())
                *error = engine.lastError().message;
        } else if (error) {
            *error = engine.lastError().message;
        }
    }
    if (ok) {
        QFile::setPermissions(building, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        ok = QFile::rename(building, path);
    }
    if (!ok)
        QFile::remove(building);
    return ok;
}
