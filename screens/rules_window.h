// "遊び方": the rules of the game as it plays them, with the keys of the table, in a window of its
// own that F1 opens from any of the game's windows. It takes no part in the game: reading it
// changes nothing at the table.
#pragma once

#include <functional>

#include <QWidget>

class QTextBrowser;

namespace pelmora::screens {

class RulesWindow final : public QWidget {
public:
    RulesWindow();

    QTextBrowser* text = nullptr;
    // Runs when the window has been closed (the keys go back to the window it was opened from).
    std::function<void()> onClosed;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace pelmora::screens
