// Loading one row of the resource table: the dispatch on its type and the
// loaders of the kinds this layer knows (textures, binary data, string
// tables); fonts, sounds and element trees come through registered loaders.
#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>
#include <utility>

#include "platform/Log.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/XMLDocument.h"
#include "tillerkit/core/BinaryData.h"
#include "tillerkit/core/DeferredResource.h"
#include "tillerkit/core/ResourceDescription.h"
#include "tillerkit/core/ResourceMgr.h"
#include "tillerkit/core/Strings.h"
#include "tillerkit/support/ImageDecoder.h"
#include "tillerkit/support/PQCombineAlpha.h"
#include "tillerkit/support/PicturesAhead.h"
#include "tillerkit/support/RawFileQuadAtlas.h"
#include "tillerkit/support/RawFileTexture.h"
#include "tillerkit/support/RawTextureFile.h"
#include "tillerkit/support/Texture2D.h"

namespace {

// "fileFormat" values of image descriptions; any other value is a picture file.
constexpr int kFileFormatJpegWithAlpha = 3;
constexpr int kFileFormatRaw = 4;

// Guards the map of registeredLoaders: registration and look-ups may come from different threads,
// so both take this lock first.
std::mutex loadersMutex;

// The map is made at the first call, so a loader can be registered during static initialisation,
// whatever order the program's source files are initialised in.
std::map<int, ResourceMgr::ResourceLoader>& registeredLoaders() {
  static std::map<int, ResourceMgr::ResourceLoader> loaders;
  return loaders;
}

// The types that loadByType sends on to loadRegistered. The two lists have to agree: a type
// missing here could not be registered, and one missing there would never reach its loader.
bool isRegistrableType(int type) {
  return type == RESOURCE_TYPE_FONT || type == RESOURCE_TYPE_SOUND || type == RESOURCE_TYPE_ELEMENT;
}

// The resource file's full path, reported when it is missing.
std::optional<std::string> resourceFile(const std::string& path) {
  std::optional<std::string> full = ResourceMgr::fullPathFromRelativePath(path);
  if (!full) {
    reportAssertion("Resource file not found: " + path);
  }
  return full;
}

// A missing file and one that cannot be read are reported with different messages; both give none,
// so callers need no report of their own.
std::optional<std::vector<std::uint8_t>> resourceBytes(const std::string& path) {
  const std::optional<std::string> full = resourceFile(path);
  std::vector<std::uint8_t> bytes;
  if (!full) {
    return std::nullopt;
  }
  if (!readWholeFile(*full, bytes)) {
    reportAssertion("Could not read resource file " + path);
    return std::nullopt;
  }
  return bytes;
}

// Hands the document back through the last parameter, so that it lives on in the caller while the
// root is being read. Answers null when the text has errors.
Ref<XMLNode> parseResourceXML(const std::string& path, const std::vector<std::uint8_t>& bytes,
                              Ref<XMLDocument>& document) {
  document = create<XMLDocument>();
  document->setSourceName(path);
  // The view carries the length with it, so the bytes need no NUL at their end.
  document->parseData(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  // A file broken part way fails as a whole, like a broken layout: half a
  // string table would show some texts and lose the rest.
  return document->hasErrors() ? nullptr : document->root();
}

// The pieces of a comma list read as integers.
std::vector<int> intComponents(const std::string& text) {
  std::vector<int> values;
  for (const std::string& piece : componentsSeparatedBy(text, ',')) {
    values.push_back(xmlIntValue(piece));
  }
  return values;
}

// Only the header is read now: the pixels stay in the file until the
// upload reads them into the GL texture (RawFileTexture), a quad at a time
// for an atlas whose description says "quadsApart" (RawFileQuadAtlas). A
// format above A8 (reported by the header's reader) gives a texture without
// pixels.
Ref<Texture2D> textureFromRawFile(const std::string& path, XMLNode* info) {
  const std::optional<std::string> full = resourceFile(path);
  const std::optional<RawTextureFile> raw = full ? readRawTextureHeader(*full) : std::nullopt;
  if (!raw) {
    return nullptr;
  }
  const TextureSize size{static_cast<double>(raw->width), static_cast<double>(raw->height)};
  // Tested before the description is asked about quads: without pixels there is nothing for either
  // file-reading class to fetch at the upload.
  if (raw->pixelBytes == 0) {
    return create<Texture2D>(nullptr, raw->pixelFormat, raw->width, raw->height, size);
  }
  if (descriptionIntAttr(info, "quadsApart") == 1) {
    return create<RawFileQuadAtlas>(*full, *raw);
  }
  return create<RawFileTexture>(*full, *raw);
}

Ref<Texture2D> textureFromPictureFile(const std::string& path, int pixelFormat) {
  const std::optional<std::string> full = resourceFile(path);
  if (!full) {
    return nullptr;
  }
  // A picture that PicturesAhead already has for this full path is used as it is; otherwise the
  // file is decoded here, on the calling thread.
  Ref<PlatformImage> image = PicturesAhead::take(*full);
  if (!image) {
    image = decodeImageFile(*full);
  }
  return image ? Texture2D::createTakingImage(std::move(image), pixelFormat) : nullptr;
}

// Sets the class-wide filter for the next texture: "filter" 1 linear, any
// other value nearest. Only compressed textures, uploaded as they are made
// (on the main thread), take it this way.
void setTextureFilter(int filter) {
  if (filter == 1) {
    Texture2D::setAntiAliasTexParameters();
  } else {
    Texture2D::setAliasTexParameters();
  }
}

// The parameters of a description's "filter" (1 linear, else nearest), with
// the class-wide wrap.
TexParams texParamsForFilter(int filter) {
  // Works on a copy, so the class-wide parameters stay untouched while the main thread may be
  // making textures with them. The result goes to one texture through setTexParams.
  TexParams params = Texture2D::texParameters();
  params.minFilter = params.magFilter = filter == 1 ? GL_LINEAR : GL_NEAREST;
  return params;
}

}  // namespace

// Registering a type again replaces its former loader; loads that already copied the old one
// finish with it.
void ResourceMgr::registerLoader(int type, ResourceLoader loader) {
  if (!isRegistrableType(type)) {
    reportAssertion("No loader can be registered for resource type " + std::to_string(type));
    return;
  }
  std::lock_guard<std::mutex> lock(loadersMutex);
  registeredLoaders()[type] = std::move(loader);
}

Ref<Object> ResourceMgr::loadRegistered(int type, const std::string& path, XMLNode* info) {
  // The loader is copied under the lock and called after it is released. It gets the manager and
  // may load further resources of a registered type; with the lock still held, that nested call
  // would lock the same non-recursive mutex again and hang.
  ResourceLoader loader;
  {
    std::lock_guard<std::mutex> lock(loadersMutex);
    auto it = registeredLoaders().find(type);
    if (it != registeredLoaders().end()) {
      loader = it->second;
    }
  }
  // Also true for a type that was registered with an empty function, which could not be called.
  if (!loader) {
    reportAssertion("No loader registered for resource type " + std::to_string(type));
    return nullptr;
  }
  return loader(*this, path, info);
}

// Runs the whole load in one go: prepareResource finds the row and calls its loader, a deferred
// step is finished here, then the uploads are handed over and the result is stored. A null result
// goes through the same path, so a failed reload does not leave the earlier resource at the id.
Ref<Object> ResourceMgr::loadResource(int id) {
  Ref<Object> result = prepareResource(id);
  // The loader may answer a step instead of the resource itself. It has to be replaced by its
  // result before storing, or users of the id would be given the step.
  if (Ref<DeferredResource> step = refCast<DeferredResource>(result)) {
    result = step->finish();
  }
  handOverPreparedUploads(id);
  storeResource(result, id);
  return result;
}

Ref<Object> ResourceMgr::prepareResource(int id) {
  if (resList_ == nullptr) {
    reportAssertion();
    return nullptr;
  }
  // Must come before resourceDescription, which indexes the table without a check of its own. With
  // 10 rows, ids 0 to 9 pass.
  if (id < 0 || id >= resListCount_) {
    reportAssertion("Resource ID " + std::to_string(id) + " is not in the resource table");
    return nullptr;
  }
  const ResEntry& row = resList_[id];
  // Declared outside the block below because info is a plain pointer into this document's tree:
  // the document has to live until loadByType returns.
  Ref<XMLDocument> description;
  XMLNode* info = nullptr;
  if (const char* text = resourceDescription(id)) {
    description = create<XMLDocument>();
    description->setSourceName(std::string("the description of ") +
                               (row.path ? row.path : "(none)"));
    description->parseData(text);
    info = description->root();
  }
  return loadByType(row, info);
}

// The id must already be within the table, as prepareResource makes sure.
const char* ResourceMgr::resourceDescription(int id) { return resList_[id].info; }

// Checks the path once for all types, then chooses the loader by the row's type. Each failure is
// reported and answered with null, which callers count or store as a failed load.
Ref<Object> ResourceMgr::loadByType(const ResEntry& row, XMLNode* info) {
  if (row.path == nullptr || !fullPathFromRelativePath(row.path)) {
    // Missing files and names outside the resource folder alike.
    reportAssertion(std::string("Resource file not loadable: ") + (row.path ? row.path : "(none)"));
    return nullptr;
  }
  switch (row.type) {
    case RESOURCE_TYPE_IMAGE: {
      // Only reported: the load goes on with the description as it is. Of the two picture loaders,
      // loadPVRTCTextureImage turns a null description down itself.
      if (info == nullptr || info->attributes.empty()) {
        reportAssertion();
      }
      const int format = descriptionIntAttr(info, "format");
      if (format == PIXEL_FORMAT_PVRTC2 || format == PIXEL_FORMAT_PVRTC4) {
        return loadPVRTCTextureImage(row.path, info);
      }
      return loadTextureImage(row.path, info);
    }
    case RESOURCE_TYPE_BINARY:
      return loadBinary(row.path, info);
    case RESOURCE_TYPE_STRINGS:
      return loadStrings(row.path, info);
    case RESOURCE_TYPE_FONT:
    case RESOURCE_TYPE_SOUND:
    case RESOURCE_TYPE_ELEMENT:
      return loadRegistered(row.type, row.path, info);
    default:
      reportAssertion("Unknown resource type " + std::to_string(row.type));
      return nullptr;
  }
}

// Makes the texture by the description's file format, then gives it its filter, quads and scale,
// and queues its upload. A texture that could not be made is answered as null and nothing is
// queued.
Ref<Texture2D> ResourceMgr::loadTextureImage(const std::string& path, XMLNode* info) {
  // The description's format goes with this texture only: the class-wide
  // format belongs to the main thread, which may make textures meanwhile.
  const int pixelFormat = descriptionIntAttr(info, "format");
  Ref<Texture2D> texture;
  switch (descriptionIntAttr(info, "fileFormat")) {
    case kFileFormatRaw: texture = textureFromRawFile(path, info); break;
    case kFileFormatJpegWithAlpha: texture = loadJPEGWithAlpha(path, pixelFormat); break;
    default: texture = textureFromPictureFile(path, pixelFormat); break;
  }
  if (texture) {
    // The order matters from here on. The quads and offsets have to be set before magnify, which
    // brings them to drawing units along with the size, and the texture is queued last, so that
    // what gets uploaded is already complete.
    texture->setTexParams(texParamsForFilter(descriptionIntAttr(info, "filter")));
    setQuadsInfo(texture, info);
    texture->magnify(pictureMagnification());
    queueUpload(texture);
  }
  return texture;
}

Ref<Texture2D> ResourceMgr::loadPVRTCTextureImage(const std::string& path, XMLNode* info) {
  if (info == nullptr) {
    reportAssertion();
    return nullptr;
  }
  // Set before the texture is made, since making it uploads it with the class-wide filter of that
  // moment; a later change would come too late.
  setTextureFilter(descriptionIntAttr(info, "filter"));
  const int bpp = descriptionIntAttr(info, "format") == PIXEL_FORMAT_PVRTC2 ? 2 : 4;
  const int side = descriptionIntAttr(info, "size");
  const std::optional<std::vector<std::uint8_t>> bytes = resourceBytes(path);
  if (!bytes) {
    return nullptr;
  }
  // The upload reads side x side x bpp / 8 bytes (32 at least): a shorter
  // file must not be read past its end.
  const std::uint64_t needed = std::max<std::uint64_t>(
      32, static_cast<std::uint64_t>(std::max(side, 0)) * std::max(side, 0) * bpp / 8);
  // Side 256 at 4 bits needs 256 x 256 x 4 / 8 = 32768 bytes; side 8 at 2 bits comes to 16, so the
  // minimum of 32 applies. The product is worked out in 64 bits, so a huge side cannot wrap round
  // to a small need. A side of zero or less would ask for just 32 bytes, hence its own test.
  if (side <= 0 || bytes->size() < needed) {
    reportAssertion("Compressed texture file " + path + " shorter than its size says");
    return nullptr;
  }
  Ref<Texture2D> texture =
      create<Texture2D>(bytes->data(), 0, bpp, descriptionIntAttr(info, "alpha") == 1, side);
  setQuadsInfo(texture, info);
  // After setQuadsInfo, as in loadTextureImage. No upload is queued here, because the texture went
  // to GL when it was made.
  texture->magnify(pictureMagnification());
  return texture;
}

Ref<Texture2D> ResourceMgr::loadJPEGWithAlpha(const std::string& path, int pixelFormat) {
  std::string alphaPath = path;
  // "ui/menu.jpeg" becomes "ui/menu_alpha.png". The search goes on 10 characters further, the
  // length of "_alpha.png", so it resumes just behind the text put in.
  for (size_t at = alphaPath.find(".jpeg"); at != std::string::npos;
       at = alphaPath.find(".jpeg", at + 10)) {
    alphaPath.replace(at, 5, "_alpha.png");
  }
  // Both files are looked up before either result is tested, so that when both are missing both
  // are reported.
  const std::optional<std::string> colourFile = resourceFile(path);
  const std::optional<std::string> alphaFile = resourceFile(alphaPath);
  if (!colourFile || !alphaFile) {
    return nullptr;
  }
  Ref<PlatformImage> colour = decodeImageFile(*colourFile);
  const std::optional<AlphaPlane> alpha = decodeAlphaFile(*alphaFile);
  // Both halves are needed: a colour picture without its alpha plane counts as a failed load
  // rather than being shown opaque.
  if (!colour || !alpha) {
    return nullptr;
  }
  const RGBAColor black{0, 0, 0, 1};
  Ref<PlatformImage> combined = pq_combineIntoImage(std::move(colour), *alpha, &black);
  return combined ? Texture2D::createTakingImage(std::move(combined), pixelFormat) : nullptr;
}

// Reads the description in steps, each depending on the one before: quads, then offsets, then the
// pre-cut size. Returning early keeps what was set so far, so a picture without quads is still a
// usable texture.
void ResourceMgr::setQuadsInfo(Texture2D* texture, XMLNode* info) {
  // Set first, so that each early return below leaves the texture marked as having no pre-cut
  // size.
  texture->preCutSize = Vector{Texture2D::kNoPreCutSize, Texture2D::kNoPreCutSize};
  bool hasQuads = false;
  const std::string* quadsText = descriptionChildText(info, "quads", &hasQuads);
  if (!hasQuads) {
    return;
  }
  // The element is there but holds no text, which is reported, unlike a description that has no
  // quads at all.
  if (quadsText == nullptr) {
    reportAssertion();
    return;
  }
  const std::vector<int> quads = intComponents(*quadsText);
  // Four numbers make a quad and an incomplete group at the end is dropped: 10 numbers give 10 / 4
  // = 2 quads, from numbers 0 to 3 and 4 to 7.
  const int quadCount = static_cast<int>(quads.size()) / 4;
  // Makes room before setQuadAt fills the places by index.
  texture->setQuadsCapacity(quadCount);
  for (int i = 0; i < quadCount; ++i) {
    const int* q = &quads[static_cast<size_t>(i) * 4];
    const Rectangle rect{static_cast<float>(q[0]), static_cast<float>(q[1]),
                         static_cast<float>(q[2]), static_cast<float>(q[3])};
    texture->setQuadAt(&rect, i);
  }

  bool hasOffsets = false;
  const std::string* offsetsText = descriptionChildText(info, "offsets", &hasOffsets);
  // The pre-cut size is read further down, so a description without offsets does not get one even
  // if it names a width and height.
  if (!hasOffsets) {
    return;
  }
  if (offsetsText == nullptr) {
    reportAssertion();
    return;
  }
  const std::vector<int> offsets = intComponents(*offsetsText);
  // Limited by both sides, so that no offset is written past the quads: 7 numbers give 3 pairs,
  // but with 2 quads only 2 are stored. With fewer pairs than quads, the remaining quads keep the
  // offsets they had.
  const int pairs = std::min(static_cast<int>(offsets.size()) / 2, texture->quadsCount);
  for (int j = 0; j < pairs; ++j) {
    texture->quadOffsets[static_cast<size_t>(j)] =
        Vector{static_cast<float>(offsets[2 * j]), static_cast<float>(offsets[2 * j + 1])};
  }

  const std::string* width = descriptionChildText(info, "preCutWidth");
  const std::string* height = descriptionChildText(info, "preCutHeight");
  // Taken only as a pair; with one of them missing, the size stays at the "none" value set at the
  // top.
  if (width != nullptr && height != nullptr) {
    texture->preCutSize = Vector{static_cast<float>(xmlIntValue(*width)),
                                 static_cast<float>(xmlIntValue(*height))};
  }
}

// The bytes are moved into the new object, so a large file is not held twice. The description
// plays no part for this type.
Ref<Object> ResourceMgr::loadBinary(const std::string& path, XMLNode* /*info*/) {
  std::optional<std::vector<std::uint8_t>> bytes = resourceBytes(path);
  return bytes ? create<BinaryData>(std::move(*bytes)) : nullptr;
}

Ref<Strings> ResourceMgr::loadStrings(const std::string& path, XMLNode* /*info*/) {
  const std::optional<std::vector<std::uint8_t>> bytes = resourceBytes(path);
  if (!bytes) {
    return nullptr;
  }
  // Keeps the parsed tree alive while Strings is built from its root.
  Ref<XMLDocument> document;
  Ref<XMLNode> root = parseResourceXML(path, *bytes, document);
  if (!root) {
    reportAssertion("String table " + path + " is not a well-formed XML document");
    return nullptr;
  }
  return create<Strings>(root.get());
}

void ResourceMgr::dumpResources() {
  // Held for the whole walk, so a load on another thread cannot change the array meanwhile.
  // Nothing called in the loop may use a method that takes this mutex again.
  std::lock_guard<std::mutex> lock(resourcesMutex_);
  for (Object* object : *resources_) {
    // Anything that is not a texture is passed over, and so is a null entry, for which the cast
    // gives null.
    if (auto* texture = dynamic_cast<Texture2D*>(object)) {
      char size[32];
      // Bytes to megabytes with two decimals: 4194304 bytes are logged as 4.00.
      std::snprintf(size, sizeof size, "%.2f", texture->inMemorySize() / 1024.0 / 1024.0);
      Log::info(texture->description() + " (inMemorySize = " + size + " MBytes)");
    }
  }
}
