/*
 * Chooses which banner a curtain slot shows and builds its element. currentBannerID is an index
 * into bannersList_, not a banner's identifier, and -1 means that no banner has weight. Start-up
 * restores the cursor and advances it by weight; after that paging, skipping and forcing move it,
 * and getCurrentBanner reads it afresh. The delegate, a curtain view, is told of feed updates and
 * supplies the level and event names for logging.
 */
#include "classes/play/promo/CurtainBannerSystem.h"

#include "classes/play/promo/CurtainBannerSystemDelegate.h"
#include "classes/progress/KVBPreferences.h"
#include "classes/services/AnalyticsEvents.h"
#include "classes/widgets/MenuArt.h"
#include "classes/widgets/MenuButtons.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/XMLNode.h"
#include "tillerkit/core/CurrentLocale.h"
#include "tillerkit/helpers/ApplicationFunctionality.h"
#include "tillerkit/visual/Image.h"

namespace {

// CurtainBanner.cpp has the same two numbers for its built-in banner; they must match, or captions
// sit differently on the two kinds.
constexpr int kPromoBannerFrame = 15;  // quad 0: the built-in banner and its place
constexpr int kCaptionPlace = 8;       // quad of the promo art where a caption sits

}  // namespace

CurtainBannerSystem::CurtainBannerSystem(const std::string& type, const std::string& location)
    : BaseBannerSystem(type, location) {}

std::string CurtainBannerSystem::storedKey(const char* prefix) const {
  return std::string(prefix) + "_" + systemType() + "_" + systemLocation();
}

// Adds no underscore after the prefix, unlike storedKey, because the force prefixes already end in
// one.
std::string CurtainBannerSystem::forceKey(const char* prefix) const {
  return std::string(prefix) + systemType() + "_" + systemLocation();
}

void CurtainBannerSystem::initWithStoredBanners() {
  BaseBannerSystem::initWithStoredBanners();
  currentBannerID = KVBPreferences::sharedGetIntForKey(storedKey("KEY_CURRENT_BANNER_ID"));
  if (currentBannerID < 0 || currentBannerID > static_cast<int>(bannersList_.size())) {
    currentBannerID = 0;
  }
  currentWeight = KVBPreferences::sharedGetIntForKey(storedKey("KEY_CURRENT_WEIGHT"));
  // Each start counts as one showing, so the rotation advances here.
  iterateBanner();
  // Both values are stored one higher, so a stored 0 reads back as -1, which shouldForce takes as
  // none.
  forceshow = KVBPreferences::sharedGetIntForKey(forceKey("LAST_FORCESHOW_")) - 1;
  forcebanner = KVBPreferences::sharedGetIntForKey(forceKey("LAST_FORCEBANNER_")) - 1;
}

void CurtainBannerSystem::cacheWithXMLNodeImagePathsList(
    XMLNode* root, const std::map<std::string, std::string>& paths) {
  BaseBannerSystem::cacheWithXMLNodeImagePathsList(root, paths);
  // Looks up banners in bannersList_, so the base class has to take in the feed first.
  readForceShow(root);
  if (delegate != nullptr) delegate->bannerSystemUpdated();
}

// The first "forceshow" element, when it names this location, forces the
// first banner of the list that its text names.
void CurtainBannerSystem::readForceShow(XMLNode* root) {
  XMLNode* force = root->findChildWithTagNameRecursively("forceshow", false);
  if (force == nullptr || !force->data || !force->hasAttr("location")) return;
  const std::vector<std::string> places = splitAtCommas(feedAttribute(force, "location"));
  if (std::find(places.begin(), places.end(), systemLocation()) == places.end()) return;
  const std::vector<std::string> named = splitAtCommas(withoutBlanks(*force->data));
  // The list's order decides, not the text's: with banners 3 and 7 listed in that order, the text
  // "7, 3" forces 3.
  for (const Ref<BaseBanner>& banner : bannersList_) {
    if (std::find(named.begin(), named.end(), std::to_string(banner->identifier)) == named.end()) {
      continue;
    }
    forceshow = force->intAttr("id");
    forcebanner = banner->identifier;
    KVBPreferences::sharedSetIntForKey(forceshow + 1, forceKey("LAST_FORCESHOW_"));
    KVBPreferences::sharedSetIntForKey(forcebanner + 1, forceKey("LAST_FORCEBANNER_"));
    return;
  }
}

// --- The rotation ---------------------------------------------------------------------------

bool CurtainBannerSystem::cursorInList() const {
  return currentBannerID >= 0 && currentBannerID < static_cast<int>(bannersList_.size());
}

// Paging and skipBanner move the cursor without saving it here.
void CurtainBannerSystem::storeCursor() {
  KVBPreferences::sharedSetIntForKey(currentBannerID, storedKey("KEY_CURRENT_BANNER_ID"));
  KVBPreferences::sharedSetIntForKey(currentWeight, storedKey("KEY_CURRENT_WEIGHT"));
}

// A banner's weight is how many turns in a row it gets. Weights 2 and 1 give the first, the first,
// the second, then the first again. currentWeight counts the turns already used.
void CurtainBannerSystem::iterateBanner() {
  const int n = static_cast<int>(bannersList_.size());
  if (n == 0) return;
  if (currentBannerID >= n || currentBannerID < 0) {
    currentBannerID = 0;
    currentWeight = 0;
  }
  int sum = 0;
  for (const Ref<BaseBanner>& banner : bannersList_) sum += banner->weight;
  // With all weights at zero the loop below would never end.
  if (sum < 1) {
    currentBannerID = -1;
    return;
  }
  int weight = 0;
  do {
    weight = bannersList_[currentBannerID]->weight;
    if (currentWeight >= weight) {
      currentWeight = 0;
      currentBannerID = (currentBannerID + 1) % n;
    }
  } while (weight == 0);
  ++currentWeight;
  currentBanner = bannersList_[currentBannerID];
  storeCursor();
}

BaseBanner* CurtainBannerSystem::getCurrentBanner() {
  currentBanner = cursorInList() ? bannersList_[currentBannerID] : nullptr;
  return currentBanner.get();
}

// Steps the cursor if it can, so this is more than a question. Weights play no part in paging.
bool CurtainBannerSystem::canShowNextBanner() {
  const int n = static_cast<int>(bannersList_.size());
  if (currentBannerID == -1 || n < 2) return false;
  currentBannerID = (currentBannerID + 1) % n;
  return true;
}

bool CurtainBannerSystem::canShowPrevBanner() {
  const int n = static_cast<int>(bannersList_.size());
  if (currentBannerID == -1 || n < 2) return false;
  // Adding n - 1 keeps the remainder from going negative: from 0 among three banners, (0 + 2) % 3
  // gives 2.
  currentBannerID = (currentBannerID + n - 1) % n;
  return true;
}

void CurtainBannerSystem::skipBanner() {
  const int n = static_cast<int>(bannersList_.size());
  if (n == 0) return;
  // The next banner starts its run of turns from the beginning.
  currentWeight = 0;
  const bool anyWeighted = std::any_of(bannersList_.begin(), bannersList_.end(),
                                       [](const Ref<BaseBanner>& b) { return b->weight >= 1; });
  // The loop below stops only at a banner with weight. If just one has any, the cursor comes back
  // to it.
  if (!anyWeighted) return;
  if (currentBannerID < 0) currentBannerID = 0;
  do {
    currentBannerID = (currentBannerID + 1) % n;
  } while (bannersList_[currentBannerID]->weight < 1);
  currentBanner = bannersList_[currentBannerID];
}

// --- Forcing -----------------------------------------------------------------------------------

bool CurtainBannerSystem::shouldForce() const {
  return forceshow != -1 && forcebanner != -1 && !wasForcedForThisSession;
}

BaseBanner* CurtainBannerSystem::findForcedBanner() {
  if (!shouldForce()) return nullptr;
  for (size_t i = 0; i < bannersList_.size(); ++i) {
    if (bannersList_[i]->identifier != forcebanner) continue;
    // Moving the cursor makes later presses and logs refer to the forced banner; its forced mark
    // stays set.
    currentBannerID = static_cast<int>(i);
    bannersList_[i]->forced = true;
    return bannersList_[i].get();
  }
  return nullptr;
}

Ref<BaseElement> CurtainBannerSystem::getForcedBanner() { return createBanner(findForcedBanner()); }

Ref<BaseElement> CurtainBannerSystem::getBanner() { return createBanner(getCurrentBanner()); }

// --- The banner element ------------------------------------------------------------------------

Ref<BaseElement> CurtainBannerSystem::createBanner(BaseBanner* banner) {
  // Null here, or for a missing picture, tells the view to fall back to another banner.
  if (banner == nullptr) return nullptr;
  Ref<Image> picture = banner->getImage();
  if (!picture) return nullptr;
  const std::optional<std::string> caption = banner->getString();
  // Without a caption there is no button, so such a banner cannot be pressed.
  if (!caption || *caption == "#hidden") return picture;
  Ref<GenericButton> button =
      MenuButtons::createButtonWithTextIDDelegateScaleText(*caption, 0, this, true);
  button->setAnchorParentAnchor(CENTER, TOP | LEFT);
  setElementPositionWithRelativeQuadOffset2(button.get(), kPromoBannerFrame, 0, MenuArt::PROMO,
                                            kCaptionPlace);
  picture->addChild(button.get());
  if (IS_RETINA && IS_IPAD) {
    // The picture comes at tablet size; the caption keeps its own.
    picture->scaleX = picture->scaleY = 2;
    // Puts the pivot at the top left corner, so doubling the size leaves that corner in place.
    picture->rotationCenterX = -picture->width / 2;
    picture->rotationCenterY = -picture->height / 2;
    picture->passTransformationsToChilds = false;
  }
  return picture;
}

void CurtainBannerSystem::onButtonPressed(int /*buttonID*/) {
  if (!cursorInList()) return;
  currentBanner = bannersList_[currentBannerID];
  // A reference of its own keeps the banner valid for logPress even if following the link changes
  // the current one.
  const Ref<BaseBanner> banner = currentBanner;
  // Searching backwards from position 0 matches only at the very start, which makes this a prefix
  // test.
  if (banner->url.rfind("lk:", 0) == 0) {
    if (delegate != nullptr) delegate->openInternalLink(banner->url);
  } else {
    ApplicationFunctionality::openURL(banner->url);
  }
  logPress(*banner);
}

void CurtainBannerSystem::logPress(const BaseBanner& banner) {
  // Level and event name both come from the view, so without one nothing is logged.
  if (delegate == nullptr) return;
  const std::optional<std::string> level = delegate->getCurrentPackAndLevel();
  if (std::optional<std::string> name = delegate->addPrefixToEvent("BANNER_PRESSED")) {
    PlistValue::Dictionary parameters{
        {"banner_id", banner.identifier},
        {"forced", banner.forced ? 1 : 0},
        {"language", banner.hasStringForCurrentLocale() ? currentLocale() : "en"}};
    if (level) parameters["level"] = *level;
    AnalyticsEvents::current().logEvent(*name, parameters);
  }
  if (systemLocation() == "pause_menu") {
    AnalyticsEvents::current().logEvent(
        "LEVMENU_BANNER_PRESSED",
        {{"banner_id", banner.identifier}, {"level", level.value_or("-1")}});
  }
}
