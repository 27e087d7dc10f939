/*
 * Checks that KeyedArchive reads back the plain values it writes, and that values and archives of
 * other shapes are refused. The archives to be read are put together as XML text: uid, classObject
 * and arrayOf give the fragments, and binaryArchive wraps them, has libplist parse them, lets
 * convertUIDs turn reference dictionaries into real UID nodes and serialises the result in the
 * binary form. Fragments are numbered by their position, so adding or moving one shifts the UIDs
 * of those after it.
 */
#include "platform/KeyedArchive.h"

#include <gtest/gtest.h>
#include <plist/plist.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

// The UID a dictionary {CF$UID: n} stands for in the XML form, or null.
plist_t uidFor(plist_t node) {
  // Only a dictionary with CF$UID as its single entry counts as a reference; one with further keys
  // stays a dictionary and is searched in turn. The node returned is new, and the caller hands it
  // on to the array or dictionary that will own it.
  if (plist_get_node_type(node) != PLIST_DICT || plist_dict_get_size(node) != 1) return nullptr;
  plist_t n = plist_dict_get_item(node, "CF$UID");
  uint64_t value = 0;
  if (n == nullptr) return nullptr;
  plist_get_uint_val(n, &value);
  return plist_new_uid(value);
}

// Turns every {CF$UID: n} below the node into a UID, as the binary form
// holds references (libplist's XML reader keeps them as dictionaries).
void convertUIDs(plist_t node) {
  if (plist_get_node_type(node) == PLIST_ARRAY) {
    for (uint32_t i = 0; i < plist_array_get_size(node); ++i) {
      plist_t item = plist_array_get_item(node, i);
      if (plist_t ref = uidFor(item)) {
        // Setting the item frees the old dictionary and gives the new node to the array, so item
        // must not be used after this.
        plist_array_set_item(node, ref, i);
      } else {
        convertUIDs(item);
      }
    }
  } else if (plist_get_node_type(node) == PLIST_DICT) {
    plist_dict_iter it = nullptr;
    plist_dict_new_iter(node, &it);
    // Replacements wait until the walk is over: setting an entry changes the dictionary that the
    // iterator is still walking.
    std::vector<std::pair<std::string, plist_t>> replaced;
    for (;;) {
      char* key = nullptr;
      plist_t item = nullptr;
      plist_dict_next_item(node, it, &key, &item);
      if (item == nullptr) break;
      if (plist_t ref = uidFor(item)) {
        replaced.emplace_back(key, ref);
      } else {
        convertUIDs(item);
      }
      // libplist allocates the key for the caller; replaced already holds its own copy as a
      // std::string.
      std::free(key);
    }
    std::free(it);
    for (auto& [key, ref] : replaced) plist_dict_set_item(node, key.c_str(), ref);
  }
}

// The binary form of an archive written as XML: `objects` is the body of
// "$objects", where <dict><key>CF$UID</key><integer>n</integer></dict> is a
// reference.
std::string binaryArchive(const std::string& objects,
                          const std::string& archiver = "NSKeyedArchiver") {
  // "$null" takes index 0 and the root points to UID 1, so the first fragment in `objects` is the
  // root, the second is UID 2, and so on.
  const std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
      "<key>$archiver</key><string>" +
      archiver +
      "</string><key>$version</key><integer>100000</integer>"
      "<key>$top</key><dict><key>root</key><dict><key>CF$UID</key><integer>1</integer></dict>"
      "</dict><key>$objects</key><array><string>$null</string>" +
      objects + "</array></dict></plist>";
  // XML that does not parse leaves this null, and the function then returns an empty string.
  plist_t document = nullptr;
  plist_from_xml(xml.data(), static_cast<uint32_t>(xml.size()), &document);
  if (document) convertUIDs(document);
  char* bytes = nullptr;
  uint32_t length = 0;
  if (document) plist_to_bin(document, &bytes, &length);
  // The length is passed on because the binary form contains zero bytes.
  std::string out = bytes ? std::string(bytes, length) : std::string();
  plist_to_bin_free(bytes);
  plist_free(document);
  return out;
}

std::string uid(int n) {
  return "<dict><key>CF$UID</key><integer>" + std::to_string(n) + "</integer></dict>";
}

std::string classObject(const std::string& name) {
  return "<dict><key>$classname</key><string>" + name +
         "</string><key>$classes</key><array><string>" + name +
         "</string><string>NSObject</string></array></dict>";
}

// An array object whose members are the given UIDs, of the class at UID 2.
std::string arrayOf(const std::string& members) {
  return "<dict><key>NS.objects</key><array>" + members + "</array><key>$class</key>" + uid(2) +
         "</dict>";
}

TEST(KeyedArchive, PlainValuesComeBackAsTheyWere) {
  const PlistValue value(PlistValue::Dictionary{
      {"org.example.acPopStar", 100.0},
      {"count", -3},
      {"flags", PlistValue::Array{true, "two", PlistValue::Array{}, PlistValue::Dictionary{}}},
      {"", 0.25f},
  });
  const std::string bytes = KeyedArchive::archive(value);
  std::string error;
  const std::optional<PlistValue> back = KeyedArchive::unarchive(bytes, &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(*back, value);
  // A root can also be a bare string: object 1 is then the text itself, with no $class.
  EXPECT_EQ(KeyedArchive::unarchive(binaryArchive("<string>text</string>")), PlistValue("text"));
}

TEST(KeyedArchive, ValuesWithoutAPlaceInAnArchiveAreNotWritten) {
  // The fourth value hides a date inside an array: one member without a place empties the whole
  // result. The explicit length keeps the NUL inside the last string.
  for (const PlistValue& value :
       {PlistValue(), PlistValue(PlistValue::Bytes{1, 2}), PlistValue::date(0),
        PlistValue(PlistValue::Array{PlistValue::date(0)}), PlistValue(std::string("a\0b", 3))}) {
    EXPECT_EQ(KeyedArchive::archive(value), "");
  }
}

// Files of another program, damaged files and files built to exhaust the
// reader are refused, never followed.
TEST(KeyedArchive, ArchivesOfOtherShapesAreRefused) {
  // UIDs 3 to 22 are arrays that each name the next UID twice, and UID 23 is the leaf. With the
  // root naming UID 3 twice, following every reference would reach the leaf 2^21 = 2097152 times,
  // from only 24 objects.
  std::string doubling = classObject("NSArray");
  for (int i = 3; i < 23; ++i) doubling += arrayOf(uid(i + 1) + uid(i + 1));
  doubling += "<string>leaf</string>";
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"not a property list", "bplist00 broken"},
      {"XML, not binary", "<?xml version=\"1.0\"?><plist><dict/></plist>"},
      {"another archiver", binaryArchive("<string>x</string>", "NSOtherArchiver")},
      {"another class", binaryArchive("<dict><key>NS.bytes</key><data>AA==</data>"
                                      "<key>$class</key>" +
                                      uid(2) + "</dict>" + classObject("NSData"))},
      {"a reference past the end", binaryArchive(arrayOf(uid(9)) + classObject("NSArray"))},
      {"a reference to $null", binaryArchive(arrayOf(uid(0)) + classObject("NSArray"))},
      {"an array holding itself", binaryArchive(arrayOf(uid(1)) + classObject("NSArray"))},
      {"references that double at every level", binaryArchive(arrayOf(uid(3) + uid(3)) + doubling)},
      {"a key that is not a string",
       binaryArchive("<dict><key>NS.keys</key><array>" + uid(3) +
                     "</array><key>NS.objects</key><array>" + uid(3) + "</array><key>$class</key>" +
                     uid(2) + "</dict>" + classObject("NSDictionary") + "<integer>4</integer>")},
      {"keys and objects that differ",
       binaryArchive("<dict><key>NS.keys</key><array>" + uid(3) +
                     "</array><key>NS.objects</key><array/><key>$class</key>" + uid(2) + "</dict>" +
                     classObject("NSDictionary") + "<string>k</string>")},
  };
  for (const auto& c : cases) {
    // Declared anew for each case, so that a message left by an earlier one cannot satisfy the
    // check below.
    std::string error;
    EXPECT_FALSE(KeyedArchive::unarchive(c.bytes, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

}  // namespace
