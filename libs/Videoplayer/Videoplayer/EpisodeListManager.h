#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Videoplayer/EpisodeStore.h"
#include "tillerkit/base/Object.h"
#include "tillerkit/net/XMLDomLoader.h"

// Keeps the local store of the cartoon episodes that the episode feed
// announces, with their pictures:
//
//   manager->initLocalDB();     // opens "CoreData.sqlite", seeds it once
//   manager->startFetching();   // list request -> merge -> picture requests
//
// The feed is "/feeder/episodes" on the configured feed server and its
// pictures come from "/feeder/images" there; without a feed server the
// store keeps the episodes shipped with the game. The merge is the only
// writer of the list, and writes a list whole or not at all. A damaged store
// file is moved aside and a new one made. Without an opened store every
// query answers empty and the writers do nothing. Main thread only.
class EpisodeListManager : public Object, public XMLDomLoaderDelegate {
public:
  // The store's file in the data folder.
  static constexpr const char* kStoreFileName = "CoreData.sqlite";
  // The list hash of a store that holds only the built-in seed.
  static constexpr const char* kSeedListHash = "42";
  static constexpr int kProtocolVersion = 2;
  // Larger replies are refused.
  static constexpr std::size_t kMaxListBytes = 1024 * 1024;
  static constexpr std::size_t kMaxImagesReplyBytes = 4 * 1024 * 1024;
  static constexpr std::size_t kMaxPictureBytes = 2 * 1024 * 1024;
  // A picture that replies leave out is asked for this many times per run.
  static constexpr int kMaxPictureRequests = 3;

  EpisodeListManager() = default;
  static EpisodeListManager* sharedInstance();
  // Closes the store and forgets the shared instance (a new data folder).
  static void resetSharedInstance();

  ~EpisodeListManager() override;

  void initLocalDB();
  // Inserts the seed into a store without a config.
  void addInitialData();
  // The list request (nothing without a feed server that may be used).
  void startFetching();
  // The next picture request.
  void fetchImages();
  void xmlLoaderFinishedWithFromWithSuccess(XMLNode* root, const std::string& url,
                                            bool success) override;
  void parseEpisodeListWithRootNode(XMLNode* root);
  void parseImagesWithRootNode(XMLNode* root);

  std::optional<VPConfig> getConfig();
  std::vector<VPListEntry> getEntriesList();
  std::vector<VPListEntry> getEntriesListStartingFromOrderPosition(int n);
  std::vector<VPListEntry> getEntriesForImageId(const std::string& imageId);
  bool isThereUnwatchedEpisode();
  void resetWatchedStatusForAllEpisodes();
  // Marks the stored episode of that row watched (a started episode).
  void setEpisodeWatched(std::int64_t key);

  bool isStoreOpened() const { return context_ != nullptr; }
  bool isLoadingList() const { return listLoader_ != nullptr; }
  bool isLoadingImages() const { return imagesLoader_ != nullptr; }

  // The list request's URL for the stored hash.
  std::string episodeListURL();

  // One entry of a list reply, before the merge.
  struct Record {
    VPEntryKind kind = VPEntryKind::VPEpisode;
    std::string hash;
    std::string id;
    std::string url;
    std::string imageId;
    int orderPosition = 0;
    std::string number;
    std::vector<VPText> texts;
    bool processed = false;
  };

private:
  static Ref<EpisodeStore> replaceDamagedStore(const std::string& path, const std::string& damage);
  static std::optional<Record> readRecord(XMLNode* item, int orderPosition);
  void merge(std::vector<Record> records, const std::string& newHash);
  void applyRecord(VPListEntry& entry, const Record& record);
  bool storePictures(XMLNode* list);

  Ref<EpisodeStore> context_;
  Ref<XMLDomLoader> listLoader_;
  Ref<XMLDomLoader> imagesLoader_;
  // The picture id of the request in flight.
  std::string requestedImageId_;
  bool requestedArrived_ = false;
  // Requests per picture id that came back without it.
  std::map<std::string, int> missingPictureRequests_;
};
