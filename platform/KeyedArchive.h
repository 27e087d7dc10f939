#pragma once

#include <plist/plist.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/PlistValue.h"

// Keyed archives: the platform's file format for object graphs, a binary
// property list with "$archiver", "$version", "$top" and a list "$objects"
// whose entries refer to one another by UID. These archives hold plain values
// only: dictionaries with string keys (as NSMutableDictionary), arrays (as
// NSMutableArray), strings, numbers and booleans.
namespace KeyedArchive {

// The archive of the value as its "root" object; "" when the value holds a
// kind that has no place in an archive of plain values (none, data, dates).
std::string archive(const PlistValue& value);

// The binary archive around an archiver's list of objects (taken over) whose
// entry `root` is the archived object: for archivers of other classes.
std::string writeDocument(plist_t objects, uint64_t root);

// The root object of an archive of plain values. Nothing, with a reason in
// `error`, when the bytes are not one: another archiver, classes other than
// dictionaries, arrays and strings, references that lead nowhere or back
// into themselves, non-string keys, or more nesting or values than an archive
// of the program holds.
std::optional<PlistValue> unarchive(const std::string& bytes, std::string* error = nullptr);

}  // namespace KeyedArchive
