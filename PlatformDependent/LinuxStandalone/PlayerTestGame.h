#pragma once
// A game the player starts and runs until it is told to quit, written by
// the data-folder builder from Tools/DataFolderBuilder/PlayerTestGame.json:
// the managed runtime, settings without the splash screen, a build with one
// scene, and that scene with one game object.

#include <string>

// False, after a failed check, when the folder could not be written.
bool BuildPlayerTestGame(const std::string& folder);
// A game whose one script refuses the first quit, asks for another one with
// exit code 5 on the next frame and lets that one through
// (PlayerTestGames/QuitRefusal.json with its Assembly-CSharp.dll).
bool BuildQuitRefusalGame(const std::string& folder);
// Any description the same way.
bool BuildTestDataFolder(const char* description, const std::string& folder);
