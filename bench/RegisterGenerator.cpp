/*
 * Builds a synthetic licence register in a SQLite file and keeps it in the temporary directory,
 * keyed by the licence count and a format tag. A seeded splitmix64 generator draws every value
 * from fixed pools, so the same count always gives the same register. generate builds the file
 * under a side name: schema first, then reference rows and licences in one transaction. Only after
 * a successful commit does it rename the file into place. cachedDatabase reuses a file only when
 * its SQLite header carries the program's application ID, so a partly built or foreign file is
 * rebuilt.
 */
#include "RegisterGenerator.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>

#include <array>
#include <optional>
#include <cstdio>
#include <string>
#include <vector>

#include "store/Operators.h"
#include "store/Schema.h"

namespace registerGenerator {

namespace {

// Changing the content of a generated register changes this tag, so stale cached files are not reused.
constexpr const char *kFormatTag = "r3";

// splitmix64: small, fast and the same on every platform and standard library.
class Random
{
public:
    // The seed is the whole state, so two generators with the same seed give identical sequences.
    explicit Random(quint64 seed)
        : m_state(seed)
    {}

    // Each call advances the state by a fixed increment and then mixes it, so the output depends
    // only on the seed and the number of earlier calls.
    quint64 next()
    {
        quint64 z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Gives 0 to n-1 by taking the remainder. n must be positive, since n of zero divides by zero;
    // every pool passed here must therefore be non-empty.
    int below(int n) { return static_cast<int>(next() % static_cast<quint64>(n)); }
    // A whole percentage draw, 0 … 99.
    int percent() { return below(100); }
    // Picks from a fixed-size array with the same draw as the vector pick below, costing exactly
    // one call to next.
    template<class T, size_t N>
    const T &pick(const std::array<T, N> &pool)
    {
        return pool[static_cast<size_t>(below(static_cast<int>(N)))];
    }

private:
    // The only state, so the order of draws across all helpers decides every generated value.
    quint64 m_state;
};

using Pool = std::vector<const char *>;

// The regions are inserted as reference rows and also start each licence's address, so an address
// always begins with a listed region.
const Pool kRegions
        = {"城关镇",   "东河镇",   "西山镇", "南湖乡", "北坡乡", "青石镇",   "柳林镇",   "桃园乡",     "白沙镇",
           "黄土坡乡", "马家河乡", "双龙镇", "高桥镇", "清水乡", "新城街道", "老城街道", "经济开发区", "工业园区"};

const Pool kStreets = {"东街",   "西街",   "南街",   "北街",   "东大街", "西大街", "解放路",   "人民路",      "建设路",
                       "中山路", "新华街", "文化路", "商贸街", "胜利路", "和平路", "团结路",   "滨河路",      "站前路",
                       "府前街", "光明路", "朝阳路", "幸福街", "育才路", "兴业路", "农贸市场", "长途汽车站旁"};

const Pool kNameWords
        = {"东方", "红星", "金龙",     "富贵",   "好运来", "聚福",   "鸿运",   "阳光",   "老街",   "南山",
           "北湖", "清风", "明月",     "百味",   "香满楼", "天天",   "顺心",   "福满园", "春华",   "秋实",
           "家乐", "迎宾", "和平",     "新华",   "长江",   "黄河",   "泰山",   "凤凰",   "龙门",   "翠竹",
           "兴隆", "永安", "福源",     "金桥",   "银河",   "开心",   "四季",   "如意",   "吉祥",   "同心",
           "老王", "张记", "李家",     "刘记",   "陈氏",   "杨家",   "小刘",   "阿强",   "巧媳妇", "好味道",
           "一品", "御膳", "乡里乡亲", "老地方", "回头客", "食为天", "满堂红", "合家欢", "喜相逢", "德福"};

// The three empty entries make roughly three draws in nineteen add no trade word to the name.
const Pool kTrades = {"",     "",     "",     "川菜", "湘菜", "粤菜",   "火锅",   "烧烤",   "农家", "海鲜",
                      "清真", "饺子", "米线", "牛肉", "砂锅", "家常菜", "酸菜鱼", "羊肉汤", "土菜"};

const Pool kSurnames = {"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周", "徐", "孙", "马", "朱", "胡",
                        "郭", "何", "高", "林", "罗", "郑", "梁", "谢", "宋", "唐", "许", "韩", "冯", "邓", "曹",
                        "彭", "曾", "肖", "田", "董", "袁", "潘", "于", "蒋", "蔡", "余", "杜", "叶", "程", "苏",
                        "魏", "吕", "丁", "任", "沈", "姚", "卢", "姜", "崔", "钟", "谭", "陆", "汪", "范", "金",
                        "石", "廖", "贾", "夏", "韦", "付", "方", "白", "邹", "孟", "熊", "秦", "邱", "江", "尹"};

const Pool kGiven = {"伟", "芳",   "娜",   "敏",   "静",   "丽",   "强",   "磊",   "军",   "洋",   "勇",   "艳", "杰",
                     "娟", "涛",   "明",   "超",   "秀英", "霞",   "平",   "刚",   "桂英", "建华", "国庆", "文", "华",
                     "红", "玉兰", "志强", "建国", "海燕", "丹",   "鹏",   "辉",   "玲",   "斌",   "宇",   "浩", "凯",
                     "俊", "鑫",   "慧",   "波",   "春梅", "金凤", "小龙", "德胜", "永红", "卫东", "秀兰"};

const Pool kSchools = {"第一中学",   "第二中学", "第三中学", "实验小学", "中心小学",
                       "中心幼儿园", "职业高中", "希望小学", "初级中学", "民族中学"};

const Pool kEmployers = {"人民医院", "中医院",   "县委",   "县政府", "供电公司", "自来水公司", "水泥厂", "纺织厂",
                         "粮食局",   "交警大队", "看守所", "敬老院", "电信公司", "邮政局",     "化肥厂", "酒厂"};

const Pool kScopeItems
        = {"含凉菜",         "不含凉菜",       "含裱花蛋糕",     "不含裱花蛋糕",   "含生食海产品", "不含生食海产品",
           "热食类食品制售", "冷食类食品制售", "生食类食品制售", "糕点类食品制售", "自制饮品制售", "现榨饮料"};

// A licence category with its relative weight, the name endings it may use and the range its area
// is drawn from.
struct Category
{
    const char *name;
    // The shares of all categories add up to exactly 1000, which pickCategory relies on to always
    // land on one.
    int share; // per thousand
    // The school and employer canteens have no suffixes; unitName builds their names without
    // picking one, since picking from an empty pool would divide by zero.
    Pool suffixes;
    double minArea;
    double maxArea;
};

const std::vector<Category> kCategories = {
        {"小型餐馆", 300, {"饭店", "餐馆", "酒家", "食府", "餐厅", "家常菜馆", "面馆"}, 20, 150},
        {"小吃店", 200, {"小吃店", "小吃部", "面馆", "包子铺", "粉店", "早餐店"}, 8, 60},
        {"快餐店", 150, {"快餐店", "快餐", "盒饭店", "中式快餐"}, 15, 120},
        {"中型餐馆", 100, {"酒楼", "大酒店", "饭店", "餐饮有限公司"}, 150, 500},
        {"饮品店", 60, {"饮品店", "奶茶店", "茶餐厅", "冷饮店", "咖啡馆"}, 10, 80},
        {"单位食堂", 60, {}, 50, 400},
        {"学校食堂", 60, {}, 100, 900},
        {"大型餐馆", 40, {"大酒店", "酒楼", "宾馆餐厅", "美食城"}, 500, 3000},
        {"特大型餐馆", 10, {"国际大酒店", "美食广场", "大酒楼"}, 3000, 8000},
        {"集体用餐配送单位", 10, {"餐饮配送中心", "配餐有限公司"}, 200, 1500},
        {"中央厨房", 10, {"中央厨房"}, 300, 2000},
};

// Same single-draw pick as Random::pick, over a vector pool.
const char *pick(Random &random, const Pool &pool)
{
    return pool[static_cast<size_t>(random.below(static_cast<int>(pool.size())))];
}

// Walks the cumulative shares. For example, a draw of 520 is not below 300, leaves 220, is not
// below 200, leaves 20, and 20 falls below the third category's 150.
const Category &pickCategory(Random &random)
{
    int draw = random.below(1000);
    for (const Category &category : kCategories) {
        if (draw < category.share)
            return category;
        draw -= category.share;
    }
    // Reached only if the shares sum to less than 1000; with the present table every draw in 0 to
    // 999 returns inside the loop.
    return kCategories.front();
}

// Shares in percent: 55, 20, 10, 4, 4, 3, 2 and the remaining 2.
const char *pickNature(Random &random)
{
    const int p = random.percent();
    if (p < 55)
        return "个体";
    if (p < 75)
        return "私营";
    if (p < 85)
        return "有限责任公司";
    if (p < 89)
        return "国有";
    if (p < 93)
        return "集体";
    if (p < 96)
        return "股份制";
    if (p < 98)
        return "联营";
    return "其他";
}

// Each character costs one draw, so the length changes how many draws follow.
std::string digits(Random &random, int count)
{
    std::string s;
    for (int i = 0; i < count; ++i)
        s += static_cast<char>('0' + random.below(10));
    return s;
}

// Zero-pads on the left to width, for example pad(42, 6) gives "000042"; wider values are written
// in full, not cut.
std::string pad(long long value, int width)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%0*lld", width, value);
    return buffer;
}

// Writes a date as year-month-day with a midnight time, the text form every date column receives.
std::string stored(const QDate &day)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d 00:00:00", day.year(), day.month(), day.day());
    return buffer;
}

// Canteen names come from the school or employer pools; all other names are assembled from an
// optional place prefix, a name word, a trade and a category suffix.
std::string unitName(Random &random, const Category &category, const char *region)
{
    std::string name;
    if (std::string(category.name) == "学校食堂") {
        name = std::string(random.percent() < 50 ? region : "某县") + pick(random, kSchools) + "食堂";
    } else if (std::string(category.name) == "单位食堂") {
        name = std::string("某县") + pick(random, kEmployers) + (random.percent() < 50 ? "职工食堂" : "食堂");
    } else {
        if (random.percent() < 30)
            name += std::string(region).substr(0, 6); // the place's first two characters
        name += pick(random, kNameWords);
        name += pick(random, kTrades);
        name += pick(random, category.suffixes);
        if (random.percent() < 8)
            name += "（" + std::to_string(2 + random.below(8)) + "分店）";
    }
    return name;
}

// Most notes start from the hot-food item. Drink shops replace the whole note with their own
// items. The cake and seafood remarks are then appended with small probabilities.
std::string scopeNote(Random &random, const Category &category)
{
    std::string cooked = random.percent() < 85 ? "热食类食品制售" : pick(random, kScopeItems);
    std::string note = cooked;
    if (std::string(category.name) != "饮品店")
        note += random.percent() < 60 ? "、含凉菜" : "、不含凉菜";
    else
        note = random.percent() < 50 ? "自制饮品制售、现榨饮料" : "自制饮品制售";
    if (random.percent() < 15)
        note += random.percent() < 30 ? "、含裱花蛋糕" : "、不含裱花蛋糕";
    if (random.percent() < 5)
        note += "、不含生食海产品";
    return note;
}

// About 3 percent of licences have no phone and 52 percent a mobile-style number of three prefix
// digits plus eight. The rest get a local number: the area prefix, one digit from 2 to 9 and six
// more.
std::string phone(Random &random)
{
    const int p = random.percent();
    if (p < 3)
        return {};
    if (p < 55) {
        static const std::array<const char *, 8> prefixes = {"130", "133", "135", "137", "138", "139", "150", "186"};
        return random.pick(prefixes) + digits(random, 8);
    }
    return "0123-" + std::to_string(2 + random.below(8)) + digits(random, 6);
}

// Owns the connection; sqlite3_close accepts a null handle, so a failed open still cleans up.
struct Sqlite
{
    sqlite3 *db = nullptr;
    ~Sqlite() { sqlite3_close(db); }
};

// Owns a prepared statement; sqlite3_finalize on null does nothing, so an unprepared Statement is
// harmless to destroy.
struct Statement
{
    sqlite3_stmt *statement = nullptr;
    ~Statement() { sqlite3_finalize(statement); }
};

// Always returns false, so callers can write "ok || fail(...)" or "return fail(...)". A null
// handle is reported as out of memory, the case in which sqlite3_open leaves no connection.
bool fail(sqlite3 *db, QString *error)
{
    if (error)
        *error = QString::fromUtf8(db ? sqlite3_errmsg(db) : "out of memory");
    return false;
}

// Runs one or more statements with no result callback; the first failure stops the batch and its
// message is returned through error.
bool exec(sqlite3 *db, const std::string &sql, QString *error)
{
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK || fail(db, error);
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, so temporaries such as stored(issued) may die
// before the statement is stepped.
bool bindText(sqlite3_stmt *statement, int index, const std::string &text)
{
    return sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT)
           == SQLITE_OK;
}

// Fills the region list, one operator and the basic-information row. All of this must succeed
// before any licence is written, since both run inside the same transaction.
bool insertReferenceRows(sqlite3 *db, QString *error)
{
    Statement regions;
    if (sqlite3_prepare_v2(db, "insert into 所属区域(所属区域) values (?)", -1, &regions.statement, nullptr)
        != SQLITE_OK)
        return fail(db, error);
    for (const char *region : kRegions) {
        // Reset before rebinding, because a stepped statement must be reset before it can run
        // again.
        sqlite3_reset(regions.statement);
        if (!bindText(regions.statement, 1, region) || sqlite3_step(regions.statement) != SQLITE_DONE)
            return fail(db, error);
    }
    Statement office;
    // The operator row stores the digest of the same password a benchmark later types in, so the
    // generated login succeeds.
    const std::string digest = passwordDigest(operatorPassword()).toStdString();
    const std::string name = operatorName().toStdString();
    if (sqlite3_prepare_v2(db, "insert into 用户表(操作员,登录密码) values (?,?)", -1, &office.statement, nullptr)
                != SQLITE_OK
        || !bindText(office.statement, 1, name) || !bindText(office.statement, 2, digest)
        || sqlite3_step(office.statement) != SQLITE_DONE)
        return fail(db, error);
    return exec(db,
                "insert into 基础信息(地区简称,行政区域代码,发证机关) values ('某','123456','某县食品药品监督管理局')",
                error);
}

// Both insert statements are prepared once and reused for every licence. Cancelled licences write
// one row to each table.
bool insertLicences(sqlite3 *db, int count, QString *error)
{
    Statement insert;
    Statement archive;
    if (sqlite3_prepare_v2(db, "insert into 发证数据 values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)", -1, &insert.statement,
                           nullptr)
                != SQLITE_OK
        || sqlite3_prepare_v2(db, "insert into 注销存档 values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)", -1, &archive.statement,
                              nullptr)
                   != SQLITE_OK)
        return fail(db, error);
    Random random(0x5645534B41524F31ULL); // fixed seed: the same count always gives the same register
    const QDate today = generationDay();
    const QDate first = today.addYears(-10);
    // About ten years of days. Licence i starts span*i/count days in, so with a million licences,
    // licence 500000 starts about 1826 days after the first day.
    const qint64 span = first.daysTo(today);
    // One counter per issue year. Years run from first.year() to today.year(), indices 0 to 10,
    // and the vector has 12 slots.
    std::vector<int> acceptanceSerial(today.year() - first.year() + 2, 0);

    for (int i = 0; i < count; ++i) {
        // Licences are numbered in the order they were first issued, so the number order follows the dates.
        const QDate firstIssue = first.addDays(span * i / count);
        // Serials run from 1 to 999999 and then start again at 1.
        const int serial = i % 999999 + 1;
        const std::string number
                = "某餐证字（" + std::to_string(firstIssue.year()) + "）123456" + pad(serial, 6) + "号";

        QDate issued = firstIssue;
        std::string kind = "新发";
        // One draw decides the kind. Below 16 is a reissue three years on, moved back by up to 59
        // days. From 16 to 29 is a later reissue 30 to 729 days on, one kind for 16 to 25 and
        // another for 26 to 29. In either case the original date is kept if the new one would pass
        // today.
        const int p = random.percent();
        if (p < 16) {
            const QDate renewed = firstIssue.addYears(3).addDays(-random.below(60));
            if (renewed <= today) {
                issued = renewed;
                kind = "延续";
            }
        } else if (p < 30) {
            const QDate later = firstIssue.addDays(30 + random.below(700));
            if (later <= today) {
                issued = later;
                kind = p < 26 ? "变更" : "补发";
            }
        }
        // A cancellation keeps the licence's row as it was in 注销存档, as the program's own cancellation does.
        const std::string kindBefore = kind;
        // About 2 in 100 licences are cancelled. This draw is made for every licence, so a
        // cancellation does not shift the later draws.
        const bool cancelled = random.percent() < 2;
        if (cancelled)
            kind = "注销";
        // Validity ends the day before the third anniversary of the issue date.
        const QDate ends = issued.addYears(3).addDays(-1);

        const Category &category = pickCategory(random);
        const char *region = pick(random, kRegions);
        const std::string address
                = std::string(region) + pick(random, kStreets) + std::to_string(1 + random.below(300)) + "号";
        const std::string person = std::string(pick(random, kSurnames)) + pick(random, kGiven);
        const int year = issued.year();
        const std::string acceptance
                = std::to_string(year) + pad(++acceptanceSerial[static_cast<size_t>(year - first.year())], 6);
        // Drawn in the order the columns were always drawn, so that the register stays the same for the same count.
        const std::string unit = unitName(random, category, region);
        const std::string scope = scopeNote(random, category);
        const std::string telephone = phone(random);
        const char *nature = pickNature(random);
        std::optional<double> area;
        // About 5 percent of licences have no area. Otherwise the area is drawn in ten-thousandths
        // of the category's range; for example, 20 + 130 * 5000 / 10000 gives 85. The result is
        // then cut either to a whole number or to two decimals.
        if (random.percent() >= 5) {
            const double drawn
                    = category.minArea + (category.maxArea - category.minArea) * random.below(10000) / 10000.0;
            area = random.percent() < 40 ? static_cast<long long>(drawn) : static_cast<long long>(drawn * 100) / 100.0;
        }

        // Binds all fifteen columns in table order. The issue date is bound both as the issue date
        // and as the start date. Only the kind differs between the register row and the archive
        // row.
        const auto write = [&](sqlite3_stmt *statement, const std::string &rowKind) {
            sqlite3_reset(statement);
            bool ok = bindText(statement, 1, unit) && bindText(statement, 2, number) && bindText(statement, 3, person)
                      && bindText(statement, 4, address) && bindText(statement, 5, category.name)
                      && bindText(statement, 6, scope) && bindText(statement, 7, telephone)
                      && bindText(statement, 8, stored(issued)) && bindText(statement, 9, rowKind)
                      && bindText(statement, 10, stored(issued)) && bindText(statement, 11, stored(ends))
                      && bindText(statement, 12, region) && bindText(statement, 13, nature)
                      && bindText(statement, 15, acceptance);
            // The area column is bound as a real or as NULL, so a missing area stays NULL rather
            // than zero.
            ok = ok
                 && (area ? sqlite3_bind_double(statement, 14, *area) : sqlite3_bind_null(statement, 14)) == SQLITE_OK;
            return ok && sqlite3_step(statement) == SQLITE_DONE;
        };
        // The archive row is written only for cancelled licences and keeps the kind the licence
        // had before cancellation.
        if (!write(insert.statement, kind) || (cancelled && !write(archive.statement, kindBefore)))
            return fail(db, error);
    }
    return true;
}

// Accepts only a file whose 100-byte header starts with SQLite's magic string. Bytes 68 to 71,
// SQLite's big-endian application ID, must also equal the program's own ID. A missing, short or
// unrelated file is rejected.
bool carriesProgramMark(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = file.read(100);
    if (header.size() < 100 || !header.startsWith(QByteArray("SQLite format 3\0", 16)))
        return false;
    const auto byte = [&](int i) {
        return static_cast<quint32>(static_cast<unsigned char>(header.at(i)));
    };
    return ((byte(68) << 24) | (byte(69) << 16) | (byte(70) << 8) | byte(71)) == static_cast<quint32>(kApplicationId);
}

} // namespace

// A fixed generation day keeps the dates, and so the whole register, the same on every run.
QDate generationDay()
{
    return QDate(2026, 3, 5);
}

// Used both to seed the operator row and by the benchmarks to log in, so the two always match.
QString operatorName()
{
    return QStringLiteral("张三");
}

QString operatorPassword()
{
    return QStringLiteral("123456");
}

// Any leftover side file from an earlier failed run is removed before the schema is created
// afresh.
bool generate(const QString &path, int licences, QString *error)
{
    const QString building = path + QStringLiteral(".building");
    QFile::remove(building);
    if (!createDatabase(building, generationDay(), error))
        return false;
    bool ok = false;
    {
        // The connection lives only in this block, so it is closed before the file is renamed or
        // removed.
        Sqlite sqlite;
        if (sqlite3_open(QFile::encodeName(building).constData(), &sqlite.db) != SQLITE_OK) {
            fail(sqlite.db, error);
        } else {
            // The file is thrown away if anything fails, so the journal buys nothing here.
            ok = exec(sqlite.db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA cache_size=-200000", error)
                 && exec(sqlite.db, "BEGIN", error) && insertReferenceRows(sqlite.db, error)
                 && insertLicences(sqlite.db, licences, error) && exec(sqlite.db, "COMMIT", error);
        }
    }
    if (ok) {
        // QFile::rename does not replace an existing file, so any stale register at the target
        // path is removed first.
        QFile::remove(path);
        ok = QFile::rename(building, path);
        if (!ok && error)
            *error = QStringLiteral("cannot move %1 into place").arg(building);
    }
    // On any failure the side file is deleted, so only whole registers ever reach the cache path.
    if (!ok)
        QFile::remove(building);
    return ok;
}

QString cachePath(int licences)
{
    // The format tag and count are part of the name, so registers of different sizes or formats
    // never share a file.
    return QDir::tempPath()
           + QStringLiteral("/veskaro-bench-%1-%2.mdb").arg(QString::fromLatin1(kFormatTag)).arg(licences);
}

bool isCached(int licences)
{
    // Checks only the header mark; it never generates.
    return carriesProgramMark(cachePath(licences));
}

QString cachedDatabase(int licences, QString *error)
{
    const QString path = cachePath(licences);
    // The file only ever appears whole (it is built aside and renamed), so a file that carries the program's mark
    // is taken as it is; anything else at that path is rebuilt.
    if (carriesProgramMark(path))
        return path;
    std::fprintf(stderr, "Generating %d licences into %s …\n", licences, qPrintable(path));
    // Returns an empty path when generation fails, with the reason in error.
    return generate(path, licences, error) ? path : QString();
}

} // namespace registerGenerator
