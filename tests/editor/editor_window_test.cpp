// Tarvok's window, driven offscreen through its buttons with scripted file dialogs: what it writes,
// what it reads back into which control, and how it refuses files and texts it cannot handle.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>

#include "editor/editor_dialogs.h"
#include "editor/editor_window.h"
#include "editor/strength_strip.h"
#include "records/records.h"
#include "storage/files.h"
#include "storage/record_codec.h"
#include "support/editor_doubles.h"
#include "support/fakes.h"
#include "widgets/accessible.h"
#include "widgets/application.h"
#include "widgets/twips.h"

namespace fs = std::filesystem;
using pelmora::EnemyData;
using pelmora::MessageIcon;
using tarvok::testing::DialogCall;
using tarvok::testing::RecordingMessages;
using tarvok::testing::ScriptedFileDialogs;

namespace {

// Converts through the path's narrow string, which fromStdString reads as UTF-8.
QString Q(const fs::path& path) { return QString::fromStdString(path.string()); }

// The four settings in the order of the file's block of four integers.
constexpr std::int16_t EnemyData::*kFileSettings[4] = {&EnemyData::Lookahead, &EnemyData::AimHigh,
                                                       &EnemyData::Timidity, &EnemyData::Carelessness};

// Returns the file's raw bytes; a missing file gives an empty vector.
std::vector<std::uint8_t> FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Creates the file or truncates it, then writes the bytes unchanged. The tests use it to plant
// damaged records and non-pictures.
void PutBytes(const fs::path& path, const QByteArray& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.constData(), bytes.size());
}

// When EncodeEnemy yields nothing, the result is an empty array. A data row built from it then
// tests an empty file.
QByteArray Encoded(const EnemyData& enemy) {
    const std::optional<pelmora::Bytes> bytes = pelmora::EncodeEnemy(enemy);
    if (!bytes) return {};
    return QByteArray(reinterpret_cast<const char*>(bytes->data()), static_cast<qsizetype>(bytes->size()));
}

// What the form shows, to tell whether an action left it alone.
struct FormState {
    // Holds Text1 and then Text2, in control order, so text moved from one box to another also
    // counts as a change.
    QStringList texts;
    QList<int> bars;
    // The pixmap's cacheKey changes whenever a different pixmap is set, so a replaced picture is
    // noticed even at the same size.
    qint64 picture = 0;
    bool operator==(const FormState&) const = default;
};

}  // namespace

// QtTest calls init before each test slot and cleanup after it. Every test therefore gets a new
// temporary folder, fresh scripted doubles and a new window.
class EditorWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<pelmora::testing::TempFolder> temp_;
    // The window receives these two doubles in its constructor. Tests queue answers on files_ and
    // read the dialog calls and message boxes the window produced back from both.
    ScriptedFileDialogs files_;
    RecordingMessages messages_;
    // Declared after the doubles, so it is destroyed before them. cleanup also resets it before
    // the folder it was given.
    std::unique_ptr<tarvok::EditorWindow> w_;

    // The window is built on the temporary root and uses its enemy and p folders, as the dialog
    // folders checked in cancelledDialogChangesNothing show.
    fs::path Enemy() const { return temp_->path() / "enemy"; }
    fs::path Pictures() const { return temp_->path() / "p"; }

    // The answer must be queued before the click, because the window asks for the file during the
    // click. A nullopt answer plays a user who cancels.
    void Compile(const std::optional<fs::path>& target) {
        files_.answers.push_back(target ? std::optional<QString>(Q(*target)) : std::nullopt);
        w_->Command1->click();
    }
    void Read(const std::optional<fs::path>& source) {
        files_.answers.push_back(source ? std::optional<QString>(Q(*source)) : std::nullopt);
        w_->Command2->click();
    }
    void ChooseFace(const std::optional<fs::path>& picture) {
        files_.answers.push_back(picture ? std::optional<QString>(Q(*picture)) : std::nullopt);
        w_->cmdShashin->click();
    }
    static void MakePicture(const fs::path& path, QSize size, const char* format = "BMP") {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QVERIFY(image.save(Q(path), format));
    }
    // With no picture shown this returns an invalid QSize, which never equals a real size in the
    // comparisons.
    QSize ShownPicture() const {
        const QPixmap shown = w_->Picture1->pixmap();
        return shown.isNull() ? QSize() : shown.size();
    }
    FormState Form() const {
        FormState state;
        for (QLineEdit* box : w_->Text1) state.texts << box->text();
        for (QLineEdit* box : w_->Text2) state.texts << box->text();
        for (QScrollBar* bar : w_->HScroll1) state.bars << bar->value();
        state.picture = w_->Picture1->pixmap().cacheKey();
        return state;
    }
    // Fills every control with something and shows a picture.
    void FillForm() {
        // A 20 × 20 picture is used because it differs from the 36, 32 and 10 pixel pictures of
        // other tests, so a test can tell whether the shown face changed.
        MakePicture(Pictures() / "before.bmp", QSize(20, 20));
        ChooseFace(Pictures() / "before.bmp");
        w_->Text1[0]->setText(QStringLiteral("前の名前"));
        w_->Text1[1]->setText(QStringLiteral("前の説明"));
        for (int box = 0; box < tarvok::kSpeechBoxes; ++box)
            w_->Text2[static_cast<std::size_t>(box)]->setText(QStringLiteral("前%1").arg(box));
        // The bars get 11, 22, 33 and so on, values that none of the tests' own settings use.
        for (int bar = 0; bar < tarvok::kSettingBars; ++bar)
            w_->HScroll1[static_cast<std::size_t>(bar)]->setValue(11 * (bar + 1));
        // Forgets the dialog call and any messages from filling the form, so tests count only what
        // their own action caused.
        files_.calls.clear();
        messages_.shown.clear();
    }
    // Counts every entry, folders included.
    std::size_t FilesIn(const fs::path& folder) const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }
    QWidget* Control(const QString& name) const;

private slots:
    void init() {
        temp_ = std::make_unique<pelmora::testing::TempFolder>();
        fs::create_directory(Enemy());
        fs::create_directory(Pictures());
        files_ = ScriptedFileDialogs();
        messages_ = RecordingMessages();
        w_ = std::make_unique<tarvok::EditorWindow>(temp_->path(), files_, messages_);
    }
    void cleanup() {
        w_.reset();
        temp_.reset();
    }

    void windowHasItsCaptionAndClientArea() {
        QCOMPARE(w_->windowTitle(), QStringLiteral("Tarvok for Pelmora"));
        // 7365 x 5625 twips, and below them the strength strip's line of 300 twips.
        QCOMPARE(w_->size(), QSize(491, 395));
        // 5625 twips ÷ 15 = 375 pixels of form, so the strip starts at y 375. Its 300 twips add 20
        // pixels for a height of 395; the width is 7365 ÷ 15 = 491.
        QCOMPARE(w_->lblStrength->geometry(), QRect(0, 375, 491, 20));
        // The face box's border leaves the 36 x 36 pixels that the hint beside it names.
        QCOMPARE(w_->Picture1->contentsRect().size(), QSize(36, 36));
    }

    void controlsStandAtTheirPlaces_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRect>("pixels");
        // Twips in the comments; 15 twips to a pixel.
        QTest::newRow("cmdShashin") << "cmdShashin" << QRect(121, 54, 65, 23);    // 1815, 810, 975 x 345
        QTest::newRow("Picture1") << "Picture1" << QRect(205, 39, 40, 40);        // 3075, 585, 600 x 600
        QTest::newRow("Label1") << "Label1" << QRect(4, 85, 53, 17);              // 60, 1275, 795 x 255
        QTest::newRow("Text1[0]") << "Text1[0]" << QRect(58, 84, 188, 18);        // 870, 1260, 2820 x 270
        QTest::newRow("Label4") << "Label4" << QRect(5, 109, 43, 18);             // 75, 1635, 645 x 270
        QTest::newRow("Text1[1]") << "Text1[1]" << QRect(58, 109, 188, 18);       // 870, 1635, 2820 x 270
        QTest::newRow("Command2") << "Command2" << QRect(42, 292, 169, 31);       // 630, 4380, 2535 x 465
        QTest::newRow("Command3") << "Command3" << QRect(211, 292, 37, 30);       // 3165, 4380, 555 x 450
        QTest::newRow("Command1") << "Command1" << QRect(42, 323, 168, 40);       // 630, 4845, 2520 x 600
        QTest::newRow("HScroll1[0]") << "HScroll1[0]" << QRect(56, 151, 189, 15);  // 840, 2265, 2835 x 225
        QTest::newRow("HScroll1[3]") << "HScroll1[3]" << QRect(56, 261, 189, 15);  // 840, 3915
        QTest::newRow("Label2[1]") << "Label2[1]" << QRect(8, 136, 112, 16);      // 120, 2040, 1680 x 240
        QTest::newRow("Label2[0]") << "Label2[0]" << QRect(8, 243, 112, 16);      // 120, 3645
        QTest::newRow("Text2[0]") << "Text2[0]" << QRect(325, 10, 152, 18);       // 4875, 150, 2280 x 270
        QTest::newRow("Text2[1]") << "Text2[1]" << QRect(325, 28, 152, 18);       // 4875, 420
        QTest::newRow("Text2[19]") << "Text2[19]" << QRect(325, 352, 152, 18);    // 4875, 5280
        QTest::newRow("Label3[0]") << "Label3[0]" << QRect(264, 12, 58, 15);      // 3960, 180, 870 x 225
        QTest::newRow("Label3[18]") << "Label3[18]" << QRect(264, 299, 65, 17);   // 3960, 4485, 975 x 255
        QTest::newRow("Label3[20]") << "Label3[20]" << QRect(264, 355, 58, 15);   // 3960, 5325
    }
    void controlsStandAtTheirPlaces() {
        QFETCH(QString, control);
        QFETCH(QRect, pixels);
        // Control maps names such as "Text2[19]" to the window's members.
        QWidget* widget = Control(control);
        QVERIFY2(widget != nullptr, qPrintable(control));
        QCOMPARE(widget->geometry(), pixels);
    }

    void labelArrayHasNoMembers13And15() {
        // The Label3 array has empty places at 13 and 15, so every loop over it must skip null
        // entries.
        QVERIFY(w_->Label3[13] == nullptr);
        QVERIFY(w_->Label3[15] == nullptr);
        for (std::size_t i : {0u, 12u, 14u, 16u, 21u}) QVERIFY(w_->Label3[i] != nullptr);
    }

    void tabOrderRunsFromPictureButtonThroughBoxes() {
        std::vector<QWidget*> expected{w_->cmdShashin, w_->Text1[0], w_->Text1[1]};
        expected.insert(expected.end(), w_->HScroll1.begin(), w_->HScroll1.end());
        expected.insert(expected.end(), w_->Text2.begin(), w_->Text2.end());
        std::vector<QWidget*> walked;
        QWidget* widget = w_->cmdShashin;
        do {
            // Only widgets that take Tab focus are kept, following the order of the focus chain.
            if (widget->focusPolicy() & Qt::TabFocus) walked.push_back(widget);
            widget = widget->nextInFocusChain();
        } while (widget != w_->cmdShashin && walked.size() < 40);
        QVERIFY(walked.size() >= expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) QVERIFY2(walked[i] == expected[i], qPrintable(QString::number(i)));
        // The window opens with the focus on the picture button.
        QCOMPARE(w_->focusWidget(), static_cast<QWidget*>(w_->cmdShashin));
    }

    // Every caption fits its label in the editor's font, so nothing is cut off, and no speech title's
    // text runs under the boxes.
    void captionsFitTheirLabels() {
        // This is the same font that main installs for the application, so these measurements
        // match what the window draws.
        const QFontMetrics metrics(pelmora::widgets::ApplicationFont());
        std::vector<QLabel*> labels{w_->Label1, w_->Label4};
        labels.insert(labels.end(), w_->Label2.begin(), w_->Label2.end());
        for (QLabel* label : w_->Label3)
            if (label) labels.push_back(label);
        for (QLabel* label : labels) {
            QVERIFY2(metrics.horizontalAdvance(label->text()) <= label->contentsRect().width(),
                     qPrintable(label->text()));
            // One pixel of slack is allowed between the font's height and the label's.
            QVERIFY2(metrics.height() <= label->height() + 1, qPrintable(label->text()));
        }
        // Each speech title must end before the column of speech boxes starts, measured from the
        // title's left edge plus its text width.
        for (QLabel* label : w_->Label3)
            if (label)
                QVERIFY2(label->x() + metrics.horizontalAdvance(label->text()) < w_->Text2[0]->x(),
                         qPrintable(label->text()));
        // "36px*36px" keeps its place and size (1860, 555, 885 x 255 twips); its caption is set a
        // little tighter so that it fits all the same.
        QCOMPARE(w_->Label5->geometry(), pelmora::widgets::TwipsRect(1860, 555, 885, 255));
        // 1860 ÷ 15 = 124, 555 ÷ 15 = 37, 885 ÷ 15 = 59 and 255 ÷ 15 = 17. The caption must fit
        // inside this label's own font, which differs from the application font measured above.
        QCOMPARE(w_->Label5->geometry(), QRect(124, 37, 59, 17));
        QVERIFY2(w_->Label5->fontMetrics().horizontalAdvance(w_->Label5->text()) <= w_->Label5->contentsRect().width(),
                 qPrintable(QString::number(w_->Label5->fontMetrics().horizontalAdvance(w_->Label5->text()))));
    }

    // The window carries the layout's name, as the game's windows carry theirs.
    // A screen reader finds each field by its caption (a bar with its value beside), the window as
    // a window, and is told each new strength rating, which it would not find while the focus is in
    // the form.
    void screenReaderFindsTheFields_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("value");  // a bar's, or -1
        QTest::newRow("name") << "Text1[0]" << "名前" << -1;
        QTest::newRow("description") << "Text1[1]" << "説明文" << -1;
        // The bars are not in file order: HScroll1[0] is AimHigh, and HScroll1[1] is Lookahead.
        QTest::newRow("AimHigh") << "HScroll1[0]" << "大きな勝ちをねらう" << 37;
        QTest::newRow("Lookahead") << "HScroll1[1]" << "先読み度" << 0;
        QTest::newRow("Timidity") << "HScroll1[2]" << "恐がり度" << 100;
        QTest::newRow("Carelessness") << "HScroll1[3]" << "うっかり度" << 50;
        QTest::newRow("first speech box") << "Text2[0]" << "Ace" << -1;
        QTest::newRow("last speech box") << "Text2[19]" << "優勝" << -1;
    }
    void screenReaderFindsTheFields() {
        QFETCH(QString, control);
        QFETCH(QString, name);
        QFETCH(int, value);
        QWidget* field = Control(control);
        QVERIFY(field);
        // The value is set before the interface is queried, so the value interface must report the
        // bar's current position.
        if (auto* bar = qobject_cast<QScrollBar*>(field); bar && value >= 0) bar->setValue(value);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(field);
        QCOMPARE(a->text(QAccessible::Name), name);
        if (value >= 0) {
            QVERIFY(a->valueInterface());
            QCOMPARE(a->valueInterface()->currentValue().toInt(), value);
        }
        // The caption is tied to its field.
        const auto labelled = a->relations(QAccessible::Label);
        QVERIFY(!labelled.isEmpty());
        // The first label relation leads to the caption, whose accessible name is the field's
        // name.
        QCOMPARE(labelled.front().first->text(QAccessible::Name), name);

        QCOMPARE(QAccessible::queryAccessibleInterface(w_.get())->role(), QAccessible::Window);
    }
    void strengthRatingIsTold() {
        // The strength strip's announcements go through a NotificationLabel child. Its Shown
        // signal reports what a screen reader would be told.
        auto* notification = w_->findChild<pelmora::widgets::NotificationLabel*>();
        QVERIFY(notification);
        QStringList told;
        connect(notification, &pelmora::widgets::NotificationLabel::Shown, this,
                [&](const QString& text) { told.append(text); });
        // The window must be shown and exposed before the strip recalculates and announces
        // anything.
        w_->show();
        QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
        w_->HScroll1[0]->setValue(61);
        // The rating is computed in the background, so the test waits up to a minute until the
        // strip is no longer busy and at least one text has been told.
        QTRY_VERIFY_WITH_TIMEOUT(!w_->lblStrength->Busy() && !told.isEmpty(), 60000);
        QCOMPARE(told.back(), w_->lblStrength->text());
        // The last announcement must be the finished rating, not the in-progress wording.
        QVERIFY(!told.back().contains(QStringLiteral("計算中")));
    }

    void windowCarriesItsLayoutName() { QCOMPARE(w_->objectName(), QStringLiteral("Form1")); }

    void writingAtOnceAfterStartGivesAnEmptyOpponent() {
        Compile(Enemy() / "fresh");
        // No file was read, so the save dialog opens in the enemy folder with no filter and no
        // proposed name, because the name box is empty.
        QCOMPARE(files_.calls.size(), std::size_t{1});
        const DialogCall& call = files_.calls.front();
        QCOMPARE(call.kind, QStringLiteral("save"));
        QCOMPARE(call.title, QStringLiteral("Pelmora 敵ファイルの作成"));
        QCOMPARE(call.filter, QString());
        QCOMPARE(call.folder, Q(Enemy()));
        QCOMPARE(call.proposedName, QString());
        QVERIFY(messages_.shown.empty());
        // The fixed part of an opponent file and not one byte of text.
        QCOMPARE(FileBytes(Enemy() / "fresh").size(), std::size_t{1020});
        const std::optional<EnemyData> written = pelmora::ReadEnemyFile(Enemy() / "fresh");
        QVERIFY(written.has_value());
        QVERIFY(*written == EnemyData{});
    }

    // The opponent クマ: one speech line in slot 0, all settings 50 after "clear", face kuma.bmp.
    void writesTheOpponentFileByteForByte() {
        MakePicture(Pictures() / "kuma.bmp", QSize(36, 36));
        // Command3 is the clear button, which sets every bar to 50, as
        // clearSetsBarsTo50AndKeepsTheFaceFile shows.
        w_->Command3->click();
        w_->Text1[0]->setText(QStringLiteral("クマ"));
        // Text2[7] edits speech slot 0 (see the rows of speechBoxEditsItsSlot), so the line lands
        // in the first slot of the file.
        w_->Text2[7]->setText(QStringLiteral("よし"));
        ChooseFace(Pictures() / "kuma.bmp");
        Compile(Enemy() / "クマ");
        // The save dialog proposes the opponent's name as the file name.
        QCOMPARE(files_.calls.back().proposedName, QStringLiteral("クマ"));

        // Each text is a two-byte little-endian count followed by that many bytes. Here 4, 0
        // precedes the four bytes of the name, then two zero bytes give the empty description.
        std::vector<std::uint8_t> expected{4, 0, 0x83, 0x4E, 0x83, 0x7D, 0, 0};
        // 936 + 2 + 26 + 2 = 966 zero bytes for the fixed fields of a record that has none of them
        // set.
        expected.resize(expected.size() + 936 + 2 + 26 + 2, 0);  // hand, count, preferences, total
        expected.insert(expected.end(), {4, 0, 0x82, 0xE6, 0x82, 0xB5});
        // 38 bytes are nineteen two-byte zero counts, one for each empty slot.
        expected.resize(expected.size() + 38, 0);                 // slots 1..19 empty
        // The four settings come in file order as two-byte little-endian 50s, followed by the
        // count 8 of the eight-character face file name.
        expected.insert(expected.end(), {50, 0, 50, 0, 50, 0, 50, 0, 8, 0});
        for (char c : std::string("kuma.bmp")) expected.push_back(static_cast<std::uint8_t>(c));
        // 1036 is the empty file's 1020 plus 4 name bytes, 4 speech bytes and 8 face-name bytes.
        QCOMPARE(expected.size(), std::size_t{1036});
        QVERIFY(FileBytes(Enemy() / "クマ") == expected);
        QVERIFY(messages_.shown.empty());
    }

    void speechBoxEditsItsSlot_data() {
        QTest::addColumn<int>("box");
        QTest::addColumn<int>("label");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("slot");
        // The boxes do not follow slot order. Box 0 ("Ace") writes slot 7 and box 7 writes slot 0.
        // From box 13 on, the titles come from Label3 out of order, skipping 13 and 15.
        const struct {
            int box, label;
            const char* caption;
            int slot;
        } rows[] = {{0, 0, "Ace", 7},          {1, 1, "2を出す", 8},       {2, 2, "2もってる", 9},
                    {3, 3, "2で取る（注", 3},  {4, 4, "８", 10},          {5, 5, "10", 11},
                    {6, 6, "11（注", 12},      {7, 7, "引く１", 0},        {8, 8, "引く２", 1},
                    {9, 9, "みんな引く", 2},   {10, 10, "出す０（注", 4},  {11, 11, "出す１", 5},
                    {12, 12, "出す２", 6},     {13, 14, "ドボン　注", 13}, {14, 17, "大負け", 15},
                    {15, 16, "大勝", 17},      {16, 18, "勝ち", 14},       {17, 19, "負け", 16},
                    {18, 21, "1000点", 19},    {19, 20, "優勝", 18}};
        for (const auto& row : rows)
            QTest::addRow("Text2(%d) -> slot %d", row.box, row.slot)
                << row.box << row.label << QString::fromUtf8(row.caption) << row.slot;
    }
    void speechBoxEditsItsSlot() {
        QFETCH(int, box);
        QFETCH(int, label);
        QFETCH(QString, caption);
        QFETCH(int, slot);
        QLineEdit* edit = w_->Text2[static_cast<std::size_t>(box)];
        QLabel* title = w_->Label3[static_cast<std::size_t>(label)];
        QVERIFY(title != nullptr);
        QCOMPARE(title->text(), caption);
        // The title stands beside its own box.
        QVERIFY(title->y() >= edit->y() && title->y() < edit->geometry().bottom());

        // Only one box holds text, so the written file must have exactly that slot filled.
        edit->setText(QStringLiteral("書く%1").arg(box));
        Compile(Enemy() / "out");
        const std::optional<EnemyData> written = pelmora::ReadEnemyFile(Enemy() / "out");
        QVERIFY(written.has_value());
        for (int s = 0; s < pelmora::kSerifuSlots; ++s)
            QCOMPARE(QString::fromStdString(written->Serifu[static_cast<std::size_t>(s)]),
                     s == slot ? QStringLiteral("書く%1").arg(box) : QString());

        // This is the reverse direction: a file with only that slot filled must fill only the same
        // box.
        EnemyData in;
        in.Serifu[static_cast<std::size_t>(slot)] = "読む";
        QVERIFY(pelmora::WriteEnemyFile(Enemy() / "in", in));
        Read(Enemy() / "in");
        for (int b = 0; b < tarvok::kSpeechBoxes; ++b)
            QCOMPARE(w_->Text2[static_cast<std::size_t>(b)]->text(), b == box ? QStringLiteral("読む") : QString());
    }

    void barEditsItsSetting_data() {
        QTest::addColumn<int>("bar");
        // Three mappings differ here. For example, bar 0 edits AimHigh, which is position 1 in the
        // file, and is titled by Label2[1].
        QTest::addColumn<int>("setting");  // position in the file's block of four
        QTest::addColumn<int>("label");
        QTest::addColumn<QString>("caption");
        QTest::newRow("AimHigh") << 0 << 1 << 1 << QStringLiteral("大きな勝ちをねらう");
        QTest::newRow("Lookahead") << 1 << 0 << 3 << QStringLiteral("先読み度");
        QTest::newRow("Timidity") << 2 << 2 << 2 << QStringLiteral("恐がり度");
        QTest::newRow("Carelessness") << 3 << 3 << 0 << QStringLiteral("うっかり度");
    }
    void barEditsItsSetting() {
        QFETCH(int, bar);
        QFETCH(int, setting);
        QFETCH(int, label);
        QFETCH(QString, caption);
        QScrollBar* scroll = w_->HScroll1[static_cast<std::size_t>(bar)];
        QLabel* title = w_->Label2[static_cast<std::size_t>(label)];
        QCOMPARE(title->text(), caption);
        // The title stands just above its bar, at most two label heights away.
        QVERIFY(title->y() < scroll->y() && scroll->y() - title->y() < 2 * title->height());
        QCOMPARE(scroll->minimum(), 0);
        QCOMPARE(scroll->maximum(), 100);
        QCOMPARE(scroll->singleStep(), 1);
        QCOMPARE(scroll->pageStep(), 10);
        QCOMPARE(scroll->value(), 0);

        scroll->setValue(37);
        Compile(Enemy() / "out");
        const std::optional<EnemyData> written = pelmora::ReadEnemyFile(Enemy() / "out");
        QVERIFY(written.has_value());
        // Only the file position that belongs to this bar takes 37; the other three stay at the
        // fresh window's 0.
        for (int s = 0; s < 4; ++s) QCOMPARE(int((*written).*kFileSettings[s]), s == setting ? 37 : 0);

        EnemyData in;
        in.*kFileSettings[setting] = 63;
        QVERIFY(pelmora::WriteEnemyFile(Enemy() / "in", in));
        Read(Enemy() / "in");
        QCOMPARE(scroll->value(), 63);
    }

    void clearSetsBarsTo50AndKeepsTheFaceFile() {
        FillForm();
        w_->Command3->click();
        for (QScrollBar* bar : w_->HScroll1) QCOMPARE(bar->value(), 50);
        for (QLineEdit* box : w_->Text1) QVERIFY(box->text().isEmpty());
        for (QLineEdit* box : w_->Text2) QVERIFY(box->text().isEmpty());
        // Clearing removes the shown picture but keeps the record's face file name, which the
        // written file then carries.
        QVERIFY(w_->Picture1->pixmap().isNull());

        Compile(Enemy() / "after");
        const std::optional<EnemyData> written = pelmora::ReadEnemyFile(Enemy() / "after");
        QVERIFY(written.has_value());
        QCOMPARE(QString::fromStdString(written->FaceFile), QStringLiteral("before.bmp"));
        for (auto setting : kFileSettings) QCOMPARE(int((*written).*setting), 50);
        QVERIFY(written->Name.empty());
    }

    // The fields the editor never shows travel from the file read to the file written.
    void rewritingUnderAnotherNameKeepsHandPreferenceAndPoints() {
        EnemyData original;
        original.Name = "ゴリラ";
        original.Description = "力持ち";
        original.Hand = pelmora::testing::Pile({"SA", "H10", "DJ"});
        original.Preference = {13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
        original.TotalPoints = -123;
        for (int s = 0; s < pelmora::kSerifuSlots; ++s) original.Serifu[static_cast<std::size_t>(s)] = "台詞" + std::to_string(s);
        original.Lookahead = 1;
        original.AimHigh = 2;
        original.Timidity = 99;
        original.Carelessness = 100;
        // Hand, preference and total points have no controls, so they survive only because the
        // record read from the file is carried over to the write.
        original.FaceFile = "missing.bmp";  // not in p: the face box stays empty, silently
        QVERIFY(pelmora::WriteEnemyFile(Enemy() / "orig", original));

        Read(Enemy() / "orig");
        // The read dialog has its own title and no filter, and it opens in the enemy folder.
        QCOMPARE(files_.calls.back().title, QStringLiteral("Pelmora files"));
        QCOMPARE(files_.calls.back().filter, QString());
        QCOMPARE(files_.calls.back().folder, Q(Enemy()));
        QCOMPARE(w_->Text1[0]->text(), QStringLiteral("ゴリラ"));
        Compile(Enemy() / "copy");
        QCOMPARE(files_.calls.back().proposedName, QStringLiteral("ゴリラ"));
        QVERIFY(messages_.shown.empty());
        const std::optional<EnemyData> copy = pelmora::ReadEnemyFile(Enemy() / "copy");
        QVERIFY(copy.has_value());
        QVERIFY(*copy == original);
    }

    void readingShowsTheFaceFromP_data() {
        QTest::addColumn<QString>("faceFile");
        QTest::addColumn<QSize>("shown");
        QTest::newRow("picture in p") << "kao.bmp" << QSize(36, 36);
        QTest::newRow("no such picture") << "nothing.bmp" << QSize(20, 20);
        QTest::newRow("no face file") << "" << QSize(20, 20);
        // outside.bmp does exist one folder above p. A face name that climbs out of p is still not
        // shown, and the previous 20 × 20 picture stays.
        QTest::newRow("a path out of p") << "../outside.bmp" << QSize(20, 20);
    }
    void readingShowsTheFaceFromP() {
        QFETCH(QString, faceFile);
        QFETCH(QSize, shown);
        MakePicture(Pictures() / "kao.bmp", QSize(36, 36));
        MakePicture(temp_->path() / "outside.bmp", QSize(36, 36));
        FillForm();  // shows a 20 x 20 picture
        EnemyData in;
        in.FaceFile = faceFile.toStdString();
        QVERIFY(pelmora::WriteEnemyFile(Enemy() / "in", in));
        Read(Enemy() / "in");
        QCOMPARE(ShownPicture(), shown);
        // The record keeps the face name as read, even when no picture could be shown for it.
        QCOMPARE(QString::fromStdString(w_->Record().FaceFile), faceFile);
        QVERIFY(messages_.shown.empty());  // a face that cannot be shown is no error
    }

    // A line of 40000 ASCII characters is longer than a text box takes by default.
    void longestLinesSurviveReadingAndWriting() {
        EnemyData in;
        // 65535 one-byte characters make the longest string a file can hold, as the too-long
        // message in textCodePage932CannotHoldIsRefused states.
        in.Serifu[pelmora::kSerifuAce] = std::string(65535, 'a');
        in.Description = std::string(40000, 'b');
        QVERIFY(pelmora::WriteEnemyFile(Enemy() / "in", in));
        Read(Enemy() / "in");
        Compile(Enemy() / "out");
        QVERIFY(messages_.shown.empty());
        const std::optional<EnemyData> written = pelmora::ReadEnemyFile(Enemy() / "out");
        QVERIFY(written.has_value());
        // Full equality after the read and write shows that the boxes kept every character.
        QVERIFY(*written == in);
    }

    void settingOutsideTheBarsRangeLeavesTheBar_data() {
        QTest::addColumn<int>("setting");  // position in the file's block of four
        QTest::addColumn<int>("bar");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("expected");
        // A value outside 0..100 leaves its bar at the preset 7. The limits 0 and 100 themselves
        // are accepted.
        QTest::newRow("AimHigh -1") << 1 << 0 << -1 << 7;
        QTest::newRow("AimHigh 101") << 1 << 0 << 101 << 7;
        QTest::newRow("Lookahead -32768") << 0 << 1 << -32768 << 7;
        QTest::newRow("Timidity 32767") << 2 << 2 << 32767 << 7;
        QTest::newRow("Carelessness 0") << 3 << 3 << 0 << 0;
        QTest::newRow("Carelessness 100") << 3 << 3 << 100 << 100;
    }
    void settingOutsideTheBarsRangeLeavesTheBar() {
        QFETCH(int, setting);
        QFETCH(int, bar);
        QFETCH(int, value);
        QFETCH(int, expected);
        // The bars start at 7 so a bar the read left alone can be told apart from one set to the
        // file's 20.
        for (QScrollBar* scroll : w_->HScroll1) scroll->setValue(7);
        EnemyData in;
        for (auto field : kFileSettings) in.*field = 20;
        in.*kFileSettings[setting] = static_cast<std::int16_t>(value);
        QVERIFY(pelmora::WriteEnemyFile(Enemy() / "in", in));
        Read(Enemy() / "in");
        for (int b = 0; b < tarvok::kSettingBars; ++b)
            QCOMPARE(w_->HScroll1[static_cast<std::size_t>(b)]->value(), b == bar ? expected : 20);

        // The next write takes the bar's value, not the file's.
        Compile(Enemy() / "out");
        const std::optional<EnemyData> written = pelmora::ReadEnemyFile(Enemy() / "out");
        QVERIFY(written.has_value());
        // For example, AimHigh -1 in the file is written back as 7.
        QCOMPARE(int((*written).*kFileSettings[setting]), expected);
    }

    void gameReadsWhatTheEditorWrote() {
        MakePicture(Pictures() / "kao.bmp", QSize(36, 36));
        ChooseFace(Pictures() / "kao.bmp");
        w_->Text1[0]->setText(QStringLiteral("タヌキ"));
        w_->Text1[1]->setText(QStringLiteral("化けるのが得意～ ｶﾀｶﾅ"));
        for (int box = 0; box < tarvok::kSpeechBoxes; ++box)
            w_->Text2[static_cast<std::size_t>(box)]->setText(QStringLiteral("ぽん%1！").arg(box));
        for (int bar = 0; bar < tarvok::kSettingBars; ++bar)
            w_->HScroll1[static_cast<std::size_t>(bar)]->setValue(10 * (bar + 1));
        Compile(Enemy() / "タヌキ");
        QVERIFY(messages_.shown.empty());

        // ReadEnemy is the game's own lookup by name in the data folders, here the temporary root,
        // so the file must sit in its enemy folder under the opponent's name.
        const pelmora::Result<EnemyData> read = pelmora::ReadEnemy(pelmora::DataFolders(temp_->path()), "タヌキ");
        QVERIFY(read.ok());
        QVERIFY(*read == w_->Record());
        QCOMPARE(read->AimHigh, std::int16_t{10});
        QCOMPARE(read->Lookahead, std::int16_t{20});
        // Box 13 writes the Dobon slot, as in the rows of speechBoxEditsItsSlot.
        QCOMPARE(read->Serifu[pelmora::kSerifuDobon], std::string("ぽん13！"));
        QCOMPARE(read->FaceFile, std::string("kao.bmp"));
    }

    void cancelledDialogChangesNothing_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("folder");
        // Each row gives the button, the kind of dialog it opens, its title, its filter, and its
        // folder relative to the temporary root.
        QTest::newRow("顔写真") << "cmdShashin" << "open" << "顔写真"
                               << "ピクチャ (*.bmp;*.ico) (*.bmp *.ico *.BMP *.ICO)" << "p";
        QTest::newRow("コンパイル") << "Command1" << "save" << "Pelmora 敵ファイルの作成" << "" << "enemy";
        QTest::newRow("ファイルを読む") << "Command2" << "open" << "Pelmora files" << "" << "enemy";
    }
    void cancelledDialogChangesNothing() {
        QFETCH(QString, button);
        QFETCH(QString, kind);
        QFETCH(QString, title);
        QFETCH(QString, filter);
        QFETCH(QString, folder);
        FillForm();
        const FormState before = Form();
        const std::string faceFile = w_->Record().FaceFile;
        // The picture folder is counted because FillForm already put a picture there.
        const std::size_t pictures = FilesIn(Pictures());

        static_cast<QPushButton*>(Control(button))->click();  // nothing scripted: the user cancels

        QCOMPARE(files_.calls.size(), std::size_t{1});
        QCOMPARE(files_.calls.front().kind, kind);
        QCOMPARE(files_.calls.front().title, title);
        QCOMPARE(files_.calls.front().filter, filter);
        QCOMPARE(files_.calls.front().folder, Q(temp_->path() / folder.toStdString()));
        QVERIFY(messages_.shown.empty());
        QVERIFY(Form() == before);
        QCOMPARE(w_->Record().FaceFile, faceFile);
        // Nothing may be written into the enemy folder after a cancel.
        QCOMPARE(FilesIn(Enemy()), std::size_t{0});
        QCOMPARE(FilesIn(Pictures()), pictures);
    }

    void unwritableTargetIsReported_data() {
        QTest::addColumn<QString>("target");  // below the enemy folder
        QTest::newRow("folder missing") << "no such folder/x";
        QTest::newRow("target is a folder") << "a folder";
    }
    void unwritableTargetIsReported() {
        QFETCH(QString, target);
        // Creating the folder in both rows keeps the count of entries the same. A refused write
        // must leave that folder as the only entry.
        fs::create_directory(Enemy() / "a folder");
        FillForm();
        const FormState before = Form();
        Compile(Enemy() / target.toStdString());
        QCOMPARE(messages_.shown.size(), std::size_t{1});
        QCOMPARE(messages_.shown.front().icon, MessageIcon::Error);
        QVERIFY(messages_.shown.front().text.contains(QStringLiteral("作成できません")));
        // The details name the file and the reason the system gave.
        const QString& details = messages_.shown.front().details;
        QVERIFY2(details.contains(Q(Enemy() / target.toStdString())), qPrintable(details));
        // The reason is the system's own wording for a missing path or a target that is a
        // directory.
        QVERIFY2(details.contains(QStringLiteral("No such file or directory")) || details.contains(QStringLiteral("Is a directory")),
                 qPrintable(details));
        QVERIFY(Form() == before);
        QVERIFY(fs::is_directory(Enemy() / "a folder"));
        QCOMPARE(FilesIn(Enemy()), std::size_t{1});  // only "a folder"
    }

    void unreadableOrDamagedFileIsRefused_data() {
        QTest::addColumn<QString>("kind");  // "missing", "folder" or "bytes"
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("says");
        QTest::addColumn<QString>("why");  // in the details, after the file's path
        EnemyData sample;
        sample.Name = "サンプル";
        sample.Serifu[0] = "引くよ";
        // The sample's name is four full-width characters, so eight bytes plus a two-byte count
        // come first. Cutting at 500 therefore ends inside the 936 bytes of the hand.
        const QByteArray whole = Encoded(sample);
        QTest::newRow("missing file") << "missing" << QByteArray() << "読み込めません" << "No such file or directory";
        QTest::newRow("a folder") << "folder" << QByteArray() << "読み込めません" << "not a regular file";
        QTest::newRow("empty file") << "bytes" << QByteArray() << "壊れています" << "the record ends early";
        QTest::newRow("cut short in the hand") << "bytes" << whole.left(500) << "壊れています" << "the record ends early";
        // Dropping the last byte cuts the final field, the face file name, short.
        QTest::newRow("cut short in the face file")
            << "bytes" << whole.left(whole.size() - 1) << "壊れています" << "FaceFile";
        // The name's count is 65535, but only two bytes follow it.
        QTest::newRow("name runs past the end")
            << "bytes" << QByteArray("\xff\xff\x83\x4e", 4) << "壊れています" << "runs past the end";
    }
    void unreadableOrDamagedFileIsRefused() {
        QFETCH(QString, kind);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, says);
        QFETCH(QString, why);
        const fs::path source = Enemy() / "bad";
        // In the "missing" row nothing is created at source, so the read fails on a missing file.
        if (kind == "folder") fs::create_directory(source);
        if (kind == "bytes") PutBytes(source, bytes);
        FillForm();
        const FormState before = Form();
        const EnemyData record = w_->Record();

        Read(source);

        QCOMPARE(messages_.shown.size(), std::size_t{1});
        QCOMPARE(messages_.shown.front().icon, MessageIcon::Error);
        QVERIFY2(messages_.shown.front().text.contains(says), qPrintable(messages_.shown.front().text));
        const QString& details = messages_.shown.front().details;
        QVERIFY2(details.contains(Q(source)) && details.contains(why), qPrintable(details));
        QVERIFY(Form() == before);
        // Both the visible form and the record behind it, including fields without controls, must
        // stay as they were before the failed read.
        QVERIFY(w_->Record() == record);
    }

    void textCodePage932CannotHoldIsRefused_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");  // the whole message
        // The Hangul characters have no code-page 932 form, and the kana before them show that a
        // mixed text is refused as a whole.
        const QString hangul = QStringLiteral("こんにちは안녕");
        const QString cannot = QStringLiteral("%1に Shift_JIS(CP932) で保存できない文字があります。\nファイルは作成されていません。");
        QTest::newRow("name") << "Text1[0]" << hangul << cannot.arg("名前");
        QTest::newRow("description") << "Text1[1]" << hangul << cannot.arg("説明文");
        QTest::newRow("speech Ace") << "Text2[0]" << hangul << cannot.arg("せりふ「Ace」");
        QTest::newRow("speech Dobon") << "Text2[13]" << hangul << cannot.arg("せりふ「ドボン　注」");
        QTest::newRow("speech 優勝") << "Text2[19]" << hangul << cannot.arg("せりふ「優勝」");
        QTest::newRow("face file name") << "face" << QStringLiteral("안녕.bmp") << cannot.arg("顔写真のファイル名");
        // 32768 kana take 65536 bytes, one more than a string of the file can hold.
        QTest::newRow("speech too long")
            << "Text2[5]" << QString(32768, QChar(0x3042))
            << QStringLiteral("せりふ「10」が長すぎます。Shift_JIS(CP932) で 65535 バイトまでです。\nファイルは作成されていません。");
    }
    void textCodePage932CannotHoldIsRefused() {
        QFETCH(QString, control);
        QFETCH(QString, text);
        QFETCH(QString, field);
        if (control == "face") {
            MakePicture(Pictures() / text.toStdString(), QSize(8, 8));
            ChooseFace(Pictures() / text.toStdString());
        } else {
            static_cast<QLineEdit*>(Control(control))->setText(text);
            // Confirms the box took the whole text, so the refusal comes from the write and not
            // from the box cutting the text short.
            QCOMPARE(static_cast<QLineEdit*>(Control(control))->text(), text);
        }
        const std::size_t dialogsBefore = files_.calls.size();
        Compile(Enemy() / "refused");
        QCOMPARE(messages_.shown.size(), std::size_t{1});
        QCOMPARE(messages_.shown.front().icon, MessageIcon::Warning);
        QCOMPARE(messages_.shown.front().text, field);
        // The check happens before the save dialog, so no dialog call is added and no file
        // appears.
        QCOMPARE(files_.calls.size(), dialogsBefore);  // refused before a file is chosen
        QCOMPARE(FilesIn(Enemy()), std::size_t{0});
    }

    void pictureIsLookedUpByNameInP_data() {
        QTest::addColumn<QString>("chosenIn");   // "p" or "elsewhere"
        QTest::addColumn<QString>("inP");        // what p holds under the chosen name
        QTest::addColumn<QString>("name");
        // shown is the face box afterwards; the 20 × 20 of FillForm means the picture did not
        // change.
        QTest::addColumn<QSize>("shown");        // the face box afterwards
        QTest::addColumn<QString>("warning");  // the text of the warning; empty for none
        QTest::addColumn<QString>("why");      // its details, after the path in p
        const QSize before(20, 20);
        const QString notInP = QStringLiteral(
            "「face.bmp」は p フォルダにありません。\n顔写真は p フォルダから読み込まれます。この絵を p フォルダに入れてください。");
        const QString notAPicture = QStringLiteral("「face.bmp」は顔写真として読み込めません。BMP か ICO の絵を選んでください。");
        QTest::newRow("BMP in p") << "p" << "bmp" << "face.bmp" << QSize(36, 36) << QString() << QString();
        QTest::newRow("ICO in p") << "p" << "ico" << "face.ico" << QSize(32, 32) << QString() << QString();
        QTest::newRow("not a picture in p") << "p" << "garbage" << "face.bmp" << before << notAPicture
                                            << "Unsupported image format";
        QTest::newRow("elsewhere, same name in p")
            << "elsewhere" << "bmp" << "face.bmp" << QSize(36, 36) << QString() << QString();
        QTest::newRow("elsewhere, none in p") << "elsewhere" << "none" << "face.bmp" << before << notInP
                                              << "No such file or directory";
    }
    void pictureIsLookedUpByNameInP() {
        QFETCH(QString, chosenIn);
        QFETCH(QString, inP);
        QFETCH(QString, name);
        QFETCH(QSize, shown);
        QFETCH(QString, warning);
        QFETCH(QString, why);
        FillForm();  // shows a 20 x 20 picture
        const fs::path elsewhere = temp_->path() / "elsewhere";
        fs::create_directory(elsewhere);
        const fs::path inPictures = Pictures() / name.toStdString();
        if (inP == "bmp") MakePicture(inPictures, QSize(36, 36));
        if (inP == "ico") MakePicture(inPictures, QSize(32, 32), "ICO");
        if (inP == "garbage") PutBytes(inPictures, QByteArray("not a picture"));
        // The copy chosen from elsewhere is 10 × 10. Showing 36 × 36 therefore proves the picture
        // was loaded from p under the same name.
        if (chosenIn == "elsewhere") MakePicture(elsewhere / name.toStdString(), QSize(10, 10));

        ChooseFace((chosenIn == "p" ? Pictures() : elsewhere) / name.toStdString());

        // The face name is taken even when a warning follows and the old picture stays.
        QCOMPARE(QString::fromStdString(w_->Record().FaceFile), name);
        QCOMPARE(ShownPicture(), shown);
        QCOMPARE(messages_.shown.size(), static_cast<std::size_t>(warning.isEmpty() ? 0 : 1));
        if (warning.isEmpty()) return;
        QCOMPARE(messages_.shown.front().text, warning);
        QCOMPARE(messages_.shown.front().icon, MessageIcon::Warning);
        const QString& details = messages_.shown.front().details;
        QVERIFY2(details.contains(Q(inPictures)) && details.contains(why), qPrintable(details));
    }

    // The opponent's name is proposed as the file name only when it names a file in enemy itself.
    void saveProposesTheNameOnlyWhenItIsAPlainName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("plain") << "クマ" << "クマ";
        QTest::newRow("with blanks and dots") << " a.b " << " a.b ";
        QTest::newRow("up and out") << "../a/b" << "";
        QTest::newRow("into a folder") << "a/b" << "";
        // Anything with a slash, ".", ".." or an empty name gets no proposal, so the dialog cannot
        // start outside enemy.
        QTest::newRow("absolute") << "/tmp/x" << "";
        QTest::newRow("the folder above") << ".." << "";
        QTest::newRow("the folder itself") << "." << "";
        QTest::newRow("empty") << "" << "";
    }
    void saveProposesTheNameOnlyWhenItIsAPlainName() {
        QFETCH(QString, name);
        QFETCH(QString, proposed);
        w_->Text1[0]->setText(name);
        // The answer is a cancel; only what the dialog was offered is checked.
        Compile(std::nullopt);
        QCOMPARE(files_.calls.size(), std::size_t{1});
        QCOMPARE(files_.calls.front().proposedName, proposed);
        QCOMPARE(files_.calls.front().folder, Q(Enemy()));
        QCOMPARE(QString::fromStdString(w_->Record().Name), name);  // the record keeps the name as typed
    }

    // The real dialog as the picture button sets it up: it shows the filter's name alone and lists
    // the BMP and ICO files of p, whichever case their extension is written in.
    void pictureDialogShowsItsFilterAndListsBmpAndIcoFiles() {
        // Opens and cancels the picture dialog only to capture the filter string the window passes
        // to it.
        ChooseFace(std::nullopt);
        const QString filter = files_.calls.back().filter;
        // The upper- and lower-case names must be listed, while e.png, f.txt and g.bmp.txt must
        // not.
        for (const char* name : {"a.bmp", "b.ICO", "c.BMP", "d.ico", "e.png", "f.txt", "g.bmp.txt"})
            PutBytes(Pictures() / name, QByteArray("x"));
        fs::create_directory(Pictures() / "sub");

        QFileDialog dialog(nullptr, QStringLiteral("顔写真"), Q(Pictures()));
        tarvok::PrepareFileDialog(dialog, QFileDialog::AcceptOpen, filter, QString());
        // Qt's own dialog, never the desktop's: it speaks Japanese whatever the desktop's language.
        QVERIFY(dialog.testOption(QFileDialog::DontUseNativeDialog));
        dialog.show();
        auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        QVERIFY(types != nullptr);
        QCOMPARE(types->count(), 1);
        QCOMPARE(types->itemText(0), QStringLiteral("ピクチャ (*.bmp;*.ico)"));
        auto* list = dialog.findChild<QListView*>(QStringLiteral("listView"));
        QVERIFY(list != nullptr);
        // Entries the dialog shows as disabled are skipped, as is the folder "sub", so only files
        // the user could pick are counted.
        const auto shownFiles = [list] {
            QStringList names;
            const QModelIndex root = list->rootIndex();
            for (int row = 0; row < list->model()->rowCount(root); ++row) {
                const QModelIndex index = list->model()->index(row, 0, root);
                if (!(list->model()->flags(index) & Qt::ItemIsEnabled)) continue;
                const QString name = index.data().toString();
                if (name != QStringLiteral("sub")) names << name;
            }
            names.sort();
            return names;
        };
        // QTRY_COMPARE retries because the dialog's file list fills in asynchronously after show.
        QTRY_COMPARE(shownFiles(), (QStringList{"a.bmp", "b.ICO", "c.BMP", "d.ico"}));
        dialog.reject();
    }

    void messageBoxShowsTheEditorsTitleAndIcon_data() {
        QTest::addColumn<MessageIcon>("icon");
        QTest::addColumn<QMessageBox::Icon>("shown");
        QTest::newRow("none") << MessageIcon::None << QMessageBox::NoIcon;
        QTest::newRow("warning") << MessageIcon::Warning << QMessageBox::Warning;
        QTest::newRow("error") << MessageIcon::Error << QMessageBox::Critical;
    }
    void messageBoxShowsTheEditorsTitleAndIcon() {
        QFETCH(MessageIcon, icon);
        QFETCH(QMessageBox::Icon, shown);
        w_->show();
        QString title, text;
        QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
        QWidget* parent = nullptr;
        bool seen = false;
        // The zero-delay timer fires once the modal box runs its own event loop. It records the
        // box and clicks OK so that Show returns; if no message box is active, seen stays false.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            seen = true;
            title = box->windowTitle();
            text = box->text();
            seenIcon = box->icon();
            parent = box->parentWidget();
            box->button(QMessageBox::Ok)->click();
        });
        // Show blocks until the box closes, which the timer above does.
        tarvok::QtMessageBoxes().Show(w_.get(), QStringLiteral("ファイルが読み込めません。"), icon);
        QVERIFY(seen);
        QCOMPARE(title, QStringLiteral("Tarvok for Pelmora"));
        QCOMPARE(text, QStringLiteral("ファイルが読み込めません。"));
        QCOMPARE(seenIcon, shown);
        QCOMPARE(parent, static_cast<QWidget*>(w_.get()));
    }
};

QWidget* EditorWindowTest::Control(const QString& name) const {
    // A name without '[' selects index 0. Otherwise the digits between '[' and the last character,
    // which chopped(1) removes, give the index.
    const qsizetype open = name.indexOf('[');
    const QString base = open < 0 ? name : name.left(open);
    const std::size_t i = open < 0 ? 0 : name.mid(open + 1).chopped(1).toUInt();
    if (base == "Label5") return w_->Label5;
    if (base == "cmdShashin") return w_->cmdShashin;
    if (base == "Picture1") return w_->Picture1;
    if (base == "Label1") return w_->Label1;
    if (base == "Label4") return w_->Label4;
    if (base == "Command1") return w_->Command1;
    if (base == "Command2") return w_->Command2;
    if (base == "Command3") return w_->Command3;
    if (base == "Text1") return w_->Text1.at(i);
    if (base == "Text2") return w_->Text2.at(i);
    if (base == "HScroll1") return w_->HScroll1.at(i);
    if (base == "Label2") return w_->Label2.at(i);
    if (base == "Label3") return w_->Label3.at(i);
    return nullptr;
}

int main(int argc, char* argv[]) {
    // Uses the offscreen platform so the tests run without a display, unless the environment
    // already names a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Installs the same font the editor uses, so font measurements in the tests match the window.
    QApplication::setFont(pelmora::widgets::ApplicationFont());
    EditorWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "editor_window_test.moc"
