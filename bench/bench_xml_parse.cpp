// Parse speed of the XML library on list files of 1,000, 100,000 and 1,000,000
// purchases, written by the program's own list writer, beside pugixml parsing
// the same text. Each iteration builds and destroys one whole document. Also: a text of
// 100,000 top-level declarations (linear, not quadratic), and the list reader end to end
// (the file read, decoded, parsed and turned into rows) beside pugixml reading, parsing
// and walking the same file.
#include "ListGenerator.h"
#include "core/listformat/ListFile.h"
#include "core/listformat/TextEncoding.h"
#include "core/xml/ZolXMLDoc.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <unistd.h>

namespace {

// Builds the text for a size the first time it is asked for and returns the kept copy afterwards.
// The benchmark library may call one function several times while it settles the number of
// iterations, and without the cache a list of 1,000,000 purchases would be generated again each
// time. The reference stays valid when further sizes are added, because std::map does not move its
// entries.
const std::string& ListFile(int purchases)
{
    static std::map<int, std::string> cache;
    auto it = cache.find(purchases);
    if (it == cache.end())
        it = cache
                 .emplace(purchases,
                          listfile::listFileText(bench::generateRows(static_cast<std::size_t>(purchases))))
                 .first;
    return it->second;
}

void BM_ZolXML(benchmark::State& state)
{
    // Fetched ahead of the loop, since only the loop is timed: generating the text stays out of
    // the result.
    const std::string& text = ListFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ZolXMLDoc::TXMLMsg doc;
        const bool finished = doc.Parse(text);
        // DoNotOptimize makes the compiler treat these values as used, so it cannot drop the work
        // behind them.
        benchmark::DoNotOptimize(finished);
        benchmark::DoNotOptimize(doc.Root->Children.Last);
        if (!finished) {
            // SkipWithError marks the run as failed but does not leave the loop, so the break is
            // needed as well.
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
        // load_buffer parses a private copy and leaves text unchanged for the next iteration;
        // making that copy is part of the time measured.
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

void BM_ZolXMLDeclarations(benchmark::State& state)
{
    // With the argument 100,000 this comes to 23 bytes for the first line, 600,000 for the
    // declarations at 6 bytes each and 4 for the root element: 600,027 bytes, or about 0.6 in the
    // MB counter.
    std::string text = "<?xml version='1.0'?>\r\n";
    for (std::int64_t i = 0; i != state.range(0); ++i)
        text += "<!x>\r\n";
    text += "<a/>";
    for (auto _ : state) {
        ZolXMLDoc::TXMLMsg doc;
        benchmark::DoNotOptimize(doc.Parse(text));
        benchmark::DoNotOptimize(doc.Root);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}

// The list file of `purchases` items on disk, written once per run.
const std::string& ListPath(int purchases)
{
    static std::map<int, std::string> paths;
    auto it = paths.find(purchases);
    if (it == paths.end()) {
        // mkstemp writes the final name over the six X characters, so this has to be a writable
        // array and not a pointer to a literal.
        char name[] = "/tmp/bench-list-XXXXXX";
        const int fd = mkstemp(name);
        const std::string& text = ListFile(purchases);
        // A short write counts as a failure too: a truncated list would give timings for the wrong
        // size.
        if (fd < 0 || write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
            std::abort();
        close(fd);
        it = paths.emplace(purchases, name).first;
        // The handler can name paths without capturing it because paths is static, and atexit
        // takes only a plain function. It is registered after paths was constructed, so it runs
        // before the map is destroyed. Each new size registers it once more; the later runs find
        // the files already gone, and unlink's result is ignored.
        std::atexit([] {
            for (const auto& [n, path] : paths)
                unlink(path.c_str());
        });
    }
    return it->second;
}

// Gives an empty string when the file cannot be opened or fewer bytes arrive than its length
// promised, so a partly read file is not passed on.
std::string ReadWholeFile(const std::string& path)
{
    std::string bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        std::fseek(f, 0, SEEK_END);
        bytes.resize(static_cast<std::size_t>(std::ftell(f)));
        std::fseek(f, 0, SEEK_SET);
        if (std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size())
            bytes.clear();
        std::fclose(f);
    }
    return bytes;
}

void BM_ReadListEndToEnd(benchmark::State& state)
{
    const std::string& path = ListPath(static_cast<int>(state.range(0)));
    // Set inside the loop because the decoded text exists only there; the throughput is therefore
    // counted in decoded bytes, not in bytes on disk.
    std::size_t size = 0;
    for (auto _ : state) {
        std::string text = decodeFileText(ReadWholeFile(path));
        size = text.size();
        const listfile::ReadResult result = listfile::readList(text, MoneySeparators{});
        if (result.rows.size() != static_cast<std::size_t>(state.range(0))) {
            state.SkipWithError("rows missing");
            break;
        }
        benchmark::DoNotOptimize(result.rows.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
}

void BM_PugixmlEndToEnd(benchmark::State& state)
{
    const std::string& path = ListPath(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        pugi::xml_document doc;
        const pugi::xml_parse_result result = doc.load_file(path.c_str());
        if (!result) {
            state.SkipWithError(result.description());
            break;
        }
        // The walk the list reader makes: every field of every purchase, its name and text.
        std::size_t seen = 0;
        // A missing ShoppingList gives a null node without children, so the walk then ends with
        // seen at 0. For absent names and texts pugixml returns empty strings, not null, which
        // keeps length() valid.
        for (pugi::xml_node purchase : doc.child("ShoppingList").children())
            for (pugi::xml_node field : purchase.children())
                seen += std::char_traits<char>::length(field.name()) +
                        std::char_traits<char>::length(field.child_value());
        benchmark::DoNotOptimize(seen);
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(ListFile(static_cast<int>(state.range(0))).size()));
}

} // namespace

BENCHMARK(BM_ZolXMLDeclarations)->Arg(100'000)->Unit(benchmark::kMillisecond);
// Each Arg is one run and arrives as state.range(0).
BENCHMARK(BM_ReadListEndToEnd)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlEndToEnd)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZolXML)->Arg(1'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pugixml)->Arg(1'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
