// Which links the game may hand to the desktop: http and https links with a host, nothing else.
// Both link openers share these rules, so tests that use the recording one see what the desktop
// one would do.
#pragma once

#include <string>
#include <string_view>

namespace br {

// Why a link is refused, or an empty view when it may be opened. The scheme is matched without
// regard to case and a host must follow "//"; whitespace and control characters are refused
// outright, so what reaches the opener is always one plain argument.
std::string_view webLinkProblem(std::string_view url);

inline bool isOpenableWebLink(std::string_view url) { return webLinkProblem(url).empty(); }

// The one diagnostic line for a refused link, with any control character in it written as \xNN
// so the line stays one line.
std::string refusedLinkLine(std::string_view url, std::string_view problem);

// The link as it may appear inside a diagnostic line (control characters escaped, quoted).
std::string quotedLink(std::string_view url);

}  // namespace br
