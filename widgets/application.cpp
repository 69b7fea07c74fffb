/*
 * Sets up what both programs share at start and shows their message boxes. The program folder
 * leads to the data home, and a failure to make that home is reported through ShowMessageBox.
 * DialogOwner picks the parent window, and DetailsText turns the folder and reason bytes into
 * text. Locale, translations and font are set once on the whole application.
 */
#include "widgets/application.h"

#include <optional>
#include <string_view>

#include <QApplication>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QStringList>
#include <QWidget>

#include "engine/texts.h"
#include "storage/utf8.h"
#include "widgets/text.h"

namespace pelmora::widgets {

std::filesystem::path ProgramFolder() {
    // The folder as the system gives it is tried first; Qt's text path, turned back into bytes, is
    // the fallback when that gives nothing.
    if (std::optional<std::filesystem::path> folder = RunningProgramFolder()) return *folder;
    return PathFromText(QCoreApplication::applicationDirPath());
}

DataHome StartDataHome() {
    const std::filesystem::path program = ProgramFolder();
    // The bundled data is looked for below the program folder, at the relative path
    // PELMORA_BUNDLED_DATA.
    return ChooseDataHome(program, program / PELMORA_BUNDLED_DATA, CurrentEnvironment());
}

void TellDataHomeFailure(const DataHome& home, const QString& title) {
    if (home.error.empty()) return;
    ShowMessageBox(DialogOwner(), title, FromUtf8(LoadText(kTextCannotCreate)), MessageIcon::Error,
                   DetailsText(home.folder.native() + "\n" + home.error));
}

bool UseJapaneseStandardDialogs() {
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    // The default locale is set before the load is tried, so it stays Japanese even when the
    // translations are missing.
    QLocale::setDefault(japanese);
    // Parented to the application object, which then owns it; when the load fails it is deleted
    // here instead.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(japanese, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

QFont ApplicationFont() {
    QFont font;
    font.setFamilies({QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans CJK JP")});
    font.setPointSize(9);
    return font;
}

void UseApplicationFont() { QApplication::setFont(ApplicationFont()); }

QMessageBox::Icon MessageBoxIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Warning: return QMessageBox::Warning;
        case MessageIcon::Error: return QMessageBox::Critical;
        case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

QWidget* DialogOwner() {
    const auto takesInput = [](const QWidget* w) { return w && w->isVisible() && w->isEnabled(); };
    if (QWidget* active = QApplication::activeWindow(); takesInput(active)) return active;
    QWidget* only = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!takesInput(w) || w->windowType() != Qt::Window) continue;
        if (only) return nullptr;  // more than one: none is clearly the owner
        only = w;
    }
    return only;
}

QString DetailsText(const std::string& details) {
    QString text;
    std::string_view rest(details);
    while (!rest.empty()) {
        const std::size_t length = Utf8SequenceLength(rest);
        // No UTF-8 sequence starts here (length 0): the single byte is written in hex, so byte
        // 0x82 becomes \x82, and the scan goes on at the next byte.
        if (length == 0) {
            text += QStringLiteral("\\x%1").arg(static_cast<unsigned char>(rest.front()), 2, 16, QLatin1Char('0'));
            rest.remove_prefix(1);
            continue;
        }
        text += QString::fromUtf8(rest.data(), static_cast<qsizetype>(length));
        rest.remove_prefix(length);
    }
    return text;
}

void ShowMessageBox(QWidget* owner, const QString& title, const QString& text, MessageIcon icon,
                    const QString& details) {
    QMessageBox box(MessageBoxIcon(icon), title, text, QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);  // names from files and the user are shown, never rendered
    // Application-modal, so no other window takes input while the box is open; exec() returns only
    // once it is closed.
    box.setWindowModality(Qt::ApplicationModal);
    if (!details.isEmpty()) box.setDetailedText(details);
    box.exec();
}

}  // namespace pelmora::widgets
