#include "resgen/ResourceGenerator.h"

#include "resgen/AtlasLayout.h"
#include "resgen/HighResolution.h"
#include "resgen/ImageEncoding.h"
#include "resgen/PictureRenderer.h"
#include "resgen/RawTextureFile.h"
#include "resgen/StringTableFile.h"
#include "resgen/TextureDescription.h"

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

void addPictureFiles(const TextureEntry& texture, FileCollector& out, const std::string& where,
                     std::vector<std::string>& errors) {
  const Picture picture = renderTexture(texture, errors);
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
    addPictureFiles(texture, out, where, errors);
    out.add(descriptionName(texture.file), describeTexture(texture), where);
    if (hasHighResolutionCopy(texture)) {
      const TextureEntry hd = highResolutionCopy(texture);
      addPictureFiles(hd, out, where, errors);
      out.add(descriptionName(hd.file), describeTexture(hd), where);
    }
  }
  for (const StringTableEntry& table : manifest.stringTables) {
    out.add(table.file, writeStringTable(table), table.source + ":" + std::to_string(table.line));
  }
  return errors.size() == errorsBefore;
}

}  // namespace resgen
