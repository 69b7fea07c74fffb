#include "headless/human_seat_bot.h"

#include "headless/headless_table.h"
#include "opponents/decisions.h"

namespace pelmora::headless {

void BotPause::Wait(int milliseconds) {
    if (onWait) onWait(milliseconds);
    if (bot_) bot_->InPause();
}

void HumanSeatBot::SetPersonality(const EnemyData& record) {
    self_.Preference = record.Preference;
    self_.AimHigh = record.AimHigh;
    self_.Timidity = record.Timidity;
    self_.Carelessness = record.Carelessness;
    lastStrategy_ = -1;
}

bool HumanSeatBot::Act() {
    const MatchData& m = game_.Match();
    if (*sight_.suitChoiceShown) {
        game_.PlayerChooseSuit(PickSuit(m.Player.Hand, game_.Rng()));
        return true;
    }
    if (m.Turn != kHumanSeat) return false;
    const CardStack& hand = m.Player.Hand;

    if (m.PendingDraw > 0) {
        // The turn loop has already taken the cards when no 2 was shown: only the 2s take clicks.
        // On a 2 every 2 fits; a damaged match may put another card under the pending draw.
        for (const int k : TwoSlots(hand)) {
            if (!game_.CanPlay(hand.Cards(k))) continue;
            game_.PlayerPlay(k);
            return true;
        }
        return false;
    }

    if (ShownSlots(hand.Size()) > 0 && Fumble(fumbles_.misplayPercent)) {
        game_.PlayerPlay(1 + PickBelow(game_.Rng(), ShownSlots(hand.Size())));
        return true;
    }

    lastStrategy_ = ChooseStrategy(m, kHumanSeat, self_.AimHigh, self_.Timidity, game_.Rng());
    const RankPlaces places = SetPreference(lastStrategy_, self_);
    const int index = SearchCardByPlace(hand, places, m.Top);
    // A card beyond the shown slots (only a damaged hand holds more than 20) cannot be clicked.
    if (index > 0 && index <= ShownSlots(hand.Size())) game_.PlayerPlay(index);
    else game_.PlayerDraw();
    return true;
}

void HumanSeatBot::InPause() {
    if (!*sight_.dobonEnabled) return;
    if (!game_.CanDobon(game_.Match().Player.Hand)) {
        if (Fumble(fumbles_.falseDobonPercent)) game_.PlayerDobon();
        return;
    }
    if (Roll(game_.Rng()) > self_.Carelessness) game_.PlayerDobon();
}

}  // namespace pelmora::headless
