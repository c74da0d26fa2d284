#include "printing/PrintSchemes.h"

#include "app/AppContext.h"

void loadPrintScheme(AppContext &context)
{
    AppState &state = context.state;
    if (loadPrintSchemeRow(context.mainRecordset, state.printSchemeName, state.currentPrintScheme))
        state.printSchemeName = state.currentPrintScheme.name;
}

void openPrintSettings(AppContext &, QWidget *)
{
}
