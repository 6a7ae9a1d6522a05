// The shopping list report in the report view.

#include "app/pt_main.h"

#include <QTextEdit>

void TMainForm::BuildReport() { rpt->clear(); }
