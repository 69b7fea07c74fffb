// Playing at the table through its buttons: a card that fits and one that does not, a J with its
// suit, Dobon in the pause after an opponent's card, and closing the window during that pause,
// with the real nested-loop pause where timing matters.
#include <QGroupBox>
#include <QLabel>
#include <QTimer>

#include "engine/texts.h"
#include "screens/controls.h"
#include "screens/score_sheet.h"
#include "screens/table_window.h"
#include "screens_rig.h"

using namespace pelmora;
using namespace pelmora::screens;
using namespace pelmora::screens::testing;
using pelmora::testing::C;
using pelmora::testing::Pile;

namespace {

// Nothing in these opponents' hands fits on spades or a 9: each of them draws.
void DealDrawingOpponents(Rig& rig, const CardStack& player) {
    // The match is started, then fixed cards are laid over it: the human's hand, S5 on the table,
    // the three opponents' hands and the deck, in that order.
    rig.StartMatch();
    rig.SetCards(player, C("S5"), Pile({"HK", "DQ"}), Pile({"CK", "DQ"}), Pile({"CQ", "HK"}),
                 Pile({"H6", "H7", "H8", "C6", "C7", "C8"}));
}

// Opponent 0 can only answer S9 with S3; the human then holds 3 points.
void DealDobonChance(Rig& rig) {
    // The human plays S9 on S5; opponent 0 can answer only with S3, since HK fits neither spades
    // nor a 9. The human keeps H2 and CA, 2 + 1 = 3, which matches that S3.
    rig.StartMatch();
    rig.SetCards(Pile({"S9", "H2", "CA"}), C("S5"), Pile({"S3", "HK"}), Pile({"CK", "DQ"}), Pile({"CQ", "HK"}),
                 Pile({"H6", "H7", "H8", "C6", "C7", "C8"}));
}

}  // namespace

class PlayTest : public QObject {
    Q_OBJECT

private slots:
    // S9 fits S5 by suit. Each opponent then draws once, one pause per opponent turn, which is why
    // three waits are recorded; the human's 7 is H3 + C4.
    void aCardThatFitsIsPlayedAndTheOpponentsMove() {
        Rig rig;
        DealDrawingOpponents(rig, Pile({"S9", "H3", "C4"}));
        TableWindow* t = rig.table();
        Click(t->Controls().Command4[0]);
        QCOMPARE(t->Controls().cmdBa->text(), QStringLiteral("S9"));
        QCOMPARE(t->Controls().cmdBab->text(), QStringLiteral("S5"));
        QCOMPARE(t->Controls().Command4[0]->text(), QStringLiteral("H3"));
        // The hand shrank from three cards to two, so its third slot is hidden, while each
        // opponent's third slot now shows the card drawn.
        QVERIFY(!t->Controls().Command4[2]->isVisible());
        QCOMPARE(rig.scriptedPause.waits.size(), std::size_t{3});
        for (const SlotButtons* seat : {&t->Controls().Command1, &t->Controls().Command2, &t->Controls().Command3}) QVERIFY((*seat)[2]->isVisible());
        QCOMPARE(t->Controls().lblSysmsg->text(), QStringLiteral("あなたの番です"));
        QCOMPARE(t->Controls().lblGokei->text(), QStringLiteral("7"));
        // Back at the human's turn: cards and "カード" are on, while "ドボン" is off because no opponent
        // has just played.
        QVERIFY(t->Controls().Command4[0]->isEnabled() && t->Controls().cmdcard->isEnabled() && !t->Controls().cmdDobon->isEnabled());
        for (QWidget* mark : t->Controls().pctTeban) QVERIFY(!mark->isVisible());
    }

    // H3 matches S5 in neither suit nor rank, so nothing moves: the top stays S5, the hand keeps
    // its three cards and no pause is taken.
    void aCardThatDoesNotFitIsRefused() {
        Rig rig;
        DealDrawingOpponents(rig, Pile({"S9", "H3", "C4"}));
        TableWindow* t = rig.table();
        Click(t->Controls().Command4[1]);
        QCOMPARE(t->Controls().lblSysmsg->text(), QStringLiteral("そのカードは出せません"));
        QCOMPARE(t->Controls().cmdBa->text(), QStringLiteral("S5"));
        QCOMPARE(t->Controls().Command4[1]->text(), QStringLiteral("H3"));
        QVERIFY(t->Controls().Command4[2]->isVisible());
        QVERIFY(rig.scriptedPause.waits.empty());
        Click(t->Controls().Command4[0]);  // the human may click again
        QCOMPARE(t->Controls().cmdBa->text(), QStringLiteral("S9"));
    }

    void drawingPassesTheTurn() {
        Rig rig;
        DealDrawingOpponents(rig, Pile({"H3", "C4"}));
        TableWindow* t = rig.table();
        Click(t->Controls().cmdcard);
        // The drawn card is the deck's first, H6, and lands in the new third slot.
        QCOMPARE(t->Controls().Command4[2]->text(), QStringLiteral("H6"));
        QCOMPARE(rig.scriptedPause.waits.size(), std::size_t{3});
        // The deck held six cards; the human drew H6 and opponents 0 and 1 drew H7 and H8, leaving
        // 3 when opponent 2's turn began.
        QCOMPARE(t->Controls().lblNokori->text(), QStringLiteral("3"));  // counted when opponent 2 began
    }

    // Playing the J opens the suit choice and disables the hand and "カード"; no pause has happened
    // yet, since the turn has not passed.
    void aJackAsksForTheSuitAndTheSuitButtonNamesIt() {
        Rig rig;
        DealDrawingOpponents(rig, Pile({"SJ", "H3"}));
        TableWindow* t = rig.table();
        Click(t->Controls().Command4[0]);
        QVERIFY(t->Controls().fraColor->isVisible());
        QCOMPARE(t->Controls().lblSysmsg->text(), QString::fromStdString(LoadText(kTextChooseSuit)));
        QVERIFY(!t->Controls().Command4[0]->isEnabled() && !t->Controls().cmdcard->isEnabled());
        QVERIFY(rig.scriptedPause.waits.empty());

        // Hearts named: nothing of the opponents fits.
        rig.Set([](MatchData& m) {
            m.Enemies[0].Hand = Pile({"D9", "CQ"});
            m.Enemies[2].Hand = Pile({"CQ", "DK"});
        });
        // The button's index is the suit's number: the top card still reads SJ, but its Suit
        // becomes 2 and the table's colour mark takes that suit's colour.
        Click(t->Controls().cmdColor[2]);
        QVERIFY(!t->Controls().fraColor->isVisible());
        QCOMPARE(t->Controls().cmdBa->text(), QStringLiteral("SJ"));
        QCOMPARE(ColorValue(t->Controls().pctBa), SuitColorOf(2));
        QCOMPARE(rig.game.Match().Top.Suit, std::int16_t{2});
        QCOMPARE(rig.scriptedPause.waits.size(), std::size_t{3});
        QCOMPARE(t->Controls().lblSysmsg->text(), QStringLiteral("あなたの番です"));
    }

    // The hook runs in the first pause, right after opponent 0 plays S3; the Dobon there ends the
    // round, so only that one pause is recorded.
    void dobonInThePauseAfterAnOpponentsCardIsScored() {
        Rig rig;
        DealDobonChance(rig);
        TableWindow* t = rig.table();
        bool enabledInPause = false;
        rig.scriptedPause.Then([&] {
            enabledInPause = t->Controls().cmdDobon->isEnabled();
            Click(t->Controls().cmdDobon);
        });
        Click(t->Controls().Command4[0]);
        QVERIFY(enabledInPause);
        QCOMPARE(rig.dialogs.Texts(), std::vector<std::string>{"TaroがAkoにドボン上がり！"});
        QCOMPARE(rig.scriptedPause.waits.size(), std::size_t{1});
        ScoreSheet* sheet = rig.screens.Sheet();
        QVERIFY(sheet && sheet->isVisible());
        // The score sheet is up and the table is disabled behind it.
        QVERIFY(!t->isEnabled());
        QCOMPARE(sheet->lbldobon[0]->text(), QStringLiteral("×3"));
        QCOMPARE(sheet->lbldobon[3]->text(), QString());
        QCOMPARE(sheet->lblKihon[3]->text(), QStringLiteral("0"));
        // The ×3 of the human's 3 points shows as 30 on one row and -30 on the other; the other
        // row's basic score is 0.
        QCOMPARE(sheet->lblGokei[0]->text(), QStringLiteral("30"));
        QCOMPARE(sheet->lblGokei[3]->text(), QStringLiteral("-30"));
        QCOMPARE(t->Controls().Command1[0]->text(), QStringLiteral("K"));  // the opponents' cards face up
    }

    void closingDuringThePauseSavesAfterTheOpponentsTurn() {
        // A real nested event loop: with a 200 ms interval, the 50 ms timer fires while the first
        // opponent's pause is still waiting.
        Rig rig(Rig::PauseKind::EventLoop);
        DealDrawingOpponents(rig, Pile({"S9", "H3", "C4"}));
        TableWindow* t = rig.table();
        rig.game.SetTurnInterval(200);
        bool closedDuringPause = false;
        QTimer::singleShot(50, t, [&] {
            closedDuringPause = rig.turnPause.Waiting();
            t->close();  // the close box
        });
        Click(t->Controls().Command4[0]);

        QVERIFY(closedDuringPause);
        // Closing asks to quit, but the save waits for the opponent's turn to finish: the saved
        // turn is 1, with opponent 0 at three cards after its draw and opponent 1 still at two.
        QCOMPARE(rig.quits, 1);
        QVERIFY(!t->isVisible());
        const Result<MatchData> read = ReadGame(rig.folders, "Taro");
        QVERIFY(read.ok());
        const MatchData& saved = *read;
        QCOMPARE(saved.Turn, std::int16_t{1});  // opponent 0's turn was completed
        QCOMPARE(saved.Enemies[0].Hand.Count, std::int16_t{3});
        QCOMPARE(saved.Enemies[1].Hand.Count, std::int16_t{2});
        QCOMPARE(ReadPlayer(rig.folders, "Taro")->InProgress, kTrue);
    }

    // Dobon and close happen in the same pause, so the round is already over when the window
    // closes; no quit happens yet, and the table stays hidden.
    void closedAfterADobonTheTableStaysHiddenUntilTheNextRoundIsDealt() {
        Rig rig;
        DealDobonChance(rig);
        TableWindow* t = rig.table();
        rig.scriptedPause.Then([&] {
            Click(t->Controls().cmdDobon);
            t->close();
        });
        Click(t->Controls().Command4[0]);
        QVERIFY(!t->isVisible());
        QVERIFY(rig.screens.Sheet() && rig.screens.Sheet()->isVisible());
        QCOMPARE(rig.quits, 0);
        // Nothing before the next deal shows the closed window again.
        rig.screens.EnableTable(true);
        rig.screens.EnableTable(false);
        QVERIFY(!t->isVisible());

        // The sheet's first button leads on; once Command5 is enabled, it deals the next round and
        // shows the table.
        Click(rig.screens.Sheet()->Command1);
        QTRY_VERIFY(rig.screens.Sheet()->Command5->isEnabled());
        Click(rig.screens.Sheet()->Command5);
        QVERIFY(t->isVisible());  // play goes on: the round ended in that pause
        QVERIFY(rig.game.QuitRequested());
        // The human moves on the new deal as it lies (loading other cards would drop the request).
        Click(t->Controls().cmdcard);
        // The pending quit request is served at the first check of the new round, triggered by the
        // human's draw, and the game file is written.
        QCOMPARE(rig.quits, 1);  // saved at the first check of the new round
        QVERIFY(std::filesystem::exists(rig.folders.Games() / "Taro"));
    }

    void quittingTheApplicationDuringAPauseSavesTheMatch() {
        Rig rig(Rig::PauseKind::EventLoop);
        DealDrawingOpponents(rig, Pile({"S9", "H3", "C4"}));
        TableWindow* t = rig.table();
        // The 5000 ms interval keeps the first pause waiting well past the 50 ms timer; the click
        // is queued so that it starts inside the event loop run below.
        rig.game.SetTurnInterval(5000);
        int pausesStarted = 0;
        QTimer::singleShot(0, t, [&] { Click(t->Controls().Command4[0]); });
        QTimer::singleShot(50, t, [&] {
            pausesStarted = rig.turnPause.Waiting() ? 1 : 0;
            // Exiting the application's loop while the pause waits must still save the match: one
            // quit and the game file.
            QCoreApplication::exit(0);
        });
        QCoreApplication::exec();
        QCOMPARE(pausesStarted, 1);
        QCOMPARE(rig.quits, 1);
        QVERIFY(std::filesystem::exists(rig.folders.Games() / "Taro"));
    }
};

PELMORA_SCREENS_TEST_MAIN(PlayTest)
#include "play_test.moc"
