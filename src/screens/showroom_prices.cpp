/*
 * Looks up what a vehicle costs in either showroom. Both public functions go through row, so an
 * index has a price line and a price or neither, and the text shown and the amount charged come
 * from the same entry.
 */
#include "screens/showroom_prices.h"

#include <array>

namespace br {

namespace {

struct PriceRow {
    // Points at a string literal, so a line handed to a caller stays valid for the whole run.
    std::string_view line;
    int price;
};

// Indices 1 to 5. Every vehicle whose line names a price can be bought for that price.
constexpr std::array<PriceRow, 5> kGameScene{{
    {"Need to Buy for price of 700$", 700},
    {"Need to Buy for price of 1000$", 1000},
    {"Need to Buy for price of 1500$", 1500},
    {"Need to Buy for price of 25000$", 25000},
    {"Need to Buy for price of 32000$", 32000},
}};
constexpr std::array<PriceRow, 5> kMenu{{
    {"Need to Buy for price of 5000$", 5000},
    {"Need to Buy for price of 12000$", 12000},
    {"Need to Buy for price of 17500$", 17500},
    {"Need to Buy for price of 25000$", 25000},
    {"Need to Buy for price of 32000$", 32000},
}};

const PriceRow* row(ShowroomSide side, int vehicleIndex) {
    // The 5 must match the size of both tables: index 5 reads element 4, and index 0 has no row.
    if (vehicleIndex < 1 || vehicleIndex > 5) return nullptr;
    const auto& table = side == ShowroomSide::GameScene ? kGameScene : kMenu;
    return &table[static_cast<std::size_t>(vehicleIndex - 1)];
}

}  // namespace

std::optional<std::string_view> priceLine(ShowroomSide side, int vehicleIndex) {
    if (const PriceRow* r = row(side, vehicleIndex)) return r->line;
    return std::nullopt;
}

std::optional<int> purchasePrice(ShowroomSide side, int vehicleIndex) {
    if (const PriceRow* r = row(side, vehicleIndex)) return r->price;
    return std::nullopt;
}

}  // namespace br
