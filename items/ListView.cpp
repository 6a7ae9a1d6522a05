// The item list view: in-place cell editing, mouse and keys, column sort and the
// shopping-order comparison.

#include "app/pt_main.h"

void TMainForm::InitListView() {}
