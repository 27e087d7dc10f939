#include "classes/level/LevelFile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "platform/Config.h"
#include "platform/Log.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/XMLNode.h"
#include "tillerkit/net/URLUtils.h"

namespace {

constexpr const char* kPickerServerEntry = "map_picker_url";
constexpr size_t kLongestPlainFileName = 64;

// Letters, digits, "_", "-" and "." only (ASCII), one to 64 of them.
bool isPlainFileName(const std::string& name) {
  const auto plain = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '.' || c == '-';
  };
  return !name.empty() && name.size() <= kLongestPlainFileName &&
         std::all_of(name.begin(), name.end(), plain);
}

// Why an element's attributes are out of bounds, or "".
std::string attributeProblem(const XMLNode& element) {
  for (const auto& [name, value] : element.attributes) {
    if (value.size() > LevelFile::MAX_ATTRIBUTE_LENGTH) {
      return "\"" + element.name + "\" has a \"" + name + "\" longer than " +
             std::to_string(LevelFile::MAX_ATTRIBUTE_LENGTH) + " characters";
    }
    // Numbers are read by their leading part, as the level's readings do;
    // words ("nan", "info") are texts.
    if (value.empty() || std::string_view("+-.0123456789").find(value[0]) == std::string::npos) {
      continue;
    }
    char* end = nullptr;
    const double number = std::strtod(value.c_str(), &end);
    if (end != value.c_str() && !(std::fabs(number) <= LevelFile::MAX_VALUE)) {
      return "\"" + element.name + "\" has a \"" + name + "\" out of range (" + value + ")";
    }
  }
  return "";
}

}  // namespace

namespace LevelFile {

std::string nameForPackLevel(int pack, int level) {
  if (pack < 0 || pack >= PACKS_COUNT || level < 0 || level >= LEVELS_PER_PACK) {
    reportAssertion("No level file for box " + std::to_string(pack) + ", level " +
                    std::to_string(level));
    return "";
  }
  return std::to_string(pack + 1) + "_" + std::to_string(level + 1) + ".xml";
}

std::string refusalReason(const XMLNode* root, bool parsed) {
  if (root == nullptr) return "nothing was read";
  if (!parsed) return "the file does not parse";
  int objects = 0;
  for (int i = 0; i < root->childCount(); ++i) {
    const XMLNode* layer = root->childAt(i);
    for (int j = 0; layer != nullptr && j < layer->childCount(); ++j) {
      const XMLNode* element = layer->childAt(j);
      if (element == nullptr) continue;
      if (++objects > MAX_OBJECTS) {
        return "the level has more than " + std::to_string(MAX_OBJECTS) + " objects";
      }
      if (std::string problem = attributeProblem(*element); !problem.empty()) return problem;
    }
  }
  if (findElement(root, "target") == nullptr) return "the level has no creature (\"target\")";
  return "";
}

void reportRefused(const std::string& what) {
  reportAssertion(what);
  Log::warning(what);
}

std::string pickerServerURL(const std::string& fileName, std::string& refusal) {
  const std::string server = Config::string(kPickerServerEntry, "");
  if (server.empty()) {
    refusal = "no picker server is configured";
  } else if (!isSecureWebURL(server)) {
    refusal = "the picker server is not an https address (or http to this machine)";
  } else if (!isPlainFileName(fileName) || fileName.find("..") != std::string::npos) {
    refusal = "\"" + fileName + "\" is not a level file name";
  } else {
    refusal.clear();
    return server.back() == '/' ? server + fileName : server + "/" + fileName;
  }
  return "";
}

XMLNode* findElement(const XMLNode* root, const std::string& name) {
  if (root == nullptr) return nullptr;
  for (int i = 0; i < root->childCount(); ++i) {
    const XMLNode* layer = root->childAt(i);
    if (layer == nullptr) continue;
    for (int j = 0; j < layer->childCount(); ++j) {
      XMLNode* element = layer->childAt(j);
      if (element != nullptr && element->name == name) return element;
    }
  }
  return nullptr;
}

}  // namespace LevelFile
