// The records of the people at the table and of the whole match. Each is also the content of one
// kind of record file, field by field in the order declared here, so the order and the widths of
// the fields are part of the file formats and never change.
//
// Seats: 0, 1, 2 are the opponents (left, top, right of the table), 3 is the human.
//
// Some names in the records and on the windows are romanised Japanese words, kept because the files
// and the windows' layouts have always used them:
//   Serifu    台詞  an opponent's speech line; lblSerifu shows the last one at the table
//   Kihon     基本  base: a hand's points before the J multiplier (lblKihon on the score sheet)
//   Gokei     合計  total: a round's points on the score sheet, the hand's sum at the table
//   Tensuu    点数  points: the score sheet (Frmtensuu) and its table of the round (fraTensuu)
//   Konkai    今回  this time: the frame of the round's lines that scrolls away (fraKonkai)
//   Nokori    残り  left: the number of cards left in the deck (lblNokori)
//   Teban     手番  whose turn it is: the turn marks beside the opponents (pctTeban)
//   Ba        場    the table: the card on the table (pctBa, cmdBa; cmdBab the previous one)
//   Hayai     速い  fast: the speed menu's items (hayai)
//   Setsumei  説明  explanation: the start-up screen's instruction line (lblSetsumei)
//   Shashin   写真  photo: the editor's face-picture button (cmdShashin)
//   Dobon     ドボン the call that ends a round: a hand adding up to the card on the table
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "records/card_stack.h"

namespace pelmora {

inline constexpr int kHumanSeat = 3;
inline constexpr int kOpponents = 3;
inline constexpr int kSerifuSlots = 20;
inline constexpr int kPreferenceSlots = 13;

// The human player; also the content of a player file.
struct PlayerData {
    std::string Name;                         // as typed; names the player file and the saved match
    std::int16_t TotalPoints = 0;             // penalty points of the current match
    CardStack Hand;
    double LastPlayed = 0.0;                  // OLE Automation date: days since 1899-12-30
    std::array<std::int16_t, 4> Placings{};   // matches finished 1st, 2nd, 3rd, 4th
    std::int16_t InProgress = kFalse;         // a match is under way or saved; only -1 counts as true
    std::array<std::string, 3> Extra;         // always empty

    bool operator==(const PlayerData&) const = default;
};

// One computer opponent; also the content of an opponent file, which the editor writes.
struct EnemyData {
    std::string Name;
    std::string Description;                  // free text; the game does not use it
    CardStack Hand;
    // Ranks in the order the opponent tries them: Preference[i - 1] is position i (1..13). An entry
    // outside 1..13 matches no card. Zero in an opponent file.
    std::array<std::int16_t, kPreferenceSlots> Preference{};
    std::int16_t TotalPoints = 0;
    std::array<std::string, kSerifuSlots> Serifu;  // speech lines by slot (see SerifuSlot)
    std::int16_t Lookahead = 0;               // 0..100, not used by the game
    std::int16_t AimHigh = 0;                 // threshold of the roll for strategy 3
    std::int16_t Timidity = 0;                // threshold of the roll for strategy 4
    std::int16_t Carelessness = 0;            // a Dobon is called only on a roll above this
    std::string FaceFile;                     // picture file name in the folder p

    bool operator==(const EnemyData&) const = default;
};

// The speech-line slots of EnemyData::Serifu.
enum SerifuSlot : int {
    kSerifuDraw1 = 0,          // draws because nothing fits (one of 0, 1, 2)
    kSerifuDraw2 = 1,
    kSerifuDraw3 = 2,
    kSerifuTakePending = 3,    // takes a pending draw: count, then the line
    kSerifuPlain1 = 4,         // plays a card without effect: suit mark, rank, then the line
    kSerifuPlain2 = 5,
    kSerifuPlain3 = 6,
    kSerifuAce = 7,
    kSerifuTwo = 8,            // plays a 2 with no draw pending
    kSerifuAnswerTwo = 9,      // answers a pending draw with a 2
    kSerifuEight = 10,
    kSerifuTen = 11,
    kSerifuJack = 12,          // suit name, then the line
    kSerifuDobon = 13,
    kSerifuWin = 14,           // score sheet: round points 0
    kSerifuBigLoss = 15,       // above 100
    kSerifuLoss = 16,          // 1..100
    kSerifuBigWin = 17,        // below 0: called Dobon
    kSerifuChampion = 18,      // not used by the game
    kSerifuThousand = 19,      // not used by the game
};

// The whole state of a match; also the content of a saved-match file.
struct MatchData {
    std::array<EnemyData, kOpponents> Enemies;
    PlayerData Player;
    CardStack Deck;                       // slot 1 is drawn next
    CardStack Discard;                    // cards played before Top, the most recent last
    std::int16_t PendingDraw = 0;         // cards the next seat must take unless it answers with a 2
    std::int16_t Forward = kFalse;        // direction: true 0 -> 1 -> 2 -> 3, false the reverse
    std::int16_t SkipNext = kFalse;       // a 10 was played: the next seat loses its turn
    std::int16_t PlayAgain = kFalse;      // an ace was played: the same seat moves again
    Card Top;                             // the card on the table
    std::int16_t Turn = 0;                // the seat to move, 0..3

    bool operator==(const MatchData&) const = default;
};

// The hand of seat 0..3 (3 is the human) and the record of opponent 0..2. The seat must be one of
// these.
inline CardStack& HandOf(MatchData& match, int seat) {
    return seat == kHumanSeat ? match.Player.Hand : match.Enemies[static_cast<std::size_t>(seat)].Hand;
}
inline const CardStack& HandOf(const MatchData& match, int seat) {
    return seat == kHumanSeat ? match.Player.Hand : match.Enemies[static_cast<std::size_t>(seat)].Hand;
}
inline EnemyData& OpponentAt(MatchData& match, int seat) { return match.Enemies[static_cast<std::size_t>(seat)]; }
inline const EnemyData& OpponentAt(const MatchData& match, int seat) {
    return match.Enemies[static_cast<std::size_t>(seat)];
}

// The current local date and time as an OLE Automation date.
double NowAsOleDate();

}  // namespace pelmora
