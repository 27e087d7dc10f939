#pragma once

#include <string>

// The identifier of this installation: a random UUID made on first use and
// kept in "device_uuid" in the data folder (mode 0600), so it survives
// restarts and stays the same for the process. It is drawn from the system's
// entropy, not from the game's seedable random source, so that two
// installations never share it.
class DeviceUUID {
public:
  // A new random (version 4) UUID in upper case, "8-4-4-4-12" hex digits.
  static std::string createNewUUID();
  // The stored identifier; when there is none, a new one is made and stored
  // (a failed write is logged, and the identifier still holds for the
  // process).
  static std::string getUUID();
  // Forgets the identifier read in this process; the next getUUID reads the
  // store of the data folder in force then.
  static void forgetCachedUUID();
  static std::string storePath();
};
