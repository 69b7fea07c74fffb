// The trace of pelmora-sim replays: starting from each deal, the piles are re-simulated line by line
// and every line must agree with the rules. A play fits the card on the table (its suit, the suit
// named after a J, or its rank) and comes from that seat's hand; a draw takes the deck's first
// card; a refill announces a shuffle of exactly the discard pile; the 2 penalty and the scores are
// recounted from the replayed hands and the totals add up.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <set>
#include <sstream>

#include "sim_run.h"
#include "records_json/record_json.h"

namespace pelmora {
namespace {

using testing::Bundled;
using testing::FileText;
using testing::RunSim;
using testing::TempFolder;

// Cards run from 1 to 52 in blocks of 13 per suit: card 13 is suit 0 and card 14 is suit 1.
int SuitOf(int card) { return (card - 1) / 13; }
// Rank 1 to 13 inside a suit, with a multiple of 13 as rank 13: card 26 has rank 13 and card 27
// has rank 1; rank 11 is the J and rank 2 is the 2.
int RankOf(int card) { return card % 13 == 0 ? 13 : card % 13; }

// Replays one trace in its order from the first line, keeping the deck, the discard pile, the four
// hands, the top card with its effective suit, the pending draw, any announced refill, the round's
// Dobon and penalties, and the match totals; the first line that breaks a rule yields a message,
// and a new replayer is needed for each trace because match numbers start from zero.
class TraceReplayer {
public:
    // Applies one line; empty when it agrees with the rules, else what is wrong.
    std::string Apply(const Json& line) {
        const std::string ev = line.at("ev");
        // Every line is counted by its event, even one that then fails, so the test can see that
        // each kind occurred.
        ++seen[ev];
        // An announced refill is used only by DrawInto, so it may be followed only by the three
        // events that draw.
        if (refill_ && ev != "draw" && ev != "take" && ev != "penalty") return "a refill not followed by its draw";
        // After the human's J comes its suit, unless the round ends on that card.
        if (awaitingSuit_ && ev != "suit" && ev != "dobon" && ev != "refill" && ev != "penalty" && ev != "score")
            return "the human's J is followed by no suit";
        // If the refill is still there after a draw, the deck was never empty during that draw:
        // for example, a refill announced while three cards remain, followed by a take of two, is
        // an error.
        std::string error = Dispatch(ev, line);
        if (error.empty() && refill_ && ev != "refill") error = "a refill that the draw after it did not need";
        return error;
    }

    // Counts end lines; the next deal and end must carry match matchesEnded + 1, and the test
    // compares it with --matches.
    int matchesEnded = 0;
    std::map<std::string, int> seen;

private:
    std::string Dispatch(const std::string& ev, const Json& line) {
        if (ev == "deal") return Deal(line);
        if (ev == "play") return Play(line);
        if (ev == "suit") return Suit(line);
        if (ev == "draw") return Draw(line);
        if (ev == "take") return Take(line);
        if (ev == "refill") return Refill(line);
        if (ev == "dobon") return Dobon(line);
        if (ev == "penalty") return Penalty(line);
        if (ev == "score") return Score(line);
        if (ev == "end") return End(line);
        return "unknown event " + ev;
    }

    static std::vector<int> Cards(const Json& list) { return list.get<std::vector<int>>(); }

    // The deck's first card, after the announced refill when the deck is empty; 0 when none is left.
    int FromDeck(std::string* error) {
        if (deck_.empty()) {
            if (!refill_) {
                if (!discard_.empty()) *error = "the deck ran out and no refill was announced";
                return 0;
            }
            std::vector<int> announced = *refill_, discarded = discard_;
            std::sort(announced.begin(), announced.end());
            std::sort(discarded.begin(), discarded.end());
            if (announced != discarded) *error = "the refill is not the discard pile";
            deck_ = *refill_;
            discard_.clear();
            refill_.reset();
        }
        const int card = deck_.front();
        deck_.erase(deck_.begin());
        return card;
    }

    // Each logged card must be the deck's current first card; the hand limit of 20 is checked
    // before every single card, not once for the whole draw.
    std::string DrawInto(int seat, const std::vector<int>& cards) {
        for (const int card : cards) {
            if (hands_[seat].size() >= 20) return "a draw into a hand of 20";
            std::string error;
            const int expected = FromDeck(&error);
            if (!error.empty()) return error;
            if (card != expected) return "drew " + std::to_string(card) + ", the deck's first is " + std::to_string(expected);
            hands_[seat].push_back(card);
        }
        return {};
    }

    static bool ValidSeat(int seat) { return seat >= 0 && seat <= 3; }

    // A deal opens a new match only right after an end, where round_ is 0 and the match number is
    // one past the last end; otherwise it must be the next round of the current match and no total
    // may yet be past 500.
    std::string Deal(const Json& line) {
        if (inRound_) return "a deal before the round was scored";
        const int match = line.at("match"), round = line.at("round");
        if (match == matchesEnded + 1 && round == 1 && round_ == 0) {
            totals_ = {};
        } else if (match != matchesEnded + 1 || round != round_ + 1) {
            return "deal numbered match " + std::to_string(match) + " round " + std::to_string(round);
        } else if (*std::max_element(totals_.begin(), totals_.end()) > 500) {
            return "a new round after a total passed 500";
        }
        round_ = round;
        top_ = line.at("top");
        topSuit_ = SuitOf(top_);
        deck_ = Cards(line.at("deck"));
        discard_.clear();
        // The top card, the deck and four hands of five must together be cards 1 to 52, once each,
        // so the deck must hold exactly 52 − 1 − 20 = 31 cards.
        std::vector<int> all{top_};
        all.insert(all.end(), deck_.begin(), deck_.end());
        for (int seat = 0; seat < 4; ++seat) {
            hands_[seat] = Cards(line.at("hands").at(static_cast<std::size_t>(seat)));
            if (hands_[seat].size() != 5) return "a hand of " + std::to_string(hands_[seat].size()) + " dealt";
            all.insert(all.end(), hands_[seat].begin(), hands_[seat].end());
        }
        std::sort(all.begin(), all.end());
        std::vector<int> pack(52);
        for (int n = 1; n <= 52; ++n) pack[static_cast<std::size_t>(n - 1)] = n;
        if (all != pack) return "the deal is not the pack";
        // Per-round state is reset, including the suits named on Js, which hold only within a
        // round.
        pending_ = 0;
        carried_.clear();
        inRound_ = true;
        dobon_.reset();
        penalized_.clear();
        return {};
    }

    std::string Play(const Json& line) {
        const int seat = line.at("seat"), card = line.at("card");
        if (!ValidSeat(seat) || !inRound_) return "a play outside a round";
        auto& hand = hands_[seat];
        const auto at = std::find(hand.begin(), hand.end(), card);
        if (at == hand.end()) return "card " + std::to_string(card) + " is not in seat " + std::to_string(seat) + "'s hand";
        // A J whose suit was named keeps that suit in its record when it leaves the table, and a
        // refill can bring it back into a hand within the round: it then fits by the suit it
        // carries. Either of its suits is taken here.
        const auto carried = carried_.find(card);
        // A card fits by suit or by rank: with top 24 (a J of suit 1) named suit 2, card 27 fits
        // by suit and card 11 fits by rank.
        const bool suitFits = SuitOf(card) == topSuit_ || (carried != carried_.end() && carried->second == topSuit_);
        if (!suitFits && RankOf(card) != RankOf(top_))
            return "card " + std::to_string(card) + " does not fit " + std::to_string(top_) + " with suit " + std::to_string(topSuit_);
        const bool answering = pending_ > 0;
        if (answering && RankOf(card) != 2) return "a pending draw answered with no 2";
        // A strategy is logged exactly when an opponent (seats 0 to 2) plays without answering a
        // pending draw.
        if (line.contains("strategy") != (seat < 3 && !answering)) return "a strategy where none belongs, or none";
        if (line.contains("strategy") && (line["strategy"] < 0 || line["strategy"] > 4)) return "strategy out of 0..4";
        hand.erase(at);
        // The old top goes onto the discard pile, which a later refill must match.
        discard_.push_back(top_);
        top_ = card;
        topSuit_ = SuitOf(card);
        // A 2 starts a pending draw of 2; an opponent answering one doubles it (2 becomes 4),
        // while the human's answer sets it back to 2.
        if (RankOf(card) == 2) pending_ = answering && seat < 3 ? 2 * pending_ : 2;
        const bool opponentsJ = seat < 3 && RankOf(card) == 11;
        if (line.contains("suit") != opponentsJ) return "an opponent's J names a suit, and nothing else does";
        // An opponent's J names its suit on the same line; the human's J sets awaitingSuit_, and a
        // separate suit line must come next.
        if (opponentsJ) topSuit_ = carried_[card] = line["suit"];
        awaitingSuit_ = seat == 3 && RankOf(card) == 11;
        return {};
    }

    std::string Suit(const Json& line) {
        // Only seat 3, the human, names a suit on its own line, and only right after its J; the
        // suit is stored on the J's card so that a refill cannot lose it.
        if (!awaitingSuit_ || line.at("seat") != 3) return "a suit named with no J of the human's";
        const int suit = line.at("suit");
        if (suit < 0 || suit > 3) return "suit out of 0..3";
        topSuit_ = carried_[top_] = suit;
        awaitingSuit_ = false;
        return {};
    }

    std::string Draw(const Json& line) {
        const int seat = line.at("seat");
        if (!ValidSeat(seat) || !inRound_) return "a draw outside a round";
        if (pending_ > 0) return "a plain draw while a draw is pending";
        if (line.contains("strategy") != (seat < 3)) return "a draw's strategy is missing or misplaced";
        // A null card is a refused draw, which is legal only at the hand limit of 20 or when deck
        // and discard pile are both empty.
        if (line.at("card").is_null()) {
            const bool refused = hands_[seat].size() >= 20 || (deck_.empty() && discard_.empty());
            return refused ? std::string() : "a draw refused with cards to draw";
        }
        return DrawInto(seat, {line["card"].get<int>()});
    }

    std::string Take(const Json& line) {
        const int seat = line.at("seat");
        if (!ValidSeat(seat) || pending_ == 0) return "a pending draw taken with none pending";
        const std::vector<int> cards = Cards(line.at("cards"));
        if (std::string error = DrawInto(seat, cards); !error.empty()) return error;
        // Taking fewer than owed is allowed only when the hand reached 20 or no cards were left:
        // with 4 pending, 3 cards taken and a hand of 12 while cards remain gives "took 3 of 4".
        const bool short_ = static_cast<int>(cards.size()) < pending_;
        if (short_ && hands_[seat].size() < 20 && !(deck_.empty() && discard_.empty()))
            return "took " + std::to_string(cards.size()) + " of " + std::to_string(pending_);
        if (static_cast<int>(cards.size()) > pending_) return "took more than was owed";
        pending_ = 0;
        return {};
    }

    std::string Refill(const Json& line) {
        // The deck may still hold cards: a pending draw or a penalty empties it part way, and the
        // refill comes before the line that lists all the cards drawn.
        if (refill_) return "two refills for one draw";
        refill_ = Cards(line.at("deck"));
        return {};
    }

    std::string Dobon(const Json& line) {
        const int by = line.at("by"), on = line.at("on");
        // A round has at most one Dobon, between two different valid seats.
        if (!ValidSeat(by) || !ValidSeat(on) || by == on || dobon_) return "a Dobon line that names no two seats";
        // The caller's ranks must add up to the top card's rank: a hand of 1 and 16 (ranks 1 and
        // 3) makes 4, which fits a top card of rank 4.
        if (std::accumulate(hands_[by].begin(), hands_[by].end(), 0, [](int s, int c) { return s + RankOf(c); }) !=
            RankOf(top_))
            return "a Dobon by a hand that does not add up to the card on the table";
        dobon_ = {by, on};
        return {};
    }

    std::string Penalty(const Json& line) {
        const int seat = line.at("seat");
        if (!ValidSeat(seat) || (dobon_ && dobon_->first == seat)) return "a penalty for a seat that owes none";
        const auto& hand = hands_[seat];
        // The 2s are counted before drawing, so 2s drawn as the penalty add nothing to it; two 2s
        // held means 4 cards owed, unless the hand limit or an empty pile cuts it short.
        const int twos = static_cast<int>(std::count_if(hand.begin(), hand.end(), [](int c) { return RankOf(c) == 2; }));
        const std::vector<int> cards = Cards(line.at("cards"));
        if (twos == 0) return "a penalty without a 2";
        if (std::string error = DrawInto(seat, cards); !error.empty()) return error;
        if (static_cast<int>(cards.size()) != 2 * twos && hands_[seat].size() < 20 && !(deck_.empty() && discard_.empty()))
            return "a penalty of " + std::to_string(cards.size()) + " cards for " + std::to_string(twos) + " 2s";
        penalized_.insert(seat);
        return {};
    }

    // An A scores 15, 2 to 10 their rank, a J 20, a Q or K 10, and every J doubles the whole hand:
    // J and 5 give (20 + 5) × 2 = 50.
    static int Points(const std::vector<int>& hand) {
        int base = 0, multiplier = 1;
        for (const int card : hand) {
            const int rank = RankOf(card);
            base += rank == 1 ? 15 : rank <= 10 ? rank : rank == 11 ? 20 : 10;
            if (rank == 11) multiplier *= 2;
        }
        return base * multiplier;
    }

    std::string Score(const Json& line) {
        if (!inRound_) return "a score outside a round";
        const int loser = line.at("loser"), winner = line.at("winner");
        // With no Dobon, loser must be 4, meaning no seat, and winner is not checked; some hand
        // must then be empty.
        if (dobon_ ? (loser != dobon_->second || winner != dobon_->first) : loser != 4)
            return "the score's loser and winner are not the Dobon's";
        if (!dobon_ && std::none_of(hands_.begin(), hands_.end(), [](const auto& h) { return h.empty(); }))
            return "a round ended with no Dobon and nobody out";
        std::array<int, 4> points{};
        for (int seat = 0; seat < 4; ++seat) {
            if (Cards(line.at("hands").at(static_cast<std::size_t>(seat))) != hands_[seat])
                return "seat " + std::to_string(seat) + "'s scored hand differs from the replayed one";
            const bool exempt = dobon_ && dobon_->first == seat;
            const bool holdsTwo = std::any_of(hands_[seat].begin(), hands_[seat].end(), [](int c) { return RankOf(c) == 2; });
            // Every seat holding a 2 at the end owes a penalty line, except the Dobon's caller.
            if (!exempt && holdsTwo && !penalized_.count(seat)) return "a seat holding a 2 drew no penalty";
            points[seat] = Points(hands_[seat]);
        }
        // The seat called on pays triple and the caller gets that sum as a negative: 30 points
        // become 90, and the caller scores −90; the other seats score their own hands.
        if (dobon_) {
            points[loser] *= 3;
            points[winner] = -points[loser];
        }
        for (int seat = 0; seat < 4; ++seat) totals_[seat] += points[seat];
        if (line.at("points").get<std::array<int, 4>>() != points) return "the points do not recount";
        if (line.at("totals").get<std::array<int, 4>>() != totals_) return "the totals do not add up";
        inRound_ = false;
        // A round can end on the human's J before its suit is named, so the wait is cleared here.
        awaitingSuit_ = false;
        return {};
    }

    std::string End(const Json& line) {
        if (inRound_ || line.at("match") != matchesEnded + 1) return "a match end out of place";
        // A match ends only once some total passes 500, the same limit that stops further deals.
        if (*std::max_element(totals_.begin(), totals_.end()) <= 500) return "a match ended with no total past 500";
        std::vector<int> ranking = line.at("ranking").get<std::vector<int>>();
        std::vector<int> sorted = ranking;
        std::sort(sorted.begin(), sorted.end());
        if (sorted != std::vector<int>{0, 1, 2, 3}) return "the ranking is not the four seats";
        // The ranking lists the seats from lowest total to highest: totals {120, 510, 300, 80}
        // rank as [3, 0, 2, 1].
        for (std::size_t place = 1; place < 4; ++place)
            if (totals_[ranking[place - 1]] > totals_[ranking[place]]) return "the ranking is not by total";
        ++matchesEnded;
        // Resetting the round lets the next deal open match matchesEnded + 1 at round 1.
        round_ = 0;
        return {};
    }

    std::vector<int> deck_, discard_;
    std::array<std::vector<int>, 4> hands_;
    int top_ = 0;
    int topSuit_ = 0;
    int pending_ = 0;
    bool awaitingSuit_ = false;
    bool inRound_ = false;
    int round_ = 0;
    // Holds the announced refill order until an empty deck uses it.
    std::optional<std::vector<int>> refill_;
    // The round's Dobon as (caller, seat called on).
    std::optional<std::pair<int, int>> dobon_;
    std::set<int> penalized_;
    std::map<int, int> carried_;  // the suit last named on a J this round, by card
    // Running totals per seat, reset at each match's first deal.
    std::array<int, 4> totals_{};
};

// Three configurations that together must cover every kind of trace line; each trace is replayed
// by a fresh replayer, and only the event counts are added to total.
TEST(TraceReplayTest, EveryLineOfSeveralRunsAgreesWithTheRules) {
    struct Config {
        const char* seed;
        const char* matches;
        std::vector<std::string> files;
    };
    // Careless and careful callers, the timid and the bold, and the same opponent at two seats.
    const std::vector<Config> configs{
        {"11", "8", {Bundled("くまごろう"), Bundled("ミケ"), Bundled("ロボ太"), Bundled("ウメばあ")}},
        {"2024", "8", {Bundled("源さん"), Bundled("ペン吉"), Bundled("麗華さま"), Bundled("ロボ太")}},
        {"7", "8", {Bundled("さくら"), Bundled("影丸"), Bundled("影丸"), Bundled("ポン太")}},
    };
    TempFolder out;
    TraceReplayer total;
    for (const Config& config : configs) {
        SCOPED_TRACE(std::string("seed ") + config.seed);
        // The same trace path is used for each configuration, and each run overwrites the last
        // one's trace.
        const std::string trace = (out.path() / "trace").string();
        std::vector<std::string> words{"--matches", config.matches, "--seed", config.seed, "--trace", trace};
        words.insert(words.end(), config.files.begin(), config.files.end());
        const auto run = RunSim(out, words);
        ASSERT_EQ(run.status, 0) << run.err;

        TraceReplayer replay;
        std::istringstream lines(FileText(trace));
        std::string text;
        // Stops at the first line that is not JSON or that breaks a rule, and reports its 1-based
        // number and its text.
        for (int number = 1; std::getline(lines, text); ++number) {
            const auto line = ParseJson(text);
            ASSERT_TRUE(line) << "line " << number << " is no JSON: " << text;
            const std::string error = replay.Apply(*line);
            ASSERT_EQ(error, "") << "line " << number << ": " << text;
        }
        // Every requested match must have reached its end line.
        EXPECT_EQ(replay.matchesEnded, std::stoi(config.matches));
        for (const auto& [ev, count] : replay.seen) total.seen[ev] += count;
    }
    // The runs went through every kind of line.
    for (const char* ev : {"deal", "play", "suit", "draw", "take", "refill", "dobon", "penalty", "score", "end"})
        EXPECT_GT(total.seen[ev], 0) << ev;
}

}  // namespace
}  // namespace pelmora
