// A player for the human's seat that follows the computer opponents' own rules, so a match can be
// played with no one at the table.
//
// It acts only through the human's operations, as clicks at the table would: it plays the first
// card that fits in the rank order of a strategy chosen as an opponent chooses it, draws when
// nothing fits, answers a pending draw with its first 2, names the suit it holds most of after a J
// and, in the pause after an opponent's play, calls Dobon when its hand fits and a roll is greater
// than its Carelessness. Its steering values come from an opponent record.
#pragma once

#include "engine/game.h"
#include "records/records.h"
#include "headless/headless_table.h"

namespace pelmora::headless {

class HumanSeatBot {
public:
    HumanSeatBot(Game& game, HeadlessTable& table) : game_(game), table_(table) {}
    HumanSeatBot(const HumanSeatBot&) = delete;
    HumanSeatBot& operator=(const HumanSeatBot&) = delete;

    // Takes the steering values of `record`: its Preference (the order it starts with, kept under
    // strategy 4 as an opponent keeps its own), AimHigh, Timidity and Carelessness.
    void SetPersonality(const EnemyData& record);

    // One click on the human's turn: names a suit after its J, answers a pending draw with its first
    // 2, plays a card or draws. Returns false, doing nothing, when it is not the human's turn or
    // when no 2 it could answer with fits (possible only in a damaged match).
    bool Act();

    // Inside the pause after an opponent's turn: calls Dobon on the card just played when "ドボン"
    // is enabled, the hand fits and a roll is greater than Carelessness.
    void InPause();

    // The strategy of its last turn that chose one; -1 before any.
    int LastStrategy() const { return lastStrategy_; }

private:
    Game& game_;
    HeadlessTable& table_;
    // Only Preference, AimHigh, Timidity and Carelessness are used; SetPreference writes the order.
    EnemyData self_;
    int lastStrategy_ = -1;
};

}  // namespace pelmora::headless
