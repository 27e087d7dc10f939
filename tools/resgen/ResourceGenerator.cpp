#include "resgen/ResourceGenerator.h"

#include <cstdio>
#include <set>

#include "resgen/AtlasLayout.h"
#include "resgen/ClearBorders.h"
#include "resgen/GlyphFaces.h"
#include "resgen/HighResolution.h"
#include "resgen/ImageEncoding.h"
#include "resgen/PictureRenderer.h"
#include "resgen/PixelPacking.h"
#include "resgen/RawTextureFile.h"
#include "resgen/StringTableFile.h"
#include "resgen/TextureDescription.h"
#include "tillerkit/base/UnicodeText.h"
#include "tillerkit/support/RawTextureFile.h"

namespace resgen {

namespace {

class FileCollector {
public:
  FileCollector(GeneratedFiles& files, std::vector<std::string>& errors)
      : files_(files), errors_(errors) {}

  void add(const std::string& name, std::vector<std::uint8_t> bytes, const std::string& where) {
    if (!isPlainRelative(name)) {
      fail(where, "the file name \"" + name + "\" must stay inside the resource folder");
    } else if (bytes.empty()) {
      fail(where, "could not encode " + name);
    } else if (!files_.emplace(name, std::move(bytes)).second) {
      fail(where, "another resource already writes " + name);
    }
  }

  void add(const std::string& name, const std::string& text, const std::string& where) {
    add(name, std::vector<std::uint8_t>(text.begin(), text.end()), where);
  }

  void fail(const std::string& where, const std::string& message) {
    errors_.push_back(where + ": " + message);
  }

private:
  static bool isPlainRelative(const std::string& name) {
    return !name.empty() && name.front() != '/' && name.find("..") == std::string::npos;
  }

  GeneratedFiles& files_;
  std::vector<std::string>& errors_;
};

void addPictureFiles(const TextureEntry& texture, const Picture& picture, FileCollector& out,
                     const std::string& where) {
  switch (texture.fileFormat) {
    case FileFormat::Raw:
      out.add(texture.file, encodeRawTexture(picture, texture.format), where);
      break;
    case FileFormat::Png:
      out.add(texture.file, encodePng(picture), where);
      break;
    case FileFormat::Jpeg:
      out.add(texture.file, encodeJpeg(picture), where);
      break;
    case FileFormat::JpegWithAlpha:
      out.add(texture.file, encodeJpeg(withClearPixelsFilled(picture)), where);
      out.add(alphaPictureName(texture.file), encodeAlphaPng(picture), where);
      break;
  }
}

// The raw file and description of a laid-out texture whose quads lose their
// clear borders: drawn and packed as laid out, then each quad's kept pixels
// moved into the layout of the cut quads.
void addCutTextureFiles(const TextureEntry& uncut, FileCollector& out, const std::string& where,
                        std::vector<std::string>& errors) {
  const std::vector<std::uint8_t> packed = packPixels(renderTexture(uncut, errors), uncut.format);
  TextureEntry cut = withoutClearBorders(uncut, packed);
  if (!layOutTexture(cut, errors)) {
    return;
  }
  out.add(cut.file,
          makeRawTextureFile(cut.width, cut.height, static_cast<int>(cut.format),
                             moveKeptPixels(packed, uncut, cut)),
          where);
  out.add(descriptionName(cut.file), describeTexture(cut), where);
}

// The picture files and description of a laid-out texture; quads that lose
// their clear borders are cut and packed anew in a raw file, and cut where
// they lie in a picture file.
void addTextureFiles(const TextureEntry& texture, FileCollector& out, const std::string& where,
                     std::vector<std::string>& errors) {
  if (texture.cutsClearBorders && texture.fileFormat == FileFormat::Raw) {
    addCutTextureFiles(texture, out, where, errors);
    return;
  }
  const Picture picture = renderTexture(texture, errors);
  addPictureFiles(texture, picture, out, where);
  out.add(descriptionName(texture.file),
          describeTexture(texture.cutsClearBorders ? withClearBordersCutInPlace(texture, picture)
                                                   : texture),
          where);
}

// Texts are drawn from the bitmap fonts and, for the letters those lack, from
// the run-time face chain, which is the generator's default chain: a letter
// none of its faces has would show as nothing on screen, so it stops the
// build here.
void checkCharacters(const StringTableEntry& table, FileCollector& out, const std::string& where) {
  const GlyphFaces faces(GlyphFaces::defaultChain(), 16);
  std::set<char32_t> checked;
  for (const StringEntry& entry : table.strings) {
    for (const auto& [locale, text] : entry.texts) {
      for (const char32_t c : toCodePoints(text)) {
        if (c < 0x20 || !checked.insert(c).second || faces.glyphFor(c).face != nullptr) continue;
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
        out.fail(where,
                 "string " + entry.name + " <" + locale + ">: no face of the chain draws " + code);
      }
    }
  }
}

}  // namespace

std::string alphaPictureName(const std::string& jpegName) {
  static const std::string from = ".jpeg";
  static const std::string to = "_alpha.png";
  std::string name = jpegName;
  for (size_t at = name.find(from); at != std::string::npos; at = name.find(from, at + to.size())) {
    name.replace(at, from.size(), to);
  }
  return name;
}

std::string descriptionName(const std::string& file) { return file + ".info.xml"; }

bool generateResources(ResourceManifest& manifest, GeneratedFiles& files,
                       std::vector<std::string>& errors) {
  const size_t errorsBefore = errors.size();
  FileCollector out(files, errors);
  for (TextureEntry& texture : manifest.textures) {
    const std::string where = texture.source + ":" + std::to_string(texture.line);
    if (!layOutTexture(texture, errors)) {
      continue;
    }
    if (const std::string problem = checkPictureSource(texture); !problem.empty()) {
      out.fail(where, texture.file + ": " + problem);
      continue;
    }
    addTextureFiles(texture, out, where, errors);
    if (hasHighResolutionCopy(texture)) {
      addTextureFiles(highResolutionCopy(texture), out, where, errors);
    }
  }
  for (const StringTableEntry& table : manifest.stringTables) {
    const std::string where = table.source + ":" + std::to_string(table.line);
    checkCharacters(table, out, where);
    out.add(table.file, writeStringTable(table), where);
  }
  return errors.size() == errorsBefore;
}

}  // namespace resgen
