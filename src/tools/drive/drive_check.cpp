/*
 * Plays levels from the menu with no person at the controls and judges whether each can be won
 * with each vehicle. One function plays a single level with a single vehicle, in a session and
 * data folder of its own, and fills a LevelRun; the public functions repeat it and turn the
 * results into report lines and an exit code. How many levels and vehicles there are is learned
 * from the running game, so the loops start with bounds of one and correct them after each drive.
 * The game's manager is reached through static state, so drives run one after another.
 */
#include "tools/drive/drive_check.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "tools/drive/autopilot.h"
#include "tools/drive/key_driver.h"
#include "session/game_classes.h"
#include "session/game_session.h"
#include "session/replay/replay_recorder.h"
#include "game_common/prefs_keys.h"
#include "game_common/route_layers.h"
#include "progress/game_manager.h"
#include "progress/level_properties.h"
#include "route/p_bus_properties.h"
#include "route/pickup_properties.h"

namespace br::app {

namespace {

// Game time allowed past a level's limit before the run is given up (the menu, the loading screen,
// the panels before play).
constexpr double kMarginSeconds = 120;

// Taken at a level's start and end; the differences are what the drive collected.
struct LevelCount {
    int coins = 0;
    int pickupsWaiting = 0;  // pick-up points whose marker still shows
    int pickups = 0;
};

// Walks the object itself and all its children, active or not, so a coin counts as collected only
// once it has left the hierarchy. Checkpoints and the finish are told from coins by their tags,
// since the layer alone would let them in.
void count(const GameObject& o, LevelCount& c) {
    if (o.layer() == kCoinLayer && o.tag() != "Checkpoint" && o.tag() != "finish") ++c.coins;
    if (o.layer() == kPickupLayer)
        if (auto* pickup = o.GetComponent<PickupProperties>()) {
            ++c.pickups;
            GameObject* marker = pickup->pickupPoint.get();
            // Looks at the marker's own switch, not its parents', so a hidden parent does not make
            // a pick-up look done. One without a marker counts as waiting at both ends.
            if (!marker || marker->activeSelf()) ++c.pickupsWaiting;
        }
    for (int i = 0; i < o.childCount(); ++i) count(*o.child(i), c);
}

LevelCount countIn(const GameObject& level) {
    LevelCount c;
    count(level, c);
    return c;
}

// The outcome starts as NotReached, becomes Unfinished (or NotOffered) when the level is first
// seen active, and stays Unfinished if the frames run out before the game declares a result.
struct LevelRun {
    std::string name;
    std::string path;  // of the level's object
    std::string bus;   // the vehicle driven
    float limit = 0;
    float taken = 0;
    LevelCount atStart, atEnd;
    enum Outcome { NotReached, NotOffered, Unfinished, Completed, Failed, OutOfTime } outcome = NotReached;
    bool gameReached = false;  // a GameManager was seen
    int levelsInScene = 0;
    int busesInScene = 0;
    KeyDriverCounts keys;  // what the keyboard driver did
};

// An index outside the list, or an empty place in it, still gets a printable name such as "vehicle
// 3".
std::string busName(const GameManager& gm, int index) {
    const pBusProperties* bus =
        index >= 0 && index < static_cast<int>(gm.VehicleModels.size()) ? gm.VehicleModels[index].get() : nullptr;
    return bus ? bus->gameObject().name() : "vehicle " + std::to_string(index);
}

// mkdtemp writes the chosen letters over the X's in the string itself, so the pattern must be a
// writable buffer. An empty path reports failure.
std::filesystem::path freshDataDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "busroute-drive-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

// Removed however the run ends, a game that cannot start included: a check of many drives leaves
// no folder behind.
struct RemovedAtEnd {
    std::filesystem::path dir;
    ~RemovedAtEnd() {
        // The overload taking an error code is used because an exception must not leave a
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

// The longest a drive with the clock's limit lifted may take: far past any level's, short enough
// that a level the autopilot never finishes is given up in a few seconds.
constexpr double kLongestUntimedDrive = 900;

// One run from the menu with the stored level set to `index`, the vehicle `bus` bought and picked in
// the game's showroom, until that level completes or fails; the keyboard driver drives from `seed`.
// `untimed`: the level's clock never runs out, so the drive shows how long it takes (`limit` is
// still the level's own).
std::optional<LevelRun> driveLevel(const DriveCheckOptions& options, int index, int bus, std::uint32_t seed = 0,
                                   bool untimed = false) {
    // No value comes back only when the data folder, the scenes or the first load fail. Anything
    // that goes wrong later is told through the LevelRun.
    const auto dataDir = freshDataDir();
    if (dataDir.empty()) return std::nullopt;
    // Declared before the session and outside its block, so the folder is deleted after the
    // session is destroyed, on the early return as well.
    const RemovedAtEnd removed{dataDir};
    LevelRun run;
    {
        registerGameClasses();
        // Statics such as GameManager::instance and VehicleNumber outlive a session, so the reset
        // has to come before the next one is built.
        resetProcessState();
        SessionConfig config;
        config.contentDir = options.contentDir;
        config.sceneFiles = options.sceneFiles;
        config.dataDir = dataDir;
        config.ads.online = false;  // no ad stands between the levels
        config.ads.autoClose = true;
        GameSession session(config);
        engine::World& world = session.world();
        if (!session.scenesReadable() || !world.loadSceneNow(0)) return std::nullopt;
        session.prefs().SetInt(keys::kLevel, index);
        // Bought, as a player who has played a while would have; vehicle 0 is everyone's.
        if (bus > 0) session.prefs().SetInt(keys::buyKey(bus), 1);
        Autopilot autopilot(world);
        autopilot.chooseVehicle(bus);
        const bool byKeys = options.driver == DriveCheckOptions::Driver::Keys;
        KeyDriver keys(world, seed, options.keysCanRecover);
        keys.chooseVehicle(bus);
        std::optional<replay::ReplayRecorder> recorder;
        const std::string driverName = byKeys ? "keys-seed" + std::to_string(seed) : "autopilot";
        std::filesystem::path recording;
        if (options.recordDir) {
            // The names of the level and bus are not known yet, so the file starts under their
            // numbers, for example "level2-bus1--keys-seed3.replay", and is renamed at the end.
            recording = *options.recordDir / ("level" + std::to_string(index) + "-bus" + std::to_string(bus) + "--" +
                                              driverName + ".replay");
            recorder.emplace(session, options.gameVersion);
            recorder->streamTo(recording);
        }
        bool started = false;
        // Holds until the level starts: 120 seconds at 60 frames, 7200 frames for the menu and
        // loading. The level's start replaces it with a new end.
        long long lastFrame = 60LL * static_cast<long long>(kMarginSeconds);
        for (long long frame = 0; frame < lastFrame; ++frame) {
            if (byKeys) {
                keys.act();
                // Copied each frame, so the counts are up to date whichever way the loop is left.
                run.keys = keys.counts();
            } else {
                autopilot.act();
            }
            // The driver acts before the step so its input counts in this frame, and the recorder
            // has to see both sides of the step: beforeFrame supplies the time to step by,
            // afterFrame follows it.
            world.step(recorder ? recorder->beforeFrame(engine::kDefaultFrame) : engine::kDefaultFrame);
            session.deliverAdAnswers();
            if (recorder) recorder->afterFrame();
            GameManager* gm = GameManager::instance.get();
            // Frames without a manager, as in the menu, still use up the allowance.
            if (!gm) continue;
            run.gameReached = true;
            run.levelsInScene = static_cast<int>(gm->levels.size());
            run.busesInScene = static_cast<int>(gm->VehicleModels.size());
            // Leaves the outcome at NotReached but the counts filled in. Callers must compare
            // their index with the counts before they read the outcome.
            if (index >= run.levelsInScene || bus >= run.busesInScene) break;
            LevelProperties* level = gm->levels[index].get();
            if (!level || !level->gameObject().activeInHierarchy()) continue;
            if (!started) {
                started = true;
                run.name = level->gameObject().name();
                run.path = level->gameObject().path();
                run.limit = level->timedata;
                run.atStart = countIn(level->gameObject());
                run.bus = busName(*gm, GameManager::VehicleNumber);
                // The driver accepts whichever vehicle is shown once the showroom has been gone
                // round, so the one really chosen is checked here. The report then names the bus
                // that was asked for, not the one that took its place.
                if (GameManager::VehicleNumber != bus) {
                    run.bus = busName(*gm, bus);
                    run.outcome = LevelRun::NotOffered;
                    break;
                }
                run.outcome = LevelRun::Unfinished;
                // Changed in the level itself after run.limit was read, so the report keeps the
                // level's own figure. A limit of 240 s becomes 960 s; one of 100 s becomes 900 s,
                // the lower bound.
                if (untimed)
                    level->timedata = static_cast<float>(std::max<double>(4 * run.limit, kLongestUntimedDrive));
                // Counted from the present frame and from the limit now in force: 240 s gives (240
                // + 120) * 60 = 21600 more frames. The margin lets the game declare its own result
                // before the loop gives up.
                lastFrame = frame + 60LL * static_cast<long long>(level->timedata + kMarginSeconds);
            }
            if (gm->levelComplete || gm->levelFailed) {
                run.taken = level->_starttime;
                run.atEnd = countIn(level->gameObject());
                // The game has one flag for failing, so the clock tells the causes apart: past the
                // limit it is OutOfTime, at or below it Failed.
                run.outcome = gm->levelComplete                     ? LevelRun::Completed
                              : level->_starttime > level->timedata ? LevelRun::OutOfTime
                                                                    : LevelRun::Failed;
                break;
            }
            // Kept current while the level runs, so a drive that never ends still reports how long
            // it went on.
            run.taken = level->_starttime;
        }
        // Counted once at the end, not every frame: walking a whole level each frame was an eighth
        // of a drive's time.
        if (run.outcome == LevelRun::Unfinished)
            if (GameManager* gm = GameManager::instance.get(); gm && index < static_cast<int>(gm->levels.size()))
                if (LevelProperties* level = gm->levels[index].get()) run.atEnd = countIn(level->gameObject());
        // The recorder is finished and destroyed before the rename, so nothing is still writing
        // the file when it moves. A failed rename is ignored and leaves the numbered name, as does
        // a level that never started.
        if (recorder) {
            recorder->finishNow();
            recorder.reset();
            std::error_code ec;
            if (!run.name.empty())
                std::filesystem::rename(
                    recording, *options.recordDir / (run.name + "--" + run.bus + "--" + driverName + ".replay"), ec);
        }
    }
    return run;
}

std::string seconds(float s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", s);
    return text;
}

}  // namespace

// Uses a copy of the options to force the autopilot whatever driver was asked for. An index beyond
// the scene's counts also reads as "the level never started"; levelsInScene and busesInScene tell
// the cases apart.
std::optional<UntimedDrive> driveUntimed(const DriveCheckOptions& options, int index, int bus) {
    DriveCheckOptions autopilot = options;
    autopilot.driver = DriveCheckOptions::Driver::Autopilot;
    const auto run = driveLevel(autopilot, index, bus, 0, true);
    if (!run) return std::nullopt;
    UntimedDrive drive;
    drive.gameReached = run->gameReached;
    drive.levelsInScene = run->levelsInScene;
    drive.busesInScene = run->busesInScene;
    drive.level = run->name;
    drive.levelPath = run->path;
    drive.bus = run->bus;
    drive.limit = run->limit;
    drive.taken = run->taken;
    switch (run->outcome) {
        case LevelRun::Completed: drive.completed = true; break;
        case LevelRun::NotReached: drive.whyNot = "the level never started"; break;
        case LevelRun::NotOffered: drive.whyNot = "the game's showroom never offered the bus"; break;
        case LevelRun::Failed: drive.whyNot = "it left a guarded area after " + seconds(run->taken); break;
        // With the clock lifted, reaching its raised limit and using up the frames mean the same
        // to the reader, so they share a reason.
        case LevelRun::OutOfTime:
        case LevelRun::Unfinished: drive.whyNot = "it had not finished after " + seconds(run->taken); break;
    }
    return drive;
}

// Takes a copy because it sorts. An even count averages the middle two, so 40, 50, 60 and 90 give
// 55; an empty list gives 0.
static double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    if (v.empty()) return 0;
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Every level with every bus, once per seed, by the keyboard driver: one line per level and bus
// with the median time, how often it reversed and used the lift, and its worst seed.
static int driveEveryLevelByKeys(const DriveCheckOptions& options, std::ostream& out) {
    int failures = 0, drives = 0;
    int levels = 1, buses = 1, busesInScene = 1;
    int tooAlike = 0;  // levels where the dearest bus gains too little on the first
    for (int index = 0; index < levels; ++index) {
        // Each bus after the first overwrites lastBus, so it ends up with the times of the last
        // one driven. A bus that lost a seed leaves its list empty, which drops the comparison for
        // this level.
        std::vector<double> firstBus, lastBus;
        for (int bus = 0; bus < buses; ++bus) {
            std::vector<double> times;
            int reversals = 0, lifts = 0, lost = 0;
            double worst = -1;
            int worstSeed = 0;
            std::string name, driven, why;
            float limit = 0;
            for (int seed = 1; seed <= std::max(1, options.seeds); ++seed) {
                const auto run = driveLevel(options, index, bus, static_cast<std::uint32_t>(seed));
                if (!run || !run->gameReached) {
                    out << "drive: the game could not be started from " << options.contentDir.string() << '\n';
                    return 1;
                }
                levels = options.levels > 0 ? std::min(options.levels, run->levelsInScene) : run->levelsInScene;
                buses = options.vehicles > 0 ? std::min(options.vehicles, run->busesInScene) : run->busesInScene;
                busesInScene = run->busesInScene;
                if (index >= levels || bus >= buses) break;
                name = run->name.empty() ? "level " + std::to_string(index) : run->name;
                driven = run->bus.empty() ? "vehicle " + std::to_string(bus) : run->bus;
                limit = run->limit;
                reversals += run->keys.reversals;
                lifts += run->keys.lifts;
                const bool completed = run->outcome == LevelRun::Completed;
                // With a limit of 240 s a lost seed counts as 1240 and sorts behind the finished
                // ones. Of five seeds with two lost, the median is then the third, still a real
                // time.
                const double taken = completed ? run->taken : run->limit + 1000;  // a lost seed is the worst
                if (!completed) {
                    ++lost;
                    // Only the first lost seed's reason is kept for the line.
                    if (why.empty())
                        why = "seed " + std::to_string(seed) +
                              (run->outcome == LevelRun::OutOfTime ? " ran out of time"
                               : run->outcome == LevelRun::Failed  ? " left a guarded area"
                                                                   : " did not finish");
                }
                times.push_back(taken);
                // On equal times the earlier seed stays, so among lost seeds with the same limit
                // the one named as worst is the first.
                if (taken > worst) {
                    worst = taken;
                    worstSeed = seed;
                }
            }
            // The same test inside the seed loop only left that loop; this one leaves the buses
            // before a pair that does not exist is counted or printed.
            if (index >= levels || bus >= buses) break;
            ++drives;
            const double middle = median(times);
            // Compared only where every seed finished: a lost seed has no time.
            (bus == 0 ? firstBus : lastBus) = lost == 0 ? times : std::vector<double>{};
            // Judged by the slowest seed, not the median. With a share of 0.1 and a limit of 240
            // s, the worst seed must finish within 216 s.
            const bool inHand = lost == 0 && worst <= (1 - options.keysLeastInHand) * limit;
            // More than half the seeds lost: there is no median time to give.
            out << name << ", " << driven << ": "
                << (lost * 2 < static_cast<int>(times.size()) ? seconds(static_cast<float>(middle)) : std::string("-"))
                << " of " << seconds(limit) << " (median of " << times.size() << " seeds), reversed " << reversals
                << ", R " << lifts << ", worst seed " << worstSeed << ": "
                << (lost ? "lost (" + why + ")" : seconds(static_cast<float>(worst))) << ", "
                << (inHand ? "completed"
                    : lost ? std::to_string(lost) + " seed(s) lost"
                           : "worst seed with less than " +
                                 std::to_string(static_cast<int>(options.keysLeastInHand * 100 + 0.5)) +
                                 "% of the limit in hand")
                << std::endl;
            if (!inHand) ++failures;
        }
        if (buses > 1 && !firstBus.empty() && !lastBus.empty() && lastBus.size() == firstBus.size()) {
            const double first = median(firstBus), last = median(lastBus);
            // Serves the printed text only; medians of 100 and 88 read as 12% sooner. The verdict
            // below uses the unrounded medians.
            const int sooner = static_cast<int>((1 - last / first) * 100 + 0.5);
            // Held only over the whole list: with fewer driven, the last is not the dearest.
            const bool judged = buses == busesInScene;
            // With a share of 0.1 and a first median of 100 s, the last bus must need 90 s or
            // less.
            const bool enough = last <= (1 - options.keysDearestSooner) * first;
            out << "  the dearest bus "
                << (sooner >= 0 ? std::to_string(sooner) + "% sooner" : std::to_string(-sooner) + "% later")
                << " than the first (medians)"
                << (judged && !enough
                        ? ", less than " + std::to_string(static_cast<int>(options.keysDearestSooner * 100 + 0.5)) +
                              "%: buying it gives too little"
                        : std::string())
                << std::endl;
            if (judged && !enough) ++tooAlike;
        }
    }
    if (failures == 0)
        out << "every level completed with every vehicle by the keyboard driver: " << options.contentDir.string()
            << std::endl;
    else
        out << failures << " of " << drives << " level and vehicle pairs not won by the keyboard driver in "
            << options.contentDir.string() << std::endl;
    if (tooAlike > 0)
        out << tooAlike << " of " << levels << " levels where the dearest bus is not "
            << static_cast<int>(options.keysDearestSooner * 100 + 0.5) << "% sooner than the first" << std::endl;
    // Either kind of shortfall fails the check, even when every pair was won.
    return failures == 0 && tooAlike == 0 ? 0 : 1;
}

// The autopilot is given no seed, so one drive for each pair is enough here, while the keyboard
// driver has its own loop over seeds. Returns 0 only if every drive passed.
int driveEveryLevel(const DriveCheckOptions& options, std::ostream& out) {
    if (options.driver == DriveCheckOptions::Driver::Keys) return driveEveryLevelByKeys(options, out);
    int failures = 0;
    int drives = 0;
    int levels = 1;
    int buses = 1;
    for (int index = 0; index < levels; ++index)
        for (int bus = 0; bus < buses; ++bus) {
            const auto run = driveLevel(options, index, bus);
            if (!run) {
                out << "drive: the game could not be started from " << options.contentDir.string() << '\n';
                return 1;
            }
            if (!run->gameReached) {
                out << "drive: the game never reached a scene with a GameManager in " << kMarginSeconds
                    << " s of game time\n";
                return 1;
            }
            // An option of 0 or less means no cap, and a cap above what the scene holds is cut
            // down to it.
            levels = options.levels > 0 ? std::min(options.levels, run->levelsInScene) : run->levelsInScene;
            buses = options.vehicles > 0 ? std::min(options.vehicles, run->busesInScene) : run->busesInScene;
            // Reached with a level or vehicle count of zero; the pair is not counted as a drive,
            // and the checks after the loops report the empty list.
            if (index >= levels || bus >= buses) break;
            ++drives;
            const std::string name = run->name.empty() ? "level " + std::to_string(index) : run->name;
            const std::string driven = run->bus.empty() ? "vehicle " + std::to_string(bus) : run->bus;
            const int coins = run->atStart.coins - run->atEnd.coins;
            const int pickups = run->atStart.pickupsWaiting - run->atEnd.pickupsWaiting;
            std::string outcome;
            bool passed = false;
            switch (run->outcome) {
                case LevelRun::NotReached: outcome = "never started"; break;
                case LevelRun::NotOffered: outcome = "the game's showroom never offered it"; break;
                case LevelRun::Unfinished: outcome = "neither completed nor failed"; break;
                case LevelRun::OutOfTime: outcome = "failed: the clock ran out"; break;
                case LevelRun::Failed: outcome = "failed before the clock ran out (a guarded area was left)"; break;
                case LevelRun::Completed:
                    // Completing is not enough: with a share of 0.8 and a limit of 240 s, a drive
                    // of more than 192 s counts as a failure.
                    passed = run->taken <= options.mostShareOfLimit * run->limit;
                    outcome = passed ? "completed"
                                     : "completed too slowly (over " +
                                           std::to_string(static_cast<int>(options.mostShareOfLimit * 100 + 0.5)) +
                                           "% of the limit)";
                    break;
            }
            out << name << ", " << driven << ": ";
            // A bus that was not offered has a count from the start but none from the end, so the
            // differences would read as if everything had been collected.
            if (run->outcome != LevelRun::NotOffered)
                out << seconds(run->taken) << " of " << seconds(run->limit) << ", coins " << coins << '/'
                    << run->atStart.coins << ", pick-ups " << pickups << '/' << run->atStart.pickups << ", ";
            out << outcome << std::endl;
            if (!passed) ++failures;
        }
    // Without this and the next test, an empty scene would leave no failures and be reported as a
    // pass.
    if (levels == 0) {
        out << "drive: the gameplay scene has no levels\n";
        return 1;
    }
    if (buses == 0) {
        out << "drive: the gameplay scene has no vehicles (GameManager.VehicleModels is empty)\n";
        return 1;
    }
    if (failures == 0)
        out << "every level completed with every vehicle: " << options.contentDir.string() << std::endl;
    else
        out << failures << " of " << drives << " drives not completed in " << options.contentDir.string() << std::endl;
    return failures == 0 ? 0 : 1;
}

}  // namespace br::app
