#include "printing/PrintSchemes.h"

#include "context/AppContext.h"
#include "platform/Prompter.h"
#include "printing/PrintSettingsWindow.h"
#include "store/Schema.h"

void loadPrintScheme(AppContext &context)
{
    AppState &state = context.state;
    if (loadPrintSchemeRow(context.database, state.printSchemeName, state.currentPrintScheme)) {
        state.printSchemeName = state.currentPrintScheme.name;
        return;
    }
    // With no scheme loaded yet (an empty settings file, a name no row has) the first scheme serves, and it is the
    // name remembered at exit, so that the next start prints with it too.
    if (state.currentPrintScheme.name.isEmpty()
        && loadPrintSchemeRow(context.database, QStringLiteral("方案一"), state.currentPrintScheme))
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
