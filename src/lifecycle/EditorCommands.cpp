#include "lifecycle/EditorCommands.h"

void runEditorCommand(AppContext &, RegisterController &, QWidget *, EditorCommand, bool)
{
}
