/*
 * Picks Chinese font families from candidate lists, keeping only the installed ones in the list's
 * own order, so a list may come out empty. installChineseFontSubstitutions registers them
 * process-wide as substitutes for Windows font names. printingFont builds an explicit family list:
 * the requested family, then its registered substitutes, then the printing fallbacks. So calling
 * installChineseFontSubstitutions beforehand changes what printingFont lists for a Windows name.
 */
#include "platform/Fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace {

QStringList available(const QStringList &candidates)
{
    const QStringList families = QFontDatabase::families();
    QStringList found;
    for (const QString &candidate : candidates) {
        // Matched without regard to case, but the candidate's own spelling is what is kept.
        if (families.contains(candidate, Qt::CaseInsensitive))
            found << candidate;
    }
    return found;
}

} // namespace

QStringList printingFallbackFamilies()
{
    return available(
            {QStringLiteral("AR PL UMing CN"), QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("AR PL UKai CN")});
}

QFont printingFont(const QString &family)
{
    QStringList families{family};
    // Example: with AR PL UMing CN, WenQuanYi Micro Hei and AR PL UKai CN installed and the
    // substitutions made, "宋体" gives 宋体, AR PL UMing CN, WenQuanYi Micro Hei, AR PL UKai CN. Names
    // already listed are skipped, ignoring case.
    for (const QString &other : QFont::substitutes(family) + printingFallbackFamilies()) {
        if (!families.contains(other, Qt::CaseInsensitive))
            families << other;
    }
    QFont font(family);
    font.setFamilies(families);
    return font;
}

void installChineseFontSubstitutions()
{
    // Noto CJK stands last in each list, so Qt reaches it only after every installed font before
    // it.
    const QStringList serif = available({QStringLiteral("AR PL UMing CN"), QStringLiteral("WenQuanYi Micro Hei"),
                                         QStringLiteral("Noto Serif CJK SC")});
    const QStringList kai = available({QStringLiteral("AR PL UKai CN"), QStringLiteral("AR PL UMing CN"),
                                       QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Serif CJK SC")});
    const QStringList sans = available({QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("AR PL UMing CN"),
                                        QStringLiteral("Noto Sans CJK SC")});
    const QStringList serifNames
            = {QStringLiteral("宋体"), QStringLiteral("新宋体"), QStringLiteral("SimSun"), QStringLiteral("NSimSun")};
    const QStringList kaiNames = {QStringLiteral("楷体_GB2312"), QStringLiteral("楷体"), QStringLiteral("KaiTi"),
                                  QStringLiteral("KaiTi_GB2312")};
    const QStringList sansNames = {QStringLiteral("黑体"),     QStringLiteral("SimHei"),
                                   QStringLiteral("微软雅黑"), QStringLiteral("Microsoft YaHei"),
                                   QStringLiteral("仿宋"),     QStringLiteral("仿宋_GB2312"),
                                   QStringLiteral("FangSong"), QStringLiteral("隶书"),
                                   QStringLiteral("幼圆")};
    // These calls add to any substitutes already registered for the name rather than replacing
    // them.
    for (const QString &name : serifNames)
        QFont::insertSubstitutions(name, serif);
    for (const QString &name : kaiNames)
        QFont::insertSubstitutions(name, kai);
    for (const QString &name : sansNames)
        QFont::insertSubstitutions(name, sans);
}
