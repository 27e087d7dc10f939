/*
 * Holds one banner's data and moves it between three forms: the feed's XML element, the archived
 * dictionary and the picture shown on screen. A banner made from XML is written out by encode and
 * restored by createWithArchive, so both must use the same keys. Only the picture's path is kept;
 * the file is read and decoded anew at each getImage call.
 */
#include "banners/BaseBanner.h"

#include "tillerkit/base/XMLNode.h"
#include "tillerkit/core/CurrentLocale.h"
#include "tillerkit/support/ImageDecoder.h"
#include "tillerkit/support/Texture2D.h"
#include "tillerkit/visual/Image.h"

namespace {

// Banner pictures are screen-sized at most.
constexpr int kMaxBannerPictureSide = 4096;

std::string childText(XMLNode* node, const char* name) {
  XMLNode* child = node->findChildWithTagNameRecursively(name, false);
  return child != nullptr && child->data ? *child->data : "";
}

// The static empty value lets this return a reference even when the record is no dictionary.
const PlistValue& field(const PlistValue& record, const char* key) {
  static const PlistValue none;
  if (record.type() != PlistValue::Type::Dictionary) return none;
  return record[key];
}

}  // namespace

BaseBanner::BaseBanner(XMLNode* node, const std::string& imagePath)
    : identifier(node->intAttr("id")), imgPath(imagePath), weight(node->intAttr("weight")) {
  // An element with any other name becomes a fake banner, which has an id, a weight and a picture
  // path but no link or captions.
  fakeBanner = node->name != "banner";
  if (fakeBanner) return;
  url = childText(node, "url");
  if (XMLNode* captions = node->findChildWithTagNameRecursively("text", false)) {
    for (int i = 0; i < captions->childCount(); ++i) {
      XMLNode* caption = captions->childAt(i);
      if (caption != nullptr) text[caption->name] = caption->data.value_or("");
    }
  }
}

// Meant to be asked before construction, since the constructor does not report a missing link or
// caption list but leaves the field empty.
bool BaseBanner::canMakeBanner(XMLNode* node) {
  if (node->name != "banner") return true;
  return node->findChildWithTagNameRecursively("url", false) != nullptr &&
         node->findChildWithTagNameRecursively("text", false) != nullptr;
}

Ref<BaseBanner> BaseBanner::createWithArchive(const PlistValue& record) {
  if (record.type() != PlistValue::Type::Dictionary) return nullptr;
  Ref<BaseBanner> banner = create<BaseBanner>();
  banner->identifier = static_cast<int>(field(record, "key_identifier").integerValue().value_or(0));
  const PlistValue& path = field(record, "key_imgPath");
  if (path.type() == PlistValue::Type::String) banner->imgPath = path.asString();
  // Captions that are not strings are dropped one by one; the rest of the record is still used.
  for (const auto& [language, caption] : field(record, "key_text").asDictionary()) {
    if (caption.type() == PlistValue::Type::String) banner->text[language] = caption.asString();
  }
  const PlistValue& url = field(record, "key_url");
  if (url.type() == PlistValue::Type::String) banner->url = url.asString();
  banner->weight = static_cast<int>(field(record, "key_weight").integerValue().value_or(0));
  banner->forced = field(record, "key_forced").asBoolean();
  banner->fakeBanner = field(record, "key_fakeBanner").asBoolean();
  return banner;
}

PlistValue BaseBanner::encode() const {
  PlistValue::Dictionary captions;
  for (const auto& [language, caption] : text) captions[language] = caption;
  PlistValue::Dictionary record{
      {"key_identifier", identifier}, {"key_text", captions}, {"key_url", url},
      {"key_weight", weight},         {"key_forced", forced}, {"key_fakeBanner", fakeBanner}};
  // An empty path is left out, and createWithArchive reads the missing key back as an empty path.
  if (!imgPath.empty()) record["key_imgPath"] = imgPath;
  return record;
}

// Gives null when there is no path or when reading, decoding or making the texture fails, so
// callers must be ready for a banner without a picture.
Ref<Image> BaseBanner::getImage() const {
  if (imgPath.empty()) return nullptr;
  std::vector<std::uint8_t> bytes;
  if (!readWholeFile(imgPath, bytes)) return nullptr;
  Ref<PlatformImage> picture = decodeImageData(bytes, kMaxBannerPictureSide);
  if (!picture) return nullptr;
  Ref<Texture2D> texture = Texture2D::createWithImage(picture.get());
  return texture ? Image::create(texture.get()) : nullptr;
}

std::optional<std::string> BaseBanner::getString() const {
  auto caption = text.find(currentLocale());
  if (caption == text.end()) caption = text.find("en");
  if (caption == text.end()) return std::nullopt;
  return caption->second;
}

// Does not fall back to English as getString does: with only an "en" caption and the locale "fr",
// getString returns the English text while this returns false.
bool BaseBanner::hasStringForCurrentLocale() const { return text.count(currentLocale()) != 0; }
