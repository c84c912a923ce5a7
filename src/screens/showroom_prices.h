// The two showrooms' price lines and purchase prices by vehicle index. Vehicle 0 is always owned.
#pragma once

#include <optional>
#include <string_view>

namespace br {

enum class ShowroomSide { GameScene, Menu };

// The price line shown while a vehicle is not owned; none for an index the table lacks (the line
// then keeps its previous text).
std::optional<std::string_view> priceLine(ShowroomSide side, int vehicleIndex);

// What a Buy press compares with the balance and subtracts; none for an index without a price.
std::optional<int> purchasePrice(ShowroomSide side, int vehicleIndex);

}  // namespace br
