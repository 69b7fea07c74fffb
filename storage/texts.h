// The program's table of texts loaded by number.
#pragma once

#include <string>

namespace pelmora {

enum TextId : int {
    kTextPlayAgain = 101,      // an ace: play another card
    kTextSkip = 103,
    kTextReverse = 105,
    kTextChooseSuit = 106,
    kTextCannotCreate = 901,   // a file cannot be created or written
    kTextCannotRead = 902,     // a player file cannot be read
    kTextNoEnemy = 904,        // an opponent file cannot be read; the program ends
    kTextPlayerExists = 905,
    kTextNoGameData = 906,     // the saved match cannot be read
    kTextNeedThree = 907,      // not exactly three opponents chosen
};

// The text of a number of the table; empty for a number that is not in it.
const std::string& LoadText(int number);

}  // namespace pelmora
