// The item commands: add, duplicate, edit, delete, check and uncheck all.

#include "app/pt_main.h"

void TMainForm::InitItemCommands() {}
