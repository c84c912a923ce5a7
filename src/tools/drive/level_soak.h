// Plays level after level in one process with the autopilot, as a headless run does, and reads
// the process's resident memory as given numbers of levels are played: what a long run holds.
#pragma once

#include <vector>

#include "session/game_start.h"

namespace br::app {

struct SoakReading {
    int levels = 0;        // levels played (completed or failed) when read
    long long frames = 0;  // frames run by then
    long residentKb = 0;   // resident memory then
};

struct SoakOptions {
    GameStart start;
    int levels = 1000;
    std::vector<int> readAt;           // after how many levels to read, rising
    long long frameLimit = 1LL << 40;  // given up after this many frames
};

// The readings taken, one per entry of `readAt` reached; fewer when the game could not start or
// the frame limit came first.
std::vector<SoakReading> playLevels(const SoakOptions& options);

// This process's resident memory, kB; 0 where the system does not say.
long residentKb();

}  // namespace br::app
