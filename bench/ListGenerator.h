/*
 * Makes rows of plausible cell texts from a small seeded number generator, so benchmarks need no
 * input file. Each row takes eight numbers in turn from one shared state; adding or removing a
 * draw therefore changes the rows that follow.
 */
#pragma once
// Deterministic large shopping lists for the benchmarks: realistic descriptions, a few
// dozen stores and aisles, prices as money text, about half the rows checked.

#include "core/rows/ItemRow.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace bench {

inline std::vector<ItemRow> generateRows(std::size_t count, std::uint32_t seed = 12345)
{
    static const char* const kWords[] = {"Milk",   "Bread",  "Olives", "Coffee", "Eggs",    "Butter", "Cheese",
                                         "Apples", "Rice",   "Pasta",  "Beans",  "Tomato",  "Onions", "Garlic",
                                         "Yogurt", "Flour",  "Sugar",  "Salt",   "Pepper",  "Tea",    "Honey",
                                         "Jam",    "Cereal", "Juice",  "Water",  "Chicken", "Fish",   "Lemons"};
    static const char* const kStores[] = {"Market", "Deli",    "Bakery",   "Corner Shop", "Hardware",
                                          "Pharmacy", "Butcher", "Greengrocer", "Superstore", "Farm Stand"};
    static const char* const kNotes[] = {"", "", "", "low fat", "the big one", "ask for a discount", "organic"};
    std::uint32_t state = seed;
    auto next = [&state] {
        // Unsigned arithmetic wraps at 32 bits, which the generator relies on. The low bits are
        // dropped because they repeat quickly: the lowest merely alternates, so with eight draws a
        // row, every row would get the same checked state.
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    std::vector<ItemRow> rows;
    rows.reserve(count);
    char qty[16];
    char price[32];
    for (std::size_t i = 0; i < count; ++i) {
        const bool checked = (next() % 2) == 0;
        std::snprintf(qty, sizeof qty, "%u", 1 + next() % 12);
        // The row number at the end keeps descriptions distinct even when the same two words
        // recur.
        const std::string item =
            std::string(kWords[next() % 28]) + " " + kWords[next() % 28] + " " + std::to_string(i);
        // From 5 to 250004 cents, so one thousands comma is enough: 123456 gives 1,234.56, and
        // 100507 gives 1,005.07 thanks to the zero padding.
        const unsigned cents = 5 + next() % 250000;
        const unsigned units = cents / 100;
        if (units >= 1000)
            std::snprintf(price, sizeof price, "%u,%03u.%02u", units / 1000, units % 1000, cents % 100);
        else
            std::snprintf(price, sizeof price, "%u.%02u", units, cents % 100);
        const char* store = kStores[next() % 10];
        const std::string aisle = std::to_string(1 + next() % 24);
        const char* notes = kNotes[next() % 7];
        rows.emplace_back(checked, true, ItemRow::Cells{qty, item, price, "0.00", store, aisle, notes});
    }
    return rows;
}

} // namespace bench
