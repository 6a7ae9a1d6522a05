// Parse speed of the XML library on list files of 1,000, 100,000 and 1,000,000
// purchases, written by the program's own list writer, beside pugixml parsing
// the same text. Each iteration builds and destroys one whole document.
#include "ListGenerator.h"
#include "listfile/ListFile.h"
#include "xml/ZolXMLDoc.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <cstdint>
#include <map>
#include <string>

namespace {

const std::string& ListFile(int purchases)
{
    static std::map<int, std::string> cache;
    auto it = cache.find(purchases);
    if (it == cache.end())
        it = cache.emplace(purchases, listfile::listFileText(bench::generateRows(static_cast<std::size_t>(purchases)))).first;
    return it->second;
}

void BM_ZolXML(benchmark::State& state)
{
    const std::string& text = ListFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ZolXMLDoc::TXMLMsg doc;
        const bool finished = doc.Parse(text);
        benchmark::DoNotOptimize(finished);
        benchmark::DoNotOptimize(doc.Root->Children.Last);
        if (!finished) {
            state.SkipWithError("list file did not parse to the end");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}

void BM_Pugixml(benchmark::State& state)
{
    const std::string& text = ListFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        pugi::xml_document doc;
        const pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size());
        benchmark::DoNotOptimize(doc.first_child());
        if (!result) {
            state.SkipWithError(result.description());
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}

} // namespace

BENCHMARK(BM_ZolXML)->Arg(1'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pugixml)->Arg(1'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
