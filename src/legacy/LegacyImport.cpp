#include "legacy/LegacyImport.h"

#include <unistd.h>

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>

#include "legacy/JetReader.h"
#include "legacy/LegacyValues.h"
#include "store/LicenceDatabase.h"
#include "store/Operators.h"
#include "store/Schema.h"
#include "store/Texts.h"

namespace {

QAtomicInt connectionCounter;

const QString kLicences = QStringLiteral("发证数据");
const QString kZeroDate = QStringLiteral("1899-12-30 00:00:00");

struct TargetColumn
{
    QString name;
    ColumnKind kind = ColumnKind::Text;
    bool notNull = false;
};

bool isDateColumn(const QString &column)
{
    static const QStringList dates
            = {QStringLiteral("发证日期"), QStringLiteral("起始时间"), QStringLiteral("终止时间"),
               QStringLiteral("申请日期"), QStringLiteral("受理时限"), QStringLiteral("受理日期"),
               QStringLiteral("时间"),     QStringLiteral("年审日期")};
    return dates.contains(column);
}

QList<TargetColumn> targetColumns(QSqlDatabase &db, const QString &table)
{
    QList<TargetColumn> columns;
    QSqlQuery q(db);
    // The table name is one of our own fifteen, never a name read from the old file.
    if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table)))
        return columns;
    while (q.next()) {
        TargetColumn c;
        c.name = q.value(1).toString();
        const QString type = q.value(2).toString().toUpper();
        c.notNull = q.value(3).toInt() != 0;
        if (type == QLatin1String("INTEGER"))
            c.kind = c.name == QStringLiteral("是否套打") ? ColumnKind::Boolean : ColumnKind::Integer;
        else if (type == QLatin1String("REAL"))
            c.kind = ColumnKind::Real;
        else
            c.kind = isDateColumn(c.name) ? ColumnKind::DateTime : ColumnKind::Text;
        columns << c;
    }
    return columns;
}

// The column that names a row in the report, and whether our table keeps it unique.
QString keyColumn(const QString &table, bool *unique)
{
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
    static const QStringList uniqueTables = {QStringLiteral("发证数据"), QStringLiteral("受理信息"),
                                             QStringLiteral("打印设置"), QStringLiteral("用户表")};
    if (unique)
        *unique = uniqueTables.contains(table);
    return keys.value(table);
}

// Where an older row of a licence goes when a newer row keeps its number: the archive of the act that the newer
// row records, as the program itself archives a licence before renewing, changing or cancelling it.
QString archiveFor(const QString &kindOfIssue)
{
    if (kindOfIssue == QStringLiteral("延续"))
        return QStringLiteral("延续备份");
    if (kindOfIssue == QStringLiteral("注销"))
        return QStringLiteral("注销存档");
    return QStringLiteral("变更备份");
}

struct Row
{
    int number = 0; // 1-based, in the old table
    QVariantList values;
};

QString storedEmpty(ColumnKind kind)
{
    return kind == ColumnKind::Text ? QStringLiteral("空文本") : QStringLiteral("0");
}

QVariant emptyValue(ColumnKind kind)
{
    return kind == ColumnKind::Text ? QVariant(QStringLiteral("")) : QVariant(0);
}

bool syncFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    return ::fsync(file.handle()) == 0;
}

// One connection to the database being built, removed with the object.
class BuildConnection
{
public:
    explicit BuildConnection(const QString &path)
        : m_name(QStringLiteral("veskaro-import-%1").arg(connectionCounter.fetchAndAddRelaxed(1)))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        m_open = db.open();
    }
    ~BuildConnection()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    bool isOpen() const { return m_open; }
    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
    bool m_open = false;
};

} // namespace

qint64 ImportOutcome::refusedRowCount() const
{
    qint64 n = 0;
    for (const ImportedTable &t : tables)
        n += t.refusedRows;
    return n;
}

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

void LegacyImport::discard()
{
    if (!m_outcome.builtDatabase.isEmpty()) {
        QFile::remove(m_outcome.builtDatabase);
        QFile::remove(m_outcome.builtDatabase + QStringLiteral("-journal"));
    }
    m_outcome.builtDatabase.clear();
}

QString LegacyImport::takeBuiltDatabase()
{
    QString path = m_outcome.builtDatabase;
    m_outcome.builtDatabase.clear();
    return path;
}

const ImportOutcome &LegacyImport::fail(const QString &error)
{
    discard();
    m_outcome.status = ImportOutcome::Status::Failed;
    m_outcome.error = error;
    return m_outcome;
}

const ImportOutcome &LegacyImport::build(const Progress &progress)
{
    discard();
    m_outcome = ImportOutcome();
    m_outcome.source = m_source;

    JetReader reader;
    if (!reader.open(m_source))
        return fail(QStringLiteral("无法读取“%1”：%2。").arg(QDir::toNativeSeparators(m_source), reader.errorString()));
    if (!reader.tableNames().contains(kLicences))
        return fail(QStringLiteral("“%1”中没有“发证数据”表，它不是旧版程序的数据库。")
                            .arg(QDir::toNativeSeparators(m_source)));

    // The new database is built beside the live one, so that swapping it in is a rename within one folder.
    const QString dataFolder = m_dataDir + QStringLiteral("/data");
    if (!QDir().mkpath(dataFolder))
        return fail(QStringLiteral("无法建立数据文件夹“%1”。").arg(QDir::toNativeSeparators(dataFolder)));
    QFile::setPermissions(dataFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QString built;
    {
        QTemporaryFile reserve(dataFolder + QStringLiteral("/cy-import-XXXXXX.tmp"));
        if (!reserve.open())
            return fail(QStringLiteral("无法在“%1”建立临时文件。").arg(QDir::toNativeSeparators(dataFolder)));
        built = reserve.fileName();
    }
    QString error;
    if (!createDatabase(built, m_now.date(), &error))
        return fail(QStringLiteral("无法建立新数据库：%1").arg(error));
    m_outcome.builtDatabase = built;

    const QStringList &order = tableOrder();
    QHash<QString, QList<Row>> movedIn;
    {
        BuildConnection connection(built);
        if (!connection.isOpen())
            return fail(QStringLiteral("无法打开新数据库。"));
        QSqlDatabase db = connection.db();
        QSqlQuery q(db);
        // A temporary file until it is checked and swapped in: it is synced once when complete.
        q.exec(QStringLiteral("PRAGMA synchronous=OFF"));
        if (!db.transaction())
            return fail(QStringLiteral("新数据库无法开始写入：%1").arg(db.lastError().text()));

        for (int t = 0; t < order.size(); ++t) {
            const QString &table = order.at(t);
            if (progress && !progress(t, order.size(), table)) {
                db.rollback();
                q.finish();
                discard();
                m_outcome.status = ImportOutcome::Status::Cancelled;
                return m_outcome;
            }
            ImportedTable counts;
            counts.name = table;
            const QList<TargetColumn> columns = targetColumns(db, table);
            QList<Row> kept;
            if (!reader.tableNames().contains(table)) {
                counts.missing = true;
                m_outcome.notes << QStringLiteral("旧文件中没有表“%1”，新数据库保留程序自带的内容。").arg(table);
            } else {
                QList<JetColumn> jetColumns;
                qint64 declared = 0;
                QList<QList<JetValue>> rows;
                if (!reader.readTable(table, jetColumns, declared, [&](const QList<JetValue> &values) {
                        rows.append(values);
                        return true;
                    }))
                    return fail(QStringLiteral("读取表“%1”时出错：%2。").arg(table, reader.errorString()));
                counts.read = rows.size();
                if (counts.read != declared)
                    return fail(QStringLiteral("表“%1”应有%2行，只读出%3行。文件不完整或已经损坏。")
                                        .arg(table)
                                        .arg(declared)
                                        .arg(counts.read));

                // Columns are matched by name; the order of the old table does not matter.
                QList<int> source(columns.size(), -1);
                for (int c = 0; c < columns.size(); ++c) {
                    for (int j = 0; j < jetColumns.size(); ++j) {
                        if (jetColumns.at(j).name == columns.at(c).name)
                            source[c] = j;
                    }
                    if (source.at(c) < 0)
                        m_outcome.notes << QStringLiteral("旧文件的表“%1”中没有列“%2”，导入后为空。")
                                                   .arg(table, columns.at(c).name);
                }
                for (const JetColumn &jc : jetColumns) {
                    if (!std::any_of(columns.begin(), columns.end(),
                                     [&](const TargetColumn &c) { return c.name == jc.name; }))
                        m_outcome.notes
                                << QStringLiteral("旧文件的表“%1”中的列“%2”本程序不用，未导入。").arg(table, jc.name);
                }

                bool unique = false;
                const QString key = keyColumn(table, &unique);
                int keyIndex = -1;
                for (int c = 0; c < columns.size(); ++c) {
                    if (columns.at(c).name == key)
                        keyIndex = c;
                }
                if (keyIndex < 0 && !columns.isEmpty())
                    keyIndex = 0;
                const int keySource = keyIndex >= 0 ? source.at(keyIndex) : -1;
                const auto rowKey = [&](const QList<JetValue> &values, int number) {
                    QString name;
                    if (keySource >= 0 && values.at(keySource).kind != JetValue::Kind::Null)
                        name = originalText(values.at(keySource));
                    return name.isEmpty() ? QStringLiteral("第%1行").arg(number)
                                          : QStringLiteral("%1（第%2行）").arg(name).arg(number);
                };

                QList<Row> mapped;
                mapped.reserve(rows.size());
                for (int r = 0; r < rows.size(); ++r) {
                    const QList<JetValue> &values = rows.at(r);
                    Row row;
                    row.number = r + 1;
                    row.values.reserve(columns.size());
                    for (int c = 0; c < columns.size(); ++c) {
                        const TargetColumn &column = columns.at(c);
                        const int j = source.at(c);
                        const JetValue none;
                        const JetValue &value = j >= 0 ? values.at(j) : none;
                        MappedValue m = mapJetValue(value, column.kind);
                        QString stored;
                        if (m.refused)
                            stored = QStringLiteral("空值");
                        if (!m.value.isValid() && column.notNull) {
                            m.value = emptyValue(column.kind);
                            stored = storedEmpty(column.kind);
                        }
                        if (!stored.isEmpty())
                            m_outcome.refused << RefusedValue{table, rowKey(values, row.number), column.name,
                                                              originalText(value), stored};
                        row.values << m.value;
                    }
                    mapped << row;
                }

                if (table == QStringLiteral("用户表")) {
                    // The login compares lower-case MD5 digests. A password kept in the clear is stored as its
                    // digest, so that the operator logs in with it and the clear text stays behind in the old file.
                    static const QRegularExpression digest(QStringLiteral("^[0-9A-Fa-f]{32}$"));
                    const int password = static_cast<int>(
                            std::find_if(columns.begin(), columns.end(),
                                         [](const TargetColumn &c) { return c.name == QStringLiteral("登录密码"); })
                            - columns.begin());
                    for (Row &row : mapped) {
                        if (password >= row.values.size())
                            break;
                        const QString text = row.values.at(password).toString();
                        if (digest.match(text).hasMatch()) {
                            row.values[password] = text.toLower();
                        } else if (!text.isEmpty()) {
                            row.values[password] = passwordDigest(text);
                            m_outcome.notes
                                    << QStringLiteral("用户表 操作员“%1”的登录密码不是密码摘要，已改存为它的摘要。")
                                               .arg(row.values.value(keyIndex).toString());
                        }
                    }
                }

                if (unique && keyIndex >= 0) {
                    QHash<QString, QList<int>> byKey;
                    QStringList keyOrder;
                    for (int r = 0; r < mapped.size(); ++r) {
                        const QString k = mapped.at(r).values.at(keyIndex).toString();
                        if (!byKey.contains(k))
                            keyOrder << k;
                        byKey[k] << r;
                    }
                    QSet<int> dropped;
                    QSet<QString> taken(keyOrder.begin(), keyOrder.end());
                    for (const QString &k : keyOrder) {
                        const QList<int> &group = byKey.value(k);
                        if (group.size() < 2)
                            continue;
                        if (table == kLicences) {
                            // The newest issue keeps the number; a later row wins a tie, as it was written later.
                            const int issued = static_cast<int>(licenceColumns().indexOf(QStringLiteral("发证日期")));
                            const int kindOfIssue
                                    = static_cast<int>(licenceColumns().indexOf(QStringLiteral("发证备注")));
                            int winner = group.first();
                            for (int r : group) {
                                if (mapped.at(r).values.at(issued).toString()
                                    >= mapped.at(winner).values.at(issued).toString())
                                    winner = r;
                            }
                            const QString archive = archiveFor(mapped.at(winner).values.at(kindOfIssue).toString());
                            for (int r : group) {
                                if (r == winner)
                                    continue;
                                dropped.insert(r);
                                movedIn[archive] << mapped.at(r);
                                ++counts.movedOut;
                                m_outcome.duplicates
                                        << QStringLiteral("发证数据 "
                                                          "许可证号“%1”有%2行：保留发证日期最新的第%3行，第%"
                                                          "4行（发证日期%5）移入%6。")
                                                   .arg(k)
                                                   .arg(group.size())
                                                   .arg(mapped.at(winner).number)
                                                   .arg(mapped.at(r).number)
                                                   .arg(mapped.at(r).values.at(issued).toString().isEmpty()
                                                                ? QStringLiteral("为空")
                                                                : mapped.at(r).values.at(issued).toString())
                                                   .arg(archive);
                            }
                        } else {
                            // The old program read such rows to the end, so the last one was the one in use: it keeps
                            // the key, the earlier ones are kept under a marked key.
                            for (int i = 0; i + 1 < group.size(); ++i) {
                                Row &row = mapped[group.at(i)];
                                QString renamed;
                                for (int n = 1;; ++n) {
                                    renamed = QStringLiteral("%1（重复%2）").arg(k).arg(n);
                                    if (!taken.contains(renamed))
                                        break;
                                }
                                taken.insert(renamed);
                                row.values[keyIndex] = renamed;
                                m_outcome.duplicates
                                        << QStringLiteral(
                                                   "%1 %2“%3”有%4行：最后一行（第%5行）保留原%2，第%6行改为“%7”。")
                                                   .arg(table, key, k)
                                                   .arg(group.size())
                                                   .arg(mapped.at(group.last()).number)
                                                   .arg(row.number)
                                                   .arg(renamed);
                            }
                        }
                    }
                    for (int r = 0; r < mapped.size(); ++r) {
                        if (!dropped.contains(r))
                            kept << mapped.at(r);
                    }
                } else {
                    kept = std::move(mapped);
                }
                if (!q.exec(QStringLiteral("delete from %1").arg(table)))
                    return fail(QStringLiteral("新数据库写入失败：%1").arg(q.lastError().text()));
            }
            const QList<Row> arriving = movedIn.take(table);
            counts.movedIn = arriving.size();
            kept += arriving;

            QStringList names;
            for (const TargetColumn &c : columns)
                names << c.name;
            if (!q.prepare(QStringLiteral("insert into %1(%2) values (%3)")
                                   .arg(table, names.join(QLatin1Char(',')),
                                        QStringList(names.size(), QStringLiteral("?")).join(QLatin1Char(',')))))
                return fail(QStringLiteral("新数据库写入失败：%1").arg(q.lastError().text()));
            for (const Row &row : kept) {
                for (int c = 0; c < row.values.size(); ++c)
                    q.bindValue(c, LicenceDatabase::bindable(row.values.at(c)));
                if (q.exec()) {
                    ++counts.imported;
                    for (int c = 0; c < columns.size(); ++c) {
                        const QString &name = columns.at(c).name;
                        if (name != QStringLiteral("发证日期") && name != QStringLiteral("受理日期")
                            && name != QStringLiteral("时间"))
                            continue;
                        const QString date = row.values.at(c).toString();
                        if (date.isEmpty() || date == kZeroDate)
                            continue;
                        if (m_outcome.firstDate.isEmpty() || date < m_outcome.firstDate)
                            m_outcome.firstDate = date;
                        if (date > m_outcome.lastDate)
                            m_outcome.lastDate = date;
                    }
                } else {
                    ++counts.refusedRows;
                    QStringList parts;
                    for (int c = 0; c < row.values.size(); ++c)
                        parts << columns.at(c).name + QLatin1Char('=') + row.values.at(c).toString();
                    m_outcome.refusedRowTexts << QStringLiteral("%1 第%2行：%3；原因：%4")
                                                         .arg(table)
                                                         .arg(row.number)
                                                         .arg(parts.join(QStringLiteral("，")), q.lastError().text());
                }
            }
            m_outcome.tables << counts;
        }
        q.finish();
        if (!db.commit())
            return fail(QStringLiteral("新数据库写入失败：%1").arg(db.lastError().text()));

        // Every row read is in the new database, or accounted for as moved or refused.
        for (const ImportedTable &counts : std::as_const(m_outcome.tables)) {
            if (counts.missing && counts.movedIn == 0)
                continue;
            if (!q.exec(QStringLiteral("select count(*) from %1").arg(counts.name)) || !q.next())
                return fail(QStringLiteral("无法核对新数据库的表“%1”。").arg(counts.name));
            const qint64 inTable = q.value(0).toLongLong();
            q.finish();
            if (inTable != counts.imported
                || counts.imported + counts.refusedRows != counts.read - counts.movedOut + counts.movedIn)
                return fail(QStringLiteral("核对行数不符：表“%1”读出%2行，新数据库中有%3行。")
                                    .arg(counts.name)
                                    .arg(counts.read)
                                    .arg(inTable));
        }
    }
    if (!syncFile(built))
        return fail(QStringLiteral("新数据库无法写入磁盘。"));
    m_outcome.status = ImportOutcome::Status::Ready;
    return m_outcome;
}
