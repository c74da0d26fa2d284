#include "printing/PrintSchemes.h"

#include <QStringList>

#include "app/AppContext.h"
#include "platform/Prompter.h"
#include "printing/PrintSettingsWindow.h"
#include "store/Schema.h"

void loadPrintScheme(AppContext &context)
{
    AppState &state = context.state;
    if (loadPrintSchemeRow(context.mainRecordset, state.printSchemeName, state.currentPrintScheme)) {
        state.printSchemeName = state.currentPrintScheme.name;
        return;
    }
    // With no scheme loaded yet (an empty settings file, a name no row has) the first scheme serves, and it is the
    // name remembered at exit, so that the next start prints with it too.
    if (state.currentPrintScheme.name.isEmpty()
        && loadPrintSchemeRow(context.mainRecordset, QStringLiteral("方案一"), state.currentPrintScheme))
        state.printSchemeName = state.currentPrintScheme.name;
}

void openPrintSettings(AppContext &context, QWidget *parent)
{
    PrintSettingsWindow window(context, parent);
    context.prompter.runDialog(window);
}

std::optional<PrintScheme> schemeWithPositions(const PrintScheme &scheme, const QMap<QString, QString> &boxes)
{
    PrintScheme result = scheme;
    for (const QString &column : printPositionColumns()) {
        bool whole = false;
        const int millimetres = boxes.value(column).trimmed().toInt(&whole);
        if (!whole)
            return std::nullopt;
        result.setPosition(column, millimetres);
    }
    return result;
}

int updatePrintScheme(LicenceDatabase &database, const PrintScheme &scheme)
{
    QStringList assignments = {QStringLiteral("编号字体=?"), QStringLiteral("是否套打=?"), QStringLiteral("编号字号=?"),
                               QStringLiteral("正文字体=?"), QStringLiteral("正文字号=?"), QStringLiteral("日期字体=?"),
                               QStringLiteral("日期字号=?")};
    QVariantList values = {scheme.numberFont, scheme.overlay,  scheme.numberSize, scheme.bodyFont,
                           scheme.bodySize,   scheme.dateFont, scheme.dateSize};
    for (const QString &column : printPositionColumns()) {
        assignments << column + QStringLiteral("=?");
        values << scheme.position(column);
    }
    values << scheme.name;
    return database.executeStatement(QStringLiteral("UPDATE 打印设置 SET ") + assignments.join(QLatin1Char(','))
                                             + QStringLiteral(" WHERE 保存方案 =?"),
                                     values);
}
