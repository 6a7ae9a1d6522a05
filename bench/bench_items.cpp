// Sorting a large item list (header sort by a column, shopping order) beside the two
// baselines it must beat: a bare std::stable_sort of the same texts with QCollator, and
// one with QCollatorSortKey; the quick search's work per keystroke; and how long the
// window goes without painting while a huge list is sorted in it. At 100,000 and
// 1,000,000 rows.

#include "ListGenerator.h"
#include "QtBenchMain.h"
#include "WindowStalls.h"

#include "gui/pt_main.h"
#include "core/rows/Compare.h"
#include "core/rows/ItemModel.h"
#include "core/rows/ItemSearch.h"
#include "platform/Dialogs.h"
#include "platform/Locale.h"
#include "platform/Text.h"

#include <QApplication>
#include <QCollatorSortKey>
#include <QLineEdit>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <numeric>
#include <vector>

namespace {

const std::vector<ItemRow>& rows(std::int64_t count)
{
    static std::map<std::int64_t, std::vector<ItemRow>> made;
    auto it = made.find(count);
    if (it == made.end())
        it = made.emplace(count, bench::generateRows(static_cast<std::size_t>(count))).first;
    return it->second;
}

// The texts a sort by `key` compares: a column's cells, or the shopping-order keys.
std::vector<QString> sortTexts(const std::vector<ItemRow>& list, int key)
{
    std::vector<QString> texts;
    texts.reserve(list.size());
    for (const ItemRow& r : list)
        texts.push_back(key == kShopOrder ? ShopOrderKey(r) : toQString(r.cell(*cellOf(columnAt(key)))));
    return texts;
}

const char* keyName(int key)
{
    if (key == kShopOrder)
        return "shopping order";
    return key == columnIndex(Column::Check) ? "check" : columnSpec(columnAt(key)).caption;
}

// Baseline: the texts ready as QString, a stable sort of indices comparing them with the
// locale's collator.
void BM_BareCollatorStableSort(benchmark::State& state)
{
    const int key = static_cast<int>(state.range(0));
    const std::vector<QString> texts = sortTexts(rows(state.range(1)), key);
    const QCollator& collator = platform::Locale::current().collator();
    state.SetLabel(keyName(key));
    for (auto _ : state) {
        std::vector<int> order(texts.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return collator.compare(texts[static_cast<std::size_t>(a)], texts[static_cast<std::size_t>(b)]) < 0;
        });
        benchmark::DoNotOptimize(order.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(1));
}

// Baseline: the texts ready as QString, one QCollatorSortKey each, a stable sort of them.
void BM_CollatorSortKeySort(benchmark::State& state)
{
    const int key = static_cast<int>(state.range(0));
    const std::vector<QString> texts = sortTexts(rows(state.range(1)), key);
    const QCollator& collator = platform::Locale::current().collator();
    state.SetLabel(keyName(key));
    for (auto _ : state) {
        std::vector<QCollatorSortKey> keys;
        keys.reserve(texts.size());
        for (const QString& t : texts)
            keys.push_back(collator.sortKey(t));
        std::vector<int> order(texts.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return keys[static_cast<std::size_t>(a)].compare(keys[static_cast<std::size_t>(b)]) < 0;
        });
        benchmark::DoNotOptimize(order.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(1));
}

// The program's sort from the rows themselves: one key per row, a stable sort of them.
void BM_SortOrder(benchmark::State& state)
{
    const int key = static_cast<int>(state.range(0));
    const std::vector<ItemRow>& list = rows(state.range(1));
    state.SetLabel(keyName(key));
    for (auto _ : state) {
        std::vector<int> order = SortOrder(list, key, true);
        benchmark::DoNotOptimize(order.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(1));
}

// A window showing the list, scrolled to its middle.
std::unique_ptr<TMainForm> shownWindow(platform::Dialogs& dialogs, std::int64_t count)
{
    FirstActivation = false;
    auto form = std::make_unique<TMainForm>(dialogs);
    form->Items->setRows(rows(count));
    form->resize(800, 600);
    form->show();
    form->List->scrollTo(form->Items->index(static_cast<int>(count / 2), 0));
    QApplication::processEvents();
    return form;
}

// A header click in a real window, up to the list painted again: keys made, rows sorted
// and moved, view laid out.
// Also measured: the longest time the window went without handling its events.
void BM_HeaderSortInWindow(benchmark::State& state)
{
    const int column = static_cast<int>(state.range(0));
    platform::QtDialogs dialogs;
    const auto form = shownWindow(dialogs, state.range(1));
    state.SetLabel(keyName(column));
    bench::WindowStalls stalls;
    for (auto _ : state) {
        state.PauseTiming();
        // The same rows unsorted again.
        form->Items->setRows(rows(state.range(1)));
        QApplication::processEvents();
        state.ResumeTiming();
        stalls.watch(state, [&] {
            form->ListColumnClick(column);
            form->List->viewport()->repaint();
        });
    }
    stalls.report(state);
}

// The first keystroke of a search: the upper-cased descriptions are made, then searched.
void BM_QuickSearch_FirstKeystroke(benchmark::State& state)
{
    ItemModel model;
    model.setRows(rows(state.range(0)));
    for (auto _ : state) {
        ItemSearchIndex index(&model);
        benchmark::DoNotOptimize(index.find(QStringLiteral("z")));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Every later keystroke: one pass of prefix tests. The last row's description is near the
// end; a text that begins nothing tests every row.
void BM_QuickSearch_Keystroke(benchmark::State& state)
{
    ItemModel model;
    model.setRows(rows(state.range(1)));
    ItemSearchIndex index(&model);
    const QString text = state.range(0) == 0 ? toQString(model.rows().back().cell(Cell::Item)) : QStringLiteral("zz");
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
    const auto form = shownWindow(dialogs, state.range(0));
    const QString farText = toQString(form->Items->rows().back().cell(Cell::Item));
    const QString nearText = toQString(form->Items->rows().front().cell(Cell::Item));
    form->edtSearch->setText(QStringLiteral("x")); // prepares the look-up once
    bool far = true;
    for (auto _ : state) {
        form->edtSearch->setText(far ? farText : nearText);
        far = !far;
    }
    benchmark::DoNotOptimize(form->SelectedRow());
}

// The first letter typed on a huge list in a real window: the descriptions are prepared
// while the window keeps painting.
void BM_QuickSearch_FirstKeystrokeInWindow(benchmark::State& state)
{
    platform::QtDialogs dialogs;
    const auto form = shownWindow(dialogs, state.range(0));
    bench::WindowStalls stalls;
    for (auto _ : state) {
        state.PauseTiming();
        form->Items->setRows(rows(state.range(0))); // nothing prepared
        form->edtSearch->clear();
        QApplication::processEvents();
        state.ResumeTiming();
        stalls.watch(state, [&] { form->edtSearch->setText(QStringLiteral("L")); });
    }
    stalls.report(state);
}

const std::vector<std::int64_t> kSizes = {100000, 1000000};
const std::vector<std::int64_t> kSortKeys = {kShopOrder,
                                             columnIndex(Column::Qty),
                                             columnIndex(Column::Item),
                                             columnIndex(Column::Price),
                                             columnIndex(Column::Store),
                                             columnIndex(Column::Notes)};

} // namespace

BENCHMARK(BM_BareCollatorStableSort)->ArgsProduct({kSortKeys, kSizes})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CollatorSortKeySort)->ArgsProduct({kSortKeys, kSizes})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SortOrder)->ArgsProduct({kSortKeys, kSizes})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_HeaderSortInWindow)
    ->ArgsProduct({{columnIndex(Column::Item), columnIndex(Column::Store)}, kSizes})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(2);
BENCHMARK(BM_QuickSearch_FirstKeystroke)->ArgsProduct({kSizes})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickSearch_Keystroke)->ArgsProduct({{0, 1}, kSizes})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QuickSearch_KeystrokeInWindow)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QuickSearch_FirstKeystrokeInWindow)
    ->ArgsProduct({kSizes})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(2);

int main(int argc, char** argv) { return runQtBenchmarks(argc, argv); }
