// Parse speed of the XML library on list files of 1,000, 100,000 and 1,000,000
// purchases, written byte for byte as the program writes them, beside pugixml parsing
// the same text. Each iteration builds and destroys one whole document.
#include "xml/ZolXMLDoc.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <cstdint>
#include <map>
#include <string>

namespace {

std::string MakeListFile(int purchases)
{
    static const char* const items[] = {"Milk & eggs",
                                        "Bread",
                                        "Cr\xC3\xA8me fra\xC3\xAE"
                                        "che",
                                        "Apples <Gala>",
                                        "Washing-up liquid",
                                        "Coffee beans"};
    static const char* const stores[] = {"Corner", "Market Hall", "Baker's"};
    static const char* const aisles[] = {"3", "Dairy", "Fruit & veg", ""};
    static const char* const notes[] = {"", "semi-skimmed, two litres", "ask for the \"fresh\" ones"};

    std::string s = "<?xml version='1.0' encoding='UTF-8'?>\r\n"
                    "<!DOCTYPE ShoppingList [\r\n"
                    "  <!ELEMENT ShoppingList (Purchase*)>\r\n"
                    "  <!ELEMENT Purchase (Selected,Qty,Item,Price,Amount,Store,Aisle,Notes)>\r\n"
                    "  <!ELEMENT Selected (#PCDATA)>\r\n"
                    "  <!ELEMENT Qty      (#PCDATA)>\r\n"
                    "  <!ELEMENT Item     (#PCDATA)>\r\n"
                    "  <!ELEMENT Price    (#PCDATA)>\r\n"
                    "  <!ELEMENT Amount   (#PCDATA)>\r\n"
                    "  <!ELEMENT Store    (#PCDATA)>\r\n"
                    "  <!ELEMENT Aisle    (#PCDATA)>\r\n"
                    "  <!ELEMENT Notes    (#PCDATA)>\r\n"
                    "]>\r\n"
                    "<ShoppingList>";
    auto field = [&s](const char* name, const std::string& text) {
        s.append("\r\n <").append(name).append(">");
        s.append(ZolXMLDoc::XMLEscape(text));
        s.append("</").append(name).append(">");
    };
    for (int i = 0; i < purchases; ++i) {
        const int qty = 1 + i % 7;
        const int cents = 99 + (i * 37) % 2000;
        s += "\r\n <Purchase>";
        field("Selected", i % 3 == 0 ? "YES" : "NO");
        field("Qty", std::to_string(qty));
        field("Item", std::string(items[i % 6]) + " " + std::to_string(i));
        field("Price", std::to_string(cents / 100) + "." + std::to_string(10 + cents % 90));
        field("Amount", std::to_string(qty * cents / 100) + "." + std::to_string(10 + cents % 90));
        field("Store", stores[i % 3]);
        field("Aisle", aisles[i % 4]);
        field("Notes", notes[i % 3]);
        s += "\r\n </Purchase>";
    }
    s += "\r\n</ShoppingList>";
    return s;
}

const std::string& ListFile(int purchases)
{
    static std::map<int, std::string> cache;
    auto it = cache.find(purchases);
    if (it == cache.end())
        it = cache.emplace(purchases, MakeListFile(purchases)).first;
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
