#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/cards.h"
#include "model/notation.h"

namespace zarvo::model {

/// A call or a contract: 0 redouble, 1 double, 2 pass (passed out), 3..37 the bid
/// 3 + 5 * (level - 1) + strain, 38 no call / unreadable, +36 doubled, +72 redoubled.
using TBid = int;

enum : int {
  kBidRedouble = 0,
  kBidDouble = 1,
  kBidPass = 2,
  kBid1C = 3,
  kBid7NT = 37,
  kBidNone = 38,  ///< unreadable call, written "No Bid"
};

/// 2 stays 2; 38..73 lose 36; 74 and above lose 72.
TBid BaseBid(TBid bid);
/// 1..7 for a bid, 0 otherwise.
int BidLevel(TBid bid);
/// A bid of 1C..7NT, possibly doubled or redoubled (3..109 without 38 and 74).
bool IsContractBid(TBid contract);
/// Strain of a bid; NoTrump for non-bids.
tTrump BidStrain(TBid bid);
/// 0 undoubled, 1 doubled, 2 redoubled.
int BidDoubling(TBid contract);
/// Pass when level <= 0; a level above 6 counts as 7.
TBid MakeBid(int level, tTrump strain, int doubling = 0);
/// The lowest bid above the base bid; 7NT stays 7NT.
TBid NextHigherBid(TBid bid);

/// Reads one call or contract in any of the forms of PBN, LIN and web pages; 38 when unreadable.
TBid StrToBid(std::string_view text);
/// "Pass", or level 1..7 followed by a strain letter, after notes are removed.
bool IsBidText(std::string_view text);
/// `list` holds the first caller's seat letter then the calls.
bool AuctionComplete(const std::vector<std::string>& list);
/// Declarer of the final strain; the dealer when there is no bid. A leading seat letter entry
/// names the dealer.
handtype DeclarerFromAuction(const std::vector<std::string>& list, handtype dealer);

/// The contract a list of calls ends in.
struct AuctionContract {
  TBid contract = kBidPass;  ///< doubling included (+36, +72)
  handtype declarer = North;
  int doubling = 0;
  std::string text = "Pass";  ///< FinalBidStrXX form, "Pass" when passed out
};

/// The final contract of `calls` (a leading seat letter names the dealer and is skipped):
/// scanned from the last call back, passes skipped, doubles and redoubles before the final
/// bid counted; the declarer is the member of the final bidder's side who first named the
/// final strain. Calls may carry alert marks and note references.
AuctionContract ContractOfCalls(const std::vector<std::string>& calls, handtype dealer);

/// "4S", "3NT", "XX", "X", "P" ("Pass" for PBN); "??" otherwise.
std::string BidStr2(TBid call, bool forPBN = false);
/// BidStr2 of the base bid plus "X" or "XX": 4SX, 6NTXX.
std::string FinalBidStrXX(TBid contract);
/// "4!SX" with symbol escapes, "4SX" / "3NT" without; "RDbl", "Dbl", "Pass", the dash text for
/// 38 (three em dashes and a blank), "????" otherwise.
std::string BidStr4(TBid call, bool withSymbol = true);
/// "ReDbl", "Double", "Pass", "No Bid", else BidStr4 followed by "", "X", "XX" for xed 0, 1, 2.
std::string FinalBidStr(TBid contract, int xed, bool withSymbol = true);
/// "4!SX S": contract with escapes and, when aDec is a seat, a blank and its letter.
std::string DisplayContract(TBid contract, TBidHandtype aDec = NoSeat,
                            const Notation& notation = EnglishNotation());
/// DisplayContract plus " =", " -2", " +1" unless passed out or trMade is 0.
std::string DisplayResult(TBid contract, TBidHandtype aDec, int trMade,
                          const Notation& notation = EnglishNotation());
/// "4S" -> "4!S", "P..." -> pass word; text with "!" unchanged; empty stays empty.
std::string StrtoBidStr(std::string_view text, const Notation& notation = EnglishNotation());
/// One stored auction cell as display text; utf puts suit symbols in.
std::string FormatBid(std::string_view text, bool utf = false,
                      const Notation& notation = EnglishNotation());

/// UTF-8 suit symbol; for NoTrump the language's no-trump word ("NT", "SA", "Sz").
std::string SuitSymbol(tTrump strain, const Notation& notation = EnglishNotation());
/// "!S"/"@S" (any case) to symbols; "!N" to "NT"; "\nt " and "\n " to "\NT ".
std::string ConvertSuitSyms(std::string_view text);
/// Superscript digits of i (with U+207B for the minus sign).
std::string Superscript(int i);
/// In the part after the first blank, seat letters become the notation's seat letters.
std::string LanguageSeat(std::string_view text, const Notation& notation = EnglishNotation());

/// Colour of a strain's symbol as a TColor value (0x00BBGGRR).
std::uint32_t SuitColor(int strain, bool fourColours = false);

/// A piece of text with escapes: plain text, or a strain symbol (strain 0..4).
struct EscapedPiece {
  std::string text;
  int strain = -1;  ///< -1 for plain text
};
/// Splits text with "!C".."!N" escapes into pieces for drawing ("!NT" shortened to "!N"
/// first; a "!" not followed by a strain letter stays plain text).
std::vector<EscapedPiece> SplitEscapes(std::string_view text,
                                       const Notation& notation = EnglishNotation());

}  // namespace zarvo::model
