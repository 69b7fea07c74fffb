// The table window: where its controls lie, what the display operations draw, the colours it paints,
// its speed menu, the quit question and the about panel.
#include <fstream>

#include <QAction>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QRegion>
#include <QTimer>

#include "screens/about_panel.h"
#include "screens/controls.h"
#include "screens/table_window.h"
#include "screens_rig.h"

using namespace pelmora;
using namespace pelmora::screens;
using namespace pelmora::screens::testing;
using pelmora::testing::C;
using pelmora::testing::Pile;

class TableWindowTest : public QObject {
    Q_OBJECT

private:
    // Each test gets a fresh rig from init and loses it in cleanup, so no window, dialog answer or
    // saved file carries over from one test to the next.
    std::unique_ptr<Rig> rig;

private slots:
    void init() {
        rig = std::make_unique<Rig>();
        // Starting a match deals the round and shows the table, which is the state every test
        // below begins from.
        rig->StartMatch();
    }
    void cleanup() { rig.reset(); }

    // Each row names a control by its object name, with the array index inside the parentheses,
    // and gives the rectangle the layout assigns it in twips; the "+ 255 * n" and "+ 540 * n"
    // terms spell out the slot pitch used in those rows.
    void controlsLieWhereTheLayoutPutsThem_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("twips");
        QTest::newRow("seat 0 slot 0 button") << "Command1(0)" << QRect(30, 1200, 350, 270);
        QTest::newRow("seat 0 slot 0 band is taller") << "Picture1(0)" << QRect(375, 1200, 280, 300);
        QTest::newRow("seat 0 slot 13 band") << "Picture1(13)" << QRect(1020, 1200 + 255 * 3, 280, 270);
        QTest::newRow("seat 1 slot 9 button") << "Command2(9)" << QRect(1635 + 255 * 9, 390, 275, 240);
        QTest::newRow("seat 1 slot 10 band") << "Picture2(10)" << QRect(1605, 1155, 275, 255);
        QTest::newRow("seat 2 slot 5 button") << "Command3(5)" << QRect(5280, 1215 + 255 * 5, 350, 270);
        QTest::newRow("seat 2 slot 15 band") << "Picture3(15)" << QRect(4365, 1200 + 255 * 5, 280, 300);
        QTest::newRow("seat 3 slot 0 button") << "Command4(0)" << QRect(165, 4155, 550, 240);
        QTest::newRow("seat 3 slot 19 band") << "Picture4(19)" << QRect(150 + 540 * 9, 4920, 550, 255);
        QTest::newRow("face 1") << "PctFace(1)" << QRect(2520, 1440, 600, 600);
        QTest::newRow("turn marker 2") << "pctTeban(2)" << QRect(390, 375, 150, 150);
        QTest::newRow("table frame") << "Frame1" << QRect(1425, 2055, 1350, 1395);
        QTest::newRow("top card band") << "pctBa" << QRect(150, 660, 660, 600);
        QTest::newRow("top card face") << "cmdBa" << QRect(330, 1035, 450, 225);
        QTest::newRow("previous card face") << "cmdBab" << QRect(240, 300, 375, 285);
        QTest::newRow("suit frame") << "fraColor" << QRect(2820, 2715, 1440, 765);
        QTest::newRow("diamond button") << "cmdColor(3)" << QRect(1065, 285, 270, 375);
        QTest::newRow("draw button") << "cmdcard" << QRect(-15, -15, 660, 270);
        QTest::newRow("Dobon frame") << "Picture8" << QRect(2100, 3645, 690, 300);
        QTest::newRow("speech") << "lblSerifu" << QRect(2865, 2715, 1425, 705);
        QTest::newRow("system message") << "lblSysmsg" << QRect(2865, 2160, 1365, 495);
        QTest::newRow("player name") << "lblPlayerName" << QRect(135, 5190, 2160, 210);
        QTest::newRow("deck count") << "lblNokori" << QRect(5010, 5220, 585, 240);
    }
    void controlsLieWhereTheLayoutPutsThem() {
        QFETCH(QString, name);
        QFETCH(QRect, twips);
        // Controls are looked up by object name, so renaming one in the window breaks its row here
        // before the comparison even runs.
        auto* control = rig->table()->findChild<QWidget*>(name);
        QVERIFY2(control, qPrintable(name));
        // Both sides go through the twips conversion, so this checks the layout and not the
        // rounding; the next test covers the rounding.
        QCOMPARE(PlaceOf(control), TwipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
    }

    // The places above in pixels as written out by hand, so a fault of the conversion shows too.
    void controlsLieAtTheirPixels_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("pixels");
        // The window's client area is 5715 twips across and 381 pixels wide, so one pixel is 15
        // twips; 165/15 = 11, 4155/15 = 277, 240/15 = 16, and 550/15 = 36.67 rounds to 37.
        QTest::newRow("seat 3 slot 0 button") << "Command4(0)" << QRect(11, 277, 37, 16);  // 165, 4155, 550 x 240
        QTest::newRow("Dobon frame") << "Picture8" << QRect(140, 243, 46, 20);            // 2100, 3645, 690 x 300
        // Negative places convert as well: -15 twips becomes -1 pixel, which puts the draw button
        // one pixel past the top-left edge of its parent.
        QTest::newRow("draw button") << "cmdcard" << QRect(-1, -1, 44, 18);               // -15, -15, 660 x 270
    }
    void controlsLieAtTheirPixels() {
        QFETCH(QString, name);
        QFETCH(QRect, pixels);
        auto* control = rig->table()->findChild<QWidget*>(name);
        QVERIFY2(control, qPrintable(name));
        QCOMPARE(PlaceOf(control), pixels);
    }

    void windowHasTheClientAreaAndFrontToBackOrderOfTheLayout() {
        TableWindow* t = rig->table();
        QCOMPARE(t->Controls().client->size(), QSize(381, 367));  // 5715 x 5505 twips
        QCOMPARE(t->windowTitle(), QStringLiteral("Pelmora"));
        // The window has no minimize or maximize box, and equal minimum and maximum sizes mean it
        // cannot be resized.
        QVERIFY(!(t->windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(t->windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(t->minimumSize(), t->maximumSize());
        // Later children lie in front: cmdBa over pctBa over pctBaB, the suit frame over the speech.
        const QObjectList frame = t->Controls().Frame1->children();
        QVERIFY(frame.indexOf(t->Controls().cmdBa) > frame.indexOf(t->Controls().pctBa));
        QVERIFY(frame.indexOf(t->Controls().pctBa) > frame.indexOf(t->Controls().pctBaB));
        const QObjectList client = t->Controls().client->children();
        QVERIFY(client.indexOf(t->Controls().fraColor) > client.indexOf(t->Controls().lblSerifu));
        // The suit frame covers the speech label but for a strip at its right edge.
        const QRect uncovered = QRegion(t->Controls().lblSerifu->geometry()).subtracted(t->Controls().fraColor->geometry()).boundingRect();
        // The speech label spans x 2865 to 4290 and y 2715 to 3420; the suit frame spans x 2820 to
        // 4260 and y 2715 to 3480. Only x 4260 to 4290 stays uncovered, 30 twips wide over the
        // label's full 705-twip height.
        QCOMPARE(uncovered, QRect(Px(4260), Px(2715), Px(30), Px(705)));
        QVERIFY(t->Controls().lblPlayerName->font().italic());
        QCOMPARE(t->Controls().lblPlayerName->font().pointSize(), 9);
    }

    void dealtRoundShowsFiveCardsPerSeatAndAnEmptyPreviousCard() {
        TableWindow* t = rig->table();
        QVERIFY(t->isVisible());
        for (int seat = 0; seat < 4; ++seat) {
            for (int s = 0; s < kSlots; ++s) {
                // A dealt hand holds five cards, so in every seat only slots 0 to 4 of the kSlots
                // buttons and bands are visible.
                QCOMPARE(t->Buttons(seat)[static_cast<std::size_t>(s)]->isVisible(), s < 5);
                QCOMPARE(t->Bands(seat)[static_cast<std::size_t>(s)]->isVisible(), s < 5);
            }
        }
        // An opponent's card is shown face down, as "?" on a white button.
        QCOMPARE(t->Controls().Command2[4]->text(), QStringLiteral("?"));
        QCOMPARE(ColorValue(t->Controls().Command2[4]), 0x00FFFFFF);
        QCOMPARE(t->Controls().cmdBab->text(), QString());
        // An empty previous-card band is painted in the system button face colour, not a card
        // colour.
        QCOMPARE(ColorValue(t->Controls().pctBaB), kButtonFaceColor);
        QCOMPARE(t->Controls().lblNokori->text(), QStringLiteral("31"));
        QCOMPARE(t->Controls().lblSysmsg->text(), QStringLiteral("あなたの番です。"));
        QVERIFY(!t->Controls().cmdDobon->isEnabled());
        QVERIFY(t->Controls().cmdcard->isEnabled());
        QVERIFY(!t->Controls().fraColor->isVisible());
        for (QWidget* mark : t->Controls().pctTeban) QVERIFY(!mark->isVisible());
    }

    void handsAreDrawnFromSlotZeroAndGapsClose() {
        TableWindow* t = rig->table();
        // The hand fills slots from 0 in the order of the pile; the button takes the card's face
        // colour and the band beside it takes the suit colour.
        t->ShowPlayerHand(Pile({"S10", "HA", "DK"}));
        QCOMPARE(t->Controls().Command4[0]->text(), QStringLiteral("S10"));
        QCOMPARE(t->Controls().Command4[1]->text(), QStringLiteral("HA"));
        QCOMPARE(ColorValue(t->Controls().Command4[1]), C("HA").FaceColor);
        QCOMPARE(ColorValue(t->Controls().Picture4[2]), C("DK").SuitColor);
        // Removing HA shifts DK down to slot 1 and hides slot 2, so no gap is left where a card
        // was.
        t->ShowPlayerHand(Pile({"S10", "DK"}));
        QCOMPARE(t->Controls().Command4[1]->text(), QStringLiteral("DK"));
        QVERIFY(!t->Controls().Command4[2]->isVisible());
        QVERIFY(!t->Controls().Picture4[2]->isVisible());

        CardStack twenty;
        // Twenty cards fill every slot; the thirteenth card, at index 12, is NewCard(13).
        for (int i = 1; i <= kSlots; ++i) PushCard(twenty, NewCard(i));
        t->RevealEnemyHand(2, twenty);
        QVERIFY(t->Controls().Command3[19]->isVisible());
        // A revealed opponent card is labelled by rank alone, without the suit letter a player
        // card carries.
        QCOMPARE(t->Controls().Command3[12]->text(), QStringLiteral("K"));  // the rank alone
        QCOMPARE(ColorValue(t->Controls().Picture3[12]), NewCard(13).SuitColor);
        // Showing an empty stack hides all of that seat's buttons.
        t->ShowEnemyHand(2, CardStack{});
        for (QPushButton* b : t->Controls().Command3) QVERIFY(!b->isVisible());
        // No seat but 0..2 is drawn by the opponents' operations.
        t->ShowEnemyHand(3, twenty);
        QVERIFY(!t->Controls().Command4[5]->isVisible());
    }

    void enablingTouchesOnlyTheShownSlotsAndTheTwos() {
        TableWindow* t = rig->table();
        t->ShowPlayerHand(Pile({"S2", "H9", "D2"}));
        // Disabling the player turns off the draw button and the first three slots, the ones
        // holding cards.
        t->EnablePlayer(false, 3);
        QVERIFY(!t->Controls().cmdcard->isEnabled());
        QVERIFY(!t->Controls().Command4[0]->isEnabled());
        QVERIFY(t->Controls().Command4[3]->isEnabled());  // a hidden slot keeps its state
        // After EnableTwos({1, 3}), the slots holding S2 and D2 are enabled again while H9 in slot
        // 1 stays off, and the draw button stays disabled.
        t->EnableTwos({1, 3});
        QVERIFY(t->Controls().Command4[0]->isEnabled());
        QVERIFY(!t->Controls().Command4[1]->isEnabled());
        QVERIFY(t->Controls().Command4[2]->isEnabled());
        QVERIFY(!t->Controls().cmdcard->isEnabled());
        t->EnablePlayer(false, 3);
        // With an empty list, no two is re-enabled, so slot 0 keeps the disabled state set by the
        // EnablePlayer call just before.
        t->EnableTwos({});
        QVERIFY(!t->Controls().Command4[0]->isEnabled());
    }

    void previousCardTakesOverWhatTheTopCardShowed() {
        TableWindow* t = rig->table();
        Card jack = C("SJ");
        // The jack is shown first with its own suit, then again with hearts named. The text still
        // reads SJ while the band takes the named suit's colour.
        t->ShowTopCard(jack);
        jack.Suit = 2;  // hearts named
        jack.SuitColor = SuitColorOf(2);
        t->ShowTopCard(jack);
        QCOMPARE(t->Controls().cmdBa->text(), QStringLiteral("SJ"));
        QCOMPARE(ColorValue(t->Controls().pctBa), SuitColorOf(2));
        // KeepPreviousTop must come before the next ShowTopCard. The previous-card controls then
        // take what the top card showed: the SJ text, the hearts band and the jack's own face
        // colour.
        t->KeepPreviousTop();
        t->ShowTopCard(C("H4"));
        QCOMPARE(t->Controls().cmdBab->text(), QStringLiteral("SJ"));
        QCOMPARE(ColorValue(t->Controls().pctBaB), SuitColorOf(2));
        QCOMPARE(ColorValue(t->Controls().cmdBab), C("SJ").FaceColor);
    }

    void turnMarkIsBlueWhileADrawIsPending() {
        TableWindow* t = rig->table();
        t->ShowTurnMark(1, true);
        QVERIFY(t->Controls().pctTeban[1]->isVisible());
        // The colour values follow the 0x00BBGGRR layout, so 0x00FF0000 is blue for a pending draw
        // and 0x000000FF is red otherwise.
        QCOMPARE(ColorValue(t->Controls().pctTeban[1]), 0x00FF0000);
        t->ShowTurnMark(1, false);
        QCOMPARE(ColorValue(t->Controls().pctTeban[1]), 0x000000FF);
        t->HideTurnMark(1);
        QVERIFY(!t->Controls().pctTeban[1]->isVisible());
    }

    void colouredButtonsArePaintedInExactlyTheirColour() {
        TableWindow* t = rig->table();
        const Card card = C("H5");
        t->ShowTopCard(card);
        // Grabbing renders the widget into an image, so the comparison is with the pixel actually
        // painted and not with a palette setting.
        const auto pixel = [](QWidget* w, QPoint at) { return w->grab().toImage().pixelColor(at); };
        // ColorOf turns a card's colour value into a QColor, resolving system colours through the
        // palette passed in.
        QCOMPARE(pixel(t->Controls().cmdBa, QPoint(3, 3)), ColorOf(card.FaceColor, t->palette()));
        QCOMPARE(pixel(t->Controls().pctBa, t->Controls().pctBa->rect().center()), ColorOf(card.SuitColor, t->palette()));
        // The suit buttons have fixed colours: index 1 is painted pure green and index 3 pure
        // yellow.
        QCOMPARE(pixel(t->Controls().cmdColor[1], t->Controls().cmdColor[1]->rect().center()), QColor(0, 255, 0));
        QCOMPARE(pixel(t->Controls().cmdColor[3], t->Controls().cmdColor[3]->rect().center()), QColor(255, 255, 0));
        // The system colours are the palette's: button face, menu (window background), window (base).
        const QPalette palette = QApplication::palette();
        QCOMPARE(ColorOf(kButtonFaceColor, palette), palette.color(QPalette::Button));
        QCOMPARE(ColorOf(kMenuColor, palette), palette.color(QPalette::Window));
        QCOMPARE(ColorOf(kWindowColor, palette), palette.color(QPalette::Base));
        // The client area itself is painted in the window background colour.
        QCOMPARE(pixel(t->Controls().client, QPoint(2, 2)), palette.color(QPalette::Window));
    }

    // Every row is a face file that must fail to load: missing, unnamed, not an image, or reached
    // through "..".
    void facePictureLoadsAndEveryFailureKeepsTheOldOne_data() {
        QTest::addColumn<QString>("faceFile");
        QTest::newRow("missing file") << "nobody.bmp";
        QTest::newRow("empty name") << "";
        QTest::newRow("not a picture") << "text.bmp";
        QTest::newRow("outside the folder") << "../face.bmp";
    }
    void facePictureLoadsAndEveryFailureKeepsTheOldOne() {
        QFETCH(QString, faceFile);
        QImage face(40, 30, QImage::Format_RGB32);
        face.fill(Qt::magenta);
        QVERIFY(face.save(QString::fromStdString((rig->folders.Pictures() / "face.bmp").string()), "BMP"));
        // A valid face.bmp also sits in the root folder, so "../face.bmp" would find a real
        // picture. That row therefore checks that paths leaving the pictures folder are refused,
        // not merely that the file is absent.
        QVERIFY(face.save(QString::fromStdString((rig->folders.Root() / "face.bmp").string()), "BMP"));
        // A text file with a picture's extension checks that loading looks at the contents, not
        // the name.
        std::ofstream(rig->folders.Pictures() / "text.bmp") << "no picture";
        EnemyData opponent;
        opponent.FaceFile = "face.bmp";
        TableWindow* t = rig->table();
        t->ShowFace(1, opponent);
        // The first load succeeds and gives the 40 x 30 picture. A failed load afterwards must
        // leave it in place, still magenta at its corner.
        QCOMPARE(t->Controls().PctFace[1]->Picture().size(), QSize(40, 30));
        opponent.FaceFile = faceFile.toStdString();
        t->ShowFace(1, opponent);
        QCOMPARE(t->Controls().PctFace[1]->Picture().toImage().pixelColor(0, 0), QColor(Qt::magenta));
        // A failure is silent: no message box is raised for any row.
        QVERIFY(rig->dialogs.messages.empty());
    }

    void speedMenuSetsTheTurnInterval() {
        TableWindow* t = rig->table();
        // Check marks, not radio dots: the items are checkable but in no exclusive group.
        for (QAction* item : t->Controls().hayai) {
            QVERIFY(item->isCheckable());
            QVERIFY(item->actionGroup() == nullptr);
        }
        // A fresh window: "ふつう" is checked while the pause lasts the design interval.
        QVERIFY(t->Controls().hayai[1]->isChecked());
        QVERIFY(!t->Controls().hayai[0]->isChecked() && !t->Controls().hayai[2]->isChecked());
        // The fresh-window interval of 1000 differs from the 1200 the middle item sets once it is
        // triggered, and the turn timer is not yet running.
        QCOMPARE(rig->game.TurnInterval(), 1000);
        QCOMPARE(t->TurnTimer()->interval(), 1000);
        QVERIFY(!t->TurnTimer()->isActive());
        const int expected[3] = {800, 1200, 1600};
        // Items are triggered out of order, with the middle one last, so each checked state comes
        // from the trigger itself and not from where the loop started.
        for (int i : {0, 2, 1}) {
            t->Controls().hayai[static_cast<std::size_t>(i)]->trigger();
            QCOMPARE(rig->game.TurnInterval(), expected[i]);
            // After each trigger exactly the triggered item is checked, so the window clears the
            // other two by hand.
            for (int j = 0; j < 3; ++j) QCOMPARE(t->Controls().hayai[static_cast<std::size_t>(j)]->isChecked(), i == j);
        }
        // The bar holds three top-level actions; the about action is the third and has no submenu,
        // so clicking it acts at once.
        QCOMPARE(t->menuBar()->actions().size(), 3);
        QCOMPARE(t->menuBar()->actions().at(2), t->Controls().mnuAbout);  // "about" is clicked on the bar itself
        QVERIFY(t->Controls().mnuAbout->menu() == nullptr);
    }

    void quitAnsweredWithCancelChangesNothing() {
        // The fake dialogs answer the next question with false, that is Cancel.
        rig->dialogs.answers = {false};
        rig->table()->Controls().menQuit->trigger();
        QCOMPARE(rig->dialogs.questions, std::vector<std::string>{"ゲームを終了しますか？"});
        QVERIFY(rig->table()->isVisible());
        QCOMPARE(rig->quits, 0);
        // Cancelling leaves the window open and writes no game file for the player.
        QVERIFY(!std::filesystem::exists(rig->folders.Games() / "Taro"));
    }

    void quitAnsweredWithOkSavesTheMatchAndEnds() {
        rig->dialogs.answers = {true};
        rig->table()->Controls().menQuit->trigger();
        QCOMPARE(rig->quits, 1);
        QVERIFY(!rig->table()->isVisible());
        // Confirming saves the match, flagged as still in progress, before the window hides; the
        // quit is counted exactly once.
        QVERIFY(std::filesystem::exists(rig->folders.Games() / "Taro"));
        const PlayerData saved = *ReadPlayer(rig->folders, "Taro");
        QCOMPARE(saved.InProgress, kTrue);
    }

    void closeBoxWhileTheScoreSheetIsOpenIsIgnored() {
        // Disabling the table stands for the score sheet being open; a close request in that state
        // is dropped without raising a quit request.
        rig->screens.EnableTable(false);
        rig->table()->close();
        QCOMPARE(rig->quits, 0);
        QVERIFY(rig->table()->isVisible());
        QVERIFY(!rig->game.QuitRequested());
    }

    void aboutPanelOpensModelessAndClosesOnAClickBesideItsLine() {
        rig->table()->Controls().mnuAbout->trigger();
        AboutPanel* about = rig->screens.About();
        QVERIFY(about && about->isVisible());
        QVERIFY(about->windowFlags() & Qt::FramelessWindowHint);
        // 4500 x 885 twips is 300 x 59 pixels, and the label's 60, 660, 3090 x 210 twips is 4, 44,
        // 206 x 14 pixels.
        QCOMPARE(about->size(), QSize(Px(4500), Px(885)));
        QCOMPARE(about->lblSplash->geometry(), TwipsRect(60, 660, 3090, 210));
        QCOMPARE(about->lblSplash->geometry(), QRect(4, 44, 206, 14));  // the same, in pixels
        QCOMPARE(about->size(), QSize(300, 59));
        // The credit line has no background of its own: beside its text the banner shows.
        const QImage banner = BannerPicture().toImage();
        QVERIFY(!banner.isNull());
        // The label's bottom-right corner, in panel coordinates, is compared with the banner image
        // at the same point, which shows the banner is drawn from the panel's origin behind a
        // transparent label.
        const QPoint beside(about->lblSplash->geometry().right(), about->lblSplash->geometry().bottom());
        QCOMPARE(about->grab().toImage().pixelColor(beside), banner.pixelColor(beside));
        QVERIFY(about->lblSplash->text().startsWith(QStringLiteral("VaduVersion 2000 ")));
        // The table stays enabled while the panel is open, which is what makes the panel modeless.
        QVERIFY(rig->table()->isEnabled());
        // A click on the credit line itself keeps the panel open; only a click elsewhere on the
        // panel, here 4000 x 200 twips in, closes it.
        QTest::mouseClick(about->lblSplash, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QVERIFY(about->isVisible());
        QTest::mouseClick(about, Qt::LeftButton, Qt::NoModifier, QPoint(Px(4000), Px(200)));
        QVERIFY(!about->isVisible());
    }
};

// Supplies the program entry that runs this test class. The .moc include that follows is needed
// because the Q_OBJECT class is declared in this .cpp file.
PELMORA_SCREENS_TEST_MAIN(TableWindowTest)
#include "table_window_test.moc"
