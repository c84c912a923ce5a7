// Which links the game may hand to the desktop: http and https links with a host, nothing else.
// Every link opener applies these rules, so tests and scenario runs that use the recording one see
// what the desktop one would do.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace br {

namespace web_link_detail {

inline bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

inline bool isControlOrSpace(unsigned char c) { return c <= 0x20 || c == 0x7f; }

}  // namespace web_link_detail

// Why a link is refused, or an empty view when it may be opened. The scheme is matched without
// regard to case and a host must follow "//"; whitespace and control characters are refused
// outright, so what reaches the opener is always one plain argument.
inline std::string_view webLinkProblem(std::string_view url) {
    using namespace web_link_detail;
    if (url.empty()) return "the link is empty";
    for (unsigned char c : url)
        if (isControlOrSpace(c)) return "it contains whitespace or a control character";

    std::string_view rest;
    if (startsWithNoCase(url, "https://"))
        rest = url.substr(8);
    else if (startsWithNoCase(url, "http://"))
        rest = url.substr(7);
    else
        return "only http:// and https:// links are opened";

    // The authority runs up to the path, query or fragment; its host follows any user information
    // and precedes any port (an IPv6 literal starts with '[' and so is never empty here).
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    const bool ipv6Literal = !authority.empty() && authority.front() == '[';
    const std::string_view host = ipv6Literal ? authority : authority.substr(0, authority.find(':'));
    if (host.empty()) return "no host follows the scheme";
    return {};
}

inline bool isOpenableWebLink(std::string_view url) { return webLinkProblem(url).empty(); }

// The link as it may appear inside a diagnostic line (control characters escaped, quoted).
inline std::string quotedLink(std::string_view url) {
    std::string out = "\"";
    for (unsigned char c : url) {
        if (c < 0x20 || c == 0x7f) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
    return out;
}

// The one diagnostic line for a refused link, with any control character in it written as \xNN
// so the line stays one line.
inline std::string refusedLinkLine(std::string_view url, std::string_view problem) {
    return "links: refused to open " + quotedLink(url) + ": " + std::string(problem);
}

}  // namespace br
