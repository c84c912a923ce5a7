// busroute: plays the game, runs it headless, or plays scenario files.
#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "session/ad_network_options.h"
#include "session/command_line_numbers.h"
#include "session/content_paths.h"
#include "tools/drive/drive_check.h"
#include "tools/drive/driving_line_check.h"
#include "tools/drive/time_limit_check.h"
#include "session/game_classes.h"
#include "app/headless_runner.h"
#include "session/instance_lock.h"
#include "session/log_file.h"
#include "session/path_options.h"
#include "app/notifications_command.h"
#include "app/replay_command.h"
#include "session/run_limits.h"
#include "tools/scenario/scenario_runner.h"
#include "app/window_module_loader.h"
#include "window_api/window_module.h"
#include "window_api/window_sizes.h"
#include "backends/sqlite_prefs/data_dir.h"
#include "backends/system/build_settings.h"
#include "backends/system/system_clock.h"
#include "engine/class_reference.h"
#include "engine/scene_file/scene_file_source.h"
#include "engine/flicks.h"

// Declares every option, parses the command line, then takes the branch of the subcommand given.
// Each of those branches returns, so everything after the scenario branch belongs to a plain game,
// in a window or headless. Refused input ends with 2, as does a game whose data folder is already
// locked; a failed check or an unwritten class reference ends with 1.
int main(int argc, char** argv) {
    CLI::App cli{"Bus Route: drive the bus through every checkpoint to the finish before the clock runs out."};
    cli.set_version_flag("--version", std::string("busroute ") + BR_VERSION);
    bool headless = false;
    // Optional, so that "not given" stays apart from a given zero: --frames 0 asks for a run of no
    // frames, while leaving it out keeps the default length headless and no set end in a window.
    std::optional<long long> frames;
    std::optional<double> seconds;
    std::optional<std::string> dataDir;
    std::optional<std::string> contentDir;
    // A fixed default, so two runs without --seed start their random numbers from the same seed.
    unsigned seed = 1;
    int scene = 0;  // the menu
    bool noAutopilot = false;
    bool autopilot = false;
    long long maxSceneFileMegabytes = 64;
    auto* headlessOpt = cli.add_flag("--headless", headless, "Run without a window, at a fixed frame time of 1/60 s");
    auto* framesOpt = cli.add_option("--frames", frames, "Frames to run (in a window: at a fixed 1/60 s, then quit)")
                          ->check(br::app::wholeNumberIn(0, br::app::kMostRunFrames));
    cli.add_option("--seconds", seconds, "Seconds of game time to run (in a window: as --frames S*60)")
        ->check(br::app::finiteNumberIn(0, br::app::kLongestRunSeconds))
        ->excludes(framesOpt);
    cli.add_option("--data-dir", dataDir, "Folder for saved progress (default: $XDG_DATA_HOME/busroute)");
    cli.add_option("--content", contentDir, "Content folder holding scenes.json");
    // The upper bound is 2^32 - 1, the largest value a 32-bit unsigned can hold, so an accepted
    // seed fits the variable without wrapping.
    cli.add_option("--seed", seed, "Seed of the random numbers")->check(br::app::wholeNumberIn(0, 4294967295LL));
    cli.add_option("--scene", scene, "Build index of the first scene")
        ->check(br::app::wholeNumberIn(0, br::engine::kMostBuildIndex));
    auto* noAutopilotOpt = cli.add_flag("--no-autopilot", noAutopilot, "Headless: do not press buttons or drive");
    cli.add_flag("--autopilot", autopilot,
                 "Window: press the buttons and drive as a headless run does, from the menu into a level and on "
                 "(headless runs always do unless --no-autopilot)")
        ->excludes(noAutopilotOpt);
    cli.add_option("--max-scene-file-mb", maxSceneFileMegabytes,
                   "Scene files and the scene list larger than this many megabytes are refused unread")
        ->check(br::app::wholeNumberIn(1, br::app::kMostSceneFileMegabytes))
        ->capture_default_str();
    std::optional<std::string> screenshot;
    cli.add_option("--screenshot", screenshot, "Window: save the last of --frames N frames as a PNG file")
        ->needs(framesOpt)
        ->excludes(headlessOpt);
    std::optional<std::string> windowSize;
    cli.add_option("--window-size", windowSize,
                   "Window: open at WIDTHxHEIGHT pixels (e.g. 1920x1080) for this run only; the size the window "
                   "keeps between runs stays as it was (refused with --headless)")
        ->check(br::app::sizeIn(br::app::window::kSmallestWindowSide, br::app::window::kLargestWindowSide))
        ->excludes(headlessOpt);

    br::app::AdNetworkArguments adArguments;
    cli.add_option("--ad-settings", adArguments.settingsFile,
                   "JSON file of simulated ad network settings (latency-ms, fill-rate, failure, seed, reward-seconds)")
        ->check(CLI::ExistingFile);
    cli.add_option("--ad", adArguments.settings,
                   "One simulated ad network setting as NAME=VALUE, after the file's (repeatable)");
    auto* offlineOpt =
        cli.add_flag("--offline", adArguments.offline, "Take the network as down, whatever the machine says");
    cli.add_flag("--online", adArguments.online, "Take the network as up, whatever the machine says")
        ->excludes(offlineOpt);

    std::optional<std::string> recordFile;
    std::optional<std::string> ghostFile;
    cli.add_option("--ghost", ghostFile,
                   "Window: race this replay as the ghost bus in its level, in place of the best run")
        ->check(CLI::ExistingFile);
    cli.add_option("--record", recordFile,
                   "Write the replay of the run's latest level attempt to this file (to attach to a bug report)");
    auto* replay = cli.add_subcommand(
        "replay", "Play a replay file headless, print its outcome and compare it with the recorded one");
    std::string replayPath;
    replay->add_option("file", replayPath, "Replay file")->required()->check(CLI::ExistingFile);
    bool replayWindow = false;
    replay->add_flag("--window", replayWindow,
                     "Watch it in a window: Space pauses, Right or + faster, Left or - slower, Escape stops");
    int replaySpeed = 1;
    replay->add_option("--speed", replaySpeed, "Window: the speed it starts at (1, 2, 4 or 8 times)")
        ->check(CLI::IsMember({1, 2, 4, 8}));
    bool closeAtEnd = false;
    replay->add_flag("--close-at-end", closeAtEnd, "Window: close it when the run ends (for scripts)");
    auto* scenario = cli.add_subcommand("scenario", "Play scenario files and check their expectations");
    std::vector<std::string> scenarioFiles;
    scenario->add_option("files", scenarioFiles, "Scenario files")->required()->check(CLI::ExistingFile);

    auto* check = cli.add_subcommand(
        "check",
        "Check the scene list and every scene file it names, every level's driving line, and every level's time "
        "limit against the autopilot's drive with the slowest bus (at least 1.25 times its time)");
    bool drive = false;
    check->add_flag("--drive", drive,
                    "Also play every level with the autopilot, headless, and fail on one not completed within 80% of "
                    "its time limit");
    auto* classes = cli.add_subcommand(
        "classes", "Write the reference of every component class a scene file may name (docs/classes.md)");
    std::optional<std::string> classesOutput;
    classes->add_option("--output,-o", classesOutput, "File to write it to (default: standard output)");
    std::string driver = "autopilot";
    check
        ->add_option("--driver", driver,
                     "Who drives for --drive: the autopilot, or keys: a keyboard-only driver that reacts late, "
                     "makes mistakes and must win every level with every bus for every seed with 10% of the "
                     "time in hand, the dearest bus 10% sooner than the first")
        ->check(CLI::IsMember({"autopilot", "keys"}));
    int seeds = 20;
    check->add_option("--seeds", seeds, "How many seeds the keyboard driver drives each level and bus with")
        ->check(CLI::Range(1, 1000));
    bool noRecovery = false;
    check->add_flag("--no-recovery", noRecovery,
                    "The keyboard driver without reverse and the lift, to see what they are worth");
    std::optional<std::string> driveRecordDir;
    check
        ->add_option("--record-dir", driveRecordDir,
                     "Write the replay of each drive to this folder (<Level>--<Bus>--<driver>.replay)")
        ->check(CLI::ExistingDirectory);
    int driveLevels = 0, driveVehicles = 0;
    check->add_option("--levels", driveLevels, "Drive only the first N levels (0: all)")->check(CLI::Range(0, 1000));
    check->add_option("--vehicles", driveVehicles, "Drive only the first N vehicles (0: all)")
        ->check(CLI::Range(0, 1000));
    auto* notifications = cli.add_subcommand(
        "notifications", "List the scheduled notifications and their channels, kept in the data directory");
    bool deliverDue = false;
    notifications->add_flag("--deliver-due", deliverDue,
                            "Show on the desktop whatever is due now, then exit (for a scheduler of your own)");

    // Options of the game may follow a subcommand: busroute check --content DIR.
    check->fallthrough();
    replay->fallthrough();
    scenario->fallthrough();
    notifications->fallthrough();

    // Worked out before parsing because the help footer names it; the same path is used again
    // further down for a game started without --data-dir.
    const auto stateLog = br::app::logFilePath();
    cli.footer(stateLog ? "Playing, the game also writes its log to " + stateLog->string() + " (the one before in " +
                              stateLog->filename().string() + ".1), or to busroute.log in the --data-dir folder."
                        : "Playing, the game writes its log to standard output only (HOME is not set).");

    // Looks at the raw arguments ahead of the parser; a problem found here ends the run with 2
    // before any subcommand can act on the values.
    if (const auto problem = br::app::optionLookingPathValue(argc, argv)) {
        std::cerr << *problem << '\n';
        return 2;
    }
    // This macro returns from main itself, on a parse error and also after --help or --version, so
    // the code below sees only values that passed their checks.
    CLI11_PARSE(cli, argc, argv);

    const auto content = br::app::resolveContentDir(contentDir, br::app::executablePath(argv[0]));
    // The option's range starts at 1, so the cast never meets a negative number, and casting
    // before multiplying makes the product in the wide unsigned type.
    const br::engine::SceneFileLimits sceneFiles{static_cast<std::uintmax_t>(maxSceneFileMegabytes) *
                                                 br::engine::kBytesPerMegabyte};

    if (check->parsed()) {
        // Scene files name component classes, so the registry has to be filled before their
        // content is checked.
        br::app::registerGameClasses();
        auto problems = br::engine::checkContent(content, sceneFiles);
        // Levels are built to read their driving lines only from files that build, and driven only
        // along lines that hold.
        if (problems.empty()) problems = br::app::checkDrivingLines(content, sceneFiles);
        // Each stage runs only if the ones before it found nothing, and then replaces the empty
        // list. The count printed below is therefore that of the first stage that failed: two bad
        // scene files give "2 problem(s)" and say nothing yet about driving lines or time limits.
        if (problems.empty()) problems = br::app::checkTimeLimits(content, sceneFiles);
        for (const auto& problem : problems) std::cout << problem << '\n';
        std::cout << (problems.empty() ? "content is fine: " : std::to_string(problems.size()) + " problem(s) in ")
                  << content.string() << std::endl;
        // Content problems end the command with 1 even when --drive was given, so the long drive
        // starts only on content that passed all three stages.
        if (!problems.empty()) return 1;
        if (!drive) return 0;
        br::app::DriveCheckOptions driveOptions;
        driveOptions.contentDir = content;
        driveOptions.sceneFiles = sceneFiles;
        // Anything but "keys" means the autopilot; the option's IsMember check has already refused
        // other words.
        driveOptions.driver =
            driver == "keys" ? br::app::DriveCheckOptions::Driver::Keys : br::app::DriveCheckOptions::Driver::Autopilot;
        driveOptions.seeds = seeds;
        driveOptions.keysCanRecover = !noRecovery;
        driveOptions.levels = driveLevels;
        driveOptions.vehicles = driveVehicles;
        if (driveRecordDir) driveOptions.recordDir = *driveRecordDir;
        driveOptions.gameVersion = BR_VERSION;
        return br::app::driveEveryLevel(driveOptions, std::cout);
    }

    if (classes->parsed()) {
        br::app::registerGameClasses();
        const std::string reference = br::engine::classReference();
        if (!classesOutput) {
            std::cout << reference;
            return 0;
        }
        std::ofstream file(*classesOutput, std::ios::binary);
        // A file that could not be opened fails at the insertion. The flush is tested too because
        // the text may still sit in the stream's buffer, and a full disk would then show only when
        // it is written out; without the test the command could return 0 with a cut-off file.
        if (!(file << reference) || !file.flush()) {
            std::cerr << "cannot write the class reference to " << *classesOutput << '\n';
            return 1;
        }
        return 0;
    }

    if (notifications->parsed()) {
        std::filesystem::path dir;
        try {
            // This lookup creates no folder, so asking for a list does not leave a new data
            // directory behind. It throws for an empty --data-dir, which is reported here as
            // refused input.
            dir = br::app::notificationDataDir(dataDir);
        } catch (const std::exception& e) {
            std::cerr << e.what() << '\n';
            return 2;
        }
        // Listing needs no desktop, so it returns before the window module is loaded; only
        // --deliver-due depends on that module.
        if (!deliverDue) return br::app::listNotifications(dir, std::cout);
        std::string problem;
        auto* desktop = br::app::windowModule(problem);
        if (!desktop) {
            std::cerr << "notifications cannot be shown: " << problem << '\n';
            return 2;
        }
        br::SystemClock clock;
        const auto display = desktop->devices().notificationDisplay(br::BuildSettings().productName());
        return br::app::deliverDueNotifications(dir, clock.now(), *display, std::cout);
    }

    if (replay->parsed()) {
        br::replay::PlayOptions playOptions;
        playOptions.contentDir = content;
        playOptions.sceneFiles = sceneFiles;
        if (!replayWindow) return br::app::replayFile(replayPath, playOptions, std::cout);
        // The windowed replay is read here, not by the player, so a refused file is reported
        // before the window module is loaded.
        const auto read = br::replay::readReplayFile(replayPath);
        if (!read.replay) {
            std::cout << "replay refused: " << read.problem << '\n';
            return 2;
        }
        std::string whyNot;
        std::optional<int> watched;
        if (auto* window = br::app::windowModule(whyNot)) {
            // The window takes the speed as a power of two: 8 becomes 3, 4 becomes 2, 2 becomes 1
            // and 1 becomes 0. The parser lets only those four through.
            const int speed = replaySpeed == 8 ? 3 : replaySpeed == 4 ? 2 : replaySpeed == 2 ? 1 : 0;
            watched = window->watchReplay(br::BuildSettings().productName() + " replay", *read.replay, playOptions,
                                          speed, closeAtEnd, std::cout, whyNot);
        }
        // Still empty when the module did not load or when it loaded but could not show the
        // replay; both calls were given whyNot for the reason. An outcome of 0 is a value too, so
        // the test is on the optional and not on the number.
        if (!watched) {
            std::cout << "[busroute] " << whyNot
                      << "; the replay cannot be watched (busroute replay FILE plays it "
                         "headless)"
                      << std::endl;
            return 2;
        }
        return *watched;
    }

    if (scenario->parsed()) {
        br::app::ScenarioOptions options;
        options.contentDir = content;
        options.sceneFiles = sceneFiles;
        options.out = &std::cout;
        options.gameVersion = BR_VERSION;
        // A `screenshot` step loads the window module and opens a window the first time one is asked
        // for; a step without a size draws at the window's default size.
        std::unique_ptr<br::app::window::ScenePictures> pictures;
        // The object is captured by reference so that one instance serves every screenshot step of
        // all the files; as a local of this block it outlives the call to runScenarioFiles. If the
        // module cannot be loaded, the step fails with the text in error and pictures stays null,
        // so a later step tries again.
        options.picture = [&pictures](br::app::GameSession& session, const std::filesystem::path& file,
                                      std::optional<br::app::PictureSize> size, std::string& error) {
            if (!pictures) {
                auto* window = br::app::windowModule(error);
                if (!window) return false;
                pictures = window->scenePictures();
            }
            const auto window =
                size ? br::app::window::WindowSize{size->width, size->height} : br::app::window::WindowSize{};
            return pictures->take(session, file, window, error);
        };
        std::vector<std::filesystem::path> files(scenarioFiles.begin(), scenarioFiles.end());
        return br::app::runScenarioFiles(files, options);
    }

    std::string adError;
    // Checked before the data directory is resolved, so a mistyped ad setting ends the run without
    // taking the lock or rotating a log.
    const auto adNetwork = br::app::adNetworkFrom(adArguments, adError);
    if (!adNetwork) {
        std::cerr << adError << '\n';
        return 2;
    }

    // The data directory is checked (and the run's lock taken) before anything is written: a refused
    // path leaves no log file behind, and a second run does not rotate the first one's log.
    std::filesystem::path gameDataDir;
    try {
        gameDataDir = br::resolveDataDir(dataDir);
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return 2;
    }
    // Held for the whole run. A directory where not even the lock file can be made cannot take a
    // save either, so a run there goes on without it (the store says why it keeps changes in memory).
    const br::app::InstanceLock instanceLock(gameDataDir);
    if (instanceLock.outcome() == br::app::InstanceLock::Outcome::Taken) {
        std::cerr << "[busroute] " << instanceLock.message() << std::endl;
        // The box is for a game started from the desktop's menu; without the window module there is
        // only the line above.
        std::string noModule;
        if (!headless)
            if (auto* window = br::app::windowModule(noModule))
                window->showErrorBox(br::BuildSettings().productName(), instanceLock.message());
        return 2;
    }

    // A game started from the desktop's menu shows no terminal; its log is kept in a file too.
    // A run given its own data folder keeps its log with it.
    const auto logPath = dataDir ? std::optional(gameDataDir / br::app::kLogFileName) : stateLog;
    // Declared at this level because the options below keep only the stream taken from it, which
    // has to stay open until the run returns.
    std::unique_ptr<br::app::LogFile> logFile;
    if (logPath) {
        logFile = std::make_unique<br::app::LogFile>(*logPath, stdout);
        if (!logFile->open())
            std::cout << "[busroute] " << logFile->error() << "; logging to standard output only" << std::endl;
    }

    // Filled in for a windowed run as well: the window copies the shared GameStart part, and these
    // options are used as they are when no window can be opened and the game falls back to running
    // headless.
    br::app::HeadlessOptions options;
    options.dataDir = gameDataDir;
    if (logFile) options.echoLog = logFile->stream();
    options.ads = *adNetwork;
    options.ads.autoClose = true;  // headless, nobody is there to close an ad
    options.contentDir = content;
    options.sceneFiles = sceneFiles;
    options.seed = seed;
    options.scene = scene;
    options.autopilot = !noAutopilot;
    options.recording.gameVersion = BR_VERSION;
    if (recordFile) options.recording.recordFile = *recordFile;
    if (ghostFile) {
        auto read = br::replay::readReplayFile(*ghostFile);
        // The parser checked only that the file exists. One that does not read as a replay ends
        // the run here, in a window or headless, instead of starting a race without the ghost that
        // was asked for.
        if (!read.replay) {
            std::cerr << "--ghost: " << read.problem << '\n';
            return 2;
        }
        options.recording.ghost = std::move(read.replay);
    }
    // The parser refuses both options together, so the order of the tests does not matter. Seconds
    // are rounded to the nearest frame: 2.5 gives 150, and 0.51 gives 30.6 and so 31. With
    // neither, the default of 60 * 60 = 3600 frames stays, one minute of game time.
    if (frames)
        options.frames = *frames;
    else if (seconds)
        options.frames = std::llround(*seconds * 60.0);
    if (!headless) {
        std::string whyNot;
        namespace win = br::app::window;
        std::optional<win::WindowSize> sizeAsked;
        // The parser's check left the value as text, so it is read again here with the same limits
        // to get the two numbers. Without the option, sizeAsked stays empty and play is given the
        // default WindowSize.
        if (windowSize) {
            std::string problem;
            const auto typed =
                br::app::readSize(*windowSize, win::kSmallestWindowSide, win::kLargestWindowSide, problem);
            if (!typed) {
                std::cerr << "--window-size: " << problem << '\n';
                return 2;
            }
            sizeAsked = win::WindowSize{static_cast<int>(typed->width), static_cast<int>(typed->height)};
        }
        win::WindowRun windowOptions;
        // The game starts from what the headless run would have; only the runner's own choices differ.
        static_cast<br::app::GameStart&>(windowOptions) = options;
        // The assignment above also copied autoClose, which was switched on for headless runs.
        // Taking the parsed settings afresh undoes that, so a person at the window closes the ads,
        // and only --autopilot switches it on again below.
        windowOptions.ads = *adNetwork;
        // A counted run is repeatable (screenshots are compared), so its ads answer on game time.
        windowOptions.ads.stepped = frames || seconds;
        // options.frames holds 3600 even when no length was asked for, so it is copied only for a
        // counted run; copied every time, it would give an ordinary game an end after a minute.
        if (frames || seconds) windowOptions.frames = options.frames;
        if (screenshot) windowOptions.screenshot = *screenshot;
        // The two runners have opposite defaults: the window drives itself only with --autopilot,
        // while the headless options above do so unless --no-autopilot is given.
        windowOptions.autopilot = autopilot;
        windowOptions.size = sizeAsked;
        // Nobody is there to close an ad either.
        if (autopilot) windowOptions.ads.autoClose = true;
        // A window that did play ends main here with its own exit code. If the module is missing,
        // or play returns nothing, control drops to the lines below with the reason in whyNot.
        if (auto* window = br::app::windowModule(whyNot))
            if (const auto played = window->play(br::BuildSettings().productName(),
                                                 sizeAsked.value_or(win::WindowSize{}), windowOptions, whyNot))
                return *played;
        // A headless run draws no picture, so falling back would return 0 without the file the
        // caller asked for; this ends with 2 instead.
        if (screenshot) {
            std::cout << "[busroute] " << whyNot << "; no screenshot can be taken" << std::endl;
            return 2;
        }
        std::cout << "[busroute] " << whyNot << "; running headless" << std::endl;
    }
    // Reached with --headless and also as the fallback from a window. The fallback keeps the
    // headless choices: the autopilot drives unless --no-autopilot was given, ads close by
    // themselves, and without --frames or --seconds it stops after 3600 frames.
    return br::app::runHeadless(options);
}
