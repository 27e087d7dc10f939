#pragma once

#include <string>

// Where the program reads and writes files.
//
// The data folder holds preferences, caches, stores, logs and the configuration
// file. It is, in order of precedence: the folder set by setDataDir (from
// --data-dir), $GULPO_DATA_DIR, $XDG_DATA_HOME/gulpo, ~/.local/share/gulpo.
namespace Paths {

// Overrides the data folder for the rest of the process (or until called again).
void setDataDir(const std::string& dir);
// The data folder, created (mode 0700) when missing.
std::string dataDir();
// The data folder in force, as it is (not created).
std::string chosenDataDir();
// A file or folder inside the data folder.
std::string dataFile(const std::string& name);

// The folder that holds the running executable.
std::string executableDir();

// Creates a folder and its parents; true when it exists afterwards.
bool makeDirs(const std::string& dir, unsigned mode = 0700);

}  // namespace Paths
