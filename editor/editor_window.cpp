#include "editor/editor_window.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>

#include "editor/strength_strip.h"
#include "engine/texts.h"
#include "storage/file_io.h"
#include "storage/record_codec.h"
#include "widgets/accessible.h"
#include "widgets/application.h"
#include "widgets/controls.h"
#include "widgets/face_picture.h"
#include "widgets/text.h"
#include "widgets/twips.h"

namespace tarvok {

namespace {

using pelmora::EnemyData;
using pelmora::MessageIcon;
using pelmora::widgets::FromUtf8;
using pelmora::widgets::Indexed;
using pelmora::widgets::MakeButton;
using pelmora::widgets::MakeLabel;
using pelmora::widgets::PathFromText;
using pelmora::widgets::PathText;
using pelmora::widgets::Px;
using pelmora::widgets::ToUtf8;
using pelmora::widgets::TwipsRect;

// The four personality bars: each at left 840, 2835 x 225, with its title label 1680 x 240 at
// left 120 just above it. The label array is numbered in another order than the bars.
struct BarRow {
    int top;
    int label;
    const char* caption;
    int labelTop;
    std::int16_t EnemyData::*field;
};
constexpr BarRow kBars[kSettingBars] = {
    {2265, 1, "大きな勝ちをねらう", 2040, &EnemyData::AimHigh},
    {2805, 3, "先読み度", 2535, &EnemyData::Lookahead},
    {3375, 2, "恐がり度", 3120, &EnemyData::Timidity},
    {3915, 0, "うっかり度", 3645, &EnemyData::Carelessness},
};
constexpr int kBarMinimum = 0;
// The form's client area, and the strength strip below it (one line of the 9-point font).
constexpr int kFormWidth = 7365;
constexpr int kFormHeight = 5625;
constexpr int kStripHeight = 300;
constexpr int kBarMaximum = 100;

// The speech boxes, in box order: the title label beside each box and the slot of
// EnemyData::Serifu it edits. The boxes follow the order of the game's events, not of the slots.
struct SpeechRow {
    int label;
    const char* caption;
    int labelTop;
    int slot;
};
constexpr SpeechRow kSpeech[kSpeechBoxes] = {
    {0, "Ace", 180, pelmora::kSerifuAce},
    {1, "2を出す", 465, pelmora::kSerifuTwo},
    {2, "2もってる", 720, pelmora::kSerifuAnswerTwo},
    {3, "2で取る（注", 990, pelmora::kSerifuTakePending},
    {4, "８", 1275, pelmora::kSerifuEight},
    {5, "10", 1530, pelmora::kSerifuTen},
    {6, "11（注", 1800, pelmora::kSerifuJack},
    {7, "引く１", 2070, pelmora::kSerifuDraw1},
    {8, "引く２", 2340, pelmora::kSerifuDraw2},
    {9, "みんな引く", 2595, pelmora::kSerifuDraw3},
    {10, "出す０（注", 2880, pelmora::kSerifuPlain1},
    {11, "出す１", 3120, pelmora::kSerifuPlain2},
    {12, "出す２", 3405, pelmora::kSerifuPlain3},
    {14, "ドボン\u3000注", 3720, pelmora::kSerifuDobon},
    {17, "大負け", 3960, pelmora::kSerifuBigLoss},
    {16, "大勝", 4200, pelmora::kSerifuBigWin},
    {18, "勝ち", 4485, pelmora::kSerifuWin},
    {19, "負け", 4800, pelmora::kSerifuLoss},
    {21, "1000点", 5040, pelmora::kSerifuThousand},
    {20, "優勝", 5325, pelmora::kSerifuChampion},
};
// Speech boxes: left 4875, 2280 x 270, one under the other from top 150.
constexpr int kSpeechBoxLeft = 4875;
constexpr int kSpeechBoxTop = 150;
constexpr int kSpeechBoxPitch = 270;
// Their title labels stand at left 3960, 870 x 225; Label3[18] is 975 x 255.
constexpr int kSpeechLabelLeft = 3960;
constexpr int kWideSpeechLabel = 18;

// The picture dialog's one entry: the dialog shows the name "ピクチャ (*.bmp;*.ico)" and its details
// (hidden) are the patterns it matches; names on Linux are case sensitive, so the upper-case
// extensions are listed as well.
const QString kPictureFilter = QStringLiteral("ピクチャ (*.bmp;*.ico) (*.bmp *.ico *.BMP *.ICO)");

// A few captions are a little wider in the 9-point font than the place they are given ("2で取る（注"
// by a pixel or two). Such a label grows to its caption; where that would run into
// the control beside it, it moves left to end a pixel before it, so no caption is cut off.
void FitCaptionBefore(QLabel* label, int boxLeft) {
    const int needed = label->fontMetrics().horizontalAdvance(label->text());
    QRect place = label->geometry();
    if (needed <= place.width()) return;
    place.setWidth(needed);
    if (place.right() > boxLeft - 2) place.moveRight(boxLeft - 2);
    label->setGeometry(place);
}

// "36px*36px" keeps its given width: where the caption is a pixel or two wider in the 9-point font,
// its letters are set a little closer instead.
void FitCaptionInWidth(QLabel* label) {
    QFont font = label->font();
    for (qreal spacing = 0.0; spacing >= -1.0; spacing -= 0.1) {
        font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
        if (QFontMetrics(font).horizontalAdvance(label->text()) <= label->contentsRect().width()) break;
    }
    label->setFont(font);
}

QLineEdit* MakeTextBox(QWidget* parent, const QString& name, const QRect& place) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setGeometry(place);
    // A string field holds up to 65535 bytes; the default limit of 32767 characters would cut a
    // longer ASCII line of a file read, and write it back shortened.
    box->setMaxLength(static_cast<int>(pelmora::kMaxTextBytes));
    return box;
}

}  // namespace

EditorWindow::EditorWindow(std::filesystem::path programFolder, FileDialogs& fileDialogs,
                           MessageBoxes& messages, QWidget* parent)
    : QWidget(parent), folders_(std::move(programFolder)), fileDialogs_(fileDialogs), messages_(messages) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromUtf8(kEditorTitle));
    resize(pelmora::widgets::TwipsSize(kFormWidth, kFormHeight + kStripHeight));
    // Before the first window is made: its role is given as it is made.
    pelmora::widgets::InstallAccessibleRoles();
    CreateControls();
    SetTabOrder();
    RateEdited();
}

void EditorWindow::CreateControls() {
    Label5 = MakeLabel(this, QStringLiteral("Label5"), QStringLiteral("36px*36px"),
                       TwipsRect(1860, 555, 885, 255));
    FitCaptionInWidth(Label5);
    cmdShashin = MakeButton(this, QStringLiteral("cmdShashin"), QStringLiteral("顔写真"),
                            TwipsRect(1815, 810, 975, 345));

    // A sunken two-pixel border leaves the 36 x 36 pixels inside that the game's face boxes show.
    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(TwipsRect(3075, 585, 600, 600));
    Picture1->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    Picture1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Label1 = MakeLabel(this, QStringLiteral("Label1"), QStringLiteral("名前"), TwipsRect(60, 1275, 795, 255));
    Text1[0] = MakeTextBox(this, Indexed("Text1", 0), TwipsRect(870, 1260, 2820, 270));
    Label4 = MakeLabel(this, QStringLiteral("Label4"), QStringLiteral("説明文"), TwipsRect(75, 1635, 645, 270));
    Text1[1] = MakeTextBox(this, Indexed("Text1", 1), TwipsRect(870, 1635, 2820, 270));

    for (int bar = 0; bar < kSettingBars; ++bar) {
        const BarRow& row = kBars[bar];
        Label2[static_cast<std::size_t>(row.label)] = MakeLabel(
            this, Indexed("Label2", row.label), QString::fromUtf8(row.caption), TwipsRect(120, row.labelTop, 1680, 240));
        auto* scroll = new QScrollBar(Qt::Horizontal, this);
        scroll->setObjectName(Indexed("HScroll1", bar));
        scroll->setGeometry(TwipsRect(840, row.top, 2835, 225));
        scroll->setRange(kBarMinimum, kBarMaximum);
        scroll->setSingleStep(1);
        scroll->setPageStep(10);
        scroll->setValue(0);
        scroll->setFocusPolicy(Qt::StrongFocus);  // the bars take part in the tab order
        HScroll1[static_cast<std::size_t>(bar)] = scroll;
    }

    Command2 = MakeButton(this, QStringLiteral("Command2"), QStringLiteral("ファイルを読む"),
                          TwipsRect(630, 4380, 2535, 465));
    Command3 = MakeButton(this, QStringLiteral("Command3"), QStringLiteral("clear"), TwipsRect(3165, 4380, 555, 450));
    Command1 = MakeButton(this, QStringLiteral("Command1"), QStringLiteral("コンパイル"),
                          TwipsRect(630, 4845, 2520, 600));

    for (int box = 0; box < kSpeechBoxes; ++box) {
        const SpeechRow& row = kSpeech[box];
        const bool wide = row.label == kWideSpeechLabel;
        QLabel* title = MakeLabel(this, Indexed("Label3", row.label), QString::fromUtf8(row.caption),
                                  TwipsRect(kSpeechLabelLeft, row.labelTop, wide ? 975 : 870, wide ? 255 : 225));
        FitCaptionBefore(title, Px(kSpeechBoxLeft));
        Label3[static_cast<std::size_t>(row.label)] = title;
        Text2[static_cast<std::size_t>(box)] = MakeTextBox(
            this, Indexed("Text2", box), TwipsRect(kSpeechBoxLeft, kSpeechBoxTop + kSpeechBoxPitch * box, 2280, 270));
    }

    // For a screen reader: each field is named by its caption, and each caption tied to its field.
    // The bars give their values themselves.
    Label1->setBuddy(Text1[0]);
    Text1[0]->setAccessibleName(Label1->text());
    Label4->setBuddy(Text1[1]);
    Text1[1]->setAccessibleName(Label4->text());
    for (int bar = 0; bar < kSettingBars; ++bar) {
        QLabel* caption = Label2[static_cast<std::size_t>(kBars[bar].label)];
        caption->setBuddy(HScroll1[static_cast<std::size_t>(bar)]);
        HScroll1[static_cast<std::size_t>(bar)]->setAccessibleName(caption->text());
    }
    for (int box = 0; box < kSpeechBoxes; ++box) {
        QLabel* caption = Label3[static_cast<std::size_t>(kSpeech[box].label)];
        caption->setBuddy(Text2[static_cast<std::size_t>(box)]);
        Text2[static_cast<std::size_t>(box)]->setAccessibleName(caption->text());
    }

    lblStrength = new StrengthStrip(folders_.Enemy(), this);
    lblStrength->setGeometry(TwipsRect(0, kFormHeight, kFormWidth, kStripHeight));
    // A screen reader is told each new rating: the strip is not where the focus is.
    notification = new pelmora::widgets::NotificationLabel(this);
    connect(lblStrength, &StrengthStrip::Settled, this, [this] { notification->Notify(lblStrength->text()); });
    for (QScrollBar* bar : HScroll1) connect(bar, &QScrollBar::valueChanged, this, &EditorWindow::RateEdited);

    connect(cmdShashin, &QPushButton::clicked, this, &EditorWindow::ChooseFace);
    connect(Command3, &QPushButton::clicked, this, &EditorWindow::ClearForm);
    connect(Command1, &QPushButton::clicked, this, &EditorWindow::Compile);
    connect(Command2, &QPushButton::clicked, this, &EditorWindow::ReadFile);
}

// The picture button first, then name and description, the four bars and the twenty speech
// boxes; the other buttons come after these.
void EditorWindow::SetTabOrder() {
    std::vector<QWidget*> order{cmdShashin, Text1[0], Text1[1]};
    order.insert(order.end(), HScroll1.begin(), HScroll1.end());
    order.insert(order.end(), Text2.begin(), Text2.end());
    order.insert(order.end(), {Command2, Command3, Command1});
    for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
    cmdShashin->setFocus();
}

void EditorWindow::ControlsToRecord() {
    record_.Name = ToUtf8(Text1[0]->text());
    record_.Description = ToUtf8(Text1[1]->text());
    for (int box = 0; box < kSpeechBoxes; ++box)
        record_.Serifu[static_cast<std::size_t>(kSpeech[box].slot)] =
            ToUtf8(Text2[static_cast<std::size_t>(box)]->text());
    for (int bar = 0; bar < kSettingBars; ++bar)
        record_.*kBars[bar].field = static_cast<std::int16_t>(HScroll1[static_cast<std::size_t>(bar)]->value());
}

void EditorWindow::RecordToControls() {
    Text1[0]->setText(FromUtf8(record_.Name));
    Text1[1]->setText(FromUtf8(record_.Description));
    for (int box = 0; box < kSpeechBoxes; ++box)
        Text2[static_cast<std::size_t>(box)]->setText(
            FromUtf8(record_.Serifu[static_cast<std::size_t>(kSpeech[box].slot)]));
    LoadFace();
    // A value the bar cannot take leaves that bar where it stands; the next write then writes the
    // bar's value. QScrollBar would clamp it instead, so it is checked here.
    for (int bar = 0; bar < kSettingBars; ++bar) {
        const int value = record_.*kBars[bar].field;
        if (value >= kBarMinimum && value <= kBarMaximum) HScroll1[static_cast<std::size_t>(bar)]->setValue(value);
    }
}

bool EditorWindow::LoadFace() {
    const QPixmap picture = pelmora::widgets::FacePicture(folders_, record_.FaceFile);
    if (picture.isNull()) return false;
    Picture1->setPixmap(pelmora::widgets::SmoothForRatio(picture, Picture1->devicePixelRatioF()));
    return true;
}

namespace {

// How a refusal of the encoder names a field: as the form labels it. A card's mark, which the form
// does not show, goes by its path in the record.
QString FieldTitle(const std::string& field) {
    if (field == "Name") return QStringLiteral("名前");
    if (field == "Description") return QStringLiteral("説明文");
    if (field == "FaceFile") return QStringLiteral("顔写真のファイル名");
    for (const SpeechRow& row : kSpeech) {
        if (field == "Serifu[" + std::to_string(row.slot) + "]") {
            return QStringLiteral("せりふ「%1」").arg(QString::fromUtf8(row.caption));
        }
    }
    return QString::fromStdString(field);
}

// The message for a record the encoder refuses: the field, and why.
QString RefusalText(const pelmora::FileError& refusal) {
    if (refusal.text == pelmora::kTextFieldTooLong) {
        return QStringLiteral("%1が長すぎます。Shift_JIS(CP932) で %2 バイトまでです。\n"
                              "ファイルは作成されていません。")
            .arg(FieldTitle(refusal.field))
            .arg(pelmora::kMaxTextBytes);
    }
    return QStringLiteral("%1に Shift_JIS(CP932) で保存できない文字があります。\n"
                          "ファイルは作成されていません。")
        .arg(FieldTitle(refusal.field));
}

}  // namespace

void EditorWindow::RateEdited() {
    // The record as the form stands, without copying the form into the current record: that copy
    // belongs to a write.
    EnemyData edited = record_;
    edited.Name = ToUtf8(Text1[0]->text());
    for (int bar = 0; bar < kSettingBars; ++bar)
        edited.*kBars[bar].field = static_cast<std::int16_t>(HScroll1[static_cast<std::size_t>(bar)]->value());
    lblStrength->Request(edited, ownFile_);
}

void EditorWindow::Tell(const QString& text, MessageIcon icon, const std::string& details) {
    messages_.Show(this, text, icon, pelmora::widgets::DetailsText(details));
}

void EditorWindow::ChooseFace() {
    const std::optional<QString> path =
        fileDialogs_.Open(this, QStringLiteral("顔写真"), kPictureFilter, PathText(folders_.Pictures()));
    if (!path) return;
    // Only the bare name is kept: the game and the editor look for the picture in p.
    const QString name = QFileInfo(*path).fileName();
    record_.FaceFile = ToUtf8(name);
    std::string why;
    const QPixmap picture = pelmora::widgets::FacePicture(folders_, record_.FaceFile, &why);
    if (!picture.isNull()) {
        Picture1->setPixmap(pelmora::widgets::SmoothForRatio(picture, Picture1->devicePixelRatioF()));
        return;
    }
    // The face box keeps what it showed; the user is told which file was refused and why.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(folders_.Pictures() / record_.FaceFile, ec)) {
        Tell(QStringLiteral("「%1」は p フォルダにありません。\n"
                            "顔写真は p フォルダから読み込まれます。この絵を p フォルダに入れてください。")
                 .arg(name),
             MessageIcon::Warning, why);
    } else {
        Tell(FromUtf8(pelmora::LoadText(pelmora::kTextFaceNotPicture, {ToUtf8(name)})), MessageIcon::Warning, why);
    }
}

void EditorWindow::ClearForm() {
    // The form now holds a new opponent: the file read or written before is one of its rivals again.
    ownFile_.clear();
    Picture1->clear();
    Text1[0]->clear();
    Text1[1]->clear();
    for (QScrollBar* bar : HScroll1) bar->setValue(50);
    for (QLineEdit* box : Text2) box->clear();
    // Also when the bars stood at 50 already and none of them moved.
    RateEdited();
}

void EditorWindow::Compile() {
    ControlsToRecord();
    // Refused before a file is chosen: the encoder names the first field a file cannot hold.
    const pelmora::Result<pelmora::Bytes> bytes = pelmora::EncodeEnemyFile(record_);
    if (!bytes) {
        Tell(RefusalText(bytes.error()), MessageIcon::Warning);
        return;
    }
    // The opponent's name is proposed as the file name only when it is a plain name: a name such as
    // "../a/b" would otherwise be one Enter away from a file outside enemy.
    const QString proposed = pelmora::IsPlainName(record_.Name) ? FromUtf8(record_.Name) : QString();
    const std::optional<QString> path = fileDialogs_.Save(this, QStringLiteral("Pelmora 敵ファイルの作成"), QString(),
                                                          PathText(folders_.Enemy()), proposed);
    if (!path) return;
    std::string error;
    if (!pelmora::WriteFileAtomically(PathFromText(*path), *bytes, &error)) {
        Tell(QStringLiteral("ファイルを作成できません。ディスクスペースがないか、フォルダが書き込み禁止になっています。\n%1")
                 .arg(*path),
             MessageIcon::Error, error);
        return;
    }
    ownFile_ = PathFromText(*path);
    RateEdited();
}

void EditorWindow::ReadFile() {
    const std::optional<QString> path =
        fileDialogs_.Open(this, QStringLiteral("Pelmora files"), QString(), PathText(folders_.Enemy()));
    if (!path) return;
    std::string error;
    std::optional<EnemyData> read = pelmora::ReadEnemyFile(PathFromText(*path), &error);
    if (!read) {
        // A file that opens but does not read as an opponent is damaged; the form is left as it was.
        QFile file(*path);
        const bool opens = QFileInfo(*path).isFile() && file.open(QIODevice::ReadOnly);
        Tell(opens ? QStringLiteral("このファイルは敵ファイルではないか、壊れています。読み込みをやめました。\n%1").arg(*path)
                   : QStringLiteral("ファイルが読み込めません。ファイルがないか、読み込み禁止になっています。\n%1").arg(*path),
             MessageIcon::Error, error);
        return;
    }
    record_ = std::move(*read);
    ownFile_ = PathFromText(*path);
    RecordToControls();
    RateEdited();
}

}  // namespace tarvok
