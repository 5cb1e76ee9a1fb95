#pragma once
// The program's entry and exit.
#include <functional>

namespace app {

// Runs once before the message loop: titles, locale, folders, config.ini,
// single instance, screen check, splash, windows, scheduler, port probe, and
// the first window shown. Returns false when the program must end at once
// (another instance is running).
bool StartProgram();

// Writes every config.ini key, unloads the windows and ends the program. A
// call made while a shutdown is under way only ends the program.
void SaveSettingsAndQuit();

// How the program ends; tests replace it so that the test process survives.
// An empty handler puts back the default (leave the event loop).
void SetQuitHandler(std::function<void()> handler);

// True once a shutdown has begun.
bool ShutdownStarted();

// Lets tests run start-up and shutdown again in one process.
void ResetShutdownState();

}  // namespace app
