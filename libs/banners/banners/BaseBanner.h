#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/PlistValue.h"
#include "tillerkit/base/Object.h"
#include "tillerkit/visual/Image.h"

class XMLNode;

// One promotion banner of the banner feed: its id, its picture file, its
// caption in each language, its link and its weight in its slot's rotation.
// Slots keep their banners in an archive of their own, so the last run's
// banners are there at start without network.
class BaseBanner : public Object {
public:
  // A "banner" element (or, with fakeBanner, an element that only stands for
  // showing nothing and of which only the weight is read), with the path of
  // its downloaded picture ("" for none).
  BaseBanner(XMLNode* node, const std::string& imagePath);
  BaseBanner() = default;
  // The record of an archive; none when the entry is not one.
  static Ref<BaseBanner> createWithArchive(const PlistValue& record);

  // Whether the element can make a banner: a "banner" needs its "url" and
  // "text" children, other names (the interstitial's "hiddenbanner") need
  // nothing.
  static bool canMakeBanner(XMLNode* node);

  // An element drawing the picture, or null when the file cannot be read or
  // does not decode.
  Ref<Image> getImage() const;
  // The caption in the current language, else the English one, else none.
  std::optional<std::string> getString() const;
  // Whether the banner has a caption in the current language.
  bool hasStringForCurrentLocale() const;

  PlistValue encode() const;

  int identifier = 0;
  std::string imgPath;                      // "" for none
  std::map<std::string, std::string> text;  // language code -> caption
  std::string url;
  int weight = 0;
  bool forced = false;
  bool fakeBanner = false;
};
