// The program's table of texts: every message the game shows (message boxes, the table's system
// line, announcements, the rules of "遊び方"), looked up by number, so that every text the user
// reads, and every byte of it, is found in one place. Window captions stay with their windows'
// layouts; the speech lines are the opponents' own.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "storage/result.h"

namespace pelmora {

// The numbers below 1000 are the program's historical ones: 101-106 and 907 below; the texts that
// file failures are told with (901-906, kTextCannotCreate ...) are numbered in storage/result.h.
// The others are numbered by where they are shown. %1, %2, ... are filled in by LoadText.
enum TextId : int {
    kTextPlayAgain = 101,   // the human's ace: play another card
    kTextSkip = 103,        // the human's 10
    kTextReverse = 105,     // the human's 8
    kTextChooseSuit = 106,  // the human's J
    kTextNeedThree = 907,   // not exactly three opponents chosen

    // The round: the table's system line and the announcements of a round's end.
    kTextYourTurn = 1001,          // the human is to move
    kTextYourTurnFirst = 1002,     // the human is to move first in a newly dealt round
    kTextRoundStart = 1003,        // the speech line of a newly dealt round
    kTextCannotPlay = 1004,        // a card that does not fit
    kTextCannotDobon = 1005,       // "ドボン" when the hand does not add up
    kTextAnswerTwo = 1006,         // a pending draw the human can answer with a 2
    kTextOpponentWins = 1007,      // %1 the opponent who went out
    kTextPlayerWins = 1008,        // %1 the human, who went out
    kTextDobonSpeech = 1009,       // %1 the caller, %2 its Dobon line
    kTextOpponentCalls = 1010,     // %1 the calling opponent, %2 the seat called on
    kTextPlayerCalls = 1011,       // %1 the human, %2 the opponent called on
    kTextSuitSpade = 1020,         // the names of the suits a J names, spade to diamond
    kTextSuitClub = 1021,
    kTextSuitHeart = 1022,
    kTextSuitDiamond = 1023,

    // The end of a round and of a match.
    kTextPenaltyDraw = 1101,   // %1 the seat that holds a 2 when the round is scored
    kTextMatchEnd = 1102,      // %1-%4 the seats from first to fourth place
    kTextBackToTitle = 1103,   // after the ranking
    kTextJMultiplier = 1104,   // the score sheet: %1 the multiplier of the Js held
    kTextDobonTripled = 1105,  // the score sheet: the seat called on

    // The start-up screen.
    kTextNoEnemyFolder = 1201,  // the folder enemy is missing: no match can begin
    kTextNoEnemyHelp = 1205,    // the start-up screen's explanation in that case
    kTextEnterName = 1202,      // the name entry is empty
    kTextChoosePlayer = 1203,   // Load with no player file chosen
    kTextFileBroken = 1204,     // Load of a player file that cannot be read

    // The table window.
    kTextQuitQuestion = 1301,  // "終わる": leave the match?

    // Tarvok.
    kTextFaceNotPicture = 1610,  // %1 the chosen face picture in p, which is no picture

    // The rules of the game as the user reads them in the "遊び方" window: how the table plays,
    // how a round is scored, when the match ends, and the keys. One paragraph or list line per line
    // ("\n"); lines starting with "■" are headings, lines starting with "・" items of a list.
    // Written to agree with the rules, the round flow and the scoring; the engine's tests check
    // the numbers it quotes.
    kTextRules = 1901,
};

// The text of a number of the table; empty for a number that is not in it.
const std::string& LoadText(int number);

// The text of a number with %1, %2, ... replaced by the arguments in order, in one pass: what an
// argument brings in (a player named "%2") is never replaced again. A % followed by anything else,
// or by the number of a missing argument, stays as it is.
std::string LoadText(int number, std::initializer_list<std::string_view> arguments);

}  // namespace pelmora
