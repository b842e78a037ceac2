#pragma once

#include <string>
#include <vector>

namespace zarvo::formats {

/// Where a reader puts the deals it reads: (tag, value) pairs of one deal after the other,
/// under ascending IDs. Tags are the PBN names; anything that is not a Game column is a Data
/// row. The importer of a deal database is the program's sink; tests record the pairs.
class DealSink {
 public:
  virtual ~DealSink() = default;
  virtual void SetValue(int id, const std::string& tag, const std::string& value) = 0;
  /// Changes one Game column of a deal delivered earlier (the team IMPs of a board's first
  /// room, known once the second room is read).
  virtual void UpdateEarlier(int /*id*/, const std::string& /*column*/,
                             const std::string& /*value*/) {}
  /// After the last deal; lastId is 0 when none was delivered.
  virtual void Finish(int /*lastId*/) {}
};

/// What one read produced.
struct ReadResult {
  /// Deals delivered, and those among them whose Deal is missing, unreadable or incomplete.
  int deals = 0;
  int invalid = 0;
  /// IDs of the first and last deal delivered (last < first when there was none).
  int firstId = 0;
  int lastId = -1;
  /// Every problem found, in order.
  std::vector<std::string> messages;
};

}  // namespace zarvo::formats
