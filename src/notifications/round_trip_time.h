// The round-trip text form "O" of a local date and time, as the reminder keeps its time stamp:
// year-month-day, T, hours:minutes:seconds with seven fractional digits, then the offset from UTC
// as +hh:mm or -hh:mm, for example 2024-03-05T18:07:09.1234567+02:00. The same rules everywhere, in
// every locale: digits are ASCII, the separators are fixed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/local_clock.h"

namespace br {

// The local reading of `at` (its instant moved by its offset) in form "O". Years 1 to 9999.
std::string formatRoundTrip(const LocalDateTime& at);

// The date and time that `text` names, read exactly in form "O": nothing before or after it, four
// digits of year, seven of fraction, an offset of at most 14:00, a real calendar date. Otherwise
// nullopt, with the reason in `why` when given.
std::optional<LocalDateTime> parseRoundTrip(std::string_view text, std::string* why = nullptr);

}  // namespace br
