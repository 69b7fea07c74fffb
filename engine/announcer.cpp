/*
 * Turns each table event into Japanese lines and hands them to the sink through Say, which keeps
 * the last line that was not an answer so that TableQuestion::kRepeat can tell it again. Lines
 * that need more than the event read the match through game_.Match(). dobonChance_ is set by
 * OnPlay after an opponent's card, cleared by the events that start something new, and told once
 * by the next OnSpeech, so the chance is the last thing said before the pause.
 */
#include "engine/announcer.h"

#include <array>
#include <string>

#include "engine/game.h"
#include "engine/rules.h"
#include "engine/texts.h"

namespace pelmora {

namespace {

// Items joined into one list as the lines read them: "さくら5枚、ゲンさん3枚".
template <class Item>
std::string Joined(int count, Item&& item) {
    // The separator goes before every item but the first: with count 2 the text is item(0),
    // separator, item(1); with count 0 it is empty.
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i > 0) text += LoadText(kTextListSeparator);
        text += item(i);
    }
    return text;
}

// Each card in words, in the order the vector holds them, for the human's taken cards.
std::string CardList(const std::vector<Card>& cards) {
    return Joined(static_cast<int>(cards.size()),
                  [&](int i) { return CardName(cards[static_cast<std::size_t>(i)]); });
}

}  // namespace

Announcer::Announcer(const Game& game, AnnouncementSink& sink) : game_(game), sink_(sink) {}

// The human is checked before the range test; any other seat outside 0..kOpponents-1 yields an
// empty string. An opponent with an empty name falls back to the text numbered kTextSaySeatLeft
// plus its seat.
std::string Announcer::SeatName(int seat) const {
    if (seat == kHumanSeat) return LoadText(kTextSayYou);
    if (seat < 0 || seat >= kOpponents) return {};
    const std::string& name = OpponentAt(game_.Match(), seat).Name;
    return name.empty() ? LoadText(kTextSaySeatLeft + seat) : name;
}

// Returns a reference into the match record, so it names the seat as the record holds it at the
// moment of the call.
const std::string& Announcer::BoxName(int seat) const {
    const MatchData& m = game_.Match();
    return seat == kHumanSeat ? m.Player.Name : OpponentAt(m, seat).Name;
}

// Answers are not kept in last_, so asking kRepeat twice repeats the last event line, not the
// previous answer.
void Announcer::Say(std::string text, Heard heard) {
    Announcement line{std::move(text), heard};
    if (heard != Heard::kAnswer) last_ = line.text;
    sink_.Say(line);
}

void Announcer::Ask(TableQuestion question) {
    const MatchData& m = game_.Match();
    switch (question) {
        case TableQuestion::kTableCard:
            Say(LoadText(kTextTellTableCard, {CardName(m.Top)}), Heard::kAnswer);
            return;
        case TableQuestion::kHand:
            Say(LoadText(kTextTellHand, {std::to_string(m.Player.Hand.Size()), std::to_string(HandSum(m.Player.Hand))}),
                Heard::kAnswer);
            return;
        // One entry per opponent seat, each with its hand count, then the deck's size after the
        // list.
        case TableQuestion::kCounts: {
            const std::string counts = Joined(kOpponents, [&](int seat) {
                return LoadText(kTextTellCount, {SeatName(seat), std::to_string(HandCountOf(m, seat))});
            });
            Say(LoadText(kTextTellCounts, {counts, std::to_string(m.Deck.Size())}), Heard::kAnswer);
            return;
        }
        case TableQuestion::kTurn:
            Say(LoadText(kTextTellTurn, {SeatName(m.Turn)}), Heard::kAnswer);
            return;
        case TableQuestion::kRepeat:
            // Before any event line has been said, last_ is empty and a fixed text answers
            // instead.
            Say(last_.empty() ? LoadText(kTextTellNothingYet) : last_, Heard::kAnswer);
            return;
    }
}

// A new or resumed match starts with no Dobon chance open.
void Announcer::OnMatchBegin(const MatchStart& start) {
    dobonChance_ = false;
    if (start.resumed) {
        Say(LoadText(kTextSayResumed, {SeatName(0), SeatName(1), SeatName(2), CardName(game_.Match().Top)}));
    } else {
        Say(LoadText(kTextSayNewMatch, {SeatName(0), SeatName(1), SeatName(2)}));
    }
}

void Announcer::OnDeal(const MatchData& match) {
    dobonChance_ = false;
    Say(LoadText(kTextSayDeal, {CardName(match.Top)}));
}

// Every turn closes a pending Dobon chance. An opponent's turn is told only when it owes cards.
void Announcer::OnTurn(int seat, int pendingDraw) {
    dobonChance_ = false;
    const MatchData& m = game_.Match();
    const std::string owed = std::to_string(pendingDraw);
    if (seat != kHumanSeat) {
        if (pendingDraw > 0) Say(LoadText(kTextSayPendingFor, {SeatName(seat), owed}));
        return;
    }
    if (pendingDraw <= 0) {
        Say(LoadText(kTextSayYourTurn));
    } else if (TwoSlots(m.Player.Hand).empty()) {
        Say(LoadText(kTextSayYourTurnTake, {owed}));
    } else {
        Say(LoadText(kTextSayYourTurnTwos, {owed}));
        // The hint about answering with a 2 is marked as shown in a box, so a screen reader does
        // not hear it twice.
        Say(LoadText(kTextAnswerTwo), Heard::kShownInBox);
    }
}

void Announcer::OnPlay(int seat, const Card& card, std::optional<int> /*strategy*/, std::optional<int> namedSuit) {
    const MatchData& m = game_.Match();
    const bool human = seat == kHumanSeat;
    Say(human ? LoadText(kTextSayYouPlay, {CardName(card)})
              : LoadText(kTextSayOpponentPlays, {SeatName(seat), CardName(card)}));
    // Read after the card has left the hand: zero means the card was the seat's last.
    const bool handLeft = HandCountOf(m, seat) > 0;
    switch (card.Rank) {
        case kAce:
            // The human hears "あなたの番です" again at once.
            if (!human && handLeft) Say(LoadText(kTextSayPlaysAgain, {SeatName(seat)}));
            break;
        case kEight: Say(LoadText(kTextSayReverse)); break;
        // Names the seat being skipped, the one after the player in the current direction.
        case kTen: Say(LoadText(kTextSaySkip, {SeatName(SeatAfter(seat, m.Forward != kFalse, false))})); break;
        case kJack:
            // An opponent's J comes with its suit named; the human is asked to choose one only
            // while cards remain.
            if (namedSuit) Say(LoadText(kTextSaySuitNamed, {SuitWord(*namedSuit)}));
            else if (human && handLeft) Say(LoadText(kTextChooseSuit));
            break;
        default: break;  // a 2's pending draw is told with the next turn
    }
    // In the pause after an opponent's card the human may call Dobon on it, unless the card was
    // the opponent's last (going out wins) or another opponent calls first.
    dobonChance_ = !human && handLeft && DobonFits(m.Player.Hand, m.Top);
}

void Announcer::OnSuitNamed(int suit) { Say(LoadText(kTextSaySuitNamed, {SuitWord(suit)})); }

void Announcer::OnDraw(int seat, const std::optional<Card>& card, std::optional<int> /*strategy*/) {
    if (!card) {
        Say(LoadText(kTextSayNoDraw, {SeatName(seat)}));
    } else if (seat == kHumanSeat) {
        Say(LoadText(kTextSayYouDraw, {CardName(*card)}));
    } else {
        Say(LoadText(kTextSayOpponentDraws, {SeatName(seat)}));
    }
}

void Announcer::OnPendingDrawTaken(int seat, int /*owed*/, const std::vector<Card>& cards) {
    const std::string count = std::to_string(cards.size());
    if (seat == kHumanSeat) Say(LoadText(kTextSayYouTake, {count, CardList(cards)}));
    else Say(LoadText(kTextSayOpponentTakes, {SeatName(seat), count}));
}

void Announcer::OnRefill(const CardStack& /*deck*/) { Say(LoadText(kTextSayRefill)); }

void Announcer::OnRefused(Refusal what, const std::optional<Card>& /*card*/) {
    // The table's system line says the same.
    Say(LoadText(what == Refusal::kCard ? kTextCannotPlay : kTextCannotDobon));
}

void Announcer::OnSpeech(int seat, int slot, std::string_view line, std::string_view /*shown*/) {
    // A Dobon speech line reads the box names and is marked as shown in a box; it does not open
    // the Dobon chance.
    if (slot == kSerifuDobon) {
        Say(LoadText(kTextDobonSpeech, {BoxName(seat), line}), Heard::kShownInBox);
        return;
    }
    if (!line.empty()) Say(LoadText(kTextSaySpeech, {SeatName(seat), line}));
    // Cleared before it is said, so the chance is told at most once per card played.
    if (dobonChance_) {
        dobonChance_ = false;
        Say(LoadText(kTextSayDobonChance), Heard::kDobonChance);
    }
}

void Announcer::OnDobon(int by, int on) {
    dobonChance_ = false;
    Say(by == kHumanSeat ? LoadText(kTextPlayerCalls, {BoxName(by), BoxName(on)})
                         : LoadText(kTextOpponentCalls, {BoxName(by), BoxName(on)}),
        Heard::kShownInBox);
}

void Announcer::OnPenaltyDraw(int seat, const std::vector<Card>& cards) {
    Say(LoadText(kTextSayPenaltyDraw, {SeatName(seat), std::to_string(cards.size())}), Heard::kShownInBox);
}

void Announcer::OnScore(const RoundScore& score) {
    // Said only when a seat went out, not after a Dobon call, and only for a valid seat.
    if (score.loser == kNoDobonLoser && score.wentOut >= 0) {
        Say(LoadText(score.wentOut == kHumanSeat ? kTextPlayerWins : kTextOpponentWins, {BoxName(score.wentOut)}),
            Heard::kShownInBox);
    }
    // Joins all four seats, the human included, in seat order 0..3.
    const auto points = [&](const std::array<std::int16_t, 4>& values) {
        return Joined(4, [&](int seat) {
            return LoadText(kTextSayPoints, {SeatName(seat), std::to_string(values[static_cast<std::size_t>(seat)])});
        });
    };
    Say(LoadText(kTextSayRoundPoints, {points(score.points)}));
    Say(LoadText(kTextSayTotals, {points(score.totals)}));
}

void Announcer::OnMatchEnd(const MatchResult& result) {
    std::array<std::string, 4> places;
    // ranking holds seats from first place to fourth; each is named as the lines name it.
    for (std::size_t place = 0; place < 4; ++place) places[place] = SeatName(result.ranking[place]);
    Say(LoadText(kTextSayMatchEnd, {places[0], places[1], places[2], places[3]}), Heard::kShownInBox);
    Say(LoadText(kTextBackToTitle), Heard::kShownInBox);
}

}  // namespace pelmora
