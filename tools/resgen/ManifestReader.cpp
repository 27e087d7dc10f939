/*
 * Parses a manifest with expat and fills a ResourceManifest as the elements open and close.
 * expat's callbacks forward to one ManifestParse, which keeps a stack of open element names and
 * picks the handler from an element and its parent. Handlers append an entry to the manifest, and
 * nested elements then extend the last entry added, so document order matters. Mistakes are
 * collected with their line and parsing carries on, which means the manifest can be partly filled
 * when a read answers false.
 */
#include "resgen/ManifestReader.h"

#include <expat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "resgen/FontManifest.h"
#include "resgen/ManifestValues.h"
#include "resgen/MediaManifest.h"
#include "resgen/ResourceRows.h"
#include "resgen/StringTranslations.h"

namespace resgen {

namespace {

// The attributes of one element; whatever the element does not ask for is
// reported as unknown when it closes its reading.
class Attributes {
public:
  // expat passes names and values alternately in one array that ends with a null name.
  explicit Attributes(const XML_Char** pairs) {
    for (int i = 0; pairs[i] != nullptr; i += 2) {
      values_[pairs[i]] = pairs[i + 1];
    }
  }

  // Looking a name up also marks it as known to the element, so a handler must ask for each
  // attribute it accepts before checkAllUsed runs. The pointer answered goes into the map and is
  // valid as long as this object lives.
  const std::string* find(const std::string& name) {
    auto it = values_.find(name);
    if (it == values_.end()) {
      return nullptr;
    }
    used_.push_back(name);
    return &it->second;
  }

  std::vector<std::string> unused() const {
    std::vector<std::string> names;
    for (const auto& [name, value] : values_) {
      if (std::find(used_.begin(), used_.end(), name) == used_.end()) {
        names.push_back(name);
      }
    }
    return names;
  }

private:
  std::map<std::string, std::string> values_;
  std::vector<std::string> used_;
};

bool isBlank(const std::string& text) {
  return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// The state of one parse, reached from expat's callbacks.
class ManifestParse {
public:
  ManifestParse(XML_Parser parser, const std::string& path, ResourceManifest& into,
                std::vector<std::string>& errors)
      : parser_(parser), path_(path), into_(into), errors_(errors) {}

  void start(const std::string& name, const XML_Char** pairs);
  void end();
  void text(const std::string& chunk);

  // Asks the parser for the current line, so it may be called only until the parser is freed.
  void fail(const std::string& message) {
    errors_.push_back(path_ + ":" + std::to_string(XML_GetCurrentLineNumber(parser_)) + ": " +
                      message);
  }

private:
  void startTexture(Attributes& attributes);
  void startFont(Attributes& attributes);
  void startMedia(const std::string& name, Attributes& attributes);
  void startQuad(Attributes& attributes);
  void startStrings(Attributes& attributes);
  void startString(Attributes& attributes);
  void startLocaleText(const std::string& locale);
  void readDrawing(Attributes& attributes, Drawing& drawing);
  void checkAllUsed(const std::string& element, const Attributes& attributes);

  int line() const { return static_cast<int>(XML_GetCurrentLineNumber(parser_)); }
  template <typename T>
  void readValue(Attributes& attributes, const char* name, T& value);
  std::string parent() const { return stack_.empty() ? "" : stack_.back(); }

  XML_Parser parser_;
  std::string path_;
  ResourceManifest& into_;
  std::vector<std::string>& errors_;
  std::vector<std::string> stack_;
  // Counts open elements from the rejected one down: for <foo><bar/></foo> with an unexpected foo
  // it goes 1, 2, 1, 0. The children get no messages of their own.
  int skippedDepth_ = 0;       // inside an element already reported as unexpected
  std::string* localeText_ = nullptr;  // the string text being collected
};

// An absent attribute leaves `value` as it was, so whatever the caller set beforehand acts as the
// default.
template <typename T>
void ManifestParse::readValue(Attributes& attributes, const char* name, T& value) {
  const std::string* text = attributes.find(name);
  if (text != nullptr && !parseValue(*text, value)) {
    fail(std::string("bad value \"") + *text + "\" for " + name);
  }
}

void ManifestParse::checkAllUsed(const std::string& element, const Attributes& attributes) {
  for (const std::string& name : attributes.unused()) {
    fail("unknown attribute " + name + " on <" + element + ">");
  }
}

void ManifestParse::start(const std::string& name, const XML_Char** pairs) {
  if (skippedDepth_ > 0) {
    ++skippedDepth_;
    return;
  }
  Attributes attributes(pairs);
  const std::string inside = parent();
  // Rows of the game's resource table carry their ids.
  const std::string* ids = inside == "manifest" ? attributes.find("id") : nullptr;
  const std::string* hdIds = inside == "manifest" ? attributes.find("hdId") : nullptr;
  if (stack_.empty() && name == "manifest") {
    checkAllUsed(name, attributes);
  } else if (inside == "manifest" && name == "texture") {
    startTexture(attributes);
  } else if (inside == "manifest" && name == "font") {
    startFont(attributes);
  } else if (inside == "manifest" && isMediaElement(name)) {
    startMedia(name, attributes);
  } else if (inside == "texture" && name == "quad") {
    startQuad(attributes);
  } else if (inside == "manifest" && name == "strings") {
    startStrings(attributes);
  } else if (inside == "strings" && name == "string") {
    // Any element name is accepted inside <string>, because it is taken as a locale;
    // startLocaleText checks it against the table's list.
    startString(attributes);
  } else if (inside == "string") {
    checkAllUsed(name, attributes);
    startLocaleText(name);
  } else {
    fail("unexpected element <" + name + ">" + (inside.empty() ? "" : " inside <" + inside + ">"));
    skippedDepth_ = 1;
    return;
  }
  // Reached only by accepted elements, as the unexpected ones have returned above.
  for (const std::string* list : {ids, hdIds}) {
    if (list != nullptr) {
      noteResourceIds(*list, into_, [&](const std::string& message) { fail(message); });
    }
  }
  // Pushed only for accepted elements. end() pops only when nothing is being skipped, which keeps
  // the stack matched to the open elements.
  stack_.push_back(name);
}

void ManifestParse::end() {
  if (skippedDepth_ > 0) {
    --skippedDepth_;
    return;
  }
  // Not reached when a skipped child closes, so collecting resumes after it: <en>a<b>x</b>c</en>
  // reports <b> and still yields "ac".
  localeText_ = nullptr;
  // Waits for </strings> because only then are all the table's own strings known. The messages go
  // straight to the list, without this manifest's path and line in front.
  if (stack_.back() == "strings" && !into_.stringTables.back().translations.empty()) {
    StringTableEntry& table = into_.stringTables.back();
    addTranslations(table, table.translations,
                    [&](const std::string& message) { errors_.push_back(message); });
  }
  stack_.pop_back();
}

// expat may deliver one run of text in several chunks, so they are appended rather than assigned.
// Outside a locale element, white space between elements is ignored.
void ManifestParse::text(const std::string& chunk) {
  if (skippedDepth_ > 0) {
    return;
  }
  if (localeText_ != nullptr) {
    localeText_->append(chunk);
  } else if (!isBlank(chunk)) {
    fail("unexpected text \"" + chunk + "\"");
  }
}

// Shared by textures and quads. It changes only what the attributes give, so defaults set earlier,
// such as a quad's label, survive.
void ManifestParse::readDrawing(Attributes& attributes, Drawing& drawing) {
  readValue(attributes, "shape", drawing.shape);
  readValue(attributes, "color", drawing.fill);
  if (const std::string* outline = attributes.find("outline")) {
    Colour colour;
    if (parseValue(*outline, colour)) {
      drawing.outline = colour;
    } else {
      fail("bad value \"" + *outline + "\" for outline");
    }
  }
  if (const std::string* label = attributes.find("label")) {
    drawing.label = *label;
  }
}

void ManifestParse::startTexture(Attributes& attributes) {
  TextureEntry texture;
  texture.source = path_;
  texture.line = line();
  if (const std::string* file = attributes.find("file")) {
    texture.file = *file;
  }
  // A missing name is reported but reading continues, so the other mistakes in the element show up
  // in the same run.
  if (texture.file.empty()) {
    fail("<texture> needs a file name");
  }
  // The name's ending gives the default and the attribute, read next, overrides it: "a.png" with
  // fileFormat="raw" becomes Raw.
  texture.fileFormat = fileFormatOfName(texture.file);
  readValue(attributes, "fileFormat", texture.fileFormat);
  readValue(attributes, "format", texture.format);
  readValue(attributes, "filter", texture.filter);
  if (const std::string* scale = attributes.find("scale")) {
    texture.scale = *scale;
  }
  readValue(attributes, "width", texture.width);
  readValue(attributes, "height", texture.height);
  readValue(attributes, "padding", texture.padding);
  readValue(attributes, "maxRowWidth", texture.maxRowWidth);
  readValue(attributes, "tallestFirst", texture.tallestFirst);
  readValue(attributes, "cutClearBorders", texture.cutsClearBorders);
  readValue(attributes, "quadsApart", texture.quadsApart);
  readValue(attributes, "preCutWidth", texture.preCutWidth);
  readValue(attributes, "preCutHeight", texture.preCutHeight);
  readValue(attributes, "background", texture.background);
  readDrawing(attributes, texture.drawing);
  if (const std::string* hd = attributes.find("hd")) {
    texture.hdFile = *hd;
  }
  if (const std::string* art = attributes.find("art")) {
    // Art files are named from the manifest's own folder.
    texture.art = (std::filesystem::path(path_).parent_path() / *art).lexically_normal().string();
  }
  readValue(attributes, "placeholder", texture.placeholder);
  checkAllUsed("texture", attributes);
  // Added even after a mistake, because startQuad attaches the quads that follow to the last
  // texture in the list.
  into_.textures.push_back(texture);
}

void ManifestParse::startMedia(const std::string& name, Attributes& attributes) {
  // The lookup goes through Attributes::find, so whatever the media reader asks for counts as used
  // in the check below.
  readMediaElement(name, [&](const std::string& attribute) { return attributes.find(attribute); },
                   path_, line(), into_.media, [&](const std::string& message) { fail(message); });
  checkAllUsed(name, attributes);
}

void ManifestParse::startFont(Attributes& attributes) {
  FontEntry font;
  font.source = path_;
  font.line = line();
  readFontEntry([&](const std::string& name) { return attributes.find(name); }, font,
                [&](const std::string& message) { fail(message); });
  checkAllUsed("font", attributes);
  into_.fonts.push_back(font);
}

void ManifestParse::startQuad(Attributes& attributes) {
  QuadEntry quad;
  quad.line = line();
  quad.drawing.shape = Shape::RoundRect;
  if (const std::string* name = attributes.find("name")) {
    quad.name = *name;
  }
  // The name serves as the label until readDrawing finds a "label" attribute, so it has to be set
  // before that call.
  quad.drawing.label = quad.name;
  const bool hasX = attributes.find("x") != nullptr;
  const bool hasY = attributes.find("y") != nullptr;
  if (hasX != hasY) {
    fail("a quad gives both x and y or neither");
  }
  // A quad with just one of the two coordinates is reported above and counts as not placed.
  quad.placed = hasX && hasY;
  readValue(attributes, "x", quad.x);
  readValue(attributes, "y", quad.y);
  readValue(attributes, "w", quad.width);
  readValue(attributes, "h", quad.height);
  // One of the two is enough. When "ox" is present the second lookup is skipped, but reading "oy"
  // below still marks it as used.
  quad.hasOffset = attributes.find("ox") != nullptr || attributes.find("oy") != nullptr;
  readValue(attributes, "ox", quad.offsetX);
  readValue(attributes, "oy", quad.offsetY);
  if (const std::string* art = attributes.find("art")) {
    quad.art = *art;
  }
  // The art's rectangle starts out equal to the quad's offset and size, so these copies must
  // follow the reading of both.
  quad.artX = quad.offsetX;
  quad.artY = quad.offsetY;
  quad.artWidth = quad.width;
  quad.artHeight = quad.height;
  readDrawing(attributes, quad.drawing);
  checkAllUsed("quad", attributes);
  into_.textures.back().quads.push_back(quad);
}

void ManifestParse::startStrings(Attributes& attributes) {
  StringTableEntry table;
  table.source = path_;
  table.line = line();
  if (const std::string* file = attributes.find("file")) {
    table.file = *file;
  }
  if (table.file.empty()) {
    fail("<strings> needs a file name");
  }
  if (const std::string* locales = attributes.find("locales")) {
    table.locales = splitList(*locales);
  }
  if (table.locales.empty()) {
    fail("<strings> needs its locales, separated by commas");
  }
  if (const std::string* folder = attributes.find("translations")) {
    table.translations = (std::filesystem::path(path_).parent_path() / *folder).string();
  }
  if (const std::string* fallback = attributes.find("fallback")) {
    table.fallback = *fallback;
    // Compares with the list read just above, so "locales" has to be read before "fallback".
    if (std::find(table.locales.begin(), table.locales.end(), *fallback) == table.locales.end()) {
      fail("the fallback locale " + *fallback + " is not among the table's locales");
    }
  }
  checkAllUsed("strings", attributes);
  into_.stringTables.push_back(table);
}

void ManifestParse::startString(Attributes& attributes) {
  StringEntry entry;
  if (const std::string* name = attributes.find("name")) {
    entry.name = *name;
  }
  if (const std::string* index = attributes.find("index")) {
    // Runs before the new entry is added, while the table's last string is still the previous one.
    placeNextStringAt(*index, into_.stringTables.back(),
                      [&](const std::string& message) { fail(message); });
  }
  checkAllUsed("string", attributes);
  into_.stringTables.back().strings.push_back(entry);
}

void ManifestParse::startLocaleText(const std::string& locale) {
  StringTableEntry& table = into_.stringTables.back();
  StringEntry& entry = table.strings.back();
  if (std::find(table.locales.begin(), table.locales.end(), locale) == table.locales.end()) {
    fail("locale <" + locale + "> is not among the table's locales");
  }
  for (const auto& [known, text] : entry.texts) {
    if (known == locale) {
      fail("string " + entry.name + " has two <" + locale + "> texts");
    }
  }
  // A wrong or repeated locale gets its entry too; without one, its text would be reported a
  // second time as unexpected.
  entry.texts.emplace_back(locale, "");
  // Taken after the entry is added, since growing the list can move its elements. No text is added
  // to this list again until the element closes and end() drops the pointer.
  localeText_ = &entry.texts.back().second;
}

void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char** attributes) {
  static_cast<ManifestParse*>(data)->start(name, attributes);
}

void XMLCALL onEnd(void* data, const XML_Char*) { static_cast<ManifestParse*>(data)->end(); }

// expat's text is not null-terminated, so the length has to be passed on.
void XMLCALL onText(void* data, const XML_Char* text, int length) {
  static_cast<ManifestParse*>(data)->text(std::string(text, static_cast<size_t>(length)));
}

}  // namespace

bool ManifestReader::read(const std::string& path, ResourceManifest& into) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    errors_.push_back(path + ": cannot be read");
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return readText(text.str(), path, into);
}

bool ManifestReader::readText(const std::string& text, const std::string& path,
                              ResourceManifest& into) {
  // Errors pile up over several reads, so this read is judged by whether the list grew.
  const size_t errorsBefore = errors_.size();
  XML_Parser parser = XML_ParserCreate("UTF-8");
  ManifestParse parse(parser, path, into, errors_);
  XML_SetUserData(parser, &parse);
  XML_SetElementHandler(parser, onStart, onEnd);
  XML_SetCharacterDataHandler(parser, onText);
  // The final 1 says that this is the whole document, which makes expat report elements left open
  // at the end as an error.
  if (XML_Parse(parser, text.data(), static_cast<int>(text.size()), 1) == XML_STATUS_ERROR) {
    parse.fail(XML_ErrorString(XML_GetErrorCode(parser)));
  }
  XML_ParserFree(parser);
  return errors_.size() == errorsBefore;
}

}  // namespace resgen
