/*
 * Builds the DocumentContext from the application context's paths, prompter, office and clock,
 * with one converter shared by every call and kept for the program's life.
 */
#include "procedure/ProcedureDocuments.h"

#include "context/AppContext.h"
#include "platform/DocumentConverter.h"
#include "platform/OutputFolder.h"

DocumentContext procedureDocumentContext(AppContext &context)
{
    static OfficeConverter converter;
    return {context.paths.programDir,
            context.paths.dataDir,
            OutputFolder::standardPath(),
            context.prompter,
            context.office,
            context.clock,
            converter};
}
