// Peak memory of opening a large list, as a whole process sees it. Run in two steps so that
// making the list does not count:
//   list_memory write <items> <file>   writes a generated list of that many items
//   list_memory hostile <kind> <megabytes> <file>
//                                      writes a text of about that size made to cost memory
//                                      out of proportion to it (kinds: see hostileText)
//   list_memory open <file>            reads it (file, decode, parse, rows) and prints the
//                                      peak resident size above the process's own before opening
//   list_memory rows <items>           the bytes one generated row takes: the row itself, its
//                                      texts as asked of the heap, and as the process grew
#include "ListGenerator.h"
#include "core/listformat/ListFile.h"
#include "core/listformat/TextEncoding.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>

namespace {

// A field of /proc/self/status in kB.
long statusKb(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t n = std::strlen(field);
    while (std::getline(status, line))
        if (line.compare(0, n, field) == 0 && line.size() > n && line[n] == ':')
            return std::atol(line.c_str() + n + 1);
    return -1;
}

int usage()
{
    std::fprintf(stderr, "usage: list_memory write <items> <file> | list_memory hostile <kind> <megabytes> <file> | "
                         "list_memory open <file> | list_memory rows <items>\n");
    return 2;
}

std::string repeated(std::string_view piece, std::size_t bytes)
{
    std::string out;
    out.reserve(bytes + piece.size());
    while (out.size() < bytes)
        out += piece;
    return out;
}

// Texts that are little file and, read naively, a lot of memory. Empty when the kind is
// unknown.
std::string hostileText(std::string_view kind, std::size_t bytes)
{
    const std::string list = "<ShoppingList><Purchase><Item>Milk</Item><Store>Corner</Store></Purchase></ShoppingList>";
    if (kind == "declarations") // before a valid list
        return repeated("<!DOCTYPE x>", bytes) + list;
    if (kind == "empty-elements") // in one purchase
        return "<ShoppingList><Purchase><Item>x</Item>" + repeated("<a/>", bytes) + "</Purchase></ShoppingList>";
    if (kind == "below-a-field") // nested in a field
        return "<ShoppingList><Purchase><Item>x" + repeated("<b/>", bytes) + "</Item></Purchase></ShoppingList>";
    if (kind == "attributes")
        return "<ShoppingList><Purchase " + repeated("a='' ", bytes) + "><Item>x</Item></Purchase></ShoppingList>";
    if (kind == "dropped-characters") // a text gathered around characters that are dropped
        return "<ShoppingList><Purchase><Item>" + repeated("a\x01", bytes) + "</Item></Purchase></ShoppingList>";
    if (kind == "windows-1252") // every byte grows to three in UTF-8
        return "<ShoppingList><Purchase><Item>" + repeated("\x80", bytes) + "</Item></Purchase></ShoppingList>";
    if (kind == "tiny-purchases") // a valid list of the shortest purchases
        return "<ShoppingList>" + repeated("<p><item>x</></>", bytes) + "</ShoppingList>";
    if (kind == "utf-16") { // an ordinary list, saved as UTF-16
        const std::string text = listfile::listFileText(bench::generateRows(bytes / 460));
        std::string out = "\xFF\xFE";
        for (char c : text) // the generated lists are ASCII
            out.append({c, '\0'});
        return out;
    }
    return {};
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "write") == 0) {
        const std::string text =
            listfile::listFileText(bench::generateRows(std::strtoul(argv[2], nullptr, 10)));
        std::ofstream(argv[3], std::ios::binary)
            .write(text.data(), static_cast<std::streamsize>(text.size()));
        return 0;
    }
    if (argc == 5 && std::strcmp(argv[1], "hostile") == 0) {
        const std::string text = hostileText(argv[2], std::strtoul(argv[3], nullptr, 10) * 1000000);
        if (text.empty())
            return usage();
        std::ofstream(argv[4], std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "rows") == 0) {
        const long before = statusKb("VmRSS");
        const std::vector<ItemRow> rows = bench::generateRows(std::strtoul(argv[2], nullptr, 10));
        const long after = statusKb("VmRSS");
        std::size_t heap = 0;
        for (const ItemRow& row : rows)
            heap += row.heapBytes();
        const auto n = static_cast<double>(rows.size());
        std::printf("items %zu  row %zu bytes  texts on the heap %.1f bytes  process grew by %.1f bytes per row\n",
                    rows.size(), sizeof(ItemRow), static_cast<double>(heap) / n,
                    static_cast<double>(after - before) * 1024 / n);
        return 0;
    }
    if (argc != 3 || std::strcmp(argv[1], "open") != 0)
        return usage();

    const long before = statusKb("VmRSS");
    std::string bytes;
    {
        std::ifstream file(argv[2], std::ios::binary | std::ios::ate);
        bytes.resize(static_cast<std::size_t>(file.tellg()));
        file.seekg(0);
        file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    const double fileMb = static_cast<double>(bytes.size()) / 1e6;
    const std::string text = decodeFileText(std::move(bytes));
    const listfile::ReadResult result = listfile::readList(text, MoneySeparators{});
    const long peak = statusKb("VmHWM");
    const double aboveMb = static_cast<double>(peak - before) * 1024 / 1e6;
    std::printf("%s  items %zu  file %.1f MB  peak above start %.1f MB  ratio %.2f\n",
                result.valid ? "list" : "no list", result.rows.size(), fileMb, aboveMb, aboveMb / fileMb);
    return 0;
}
