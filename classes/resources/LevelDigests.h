#pragma once

#include <span>
#include <string>

// The expected MD5 digests (32 lower-case hex digits) of the shipped level
// files, by box x 25 + level: a level file whose text has another digest was
// changed after shipping. An entry is null where no level file is shipped.
namespace LevelDigests {

constexpr int kCount = 17 * 25;

// The expected digest at the index; null when none is known (no shipped
// file, or an index outside the table, which is reported).
const char* expectedDigest(int index);

// Whether the level file's text is the shipped one: its MD5 equals the
// expected digest at the index, or no digest is known there.
bool matchesShipped(int index, const std::string& data);

// Replaces the built-in table until called again with an empty span (tests
// check the rule against digests of their own files).
void replaceTable(std::span<const char* const> table);

}  // namespace LevelDigests
