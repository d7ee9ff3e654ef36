// RankingStore: upserts keep the row id, which is the order of arrival.
#include "RankingStore.h"

namespace ranking_server {

// Keeps the ranking in one table and carries it in and out as lists of members. Open creates the
// table before this constructor runs, since preparing a statement on a missing table fails. Merge
// and Members hold the database lock throughout, because the request threads share the connection
// and both statements.
RankingStore::RankingStore(Database& database)
    : database_(database),
      upsert_(database.handle(),
              "INSERT INTO ranking(name, points) VALUES(?1, ?2) "
              "ON CONFLICT(name) DO UPDATE SET points = excluded.points"),
      all_(database.handle(), "SELECT name, points FROM ranking ORDER BY arrival") {}

std::unique_ptr<RankingStore> RankingStore::Open(Database& database, std::string& error) {
  std::lock_guard hold(database.lock());
  if (!database.Execute("CREATE TABLE IF NOT EXISTS ranking ("
                        "arrival INTEGER PRIMARY KEY AUTOINCREMENT, "
                        "name TEXT NOT NULL UNIQUE, "
                        "points INTEGER NOT NULL)",
                        error))
    return nullptr;
  std::unique_ptr<RankingStore> store(new RankingStore(database));
  // The constructor cannot return a failure, so a statement that did not prepare is noticed here.
  if (!store->upsert_.ok() || !store->all_.ok()) {
    error = database.LastError();
    return nullptr;
  }
  return store;
}

bool RankingStore::Merge(const std::vector<TreeMember>& members, std::string& error) {
  std::lock_guard hold(database_.lock());
  return database_.InTransaction(
      [&](std::string& failure) {
        for (const TreeMember& member : members) {
          // A repeated name takes its last points: a=1 then a=7 leaves one row with 7. Returning
          // false undoes the members already written.
          if (!upsert_.Reset().Bind(1, member.name).Bind(2, member.points).Run()) {
            failure = database_.LastError();
            return false;
          }
        }
        return true;
      },
      error);
}

std::vector<TreeMember> RankingStore::Members() {
  std::lock_guard hold(database_.lock());
  std::vector<TreeMember> members;
  all_.Reset();
  while (all_.Row()) members.push_back({all_.Text(0), all_.Integer(1)});
  all_.Reset();
  return members;
}

}  // namespace ranking_server
