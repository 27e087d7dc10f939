#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "banners/AdditionalParametersSystem.h"
#include "banners/BaseBannerSystem.h"
#include "tillerkit/base/Object.h"
#include "tillerkit/net/Loader.h"

class XMLDocument;
class XMLNode;

// The client of the banner feed: one XML document on the banner server
// that names the promotion banners of every slot with their pictures and
// links, and a few tuning parameters. It asks for the feed with the version
// ("hash") of the last content whose pictures all arrived; when the reply
// says "change" it downloads the pictures it does not have yet, one at a
// time, into the data folder ("bannerImage_<id>.png") and fills each
// registered slot once its pictures are in, at most once per run.
//
// The server's base URL is the configuration entry "banner_server_url";
// nothing is asked while it is empty, and only over https (or plain http to
// this machine, for tests). Query values are percent-encoded; replies and
// pictures are size-capped; a picture id must be 1 to 64 of A-Z a-z 0-9 "_"
// "-" before a file name is made of it, and a picture is written only when
// it decodes. A failed or broken reply changes nothing. Main thread only.
class BannerSystemsManager : public Object, private LoaderDelegate {
public:
  static constexpr const char* HASH_KEY = "KEY_XML_HASH";
  static constexpr size_t kMaxFeedBytes = 512 * 1024;
  static constexpr size_t kMaxPictureBytes = 4 * 1024 * 1024;

  BannerSystemsManager();
  ~BannerSystemsManager() override;

  // The shared manager, made on first use, which sends its first request.
  static BannerSystemsManager& sharedInstance();
  // Drops the shared manager (its request in flight is let go): the next use
  // makes a new one that asks the server configured then, as a new run of
  // the game would (a process that plays several runs, as the tests do).
  static void resetSharedInstance();

  // Sends the feed request unless a request (feed or picture) is in flight.
  void fetchXML();
  bool isLoading() const { return loader_ != nullptr; }
  // The URL of the next feed request ("" without a server).
  std::string requestURL() const;

  // Registers the slot under its key, replacing one of the same key; when
  // the current reply has news and the slot waits for no picture, fills it.
  void addBannerSystem(BaseBannerSystem* system);
  BaseBannerSystem* getBannerSystemWithTypeLocation(const std::string& type,
                                                    const std::string& location) const;
  AdditionalParametersSystem* parameters() const { return parameters_.get(); }

  // The root of the last reply that loaded, or null.
  XMLNode* xmlRootNode() const;
  // Whether that reply came over https with a checked certificate.
  bool isVerified() const { return verified_; }
  // Told after every reply that loaded (not owned by anyone else).
  void setFeedArrivedHandler(std::function<void()> handler) { feedArrived_ = std::move(handler); }

  // The sister applications' codes found on the device (with ":" and the
  // version their pasteboard holds when asked), from the "app_list"
  // parameter.
  std::vector<std::string> getInstalledAppsWithVersions(bool withVersions) const;
  // "type:WxH" for each slot type at this device's size.
  static std::vector<std::string> getPossibleBannersResolutions();

  const std::map<std::string, std::string>& recievedImagePaths() const {
    return recievedImagePaths_;
  }

private:
  enum class Stage { Idle, Feed, Pictures };

  void loaderFinishedWithFromWithSuccess(const std::string* data, const std::string& url,
                                         bool success) override;
  void feedFinished(const std::string* data, bool success);
  void listPicturesToFetch(XMLNode* root);
  void queuePicture(const std::string& key, const std::string& imageID,
                    const std::set<std::string>& onDisk);
  void fetchImage();
  void pictureFinished(const std::string* data, bool success);
  // The key of the first slot still waiting for a picture, or "".
  std::string firstWaitingKey() const;
  void pictureArrived(const std::string& imageID, const std::string& path);
  void finishPictures();
  void recacheAllPossibleBannerSystems();
  bool waitsForPictures(const std::string& key) const;
  bool replySaysChange() const;
  void stopLoading();

  Ref<Loader> loader_;  // the request in flight
  Stage stage_ = Stage::Idle;
  Ref<XMLDocument> document_;  // the last reply that loaded
  bool verified_ = false;
  std::function<void()> feedArrived_;
  Ref<AdditionalParametersSystem> parameters_;
  std::map<std::string, Ref<BaseBannerSystem>> bannerSystems_;
  std::map<std::string, std::vector<std::string>> imageIDsGroupsToFetch_;
  std::map<std::string, std::string> recievedImagePaths_;
  std::set<std::string> cachedBannerSystemKeys_;
};

// Whether an id from the feed may become part of a file name.
bool isSafeBannerImageID(const std::string& imageID);
