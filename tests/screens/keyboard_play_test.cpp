// Playing at the table with the keyboard alone: the focus at the start of the human's turn, the
// arrow keys between the hand's cards, Space and Return, the digit keys for the slots, the keys of
// "カード" and "ドボン", the suit choice after a J, and F1 for the rules. Every key goes through the
// same human operations as a click, so the tests check what the game did.
#include <QGroupBox>
#include <QLabel>
#include <QTextBrowser>

#include "screens/score_sheet.h"
#include "screens/startup_window.h"
#include "screens/table_window.h"
#include "screens/rules_window.h"
#include "screens_rig.h"

using namespace pelmora;
using namespace pelmora::screens;
using namespace pelmora::screens::testing;
using pelmora::testing::C;
using pelmora::testing::Pile;

class KeyboardPlayTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<Rig> rig;

    TableWindow* Table() const { return rig->table(); }
    QWidget* Focus() const { return QApplication::focusWidget(); }

    // The human holds `hand` on S5; the opponents hold hearts and diamonds that fit neither S5 nor
    // anything the human plays here, and draw from a deck of the same.
    void Deal(const CardStack& hand) {
        rig->SetCards(hand, C("S5"), Pile({"H3", "D4"}), Pile({"H6", "D7"}), Pile({"HQ", "DK"}),
                      Pile({"H2", "D3", "H4", "D6", "H7", "D8", "HK", "DQ"}));
    }

    void Activate() {
        Table()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Table()));
    }

    // Holds the hand's card names, slot by slot.
    std::vector<std::string> HandNames() const {
        std::vector<std::string> names;
        const CardStack& hand = rig->game.Match().Player.Hand;
        for (int k = 1; k <= hand.Size(); ++k) names.push_back(hand.Cards(k).SuitMark + hand.Cards(k).RankMark);
        return names;
    }

private slots:
    void init() {
        rig = std::make_unique<Rig>();
        rig->StartMatch();
        Activate();
    }
    void cleanup() { rig.reset(); }

    void newRoundFocusesTheFirstCard() {
        QCOMPARE(Focus(), static_cast<QWidget*>(Table()->Controls().Command4[0]));
    }

    // A pending draw with 2s in the hand: only the 2s are enabled, and the focus is on the first of
    // them, never on a disabled card.
    void pendingDrawFocusesTheFirstTwo() {
        Deal(Pile({"S9", "HK", "C2", "D2"}));
        rig->Set([](MatchData& m) { m.PendingDraw = 2; });
        rig->game.RunTurns();
        QCOMPARE(rig->dialogs.Texts().back(), std::string("2を出してください。"));
        QCOMPARE(Focus(), static_cast<QWidget*>(Table()->Controls().Command4[2]));
        QTest::keyClick(Focus(), Qt::Key_Right);
        QCOMPARE(Focus(), static_cast<QWidget*>(Table()->Controls().Command4[3]));
        QTest::keyClick(Focus(), Qt::Key_Right);  // round to the first enabled card: the first 2
        QCOMPARE(Focus(), static_cast<QWidget*>(Table()->Controls().Command4[2]));
        QTest::keyClick(Focus(), Qt::Key_1);  // a disabled slot takes no key
        QCOMPARE(rig->game.Match().Player.Hand.Size(), 4);
    }

    void arrowsWalkTheHandAndSpacePlays_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
    }
    void arrowsWalkTheHandAndSpacePlays() {
        QFETCH(int, key);
        Deal(Pile({"HK", "S9", "C8"}));
        QCOMPARE(Focus(), static_cast<QWidget*>(Table()->Controls().Command4[0]));
        QTest::keyClick(Focus(), Qt::Key_Left);  // from the first card round to the last
        QCOMPARE(Focus(), static_cast<QWidget*>(Table()->Controls().Command4[2]));
        QTest::keyClick(Focus(), Qt::Key_Right);
        QTest::keyClick(Focus(), Qt::Key_Right);
        QCOMPARE(Focus(), static_cast<QWidget*>(Table()->Controls().Command4[1]));
        // A card that does not fit is refused as a click would be; the focus stays.
        QTest::keyClick(Focus(), Qt::Key_Left);
        QTest::keyClick(Focus(), static_cast<Qt::Key>(key));
        QCOMPARE(Table()->Controls().lblSysmsg->text(), QStringLiteral("そのカードは出せません"));
        QCOMPARE(Focus(), static_cast<QWidget*>(Table()->Controls().Command4[0]));
        QTest::keyClick(Focus(), Qt::Key_Right);
        QTest::keyClick(Focus(), static_cast<Qt::Key>(key));
        // S9 was played; the opponents drew, and the human's next turn starts on the first card.
        QCOMPARE(rig->game.Match().Top.RankMark, std::string("9"));
        QCOMPARE(HandNames(), (std::vector<std::string>{"HK", "C8"}));
        QCOMPARE(rig->game.Match().Turn, std::int16_t{kHumanSeat});
        QCOMPARE(Focus(), static_cast<QWidget*>(Table()->Controls().Command4[0]));
    }

    void digitsPlayTheirSlots_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("slot");  // 0 for a key that plays nothing
        QTest::newRow("1 plays slot 1") << int(Qt::Key_1) << 1;
        QTest::newRow("9 plays slot 9") << int(Qt::Key_9) << 9;
        QTest::newRow("0 plays slot 10") << int(Qt::Key_0) << 10;
    }
    void digitsPlayTheirSlots() {
        QFETCH(int, key);
        QFETCH(int, slot);
        CardStack hand = Pile({"HK", "DK", "HQ", "DQ", "H7", "D7", "H6", "D6", "H4", "D4", "H3"});
        hand.Cards(slot) = C("S9");
        Deal(hand);
        QTest::keyClick(Table(), static_cast<Qt::Key>(key));
        QCOMPARE(rig->game.Match().Top.RankMark, std::string("9"));
        QCOMPARE(rig->game.Match().Player.Hand.Size(), 10);
    }

    void digitsOfRefusedAndEmptySlots() {
        Deal(Pile({"HK", "S9"}));
        QTest::keyClick(Table(), Qt::Key_1);
        QCOMPARE(Table()->Controls().lblSysmsg->text(), QStringLiteral("そのカードは出せません"));
        QTest::keyClick(Table(), Qt::Key_5);  // no card in slot 5
        QTest::keyClick(Table(), Qt::Key_0);
        QCOMPARE(rig->game.Match().Player.Hand.Size(), 2);
        QCOMPARE(rig->game.Match().Top.RankMark, std::string("5"));
    }

    void altCDraws() {
        Deal(Pile({"HK", "DK"}));
        rig->Set([](MatchData& m) { m.Deck = Pile({"C9", "H3", "D4", "H6"}); });
        QTest::keyClick(Table(), Qt::Key_C, Qt::AltModifier);
        QCOMPARE(HandNames(), (std::vector<std::string>{"HK", "DK", "C9"}));
        QCOMPARE(rig->game.Match().Turn, std::int16_t{kHumanSeat});
        // The captions stay as they were.
        QCOMPARE(Table()->Controls().cmdcard->text(), QStringLiteral("カード"));
        QCOMPARE(Table()->Controls().cmdDobon->text(), QStringLiteral("ドボン"));
    }

    // Alt+D calls Dobon in the pause after an opponent's play, as "ドボン" would; while the button
    // is disabled the key does nothing.
    void altDCallsDobonOnlyWhileTheButtonIsOn() {
        Deal(Pile({"H3"}));
        rig->Set([](MatchData& m) { m.Deck = Pile({"D4", "H6", "D8", "HK"}); });  // the card drawn below makes 3 + 4
        QTest::keyClick(Table(), Qt::Key_D, Qt::AltModifier);
        QVERIFY(rig->dialogs.messages.empty());
        QVERIFY(Table()->Controls().lblSysmsg->text() != QStringLiteral("ドボンできません"));
        // The human draws D4; opponent 0 plays S7 on S5; the human's 3 + 4 add up to 7.
        rig->Set([](MatchData& m) { m.Enemies[0].Hand = Pile({"S7", "HK"}); });
        rig->scriptedPause.Then([this] { QTest::keyClick(Table(), Qt::Key_D, Qt::AltModifier); });
        QTest::keyClick(Table(), Qt::Key_C, Qt::AltModifier);  // draws and passes
        QVERIFY(rig->screens.Sheet());
        QCOMPARE(rig->dialogs.Texts().front(), std::string("TaroがAkoにドボン上がり！"));
    }

    // A held key acts once. The keyboard repeats the press while the key is held; no repeat plays a
    // card, draws, names a suit or presses a button, even after the first press has passed the turn
    // round and the focus has come back to a card that would take the key.
    void aHeldKeyActsOnce_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QStringList>("before");  // the hand on S5; its first card has the focus
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<bool>("suitChoice");  // the suit buttons are up afterwards
        const QStringList nines{"S9", "S8", "S7"};
        const QStringList jack{"SJ", "S9", "S8"};
        QTest::newRow("Return on a card") << int(Qt::Key_Return) << 0 << nines << QStringList{"S8", "S7"} << false;
        QTest::newRow("Enter on a card") << int(Qt::Key_Enter) << 0 << nines << QStringList{"S8", "S7"} << false;
        QTest::newRow("Space on a card") << int(Qt::Key_Space) << 0 << nines << QStringList{"S8", "S7"} << false;
        QTest::newRow("1 for slot 1") << int(Qt::Key_1) << 0 << nines << QStringList{"S8", "S7"} << false;
        QTest::newRow("Alt+C") << int(Qt::Key_C) << int(Qt::AltModifier) << QStringList{"HK", "DK"}
                               << QStringList{"HK", "DK", "C9"} << false;
        QTest::newRow("Return on a J, then on a suit button") << int(Qt::Key_Return) << 0 << jack
                                                              << QStringList{"S9", "S8"} << true;
        QTest::newRow("1 for a J, then for a suit") << int(Qt::Key_1) << 0 << jack << QStringList{"S9", "S8"} << true;
    }
    void aHeldKeyActsOnce() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(bool, suitChoice);
        CardStack hand;
        for (const QString& card : before) PushCard(hand, C(card.toStdString()));
        Deal(hand);
        MatchData m = rig->game.Match();
        m.Deck = Pile({"C9", "H3", "D4", "H6", "D8", "HK", "DQ", "H2", "D3", "H4"});
        rig->game.LoadMatch(m);
        QCOMPARE(Focus(), static_cast<QWidget*>(Table()->Controls().Command4[0]));
        HoldKey(static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers), 4);
        std::vector<std::string> expected;
        for (const QString& card : after) expected.push_back(card.toStdString());
        QCOMPARE(HandNames(), expected);
        QCOMPARE(Table()->Controls().fraColor->isVisible(), suitChoice);
        QCOMPARE(rig->game.Match().Turn, std::int16_t{kHumanSeat});
    }

    void suitChoiceTakesArrowsSpaceAndDigits_data() {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("suit");
        QTest::newRow("Space on the first") << QList<int>{Qt::Key_Space} << 0;
        QTest::newRow("right, right, Space") << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Space} << 2;
        QTest::newRow("left goes round") << QList<int>{Qt::Key_Left, Qt::Key_Return} << 3;
        QTest::newRow("2") << QList<int>{Qt::Key_2} << 1;
        QTest::newRow("4") << QList<int>{Qt::Key_4} << 3;
    }
    void suitChoiceTakesArrowsSpaceAndDigits() {
        QFETCH(QList<int>, keys);
        QFETCH(int, suit);
        Deal(Pile({"SJ", "HK"}));
        QTest::keyClick(Focus(), Qt::Key_Space);
        QVERIFY(Table()->Controls().fraColor->isVisible());
        QCOMPARE(Focus(), static_cast<QWidget*>(Table()->Controls().cmdColor[0]));
        for (int key : keys) QTest::keyClick(Focus() ? Focus() : Table(), static_cast<Qt::Key>(key));
        QVERIFY(!Table()->Controls().fraColor->isVisible());
        QCOMPARE(rig->game.Match().Top.Suit, std::int16_t(suit));
        QCOMPARE(Focus(), static_cast<QWidget*>(Table()->Controls().Command4[0]));
    }

    // Keys 5..9 and 0 name no suit; while the suit is open the cards take no digit either.
    void suitChoiceIgnoresOtherDigits() {
        Deal(Pile({"SJ", "HK", "S3"}));
        QTest::keyClick(Focus(), Qt::Key_Space);
        for (Qt::Key key : {Qt::Key_5, Qt::Key_0, Qt::Key_9}) QTest::keyClick(Table(), key);
        QVERIFY(Table()->Controls().fraColor->isVisible());
        QCOMPARE(rig->game.Match().Player.Hand.Size(), 2);
    }

    // During the opponents' turns no card, no "カード" and no hidden suit button holds the focus.
    // During the opponents' turns the hand and "カード" are disabled: whatever holds the focus then,
    // no key plays a card or draws one (a draw would show in the hand).
    void keysDuringTheOpponentsTurnsPlayNothing() {
        Deal(Pile({"S9", "HK"}));
        QWidget* focusDuring = nullptr;
        std::vector<std::string> handDuring;
        rig->scriptedPause.Then([&] {
            focusDuring = Focus();
            QWidget* target = focusDuring ? focusDuring : Table();
            for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_1, Qt::Key_Left})
                QTest::keyClick(target, key);
            QTest::keyClick(Table(), Qt::Key_C, Qt::AltModifier);
            handDuring = HandNames();
        });
        QTest::keyClick(Focus(), Qt::Key_Space);  // plays S9; the first opponent's pause follows
        QVERIFY(focusDuring == nullptr || (focusDuring->isVisible() && focusDuring->isEnabled()));
        QCOMPARE(handDuring, (std::vector<std::string>{"HK"}));
    }

    void f1OpensTheRulesFromEveryWindow() {
        QTest::keyClick(Table(), Qt::Key_F1);
        RulesWindow* rules = rig->screens.Rules();
        QVERIFY(rules && rules->isVisible());
        QCOMPARE(rules->windowTitle(), QStringLiteral("遊び方"));
        QVERIFY(rules->text->toPlainText().contains(QStringLiteral("ドボン")));
        rules->close();
        QVERIFY(!rules->isVisible());

        // The score sheet, while the table is disabled.
        Deal(Pile({"S9"}));
        QTest::keyClick(Focus(), Qt::Key_Space);
        ScoreSheet* sheet = rig->screens.Sheet();
        QVERIFY(sheet);
        QTest::keyClick(sheet, Qt::Key_F1);
        QVERIFY(rig->screens.Rules()->isVisible());
        rig->screens.Rules()->close();

        rig->screens.ShowStartup();
        rig->screens.Startup()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(rig->screens.Startup()));
        QTest::keyClick(rig->screens.Startup(), Qt::Key_F1);
        QVERIFY(rig->screens.Rules()->isVisible());
        QTest::keyClick(rig->screens.Rules(), Qt::Key_Escape);  // closes with Escape
        QVERIFY(!rig->screens.Rules()->isVisible());
        // The keys go back to the window F1 was pressed in.
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(rig->screens.Startup()));
    }
};

PELMORA_SCREENS_TEST_MAIN(KeyboardPlayTest)
#include "keyboard_play_test.moc"
