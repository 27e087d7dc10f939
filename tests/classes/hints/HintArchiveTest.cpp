// Hint files: what is written reads back the same, and the reader refuses
// every archive that is not exactly a hint file's shape.

#include <gtest/gtest.h>
#include <plist/plist.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>

#include "classes/hints/HintArchive.h"

namespace {

// Fills a record field by field. Tests that don't care about the identity leave it at 7.
Ref<TouchRecord> touch(int index, int type, float time, Vector stored, int32_t identity = 7) {
  Ref<TouchRecord> record = create<TouchRecord>();
  record->index = index;
  record->type = type;
  record->time = time;
  record->storedPosition = stored;
  record->uitouchAdress = identity;
  return record;
}

// Two fingers whose records interleave: slot 0 begins, moves and ends under identity -5, while
// slot 1 begins and is cancelled under 2147483647. Between them they use four touch types, a
// negative identity and the largest one an int32_t holds.
std::vector<Ref<TouchRecord>> someTouches() {
  return {touch(0, TOUCH_RECORD_BEGAN, 0.016f, {10.5f, 20}, -5),
          touch(0, TOUCH_RECORD_MOVED, 0.032f, {30, 20.25f}, -5),
          touch(1, TOUCH_RECORD_BEGAN, 0.032f, {200, 300}, 2147483647),
          touch(0, TOUCH_RECORD_ENDED, 0.048f, {45, 21}, -5),
          touch(1, TOUCH_RECORD_CANCELLED, 0.064f, {0, 0}, 2147483647)};
}

// Writes the list, reads it back and compares the records in order, field by field. The floats are
// compared exactly, so a time such as 0.016f must survive without any rounding.
TEST(HintArchive, TouchesComeBackAsTheyWereWritten) {
  const std::vector<Ref<TouchRecord>> written = someTouches();
  std::string error;
  const auto read = HintArchive::unarchiveTouches(HintArchive::archiveTouches(written), &error);
  // Both checks have to stop the test on failure: the loop below dereferences the result and uses
  // the written list's indexes on it.
  ASSERT_TRUE(read) << error;
  ASSERT_EQ(read->size(), written.size());
  for (size_t i = 0; i < written.size(); ++i) {
    const TouchRecord& a = *written[i];
    const TouchRecord& b = *(*read)[i];
    EXPECT_EQ(b.index, a.index) << i;
    EXPECT_EQ(b.type, a.type) << i;
    EXPECT_EQ(b.time, a.time) << i;
    EXPECT_EQ(b.uitouchAdress, a.uitouchAdress) << i;
    EXPECT_EQ(b.storedPosition.x, a.storedPosition.x) << i;
    EXPECT_EQ(b.storedPosition.y, a.storedPosition.y) << i;
  }
  // No touches at all is still a valid file. It must read as an empty list, not as a refusal, on
  // which value() would throw.
  EXPECT_TRUE(HintArchive::unarchiveTouches(HintArchive::archiveTouches({})).value().empty());
}

// The frames 0 and 41 are far apart, so a reader that numbered the records by their place in the
// file would fail here. One record has a whole candy, the other two halves, and each is looked up
// by its frame.
TEST(HintArchive, CandyRecordsComeBackUnderTheirFrames) {
  std::map<int, CandyRecord> written;
  written[0] = CandyRecord{false, {160, 100}, {}, {}};
  written[41] = CandyRecord{true, {}, {100.25f, 50}, {220, -3.5f}};
  std::string error;
  const auto read =
      HintArchive::unarchiveCandyRecords(HintArchive::archiveCandyRecords(written), &error);
  ASSERT_TRUE(read) << error;
  ASSERT_EQ(read->size(), 2u);
  EXPECT_FALSE(read->at(0).twoCandies);
  EXPECT_EQ(read->at(0).candyPosition.x, 160);
  EXPECT_TRUE(read->at(41).twoCandies);
  EXPECT_EQ(read->at(41).candyLPosition.x, 100.25f);
  EXPECT_EQ(read->at(41).candyRPosition.y, -3.5f);
}

// --- The strict reader -------------------------------------------------------------------------

struct PlistDeleter {
  // Freeing the root node frees the whole tree, so the nodes that the helpers below fetch from a
  // document are borrowed and must not be freed on their own.
  void operator()(plist_t p) const { plist_free(p); }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

// The caller owns the returned tree. The node starts as null, so the pointer is empty if no tree
// was built.
PlistPtr parse(const std::string& bytes) {
  plist_t node = nullptr;
  plist_from_bin(bytes.data(), static_cast<uint32_t>(bytes.size()), &node);
  return PlistPtr(node);
}

// The bytes are copied with their length because a binary list contains zero bytes. The buffer
// belongs to libplist and goes back through its own function; the node stays with the caller.
std::string binary(plist_t node) {
  char* bytes = nullptr;
  uint32_t length = 0;
  plist_to_bin(node, &bytes, &length);
  std::string out(bytes, length);
  plist_to_bin_free(bytes);
  return out;
}

// A valid touch file of one record, changed by `edit` (which gets the whole
// document, the "$objects" list and the record).
using Edit = std::function<void(plist_t document, plist_t objects, plist_t record)>;
// Archives one good touch, parses it, lets the edit change the tree in place and writes the tree
// out again. Each call starts from a new file, so no edit sees the changes of another.
std::string editedTouchFile(const Edit& edit) {
  PlistPtr document = parse(HintArchive::archiveTouches({touch(0, 0, 1, {5, 5})}));
  plist_t objects = plist_dict_get_item(document.get(), "$objects");
  plist_t record = nullptr;
  for (uint32_t i = 0; i < plist_array_get_size(objects); ++i) {
    plist_t item = plist_array_get_item(objects, i);
    // The objects list mixes strings, class descriptions and the record. The type is tested first
    // because only a dictionary can be asked for a key, and the "index" key then tells the record
    // from the other dictionaries.
    if (plist_get_node_type(item) == PLIST_DICT && plist_dict_get_item(item, "index"))
      record = item;
  }
  edit(document.get(), objects, record);
  return binary(document.get());
}

// In a keyed archive a UID is a position in the "$objects" list; the one under "$top" leads to the
// archived list itself.
uint64_t rootUID(plist_t document) {
  uint64_t uid = 0;
  plist_get_uid_val(plist_dict_get_item(plist_dict_get_item(document, "$top"), "root"), &uid);
  return uid;
}

// The node returned still belongs to the document, so changes made to it show up in the file that
// is written.
plist_t rootObject(plist_t document, plist_t objects) {
  return plist_array_get_item(objects, static_cast<uint32_t>(rootUID(document)));
}

// The dictionary takes over the new node and drops the one it replaces. The value is stored as a
// double, which is how 1e300 gets into the file as a finite number although a float ends near
// 3.4e38.
void setReal(plist_t record, const char* key, double value) {
  plist_dict_set_item(record, key, plist_new_real(value));
}

// The text is printed when the reader accepts the file, to tell which edit got through.
struct Malformed {
  const char* what;
  Edit edit;
};

// Each entry changes one thing in an otherwise good file. Some leave a value that looks right but
// has the wrong kind of node, such as a slot of 0 stored as a real.
const Malformed kMalformed[] = {
    {"another archiver",
     [](plist_t d, plist_t, plist_t) {
       plist_dict_set_item(d, "$archiver", plist_new_string("OtherArchiver"));
     }},
    {"no top", [](plist_t d, plist_t, plist_t) { plist_dict_remove_item(d, "$top"); }},
    {"a root of the wrong class",
     [](plist_t d, plist_t o, plist_t) {
       // The new description goes to the end of the objects, so the UIDs already in the file keep
       // their meaning. Its own UID is the new size less one: appended to a list of 5 it sits at
       // 5, and 6 - 1 = 5.
       plist_t description = plist_new_dict();
       plist_dict_set_item(description, "$classname", plist_new_string("NSSet"));
       plist_array_append_item(o, description);
       plist_dict_set_item(rootObject(d, o), "$class", plist_new_uid(plist_array_get_size(o) - 1));
     }},
    {"a record of the wrong class",
     [](plist_t, plist_t o, plist_t r) {
       // Built like the case above, but here the root list stays as it was and only the record
       // points to the added class.
       plist_t description = plist_new_dict();
       plist_dict_set_item(description, "$classname", plist_new_string("CandyRecord"));
       plist_array_append_item(o, description);
       plist_dict_set_item(r, "$class", plist_new_uid(plist_array_get_size(o) - 1));
     }},
    {"a root UID beyond the objects",
     [](plist_t d, plist_t, plist_t) {
       plist_dict_set_item(plist_dict_get_item(d, "$top"), "root", plist_new_uid(4000));
     }},
    {"a root UID of $null",
     [](plist_t d, plist_t, plist_t) {
       // Position 0 of a keyed archive holds the "$null" marker, so this UID resolves, but to no
       // list.
       plist_dict_set_item(plist_dict_get_item(d, "$top"), "root", plist_new_uid(0));
     }},
    {"a root that is not a UID",
     [](plist_t d, plist_t, plist_t) {
       // A plain integer is a different kind of node from a UID, even where its value would be a
       // usable position.
       plist_dict_set_item(plist_dict_get_item(d, "$top"), "root", plist_new_uint(1));
     }},
    {"a list that holds itself (a cycle)",
     [](plist_t d, plist_t o, plist_t) {
       // The root's UID is added to the root's own elements. A reader that followed references
       // without a limit would never come to an end.
       plist_array_append_item(plist_dict_get_item(rootObject(d, o), "NS.objects"),
                               plist_new_uid(rootUID(d)));
     }},
    {"deep nesting",
     [](plist_t, plist_t, plist_t r) {
       plist_t nested = plist_new_array();
       // Each pass wraps the previous array in a new one, which takes it over: 40 passes around
       // the first array give 41 levels.
       for (int i = 0; i < 40; ++i) {
         plist_t outer = plist_new_array();
         plist_array_append_item(outer, nested);
         nested = outer;
       }
       plist_dict_set_item(r, "extra", nested);
     }},
    {"a field too many",
     [](plist_t, plist_t, plist_t r) { plist_dict_set_item(r, "extra", plist_new_uint(1)); }},
    {"a missing field", [](plist_t, plist_t, plist_t r) { plist_dict_remove_item(r, "time"); }},
    {"a finger slot of 5",
     [](plist_t, plist_t, plist_t r) { plist_dict_set_item(r, "index", plist_new_uint(5)); }},
    {"a negative finger slot",
     [](plist_t, plist_t, plist_t r) {
       // The parameter is unsigned, so -1 goes in as 2^64 - 1.
       plist_dict_set_item(r, "index", plist_new_uint(static_cast<uint64_t>(int64_t{-1})));
     }},
    {"a touch type of 4",
     [](plist_t, plist_t, plist_t r) { plist_dict_set_item(r, "type", plist_new_uint(4)); }},
    {"an identity beyond 32 bits",
     [](plist_t, plist_t, plist_t r) {
       // The low 32 bits of 2^40 are all zero, so a reader that merely cut the number down would
       // get the acceptable identity 0.
       plist_dict_set_item(r, "uitouchAdress", plist_new_uint(uint64_t{1} << 40));
     }},
    {"a NaN position", [](plist_t, plist_t, plist_t r) { setReal(r, "x", std::nan("")); }},
    {"an infinite time",
     [](plist_t, plist_t, plist_t r) {
       setReal(r, "time", std::numeric_limits<double>::infinity());
     }},
    {"a number beyond a float", [](plist_t, plist_t, plist_t r) { setReal(r, "y", 1e300); }},
    {"a position written as text",
     [](plist_t, plist_t, plist_t r) { plist_dict_set_item(r, "x", plist_new_string("5")); }},
    {"a slot written as a number with a fraction",
     [](plist_t, plist_t, plist_t r) { setReal(r, "index", 0); }},
};

// A refusal has two parts, no result and a reason in the error text, and both are required for
// each case.
TEST(HintArchive, TheReaderRefusesEveryOtherShape) {
  for (const Malformed& c : kMalformed) {
    std::string error;
    EXPECT_FALSE(HintArchive::unarchiveTouches(editedTouchFile(c.edit), &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

TEST(HintArchive, BytesThatAreNoArchiveAreRefused) {
  const std::string valid = HintArchive::archiveTouches(someTouches());
  // The count is stored with its high byte first. The trailer is the last 32 bytes, so size - 24
  // is its byte 8 and two further is byte 10, which has five lower bytes after it: 256^5 = 2^40.
  std::string hugeCount = valid;
  // The trailer's object count (bytes 8-15 of the last 32) claims 2^40 objects.
  hugeCount[hugeCount.size() - 24 + 2] = 1;
  // Half of a good file has lost the trailer at its end, and the 9 MiB string is large without
  // being a property list.
  const std::string cases[] = {"", "not a property list", valid.substr(0, valid.size() / 2),
                               hugeCount, std::string(9 * 1024 * 1024, 'b'),
                               // A touch file is no candy file and back.
                               HintArchive::archiveCandyRecords({{1, CandyRecord{}}})};
  for (const std::string& bytes : cases) {
    EXPECT_FALSE(HintArchive::unarchiveTouches(bytes)) << bytes.size();
  }
  // The other direction: a good touch file handed to the candy reader.
  EXPECT_FALSE(HintArchive::unarchiveCandyRecords(valid));
}

// A hint file may come from anywhere; one far larger than any recorded play
// is refused before libplist builds it.
TEST(HintArchive, FilesLargerThanAnyRecordedPlayAreRefused) {
  std::vector<Ref<TouchRecord>> touches;
  // All the records are well formed and the x position grows by one each time, so the size is the
  // only thing to object to.
  for (int i = 0; i < 20000; ++i) {
    touches.push_back(
        touch(0, TOUCH_RECORD_MOVED, 0.016f * static_cast<float>(i), {static_cast<float>(i), 1}));
  }
  const std::string bytes = HintArchive::archiveTouches(touches);
  // Makes sure the file really is large; without this a more compact format could leave the test
  // checking nothing.
  ASSERT_GT(bytes.size(), 256u * 1024);
  std::string error;
  EXPECT_FALSE(HintArchive::unarchiveTouches(bytes, &error));
  // The exact text shows that the size check refused the file and not a later one.
  EXPECT_EQ(error, "the file is too large");
}

// A binary property list whose "$objects" list names one list `outer`
// times, which names one number `inner` times: about 1 KB that libplist
// unfolds into outer * inner values.
std::string unfoldingFile(uint16_t outer, uint16_t inner) {
  // Writes the count in two bytes, high byte first (500 becomes 1 and 244), then the same one-byte
  // reference that many times.
  const auto list = [](uint16_t count, char reference) {
    std::string bytes = {'\xaf', '\x11', static_cast<char>(count >> 8), static_cast<char>(count)};
    return bytes + std::string(count, reference);
  };
  // The order matters because references are positions in this array: 0 is the top dictionary, 1
  // its key, 2 the outer list, 3 the inner list that the outer one names, and 4 the number that
  // the inner one names.
  const std::string objects[] = {std::string("\xd1\x01\x02", 3), "\x58$objects",
                                 list(outer, '\x03'), list(inner, '\x04'),
                                 std::string("\x10\x01", 2)};
  std::string file = "bplist00";
  std::string offsets;
  for (const std::string& object : objects) {
    // Must run before the object is appended, while the file's size is still the object's start.
    // With 500 and 500 the starts are 8, 11, 20, 524 and 1028, and 524 is stored as 2 and 12.
    offsets += {static_cast<char>(file.size() >> 8), static_cast<char>(file.size())};
    file += object;
  }
  // Taken before the offsets are added, since the trailer has to say where they begin: 1030 for
  // 500 and 500, stored below as 4 and 6. The whole file is then 1030 + 10 + 32 = 1072 bytes.
  const size_t table = file.size();
  file += offsets;
  // The trailer: offsets of 2 bytes, references of 1, the object count, the
  // top object (0) and where the offsets start, in 8 bytes each.
  std::string trailer(32, '\0');
  trailer[6] = 2;
  trailer[7] = 1;
  trailer[15] = static_cast<char>(std::size(objects));
  trailer[30] = static_cast<char>(table >> 8);
  trailer[31] = static_cast<char>(table);
  return file + trailer;
}

// A small file may name the same values over and over; past 200,000 values
// it is refused before libplist builds them (a recorded play of minutes has
// a few thousand).
TEST(HintArchive, FilesThatUnfoldIntoTooManyValuesAreRefused) {
  // 500 * 500 is 250,000 values, past the cap, while the later 100 * 500 is 50,000 and within it.
  const std::string bytes = unfoldingFile(500, 500);
  ASSERT_LT(bytes.size(), 2048u);
  std::string error;
  EXPECT_FALSE(HintArchive::unarchiveTouches(bytes, &error));
  EXPECT_EQ(error, "more than 200000 values");
  // The same shape within the cap is read (and refused for what it holds).
  EXPECT_FALSE(HintArchive::unarchiveTouches(unfoldingFile(100, 500), &error));
  // Another error than before shows that the file got past the count. It has no "$archiver" entry,
  // so it fails there.
  EXPECT_EQ(error, "it was made by another archiver");
}

TEST(HintArchive, CandyFilesNeedWholeFramesAndTheirRecords) {
  const std::string valid = HintArchive::archiveCandyRecords({{3, CandyRecord{}}});
  // Works on a new copy of the one-record file, as editedTouchFile does for touches.
  const auto edited = [&](const std::function<void(plist_t, plist_t)>& edit) {
    PlistPtr document = parse(valid);
    edit(document.get(), plist_dict_get_item(document.get(), "$objects"));
    return binary(document.get());
  };
  // Gives the position in the objects list of the first frame number, here the 3. Replacing the
  // object at that position changes the frame without touching the references to it.
  const auto keyOf = [](plist_t d, plist_t o) {
    plist_t keys = plist_dict_get_item(rootObject(d, o), "NS.keys");
    uint64_t uid = 0;
    plist_get_uid_val(plist_array_get_item(keys, 0), &uid);
    return uid;
  };
  const std::function<void(plist_t, plist_t)> edits[] = {
      // A negative frame.
      [&](plist_t d, plist_t o) {
        plist_array_set_item(o, plist_new_uint(static_cast<uint64_t>(int64_t{-2})),
                             static_cast<uint32_t>(keyOf(d, o)));
      },
      // A frame named by text.
      [&](plist_t d, plist_t o) {
        plist_array_set_item(o, plist_new_string("3"), static_cast<uint32_t>(keyOf(d, o)));
      },
      // More frames than records.
      [&](plist_t d, plist_t o) {
        // Now two keys stand against one record.
        plist_array_append_item(plist_dict_get_item(rootObject(d, o), "NS.keys"),
                                plist_new_uid(keyOf(d, o)));
      },
      // The same frame twice.
      [&](plist_t d, plist_t o) {
        // Both lists grow together, so their lengths still match at two and only the repeated
        // frame is wrong. The value is copied because a node can belong to only one parent.
        plist_t root = rootObject(d, o);
        plist_array_append_item(plist_dict_get_item(root, "NS.keys"), plist_new_uid(keyOf(d, o)));
        plist_t values = plist_dict_get_item(root, "NS.objects");
        plist_array_append_item(values, plist_copy(plist_array_get_item(values, 0)));
      },
  };
  // The unedited file must be accepted first, or the refusals below would say nothing about the
  // edits.
  ASSERT_TRUE(HintArchive::unarchiveCandyRecords(valid));
  for (size_t i = 0; i < std::size(edits); ++i) {
    EXPECT_FALSE(HintArchive::unarchiveCandyRecords(edited(edits[i]))) << i;
  }
}

}  // namespace
