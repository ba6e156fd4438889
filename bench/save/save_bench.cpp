// Saving one small key durably, 500 times in a row, through the save store and through SQLite in the same folder
// (WAL journal and rollback journal, synchronous=FULL: each commit is on disk when it returns, as each save is).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <string>

#include "engine/core/file_utils.h"
#include "framework/save/DataCoder.h"

namespace {

constexpr int kSaves = 500;

// A fresh folder under the build's temporary folder (/tmp unless TMPDIR says otherwise), removed at the end.
class ScratchFolder {
 public:
  ScratchFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/kri-save-bench-XXXXXX";
    m_path = mkdtemp(&pattern[0]) != nullptr ? pattern + "/" : "";
  }
  ~ScratchFolder() {
    if (!m_path.empty()) std::system(("rm -rf '" + m_path + "'").c_str());
  }
  const std::string& path() const { return m_path; }

 private:
  std::string m_path;
};

void BM_SaveStoreSaveValue(benchmark::State& state) {
  const ScratchFolder folder;
  brio::FileUtils::getInstance().setWritablePath(folder.path());
  DataCoder* coder = DataCoder::getInstance();
  coder->reloadUserData();
  coder->saveValue("GOLD", 0);  // registered once, as in a game that has run before
  for (auto _ : state) {
    for (int i = 0; i < kSaves; ++i) coder->saveValue("GOLD", i);
  }
  state.SetItemsProcessed(state.iterations() * kSaves);
}

void execOrFail(sqlite3* db, const char* sql, benchmark::State& state) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) state.SkipWithError(error);
  sqlite3_free(error);
}

// One UPSERT a save, each its own transaction (autocommit), as the save store writes each key at once.
void sqliteSaves(benchmark::State& state, const char* journalMode) {
  const ScratchFolder folder;
  sqlite3* db = nullptr;
  if (sqlite3_open((folder.path() + "save.db").c_str(), &db) != SQLITE_OK) state.SkipWithError("sqlite3_open");
  execOrFail(db, journalMode, state);
  execOrFail(db, "PRAGMA synchronous=FULL", state);
  execOrFail(db, "CREATE TABLE kv (key TEXT PRIMARY KEY, value BLOB)", state);
  sqlite3_stmt* upsert = nullptr;
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv VALUES ('GOLD', ?)", -1, &upsert, nullptr);
  for (auto _ : state) {
    for (int i = 0; i < kSaves; ++i) {
      sqlite3_bind_int(upsert, 1, i);
      if (sqlite3_step(upsert) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
      sqlite3_reset(upsert);
    }
  }
  sqlite3_finalize(upsert);
  sqlite3_close(db);
  state.SetItemsProcessed(state.iterations() * kSaves);
}

void BM_SqliteWalSave(benchmark::State& state) { sqliteSaves(state, "PRAGMA journal_mode=WAL"); }
void BM_SqliteRollbackJournalSave(benchmark::State& state) { sqliteSaves(state, "PRAGMA journal_mode=DELETE"); }

BENCHMARK(BM_SaveStoreSaveValue)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SqliteWalSave)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SqliteRollbackJournalSave)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
