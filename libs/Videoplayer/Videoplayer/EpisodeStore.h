#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tillerkit/base/Object.h"

class SQLiteDatabase;
class SQLiteStatement;

// A translation of an entry's text.
struct VPText {
  std::string locale;
  std::string value;
  bool operator==(const VPText&) const = default;
};

// The kinds of list entries: an episode or an advertising block.
enum class VPEntryKind : int { VPEpisode = 1, VPAdblock = 2 };

// One entry of the episode list as stored.
struct VPListEntry {
  std::int64_t key = 0;  // the store's row; stable while the entry is kept
  VPEntryKind kind = VPEntryKind::VPEpisode;
  std::string id;
  std::string url;
  std::string image_id;
  std::optional<std::string> image_data;  // the picture's bytes
  bool pending_image_update = false;
  int order_position = 0;  // place in the feed, from 0
  std::string hash_value;  // the entry's content hash
  bool watched = false;    // episodes only
  std::string number;      // episodes only
  std::vector<VPText> texts;

  bool isEpisode() const { return kind == VPEntryKind::VPEpisode; }
};

// The list's own record.
struct VPConfig {
  std::string listHash;  // "42": only the built-in seed
};

// The episode store: one SQLite file holding the config, its entries and
// their texts. Every value goes in as a bound parameter. Writes are grouped
// by begin() and save() (or rollback()), like the changes of an object
// context: a group in which any statement failed is rolled back whole by
// save(). Main thread only.
class EpisodeStore : public Object {
public:
  // Null, after a report, when the file cannot be opened or its tables made;
  // `damage` then says what is wrong with a damaged file (see
  // SQLiteDatabase::open).
  static Ref<EpisodeStore> open(const std::string& path, std::string* damage = nullptr);
  ~EpisodeStore() override;

  // The config, or none before the first one is inserted.
  std::optional<VPConfig> getConfig();
  void insertConfig(const VPConfig& config);
  void setListHash(const std::string& hash);

  // Entries with order_position >= n, the highest first; at most 500.
  std::vector<VPListEntry> entriesFromOrderPosition(int n);
  // Entries with that picture id (at most 500).
  std::vector<VPListEntry> entriesForImageId(const std::string& imageId);

  // Inserts the entry with its texts; its key is set.
  void insertEntry(VPListEntry& entry);
  // Writes every field and replaces the texts.
  void updateEntry(const VPListEntry& entry);
  void updateOrderPosition(std::int64_t key, int orderPosition);
  void removeEntry(std::int64_t key);
  void setImageData(std::int64_t key, const std::string& bytes);
  void setWatched(std::int64_t key, bool watched);

  void begin();
  // Commits what was written since begin(), or rolls it all back when a
  // statement failed in between (or the commit fails): true when committed.
  bool save();
  void rollback();

private:
  explicit EpisodeStore(std::unique_ptr<SQLiteDatabase> db);
  // Runs a statement without rows; a failure spoils the group being written.
  void run(SQLiteStatement& statement);
  std::vector<VPListEntry> readEntries(SQLiteStatement& query);
  void readTexts(VPListEntry& entry);
  void insertTexts(const VPListEntry& entry);

  std::unique_ptr<SQLiteDatabase> db_;
  bool inTransaction_ = false;
  bool failed_ = false;  // a statement of the group failed
};
