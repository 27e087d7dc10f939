/*
 * Keeps the list entries, their texts and the list hash in three SQLite tables and turns rows into
 * structs and back. Writes pass through run(), which remembers a failure in failed_, so callers
 * need not check each statement. A caller opens a group with begin(), writes, and learns from
 * save() whether all of it was committed. A write outside a group takes effect by itself, and its
 * failure is not returned.
 */
#include "Videoplayer/EpisodeStore.h"

#include "Videoplayer/SQLiteDatabase.h"

namespace {

// Runs at every open. IF NOT EXISTS leaves existing tables as they are, so a column added here
// would not reach a file made earlier. AUTOINCREMENT keeps SQLite from reusing the key of a
// deleted row, so an old key cannot come to mean another entry.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS vp_config (
  pk INTEGER PRIMARY KEY AUTOINCREMENT,
  list_hash TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS vp_list_entry (
  pk INTEGER PRIMARY KEY AUTOINCREMENT,
  kind INTEGER NOT NULL,
  id TEXT NOT NULL,
  url TEXT NOT NULL,
  image_id TEXT NOT NULL,
  image_data BLOB,
  pending_image_update INTEGER NOT NULL,
  order_position INTEGER NOT NULL,
  hash_value TEXT NOT NULL,
  watched INTEGER NOT NULL,
  number TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS vp_text (
  pk INTEGER PRIMARY KEY AUTOINCREMENT,
  entry INTEGER NOT NULL REFERENCES vp_list_entry(pk) ON DELETE CASCADE,
  locale TEXT NOT NULL,
  value TEXT NOT NULL);
)";

// readEntries() reads these columns by index, pk as 0 to number as 10; a change of order here must
// be made there too.
constexpr const char* kEntryColumns =
    "SELECT pk, kind, id, url, image_id, image_data, pending_image_update, order_position, "
    "hash_value, watched, number FROM vp_list_entry ";
// The fetch limit of every entry query.
constexpr const char* kLimit = " LIMIT 500";

// Any stored number other than the advertising block's is read as an episode.
VPEntryKind kindOf(std::int64_t stored) {
  return stored == static_cast<int>(VPEntryKind::VPAdblock) ? VPEntryKind::VPAdblock
                                                            : VPEntryKind::VPEpisode;
}

}  // namespace

Ref<EpisodeStore> EpisodeStore::open(const std::string& path, std::string* damage) {
  std::unique_ptr<SQLiteDatabase> db = SQLiteDatabase::open(path, damage);
  // The tables are made before the store object exists, so a returned store has been through the
  // schema step.
  if (!db || !db->execute(kSchema)) return nullptr;
  return Ref<EpisodeStore>(new EpisodeStore(std::move(db)));
}

EpisodeStore::EpisodeStore(std::unique_ptr<SQLiteDatabase> db) : db_(std::move(db)) {}

EpisodeStore::~EpisodeStore() {
  // A group left open is undone here, while db_ is still alive; members are destroyed only after
  // this body.
  if (inTransaction_) rollback();
}

std::optional<VPConfig> EpisodeStore::getConfig() {
  auto query = db_->prepare("SELECT list_hash FROM vp_config ORDER BY list_hash ASC LIMIT 1");
  if (!query->step()) return std::nullopt;
  return VPConfig{query->text(0)};
}

void EpisodeStore::insertConfig(const VPConfig& config) {
  run(db_->prepare("INSERT INTO vp_config (list_hash) VALUES (?)")->bind(1, config.listHash));
}

void EpisodeStore::setListHash(const std::string& hash) {
  // There is no WHERE: every config row gets the hash, and an empty table stays empty.
  run(db_->prepare("UPDATE vp_config SET list_hash = ?")->bind(1, hash));
}

// The bound is inclusive: with positions 0 to 4 and n = 2 the result is 4, 3, 2. Rows that share a
// position come newest first.
std::vector<VPListEntry> EpisodeStore::entriesFromOrderPosition(int n) {
  auto query =
      db_->prepare(std::string(kEntryColumns) +
                   "WHERE order_position >= ? ORDER BY order_position DESC, pk DESC" + kLimit);
  query->bind(1, std::int64_t{n});
  return readEntries(*query);
}

std::vector<VPListEntry> EpisodeStore::entriesForImageId(const std::string& imageId) {
  auto query = db_->prepare(std::string(kEntryColumns) + "WHERE image_id = ? ORDER BY pk" + kLimit);
  query->bind(1, imageId);
  return readEntries(*query);
}

std::vector<VPListEntry> EpisodeStore::readEntries(SQLiteStatement& query) {
  std::vector<VPListEntry> entries;
  while (query.step()) {
    VPListEntry entry;
    entry.key = query.integer(0);
    entry.kind = kindOf(query.integer(1));
    entry.id = query.text(2);
    entry.url = query.text(3);
    entry.image_id = query.text(4);
    entry.image_data = query.blob(5);
    entry.pending_image_update = query.integer(6) != 0;
    entry.order_position = static_cast<int>(query.integer(7));
    entry.hash_value = query.text(8);
    entry.watched = query.integer(9) != 0;
    entry.number = query.text(10);
    entries.push_back(std::move(entry));
  }
  // Texts are read in a second pass, after the entry query has been stepped to its end.
  for (VPListEntry& entry : entries) readTexts(entry);
  return entries;
}

// Appends to entry.texts, so the entry must come with none. Ordering by pk gives the texts back in
// the order they were inserted.
void EpisodeStore::readTexts(VPListEntry& entry) {
  auto query = db_->prepare("SELECT locale, value FROM vp_text WHERE entry = ? ORDER BY pk");
  query->bind(1, entry.key);
  while (query->step()) entry.texts.push_back(VPText{query->text(0), query->text(1)});
}

// Needs a valid entry.key, since each text row refers to its entry through it.
void EpisodeStore::insertTexts(const VPListEntry& entry) {
  for (const VPText& text : entry.texts) {
    run(db_->prepare("INSERT INTO vp_text (entry, locale, value) VALUES (?, ?, ?)")
            ->bind(1, entry.key)
            .bind(2, text.locale)
            .bind(3, text.value));
  }
}

void EpisodeStore::insertEntry(VPListEntry& entry) {
  auto insert = db_->prepare(
      "INSERT INTO vp_list_entry (kind, id, url, image_id, image_data, pending_image_update, "
      "order_position, hash_value, watched, number) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  insert->bind(1, static_cast<std::int64_t>(entry.kind))
      .bind(2, entry.id)
      .bind(3, entry.url)
      .bind(4, entry.image_id)
      .bindBlob(5, entry.image_data)
      .bind(6, std::int64_t{entry.pending_image_update})
      .bind(7, std::int64_t{entry.order_position})
      .bind(8, entry.hash_value)
      .bind(9, std::int64_t{entry.watched})
      .bind(10, entry.number);
  run(*insert);
  // After a failed insert the last row id would belong to some other row. run() has already noted
  // the failure, so save() will roll the group back.
  if (!insert->ok()) return;
  entry.key = db_->lastInsertRowId();
  insertTexts(entry);
}

// The kind is not among the columns written, so a row keeps the kind it was inserted with.
void EpisodeStore::updateEntry(const VPListEntry& entry) {
  run(db_->prepare("UPDATE vp_list_entry SET id = ?, url = ?, image_id = ?, image_data = ?, "
                   "pending_image_update = ?, order_position = ?, hash_value = ?, watched = ?, "
                   "number = ? WHERE pk = ?")
          ->bind(1, entry.id)
          .bind(2, entry.url)
          .bind(3, entry.image_id)
          .bindBlob(4, entry.image_data)
          .bind(5, std::int64_t{entry.pending_image_update})
          .bind(6, std::int64_t{entry.order_position})
          .bind(7, entry.hash_value)
          .bind(8, std::int64_t{entry.watched})
          .bind(9, entry.number)
          .bind(10, entry.key));
  // The old texts are deleted and the new ones inserted, which also covers a changed number of
  // translations. Call it within a group, so that a failure between the two steps cannot lose the
  // texts.
  run(db_->prepare("DELETE FROM vp_text WHERE entry = ?")->bind(1, entry.key));
  insertTexts(entry);
}

void EpisodeStore::updateOrderPosition(std::int64_t key, int orderPosition) {
  run(db_->prepare("UPDATE vp_list_entry SET order_position = ? WHERE pk = ?")
          ->bind(1, std::int64_t{orderPosition})
          .bind(2, key));
}

void EpisodeStore::removeEntry(std::int64_t key) {
  // Only the entry's row is named; its texts depend on the schema's ON DELETE CASCADE, which
  // SQLite applies while foreign keys are enabled on the connection.
  run(db_->prepare("DELETE FROM vp_list_entry WHERE pk = ?")->bind(1, key));
}

void EpisodeStore::setImageData(std::int64_t key, const std::string& bytes) {
  // Bytes and flag change in one statement, so a stored picture is never still marked as pending
  // by this write.
  run(db_->prepare("UPDATE vp_list_entry SET image_data = ?, pending_image_update = 0 WHERE pk = ?")
          ->bindBlob(1, bytes)
          .bind(2, key));
}

void EpisodeStore::setWatched(std::int64_t key, bool watched) {
  run(db_->prepare("UPDATE vp_list_entry SET watched = ? WHERE pk = ?")
          ->bind(1, std::int64_t{watched})
          .bind(2, key));
}

void EpisodeStore::run(SQLiteStatement& statement) {
  statement.step();
  // The mark stays set through later successful statements, until begin() starts a new group or
  // rollback() clears it.
  if (!statement.ok()) failed_ = true;
}

void EpisodeStore::begin() {
  // A nested call joins the open group and keeps its failure mark; the first save() then ends the
  // group for both callers.
  if (inTransaction_) return;
  failed_ = false;
  inTransaction_ = db_->execute("BEGIN");
}

bool EpisodeStore::save() {
  if (!inTransaction_) return false;  // the group never began
  // After a failed statement COMMIT is not even tried.
  if (failed_ || !db_->execute("COMMIT")) {
    rollback();
    return false;
  }
  inTransaction_ = false;
  return true;
}

void EpisodeStore::rollback() {
  // Without an open group only the flags are reset, so an extra call does no harm.
  if (inTransaction_) db_->execute("ROLLBACK");
  inTransaction_ = false;
  failed_ = false;
}
