// Row amounts and the amount spent.

#include "app/pt_main.h"

void TMainForm::RecalcAmount(int, const std::string&, const std::string&) { RefreshPending = true; }

void TMainForm::UpdateAmountSpent() {}
