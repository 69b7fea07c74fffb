#include "screens/startup_window.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <system_error>

#include <QAction>
#include <QByteArray>
#include <QCloseEvent>
#include <QDateTime>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>

#include "engine/game.h"
#include "engine/texts.h"
#include "screens/about_panel.h"
#include "screens/controls.h"
#include "screens/opponent_strengths.h"
#include "screens/screen_dialogs.h"
#include "storage/file_io.h"

namespace pelmora::screens {

namespace {

QGroupBox* MakeFrame(QWidget* parent, const char* name, const char* caption, QRect place) {
    auto* frame = new FrameBox(QString::fromUtf8(caption), parent);  // covers the frames behind it
    frame->setObjectName(QString::fromLatin1(name));
    frame->setGeometry(place);
    return frame;
}

QListWidget* MakeFileList(QWidget* parent, const char* name, QRect place, bool several) {
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setGeometry(place);
    list->setSelectionMode(several ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
    return list;
}

// Each entry shows its file name as text and keeps the name's bytes: a name that is not UTF-8 (one
// copied from Windows in code page 932) would not survive the way back from its text.
void Fill(QListWidget* list, std::vector<std::string> names) {
    list->clear();
    SortFileNames(names);
    for (const std::string& name : names) {
        auto* item = new QListWidgetItem(widgets::FileNameText(name), list);
        item->setData(Qt::UserRole, QByteArray::fromStdString(name));
    }
}

std::string FileNameOf(const QListWidgetItem* item) { return item->data(Qt::UserRole).toByteArray().toStdString(); }

// Gives a file list the focus without making its first entry the current one: an entry that looks
// chosen must be one the user chose.
void FocusWithoutEntry(QListWidget* list) {
    if (!list->currentIndex().isValid()) list->setCurrentIndex(QModelIndex());
    list->setFocus();
}

}  // namespace

void SortFileNames(std::vector<std::string>& names) {
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const int folded = widgets::FileNameText(a).compare(widgets::FileNameText(b), Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
}

StartupWindow::StartupWindow(Game& game, Dialogs& dialogs, DataFolders folders)
    : game_(game), dialogs_(dialogs), folders_(std::move(folders)) {
    setObjectName(QStringLiteral("frmSet"));
    setWindowTitle(QStringLiteral("Pelmora　スタートアップ"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(Px(4590), Px(3270));

    Picture1 = new PictureBox(this, false);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(TwipsRect(0, 0, 4575, 855));
    SetBackColor(Picture1, kWindowColor);
    Picture1->SetPicture(BannerPicture());

    lblSetsumei = MakeLabel(this, QStringLiteral("lblSetsumei"), QString(), TwipsRect(60, 975, 2175, 2235));

    // Created back to front: each frame lies in front of those made before it.
    FraStart = MakeFrame(this, "FraStart", "Load Or New", TwipsRect(2280, 960, 2295, 2055));
    cmdLN[0] = MakeButton(FraStart, Indexed("cmdLN", 0), QStringLiteral("NEW"), TwipsRect(180, 585, 675, 270));
    Label1[0] = MakeLabel(FraStart, Indexed("Label1", 0), QStringLiteral("新しいゲーム"), TwipsRect(1050, 600, 1065, 255));
    cmdLN[1] = MakeButton(FraStart, Indexed("cmdLN", 1), QStringLiteral("Load"), TwipsRect(180, 930, 675, 270));
    Label1[1] = MakeLabel(FraStart, Indexed("Label1", 1), QStringLiteral("ロードゲーム"), TwipsRect(1065, 945, 1065, 255));

    FraPlayer = MakeFrame(this, "FraPlayer", "Choose your file", TwipsRect(2280, 1185, 2265, 1800));
    FilPlayer = MakeFileList(FraPlayer, "FilPlayer", TwipsRect(75, 405, 2145, 990), false);
    cmdReturn = MakeButton(FraPlayer, QStringLiteral("cmdReturn"), QStringLiteral("Return"),
                           TwipsRect(525, 1440, 735, 255));
    cmdLoadPlyFile = MakeButton(FraPlayer, QStringLiteral("cmdLoadPlyFile"), QStringLiteral("Load"),
                                TwipsRect(1320, 1440, 735, 255));

    fraWhatname = MakeFrame(this, "fraWhatname", "Type your name", TwipsRect(2280, 1200, 2295, 1815));
    Label4 = MakeLabel(fraWhatname, QStringLiteral("Label4"), QStringLiteral("名前を入力してください"),
                       TwipsRect(90, 315, 1785, 240));
    txtYourName = new QLineEdit(fraWhatname);
    txtYourName->setObjectName(QStringLiteral("txtYourName"));
    txtYourName->setGeometry(TwipsRect(300, 630, 1845, 270));
    cmdName = MakeButton(fraWhatname, QStringLiteral("cmdName"), QStringLiteral("名前を入力"),
                         TwipsRect(1005, 1245, 1140, 300));

    FraEnemy = MakeFrame(this, "FraEnemy", "Choose Enemy", TwipsRect(2280, 1440, 2295, 1695));
    FilEnemy = MakeFileList(FraEnemy, "FilEnemy", TwipsRect(150, 255, 1995, 810), true);
    cmdSetEnemy = MakeButton(FraEnemy, QStringLiteral("cmdSetEnemy"), QStringLiteral("決定"),
                             TwipsRect(135, 1290, 2070, 270));

    FraisitOk = MakeFrame(this, "FraisitOk", "IsitOk?", TwipsRect(2280, 1680, 2295, 1575));
    CmdOk[0] = MakeButton(FraisitOk, Indexed("CmdOk", 0), QStringLiteral("Ok!"), TwipsRect(210, 675, 780, 270));
    CmdOk[1] = MakeButton(FraisitOk, Indexed("CmdOk", 1), QStringLiteral("No!"), TwipsRect(1245, 675, 840, 270));

    // For a screen reader: the lists and the name box by what they hold, and each caption tied to
    // the control it describes.
    FilPlayer->setAccessibleName(FromUtf8(LoadText(kTextPlayerList)));
    FilEnemy->setAccessibleName(FromUtf8(LoadText(kTextOpponentList)));
    txtYourName->setAccessibleName(FromUtf8(LoadText(kTextNameBox)));
    Label4->setBuddy(txtYourName);
    for (std::size_t i = 0; i < 2; ++i) {
        Label1[i]->setBuddy(cmdLN[i]);
        cmdLN[i]->setAccessibleDescription(Label1[i]->text());
    }

    fraWhatname->hide();
    FraPlayer->hide();
    FraEnemy->hide();
    FraisitOk->hide();
    ArrangeFrames();

    connect(cmdLN[0], &QPushButton::clicked, this, [this] {
        BringToFront(fraWhatname);
        txtYourName->setFocus();
    });
    connect(cmdLN[1], &QPushButton::clicked, this, [this] {
        BringToFront(FraPlayer);
        FocusWithoutEntry(FilPlayer);
    });
    connect(cmdName, &QPushButton::clicked, this, [this] { EnterName(); });
    connect(cmdSetEnemy, &QPushButton::clicked, this, [this] { ChooseEnemies(); });
    connect(CmdOk[0], &QPushButton::clicked, this, [this] { StartMatch(); });
    connect(CmdOk[1], &QPushButton::clicked, this, [this] { CancelNewPlayer(); });
    // The summary follows the current entry, whether a click or a key made it current.
    connect(FilPlayer, &QListWidget::currentItemChanged, this, [this] { ShowSummary(); });
    connect(FilPlayer, &QListWidget::itemClicked, this, [this] { ShowSummary(); });
    // Clicking an opponent, or moving to it with the keys, shows who it is and how strong.
    connect(FilEnemy, &QListWidget::itemClicked, this, [this] { ShowOpponent(); });
    connect(FilEnemy, &QListWidget::currentItemChanged, this, [this] { ShowOpponent(); });
    strengths = new OpponentStrengths(folders_, this);
    strengths->onUpdated = [this] { ShowOpponent(); };
    connect(cmdLoadPlyFile, &QPushButton::clicked, this, [this] { LoadPlayer(); });
    // The chosen player's 戦績: the list's context menu, and Ctrl+R while the list has the focus.
    actHistory = new QAction(FromUtf8(LoadText(kTextHistoryMenuItem)), FilPlayer);
    actHistory->setObjectName(QStringLiteral("actHistory"));
    actHistory->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    actHistory->setShortcutContext(Qt::WidgetShortcut);
    FilPlayer->addAction(actHistory);
    FilPlayer->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(actHistory, &QAction::triggered, this, [this] { ShowHistory(); });
    connect(cmdReturn, &QPushButton::clicked, this, [this] {
        FraPlayer->hide();
        ArrangeFrames();
        cmdLN[1]->setFocus();
    });
}

void StartupWindow::BringToFront(QGroupBox* frame) {
    frame->show();
    ArrangeFrames();
}

void StartupWindow::ArrangeFrames() {
    // Front to back. Only the front frame takes input: the frames behind it are disabled, so that
    // neither Tab nor a key reaches a button that the front frame covers.
    const std::array<QGroupBox*, 5> stack{FraisitOk, FraEnemy, fraWhatname, FraPlayer, FraStart};
    QGroupBox* front = nullptr;
    for (QGroupBox* frame : stack) {
        if (!front && !frame->isHidden()) front = frame;
        frame->setEnabled(frame == front);
    }
    // "名前を入力" is the window's default button while the name entry is in front.
    cmdName->setDefault(front == fraWhatname);
}

void StartupWindow::Load() {
    lblSetsumei->clear();
    const Game::StartupChoices choices = game_.ListChoices();
    Fill(FilEnemy, choices.opponents);
    if (choices.opponentsFound) {
        strengths->Refresh();
    } else {
        lblSetsumei->setText(FromUtf8(LoadText(kTextNoEnemyHelp)));
        lblSetsumei->resize(width(), lblSetsumei->height());
        FraStart->hide();
        ArrangeFrames();
    }
    Fill(FilPlayer, choices.players);
}

QString StartupWindow::DateTimeText(double oleDate) {
    // OLE dates run from 100-01-01 to 9999-12-31; anything else is no date.
    if (!std::isfinite(oleDate) || oleDate < -657434.0 || oleDate >= 2958466.0) return {};
    const double whole = std::trunc(oleDate);
    // The fraction is the time of day, also for days before 1899-12-30.
    auto msecs = static_cast<qint64>(std::llround(std::fabs(oleDate - whole) * 86400000.0));
    QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(whole));
    if (msecs >= 86400000) {
        msecs -= 86400000;
        date = date.addDays(1);
    }
    const QDateTime moment(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(msecs)));
    // The Japanese form, whatever the system's locale: the texts around it are Japanese too.
    return QLocale(QLocale::Japanese, QLocale::Japan).toString(moment, QStringLiteral("yyyy/MM/dd H:mm:ss"));
}

QString StartupWindow::Summary(const DataFolders& folders, const std::string& fileName) {
    // No message box: an unreadable file is said in the summary's place.
    const Result<PlayerData> read = ReadPlayerWithoutCards(folders, fileName);
    if (!read) return FromUtf8(LoadText(read.error().text));
    const PlayerData& player = *read;
    const QString lines[] = {
        // A player is its file: a copied or renamed file is shown by its own name, not the one inside,
        // as the name its file is written with (a file name in code page 932 bytes as its text).
        FromUtf8(RecordNameOfFile(fileName)) + QStringLiteral(":"),
        QStringLiteral("前回試合時刻: ") + DateTimeText(player.LastPlayed),
        QStringLiteral("ランキング"),
        QStringLiteral("一位:") + QString::number(player.Placings[0]),
        QStringLiteral("二位:") + QString::number(player.Placings[1]),
        QStringLiteral("三位:") + QString::number(player.Placings[2]),
        QStringLiteral("四位:") + QString::number(player.Placings[3]),
    };
    QStringList joined(std::begin(lines), std::end(lines));
    return joined.join(QStringLiteral("\r\n"));
}

void StartupWindow::EnterName() {
    // The name exactly as typed, blanks and all.
    if (!game_.NewPlayer(ToUtf8(txtYourName->text()))) return;
    BringToFront(FraEnemy);
    FocusWithoutEntry(FilEnemy);
}

void StartupWindow::ChooseEnemies() {
    std::vector<std::string> chosen;
    for (int i = 0; i < FilEnemy->count(); ++i) {
        if (FilEnemy->item(i)->isSelected()) chosen.push_back(FileNameOf(FilEnemy->item(i)));
    }
    if (!game_.ChooseOpponents(chosen)) return;
    BringToFront(FraisitOk);
    CmdOk[0]->setFocus();
}

void StartupWindow::StartMatch() {
    // The game closes this window (through the view) before it deals.
    game_.BeginMatch();
}

void StartupWindow::CancelNewPlayer() {
    game_.CancelNewPlayer();
    fraWhatname->hide();
    FraEnemy->hide();
    FraisitOk->hide();
    FraPlayer->hide();
    ArrangeFrames();
    cmdLN[0]->setFocus();
}

void StartupWindow::ShowSummary() {
    const QListWidgetItem* item = FilPlayer->currentItem();
    if (!item) return;
    lblSetsumei->setText(Summary(folders_, FileNameOf(item)));
}

QString StartupWindow::OpponentText(const std::string& fileName) const {
    std::string error;
    const std::optional<EnemyData> record =
        IsPlainName(fileName) ? ReadEnemyFileWithoutCards(folders_.Enemy() / fileName, &error) : std::nullopt;
    if (!record) {
        return widgets::FileNameText(fileName) +
               QStringLiteral("\r\nこのファイルは読めません。敵ファイルではないか、壊れています。");
    }
    QString text = FromUtf8(record->Name);
    if (!record->Description.empty()) text += QStringLiteral("\r\n") + FromUtf8(record->Description);
    text += QStringLiteral("\r\n\r\n");
    // While a league is played, a result read before may be the old figure of a changed opponent.
    const std::optional<league::LeagueCacheEntry> result = strengths->For(fileName);
    if (strengths->Computing()) {
        text += QStringLiteral("強さ: 計算中…");
    } else if (strengths->Failed()) {
        text += QStringLiteral("強さ: 計算できませんでした");
    } else if (result && result->rank > 0) {
        text += QStringLiteral("強さ: 平均順位 %1 ±%2\r\n（%3体中 %4位）")
                    .arg(result->meanPlace, 0, 'f', 2)
                    .arg(result->halfWidth, 0, 'f', 2)
                    .arg(result->entrants)
                    .arg(result->rank);
    } else if (result) {
        text += QStringLiteral("強さ: 比べる相手が足りないため、計算できません");
    }
    return text;
}

void StartupWindow::ShowOpponent() {
    // Only while "Choose Enemy" is the front frame; lblSetsumei keeps what it shows otherwise.
    if (FraEnemy->isHidden() || !FraEnemy->isEnabled()) return;
    const QListWidgetItem* item = FilEnemy->currentItem();
    if (!item) return;
    lblSetsumei->setText(OpponentText(FileNameOf(item)));
}

void StartupWindow::LoadPlayer() {
    const QList<QListWidgetItem*> selected = FilPlayer->selectedItems();
    std::optional<std::string> chosen;
    if (!selected.isEmpty()) chosen = FileNameOf(selected.front());
    switch (game_.OpenPlayer(chosen)) {
        case Game::OpenOutcome::Resumed: game_.ResumeRound(); return;
        case Game::OpenOutcome::ChooseOpponents:
            BringToFront(FraEnemy);
            FocusWithoutEntry(FilEnemy);
            return;
        case Game::OpenOutcome::Failed: return;  // the list stays
    }
}

void StartupWindow::ShowHistory() {
    const QListWidgetItem* item = FilPlayer->currentItem();
    if (!item) {
        dialogs_.Message(LoadText(kTextChoosePlayer), MessageIcon::None);
        return;
    }
    if (onShowHistory) onShowHistory(FileNameOf(item));
}

void StartupWindow::CloseByProgram() {
    closingByProgram_ = true;
    hide();
}

void StartupWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    if (!closingByProgram_ && onUserClose) onUserClose();
}

void StartupWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Enter presses the focused button, which lies in the front frame (the frames behind it take
    // no focus), else the default button, which is set only while the name entry is in front.
    if (auto* focused = qobject_cast<QPushButton*>(focusWidget());
        focused && focused->isVisible() && focused->isEnabled()) {
        focused->click();
    } else if (cmdName->isDefault() && cmdName->isEnabled()) {
        cmdName->click();
    }
    event->accept();
}

}  // namespace pelmora::screens
