#pragma once

#include <map>
#include <string>
#include <vector>

#include "banners/BaseBanner.h"
#include "tillerkit/base/Object.h"

class XMLNode;

// A place where promotion banners are shown (an interstitial, a curtain, a
// shelf), named by a type and a location. It takes its banners from the
// banner feed's reply and keeps them in an archive file of its own in the
// data folder, so the banners of the last run are there at once after a
// start without network. Main thread only.
class BaseBannerSystem : public Object {
public:
  BaseBannerSystem(const std::string& type, const std::string& location);

  // A slot of class T, filled from its archive.
  template <class T>
  static Ref<T> createWithStoredBannersWithTypeLocation(const std::string& type,
                                                        const std::string& location) {
    Ref<T> system = create<T>(type, location);
    static_cast<BaseBannerSystem*>(system.get())->initWithStoredBanners();
    return system;
  }

  // The slot's key in the registry: type, "_", location.
  std::string key() const { return systemType_ + "_" + systemLocation_; }
  const std::string& systemType() const { return systemType_; }
  const std::string& systemLocation() const { return systemLocation_; }
  const std::vector<Ref<BaseBanner>>& bannersList() const { return bannersList_; }

  // Rebuilds the list from the feed's reply (the root's direct children
  // whose names make banners, of this type and listing this location), with
  // the paths of the pictures already downloaded (picture id -> path), and
  // stores it.
  virtual void cacheWithXMLNodeImagePathsList(XMLNode* root,
                                              const std::map<std::string, std::string>& paths);
  // Reads the archive; a missing or unreadable one gives an empty list.
  virtual void loadStoredBannersList();
  virtual void saveBannersList();
  // "bannersList_<type>_<location>" in the data folder.
  std::string getBannersListFilepath() const;
  virtual std::vector<std::string> getPossibleBannerNodeNames() const;

protected:
  // Steps after construction that subclasses extend (they call this first).
  virtual void initWithStoredBanners();
  // Writes the archive of the value; false after a log line when it fails.
  bool writeArchive(const PlistValue& value) const;
  // The archived value; none when there is no readable archive.
  PlistValue readArchive() const;

  std::vector<Ref<BaseBanner>> bannersList_;

private:
  bool namesThisSlot(XMLNode* node) const;

  std::string systemType_;
  std::string systemLocation_;
};

// The comma-separated entries of a list attribute as they stand.
std::vector<std::string> splitAtCommas(const std::string& text);
// The attribute's text, "" when the element has none.
std::string feedAttribute(const XMLNode* node, const std::string& name);
// The text without blanks.
std::string withoutBlanks(std::string text);
