/*
 * Builds fixtures for the printing tests: a scheme whose fonts, sizes and positions all differ, a
 * sample licence with fixed dates and number, and repeatable Chinese text. It also provides a
 * lookup of items at exact coordinates and a gtest printer for `PrintItem`.
 */
#include "PrintingTestSupport.h"

#include "store/Schema.h"

PrintScheme distinctScheme(bool overlay)
{
    PrintScheme scheme;
    scheme.name = QStringLiteral("测试");
    scheme.numberFont = QStringLiteral("黑体");
    scheme.numberSize = 18;
    scheme.bodyFont = QStringLiteral("宋体");
    scheme.bodySize = 15;
    scheme.dateFont = QStringLiteral("楷体_GB2312");
    scheme.dateSize = 13;
    scheme.overlay = overlay;
    const QStringList &columns = printPositionColumns();
    for (qsizetype i = 0; i < columns.size(); ++i)
        scheme.setPosition(columns.at(i), 20 + 7 * static_cast<int>(i));
    return scheme;
}

LicenceRecord sampleLicence()
{
    LicenceRecord l
            = testLicence(QStringLiteral("某县城关镇好味道餐馆"), QStringLiteral("某餐证字（2015）123456000057号"));
    l.legalPerson = QStringLiteral("李四");
    l.scopeNote = QStringLiteral("热食类食品制售");
    l.issueDate = QDateTime(QDate(2015, 3, 5), QTime(0, 0));
    l.startDate = l.issueDate;
    l.endDate = QDateTime(QDate(2018, 3, 4), QTime(0, 0));
    l.acceptanceNumber = QStringLiteral("2015001");
    return l;
}

QString sampleAuthority()
{
    return QStringLiteral("某县食品药品监督管理局");
}

QString chineseText(int count, int offset)
{
    // The pool holds 35 characters, and indexes wrap modulo its size. The offset lets a test name
    // a continuation: `chineseText(1, 12)` is the 13th character of `chineseText(13)`.
    const QString pool = QStringLiteral("甲乙丙丁戊己庚辛壬癸子丑寅卯辰巳午未申酉戌亥东南西北春夏秋冬金木水火土");
    QString text;
    for (int i = 0; i < count; ++i)
        text += pool.at((i + offset) % pool.size());
    return text;
}

QList<PrintItem> itemsAt(const QList<PrintItem> &items, int x, int y)
{
    QList<PrintItem> found;
    for (const PrintItem &item : items) {
        // Coordinates must match exactly; there is no tolerance here.
        if (item.x == x && item.y == y)
            found << item;
    }
    return found;
}

// gtest uses this to print `PrintItem` values in failure messages, as position, font, size and
// quoted text.
void PrintTo(const PrintItem &item, std::ostream *os)
{
    *os << "(" << item.x << ", " << item.y << ") " << item.font.toStdString() << " " << item.size << " \""
        << item.text.toStdString() << "\"";
}
