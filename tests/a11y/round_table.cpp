// Lays out a program folder for the screen-reader round: an empty enemy folder, and the player
// "たろう" with a saved match whose cards are arranged so that one round, played by the first card
// a screen reader names as playable, tells every kind of event at the table. Loading the player
// from the start-up screen resumes it with the human to move.
//
// usage: a11y_round_table PROGRAM_FOLDER
//
// How the round goes (seats: 0 left, 1 top, 2 right, 3 the human; the opponents never aim high,
// never turn timid and never call Dobon):
//   human   H9 refused on S5, then S8: reversed, the right-hand seat moves next
//   seat 2  S10: seat 1 is skipped
//   seat 0  nothing fits S10: draws
//   human   SJ, and names hearts (the suit of the first card left in the hand)
//   seat 2  H2: a pending draw for seat 1
//   seat 1  no 2: takes the two cards
//   seat 0  HK on the 2: the human's H9 + C3 + DA add up to 13, so the human may call Dobon
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "records/card_stack.h"
#include "records/records.h"
#include "storage/files.h"
#include "support/fakes.h"

using namespace pelmora;
using pelmora::testing::C;
using pelmora::testing::Pile;

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PROGRAM_FOLDER\n", argv[0]);
        return 2;
    }
    const DataFolders folders{std::filesystem::path(argv[1])};
    for (const auto& folder : {folders.Enemy(), folders.Players(), folders.Games(), folders.Pictures()})
        std::filesystem::create_directories(folder);

    MatchData m;
    static const char* const kNames[3] = {"さくら", "ゲンさん", "ミケ"};
    for (std::size_t seat = 0; seat < 3; ++seat) {
        EnemyData& e = m.Enemies[seat];
        e.Name = kNames[seat];
        for (std::size_t slot = 0; slot < e.Serifu.size(); ++slot)
            e.Serifu[slot] = e.Name + "のせりふ" + std::to_string(slot);
        e.Carelessness = 100;
    }
    m.Player.Name = "たろう";
    m.Player.InProgress = kTrue;
    m.Player.Hand = Pile({"H9", "S8", "SJ", "C3", "DA"});
    m.Enemies[0].Hand = Pile({"D7", "C9", "HK", "D8", "C6"});
    m.Enemies[1].Hand = Pile({"D3", "C7", "DQ", "CK", "D6"});
    m.Enemies[2].Hand = Pile({"S10", "H2", "CQ", "D4", "C5"});
    m.Top = C("S5");
    m.Turn = kHumanSeat;
    m.Forward = kTrue;
    // The deck: the cards the round draws first, then the rest of the pack.
    CardStack deck = Pile({"C4", "D9", "C8"});
    std::set<int> used;
    for (const CardStack* pile : {&m.Player.Hand, &m.Enemies[0].Hand, &m.Enemies[1].Hand, &m.Enemies[2].Hand, &deck})
        for (int k = 1; k <= pile->Size(); ++k) used.insert(pile->Cards(k).Number);
    used.insert(m.Top.Number);
    for (int number = 1; number <= 52; ++number)
        if (!used.contains(number)) PushCard(deck, NewCard(number));
    m.Deck = deck;

    if (!WriteGame(folders, m) || !WritePlayer(folders, m.Player)) {
        std::fprintf(stderr, "cannot write the saved match in %s\n", argv[1]);
        return 1;
    }
    return 0;
}
