#include "screens/table_window.h"

#include <algorithm>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QShortcut>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

#include "engine/game.h"
#include "engine/rules.h"
#include "engine/texts.h"
#include "screens/controls.h"
#include "screens/screen_dialogs.h"
#include "screens/speech.h"
#include "widgets/face_picture.h"

namespace pelmora::screens {

namespace {

constexpr std::int32_t kWhite = 0x00FFFFFF;
constexpr std::int32_t kRed = 0x000000FF;
constexpr std::int32_t kBlue = 0x00FF0000;

// The suit buttons' colours, by suit: spade black, club green, heart red, diamond yellow.
constexpr std::array<std::int32_t, 4> kSuitButtonColors{0x00000000, 0x0000FF00, 0x000000FF, 0x0000FFFF};

// The turn interval each speed item sets: 速い, ふつう, 遅い, とても遅い (time for a player who
// listens to the table to call Dobon).
constexpr std::array<int, 4> kSpeedIntervals{800, 1200, 1600, 4000};

QString Text(int id) { return FromUtf8(LoadText(id)); }
QString Text(int id, std::initializer_list<std::string_view> arguments) { return FromUtf8(LoadText(id, arguments)); }

// Where slot s of a seat lies, in twips: the button and its band.
struct SlotPlace {
    QRect button, band;
};

SlotPlace SlotOf(int seat, int s) {
    const bool first = s < 10;   // slots 0..9: outer column (seats 0, 2) or upper row (1, 3)
    const int t = first ? s : s - 10;
    switch (seat) {
        case 0:
            return first ? SlotPlace{TwipsRect(30, 1200 + 255 * t, 350, 270),
                                     TwipsRect(375, 1200 + 255 * t, 280, s == 0 ? 300 : 270)}
                         : SlotPlace{TwipsRect(675, 1200 + 255 * t, 350, 270),
                                     TwipsRect(1020, 1200 + 255 * t, 280, 270)};
        case 1:
            return first ? SlotPlace{TwipsRect(1635 + 255 * t, 390, 275, 240),
                                     TwipsRect(1620 + 255 * t, 630, 275, 255)}
                         : SlotPlace{TwipsRect(1620 + 255 * t, 915, 275, 240),
                                     TwipsRect(1605 + 255 * t, 1155, 275, 255)};
        case 2:
            return first ? SlotPlace{TwipsRect(5280, 1215 + 255 * t, 350, 270),
                                     TwipsRect(5010, 1200 + 255 * t, 280, 300)}
                         : SlotPlace{TwipsRect(4635, 1215 + 255 * t, 350, 270),
                                     TwipsRect(4365, 1200 + 255 * t, 280, 300)};
        default:
            return first ? SlotPlace{TwipsRect(165 + 540 * t, 4155, 550, 240),
                                     TwipsRect(150 + 540 * t, 4395, 550, 255)}
                         : SlotPlace{TwipsRect(165 + 540 * t, 4680, 550, 240),
                                     TwipsRect(150 + 540 * t, 4920, 550, 255)};
    }
}

}  // namespace

TableWindow::TableWindow(Game& game, Dialogs& dialogs, DataFolders folders,
                         std::function<void()> showAbout)
    : game_(game), dialogs_(dialogs), folders_(std::move(folders)), showAbout_(std::move(showAbout)) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Pelmora"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(Px(5715), Px(5505));
    SetBackColor(client, kMenuColor);
    setCentralWidget(client);

    // Stacking follows creation order: what is built later lies in front.
    BuildLabels();
    BuildSlots();
    BuildTable();
    BuildMenus();

    timTurn = new QTimer(this);
    timTurn->setObjectName(QStringLiteral("timTurn"));
    timTurn->setSingleShot(true);  // a tick switches the timer off
    timTurn->setInterval(1000);

    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

TableWindow::~TableWindow() = default;

void TableWindow::BuildLabels() {
    lblE1name = MakeLabel(client, QStringLiteral("lblE1name"), QStringLiteral("Com1"), TwipsRect(90, 630, 1095, 225));
    lblE2name = MakeLabel(client, QStringLiteral("lblE2name"), QStringLiteral("Com2"), TwipsRect(2160, 0, 2145, 255));
    lblE3name = MakeLabel(client, QStringLiteral("lblE3name"), QStringLiteral("Com3"), TwipsRect(4455, 690, 1050, 180));
    lblPlayerName = MakeLabel(client, QStringLiteral("lblPlayerName"), QStringLiteral("プレイヤー："),
                              TwipsRect(135, 5190, 2160, 210));
    QFont nameFont = lblPlayerName->font();
    nameFont.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")});
    nameFont.setPointSize(9);
    nameFont.setItalic(true);
    lblPlayerName->setFont(nameFont);
    lblSerifu = MakeLabel(client, QStringLiteral("lblSerifu"), QStringLiteral("Label2"), TwipsRect(2865, 2715, 1425, 705));
    lblSysmsg = MakeLabel(client, QStringLiteral("lblSysmsg"), QString(), TwipsRect(2865, 2160, 1365, 495));
    Label6 = MakeLabel(client, QStringLiteral("Label6"), QStringLiteral("手持ち合計"), TwipsRect(2325, 5250, 870, 270));
    lblGokei = MakeLabel(client, QStringLiteral("lblGokei"), QStringLiteral("Label7"), TwipsRect(3390, 5235, 585, 240), true);
    Label8 = MakeLabel(client, QStringLiteral("Label8"), QStringLiteral("残りカード"), TwipsRect(3945, 5235, 870, 270));
    lblNokori = MakeLabel(client, QStringLiteral("lblNokori"), QStringLiteral("Label7"), TwipsRect(5010, 5220, 585, 240), true);

    // The captions tell a screen reader what the values beside them are.
    Label6->setBuddy(lblGokei);
    Label8->setBuddy(lblNokori);

    Line[0] = MakeLine(client, QStringLiteral("Line1"), 75, 900, 1200, 900);
    Line[1] = MakeLine(client, QStringLiteral("Line2"), 1200, 900, 1200, 1185);
    Line[2] = MakeLine(client, QStringLiteral("Line3"), 1830, 285, 3870, 285);
    Line[3] = MakeLine(client, QStringLiteral("Line4"), 4410, 915, 5535, 915);
    Line[4] = MakeLine(client, QStringLiteral("Line5"), 4410, 915, 4410, 1200);
    Line[5] = MakeLine(client, QStringLiteral("Line6"), 120, 5400, 2280, 5400);
}

void TableWindow::BuildSlots() {
    static const char* const kButtonNames[4] = {"Command1", "Command2", "Command3", "Command4"};
    static const char* const kBandNames[4] = {"Picture1", "Picture2", "Picture3", "Picture4"};
    std::array<SlotButtons*, 4> buttons{&Command1, &Command2, &Command3, &Command4};
    std::array<SlotBands*, 4> bands{&Picture1, &Picture2, &Picture3, &Picture4};
    for (int seat = 0; seat < 4; ++seat) {
        // The bands first, so that each button lies in front of the band beside it.
        for (int s = 0; s < kSlots; ++s) {
            auto* band = new PictureBox(client);
            band->setObjectName(Indexed(kBandNames[seat], s));
            band->setGeometry(SlotOf(seat, s).band);
            band->hide();
            // Only colour: the card beside it says its suit by name.
            SetLeftOut(band, true);
            (*bands[static_cast<std::size_t>(seat)])[static_cast<std::size_t>(s)] = band;
        }
        for (int s = 0; s < kSlots; ++s) {
            auto* button = new QPushButton(QStringLiteral("?"), client);
            button->setObjectName(Indexed(kButtonNames[seat], s));
            button->setGeometry(SlotOf(seat, s).button);
            // Only the human's cards take the focus; the opponents' are shown, never pressed.
            button->setFocusPolicy(seat == 3 ? Qt::StrongFocus : Qt::NoFocus);
            if (seat < 3) SetLeftOut(button, true);  // face down: the name label reads the hand
            if (seat == 3) {
                button->setAutoDefault(true);  // Return plays the focused card, as Space does
                button->installEventFilter(this);
            }
            SetFaceColor(button, kButtonFaceColor);
            button->hide();
            (*buttons[static_cast<std::size_t>(seat)])[static_cast<std::size_t>(s)] = button;
        }
    }
    for (int s = 0; s < kSlots; ++s) {
        connect(Command4[static_cast<std::size_t>(s)], &QPushButton::clicked, this,
                [this, s] { game_.PlayerPlay(s + 1); });
    }
}

void TableWindow::BuildTable() {
    static const std::array<QPoint, 3> kFacePlaces{QPoint(1425, 1455), QPoint(2520, 1440), QPoint(3660, 1440)};
    static const std::array<QRect, 3> kMarkPlaces{QRect(375, 360, 180, 180), QRect(390, 375, 180, 180),
                                                  QRect(390, 375, 150, 150)};
    for (int i = 0; i < 3; ++i) {
        const auto u = static_cast<std::size_t>(i);
        auto* face = new PictureBox(client);
        face->setObjectName(Indexed("PctFace", i));
        face->setGeometry(TwipsRect(kFacePlaces[u].x(), kFacePlaces[u].y(), 600, 600));
        PctFace[u] = face;
        auto* mark = new PictureBox(face, false);
        mark->setObjectName(Indexed("pctTeban", i));
        face->Place(mark, kMarkPlaces[u].x(), kMarkPlaces[u].y(), kMarkPlaces[u].width(), kMarkPlaces[u].height());
        SetBackColor(mark, kRed);
        mark->hide();
        pctTeban[u] = mark;
        face->setAccessibleName(Text(kTextFace, {LoadText(kTextSaySeatLeft + i)}));
        mark->setAccessibleName(Text(kTextTurnMarker, {LoadText(kTextSaySeatLeft + i)}));
    }

    // The table frame: the previous card behind, the current card's band and face in front.
    Frame1 = new FrameBox(QStringLiteral("場"), client);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(TwipsRect(1425, 2055, 1350, 1395));
    auto* previousBand = new PictureBox(Frame1);
    previousBand->setObjectName(QStringLiteral("pctBaB"));
    previousBand->setGeometry(TwipsRect(510, 330, 660, 630));
    pctBaB = previousBand;
    cmdBab = new QPushButton(previousBand);
    cmdBab->setObjectName(QStringLiteral("cmdBab"));
    cmdBab->setFocusPolicy(Qt::NoFocus);
    cmdBab->setAccessibleName(Text(kTextNoPreviousCard));
    previousBand->Place(cmdBab, 240, 300, 375, 285);
    pctBa = new PictureBox(Frame1);
    pctBa->setObjectName(QStringLiteral("pctBa"));
    pctBa->setGeometry(TwipsRect(150, 660, 660, 600));
    cmdBa = new QPushButton(Frame1);
    cmdBa->setObjectName(QStringLiteral("cmdBa"));
    // Reached with Tab only: it is where the focus waits while the opponents move.
    cmdBa->setFocusPolicy(Qt::TabFocus);
    cmdBa->setGeometry(TwipsRect(330, 1035, 450, 225));
    SetBackColor(pctBaB, kButtonFaceColor);
    SetFaceColor(cmdBab, kButtonFaceColor);
    SetBackColor(pctBa, kButtonFaceColor);
    SetFaceColor(cmdBa, kButtonFaceColor);

    // The action buttons, each framed by a picture box.
    Picture7 = new PictureBox(client);
    Picture7->setObjectName(QStringLiteral("Picture7"));
    Picture7->setGeometry(TwipsRect(1455, 3645, 690, 300));
    cmdcard = new QPushButton(QStringLiteral("カード"), Picture7);
    cmdcard->setObjectName(QStringLiteral("cmdcard"));
    Picture7->Place(cmdcard, -15, -15, 660, 270);
    Picture8 = new PictureBox(client);
    Picture8->setObjectName(QStringLiteral("Picture8"));
    Picture8->setGeometry(TwipsRect(2100, 3645, 690, 300));
    cmdDobon = new QPushButton(QStringLiteral("ドボン"), Picture8);
    cmdDobon->setObjectName(QStringLiteral("cmdDobon"));
    Picture8->Place(cmdDobon, -15, -15, 660, 270);
    cmdcard->setAccessibleDescription(Text(kTextDrawButton));
    connect(cmdcard, &QPushButton::clicked, this, [this] { game_.PlayerDraw(); });
    connect(cmdDobon, &QPushButton::clicked, this, [this] { game_.PlayerDobon(); });
    cmdcard->setAutoDefault(true);
    cmdDobon->setAutoDefault(true);
    cmdcard->installEventFilter(this);  // drops the presses of a held key
    cmdDobon->installEventFilter(this);
    // Their keys, shown in no caption: Alt+C draws, Alt+D calls Dobon, whenever the button is on;
    // held down, each acts once.
    auto* drawKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_C), this);
    drawKey->setAutoRepeat(false);
    connect(drawKey, &QShortcut::activated, this, [this] { Press(cmdcard); });
    auto* dobonKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_D), this);
    dobonKey->setAutoRepeat(false);
    connect(dobonKey, &QShortcut::activated, this, [this] { Press(cmdDobon); });
    // The keys that ask about the table, for a player who listens to it: T the card on the table,
    // G the hand total, N the cards each seat holds, B whose turn it is, R the last line again.
    static constexpr std::array<std::pair<Qt::Key, TableQuestion>, 5> kAskKeys{{
        {Qt::Key_T, TableQuestion::kTableCard},
        {Qt::Key_G, TableQuestion::kHand},
        {Qt::Key_N, TableQuestion::kCounts},
        {Qt::Key_B, TableQuestion::kTurn},
        {Qt::Key_R, TableQuestion::kRepeat},
    }};
    for (const auto& [key, question] : kAskKeys) {
        auto* ask = new QShortcut(QKeySequence(key), this);
        ask->setAutoRepeat(false);
        connect(ask, &QShortcut::activated, this, [this, question = question] {
            if (onAsk) onAsk(question);
        });
    }

    // The suit choice after a J, in front of the speech line it covers.
    fraColor = new FrameBox(QStringLiteral("J-色の選択"), client);  // covers the speech label
    fraColor->setObjectName(QStringLiteral("fraColor"));
    fraColor->setAccessibleDescription(Text(kTextSuitChoiceHelp));
    fraColor->setGeometry(TwipsRect(2820, 2715, 1440, 765));
    for (int i = 0; i < 4; ++i) {
        const auto u = static_cast<std::size_t>(i);
        auto* button = new QPushButton(fraColor);
        button->setObjectName(Indexed("cmdColor", i));
        button->setGeometry(TwipsRect(75 + 330 * i, 285, 270, 375));
        button->setFocusPolicy(Qt::StrongFocus);
        button->setAutoDefault(true);
        button->installEventFilter(this);
        SetFaceColor(button, kSuitButtonColors[u]);
        button->setAccessibleName(Text(kTextSuitButton, {SuitWord(i), LoadText(kTextSuitColorSpade + i)}));
        connect(button, &QPushButton::clicked, this, [this, i] { game_.PlayerChooseSuit(i); });
        cmdColor[u] = button;
    }
    fraColor->hide();

    notification = new NotificationLabel(client);
    notification->setObjectName(QStringLiteral("notification"));
}

void TableWindow::BuildMenus() {
    menGame = menuBar()->addMenu(QStringLiteral("ゲームを"));
    menGame->setObjectName(QStringLiteral("menGame"));
    menQuit = menGame->addAction(QStringLiteral("終わる"));
    menQuit->setObjectName(QStringLiteral("menQuit"));
    connect(menQuit, &QAction::triggered, this, [this] { Quit(); });
    menSpeak = menGame->addAction(Text(kTextSpeakMenu));
    menSpeak->setObjectName(QStringLiteral("menSpeak"));
    menSpeak->setCheckable(true);
    connect(menSpeak, &QAction::triggered, this, [this](bool on) {
        if (onSpeak) onSpeak(on);
    });
    menHistory = menGame->addAction(FromUtf8(LoadText(kTextHistoryMenuItem)));
    menHistory->setObjectName(QStringLiteral("menHistory"));
    connect(menHistory, &QAction::triggered, this, [this] {
        if (showHistory) showHistory();
    });

    menSpeed = menuBar()->addMenu(QStringLiteral("速度"));
    menSpeed->setObjectName(QStringLiteral("menSpeed"));
    static const std::array<const char*, 3> kSpeedNames{"速い", "ふつう", "遅い"};
    for (int i = 0; i < 3; ++i) {
        const auto u = static_cast<std::size_t>(i);
        QAction* item = menSpeed->addAction(QString::fromUtf8(kSpeedNames[u]));
        item->setObjectName(Indexed("hayai", i));
        // A check mark, not a radio dot: SetSpeed moves the mark itself.
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, i] { SetSpeed(i); });
        hayai[u] = item;
    }
    slowest = menSpeed->addAction(Text(kTextSpeedSlowest));
    slowest->setObjectName(QStringLiteral("slowest"));
    slowest->setCheckable(true);
    connect(slowest, &QAction::triggered, this, [this] { SetSpeed(3); });
    // A fresh window shows "ふつう" checked while its pauses last the timer's design interval.
    hayai[1]->setChecked(true);

    mnuAbout = menuBar()->addAction(QStringLiteral("about"));
    mnuAbout->setObjectName(QStringLiteral("mnuAbout"));
    connect(mnuAbout, &QAction::triggered, this, [this] {
        if (showAbout_) showAbout_();
    });
}

void TableWindow::Quit() {
    if (dialogs_.Confirm(LoadText(kTextQuitQuestion))) close();
}

void TableWindow::SetSpeed(int item) {
    for (int i = 0; i < 3; ++i) hayai[static_cast<std::size_t>(i)]->setChecked(i == item);
    slowest->setChecked(item == 3);
    const int interval = kSpeedIntervals[static_cast<std::size_t>(item)];
    // A pause that is running starts over with the new interval.
    timTurn->setInterval(interval);
    game_.SetTurnInterval(interval);
}

void TableWindow::SetSpeakChecked(bool on) { menSpeak->setChecked(on); }

void TableWindow::CloseByProgram() {
    closingByProgram_ = true;
    hide();
}

void TableWindow::closeEvent(QCloseEvent* event) {
    if (closingByProgram_) {
        event->accept();
        return;
    }
    // The user's close box or "終わる": the game decides whether the window closes now (and the
    // program ends) or is hidden until the opponent's turn has been completed and saved.
    event->ignore();
    if (!isEnabled()) return;  // the score sheet is open: it is the only place for input
    game_.RequestClose();
}

bool TableWindow::Press(QPushButton* button) {
    if (!button || !button->isVisible() || !button->isEnabled()) return false;
    button->click();
    return true;
}

void TableWindow::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key < Qt::Key_0 || key > Qt::Key_9 || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QMainWindow::keyPressEvent(event);
        return;
    }
    // A held digit acts once: the presses the keyboard repeats would play card after card.
    if (event->isAutoRepeat()) {
        event->accept();
        return;
    }
    const int digit = key - Qt::Key_0;
    if (fraColor->isVisible()) {
        // 1 spade, 2 club, 3 heart, 4 diamond: the order of the suit buttons.
        if (digit >= 1 && digit <= 4) Press(cmdColor[static_cast<std::size_t>(digit - 1)]);
    } else {
        const int slot = digit == 0 ? 10 : digit;  // the tenth card is on 0
        Press(Command4[static_cast<std::size_t>(slot - 1)]);
    }
    event->accept();
}

bool TableWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QMainWindow::eventFilter(watched, event);
    const auto* keyEvent = static_cast<QKeyEvent*>(event);
    // A held key acts once. The keyboard repeats the press while the key is held, and a button
    // clicks on every press of Return, so a held Return would go on playing the cards that the
    // focus comes back to turn after turn; the repeats stop here, on the cards and the buttons,
    // before the button or the window sees them. (Space clicks on its release, which is not
    // repeated.)
    if (keyEvent->isAutoRepeat()) return true;
    const int key = keyEvent->key();
    if ((key != Qt::Key_Left && key != Qt::Key_Right) || keyEvent->modifiers() != Qt::NoModifier)
        return QMainWindow::eventFilter(watched, event);
    // The row the key moves in: the hand's cards, or the suit buttons.
    std::vector<QPushButton*> row(Command4.begin(), Command4.end());
    if (std::find(cmdColor.begin(), cmdColor.end(), watched) != cmdColor.end()) row.assign(cmdColor.begin(), cmdColor.end());
    const auto at = std::find(row.begin(), row.end(), watched);
    if (at == row.end()) return QMainWindow::eventFilter(watched, event);
    // The next shown, enabled button in the key's direction, going round at the row's ends.
    const int n = static_cast<int>(row.size());
    const int step = key == Qt::Key_Right ? 1 : -1;
    int i = static_cast<int>(at - row.begin());
    for (int tried = 1; tried < n; ++tried) {
        i = (i + step + n) % n;
        QPushButton* next = row[static_cast<std::size_t>(i)];
        if (next->isVisible() && next->isEnabled()) {
            next->setFocus(Qt::OtherFocusReason);
            break;
        }
    }
    return true;
}

void TableWindow::ParkFocus() {
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus->window() != this) return;
    const bool onCard = std::find(Command4.begin(), Command4.end(), focus) != Command4.end();
    const bool onSuit = std::find(cmdColor.begin(), cmdColor.end(), focus) != cmdColor.end();
    if (onCard || onSuit || focus == cmdcard || focus == cmdDobon) cmdBa->setFocus(Qt::OtherFocusReason);
}

void TableWindow::NameHand() {
    const int n = ShownSlots(hand_.Size());
    for (int k = 1; k <= n; ++k) {
        const Card& c = hand_.Cards(k);
        QPushButton* button = Command4[static_cast<std::size_t>(k - 1)];
        SetAccessibleName(button, Text(kTextHandCard, {CardName(c), std::to_string(k), std::to_string(hand_.Size())}));
        const bool playable = haveTop_ && game_.CanPlay(c);
        SetAccessibleDescription(button, Text(playable ? kTextPlayable : kTextNotPlayable));
    }
}

void TableWindow::NameOpponent(int seat) {
    const auto u = static_cast<std::size_t>(seat);
    const std::string who = names_[u].empty() ? LoadText(kTextSaySeatLeft + seat) : names_[u];
    std::array<QLabel*, 3> labels{lblE1name, lblE2name, lblE3name};
    SetAccessibleName(labels[u], Text(kTextOpponentHand, {who, std::to_string(counts_[u])}));
}

void TableWindow::FocusFirstCard() {
    for (QPushButton* card : Command4) {
        if (!card->isHidden() && card->isEnabled()) {
            card->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

const SlotButtons& TableWindow::Buttons(int seat) const {
    switch (seat) {
        case 0: return Command1;
        case 1: return Command2;
        case 2: return Command3;
        default: return Command4;
    }
}

const SlotBands& TableWindow::Bands(int seat) const {
    switch (seat) {
        case 0: return Picture1;
        case 1: return Picture2;
        case 2: return Picture3;
        default: return Picture4;
    }
}

// --- Display operations.

void TableWindow::ShowPlayerHand(const CardStack& hand) {
    const int n = ShownSlots(hand.Size());
    if (QWidget* focus = QApplication::focusWidget()) {
        const auto at = std::find(Command4.begin(), Command4.end(), focus);
        if (at != Command4.end() && at - Command4.begin() >= n) ParkFocus();
    }
    for (int s = n; s < kSlots; ++s) {
        Command4[static_cast<std::size_t>(s)]->hide();
        Picture4[static_cast<std::size_t>(s)]->hide();
    }
    for (int k = 1; k <= n; ++k) {
        const Card& c = hand.Cards(k);
        const auto s = static_cast<std::size_t>(k - 1);
        Command4[s]->setText(FromUtf8(c.SuitMark + c.RankMark));
        SetFaceColor(Command4[s], c.FaceColor);
        SetBackColor(Picture4[s], c.SuitColor);
        Picture4[s]->show();
        Command4[s]->show();
    }
    hand_ = hand;
    NameHand();
}

void TableWindow::ShowEnemyHand(int seat, const CardStack& hand) { DrawEnemyHand(seat, hand, false); }

void TableWindow::RevealEnemyHand(int seat, const CardStack& hand) { DrawEnemyHand(seat, hand, true); }

void TableWindow::DrawEnemyHand(int seat, const CardStack& hand, bool faceUp) {
    if (seat < 0 || seat > 2) return;
    const SlotButtons& buttons = Buttons(seat);
    const SlotBands& bands = Bands(seat);
    const int n = ShownSlots(hand.Size());
    for (int s = 0; s < kSlots; ++s) {
        const auto u = static_cast<std::size_t>(s);
        if (s >= n) {
            buttons[u]->hide();
            bands[u]->hide();
            continue;
        }
        // Face down: white with "?". Face up: the rank mark alone, since the band shows the suit.
        const Card& c = hand.Cards(s + 1);
        SetAccessibleName(buttons[u], faceUp ? FromUtf8(CardName(c)) : QString());
        SetLeftOut(buttons[u], !faceUp);
        SetFaceColor(buttons[u], faceUp ? c.FaceColor : kWhite);
        buttons[u]->setText(faceUp ? FromUtf8(c.RankMark.View()) : QStringLiteral("?"));
        SetBackColor(bands[u], faceUp ? c.SuitColor : kWhite);
        bands[u]->show();
        buttons[u]->show();
    }
    counts_[static_cast<std::size_t>(seat)] = hand.Size();
    NameOpponent(seat);
}

void TableWindow::ShowTopCard(const Card& top) {
    SetFaceColor(cmdBa, top.FaceColor);
    cmdBa->setText(FromUtf8(top.SuitMark + top.RankMark));
    SetBackColor(pctBa, top.SuitColor);
    top_ = top;
    haveTop_ = true;
    cmdBa->setAccessibleName(Text(kTextTableCard, {CardName(top)}));
    NameHand();
}

void TableWindow::KeepPreviousTop() {
    SetBackColor(pctBaB, ColorValue(pctBa));
    SetFaceColor(cmdBab, ColorValue(cmdBa));
    cmdBab->setText(cmdBa->text());
    if (haveTop_) cmdBab->setAccessibleName(Text(kTextPreviousCard, {CardName(top_)}));
}

void TableWindow::ShowTurnMark(int seat, bool drawPending) {
    if (seat < 0 || seat > 2) return;
    QWidget* mark = pctTeban[static_cast<std::size_t>(seat)];
    mark->show();
    SetBackColor(mark, drawPending ? kBlue : kRed);
}

void TableWindow::HideTurnMark(int seat) {
    if (seat < 0 || seat > 2) return;
    pctTeban[static_cast<std::size_t>(seat)]->hide();
}

void TableWindow::SetSysMsg(std::string_view text) { lblSysmsg->setText(FromUtf8(text)); }

void TableWindow::EnablePlayer(bool enable, int handCount) {
    if (!enable) ParkFocus();
    cmdcard->setEnabled(enable);
    const int n = ShownSlots(handCount);
    for (int s = 0; s < n; ++s) Command4[static_cast<std::size_t>(s)]->setEnabled(enable);
    // The human's turn begins: the keys start on the first card.
    if (enable) FocusFirstCard();
}

void TableWindow::EnableTwos(const std::vector<int>& handSlots) {
    bool any = false;
    NameHand();  // only the 2s may be played now
    for (const int k : handSlots) {
        if (k < 1 || k > kHandLimit) continue;
        Command4[static_cast<std::size_t>(k - 1)]->setEnabled(true);
        any = true;
    }
    // A pending draw to answer: the keys start on the first 2.
    if (any) FocusFirstCard();
}

void TableWindow::ShowFace(int box, const EnemyData& opponent) {
    if (box < 0 || box > 2) return;
    const QPixmap picture = widgets::FacePicture(folders_, opponent.FaceFile);
    if (picture.isNull()) return;
    PctFace[static_cast<std::size_t>(box)]->SetPicture(picture);
}

void TableWindow::SetSerifu(std::string_view text, std::string_view spoken) {
    lblSerifu->setText(FromUtf8(text));
    // A caption that is already words is read as it stands.
    SetAccessibleName(lblSerifu, spoken == text ? QString() : FromUtf8(spoken));
}
void TableWindow::SetHandTotal(std::string_view text) {
    lblGokei->setText(FromUtf8(text));
    lblGokei->setAccessibleName(Text(kTextHandTotalName, {text}));
}

void TableWindow::SetDeckCount(std::string_view text) {
    lblNokori->setText(FromUtf8(text));
    lblNokori->setAccessibleName(Text(kTextDeckCountName, {text}));
}

void TableWindow::SetNames(const std::array<std::string, 3>& opponents, const std::string& player) {
    lblE1name->setText(FromUtf8(opponents[0]));
    lblE2name->setText(FromUtf8(opponents[1]));
    lblE3name->setText(FromUtf8(opponents[2]));
    lblPlayerName->setText(FromUtf8(player));
    names_ = opponents;
    for (int seat = 0; seat < 3; ++seat) {
        const auto u = static_cast<std::size_t>(seat);
        const std::string who = names_[u].empty() ? LoadText(kTextSaySeatLeft + seat) : names_[u];
        PctFace[u]->setAccessibleName(Text(kTextFace, {who}));
        pctTeban[u]->setAccessibleName(Text(kTextTurnMarker, {who}));
        NameOpponent(seat);
    }
}

void TableWindow::EnableDobon(bool on) {
    if (!on && QApplication::focusWidget() == cmdDobon) ParkFocus();
    cmdDobon->setEnabled(on);
}

void TableWindow::ShowSuitChoice(bool shown) {
    if (!shown) ParkFocus();
    fraColor->setVisible(shown);
    if (shown) cmdColor[0]->setFocus(Qt::OtherFocusReason);
}

void TableWindow::ClearPreviousCard() {
    SetBackColor(pctBaB, kButtonFaceColor);
    SetFaceColor(cmdBab, kButtonFaceColor);
    cmdBab->setText(QString());
    cmdBab->setAccessibleName(Text(kTextNoPreviousCard));
}

}  // namespace pelmora::screens
