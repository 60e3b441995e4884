/*
 * Gives the null commands' Wait its real delay through the clock.
 */
#include "script/NullCommands.h"

#include "util/Clock.h"

namespace tsukimado {

void NullCommands::Wait(int ms) { CurrentClock().SleepMs(ms); }

}  // namespace tsukimado
