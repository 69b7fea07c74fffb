// A scripted user for the human's seat: it acts only through the human's operations, as clicks at
// the table window would, and checks the table's invariants as it goes.
#pragma once

#include <functional>
#include <random>

#include <gtest/gtest.h>

#include "engine/game.h"
#include "support/fakes.h"

namespace pelmora::testing {

// Every card of the pack lies exactly once in the deck, the discard pile, a hand or on the table;
// no hand holds more than 20 cards; the turn is a seat.
::testing::AssertionResult TableIsWhole(const MatchData& match);

// A pause that runs `onWait` inside every wait, the way the window runs the user's clicks.
class CallbackPause final : public Pause {
public:
    void Wait(int milliseconds) override {
        ++waits;
        lastInterval = milliseconds;
        if (onWait) onWait();
    }
    std::function<void()> onWait;
    int waits = 0;
    int lastInterval = 0;
};

class HumanBot {
public:
    HumanBot(Game& game, RecordingView& view, std::uint32_t seed) : game_(game), view_(view), rng_(seed) {}
    // One click: closes the score sheet, names a suit, answers a pending draw with a 2, plays a card
    // (now and then one that does not fit) or draws.
    void Act();
    // Inside a pause: calls Dobon when "ドボン" is enabled and the hand fits (most of the time), and
    // now and then presses it when the hand does not fit.
    void InPause();
    int dobonCalls = 0;

private:
    bool Chance(int percent) { return static_cast<int>(rng_() % 100) < percent; }
    int Below(int n) { return static_cast<int>(rng_() % static_cast<std::uint32_t>(n)); }
    Game& game_;
    RecordingView& view_;
    std::mt19937 rng_;
};

}  // namespace pelmora::testing
