/*
 * Plays levels in one session and samples memory on the way. Each frame the autopilot acts, the
 * world steps, and the session delivers ad answers and due notifications, before the level's end
 * is looked for. The count of ended levels decides when a reading is taken.
 */
#include "tools/drive/level_soak.h"

#include <cstdio>
#include <unistd.h>

#include "progress/game_manager.h"
#include "tools/drive/autopilot.h"

namespace br::app {

long residentKb() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return 0;
    long pages = 0, resident = 0;
    const bool read = std::fscanf(statm, "%ld %ld", &pages, &resident) == 2;
    std::fclose(statm);
    // Resident pages times kB per page: 2560 pages of 4096 bytes make 10240 kB.
    return read ? resident * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

std::vector<SoakReading> playLevels(const SoakOptions& options) {
    std::vector<SoakReading> readings;
    // As a headless run plays: its log echoed, if anywhere, and not kept.
    GameStart start = options.start;
    start.keepRecords = false;
    const auto session = startGame(start);
    if (!session) return readings;
    engine::World& world = session->world();
    Autopilot autopilot(world);
    int levels = 0;
    bool over = false;
    std::size_t next = 0;
    for (long long frame = 0; frame < options.frameLimit && levels < options.levels; ++frame) {
        autopilot.act();
        world.step();
        session->deliverAdAnswers();
        session->deliverDueNotifications();
        const GameManager* gm = GameManager::instance.get();
        const bool nowOver = gm && (gm->levelComplete || gm->levelFailed);
        // `over` holds the last frame's answer, so an ending that lasts many frames counts once.
        if (nowOver && !over) {
            ++levels;
            // Only the entry at `next` is compared, and by equality: with {5, 3} the 3 is never
            // met.
            if (next < options.readAt.size() && options.readAt[next] == levels) {
                readings.push_back({levels, frame + 1, residentKb()});
                ++next;
            }
        }
        over = nowOver;
    }
    return readings;
}

}  // namespace br::app
