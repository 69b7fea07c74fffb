// What the engine shows: TableView draws on the open table (the Qt table window implements it);
// Windows opens and closes the windows (the table, the score sheet, the start-up screen), which the
// game's window flow implements and which hands the Game the table it opens. A recording fake
// implements both for tests, a do-nothing table for the simulator. Each display operation is given
// what it shows, taken from the match record.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "records/records.h"

namespace pelmora {

// The number of the human's card buttons that show a card for a hand of `cardCount` cards: only
// these take clicks.
inline int ShownSlots(int cardCount) { return std::clamp(cardCount, 0, kHandLimit); }

// The texts ScoreRound writes into the score sheet, by seat (3 is the human). The field names follow
// the sheet's labels: Kihon (基本) is base, Gokei (合計) total; records/records.h lists the other
// romanised names.
struct ScoreSheetTexts {
    std::array<std::string, 4> Name;     // lblName
    std::array<std::string, 4> Kihon;    // lblKihon: base points
    std::array<std::string, 4> J;        // lblJ: "×" and the J multiplier
    std::array<std::string, 4> Dobon;    // lbldobon: "×3" for the seat called on
    std::array<std::string, 4> Gokei;    // lblGokei: round points
    std::array<std::string, 4> Line;     // Label1: name, comment and cumulative total

    bool operator==(const ScoreSheetTexts&) const = default;
};

class TableView {
public:
    virtual ~TableView() = default;

    // False for a view that shows no text at all (the headless table): the engine then spares
    // building the texts that only it would show (the speech line, the hand total, the deck count,
    // the score sheet's texts). Everything else, the random values drawn included, goes as before.
    virtual bool WantsTexts() const { return true; }

    // --- The eleven display operations.
    // The human's hand face up in seat 3's slots.
    virtual void ShowPlayerHand(const CardStack& hand) = 0;
    // An opponent's hand face down; seats other than 0..2 show nothing.
    virtual void ShowEnemyHand(int seat, const CardStack& hand) = 0;
    // An opponent's hand face up (rank marks only, bands in suit colour).
    virtual void RevealEnemyHand(int seat, const CardStack& hand) = 0;
    // The card on the table in the table frame.
    virtual void ShowTopCard(const Card& top) = 0;
    // Copies what the top-card display shows into the previous-card display.
    virtual void KeepPreviousTop() = 0;
    // The turn marker of an opponent seat: blue while a draw is pending, else red.
    virtual void ShowTurnMark(int seat, bool drawPending) = 0;
    virtual void HideTurnMark(int seat) = 0;
    virtual void SetSysMsg(std::string_view text) = 0;
    // Enables or disables "カード" and the card buttons of slots 0..handCount-1.
    virtual void EnablePlayer(bool on, int handCount) = 0;
    // A pending draw on the human's turn: enables the human's card buttons of these hand slots
    // (1-based; TwoSlots decides them), none when the list is empty. Disables nothing.
    virtual void EnableTwos(const std::vector<int>& handSlots) = 0;
    // Loads the opponent's face picture into face box `box`; any failure is ignored.
    virtual void ShowFace(int box, const EnemyData& opponent) = 0;

    // --- Named labels and buttons of the table.
    // lblSerifu: its caption, and the same in words for a screen reader (the card by its name);
    // the one-argument form is for a caption that is already words.
    virtual void SetSerifu(std::string_view text, std::string_view spoken) = 0;
    void SetSerifu(std::string_view text) { SetSerifu(text, text); }
    virtual void SetHandTotal(std::string_view text) = 0;              // lblGokei
    virtual void SetDeckCount(std::string_view text) = 0;              // lblNokori
    virtual void SetNames(const std::array<std::string, 3>& opponents,   // lblE1name..lblE3name
                          const std::string& player) = 0;                // lblPlayerName
    virtual void EnableDobon(bool on) = 0;                               // cmdDobon
    virtual void ShowSuitChoice(bool shown) = 0;                         // fraColor
    // The previous-card display shows no card: button-face colour, empty caption.
    virtual void ClearPreviousCard() = 0;
};

// The window flow: opening and closing the game's windows.
class Windows {
public:
    virtual ~Windows() = default;

    // Loads the table window if it is not open; returns it, as the table the Game draws on until
    // it closes the table (CloseTable, CloseTableAndQuit).
    virtual TableView& OpenTable() = 0;
    virtual void ShowTable() = 0;
    virtual void EnableTable(bool on) = 0;
    // Closing a table window during a pause: hidden, its state kept until the save.
    virtual void HideTableForQuit() = 0;
    // The match is saved: the table window closes and the program ends.
    virtual void CloseTableAndQuit() = 0;
    // Saving on a close request failed: the table window (hidden if the request came during a
    // pause) is shown again and the match goes on.
    virtual void ResumeAfterFailedSave() { ShowTable(); }
    // The match has ended: the table window closes (no quit request).
    virtual void CloseTable() = 0;
    virtual void ShowScoreSheet(const ScoreSheetTexts& texts) = 0;
    virtual void CloseScoreSheet() = 0;
    virtual void CloseStartup() = 0;              // a saved match is resumed
    virtual void ShowStartup() = 0;               // back to the start-up screen after a match
};

}  // namespace pelmora
