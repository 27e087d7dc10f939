/*
 * Collects a folder's level files into the set of generated files, checking each one on the way. A
 * file passes through three tests in turn: its name, its XML content and whether its name is
 * already taken. A file that fails one adds a single message and is left out, and the loop goes
 * on, so one run reports the mistakes of several files.
 */
#include "resgen/LevelFiles.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "resgen/NameReader.h"
#include "tillerkit/base/XMLDocument.h"

namespace resgen {

namespace {

namespace fs = std::filesystem;

// "B_L.xml" of a box 1 to 17 and a level 1 to 25.
bool isLevelFileName(const std::string& name) {
  NameReader reader(name);
  return reader.number(1, 17) && reader.text("_") && reader.number(1, 25) && reader.text(".xml") &&
         reader.atEnd();
}

// Looks exactly two levels below the root, at the children of its layers; a "target" nested deeper
// does not count. A null root answers false.
bool holdsCreature(const XMLNode* root) {
  for (int i = 0; root != nullptr && i < root->childCount(); ++i) {
    const XMLNode* layer = root->childAt(i);
    for (int j = 0; layer != nullptr && j < layer->childCount(); ++j) {
      if (layer->childAt(j) != nullptr && layer->childAt(j)->name == "target") return true;
    }
  }
  return false;
}

// Why the text is not a playable level, or "".
std::string levelMistake(const std::vector<std::uint8_t>& bytes) {
  Ref<XMLDocument> document = create<XMLDocument>();
  document->parseData(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  if (document->root() == nullptr || document->hasErrors()) return "is not well-formed XML";
  if (!holdsCreature(document->root())) return "has no creature (\"target\")";
  return "";
}

}  // namespace

bool addLevelFiles(const std::string& folder, GeneratedFiles& files,
                   std::vector<std::string>& errors) {
  // `errors` may already hold messages from earlier steps, so success is judged by whether its
  // size grew here, not by whether it is empty.
  const size_t errorsBefore = errors.size();
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    // Folders beside the levels hold the level tool's records (their
    // solutions), which are not shipped.
    if (entry.is_directory(error)) continue;
    const std::string name = entry.path().filename().string();
    if (!isLevelFileName(name)) {
      errors.push_back(entry.path().string() + ": not a level file name (B_L.xml)");
      continue;
    }
    std::ifstream in(entry.path(), std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    const std::string mistake = levelMistake(bytes);
    if (!mistake.empty()) {
      errors.push_back(entry.path().string() + ": " + mistake);
      continue;
    }
    // Checked before storing, because the assignment below would silently replace the resource
    // already held under this name.
    if (files.count(name) != 0) {
      errors.push_back(entry.path().string() + ": another resource has this name");
      continue;
    }
    files[name] = std::move(bytes);
  }
  if (error) errors.push_back(folder + ": cannot be read");
  return errors.size() == errorsBefore;
}

}  // namespace resgen
