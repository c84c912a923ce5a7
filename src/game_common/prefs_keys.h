// The keys of every value the game keeps in the preferences store.
#pragma once

#include <string>
#include <string_view>

namespace br::keys {

inline constexpr std::string_view kLevel = "Level";                        // int: index of the level to play
inline constexpr std::string_view kLevelContinue = "LevelContinue";        // int: levels completed
inline constexpr std::string_view kCarSelected = "CarSelected";            // int: index of the chosen vehicle
inline constexpr std::string_view kTotalCoins = "TotalCoins";              // int: coin balance
inline constexpr std::string_view kControls = "Controls";                  // int: non-zero = steering wheel
inline constexpr std::string_view kSelectedCar = "SelectedCar";            // int: vehicle of the key set-up
inline constexpr std::string_view kLevelNumber = "LevelNumber";            // int: key set-up level, from 1
inline constexpr std::string_view kVolume = "Volume";                      // float: player volume, 0 = never set (full)
inline constexpr std::string_view kIsFirstLaunch = "IsFirstLaunch";        // int: the reminder has been set up
inline constexpr std::string_view kNotificationTime = "NotificationTime";  // string: first reminder run

// The bought flag of a vehicle: "Buy" and the index in decimal, without leading zeros ("Buy10").
inline std::string buyKey(int vehicleIndex) { return "Buy" + std::to_string(vehicleIndex); }

}  // namespace br::keys
