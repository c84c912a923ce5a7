/*
 * Lets links.json replace the built-in links one at a time. The members already hold their
 * defaults when the constructor body runs, so returning early or skipping a key leaves a usable
 * link in place.
 */
#include "backends/system/build_settings.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace br {

namespace {

bool isWebLink(const std::string& url) { return url.starts_with("http://") || url.starts_with("https://"); }

}  // namespace

BuildSettings::BuildSettings(const std::filesystem::path& contentDir, IDeviceLog& log) {
    const std::filesystem::path file = contentDir / "links.json";
    std::error_code ec;
    // Having no file is an ordinary case and is not logged.
    if (!std::filesystem::exists(file, ec)) return;
    const std::string where = file.string();
    std::ifstream in(file, std::ios::binary);
    // With exceptions off, malformed text yields a discarded value, which the object check below
    // handles.
    nlohmann::json json = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    if (!in.good() && !in.eof()) json = nlohmann::json::value_t::discarded;
    if (json.is_discarded() || !json.is_object()) {
        log.diagnostic(where + ": not a JSON object; the built-in links stay");
        return;
    }
    // An absent key is silent and a bad one is logged; neither stops the other key from being
    // taken.
    auto take = [&](const char* key, std::string& into) {
        const auto found = json.find(key);
        if (found == json.end()) return;
        if (!found->is_string() || !isWebLink(found->get<std::string>())) {
            log.diagnostic(where + ": \"" + key + "\" is not an http or https link; the built-in one stays");
            return;
        }
        into = found->get<std::string>();
    };
    take("rateUsLink", rateUs_);
    take("moreAppsLink", moreApps_);
}

std::string BuildSettings::productName() const { return BR_PRODUCT_NAME; }

}  // namespace br
