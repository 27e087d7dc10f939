#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// One prepared statement of an SQLiteDatabase. Every value from outside goes
// in through bind (indexes from 1); nothing is ever spliced into the SQL
// text. Failures are reported through the assertion routine and leave the
// statement failed: step() then answers false.
class SQLiteStatement {
public:
  SQLiteStatement(sqlite3* db, const std::string& sql);
  ~SQLiteStatement();
  SQLiteStatement(const SQLiteStatement&) = delete;
  SQLiteStatement& operator=(const SQLiteStatement&) = delete;

  SQLiteStatement& bind(int index, const std::string& text);
  SQLiteStatement& bind(int index, std::int64_t number);
  // Bytes as a blob; none as NULL.
  SQLiteStatement& bindBlob(int index, const std::optional<std::string>& bytes);

  // Moves to the next row: true while there is one. A statement without
  // rows (an insert, an update) answers false once it has run; ok() tells
  // whether it ran without error.
  bool step();
  bool ok() const { return ok_; }

  std::string text(int column) const;
  std::int64_t integer(int column) const;
  // None for NULL.
  std::optional<std::string> blob(int column) const;

private:
  void fail(const std::string& what);

  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
  bool ok_ = true;
};

// An SQLite database file, opened read-write (created with mode 0600 when
// missing), with foreign keys on. Main thread only.
class SQLiteDatabase {
public:
  // None, after a report, when the file cannot be opened as a sound
  // database. `damage`, when given, then says why a file is damaged: it is
  // not a database, or SQLite's check of its pages fails (a file cut short);
  // it stays empty when the file could not be opened for another reason
  // (access, room), which says nothing about the file.
  static std::unique_ptr<SQLiteDatabase> open(const std::string& path,
                                              std::string* damage = nullptr);
  ~SQLiteDatabase();
  SQLiteDatabase(const SQLiteDatabase&) = delete;
  SQLiteDatabase& operator=(const SQLiteDatabase&) = delete;

  // Runs SQL text of the program's own (schema, transactions); never
  // anything that holds outside values. False after a report on error.
  bool execute(const std::string& sql);
  std::unique_ptr<SQLiteStatement> prepare(const std::string& sql);
  std::int64_t lastInsertRowId() const;

private:
  explicit SQLiteDatabase(sqlite3* db) : db_(db) {}
  // What SQLite's quick check finds: "" for a sound file, else what is wrong
  // with it; none when the check could not run for another reason.
  std::optional<std::string> damageFound();

  sqlite3* db_;
};
