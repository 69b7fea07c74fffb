// An observer of what happens at the table, for the simulator's trace and for tests that replay a
// match. Every hook does nothing unless overridden; the engine calls them as things happen.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "records/records.h"

namespace pelmora {

class GameEvents {
public:
    virtual ~GameEvents() = default;
    // A round has been dealt (after the cards are in the hands, before it is shown).
    virtual void OnDeal(const MatchData& /*match*/) {}
    // The discard pile has been shuffled into the empty deck.
    virtual void OnRefill(const CardStack& /*deck*/) {}
};

}  // namespace pelmora
