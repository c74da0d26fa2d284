/*
 * Builds a new database of the program from an old Access file. JetReader reads each table in
 * tableOrder, and RowMapper matches its values to our columns by name. Tables with a unique key
 * are gathered first so that 用户表 passwords can be digested and equal keys settled; all other rows
 * are inserted as they are read, through BuildDatabase, inside one transaction. Licence rows
 * displaced by a newer issue wait in movedIn until their archive table's turn comes. Tables the
 * old file lacks are copied from a freshly created reference database. Indexes, a per-table row
 * count check and the save to a temporary file beside the live database come last.
 */
#include "legacy/LegacyImport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <optional>

#include "context/AppContext.h"
#include "store/BuildDatabase.h"
#include "legacy/JetReader.h"
#include "legacy/LegacyValues.h"
#include "store/DatabaseFiles.h"
#include "store/Operators.h"
#include "store/Schema.h"
#include "store/Texts.h"
#include "store/WorkFiles.h"

namespace {

// The licence table: its equal keys are settled by moving rows into an archive, not by renaming
// them.
const QString kLicences = QStringLiteral("发证数据");
// Stored form of the zero date, which widenPeriod leaves out of the covered period.
const QString kZeroDate = storedDateTime(zeroDateTime());

// The column that names a row in the report, and whether our table keeps it unique.
QString keyColumn(const QString &table, bool *unique)
{
    // A table not listed here gets an empty key name, so RowMapper labels its rows by its first
    // column.
    static const QHash<QString, QString> keys = {
            {QStringLiteral("发证数据"), QStringLiteral("许可证号")},
            {QStringLiteral("延续备份"), QStringLiteral("许可证号")},
            {QStringLiteral("变更备份"), QStringLiteral("许可证号")},
            {QStringLiteral("注销存档"), QStringLiteral("许可证号")},
            {QStringLiteral("受理信息"), QStringLiteral("受理编号")},
            {QStringLiteral("历史记录"), QStringLiteral("时间")},
            {QStringLiteral("打印设置"), QStringLiteral("保存方案")},
            {QStringLiteral("用户表"), QStringLiteral("操作员")},
    };
    // Only these tables have their rows gathered and their equal keys settled; the other listed
    // keys serve only to label rows in the report.
    static const QStringList uniqueTables = {QStringLiteral("发证数据"), QStringLiteral("受理信息"),
                                             QStringLiteral("打印设置"), QStringLiteral("用户表")};
    // unique may be null, as RowMapper passes it when it needs only the name.
    if (unique)
        *unique = uniqueTables.contains(table);
    return keys.value(table);
}

// Where an older row of a licence goes when a newer row keeps its number: the archive of the act that the newer
// row records, as the program itself archives a licence before renewing, changing or cancelling it.
QString archiveFor(const QString &kindOfIssue)
{
    // Any other remark, including an empty one, counts as a change and goes to 变更备份.
    if (kindOfIssue == QStringLiteral("延续"))
        return QStringLiteral("延续备份");
    if (kindOfIssue == QStringLiteral("注销"))
        return QStringLiteral("注销存档");
    return QStringLiteral("变更备份");
}

// Keeps the old row number with the mapped values, so reports still name the source row after rows
// are dropped, renamed or moved to another table.
struct Row
{
    int number = 0; // 1-based, in the old table
    QVariantList values;
};

// The text the report shows for what replaced a value.
QString storedEmpty(TargetKind kind)
{
    return kind == TargetKind::Text ? QStringLiteral("空文本") : QStringLiteral("0");
}

// The value actually written in place of a NULL in a NOT NULL column: an empty string for text, 0
// for every other kind.
QVariant emptyValue(TargetKind kind)
{
    return kind == TargetKind::Text ? QVariant(QStringLiteral("")) : QVariant(0);
}

// Uses the old Jet value, not the mapped one, so the label shows the key as the old file had it.
// For example, key "A123" in row 5 gives "A123（第5行）"; a NULL or empty key gives "第5行".
QString rowLabel(const QList<JetValue> &values, int keySource, int number)
{
    QString name;
    if (keySource >= 0 && values.at(keySource).kind != JetValue::Kind::Null)
        name = originalText(values.at(keySource));
    return name.isEmpty() ? QStringLiteral("第%1行").arg(number) : QStringLiteral("%1（第%2行）").arg(name).arg(number);
}

// Linear search for the first column with that name; -1 when there is none.
int columnIndex(const QList<TargetColumn> &columns, const QString &name)
{
    for (int c = 0; c < columns.size(); ++c) {
        if (columns.at(c).name == name)
            return c;
    }
    return -1;
}

// Maps the rows of an old table onto our columns, matched by name. A refused value, and NULL where our column
// allows none, become the column's empty value and are listed.
class RowMapper
{
public:
    // m_source gives, for each of our columns, the index of the Jet column with the same name, or
    // -1.
    RowMapper(const QString &table, const QList<TargetColumn> &columns, const QList<JetColumn> &jetColumns,
              ImportOutcome &outcome)
        : m_table(table)
        , m_columns(columns)
        , m_source(columns.size(), -1)
        , m_outcome(outcome)
    {
        // The inner loop does not stop at a match, so if two old columns share a name, the later
        // one is used.
        for (int c = 0; c < columns.size(); ++c) {
            for (int j = 0; j < jetColumns.size(); ++j) {
                if (jetColumns.at(j).name == columns.at(c).name)
                    m_source[c] = j;
            }
            if (m_source.at(c) < 0)
                outcome.notes
                        << QStringLiteral("旧文件的表“%1”中没有列“%2”，导入后为空。").arg(table, columns.at(c).name);
        }
        for (const JetColumn &jc : jetColumns) {
            if (columnIndex(columns, jc.name) < 0)
                outcome.notes << QStringLiteral("旧文件的表“%1”中的列“%2”本程序不用，未导入。").arg(table, jc.name);
        }
        // When the table has no key column among ours, the first column names the rows instead.
        int keyIndex = columnIndex(columns, keyColumn(table, nullptr));
        if (keyIndex < 0 && !columns.isEmpty())
            keyIndex = 0;
        // Stays -1 when that column has no counterpart in the old table; rowLabel then uses the
        // row number alone.
        m_keySource = keyIndex >= 0 ? m_source.at(keyIndex) : -1;
    }

    // Columns with no old counterpart are mapped from a static Null value, so they follow the same
    // NULL rules as a NULL read from the file.
    Row map(const QList<JetValue> &values, int number) const
    {
        static const JetValue none;
        Row row;
        row.number = number;
        row.values.reserve(m_columns.size());
        for (int c = 0; c < m_columns.size(); ++c) {
            const TargetColumn &column = m_columns.at(c);
            const JetValue &value = m_source.at(c) >= 0 ? values.at(m_source.at(c)) : none;
            MappedValue m = mapJetValue(value, column.kind);
            // A refused value in a nullable column is written as NULL and reported as 空值.
            QString stored = m.refused ? QStringLiteral("空值") : QString();
            // An invalid value, whether NULL or refused, in a NOT NULL column becomes the empty
            // value. A plain NULL in a nullable column is neither changed nor reported.
            if (!m.value.isValid() && column.notNull) {
                m.value = emptyValue(column.kind);
                stored = storedEmpty(column.kind);
            }
            // Only values that were changed are reported; m_outcome is a reference, so this const
            // method still adds to the outcome.
            if (!stored.isEmpty())
                m_outcome.refused << RefusedValue{m_table, rowLabel(values, m_keySource, number), column.name,
                                                  originalText(value), stored};
            row.values << std::move(m.value);
        }
        return row;
    }

private:
    QString m_table;
    QList<TargetColumn> m_columns;
    QList<int> m_source;
    int m_keySource = -1;
    // Refers to the importer's outcome, which must outlive the mapper.
    ImportOutcome &m_outcome;
};

// The login compares lower-case MD5 digests. A password kept in the clear is stored as its digest, so that the
// operator still logs in with it and the clear text stays behind in the old file.
void digestPasswords(QList<Row> &rows, const QList<TargetColumn> &columns, ImportOutcome &outcome)
{
    // Exactly 32 hexadecimal digits counts as a digest already and is only lower-cased, because
    // the login compares lower-case digests.
    static const QRegularExpression digest(QStringLiteral("^[0-9A-Fa-f]{32}$"));
    // name may be -1; value(-1) then yields an empty QVariant, so the note shows an empty operator
    // name.
    const int password = columnIndex(columns, QStringLiteral("登录密码"));
    const int name = columnIndex(columns, QStringLiteral("操作员"));
    if (password < 0)
        return;
    for (Row &row : rows) {
        const QString text = row.values.at(password).toString();
        if (digest.match(text).hasMatch()) {
            row.values[password] = text.toLower();
        } else if (!text.isEmpty()) {
            row.values[password] = passwordDigest(text);
            outcome.notes << QStringLiteral("用户表 操作员“%1”的登录密码不是密码摘要，已改存为它的摘要。")
                                     .arg(row.values.value(name).toString());
        }
    }
}

// Rows whose key another row keeps. Equal licence numbers keep the newest issue in 发证数据 (a later row wins a
// tie, as it was written later) and move the others into movedIn; in the other tables the old program read such
// rows to the end, so the last one was the one in use: it keeps the key, the earlier ones keep their row under a
// marked key.
QList<Row> resolveDuplicateKeys(const QString &table, QList<Row> rows, const QList<TargetColumn> &columns,
                                QHash<QString, QList<Row>> &movedIn, ImportedTable &counts, ImportOutcome &outcome)
{
    bool unique = false;
    const QString key = keyColumn(table, &unique);
    const int keyIndex = columnIndex(columns, key);
    // Tables without a unique key, or without the key column among ours, come back unchanged.
    if (!unique || keyIndex < 0)
        return rows;
    // byKey lists row indexes per key in read order; keyOrder keeps the first-seen order, so the
    // report follows the file.
    QHash<QString, QList<int>> byKey;
    QStringList keyOrder;
    for (int r = 0; r < rows.size(); ++r) {
        // Keys are compared as texts, so NULL keys all become "" and form one group of equal keys.
        const QString k = rows.at(r).values.at(keyIndex).toString();
        if (!byKey.contains(k))
            keyOrder << k;
        byKey[k] << r;
    }
    // Every key distinct: nothing to settle.
    if (keyOrder.size() == rows.size())
        return rows;

    QSet<int> dropped;
    // Starts with every original key, so a marked name can never clash with a key another row
    // already holds.
    QSet<QString> taken(keyOrder.begin(), keyOrder.end());
    const int issued = columnIndex(columns, QStringLiteral("发证日期"));
    const int kindOfIssue = columnIndex(columns, QStringLiteral("发证备注"));
    for (const QString &k : std::as_const(keyOrder)) {
        const QList<int> &group = byKey.value(k);
        if (group.size() < 2)
            continue;
        if (table == kLicences) {
            // Dates are compared as stored texts, and >= lets a later row win a tie. For example,
            // rows 2 (2019-05-01), 7 (2021-03-10) and 9 (2021-03-10) make row 9 the winner.
            int winner = group.first();
            for (int r : group) {
                if (rows.at(r).values.at(issued).toString() >= rows.at(winner).values.at(issued).toString())
                    winner = r;
            }
            // The archive follows the winner's 发证备注, because the winner records the act that
            // displaced the others.
            const QString archive = archiveFor(rows.at(winner).values.at(kindOfIssue).toString());
            for (int r : group) {
                if (r == winner)
                    continue;
                // Dropped rows leave this table; the receiving archive counts them as movedIn when
                // its turn comes.
                dropped.insert(r);
                movedIn[archive] << rows.at(r);
                ++counts.movedOut;
                const QString date = rows.at(r).values.at(issued).toString();
                outcome.duplicates << QStringLiteral("发证数据 许可证号“%1”有%2行：保留发证日期最新的第%3行，"
                                                     "第%4行（发证日期%5）移入%6。")
                                              .arg(k)
                                              .arg(group.size())
                                              .arg(rows.at(winner).number)
                                              .arg(rows.at(r).number)
                                              .arg(date.isEmpty() ? QStringLiteral("为空") : date, archive);
            }
            continue;
        }
        // Every row but the last of the group is renamed; the last keeps the key, as it was the
        // one in use.
        for (int i = 0; i + 1 < group.size(); ++i) {
            Row &row = rows[group.at(i)];
            QString renamed;
            // n counts up until a free name is found. For example, three rows keyed "X" give
            // "X（重复1）" and "X（重复2）", skipping either one that is already a key.
            for (int n = 1; renamed.isEmpty() || taken.contains(renamed); ++n)
                renamed = QStringLiteral("%1（重复%2）").arg(k).arg(n);
            // Marked as taken, so later groups cannot produce the same name.
            taken.insert(renamed);
            row.values[keyIndex] = renamed;
            outcome.duplicates << QStringLiteral("%1 %2“%3”有%4行：最后一行（第%5行）保留原%2，第%6行改为“%7”。")
                                          .arg(table, key, k)
                                          .arg(group.size())
                                          .arg(rows.at(group.last()).number)
                                          .arg(row.number)
                                          .arg(renamed);
        }
    }
    // Keeps the original order, minus the rows moved to an archive.
    QList<Row> kept;
    for (int r = 0; r < rows.size(); ++r) {
        if (!dropped.contains(r))
            kept << rows.at(r);
    }
    return kept;
}

// The period the imported acts cover: issues, acceptances and the log; the zero date does not count.
void widenPeriod(const Row &row, const QList<int> &dateColumns, ImportOutcome &outcome)
{
    // Dates are compared as stored texts, so their text order must match time order. firstDate
    // starts empty, so the first date sets it; an empty lastDate sorts below any date.
    for (int c : dateColumns) {
        const QString date = row.values.at(c).toString();
        if (date.isEmpty() || date == kZeroDate)
            continue;
        if (outcome.firstDate.isEmpty() || date < outcome.firstDate)
            outcome.firstDate = date;
        if (date > outcome.lastDate)
            outcome.lastDate = date;
    }
}

// QTemporaryFile creates a file under a unique name and removes it when destroyed, so only the
// free name is returned; empty when the file cannot be created.
QString temporaryName(const QString &folder, const QString &pattern)
{
    QTemporaryFile reserve(folder + QLatin1Char('/') + pattern);
    return reserve.open() ? reserve.fileName() : QString();
}

} // namespace

qint64 ImportOutcome::refusedRowCount() const
{
    qint64 n = 0;
    for (const ImportedTable &t : tables)
        n += t.refusedRows;
    return n;
}

// 发证数据 comes before its three archive tables, so rows moved out of it are waiting in movedIn by
// the time each archive is filled.
const QStringList &LegacyImport::tableOrder()
{
    static const QStringList order
            = {QStringLiteral("发证数据"), QStringLiteral("延续备份"), QStringLiteral("变更备份"),
               QStringLiteral("注销存档"), QStringLiteral("受理信息"), QStringLiteral("历史记录"),
               QStringLiteral("负责人"),   QStringLiteral("餐饮类别"), QStringLiteral("发证类别"),
               QStringLiteral("单位性质"), QStringLiteral("所属区域"), QStringLiteral("打印设置"),
               QStringLiteral("期限"),     QStringLiteral("用户表"),   QStringLiteral("基础信息")};
    return order;
}

// Made absolute so that messages and the report show the full path.
LegacyImport::LegacyImport(QString source, QString dataDir, QDateTime now)
    : m_source(QFileInfo(source).absoluteFilePath())
    , m_dataDir(std::move(dataDir))
    , m_now(std::move(now))
{
    m_outcome.source = m_source;
}

LegacyImport::~LegacyImport()
{
    discard();
}

// Also clears the path, so a second call, or the destructor after it, removes nothing.
void LegacyImport::discard()
{
    if (!m_outcome.builtDatabase.isEmpty()) {
        QFile::remove(m_outcome.builtDatabase);
    }
    m_outcome.builtDatabase.clear();
}

// Clearing the path hands ownership to the caller; discard and the destructor then leave the file
// alone.
QString LegacyImport::takeBuiltDatabase()
{
    QString path = m_outcome.builtDatabase;
    m_outcome.builtDatabase.clear();
    return path;
}

// Any file already built is removed, so a failed outcome never points at a database.
const ImportOutcome &LegacyImport::fail(const QString &error)
{
    discard();
    m_outcome.status = ImportOutcome::Status::Failed;
    m_outcome.error = error;
    return m_outcome;
}

// Clears any earlier result, so build can be run again on the same object.
const ImportOutcome &LegacyImport::build(const Progress &progress)
{
    discard();
    m_outcome = ImportOutcome();
    m_outcome.source = m_source;

    JetReader reader;
    if (!reader.open(m_source))
        return fail(QStringLiteral("无法读取“%1”：%2。").arg(QDir::toNativeSeparators(m_source), reader.errorString()));
    // Without a licence table the file is not taken for an old database of the program.
    if (!reader.tableNames().contains(kLicences))
        return fail(QStringLiteral("“%1”中找不到“发证数据”表：它不是旧版程序的数据库，或者文件已经损坏。")
                            .arg(QDir::toNativeSeparators(m_source)));

    // The new database is built beside the live one, so that it takes the live one's place by a rename.
    const QString dataFolder = QFileInfo(AppPaths{QString(), m_dataDir}.databaseFile()).path();
    // The data folder must exist before the reference and built files are placed in it.
    if (!makePrivateFolder(dataFolder))
        return fail(QStringLiteral("无法建立数据文件夹“%1”。").arg(QDir::toNativeSeparators(dataFolder)));
    BuildDatabase db;
    if (!db.open())
        return fail(QStringLiteral("无法建立新数据库：%1").arg(db.errorString()));
    // SQLite keeps its temporary tables and indexes in memory, not in temporary files.
    db.exec(QStringLiteral("PRAGMA temp_store=MEMORY"));

    // A table the old file lacks keeps the rows a new database of the program starts with.
    const QStringList &order = tableOrder();
    QStringList missing;
    for (const QString &table : order) {
        if (!reader.tableNames().contains(table))
            missing << table;
    }
    QString reference;
    // Detaches before removing the file, since the file is still attached to the connection.
    const auto dropReference = [&] {
        if (!reference.isEmpty()) {
            db.exec(QStringLiteral("DETACH DATABASE reference"));
            QFile::remove(reference);
        }
    };
    // The reference database is one the program creates new for today's date; the missing tables
    // are copied from it.
    if (!missing.isEmpty()) {
        reference = temporaryName(dataFolder, workFiles::referenceStem + QStringLiteral("-XXXXXX.tmp"));
        QString error;
        // Removing an empty path does nothing, so this cleanup also covers a failed name
        // reservation.
        if (reference.isEmpty() || !createDatabase(reference, m_now.date(), &error) || !db.attach(reference)) {
            QFile::remove(reference);
            // Prefers createDatabase's own error; otherwise the failure was the attach.
            return fail(QStringLiteral("无法建立新数据库：%1").arg(error.isEmpty() ? db.errorString() : error));
        }
    }

    // All tables, rows and indexes are written in one transaction, so any failure rolls back
    // everything.
    if (!db.exec(QStringLiteral("BEGIN"))) {
        dropReference();
        return fail(QStringLiteral("新数据库无法开始写入：%1").arg(db.errorString()));
    }
    // The error text is read before the ROLLBACK runs, so the message names the step that failed.
    const auto failWriting = [&](const QString &what) -> const ImportOutcome & {
        const QString error = what + db.errorString();
        db.exec(QStringLiteral("ROLLBACK"));
        dropReference();
        db.close();
        return fail(error);
    };
    // The indexes are made after the rows are in: building an index once is cheaper than keeping it up to date
    // row by row.
    QStringList indexes;
    // CREATE INDEX statements are held back until every row is in.
    for (const QString &statement : schemaStatements()) {
        if (statement.startsWith(QStringLiteral("CREATE INDEX"))) {
            indexes << statement;
            continue;
        }
        if (!db.exec(statement))
            return failWriting(QStringLiteral("无法建立新数据库的表："));
    }

    // Our column lists, per table; a table absent from this hash gets an empty list.
    const QHash<QString, QList<TargetColumn>> ourColumns = db.columns();
    QHash<QString, QList<Row>> movedIn;
    for (int t = 0; t < order.size(); ++t) {
        const QString &table = order.at(t);
        // A cancel returns before the save, so there is no built file yet; the error stays empty
        // and the status says Cancelled.
        if (progress && !progress(t, order.size(), table)) {
            db.exec(QStringLiteral("ROLLBACK"));
            dropReference();
            db.close();
            discard();
            m_outcome.status = ImportOutcome::Status::Cancelled;
            return m_outcome;
        }
        ImportedTable counts;
        counts.name = table;
        const QList<TargetColumn> columns = ourColumns.value(table);
        // select * relies on the reference tables having the same columns as ours, since both are
        // made from the same schema.
        if (missing.contains(table)) {
            counts.missing = true;
            if (!db.exec(QStringLiteral("insert into %1 select * from reference.%1").arg(table)))
                return failWriting(QStringLiteral("新数据库写入失败："));
            counts.imported = db.counts().value(table);
            m_outcome.notes << QStringLiteral("旧文件中没有表“%1”，新数据库保留程序自带的内容。").arg(table);
        }
        // Prepared for missing tables too, because an archive table absent from the old file may
        // still receive moved licences.
        if (!db.prepareInsert(table, columns))
            return failWriting(QStringLiteral("新数据库写入失败："));
        // The columns that widen the covered period, whichever of them this table has.
        QList<int> dateColumns;
        for (const QString &name : {QStringLiteral("发证日期"), QStringLiteral("受理日期"), QStringLiteral("时间")}) {
            if (const int c = columnIndex(columns, name); c >= 0)
                dateColumns << c;
        }
        // A row the new table refuses is counted and listed with all its values and the database's
        // reason; it is not retried.
        const auto store = [&](const Row &row) {
            if (db.insert(row.values)) {
                ++counts.imported;
                widenPeriod(row, dateColumns, m_outcome);
                return;
            }
            ++counts.refusedRows;
            QStringList parts;
            for (int c = 0; c < row.values.size(); ++c)
                parts << columns.at(c).name + QLatin1Char('=') + row.values.at(c).toString();
            m_outcome.refusedRowTexts << QStringLiteral("%1 第%2行：%3；原因：%4")
                                                 .arg(table)
                                                 .arg(row.number)
                                                 .arg(parts.join(QStringLiteral("，")), db.errorString());
        };

        if (!counts.missing) {
            // Rows of a table with a unique key are gathered to settle equal keys first; the others go straight
            // into the new table.
            bool unique = false;
            // Only unique is needed here; the key itself is looked up again in
            // resolveDuplicateKeys.
            keyColumn(table, &unique);
            QList<JetColumn> jetColumns;
            qint64 declared = 0;
            // Made on the first row, because readTable fills jetColumns only before the first row
            // is passed on.
            std::optional<RowMapper> mapper;
            QList<Row> gathered;
            const bool read = reader.readTable(table, jetColumns, declared, [&](const QList<JetValue> &values) {
                if (!mapper)
                    mapper.emplace(table, columns, jetColumns, m_outcome);
                // read is counted before mapping, so the row number is 1-based and matches the old
                // table.
                Row row = mapper->map(values, static_cast<int>(++counts.read));
                if (unique)
                    gathered << std::move(row);
                else
                    store(row);
                return true;
            });
            // A read that fails or stops short of the declared count aborts the whole import
            // rather than building an incomplete database.
            if (!read || counts.read != declared) {
                const QString error = !read ? QStringLiteral("读取表“%1”时出错：%2。").arg(table, reader.errorString())
                                            : QStringLiteral("表“%1”应有%2行，只读出%3行。文件不完整或已经损坏。")
                                                      .arg(table)
                                                      .arg(declared)
                                                      .arg(counts.read);
                db.exec(QStringLiteral("ROLLBACK"));
                dropReference();
                db.close();
                return fail(error);
            }
            // For a table with no rows the mapper is still made, so its notes on unmatched columns
            // are recorded.
            if (!mapper)
                mapper.emplace(table, columns, jetColumns, m_outcome);
            if (table == QStringLiteral("用户表"))
                digestPasswords(gathered, columns, m_outcome);
            // Unique-key tables are written only now, after passwords are digested and equal keys
            // settled.
            for (const Row &row : resolveDuplicateKeys(table, std::move(gathered), columns, movedIn, counts, m_outcome))
                store(row);
        }
        // take removes this table's waiting rows, so each moved row is stored once.
        const QList<Row> arriving = movedIn.take(table);
        counts.movedIn = arriving.size();
        for (const Row &row : arriving)
            store(row);
        m_outcome.tables << counts;
    }
    // Indexes are built only after every table is filled.
    for (const QString &statement : std::as_const(indexes)) {
        if (!db.exec(statement))
            return failWriting(QStringLiteral("无法建立新数据库的索引："));
    }
    if (!db.exec(QStringLiteral("COMMIT")))
        return failWriting(QStringLiteral("新数据库写入失败："));
    // The reference is detached and removed only after the commit, since the copies read from it
    // while the transaction was open.
    dropReference();

    // Every row read is in the new database, or accounted for as moved or refused.
    const QHash<QString, qint64> rowsNow = db.counts();
    for (const ImportedTable &counts : std::as_const(m_outcome.tables)) {
        // -1 for a table the new database lacks, so it can never balance.
        const qint64 inTable = rowsNow.value(counts.name, -1);
        // For example, 10 rows read, 2 moved out, none moved in and 1 refused require 7 imported
        // and 7 rows in the table. Missing tables are checked only against what was copied and
        // stored.
        const bool balanced = counts.missing ? inTable == counts.imported
                                             : inTable == counts.imported
                                                       && counts.imported + counts.refusedRows
                                                                  == counts.read - counts.movedOut + counts.movedIn;
        if (!balanced) {
            db.close();
            return fail(QStringLiteral("核对行数不符：表“%1”读出%2行，新数据库中有%3行。")
                                .arg(counts.name)
                                .arg(counts.read)
                                .arg(inTable));
        }
    }
    // Written out only now, complete and checked, beside the live database so that swapping it in is a rename
    // within one folder.
    m_outcome.builtDatabase
            = db.save(dataFolder + QLatin1Char('/') + workFiles::importStem + QStringLiteral("-XXXXXX.tmp"));
    // Closed whether or not the save succeeded.
    db.close();
    if (m_outcome.builtDatabase.isEmpty())
        return fail(QStringLiteral("无法在“%1”写入新数据库。").arg(QDir::toNativeSeparators(dataFolder)));
    // Ready means builtDatabase names a complete, checked file waiting to be swapped in.
    m_outcome.status = ImportOutcome::Status::Ready;
    return m_outcome;
}
