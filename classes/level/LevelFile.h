#pragma once

#include <functional>
#include <string>

class XMLNode;

// Level files: "%i_%i.xml" of a box and a level counted from 1, shipped in
// the resource folder. Their root element holds layers whose children are the
// level's elements; a playable level has its creature (a "target" element).
namespace LevelFile {

// Boxes and levels per box.
inline constexpr int PACKS_COUNT = 17;
inline constexpr int LEVELS_PER_PACK = 25;

// The file name of a level (box and level counted from 0); "" after a report
// when either number is outside its range, so no other file can be named.
std::string nameForPackLevel(int pack, int level);

// The largest level file loaded (from a server, and kept in its cache): the
// shipped ones are 2 KB at most.
inline constexpr size_t MAX_FILE_BYTES = 256 * 1024;
// Objects a level may hold: a few times the fullest shipped level's 25.
inline constexpr int MAX_OBJECTS = 400;
// The largest magnitude of a number in an attribute (coordinates, lengths,
// angles, times: every shipped value lies within a few hundred).
inline constexpr double MAX_VALUE = 10000;
// The longest attribute text (paths, texts).
inline constexpr size_t MAX_ATTRIBUTE_LENGTH = 4096;
// What a level's objects may ask of each frame, whatever their counts
// (LevelWork: in thousandths of what the whole first level costs a frame):
// twice the most the shipped levels' objects ask, so that a level accepted
// costs at most about four times the first level, twice the most costly
// shipped level (bench/LevelWorkBench.cpp). The circle paths
// its objects walk have MAX_PATH_POINTS points in all (a point for every 2
// units of radius; the shipped levels walk only short paths).
inline constexpr double MAX_WORK = 3000;
inline constexpr double MAX_PATH_POINTS = 10000;

// Why a loaded level document cannot be played, or "" when it can: nothing
// was read, the text does not parse (`parsed` false), no layer holds a
// "target", the layers hold more than MAX_OBJECTS elements or more work than
// MAX_WORK or MAX_PATH_POINTS allow (the reason names the largest part of
// the work), a hook has a rope of a negative length, or an element has an
// attribute longer than MAX_ATTRIBUTE_LENGTH or whose number, read as the
// level reads it (after leading blanks), is not finite or beyond MAX_VALUE.
std::string refusalReason(const XMLNode* root, bool parsed);

// Reports a level file that is not played: an assertion, and a warning in
// the log (which shows warnings by default).
void reportRefused(const std::string& what);

// The address of a file on the development level server (the configuration's
// "map_picker_url"), or "" with the reason in `refusal`: no server is
// configured, it is neither https nor http to this machine (a test server),
// or the name is not a plain file name (letters, digits, "_", "-", "." only,
// no "..", at most 64).
std::string pickerServerURL(const std::string& fileName, std::string& refusal);

// Visits the level's elements (the children of its layers) in file order
// while `visit` answers true.
void forEachElement(const XMLNode* root, const std::function<bool(XMLNode&)>& visit);

// The first element of that name in any layer, or null.
XMLNode* findElement(const XMLNode* root, const std::string& name);

}  // namespace LevelFile
