#pragma once

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "core/files/db_test_support.h"
#include "files/deal_database.h"
#include "files/sqlite_db.h"

namespace zarvo::files::testing {

/// A complete deal text "N:S.H.D.C ..." dealt from a seed, so that every seed is another board.
inline std::string DealText(unsigned seed) {
  std::vector<int> cards(52);
  for (int i = 0; i < 52; ++i) cards[i] = i;
  std::mt19937 rng(seed);
  std::shuffle(cards.begin(), cards.end(), rng);
  static constexpr char kRanks[] = "AKQJT98765432";
  std::string text = "N:";
  for (int seat = 0; seat < 4; ++seat) {
    std::vector<int> hand(cards.begin() + seat * 13, cards.begin() + seat * 13 + 13);
    std::sort(hand.begin(), hand.end());
    if (seat) text += " ";
    for (int suit = 0; suit < 4; ++suit) {  // spades, hearts, diamonds, clubs
      if (suit) text += ".";
      for (int card : hand) {
        if (card / 13 == suit) text += kRanks[card % 13];
      }
    }
  }
  return text;
}

/// One Game row of a test file; unset columns stay NULL.
struct DealRow {
  int id = 0;
  std::string deal;
  std::string date = "2024.01.01";
  std::string north = "Nora";
  std::string east = "Ed";
  std::string south = "Sam";
  std::string west = "Wes";
  std::string room = "?";
  std::string contract = "4S";
  std::string declarer = "S";
  std::string result = "10";
  std::string event = "Club night";
};

/// A test deal database built through its own connection (schema made by TBDB).
class FileBuilder {
 public:
  FileBuilder(app::AppState& app, const std::string& path) : m_db(app, path, false) {}

  FileBuilder& Deal(const DealRow& row) {
    Statement st = m_db.Db().Prepare(
        "INSERT INTO Game (ID,Event,Date,Board,North,East,South,West,Dealer,Vulnerable,Deal,"
        "Declarer,Contract,Result,Room,Score) VALUES(?,?,?,?,?,?,?,?,'N','None',?,?,?,?,?,'?')");
    st.Bind(1, row.id).Bind(2, row.event).Bind(3, row.date).Bind(4, std::to_string(row.id));
    st.Bind(5, row.north).Bind(6, row.east).Bind(7, row.south).Bind(8, row.west);
    st.Bind(9, row.deal.empty() ? DealText(static_cast<unsigned>(row.id)) : row.deal);
    st.Bind(10, row.declarer).Bind(11, row.contract).Bind(12, row.result).Bind(13, row.room);
    st.Run();
    return *this;
  }
  /// Deals first..last, each with a Data row "Note1" = "note <id>".
  FileBuilder& Deals(int first, int last, unsigned seedBase = 0) {
    for (int id = first; id <= last; ++id) {
      DealRow row;
      row.id = id;
      row.deal = DealText(seedBase + static_cast<unsigned>(id));
      Deal(row);
      Data(id, "Note1", "note " + std::to_string(id));
    }
    return *this;
  }
  FileBuilder& Data(int id, const std::string& key, const std::string& value) {
    m_db.SetData(std::to_string(id), key, value);
    return *this;
  }
  /// A Player table with one row per listed ID (Bottom = "B<id>").
  FileBuilder& Players(const std::vector<int>& ids) {
    m_db.CreatePlayerTable();
    for (int id : ids) {
      Statement st =
          m_db.Db().Prepare("INSERT INTO Player (IDNo,Bottom,FilterCodes,FP) VALUES(?,?,?,'1')");
      st.Bind(1, id).Bind(2, "B" + std::to_string(id)).Bind(3, std::string(47, '0')).Run();
    }
    return *this;
  }
  TBDB& Db() { return m_db; }

 private:
  TBDB m_db;
};

/// Values of one column of a file, in ID order ("<null>" for NULL).
inline std::vector<std::string> Column(const std::string& path, const std::string& sql) {
  SqliteDb db;
  db.Open(path, false);
  Statement st = db.Prepare(sql);
  std::vector<std::string> values;
  while (st.Step()) values.push_back(st.IsNull(0) ? "<null>" : st.Text(0));
  return values;
}

inline std::vector<std::string> Ids(int first, int last) {
  std::vector<std::string> ids;
  for (int id = first; id <= last; ++id) ids.push_back(std::to_string(id));
  return ids;
}

inline std::string RawFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace zarvo::files::testing
