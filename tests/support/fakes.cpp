/*
 * Implements the engine's test doubles and the helpers that build cards, hands, folders and a
 * wired Game. A test scripts random values and pause actions, drives the game, and then reads what
 * the game left behind. That means the recorded waits, the call lines of the view, its state flags
 * and the counter of random values taken. GameRig's members are built in the order they are
 * declared, so the folder and every double exist before the Game that holds references to them.
 * The table and the seated match are set only afterwards, in the constructor's body.
 */
#include "support/fakes.h"

#include <array>
#include <stdexcept>
#include <unistd.h>

namespace pelmora::testing {

double ScriptedRandom::Next() {
    // Counts every call, including those answered with the fallback, so a test can tell how many
    // values the game drew past its script.
    ++taken;
    if (values_.empty()) return fallback;
    const double v = values_.front();
    values_.pop_front();
    return v;
}

void ScriptedPause::Wait(int milliseconds) {
    waits.push_back(milliseconds);
    if (actions_.empty()) return;
    // The action is moved out and popped before it runs, so an action that waits again or adds
    // actions sees the rest of the queue and not itself; the interval was already recorded, so
    // waits keeps call order.
    auto action = std::move(actions_.front());
    actions_.pop_front();
    action();
}

namespace {
// Cards are read from slot 1 to Size(), each as its SuitMark followed by its RankMark, joined by
// single blanks; an empty hand gives an empty string.
std::string Faces(const CardStack& hand) {
    std::string s;
    for (int k = 1; k <= hand.Size(); ++k) {
        if (k > 1) s += ' ';
        s += hand.Cards(k).SuitMark + hand.Cards(k).RankMark;
    }
    return s;
}
}  // namespace

void RecordingView::ShowPlayerHand(const CardStack& hand) { calls.push_back("ShowPlayerHand " + Faces(hand)); }
void RecordingView::ShowEnemyHand(int seat, const CardStack& hand) {
    // Only the seat and the card count are recorded, never the faces; RevealEnemyHand is the call
    // that records faces.
    calls.push_back("ShowEnemyHand " + std::to_string(seat) + " " + std::to_string(hand.Count));
}
void RecordingView::RevealEnemyHand(int seat, const CardStack& hand) {
    calls.push_back("RevealEnemyHand " + std::to_string(seat) + " " + Faces(hand));
}
void RecordingView::ShowTopCard(const Card& top) { calls.push_back("ShowTopCard " + top.SuitMark + top.RankMark); }
void RecordingView::KeepPreviousTop() { calls.push_back("KeepPreviousTop"); }
void RecordingView::ShowTurnMark(int seat, bool drawPending) {
    // A pending draw is recorded as "blue", anything else as "red", e.g. "ShowTurnMark 2 red".
    calls.push_back("ShowTurnMark " + std::to_string(seat) + (drawPending ? " blue" : " red"));
}
void RecordingView::HideTurnMark(int seat) { calls.push_back("HideTurnMark " + std::to_string(seat)); }
void RecordingView::SetSysMsg(std::string_view text) {
    // The latest text is kept in sysMsg for direct checks, and every text stays in calls for
    // checks of order.
    sysMsg = text;
    calls.push_back("SetSysMsg " + sysMsg);
}
void RecordingView::EnablePlayer(bool on, int handCount) {
    calls.push_back(std::string("EnablePlayer ") + (on ? "true " : "false ") + std::to_string(handCount));
}
void RecordingView::EnableTwos(const std::vector<int>& handSlots) {
    std::string call = "EnableTwos";
    // Slots appear in the order given; an empty list records the bare word "EnableTwos".
    for (const int k : handSlots) call += " " + std::to_string(k);
    calls.push_back(call);
}
void RecordingView::ShowFace(int box, const EnemyData& opponent) {
    calls.push_back("ShowFace " + std::to_string(box) + " " + opponent.FaceFile);
}
void RecordingView::SetSerifu(std::string_view text, std::string_view spoken) {
    serifu = text;
    // The spoken text is kept but left out of the call line, so call lines compare on the shown
    // text alone.
    serifuSpoken = spoken;
    calls.push_back("SetSerifu " + serifu);
}
void RecordingView::SetHandTotal(std::string_view text) {
    handTotal = text;
    calls.push_back("SetHandTotal " + handTotal);
}
void RecordingView::SetDeckCount(std::string_view text) {
    deckCount = text;
    calls.push_back("SetDeckCount " + deckCount);
}
void RecordingView::SetNames(const std::array<std::string, 3>& opponents, const std::string& player) {
    // Opponents of seats 0, 1, 2 then the player, joined by commas: "SetNames Ako,Bun,Chie,Taro"
    // for SeatPlayers.
    calls.push_back("SetNames " + opponents[0] + "," + opponents[1] + "," + opponents[2] + "," + player);
}
void RecordingView::EnableDobon(bool on) {
    dobonEnabled = on;
    calls.push_back(std::string("EnableDobon ") + (on ? "true" : "false"));
}
void RecordingView::ShowSuitChoice(bool shown) {
    suitChoiceShown = shown;
    calls.push_back(std::string("ShowSuitChoice ") + (shown ? "true" : "false"));
}
void RecordingView::ClearPreviousCard() { calls.push_back("ClearPreviousCard"); }
TableView& RecordingView::OpenTable() {
    tableOpen = true;
    calls.push_back("OpenTable");
    // Returns this same object as the TableView, so every drawing call of the game lands in the
    // same calls list.
    return *this;
}
void RecordingView::ShowTable() {
    tableShown = true;
    calls.push_back("ShowTable");
}
void RecordingView::EnableTable(bool on) {
    tableEnabled = on;
    calls.push_back(std::string("EnableTable ") + (on ? "true" : "false"));
}
void RecordingView::HideTableForQuit() {
    // Only tableShown is cleared; tableOpen and quit keep their values, unlike the two close calls
    // below.
    tableShown = false;
    calls.push_back("HideTableForQuit");
}
void RecordingView::CloseTableAndQuit() {
    quit = true;
    tableOpen = tableShown = false;
    calls.push_back("CloseTableAndQuit");
}
void RecordingView::CloseTable() {
    tableOpen = tableShown = false;
    calls.push_back("CloseTable");
}
void RecordingView::ShowScoreSheet(const ScoreSheetTexts& texts) {
    sheet = texts;
    scoreSheetShown = true;
    calls.push_back("ShowScoreSheet");
}
void RecordingView::CloseScoreSheet() {
    scoreSheetShown = false;
    calls.push_back("CloseScoreSheet");
}
void RecordingView::CloseStartup() { calls.push_back("CloseStartup"); }
void RecordingView::ShowStartup() {
    startupShown = true;
    calls.push_back("ShowStartup");
}

// rfind(prefix, 0) == 0 is a starts-with test; scanning from the front gives the first match, so a
// test can order two calls by comparing their indices.
int RecordingView::Find(const std::string& prefix) const {
    for (std::size_t i = 0; i < calls.size(); ++i)
        if (calls[i].rfind(prefix, 0) == 0) return static_cast<int>(i);
    return -1;
}

Card C(const std::string& name) {
    // The card number is the suit's index in "SCHD" times 13 plus the rank: "SA" is 0*13+1 = 1,
    // "H10" is 2*13+10 = 36, "DK" is 3*13+13 = 52.
    static const std::string kSuits = "SCHD";
    const auto suit = kSuits.find(name.at(0));
    const std::string mark = name.substr(1);
    int rank = 0;
    if (mark == "A") rank = 1;
    else if (mark == "J") rank = 11;
    else if (mark == "Q") rank = 12;
    else if (mark == "K") rank = 13;
    else rank = std::stoi(mark);
    // An unknown suit letter or a rank outside 1..13 throws invalid_argument naming the card; an
    // empty name throws from at(), and a rank mark that is no number throws from stoi.
    if (suit == std::string::npos || rank < 1 || rank > 13) throw std::invalid_argument("card " + name);
    return NewCard(static_cast<int>(suit) * 13 + rank);
}

CardStack Pile(std::initializer_list<const char*> names) {
    CardStack pile;
    // Cards are pushed in the order named, so the first name is the first card of the pile.
    for (const char* name : names) PushCard(pile, C(name));
    return pile;
}

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pelmora-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in the buffer itself, which is why the string's own data is
    // passed; on failure the constructor throws, so every TempFolder object has a created folder.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // Owner permissions are added back first so a folder a test made unreadable or unwritable can
    // still be removed; the error_code overloads keep the destructor from throwing, and failures
    // are ignored.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

void SeatPlayers(MatchData& match) {
    static const std::array<const char*, 3> kNames{"Ako", "Bun", "Chie"};
    for (std::size_t seat = 0; seat < 3; ++seat) {
        EnemyData& e = match.Enemies[seat];
        e.Name = kNames[seat];
        const std::string letter(1, static_cast<char>('a' + seat));
        // Each line is the seat's letter and the slot number, e.g. seat 1, slot 3 gives "b3".
        for (std::size_t slot = 0; slot < e.Serifu.size(); ++slot) e.Serifu[slot] = letter + std::to_string(slot);
        e.AimHigh = 0;
        e.Timidity = 0;
        e.Carelessness = 100;
        e.FaceFile = letter + ".bmp";
    }
    match.Player.Name = "Taro";
}

GameRig::GameRig()
    : game(view, dialogs, random, pause, DataFolders(folder.path()), [this] { return now; }) {
    std::filesystem::create_directories(folder.path() / "dobondata");
    std::filesystem::create_directories(folder.path() / "GameData");
    // The data folders exist before the match is loaded, and the table is set before LoadMatch so
    // the load draws on the recording view.
    game.SetTable(&view);
    MatchData seated;
    SeatPlayers(seated);
    game.LoadMatch(seated);
}

}  // namespace pelmora::testing
