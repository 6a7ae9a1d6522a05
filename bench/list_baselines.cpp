// The baselines the whole program is measured against, on a list file, each printing the
// CPU seconds of what it times (scripts/measure-program.py runs them beside the program):
//   list_baselines pugixml <file>           pugixml loads the file and walks every purchase,
//                                           reading each field's text
//   list_baselines collator <file> <key>    a bare std::stable_sort of the texts a sort by
//                                           <key> compares (a cell's column, 1 for Qty, or "shop" for
//                                           the shopping order) with QCollator
//   list_baselines sortkeys <file> <key>    the same with one QCollatorSortKey per text
// The texts are read and prepared before the clock starts; the locale is the system's, as
// in the program.
#include "core/rows/Compare.h"
#include "core/listformat/ListFile.h"
#include "core/listformat/TextEncoding.h"
#include "platform/Locale.h"
#include "platform/Text.h"
#include "core/money/MoneyLocale.h"

#include <QCollatorSortKey>
#include <QCoreApplication>

#include <pugixml.hpp>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

namespace {

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

int usage()
{
    std::fprintf(stderr, "usage: list_baselines pugixml <file> | collator <file> <key> | sortkeys <file> <key>\n");
    return 2;
}

std::vector<QString> sortTexts(const char* path, int key)
{
    std::ifstream file(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::string text = decodeFileText(std::move(bytes));
    const listfile::ReadResult read = listfile::readList(text, currentMoneySeparators());
    std::vector<QString> texts;
    texts.reserve(read.rows.size());
    for (const ItemRow& r : read.rows)
        texts.push_back(key == kShopOrder ? ShopOrderKey(r) : toQString(r.cell(*cellOf(columnAt(key)))));
    return texts;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "pugixml") == 0) {
        const double start = cpuSeconds();
        pugi::xml_document doc;
        if (!doc.load_file(argv[2]))
            return 1;
        std::size_t purchases = 0;
        std::size_t bytes = 0;
        for (const pugi::xml_node p : doc.child("ShoppingList").children()) {
            ++purchases;
            for (const pugi::xml_node field : p.children())
                bytes += std::strlen(field.child_value());
        }
        std::printf("%.3f\n", cpuSeconds() - start);
        std::fprintf(stderr, "%zu purchases, %zu bytes of fields\n", purchases, bytes);
        return 0;
    }
    if (argc != 4 || (std::strcmp(argv[1], "collator") != 0 && std::strcmp(argv[1], "sortkeys") != 0))
        return usage();
    const int key = std::strcmp(argv[3], "shop") == 0 ? kShopOrder : std::atoi(argv[3]);
    if (key != kShopOrder && (!isColumnIndex(key) || !cellOf(columnAt(key))))
        return usage();
    const std::vector<QString> texts = sortTexts(argv[2], key);
    const QCollator& collator = platform::Locale::current().collator();
    std::vector<int> order(texts.size());
    std::iota(order.begin(), order.end(), 0);
    const double start = cpuSeconds();
    if (std::strcmp(argv[1], "collator") == 0) {
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return collator.compare(texts[static_cast<std::size_t>(a)], texts[static_cast<std::size_t>(b)]) < 0;
        });
    } else {
        std::vector<QCollatorSortKey> keys;
        keys.reserve(texts.size());
        for (const QString& t : texts)
            keys.push_back(collator.sortKey(t));
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return keys[static_cast<std::size_t>(a)].compare(keys[static_cast<std::size_t>(b)]) < 0;
        });
    }
    std::printf("%.3f\n", cpuSeconds() - start);
    std::fprintf(stderr, "%zu texts, locale %s\n", texts.size(), qPrintable(collator.locale().name()));
    return 0;
}
