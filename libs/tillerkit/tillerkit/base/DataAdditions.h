#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Helpers on raw bytes and the files that hold them.

// Decodes Base64 text leniently: bytes outside the alphabet (line breaks,
// blanks) are skipped, the first "=" ends the data (bytes after it are
// ignored) and an incomplete group at the end without "=" is dropped. A lone
// value before "=" adds nothing.
std::vector<uint8_t> base64DataFromString(std::string_view text);

// An identifier from outside (a feed, a server) as a safe file name: itself
// when it is 1 to 64 of A-Z a-z 0-9 "_" "-", else "x" and its bytes in
// lower-case hex; "" for an empty identifier or one longer than 64 bytes.
// Such a name never leaves its folder.
std::string safeFileName(std::string_view identifier);

// Marks a file as not to be backed up. Nothing backs up the data folder on
// this platform, so there is nothing to mark: answers whether the file exists.
bool addSkipBackupAttribute(const std::string& path);
