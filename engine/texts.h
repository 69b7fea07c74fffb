// The program's table of texts: every message the game shows (message boxes, the table's system
// line, announcements), looked up by number. Window captions stay with their windows' layouts.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "storage/result.h"

namespace pelmora {

// The numbers below 1000 are the table's own; the texts that file failures are told with
// (901-906, kTextCannotCreate ...) are numbered in storage/result.h.
enum TextId : int {
    kTextPlayAgain = 101,      // an ace: play another card
    kTextSkip = 103,
    kTextReverse = 105,
    kTextChooseSuit = 106,
    kTextNeedThree = 907,      // not exactly three opponents chosen

    // The start-up screen.
    kTextNoEnemyFolder = 1201,  // the folder enemy is missing: no match can begin
    kTextEnterName = 1202,      // the name entry is empty
    kTextChoosePlayer = 1203,   // Load with no player file chosen
    kTextFileBroken = 1204,     // Load of a player file that cannot be read
};

// The text of a number of the table; empty for a number that is not in it.
const std::string& LoadText(int number);

// The text of a number with %1, %2, ... replaced by the arguments in order, in one pass: what an
// argument brings in (a player named "%2") is never replaced again. A % followed by anything else,
// or by the number of a missing argument, stays as it is.
std::string LoadText(int number, std::initializer_list<std::string_view> arguments);

}  // namespace pelmora
