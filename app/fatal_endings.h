// How the renderer ends where it cannot go on: running out of memory is the documented error
// exit; every other abort, uncaught exception or fatal signal is a crash, named in the log.
#pragma once

namespace app {

// What standard output receives when the rendering cannot be made.
inline constexpr char kErrorExitMessage[] = "error!";

// Writes kErrorExitMessage to standard output and exits with 1, from wherever memory ran out:
// nothing can be freed or unwound there.
[[noreturn]] void EndOutOfMemory();

// Ends the process by SIGABRT's default action, for a failure whose line is already in the log:
// no second line names the signal.
[[noreturn]] void EndWithAbort();

// Installs the endings: an uncaught std::bad_alloc ends as EndOutOfMemory; any other uncaught
// exception, abort or fatal signal writes one line naming it to the log and then takes the
// signal's default action, so that a caller sees a crash as a crash. Later calls change nothing.
void InstallFatalEndings();

}  // namespace app
