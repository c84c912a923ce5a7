// Registers every component class of the runtime and of the game's folders, once per process.
#pragma once

namespace br::app {

void registerGameClasses();
// Puts every process-wide value of the game back as at program start.
void resetProcessState();

}  // namespace br::app
