// The check of a table after any event: what --check of pelmora-sim, the tests that play whole
// matches and the fuzz targets ask of a match in play.
#pragma once

#include <string>

#include "records/records.h"

namespace pelmora::headless {

// Whether every card of the pack lies exactly once in the deck, the discard pile, the hands or on
// the table, no hand holds more than 20 cards, the turn is a seat and no negative draw is pending.
// Empty when all of that holds; else what is wrong.
std::string TableFault(const MatchData& match);

}  // namespace pelmora::headless
