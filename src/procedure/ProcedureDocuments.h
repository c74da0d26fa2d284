#pragma once

#include "platform/TemplateDocument.h"

class AppContext;

// Where the procedure's documents come from and go: the templates of the program folder and of the data folder,
// the private output folder, the desktop of the running program, and LibreOffice for an office's old templates.
DocumentContext procedureDocumentContext(AppContext &context);
