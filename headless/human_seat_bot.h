// A player for the human's seat that follows the computer opponents' own rules, so a match can be
// played with no one at the table.
//
// It acts only through the human's operations, as clicks at the table would: it plays the first
// card that fits in the rank order of a strategy chosen as an opponent chooses it, draws when
// nothing fits, answers a pending draw with its first 2, names the suit it holds most of after a J
// and, in the pause after an opponent's play, calls Dobon when its hand fits and a roll is greater
// than its Carelessness. Its steering values come from an opponent record. Asked to, it also
// fumbles now and then as a person at the table might, so that whole matches go through the
// refusals and penalties too.
#pragma once

#include "engine/game.h"
#include "records/random.h"
#include "records/records.h"

namespace pelmora::headless {

// What the bot looks at before it clicks, as the table view in use keeps it: whether "ドボン" is
// enabled and whether the suit choice is up. Both point into the view, which outlives the bot.
struct TableSight {
    const bool* dobonEnabled;
    const bool* suitChoiceShown;
};

// Mistakes made now and then, in percent: a click on a shown card chosen blindly, which the game
// refuses when it does not fit, and "ドボン" pressed in the pause when the hand does not fit (a
// penalty draw). None by default; with none the bot takes no roll for them, so a seeded match
// plays exactly as without this.
struct Fumbles {
    int misplayPercent = 0;
    int falseDobonPercent = 0;
};

class HumanSeatBot {
public:
    HumanSeatBot(Game& game, TableSight sight) : game_(game), sight_(sight) {}
    HumanSeatBot(const HumanSeatBot&) = delete;
    HumanSeatBot& operator=(const HumanSeatBot&) = delete;

    // Takes the steering values of `record`: its Preference (the order it starts with, kept under
    // strategy 4 as an opponent keeps its own), AimHigh, Timidity and Carelessness.
    void SetPersonality(const EnemyData& record);
    void SetFumbles(Fumbles fumbles) { fumbles_ = fumbles; }

    // One click on the human's turn: names a suit after its J, answers a pending draw with its first
    // 2, plays a card (now and then a blind one, when it fumbles) or draws. Returns false, doing
    // nothing, when it is not the human's turn or when no 2 it could answer with fits (possible
    // only in a damaged match).
    bool Act();

    // Inside the pause after an opponent's turn: calls Dobon on the card just played when "ドボン"
    // is enabled, the hand fits and a roll is greater than Carelessness (or, when it fumbles, now
    // and then when the hand does not fit).
    void InPause();

    // The strategy of its last turn that chose one; -1 before any.
    int LastStrategy() const { return lastStrategy_; }

private:
    bool Fumble(int percent) { return percent > 0 && Roll(game_.Rng()) <= percent; }

    Game& game_;
    TableSight sight_;
    Fumbles fumbles_;
    // Only Preference, AimHigh, Timidity and Carelessness are used; SetPreference writes the order.
    EnemyData self_;
    int lastStrategy_ = -1;
};

}  // namespace pelmora::headless
