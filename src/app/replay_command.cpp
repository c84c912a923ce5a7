/*
 * Reads a recorded attempt, plays it again headless and turns the comparison of the two into the
 * exit code. Nothing is played until the file has been read, and differences are settled before
 * the cut-off case, so a recording that stopped early still returns 1 when it does not match.
 */
#include "app/replay_command.h"

namespace br::app {

int replayFile(const std::filesystem::path& file, const replay::PlayOptions& options, std::ostream& out) {
    const replay::ReadResult read = replay::readReplayFile(file);
    if (!read.replay) {
        out << "replay refused: " << read.problem << '\n';
        return 2;
    }
    const replay::Replay& recorded = *read.replay;
    out << "replay of " << recorded.level << " with " << recorded.bus << ", recorded by busroute "
        << recorded.gameVersion << ": " << recorded.frameCount() << " frames, " << recorded.stepCount()
        << " physics steps\n";
    const replay::PlayResult played = replay::playHeadless(recorded, options);
    // The outcome is named only for a run that reached the level with nothing refused; otherwise
    // the lines about differences have to tell the story.
    if (played.reachedLevel && played.refusals.empty())
        out << "replayed: " << replay::describeOutcome(played.outcome, played.level, played.bus) << '\n';
    const auto differences = replay::differences(recorded, played);
    for (const auto& line : differences) out << "replay differs: " << line << '\n';
    if (!differences.empty()) return 1;
    if (recorded.cutOff) {
        // The game stopped while it recorded (a crash, a kill): there is no outcome to hold it to.
        out << "cut off as it was recorded (the game stopped): played as far as it goes, " << played.frames
            << " frames, unfinished\n";
        return 0;
    }
    out << "as recorded: " << replay::describeOutcome(recorded.outcome, recorded.level, recorded.bus) << '\n';
    return 0;
}

}  // namespace br::app
