/* A window module as another build of the game would leave it: its entry points are there, under
   their names, but it says it is from another build. The executable must refuse it before it calls
   anything else of it. */
const char* busroute_window_module_build(void) { return "0.0.0-another-build"; }

void* busroute_window_module(void) { return 0; }
