/*
 * Wraps SQLite's C interface in two owning classes: one closes the connection, the other finalizes
 * its statement. open() hands out a database only after its pages have been checked; prepare()
 * then makes statements that are bound, stepped, and read column by column while step() answers
 * true. A statement borrows the connection's raw pointer, so it must be destroyed before its
 * database. The first error sticks: later binds and steps do nothing.
 */
#include "Videoplayer/SQLiteDatabase.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include "tillerkit/base/Diagnostics.h"

SQLiteStatement::SQLiteStatement(sqlite3* db, const std::string& sql) : db_(db) {
  // No tail pointer is asked for, so only the first statement in the text is compiled. On failure
  // statement_ stays null, which sqlite3_finalize accepts.
  if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &statement_, nullptr) !=
      SQLITE_OK) {
    fail("cannot prepare a statement");
  }
}

SQLiteStatement::~SQLiteStatement() { sqlite3_finalize(statement_); }

// sqlite3_errmsg speaks of the connection's latest call, so this must run straight after the call
// that failed.
void SQLiteStatement::fail(const std::string& what) {
  ok_ = false;
  reportAssertion("SQLite: " + what + ": " + sqlite3_errmsg(db_));
}

SQLiteStatement& SQLiteStatement::bind(int index, const std::string& text) {
  // SQLITE_TRANSIENT makes SQLite copy the text before returning, so a temporary string may be
  // passed.
  if (ok_ && sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                               SQLITE_TRANSIENT) != SQLITE_OK) {
    fail("cannot bind a text");
  }
  return *this;
}

SQLiteStatement& SQLiteStatement::bind(int index, std::int64_t number) {
  if (ok_ && sqlite3_bind_int64(statement_, index, number) != SQLITE_OK) {
    fail("cannot bind a number");
  }
  return *this;
}

SQLiteStatement& SQLiteStatement::bindBlob(int index, const std::optional<std::string>& bytes) {
  if (!ok_) return *this;
  // An empty string is bound as a blob of length zero, which stays distinct from NULL.
  const int result =
      bytes ? sqlite3_bind_blob64(statement_, index, bytes->data(), bytes->size(), SQLITE_TRANSIENT)
            : sqlite3_bind_null(statement_, index);
  if (result != SQLITE_OK) fail("cannot bind a blob");
  return *this;
}

// False means either finished or failed; ok() tells the two apart.
bool SQLiteStatement::step() {
  if (!ok_) return false;
  const int result = sqlite3_step(statement_);
  if (result == SQLITE_ROW) return true;
  if (result != SQLITE_DONE) fail("a statement failed");
  return false;
}

std::string SQLiteStatement::text(int column) const {
  const auto* chars = sqlite3_column_text(statement_, column);
  if (chars == nullptr) return {};
  // The size is asked after the text, since fetching the text may convert the value and change its
  // byte count. Using the size also keeps embedded zero bytes.
  return std::string(reinterpret_cast<const char*>(chars),
                     static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

std::int64_t SQLiteStatement::integer(int column) const {
  return sqlite3_column_int64(statement_, column);
}

std::optional<std::string> SQLiteStatement::blob(int column) const {
  // The type is checked first because SQLite returns a null pointer for a blob of length zero as
  // well as for NULL.
  if (sqlite3_column_type(statement_, column) == SQLITE_NULL) return std::nullopt;
  const void* bytes = sqlite3_column_blob(statement_, column);
  const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement_, column));
  return bytes == nullptr ? std::string() : std::string(static_cast<const char*>(bytes), size);
}

namespace {

// Error codes that mean the file itself is broken.
bool isDamage(int code) {
  // An extended code holds its primary code in the low byte: SQLITE_CORRUPT_INDEX is 779, and 779
  // & 0xff is 11, SQLITE_CORRUPT.
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

}  // namespace

std::unique_ptr<SQLiteDatabase> SQLiteDatabase::open(const std::string& path, std::string* damage) {
  if (damage != nullptr) damage->clear();
  // The store may hold what the player watched: only its owner reads it.
  const mode_t previous = umask(0077);
  sqlite3* db = nullptr;
  const int result =
      sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // The mask belongs to the whole process, so it is put back at once, whether or not the open
  // worked.
  umask(previous);
  if (result != SQLITE_OK) {
    reportAssertion("SQLite: cannot open the store: " +
                    std::string(db != nullptr ? sqlite3_errmsg(db) : "out of memory"));
    // SQLite usually gives a handle even when opening fails, and it must be closed, but only after
    // its message has been read. Closing null does nothing.
    sqlite3_close(db);
    return nullptr;
  }
  std::unique_ptr<SQLiteDatabase> database(new SQLiteDatabase(db));
  // A file that is not a database, or one cut short, fails here, not at
  // some later query.
  const std::optional<std::string> found = database->damageFound();
  // Three outcomes: "" passes, a text is damage, and none means the check could not run, which
  // leaves *damage empty.
  if (!found || !found->empty()) {
    if (found) reportAssertion("SQLite: the store is damaged: " + *found);
    if (damage != nullptr) *damage = found.value_or("");
    return nullptr;
  }
  // SQLite keeps this setting per connection, so it is made at each open.
  if (!database->execute("PRAGMA foreign_keys = ON")) return nullptr;
  return database;
}

std::optional<std::string> SQLiteDatabase::damageFound() {
  SQLiteStatement check(db_, "PRAGMA quick_check");
  if (check.step()) {
    const std::string verdict = check.text(0);
    return verdict == "ok" ? std::string() : verdict;
  }
  // Read while the failed check is still the connection's latest work; another call could replace
  // the code.
  const int code = sqlite3_extended_errcode(db_);
  if (!isDamage(code)) return std::nullopt;
  return std::string(sqlite3_errstr(code));
}

SQLiteDatabase::~SQLiteDatabase() { sqlite3_close(db_); }

bool SQLiteDatabase::execute(const std::string& sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return true;
  reportAssertion("SQLite: " + std::string(message != nullptr ? message : "error"));
  // The message was allocated by SQLite and must go back through its own free; null is accepted.
  sqlite3_free(message);
  return false;
}

// The pointer is never null, even when the SQL does not compile; ask ok() on the statement.
std::unique_ptr<SQLiteStatement> SQLiteDatabase::prepare(const std::string& sql) {
  return std::make_unique<SQLiteStatement>(db_, sql);
}

std::int64_t SQLiteDatabase::lastInsertRowId() const { return sqlite3_last_insert_rowid(db_); }
