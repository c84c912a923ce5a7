/*
 * Sorts each link into opened or refused: an empty answer from webLinkProblem lets it pass, and
 * any other text gives the reason for refusal.
 */
#include "platform/null/recording_link_opener.h"

#include "platform/web_link_rules.h"

namespace br {

bool RecordingLinkOpener::open(std::string_view url) {
    if (const std::string_view problem = webLinkProblem(url); !problem.empty()) {
        refused_.emplace_back(url);
        if (log_) log_->diagnostic(refusedLinkLine(url, problem));
        return false;
    }
    opened_.emplace_back(url);
    return true;
}

}  // namespace br
