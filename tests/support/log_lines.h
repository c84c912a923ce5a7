// The two kinds of line a recording device log holds, apart: the game's own lines, and the runtime's
// and services' diagnostics without their prefix.
#pragma once

#include <string>
#include <vector>

#include "platform/device_log.h"
#include "platform/null/recording_log.h"

namespace br::test {

inline std::vector<std::string> diagnosticLines(const RecordingLog& log) {
    std::vector<std::string> out;
    for (const std::string& line : log.lines())
        if (line.starts_with(kDiagnosticPrefix)) out.push_back(line.substr(kDiagnosticPrefix.size()));
    return out;
}

inline std::vector<std::string> gameLines(const RecordingLog& log) {
    std::vector<std::string> out;
    for (const std::string& line : log.lines())
        if (!line.starts_with(kDiagnosticPrefix)) out.push_back(line);
    return out;
}

}  // namespace br::test
