// Quick search: typing on the item list finds the first item whose description begins
// with the typed text.

#include "app/pt_main.h"

void TMainForm::InitQuickSearch() {}
