/*
 * Turns recorded touches and candy positions into keyed archives and back. Writing goes through
 * Writer, which gives each object its place in one flat list as its UID; records are appended
 * before the collection that lists them, and the collection becomes the root. Reading tests size,
 * format and structure before libplist parses the bytes, then Reader follows the UIDs from the
 * root to the records. A reading is all or nothing: one bad field empties the whole result, and
 * the first reason noted is the one reported.
 */
#include "classes/hints/HintArchive.h"

#include <plist/plist.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <set>
#include <string_view>

#include "platform/BinaryPlist.h"
#include "platform/KeyedArchive.h"

namespace HintArchive {

namespace {

constexpr const char* kArchiver = "NSKeyedArchiver";
// A recorded play of several minutes at 60 steps a second stays far below
// these (the files shipped are 6 KB at most); libplist builds a node per
// value, so the caps also bound memory and time.
constexpr size_t kMaxBytes = 256 * 1024;
constexpr uint64_t kMaxValues = 200000;
// The archive's own nesting: top, "$objects", an object, its list of UIDs.
constexpr int kMaxDepth = 4;
// Both are counts, so readTouch accepts finger indices 0 to 4 and touch types 0 to 3 and refuses
// the file otherwise.
constexpr int kFingerSlots = 5;
constexpr int kTouchTypes = 4;

constexpr const char* kTouchClass = "TouchRecord";
constexpr const char* kCandyClass = "CandyRecord";
// Writing uses the mutable names only; reading takes either, as both are read through the same
// keys.
const std::set<std::string> kArrayClasses = {"NSMutableArray", "NSArray"};
const std::set<std::string> kDictionaryClasses = {"NSMutableDictionary", "NSDictionary"};

// Freeing a node frees everything placed in it, so only the topmost node of a tree may be owned
// this way. An item taken out of a tree is borrowed.
struct PlistDeleter {
  void operator()(plist_t p) const { plist_free(p); }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

// --- Writing ----------------------------------------------------------------------------------

// Builds "$objects": entry 0 is "$null", each object follows what it refers to.
class Writer {
public:
  // With "$null" at place 0 the first real object gets UID 1, which lets Reader refuse UID 0
  // outright.
  Writer() : objects_(plist_new_array()) { append(plist_new_string("$null")); }

  // The list takes ownership of the node. The UID returned is the number of items already there,
  // so the order of appends fixes the UIDs and nothing may be inserted or removed later.
  uint64_t append(plist_t node) {
    plist_array_append_item(objects_.get(), node);
    return count_++;
  }

  // A new keyed object of the class, its fields still to be set.
  plist_t object(const char* className, std::initializer_list<const char*> superclasses) {
    plist_t node = plist_new_dict();
    // This may append the class description to the list first. The new object itself is not in the
    // list yet: the caller sets its fields and must then append it, which gives it its UID and an
    // owner.
    plist_dict_set_item(node, "$class", plist_new_uid(classUID(className, superclasses)));
    return node;
  }

  static plist_t uidList(const std::vector<uint64_t>& uids) {
    plist_t list = plist_new_array();
    // The given order is kept; a dictionary relies on it to pair its keys with its values.
    for (uint64_t uid : uids) plist_array_append_item(list, plist_new_uid(uid));
    return list;
  }

  std::string finish(uint64_t root) {
    // The list is given away here and objects_ is null afterwards, so a writer serves for one
    // archive and takes no further objects.
    return KeyedArchive::writeDocument(objects_.release(), root);
  }

private:
  // One description per class, shared by all its objects.
  uint64_t classUID(const char* className, std::initializer_list<const char*> superclasses) {
    // Looked up by name alone, so the superclasses count only for the first object of a class;
    // later calls for that name must mean the same ones.
    auto found = classes_.find(className);
    if (found != classes_.end()) return found->second;
    plist_t names = plist_new_array();
    plist_array_append_item(names, plist_new_string(className));
    for (const char* name : superclasses) plist_array_append_item(names, plist_new_string(name));
    plist_t description = plist_new_dict();
    plist_dict_set_item(description, "$classname", plist_new_string(className));
    plist_dict_set_item(description, "$classes", names);
    return classes_[className] = append(description);
  }

  PlistPtr objects_;
  uint64_t count_ = 0;
  std::map<std::string, uint64_t> classes_;
};

// Integers are written from 32-bit values (two's complement for negatives,
// which the reader casts back), numbers from 32-bit floats.
void setInt(plist_t object, const char* key, int32_t value) {
  // Widening through int64_t spreads the sign: -1 is stored as 0xFFFFFFFFFFFFFFFF, and
  // Reader::integer turns it back into -1.
  plist_dict_set_item(object, key, plist_new_uint(static_cast<uint64_t>(int64_t{value})));
}
void setFloat(plist_t object, const char* key, float value) {
  // A double holds every float exactly, so the cast back in floatField gives the same value.
  plist_dict_set_item(object, key, plist_new_real(value));
}

// --- Reading ----------------------------------------------------------------------------------

// The items of an array in one pass: libplist finds an item by index by
// walking the list from its start.
std::vector<plist_t> itemsOf(plist_t array) {
  std::vector<plist_t> items;
  plist_array_iter iter = nullptr;
  plist_array_new_iter(array, &iter);
  for (plist_t item = nullptr;;) {
    plist_array_next_item(array, iter, &item);
    // The iterator tells its end by a null item; an empty array ends in the first round.
    if (item == nullptr) break;
    items.push_back(item);
  }
  // Only the iterator is the caller's to free. The items still belong to the array and live as
  // long as its tree.
  std::free(iter);
  return items;
}

std::string stringOf(plist_t node) {
  // A missing node or one of another type reads as an empty text, which matches none of the names
  // looked for, so callers refuse it without a case of their own.
  if (node == nullptr || plist_get_node_type(node) != PLIST_STRING) return "";
  uint64_t length = 0;
  const char* text = plist_get_string_ptr(node, &length);
  return text ? std::string(text, length) : std::string();
}

// Resolves the UIDs of one archive and reads the fields of its records,
// remembering the first thing that was wrong.
class Reader {
public:
  // Laid out once so that a UID is a plain index into the vector. The nodes are borrowed, so the
  // parsed document must outlive the reader.
  explicit Reader(plist_t objects) : objects_(itemsOf(objects)) {}

  // Answers false so that a check can end in "return fail(...)". The first reason stays: when a
  // lookup fails deep inside, the broader complaints of its callers do not cover it.
  bool fail(const std::string& why) {
    if (error_.empty()) error_ = why;
    return false;
  }
  const std::string& error() const { return error_; }

  // The object a UID names, when it is an object of one of the classes. The
  // records hold no references of their own, so a reference back to the
  // collection (a cycle) names an object of the wrong class and is refused.
  plist_t object(plist_t reference, const std::set<std::string>& classes) {
    if (reference == nullptr || plist_get_node_type(reference) != PLIST_UID) {
      fail("a reference is not a UID");
      return nullptr;
    }
    uint64_t uid = 0;
    plist_get_uid_val(reference, &uid);
    // UID 0 is "$null", which is not accepted for any reference here. The highest valid UID is one
    // below the number of objects: of 6 objects, 5 is the last and 6 is refused.
    if (uid == 0 || uid >= objects_.size()) {
      fail("a reference leads nowhere");
      return nullptr;
    }
    plist_t node = objects_[static_cast<size_t>(uid)];
    if (classes.empty()) return node;  // a plain value
    // A node that is no dictionary or has no readable class gives an empty name, which is in none
    // of the class sets and so is refused below.
    const std::string name = className(node);
    if (classes.count(name) == 0) {
      fail("an object of class \"" + name + "\" where another was expected");
      return nullptr;
    }
    return node;
  }

  // The objects a collection lists under `key`, resolved.
  std::optional<std::vector<plist_t>> members(plist_t collection, const char* key,
                                              const std::set<std::string>& classes) {
    plist_t list = plist_dict_get_item(collection, key);
    if (list == nullptr || plist_get_node_type(list) != PLIST_ARRAY) {
      fail("a collection has no list");
      return std::nullopt;
    }
    std::vector<plist_t> nodes;
    // The nodes keep the order of the list, and an empty list is a valid, empty result. One
    // reference that does not resolve drops the whole collection.
    for (plist_t reference : itemsOf(list)) {
      plist_t node = object(reference, classes);
      if (node == nullptr) return std::nullopt;
      nodes.push_back(node);
    }
    return nodes;
  }

  // Whether the record holds exactly these fields besides its class.
  bool hasExactFields(plist_t record, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
      if (plist_dict_get_item(record, key) == nullptr)
        return fail(std::string("no \"") + key + "\"");
    }
    // All the named keys were found above, so the count alone reveals a stranger: a touch has six
    // fields and "$class", 7 in all. That "$class" exists is known because object() resolved it
    // before the record got here.
    if (plist_dict_get_size(record) != keys.size() + 1) return fail("a record has other fields");
    return true;
  }

  std::optional<int32_t> integer(plist_t node, int64_t lowest, int64_t highest) {
    if (node == nullptr || plist_get_node_type(node) != PLIST_UINT) {
      fail("an integer field is not an integer");
      return std::nullopt;
    }
    uint64_t raw = 0;
    plist_get_uint_val(node, &raw);
    // Undoes the widening of setInt, so a negative value meets the bounds as a negative and not as
    // a huge positive one.
    const auto value = static_cast<int64_t>(raw);
    if (value < lowest || value > highest) {
      fail("an integer field is out of range");
      return std::nullopt;
    }
    // The cast keeps the value only while the bounds lie within 32 bits, so a caller must not pass
    // wider ones.
    return static_cast<int32_t>(value);
  }
  std::optional<int32_t> integerField(plist_t record, const char* key,
                                      int64_t lowest = std::numeric_limits<int32_t>::min(),
                                      int64_t highest = std::numeric_limits<int32_t>::max()) {
    return integer(plist_dict_get_item(record, key), lowest, highest);
  }

  std::optional<float> floatField(plist_t record, const char* key) {
    plist_t node = plist_dict_get_item(record, key);
    double value = 0;
    if (node != nullptr && plist_get_node_type(node) == PLIST_REAL)
      plist_get_real_val(node, &value);
    // The range is tested on the double, before the cast: 1e39 is finite as a double but beyond
    // the largest float, about 3.4e38, and casting it would be undefined. Infinities and NaN are
    // refused too.
    if (node == nullptr || plist_get_node_type(node) != PLIST_REAL || !std::isfinite(value) ||
        std::fabs(value) > std::numeric_limits<float>::max()) {
      fail(std::string("\"") + key + "\" is not a finite number");
      return std::nullopt;
    }
    return static_cast<float>(value);
  }

  std::optional<bool> boolField(plist_t record, const char* key) {
    plist_t node = plist_dict_get_item(record, key);
    if (node == nullptr || plist_get_node_type(node) != PLIST_BOOLEAN) {
      fail(std::string("\"") + key + "\" is not a boolean");
      return std::nullopt;
    }
    uint8_t value = 0;
    plist_get_bool_val(node, &value);
    return value != 0;
  }

private:
  std::string className(plist_t node) {
    if (node == nullptr || plist_get_node_type(node) != PLIST_DICT) return "";
    // The empty set asks for a plain value, so object() returns before it would call className
    // again; this keeps the two from calling each other without end on a class that refers to
    // itself.
    plist_t description = object(plist_dict_get_item(node, "$class"), {});
    if (description == nullptr || plist_get_node_type(description) != PLIST_DICT) return "";
    return stringOf(plist_dict_get_item(description, "$classname"));
  }

  std::vector<plist_t> objects_;
  std::string error_;
};

// The reason is written only when the caller gave a place for it; a null pointer just means nobody
// asks why.
template <class T>
std::optional<T> refuse(std::string* error, const std::string& why) {
  if (error) *error = why;
  return std::nullopt;
}

// Parses the archive and hands its root object's node to `read`.
template <class T>
std::optional<T> readArchive(const std::string& bytes, std::string* error,
                             const std::set<std::string>& rootClasses,
                             const std::function<std::optional<T>(Reader&, plist_t)>& read) {
  // The tests run from the cheapest to the dearest, and all of them come before libplist builds
  // its first node.
  if (bytes.size() > kMaxBytes) return refuse<T>(error, "the file is too large");
  if (!BinaryPlist::isBinary(bytes)) return refuse<T>(error, "it is not a binary property list");
  // libplist has no limits of its own: the structure is checked first.
  const std::string problem = BinaryPlist(bytes).check(kMaxDepth, kMaxValues);
  if (!problem.empty()) return refuse<T>(error, problem);
  plist_t parsed = nullptr;
  // The cap above keeps the size within 32 bits, so this cast loses nothing.
  plist_from_bin(bytes.data(), static_cast<uint32_t>(bytes.size()), &parsed);
  // Owned from here on, so each return below frees the tree. The nodes taken from it are borrowed,
  // and the result must not keep any of them.
  PlistPtr document(parsed);
  if (parsed == nullptr || plist_get_node_type(parsed) != PLIST_DICT) {
    return refuse<T>(error, "it is not a keyed archive");
  }
  if (stringOf(plist_dict_get_item(parsed, "$archiver")) != kArchiver) {
    return refuse<T>(error, "it was made by another archiver");
  }
  plist_t objects = plist_dict_get_item(parsed, "$objects");
  plist_t top = plist_dict_get_item(parsed, "$top");
  if (objects == nullptr || plist_get_node_type(objects) != PLIST_ARRAY || top == nullptr ||
      plist_get_node_type(top) != PLIST_DICT) {
    return refuse<T>(error, "it has no objects or no top");
  }
  Reader reader(objects);
  plist_t root = reader.object(plist_dict_get_item(top, "root"), rootClasses);
  // A missing or unsuitable root has already noted its reason in the reader. A read function that
  // answers nothing must have called fail() as well, or the caller gets a refusal without a
  // reason.
  std::optional<T> result = root ? read(reader, root) : std::nullopt;
  if (!result) return refuse<T>(error, reader.error());
  return result;
}

std::optional<Ref<TouchRecord>> readTouch(Reader& reader, plist_t node) {
  if (!reader.hasExactFields(node, {"index", "x", "y", "type", "time", "uitouchAdress"})) {
    return std::nullopt;
  }
  const auto index = reader.integerField(node, "index", 0, kFingerSlots - 1);
  const auto x = reader.floatField(node, "x");
  const auto y = reader.floatField(node, "y");
  const auto type = reader.integerField(node, "type", 0, kTouchTypes - 1);
  const auto time = reader.floatField(node, "time");
  const auto identity = reader.integerField(node, "uitouchAdress");
  // All the fields are read before this test, so with several bad ones the order above decides
  // which is reported. The record is made only afterwards and is never half filled.
  if (!index || !x || !y || !type || !time || !identity) return std::nullopt;
  Ref<TouchRecord> touch = create<TouchRecord>();
  touch->index = *index;
  touch->storedPosition = Vector{*x, *y};
  touch->type = *type;
  touch->time = *time;
  touch->uitouchAdress = *identity;
  return touch;
}

std::optional<CandyRecord> readCandy(Reader& reader, plist_t node) {
  if (!reader.hasExactFields(
          node, {"frameNumber", "candyPositionX", "candyPositionY", "candyLPositionX",
                 "candyLPositionY", "candyRPositionX", "candyRPositionY", "twoCandies"})) {
    return std::nullopt;
  }
  // It has to be an integer, but its value goes nowhere: the frame comes from the dictionary's
  // key.
  const auto frame = reader.integerField(node, "frameNumber");
  std::optional<float> values[6];
  const char* keys[6] = {"candyPositionX",  "candyPositionY",  "candyLPositionX",
                         "candyLPositionY", "candyRPositionX", "candyRPositionY"};
  // keys[i] fills values[i], and the positions below take them in pairs: 0 and 1 for
  // candyPosition, 2 and 3 for candyLPosition, 4 and 5 for candyRPosition.
  for (int i = 0; i < 6; ++i) {
    values[i] = reader.floatField(node, keys[i]);
    if (!values[i]) return std::nullopt;
  }
  const auto two = reader.boolField(node, "twoCandies");
  if (!frame || !two) return std::nullopt;
  CandyRecord record;
  record.twoCandies = *two;
  record.candyPosition = Vector{*values[0], *values[1]};
  record.candyLPosition = Vector{*values[2], *values[3]};
  record.candyRPosition = Vector{*values[4], *values[5]};
  return record;
}

}  // namespace

// Two touches give this list: 0 "$null", 1 the class TouchRecord, 2 and 3 the touches, 4 the class
// NSMutableArray, 5 the array, which is the root. No touches give an empty array at 2, its class
// at 1.
std::string archiveTouches(const std::vector<Ref<TouchRecord>>& touches) {
  Writer writer;
  std::vector<uint64_t> uids;
  for (const Ref<TouchRecord>& touch : touches) {
    plist_t object = writer.object(kTouchClass, {"NSObject"});
    setInt(object, "index", touch->index);
    setFloat(object, "x", touch->storedPosition.x);
    setFloat(object, "y", touch->storedPosition.y);
    setInt(object, "type", touch->type);
    setFloat(object, "time", touch->time);
    setInt(object, "uitouchAdress", touch->uitouchAdress);
    uids.push_back(writer.append(object));
  }
  // The array comes last because its list needs the UIDs the touches were given above.
  plist_t array = writer.object("NSMutableArray", {"NSArray", "NSObject"});
  plist_dict_set_item(array, "NS.objects", Writer::uidList(uids));
  return writer.finish(writer.append(array));
}

std::optional<std::vector<Ref<TouchRecord>>> unarchiveTouches(const std::string& bytes,
                                                              std::string* error) {
  using Touches = std::vector<Ref<TouchRecord>>;
  return readArchive<Touches>(
      bytes, error, kArrayClasses, [](Reader& reader, plist_t root) -> std::optional<Touches> {
        // Only touch records may be listed; an object of another class ends the reading. Their
        // order is the order of the recording as it was passed to archiveTouches.
        const auto nodes = reader.members(root, "NS.objects", {kTouchClass});
        if (!nodes) return std::nullopt;
        Touches touches;
        for (plist_t node : *nodes) {
          std::optional<Ref<TouchRecord>> touch = readTouch(reader, node);
          if (!touch) return std::nullopt;
          touches.push_back(*touch);
        }
        return touches;
      });
}

// The record's own frame number stays 0: the frame is the key it is stored under.
std::string archiveCandyRecords(const std::map<int, CandyRecord>& records) {
  Writer writer;
  std::vector<uint64_t> keys;
  std::vector<uint64_t> values;
  // The key and the record of a frame are pushed in the same turn, so place i of both lists
  // belongs to one frame. The first frame takes UID 1 for its key, 2 for the class and 3 for the
  // record; the second takes 4 and 5, as the class is shared.
  for (const auto& [frame, record] : records) {
    // A frame must not be negative, since unarchiveCandyRecords accepts only 0 and above.
    keys.push_back(writer.append(plist_new_uint(static_cast<uint64_t>(int64_t{frame}))));
    plist_t object = writer.object(kCandyClass, {"NSObject"});
    setInt(object, "frameNumber", 0);
    setFloat(object, "candyPositionX", record.candyPosition.x);
    setFloat(object, "candyPositionY", record.candyPosition.y);
    setFloat(object, "candyLPositionX", record.candyLPosition.x);
    setFloat(object, "candyLPositionY", record.candyLPosition.y);
    setFloat(object, "candyRPositionX", record.candyRPosition.x);
    setFloat(object, "candyRPositionY", record.candyRPosition.y);
    plist_dict_set_item(object, "twoCandies", plist_new_bool(record.twoCandies ? 1 : 0));
    values.push_back(writer.append(object));
  }
  plist_t dictionary = writer.object("NSMutableDictionary", {"NSDictionary", "NSObject"});
  plist_dict_set_item(dictionary, "NS.keys", Writer::uidList(keys));
  plist_dict_set_item(dictionary, "NS.objects", Writer::uidList(values));
  return writer.finish(writer.append(dictionary));
}

std::optional<std::map<int, CandyRecord>> unarchiveCandyRecords(const std::string& bytes,
                                                                std::string* error) {
  using Records = std::map<int, CandyRecord>;
  return readArchive<Records>(
      bytes, error, kDictionaryClasses, [](Reader& reader, plist_t root) -> std::optional<Records> {
        // The keys are bare integers without a class, hence the empty set; that they are integers
        // is tested in the loop below.
        const auto keys = reader.members(root, "NS.keys", {});
        const auto values = keys ? reader.members(root, "NS.objects", {kCandyClass}) : std::nullopt;
        if (!values) return std::nullopt;
        // Has to come before the loop, which uses one index for both lists.
        if (keys->size() != values->size()) {
          reader.fail("the frames and the records differ in number");
          return std::nullopt;
        }
        Records records;
        for (size_t i = 0; i < keys->size(); ++i) {
          const auto frame = reader.integer((*keys)[i], 0, std::numeric_limits<int32_t>::max());
          // The record is read only under a valid frame, so a bad key is reported before anything
          // wrong in its record.
          std::optional<CandyRecord> record =
              frame ? readCandy(reader, (*values)[i]) : std::nullopt;
          if (!record) return std::nullopt;
          // For a frame already present emplace keeps the earlier record and answers false, so a
          // repeated key refuses the file instead of quietly losing a record.
          if (!records.emplace(*frame, *record).second) {
            reader.fail("a frame has two records");
            return std::nullopt;
          }
        }
        return records;
      });
}

}  // namespace HintArchive
