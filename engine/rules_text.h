// The rules of the game as the user reads them in the "遊び方" window: how the table plays, how a
// round is scored and when the match ends, and the keys of the table. Written to agree with the
// rules, the round flow and the scoring code; the engine's tests check the numbers it quotes.
#pragma once

#include <string>

namespace pelmora {

// The whole text, UTF-8, one paragraph or list line per line ("\n"). Lines starting with "■" are
// headings; lines starting with "・" are items of a list.
const std::string& RulesText();

}  // namespace pelmora
