#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "classes/level/LevelHintRecords.h"
#include "classes/level/TouchRecord.h"

// The bytes of hint files: keyed archives (binary property lists with
// "$archiver", "$top", "$objects" and UIDs). A touch file's root is an array
// of "TouchRecord" objects; a candy or lamp file's root is a dictionary from
// frame numbers to "CandyRecord" objects.
//
// Reading is strict, since hint files may come from anywhere: the bytes must
// be an archive of exactly these shapes, within caps on size, values and
// nesting, with every UID leading to an object of the expected class, finger
// slots 0-4, touch types 0-3, 32-bit integers and finite numbers. Anything
// else is unreadable and gives nothing, with the reason in `error`.
namespace HintArchive {

std::string archiveTouches(const std::vector<Ref<TouchRecord>>& touches);
std::optional<std::vector<Ref<TouchRecord>>> unarchiveTouches(const std::string& bytes,
                                                              std::string* error = nullptr);

std::string archiveCandyRecords(const std::map<int, CandyRecord>& records);
std::optional<std::map<int, CandyRecord>> unarchiveCandyRecords(const std::string& bytes,
                                                                std::string* error = nullptr);

}  // namespace HintArchive
