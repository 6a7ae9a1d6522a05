#pragma once
// The report of the worked shopping trip (Olives at the Deli; Milk and Bread at the
// Market; unchecked Coffee beans left out), character for character: 25 lines.

inline constexpr const char* kTripReportText =
    "Store: Deli\n"
    "\n"
    "      Qty Item      Price Amount Store    Aisle\n"
    "      --- -------- ------ ------ -------- ---\n"
    "\n"
    " ____   3 Olives     0.99   2.97 Deli     1  \n"
    "           \n"
    "      --- -------- ------ ------ -------- ---\n"
    "           Total spent in this store:              2.97\n"
    "\n"
    "\n"
    "Store: Market\n"
    "\n"
    "      Qty Item      Price Amount Store    Aisle\n"
    "      --- -------- ------ ------ -------- ---\n"
    "\n"
    " ____   2 Milk       1.25   2.50 Market   3  \n"
    "          low fat \n"
    "\n"
    " ____   1 Bread      2.10   2.10 Market   7  \n"
    "           \n"
    "      --- -------- ------ ------ -------- ---\n"
    "           Total spent in this store:              4.60\n"
    "\n"
    "\n";
