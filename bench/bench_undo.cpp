// Undo and redo of the steps that touch every row of a huge list: Check All (the step
// keeps the rows whose mark changed, as runs or bits) and a sort (the step keeps the
// order it made). The counters give the bytes a step keeps beside the bytes of the list.

#include "ListGenerator.h"
#include "QtBenchMain.h"

#include "core/rows/Compare.h"
#include "core/rows/ItemModel.h"
#include "core/document/ListHistory.h"

#include <QUndoStack>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr std::size_t kRows = 1000000;

struct History {
    ItemModel model;
    QUndoStack steps;
    History() { model.setRows(bench::generateRows(kRows)); }
    // The list's own bytes: the rows and their texts.
    double listBytes() const
    {
        double bytes = static_cast<double>(model.rows().capacity() * sizeof(ItemRow));
        for (const ItemRow& r : model.rows())
            bytes += static_cast<double>(r.heapBytes());
        return bytes;
    }
};

History* g_history = nullptr;

History& history()
{
    if (!g_history)
        g_history = new History;
    return *g_history;
}

// Check All as the command makes it: the marks that change, set, and the step recorded.
const ListStep* checkAll(History& h)
{
    RowMarks changed = RowMarks::differing(h.model.rows(), true);
    h.model.setChecked(changed, true);
    auto* step = new MarksStep(h.model, stepText(StepName::CheckAll), std::move(changed), true);
    h.steps.push(step);
    return step;
}

// range(0): 0 Check All, 1 its undo, 2 its redo.
void BM_CheckAllStep(benchmark::State& state)
{
    History& h = history();
    const int phase = static_cast<int>(state.range(0));
    state.SetLabel(phase == 0 ? "check all" : phase == 1 ? "undo" : "redo");
    const ListStep* step = nullptr;
    for (auto _ : state) {
        if (phase == 0) {
            step = checkAll(h);
            state.PauseTiming();
            h.steps.undo();
            state.ResumeTiming();
        } else {
            state.PauseTiming();
            step = checkAll(h);
            if (phase == 2)
                h.steps.undo();
            state.ResumeTiming();
            if (phase == 1) {
                h.steps.undo();
            } else {
                h.steps.redo();
                state.PauseTiming();
                h.steps.undo();
                state.ResumeTiming();
            }
        }
    }
    state.counters["step_bytes"] = static_cast<double>(step->bytesKept());
    state.counters["list_bytes"] = h.listBytes();
}

// A shopping-order sort undone (range(0) 0) and redone (1).
void BM_SortStep(benchmark::State& state)
{
    History& h = history();
    const bool undo = state.range(0) == 0;
    state.SetLabel(undo ? "undo" : "redo");
    std::vector<int> order = SortOrder(h.model.rows(), kShopOrder, true);
    h.model.reorder(order);
    auto* step = new ReorderStep(h.model, stepText(StepName::ShoppingOrder), StepFlags{}, std::move(order), {}, {});
    h.steps.push(step);
    for (auto _ : state) {
        if (undo) {
            h.steps.undo();
            state.PauseTiming();
            h.steps.redo();
            state.ResumeTiming();
        } else {
            state.PauseTiming();
            h.steps.undo();
            state.ResumeTiming();
            h.steps.redo();
        }
    }
    state.counters["step_bytes"] = static_cast<double>(step->bytesKept());
    state.counters["list_bytes"] = h.listBytes();
    h.steps.undo();
}

} // namespace

BENCHMARK(BM_CheckAllStep)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortStep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return runQtBenchmarks(argc, argv, [] {
        delete g_history;
        g_history = nullptr;
    });
}
