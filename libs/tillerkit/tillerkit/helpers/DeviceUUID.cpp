/*
 * Serves one identifier per installation, cached in memory after the first request and kept on
 * disk between runs. getUUID holds the cache lock while loadOrCreate reads the file, checks its
 * shape and, if needed, turns to createNewUUID. forgetCachedUUID takes the same lock, so a reset
 * cannot fall in the middle of a load.
 */
#include "tillerkit/helpers/DeviceUUID.h"

#include <sys/random.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <optional>

#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "platform/Paths.h"

namespace {

std::mutex& cacheMutex() {
  static std::mutex m;
  return m;
}

std::optional<std::string>& cachedUUID() {
  static std::optional<std::string> uuid;
  return uuid;
}

void fillRandom(unsigned char* bytes, size_t count) {
  size_t done = 0;
  // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so each pass
  // continues from `done`.
  while (done < count) {
    ssize_t n = getrandom(bytes + done, count - done, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // only on kernels without getrandom; never seen in practice
    done += static_cast<size_t>(n);
  }
}

bool looksLikeUUID(const std::string& text) {
  if (text.size() != 36) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

std::string trimmed(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t\r\n");
  size_t end = text.find_last_not_of(" \t\r\n");
  // Blank text must be caught here, because substr with npos as its start would throw.
  return begin == std::string::npos ? std::string() : text.substr(begin, end - begin + 1);
}

// The stored identifier, or a new one stored in its place. A file that
// exists but cannot be read is left alone: replacing it would change the
// identity of the installation.
std::string loadOrCreate() {
  const std::string path = DeviceUUID::storePath();
  std::string error;
  if (auto stored = AtomicFile::read(path, &error)) {
    std::string uuid = trimmed(*stored);
    if (looksLikeUUID(uuid)) return uuid;
    Log::warning("the device identifier file is not valid; making a new identifier");
  }
  std::string uuid = DeviceUUID::createNewUUID();
  if (!error.empty()) {
    Log::warning("cannot read the device identifier: " + error);
    // This identifier lives only in the process cache; the next run tries the file again.
    return uuid;
  }
  if (!AtomicFile::write(path, uuid + "\n", 0600, &error)) {
    Log::warning("cannot store the device identifier: " + error);
  }
  return uuid;
}

}  // namespace

std::string DeviceUUID::createNewUUID() {
  unsigned char b[16] = {};
  fillRandom(b, sizeof b);
  // Keeps the low four bits and sets the high ones to 4: 0xAB becomes 0x4B.
  b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);  // version 4
  // Sets the top two bits to 10, so 0xFF becomes 0xBF and the fourth group starts with 8, 9, A or
  // B.
  b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);  // RFC 4122 variant
  // 32 digits, 4 dashes and the terminating null.
  char text[37];
  std::snprintf(text, sizeof text,
                "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", b[0],
                b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13],
                b[14], b[15]);
  return text;
}

std::string DeviceUUID::getUUID() {
  std::lock_guard<std::mutex> lock(cacheMutex());
  if (!cachedUUID()) cachedUUID() = loadOrCreate();
  return *cachedUUID();
}

void DeviceUUID::forgetCachedUUID() {
  std::lock_guard<std::mutex> lock(cacheMutex());
  cachedUUID().reset();
}

std::string DeviceUUID::storePath() { return Paths::dataFile("device_uuid"); }
