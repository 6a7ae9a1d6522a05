// Store and aisle name lists: loading a name file of many distinct names in shuffled order,
// and the reader adding the stores of a list with many distinct stores, beside adding the
// same names one at a time into the sorted list.
#include "BenchMain.h"
#include "core/listformat/NameList.h"
#include "platform/Locale.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

// `count` distinct names in shuffled order, a few repeated in another case.
std::vector<std::string> shuffledNames(int count)
{
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        names.push_back("Store " + std::to_string(1000000 + i));
    std::mt19937 random(42);
    std::shuffle(names.begin(), names.end(), random);
    for (int i = 0; i < count / 10; ++i)
        names.push_back("STORE " + std::to_string(1000000 + i));
    return names;
}

void BM_LoadNameFile(benchmark::State& state)
{
    std::string text;
    for (const std::string& name : shuffledNames(static_cast<int>(state.range(0))))
        text += name + "\r\n";
    for (auto _ : state) {
        NameList list;
        list.addLines(text);
        benchmark::DoNotOptimize(list.count());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadNameFile)->Arg(10000)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);

// The reader's additions: one store per row, into a list that already holds some names.
void BM_ReaderAddsStores(benchmark::State& state)
{
    const std::vector<std::string> stores = shuffledNames(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        NameList list;
        for (const char* n : {"Bakery", "Corner", "Deli", "Market"})
            list.add(n);
        {
            NameList::Batch batch(list);
            for (const std::string& s : stores)
                batch.add(s);
            batch.finish();
        }
        benchmark::DoNotOptimize(list.count());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReaderAddsStores)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// For comparison: each name into its sorted place at once (the item commands' way, fine
// for one name, quadratic for many).
void BM_AddOneByOne(benchmark::State& state)
{
    const std::vector<std::string> stores = shuffledNames(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        NameList list;
        for (const std::string& s : stores)
            list.add(s);
        benchmark::DoNotOptimize(list.count());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AddOneByOne)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return runBenchmarksWith<QCoreApplication>(argc, argv); }
