#include "screens/screens.h"

#include <algorithm>

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QWindow>

#include "engine/announcer.h"
#include "engine/game.h"
#include "screens/about_panel.h"
#include "screens/controls.h"
#include "screens/history_window.h"
#include "screens/rules_window.h"
#include "screens/score_sheet.h"
#include "screens/screen_dialogs.h"
#include "screens/speech.h"
#include "screens/startup_window.h"
#include "screens/table_window.h"
#include "screens/turn_pause.h"

namespace pelmora::screens {

Screens::Screens(Dialogs& dialogs, DataFolders folders)
    : quitProgram([] { QCoreApplication::exit(0); }),
      dialogs_(dialogs),
      folders_(std::move(folders)),
      ownSaveDialog_(std::make_unique<QtSaveFileDialog>()),
      saveDialog_(ownSaveDialog_.get()) {
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
    InstallAccessibleRoles();
    channel_ = std::make_unique<AnnouncementChannel>([this]() -> std::unique_ptr<Voice> {
        if (makeVoice) return makeVoice();
        return std::make_unique<DesktopVoice>();
    });
    // The pause after an opponent's turn lasts until "ドボンできます" has been said.
    channel_->onPauseReleased = [this] {
        if (pause_) pause_->Release();
    };
    channel_->onSpeechLost = [this] {
        if (table_) table_->SetSpeakChecked(false);
    };
}

void Screens::SetGame(Game& game) {
    game_ = &game;
    if (announcer_) return;
    announcer_ = std::make_unique<Announcer>(game, *channel_);
    game.AddObserver(announcer_.get());
}

void Screens::SetSpeaking(bool on) {
    channel_->SetSpeaking(on);
    if (table_) table_->SetSpeakChecked(channel_->Speaking());
}

bool Screens::Speaking() const { return channel_->Speaking(); }

Screens::~Screens() {
    delete table_.data();
    delete sheet_.data();
    delete startup_.data();
    delete about_.data();
    delete rules_.data();
    delete history_.data();
    for (const QPointer<QWidget>& window : retired_) delete window.data();
    if (pause_) pause_->holdWhile = nullptr;
}

TableWindow* Screens::Table() const { return table_; }
ScoreSheet* Screens::Sheet() const { return sheet_; }
StartupWindow* Screens::Startup() const { return startup_; }
AboutPanel* Screens::About() const { return about_; }
RulesWindow* Screens::Rules() const { return rules_; }
HistoryWindow* Screens::History() const { return history_; }

void Screens::SetSaveDialog(SaveFileDialog* dialog) { saveDialog_ = dialog ? dialog : ownSaveDialog_.get(); }

void Screens::ShowHistory(const std::string& player) {
    if (!history_) {
        history_ = new HistoryWindow(chronicle_, folders_, dialogs_, *saveDialog_);
        history_->resize(history_->sizeHint());
        QRect area = QRect(QPoint(0, 0), history_->size());
        if (const QScreen* screen = QGuiApplication::primaryScreen()) area.moveCenter(screen->availableGeometry().center());
        widgets::PlaceOnScreen(history_, area.topLeft());
    }
    history_->ShowPlayer(player);
    history_->show();
    history_->raise();
    history_->activateWindow();
}

void Screens::ShowRules() {
    if (!rules_) {
        rules_ = new RulesWindow();
        QRect area = QRect(QPoint(0, 0), rules_->size());
        if (const QScreen* screen = QGuiApplication::primaryScreen()) area.moveCenter(screen->availableGeometry().center());
        widgets::PlaceOnScreen(rules_, area.topLeft());
        // Without a window manager nothing else would take the keys back when the rules close.
        rules_->onClosed = [this] {
            QWidget* back = beforeRules_.data();
            if (back && back->isVisible() && back->isEnabled()) back->activateWindow();
        };
    }
    if (QWidget* active = QApplication::activeWindow(); active && active != rules_.data()) beforeRules_ = active;
    rules_->show();
    rules_->raise();
    rules_->activateWindow();
}

bool Screens::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1)
        return QObject::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) return QObject::eventFilter(watched, event);
    const QWidget* window = widget->window();
    const bool ours = window == table_.data() || window == sheet_.data() || window == startup_.data() ||
                      window == about_.data() || window == rules_.data() || window == history_.data();
    if (!ours) return QObject::eventFilter(watched, event);
    ShowRules();
    return true;
}

void Screens::Retire(QWidget* window) {
    if (!window) return;
    retired_.erase(std::remove_if(retired_.begin(), retired_.end(), [](const QPointer<QWidget>& w) { return w.isNull(); }),
                   retired_.end());
    retired_.emplace_back(window);
    window->deleteLater();
}

void Screens::ShowAbout() {
    if (!about_) about_ = new AboutPanel();
    about_->show();
    about_->raise();
}

void Screens::SetPause(TurnPause* pause) {
    pause_ = pause;
    if (!pause_) return;
    if (table_) pause_->UseTimer(table_->TurnTimer());
    pause_->holdWhile = [this] { return channel_->HoldingPause(); };
    // A pause that returns because the application is quitting: the match is saved as if the
    // table window had been closed, instead of being lost with the process.
    pause_->onQuitting = [this] {
        if (game_ && game_->OpponentsMoving() && !game_->QuitRequested()) game_->RequestClose();
    };
}

// --- Windows.

TableView& Screens::OpenTable() {
    if (table_) return *table_;
    table_ = new TableWindow(*game_, dialogs_, folders_, [this] { ShowAbout(); });
    table_->showHistory = [this] {
        if (game_) ShowHistory(game_->Match().Player.Name);
    };
    widgets::PlaceOnScreen(table_, QPoint(Px(1995), Px(1935)));
    tableShown_ = false;
    // The turn speed lives as long as the window: a new window starts at its design interval.
    game_->SetTurnInterval(1000);
    if (pause_) pause_->UseTimer(table_->TurnTimer());
    hiddenForQuit_ = false;
    channel_->SetNotification(table_->Notification());
    table_->SetSpeakChecked(channel_->Speaking());
    table_->onSpeak = [this](bool on) { SetSpeaking(on); };
    table_->onAsk = [this](TableQuestion question) {
        if (announcer_) announcer_->Ask(question);
    };
    return *table_;
}

void Screens::ShowTable() {
    // A window the user has closed stays closed until the program ends.
    if (!table_ || hiddenForQuit_) return;
    table_->show();
    if (!tableShown_) {
        // Once shown, the window's frame is known: the place is checked again with it.
        tableShown_ = true;
        widgets::PlaceOnScreen(table_, QPoint(Px(1995), Px(1935)));
    }
    table_->raise();
    table_->activateWindow();
}

void Screens::EnableTable(bool on) {
    if (table_) table_->setEnabled(on);
}

void Screens::HideTableForQuit() {
    hiddenForQuit_ = true;
    if (table_) table_->hide();
}

void Screens::ResumeAfterFailedSave() {
    // The match could not be saved, so the program goes on: a table hidden by the close comes back.
    hiddenForQuit_ = false;
    ShowTable();
}

void Screens::CloseTableAndQuit() {
    if (table_) table_->CloseByProgram();
    if (quitProgram) quitProgram();
}

void Screens::CloseTable() {
    if (!table_) return;
    table_->CloseByProgram();
    Retire(table_);
    table_ = nullptr;
    hiddenForQuit_ = false;
}

void Screens::ShowScoreSheet(const ScoreSheetTexts& texts) {
    if (sheet_) {
        sheet_->CloseByProgram();
        Retire(sheet_);
    }
    Game* game = game_;
    sheet_ = new ScoreSheet([game] {
        if (game) game->CloseScoreSheet();
    });
    sheet_->Fill(texts);
    const QPoint sheetPlace(Px(3750), Px(3600));
    widgets::PlaceOnScreen(sheet_, sheetPlace);
    // The sheet belongs to the table window: a window manager keeps it above the table, so a click
    // on the disabled table does not bury it. Only the windows are tied, not the widgets: a child
    // widget would be disabled along with the table.
    if (table_) {
        sheet_->winId();
        table_->winId();
        if (QWindow* sheetWindow = sheet_->windowHandle()) sheetWindow->setTransientParent(table_->windowHandle());
    }
    sheet_->show();
    widgets::PlaceOnScreen(sheet_, sheetPlace);
    sheet_->raise();
    sheet_->activateWindow();
    // The round ended even though the table was closed during its last pause: the next round
    // is dealt on the same window, and the save follows at the first check of that round.
    hiddenForQuit_ = false;
}

void Screens::CloseScoreSheet() {
    if (!sheet_) return;
    sheet_->CloseByProgram();
    Retire(sheet_);
    sheet_ = nullptr;
    // The keys go back to the table of the next round.
    if (table_ && table_->isVisible() && table_->isEnabled()) table_->activateWindow();
}

void Screens::CloseStartup() {
    if (!startup_) return;
    startup_->CloseByProgram();
    Retire(startup_);
    startup_ = nullptr;
}

void Screens::ShowStartup() {
    if (!game_) return;
    CloseStartup();
    startup_ = new StartupWindow(*game_, dialogs_, folders_);
    startup_->onUserClose = [this] {
        if (quitProgram) quitProgram();
    };
    startup_->onShowHistory = [this](const std::string& player) { ShowHistory(player); };
    const QPoint startupPlace(Px(4875), Px(2790));
    widgets::PlaceOnScreen(startup_, startupPlace);
    startup_->Load();
    startup_->show();
    widgets::PlaceOnScreen(startup_, startupPlace);
    startup_->raise();
    startup_->activateWindow();
}

}  // namespace pelmora::screens
