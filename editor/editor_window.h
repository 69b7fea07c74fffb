// Tarvok's single window: it edits one opponent record (EnemyData) and writes it as an opponent
// file for Pelmora, or reads such a file back to change it.
//
// The controls are the editing surface. They are copied into the record just before a file is
// written and filled from the record just after a file is read; in between the two are
// independent. The record's Hand, Preference and TotalPoints are never shown: they keep what the
// last file read held (zeros in a fresh editor) and are written with the record. FaceFile changes
// only when a picture is chosen or a file is read.
//
// The controls keep the names they have on the form, so a rule about `Text2(13)` leads straight to
// the member Text2[13]. Arrays of like controls are indexed from 0.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include <QString>
#include <QWidget>

#include "editor/editor_dialogs.h"
#include "records/records.h"
#include "storage/files.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace pelmora::widgets {
class NotificationLabel;
}

namespace tarvok {

class StrengthStrip;

inline constexpr int kSpeechBoxes = 20;
inline constexpr int kSettingBars = 4;

class EditorWindow final : public QWidget {
    Q_OBJECT

public:
    // `programFolder` holds the data folders: opponent files in `enemy`, face pictures in `p`.
    EditorWindow(std::filesystem::path programFolder, FileDialogs& fileDialogs, MessageBoxes& messages,
                 QWidget* parent = nullptr);

    // The current opponent record, as last read or as copied from the controls for a write.
    const pelmora::EnemyData& Record() const { return record_; }

    // Controls of the left half.
    QLabel* Label5 = nullptr;           // "36px*36px": the size the face boxes of the game show
    QPushButton* cmdShashin = nullptr;  // "顔写真": choose the face picture
    QLabel* Picture1 = nullptr;         // the face picture, at its own size from the top-left corner
    QLabel* Label1 = nullptr;           // "名前"
    QLabel* Label4 = nullptr;           // "説明文"
    std::array<QLineEdit*, 2> Text1{};  // 0: Name, 1: Description
    std::array<QScrollBar*, kSettingBars> HScroll1{};  // AimHigh, Lookahead, Timidity, Carelessness
    std::array<QLabel*, kSettingBars> Label2{};        // titles of the bars (Label2[1] is above bar 0)
    QPushButton* Command2 = nullptr;    // "ファイルを読む"
    QPushButton* Command3 = nullptr;    // "clear"
    QPushButton* Command1 = nullptr;    // "コンパイル"

    // The speech lines of the right half and their titles. Label3 has no members 13 and 15.
    std::array<QLineEdit*, kSpeechBoxes> Text2{};
    std::array<QLabel*, 22> Label3{};

    // Below the form's client area: how strong the opponent as edited is against those in enemy.
    StrengthStrip* lblStrength = nullptr;
    pelmora::widgets::NotificationLabel* notification = nullptr;  // tells a screen reader each new rating

private slots:
    void ChooseFace();   // "顔写真"
    void ClearForm();    // "clear"
    void Compile();      // "コンパイル"
    void ReadFile();     // "ファイルを読む"
    void RateEdited();   // asks the strength strip to rate the form's settings

private:
    void CreateControls();
    void SetTabOrder();
    void ControlsToRecord();
    void RecordToControls();
    // Shows the picture FaceFile names in the folder p; on any failure (no name, a name that is no
    // plain file name, no such file, not a picture) the face box keeps what it showed. Returns
    // whether a picture was loaded.
    bool LoadFace();
    // A box over the window; `details` (bytes, a path among them) are its detailed text.
    void Tell(const QString& text, pelmora::MessageIcon icon, const std::string& details = {});

    pelmora::DataFolders folders_;
    FileDialogs& fileDialogs_;
    MessageBoxes& messages_;
    pelmora::EnemyData record_;
    // The opponent file in enemy that the form was last read from or written to: the strength strip
    // leaves it out of the opponents it rates against. Empty before any, and after "clear".
    std::filesystem::path ownFile_;
};

}  // namespace tarvok
