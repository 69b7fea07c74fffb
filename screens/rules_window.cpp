/*
 * Builds an HTML page from the rules text and shows it read-only in a text browser that fills the
 * whole window. Escape closes the window, and every close then runs onClosed.
 */
#include "screens/rules_window.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "engine/texts.h"
#include "screens/controls.h"

namespace pelmora::screens {

namespace {

// The rules as a page: "■" lines are headings, "・" lines items, the others paragraphs.
QString RulesPage() {
    QString page;
    const QStringList lines = FromUtf8(LoadText(kTextRules)).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (line.isEmpty()) continue;
        // Each line is escaped first, so characters such as < or & in the rules show as text and
        // are not taken as markup.
        const QString escaped = line.toHtmlEscaped();
        if (line.startsWith(QStringLiteral("■"))) {
            // The heading mark itself is never escaped, so mid(1) drops just that mark: "■ 基本"
            // becomes "<h3>基本</h3>".
            page += QStringLiteral("<h3>") + escaped.mid(1).trimmed() + QStringLiteral("</h3>");
        } else {
            page += QStringLiteral("<p style=\"margin-top:2px; margin-bottom:4px;\">") + escaped + QStringLiteral("</p>");
        }
    }
    return page;
}

}  // namespace

RulesWindow::RulesWindow() {
    setObjectName(QStringLiteral("frmRules"));
    setWindowTitle(QStringLiteral("遊び方"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // Small enough to lie on a 1280 x 1024 screen at twice the size.
    resize(Px(7200), Px(7200));

    text = new QTextBrowser(this);
    text->setObjectName(QStringLiteral("txtRules"));
    text->setOpenLinks(false);
    text->setHtml(RulesPage());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(text);
    // Focus given to the window goes on to the browser, so its scrolling keys work at once.
    setFocusProxy(text);
}

void RulesWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // onClosed runs only after the base close handling.
    if (onClosed) onClosed();
}

void RulesWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace pelmora::screens
