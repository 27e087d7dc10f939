#pragma once

#include <string>

// The program's configuration: server base URLs, service keys and
// identifiers, and the constant secrets the game builds in.
//
// An entry's value comes from, in order: the environment variable
// GULPO_CFG_<ENTRY> (the entry name upper-cased, every character that is not a
// letter or digit turned into '_'), the string entry of that name in
// "config.json" in the data folder, and last the compiled-in default the
// caller passes (the specified value). Values are never logged: some are
// secrets.
namespace Config {

std::string string(const std::string& entry, const std::string& defaultValue);
// A number entry; a value that is not a whole number gives the default.
long long integer(const std::string& entry, long long defaultValue);

// The environment variable that overrides an entry.
std::string environmentName(const std::string& entry);

// Forgets the file read so far; the next look-up reads "config.json" again
// (from the data folder in force then).
void reload();

}  // namespace Config
