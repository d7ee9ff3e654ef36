// RankingStore: the ranking tree in the database, one row per name with its points, kept in
// the order in which the names first arrived (an update keeps the row and so its place).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Database.h"
#include "Statement.h"
#include "TreePatch.h"

namespace ranking_server {

class RankingStore {
 public:
  // Creates the table when it is missing; nothing, with the reason in `error`, on failure.
  static std::unique_ptr<RankingStore> Open(Database& database, std::string& error);

  // Upserts every member in one transaction: all of them are stored, or none.
  bool Merge(const std::vector<TreeMember>& members, std::string& error);
  // Every member, in order of first arrival.
  std::vector<TreeMember> Members();

 private:
  explicit RankingStore(Database& database);
  Database& database_;
  Statement upsert_;
  Statement all_;
};

}  // namespace ranking_server
