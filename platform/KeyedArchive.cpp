/*
 * Converts a PlistValue tree to and from a binary keyed archive, in which objects sit in one flat
 * list and refer to each other by UID, the index in that list. archive() lets Archiver fill the
 * list, contents before containers, and writeDocument() wraps it with the header and the root's
 * UID. unarchive() checks the bytes before libplist parses them, then Unarchiver follows the UIDs
 * from the root and rebuilds the tree. A value that cannot be converted ends the whole conversion;
 * no partial tree is returned.
 */
#include "platform/KeyedArchive.h"

#include <plist/plist.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/BinaryPlist.h"

namespace KeyedArchive {

namespace {

constexpr const char* kArchiver = "NSKeyedArchiver";
constexpr uint64_t kVersion = 100000;
// Far more than the program archives (a few hundred values, a few levels).
constexpr int kMaxDepth = 32;
constexpr uint64_t kMaxValues = 100000;
// This is 4194304 bytes, which also keeps the length well inside the uint32_t that plist_from_bin
// takes.
constexpr size_t kMaxBytes = 4 * 1024 * 1024;

struct PlistDeleter {
  void operator()(plist_t p) const { plist_free(p); }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

const char* const kDictionaryClasses[] = {"NSMutableDictionary", "NSDictionary", "NSObject"};
const char* const kArrayClasses[] = {"NSMutableArray", "NSArray", "NSObject"};

// Builds "$objects": entry 0 is "$null", every value and class description
// follows its contents.
class Archiver {
public:
  // Entry 0 is taken here, so real objects start at UID 1.
  Archiver() : objects_(plist_new_array()) { append(plist_new_string("$null")); }

  // The UID of the value's object; nothing when it cannot be archived.
  std::optional<uint64_t> encode(const PlistValue& value) {
    switch (value.type()) {
      case PlistValue::Type::Integer:
        // Two's complement: the reader casts back.
        return append(plist_new_uint(static_cast<uint64_t>(value.asInteger())));
      case PlistValue::Type::Real: return append(plist_new_real(value.heldReal()));
      case PlistValue::Type::Boolean: return append(plist_new_bool(value.asBoolean() ? 1 : 0));
      case PlistValue::Type::String: return encodeString(value.asString());
      case PlistValue::Type::Array: return encodeArray(value.asArray());
      case PlistValue::Type::Dictionary: return encodeDictionary(value.asDictionary());
      // Other types have no form here; the empty result travels up through the containers and ends
      // the archiving.
      default: return std::nullopt;
    }
  }

  // Hands the list to the caller, who must free it or pass it on; nothing can be encoded after
  // this.
  plist_t release() { return objects_.release(); }

private:
  // The array takes over the node. The new size minus one is the index just filled, which is the
  // object's UID.
  uint64_t append(plist_t node) {
    plist_array_append_item(objects_.get(), node);
    return plist_array_get_size(objects_.get()) - 1;
  }

  // libplist takes C strings: a NUL character inside would cut the text.
  std::optional<uint64_t> encodeString(const std::string& text) {
    if (text.find('\0') != std::string::npos) return std::nullopt;
    return append(plist_new_string(text.c_str()));
  }

  // For ["a", 5] in a fresh Archiver, "a" becomes 1, 5 becomes 2, the class description 3 and the
  // array object 4, which is the UID returned.
  std::optional<uint64_t> encodeArray(const PlistValue::Array& items) {
    plist_t uids = plist_new_array();
    // Frees the list if an item cannot be encoded; on success release() gives it to the object, so
    // it is not freed twice.
    PlistPtr owner(uids);
    for (const PlistValue& item : items) {
      std::optional<uint64_t> uid = encode(item);
      if (!uid) return std::nullopt;
      plist_array_append_item(uids, plist_new_uid(*uid));
    }
    plist_t object = plist_new_dict();
    plist_dict_set_item(object, "NS.objects", owner.release());
    plist_dict_set_item(object, "$class", plist_new_uid(classUID(kArrayClasses)));
    return append(object);
  }

  std::optional<uint64_t> encodeDictionary(const PlistValue::Dictionary& entries) {
    plist_t keys = plist_new_array();
    PlistPtr keysOwner(keys);
    plist_t values = plist_new_array();
    PlistPtr valuesOwner(values);
    // Both lists grow together, so a key and its value share a position; decodeDictionary() pairs
    // them again by it. Key strings are stored anew for each dictionary.
    for (const auto& [key, item] : entries) {
      std::optional<uint64_t> keyUID = encodeString(key);
      std::optional<uint64_t> valueUID = keyUID ? encode(item) : std::nullopt;
      if (!valueUID) return std::nullopt;
      plist_array_append_item(keys, plist_new_uid(*keyUID));
      plist_array_append_item(values, plist_new_uid(*valueUID));
    }
    plist_t object = plist_new_dict();
    plist_dict_set_item(object, "NS.keys", keysOwner.release());
    plist_dict_set_item(object, "NS.objects", valuesOwner.release());
    plist_dict_set_item(object, "$class", plist_new_uid(classUID(kDictionaryClasses)));
    return append(object);
  }

  // One description per class, shared by every object of it.
  uint64_t classUID(const char* const (&chain)[3]) {
    auto found = classes_.find(chain[0]);
    if (found != classes_.end()) return found->second;
    plist_t names = plist_new_array();
    for (const char* name : chain) plist_array_append_item(names, plist_new_string(name));
    plist_t description = plist_new_dict();
    plist_dict_set_item(description, "$classname", plist_new_string(chain[0]));
    plist_dict_set_item(description, "$classes", names);
    return classes_[chain[0]] = append(description);
  }

  PlistPtr objects_;
  std::map<std::string, uint64_t> classes_;
};

// A missing or non-string node reads as empty text, so callers can compare the result with an
// expected name without testing the node first.
std::string stringOf(plist_t node) {
  if (node == nullptr || plist_get_node_type(node) != PLIST_STRING) return "";
  uint64_t length = 0;
  const char* text = plist_get_string_ptr(node, &length);
  return text ? std::string(text, length) : std::string();
}

// Resolves UIDs into values, refusing whatever an archive of plain values
// never holds.
class Unarchiver {
public:
  // The list is borrowed: the document that owns it must outlive this object.
  explicit Unarchiver(plist_t objects) : objects_(objects), count_(plist_array_get_size(objects)) {}

  // Objects shared through UIDs are decoded once per use, so the count of
  // values decoded is capped as well as the depth.
  std::optional<PlistValue> decode(plist_t reference, int depth) {
    // The root has depth 0, so 32 is the deepest level accepted. A container that holds its own
    // UID is ended by these limits too, instead of recursing forever.
    if (depth > kMaxDepth) return fail("it nests too deep");
    // Keys and shared objects count each time they are decoded: an array naming one string twice
    // costs 3.
    if (++decoded_ > kMaxValues) return fail("it expands to too many values");
    plist_t object = resolve(reference);
    if (object == nullptr) return std::nullopt;
    switch (plist_get_node_type(object)) {
      case PLIST_STRING: return PlistValue(stringOf(object));
      case PLIST_BOOLEAN: {
        uint8_t b = 0;
        plist_get_bool_val(object, &b);
        return PlistValue(b != 0);
      }
      // Undoes the cast made in encode(): -1 is stored as 18446744073709551615 and comes back as
      // -1.
      case PLIST_UINT: {
        uint64_t u = 0;
        plist_get_uint_val(object, &u);
        return PlistValue(static_cast<int64_t>(u));
      }
      case PLIST_REAL: {
        double d = 0;
        plist_get_real_val(object, &d);
        return PlistValue(d);
      }
      case PLIST_DICT: return decodeObject(object, depth);
      default: return fail("it holds a value of another kind");
    }
  }

  const std::string& error() const { return error_; }

private:
  // Keeps the first reason, which is the most exact: when resolve() has already said why a
  // reference failed, the later "an object has no class" does not replace it.
  std::nullopt_t fail(const std::string& why) {
    if (error_.empty()) error_ = why;
    return std::nullopt;
  }

  // The object a UID names; "$null" (0) names nothing a plain value holds.
  plist_t resolve(plist_t reference) {
    if (reference == nullptr || plist_get_node_type(reference) != PLIST_UID) {
      fail("a reference is not a UID");
      return nullptr;
    }
    uint64_t uid = 0;
    plist_get_uid_val(reference, &uid);
    // With 5 entries the valid UIDs are 1 to 4. The upper bound also makes the narrowing to
    // uint32_t lossless.
    if (uid == 0 || uid >= count_) {
      fail("a reference leads nowhere");
      return nullptr;
    }
    return plist_array_get_item(objects_, static_cast<uint32_t>(uid));
  }

  std::optional<PlistValue> decodeObject(plist_t object, int depth) {
    // The class is itself a UID into the same list. A missing "$class" gives a null reference,
    // which resolve() refuses.
    plist_t description = resolve(plist_dict_get_item(object, "$class"));
    if (description == nullptr || plist_get_node_type(description) != PLIST_DICT) {
      return fail("an object has no class");
    }
    const std::string name = stringOf(plist_dict_get_item(description, "$classname"));
    if (name == "NSDictionary" || name == "NSMutableDictionary") {
      return decodeDictionary(object, depth);
    }
    if (name == "NSArray" || name == "NSMutableArray") return decodeArray(object, depth);
    // Archiver stores strings as plain nodes; this wrapped form is accepted as well when reading.
    if (name == "NSString" || name == "NSMutableString") {
      plist_t text = plist_dict_get_item(object, "NS.string");
      if (text == nullptr || plist_get_node_type(text) != PLIST_STRING) {
        return fail("a string object has no text");
      }
      return PlistValue(stringOf(text));
    }
    return fail("it holds an object of class \"" + name + "\"");
  }

  std::optional<std::vector<PlistValue>> decodeList(plist_t list, int depth) {
    if (list == nullptr || plist_get_node_type(list) != PLIST_ARRAY) {
      fail("a collection has no list of objects");
      return std::nullopt;
    }
    std::vector<PlistValue> values;
    const uint32_t size = plist_array_get_size(list);
    for (uint32_t i = 0; i < size; ++i) {
      // Elements lie one level below their collection, and one bad element discards the whole
      // list.
      std::optional<PlistValue> value = decode(plist_array_get_item(list, i), depth + 1);
      if (!value) return std::nullopt;
      values.push_back(std::move(*value));
    }
    return values;
  }

  std::optional<PlistValue> decodeArray(plist_t object, int depth) {
    std::optional<std::vector<PlistValue>> items =
        decodeList(plist_dict_get_item(object, "NS.objects"), depth);
    if (!items) return std::nullopt;
    return PlistValue(PlistValue::Array(std::move(*items)));
  }

  std::optional<PlistValue> decodeDictionary(plist_t object, int depth) {
    std::optional<std::vector<PlistValue>> keys =
        decodeList(plist_dict_get_item(object, "NS.keys"), depth);
    std::optional<std::vector<PlistValue>> values =
        keys ? decodeList(plist_dict_get_item(object, "NS.objects"), depth) : std::nullopt;
    if (!values) return std::nullopt;
    if (keys->size() != values->size()) return fail("a dictionary's keys and objects differ");
    PlistValue::Dictionary entries;
    for (size_t i = 0; i < keys->size(); ++i) {
      if ((*keys)[i].type() != PlistValue::Type::String) return fail("a key is not a string");
      // When a key is repeated, the later value replaces the earlier one.
      entries[(*keys)[i].asString()] = std::move((*values)[i]);
    }
    return std::make_optional<PlistValue>(std::move(entries));
  }

  plist_t objects_;
  uint32_t count_;
  uint64_t decoded_ = 0;
  std::string error_;
};

std::optional<PlistValue> refuse(std::string* error, const std::string& why) {
  if (error) *error = why;
  return std::nullopt;
}

}  // namespace

std::string archive(const PlistValue& value) {
  Archiver archiver;
  std::optional<uint64_t> root = archiver.encode(value);
  if (!root) return "";
  return writeDocument(archiver.release(), *root);
}

// Takes ownership of objects: the document frees it on return, so the caller must not use it
// again. root must be an index into that list.
std::string writeDocument(plist_t objects, uint64_t root) {
  plist_t top = plist_new_dict();
  plist_dict_set_item(top, "root", plist_new_uid(root));
  PlistPtr document(plist_new_dict());
  plist_dict_set_item(document.get(), "$archiver", plist_new_string(kArchiver));
  plist_dict_set_item(document.get(), "$version", plist_new_uint(kVersion));
  plist_dict_set_item(document.get(), "$top", top);
  plist_dict_set_item(document.get(), "$objects", objects);
  char* bytes = nullptr;
  uint32_t length = 0;
  plist_to_bin(document.get(), &bytes, &length);
  // Copied out before libplist's buffer is freed; no buffer gives an empty string.
  std::string out = bytes ? std::string(bytes, length) : std::string();
  plist_to_bin_free(bytes);
  return out;
}

std::optional<PlistValue> unarchive(const std::string& bytes, std::string* error) {
  if (bytes.size() > kMaxBytes) return refuse(error, "the archive is too large");
  if (!BinaryPlist::isBinary(bytes)) return refuse(error, "it is not a binary property list");
  // Checked before libplist reads it: libplist has no limits of its own.
  const std::string problem = BinaryPlist(bytes).check(kMaxDepth + 4, kMaxValues);
  if (!problem.empty()) return refuse(error, problem);
  plist_t parsed = nullptr;
  plist_from_bin(bytes.data(), static_cast<uint32_t>(bytes.size()), &parsed);
  // Owns the parsed tree until the function ends. objects and top are borrowed from it, so they
  // stay valid while the Unarchiver runs.
  PlistPtr document(parsed);
  if (parsed == nullptr || plist_get_node_type(parsed) != PLIST_DICT) {
    return refuse(error, "it is not a keyed archive");
  }
  if (stringOf(plist_dict_get_item(parsed, "$archiver")) != kArchiver) {
    return refuse(error, "it was made by another archiver");
  }
  plist_t objects = plist_dict_get_item(parsed, "$objects");
  plist_t top = plist_dict_get_item(parsed, "$top");
  if (objects == nullptr || plist_get_node_type(objects) != PLIST_ARRAY || top == nullptr ||
      plist_get_node_type(top) != PLIST_DICT) {
    return refuse(error, "it has no objects or no top");
  }
  Unarchiver unarchiver(objects);
  // A missing root arrives as a null reference and is refused by resolve() like a broken one.
  std::optional<PlistValue> root = unarchiver.decode(plist_dict_get_item(top, "root"), 0);
  if (!root) return refuse(error, unarchiver.error());
  return root;
}

}  // namespace KeyedArchive
