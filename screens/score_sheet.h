// The score sheet (Frmtensuu) that comes up at the end of every round: first the round's points of
// the four seats in a table; "通算" scrolls that table up and out of sight, uncovering one line per
// seat with the cumulative total and the "閉じる" button that leads on. A fresh sheet is made for
// every round.
#pragma once

#include <array>
#include <functional>

#include <QWidget>

#include "engine/table_view.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QTimer;

namespace pelmora::screens {

class PictureBox;

class ScoreSheet final : public QWidget {
public:
    // onClose runs when "閉じる" is pressed.
    explicit ScoreSheet(std::function<void()> onClose);

    void Fill(const ScoreSheetTexts& texts);

    // One step of the scroll, run by each tick of Timer1.
    void ScrollStep();
    // The top of fraKonkai in twips, as the scroll has moved it.
    int KonkaiTop() const { return konkaiTop_; }

    QGroupBox* fraTensuu = nullptr;
    QGroupBox* fraKonkai = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    std::array<QLabel*, 4> lblName{}, lblKihon{}, lblJ{}, lbldobon{}, lblGokei{};
    PictureBox* Picture1 = nullptr;
    QPushButton* Command1 = nullptr;
    PictureBox* Picture11 = nullptr;
    QPushButton* Command5 = nullptr;
    std::array<QLabel*, 4> Label1{};
    QTimer* Timer1 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    // Drops the presses a held key repeats on the two buttons: a held key acts once.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Whether the round table has slid off the part of "閉じる" that the sheet lets show.
    bool CloseUncovered() const;
    // Leaves the totals the round table still covers out of what a screen reader reads.
    void LeaveCoveredOut();

    std::function<void()> onClose_;
    int konkaiTop_ = 15;
    bool closingByProgram_ = false;

public:
    // The program unloads the sheet.
    void CloseByProgram();
};

}  // namespace pelmora::screens
