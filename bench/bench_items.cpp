// Sorting a large item list (header sort by each column, shopping order) with the two
// collation methods, beside the first version's pairwise comparison; and the quick
// search's work per keystroke.

#include "ListGenerator.h"
#include "QtBenchMain.h"

#include "app/pt_main.h"
#include "items/Compare.h"
#include "items/ItemModel.h"
#include "items/ItemSearch.h"
#include "platform/Dialogs.h"
#include "platform/Locale.h"
#include "platform/Text.h"

#include <QApplication>
#include <QLineEdit>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <vector>

namespace {

constexpr std::size_t kRows = 100000;

const std::vector<ItemRow>& rows()
{
    static const std::vector<ItemRow> r = bench::generateRows(kRows);
    return r;
}

Collation method(std::int64_t arg) { return arg == 0 ? Collation::SortKeys : Collation::CollatorCompare; }

// Header sort by column range(0), ascending; range(1): 0 sort keys, 1 collator compare.
void BM_ColumnSort(benchmark::State& state)
{
    const int column = static_cast<int>(state.range(0));
    const Collation how = method(state.range(1));
    state.SetLabel(how == Collation::SortKeys ? "sort keys" : "collator compare");
    for (auto _ : state) {
        std::vector<int> order = ColumnSortOrder(rows(), column, true, how);
        benchmark::DoNotOptimize(order.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kRows));
}

void BM_ShopOrderSort(benchmark::State& state)
{
    const Collation how = method(state.range(0));
    state.SetLabel(how == Collation::SortKeys ? "sort keys" : "collator compare");
    for (auto _ : state) {
        std::vector<int> order = ShopOrderSortOrder(rows(), true, how);
        benchmark::DoNotOptimize(order.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kRows));
}

// The first version: a stable sort calling the pairwise comparison, which converts both
// texts at every comparison.
void BM_ColumnSort_Pairwise(benchmark::State& state)
{
    const int column = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::vector<int> order(kRows);
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return ColumnCompareRows(rows()[static_cast<std::size_t>(a)], rows()[static_cast<std::size_t>(b)], column,
                                     true) < 0;
        });
        benchmark::DoNotOptimize(order.data());
    }
}

// A header sort of the model itself: order plus moving the rows and the view's indexes.
void BM_ModelColumnSort(benchmark::State& state)
{
    ItemModel model;
    model.setRows(rows());
    bool ascending = true;
    for (auto _ : state) {
        model.reorder(ColumnSortOrder(model.rows(), ItemModel::ColItem, ascending));
        ascending = !ascending;
    }
}

// The first keystroke of a search: the upper-cased descriptions are made, then searched.
void BM_QuickSearch_FirstKeystroke(benchmark::State& state)
{
    ItemModel model;
    model.setRows(rows());
    for (auto _ : state) {
        ItemSearchIndex index(&model);
        benchmark::DoNotOptimize(index.find(QStringLiteral("z")));
    }
}

// Every later keystroke: one pass of prefix tests. "Lemons Tea 99999" is near the end;
// a text that begins nothing tests every row.
void BM_QuickSearch_Keystroke(benchmark::State& state)
{
    ItemModel model;
    model.setRows(rows());
    ItemSearchIndex index(&model);
    const QString text = state.range(0) == 0 ? toQString(rows().back().cell(CellItem)) : QStringLiteral("zz");
    state.SetLabel(state.range(0) == 0 ? "last row" : "no match");
    index.find(text);
    for (auto _ : state)
        benchmark::DoNotOptimize(index.find(text));
}

// A keystroke typed into the search box of a real main window: the look-up, the row's
// selection and scrolling, the status line. Alternates between a row near the end and
// one near the start, so the view really scrolls each time.
void BM_QuickSearch_KeystrokeInWindow(benchmark::State& state)
{
    platform::QtDialogs dialogs;
    auto form = std::make_unique<TMainForm>(dialogs);
    form->Items->setRows(rows());
    form->resize(800, 600);
    form->show();
    QApplication::processEvents();
    const QString farText = toQString(rows().back().cell(CellItem));
    const QString nearText = toQString(rows().front().cell(CellItem));
    form->edtSearch->setText(QStringLiteral("x")); // prepares the look-up once
    bool far = true;
    for (auto _ : state) {
        form->edtSearch->setText(far ? farText : nearText);
        far = !far;
    }
    benchmark::DoNotOptimize(form->SelectedRow());
}

} // namespace

BENCHMARK(BM_ColumnSort)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShopOrderSort)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColumnSort_Pairwise)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ModelColumnSort)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickSearch_FirstKeystroke)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickSearch_Keystroke)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QuickSearch_KeystrokeInWindow)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) { return runQtBenchmarks(argc, argv); }
