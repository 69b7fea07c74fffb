#include "screens/score_sheet.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "engine/texts.h"
#include "records/card.h"
#include "screens/controls.h"
#include "screens/speech.h"

namespace pelmora::screens {

namespace {

constexpr int kKonkaiLeft = 0;
constexpr int kKonkaiHeight = 2025;
constexpr int kScrollStep = 100;  // twips the round table moves up per tick
constexpr std::array<int, 4> kRowTops{480, 720, 960, 1200};

QLabel* Cell(QWidget* parent, const char* name, int i, const QString& text, QRect place, std::int32_t color) {
    QLabel* label = MakeLabel(parent, Indexed(name, i), text, place, true);
    SetBackColor(label, color);
    return label;
}

}  // namespace

ScoreSheet::ScoreSheet(std::function<void()> onClose) : onClose_(std::move(onClose)) {
    setObjectName(QStringLiteral("Frmtensuu"));
    setWindowTitle(QStringLiteral("点数"));
    // A tool window without a control box: it is left only through "閉じる".
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(Px(3000), Px(2040));

    fraTensuu = new FrameBox(QStringLiteral("Points"), this);
    fraTensuu->setObjectName(QStringLiteral("fraTensuu"));
    fraTensuu->setGeometry(TwipsRect(0, 0, 2985, 2040));

    // Behind the round table: the cumulative lines and "閉じる".
    static const std::array<QRect, 4> kLines{QRect(120, 180, 2790, 315), QRect(120, 555, 2790, 315),
                                             QRect(120, 915, 2820, 315), QRect(120, 1290, 2820, 315)};
    for (int i = 0; i < 4; ++i) {
        const QRect& r = kLines[static_cast<std::size_t>(i)];
        Label1[static_cast<std::size_t>(i)] = MakeLabel(fraTensuu, Indexed("Label1", i), QStringLiteral("Label1"),
                                                        TwipsRect(r.x(), r.y(), r.width(), r.height()));
    }
    Picture11 = new PictureBox(fraTensuu);
    Picture11->setObjectName(QStringLiteral("Picture11"));
    Picture11->setGeometry(TwipsRect(2070, 1575, 825, 375));
    Command5 = new QPushButton(QStringLiteral("閉じる"), Picture11);
    Command5->setObjectName(QStringLiteral("Command5"));
    // Covered by the round table at first: it is off while covered, which no one can see, and comes
    // on as soon as the scroll has uncovered it. The focus, and with it the keys, reach it only
    // once the scroll is over.
    Command5->setFocusPolicy(Qt::NoFocus);
    Command5->setEnabled(false);
    Command5->setAutoDefault(true);  // Return presses the focused button as Space does
    Command5->installEventFilter(this);
    Picture11->Place(Command5, -15, 0, 780, 315);
    connect(Command5, &QPushButton::clicked, this, [this] {
        if (onClose_) onClose_();
    });

    // The round table, in front of everything else in fraTensuu.
    fraKonkai = new FrameBox(QStringLiteral("今回の点数"), fraTensuu);
    fraKonkai->setObjectName(QStringLiteral("fraKonkai"));
    fraKonkai->setGeometry(TwipsRect(kKonkaiLeft, konkaiTop_, 2985, kKonkaiHeight));
    Label2 = MakeLabel(fraKonkai, QStringLiteral("Label2"), QStringLiteral("基本点"), TwipsRect(840, 240, 570, 210));
    Label4 = MakeLabel(fraKonkai, QStringLiteral("Label4"), QStringLiteral("Ｊ"), TwipsRect(1440, 240, 375, 255));
    Label5 = MakeLabel(fraKonkai, QStringLiteral("Label5"), QStringLiteral("ドボン"), TwipsRect(1800, 240, 495, 255));
    Label6 = MakeLabel(fraKonkai, QStringLiteral("Label6"), QStringLiteral("点数"), TwipsRect(2400, 240, 495, 255));
    const std::int32_t white = Rgb(255, 255, 255);
    for (int i = 0; i < 4; ++i) {
        const auto u = static_cast<std::size_t>(i);
        const int top = kRowTops[u];
        lblName[u] = Cell(fraKonkai, "lblName", i, QStringLiteral("Label2"), TwipsRect(240, top, 585, 240), white);
        lblKihon[u] = Cell(fraKonkai, "lblKihon", i, QString(), TwipsRect(840, top, 585, 240), Rgb(255, 192, 255));
        lblJ[u] = Cell(fraKonkai, "lblJ", i, QString(), TwipsRect(1440, top, 375, 240), white);
        lbldobon[u] = Cell(fraKonkai, "lbldobon", i, QString(), TwipsRect(1920, top, 375, 240), white);
        lblGokei[u] = Cell(fraKonkai, "lblGokei", i, QStringLiteral("Label4"), TwipsRect(2280, top, 645, 240),
                           Rgb(192, 192, 255));
        lblGokei[u]->setWordWrap(false);
        // The row's first cell reads the whole row: a screen reader reads each row once.
        for (QLabel* cell : {lblKihon[u], lblJ[u], lbldobon[u], lblGokei[u]}) SetLeftOut(cell, true);
    }
    for (QLabel* line : Label1) SetLeftOut(line, true);  // covered by the round table
    Picture1 = new PictureBox(fraKonkai);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(TwipsRect(2010, 1650, 885, 315));
    Command1 = new QPushButton(QStringLiteral("通算"), Picture1);
    Command1->setObjectName(QStringLiteral("Command1"));
    Picture1->Place(Command1, -15, -30, 840, 285);
    Command1->setAutoDefault(true);
    Command1->installEventFilter(this);
    Command1->setFocus();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(10);
    connect(Timer1, &QTimer::timeout, this, [this] { ScrollStep(); });
    // Pressing "通算" again while the table scrolls changes nothing.
    connect(Command1, &QPushButton::clicked, this, [this] {
        if (!Timer1->isActive()) Timer1->start();
    });
}

void ScoreSheet::Fill(const ScoreSheetTexts& texts) {
    for (std::size_t i = 0; i < 4; ++i) {
        lblName[i]->setText(FromUtf8(texts.Name[i]));
        lblKihon[i]->setText(FromUtf8(texts.Kihon[i]));
        lblJ[i]->setText(FromUtf8(texts.J[i]));
        lbldobon[i]->setText(FromUtf8(texts.Dobon[i]));
        // The round points' cell grows or shrinks to the width of its text from its left edge.
        lblGokei[i]->setText(FromUtf8(texts.Gokei[i]));
        lblGokei[i]->resize(lblGokei[i]->sizeHint().width(), lblGokei[i]->height());
        Label1[i]->setText(FromUtf8(texts.Line[i]));
        // A screen reader reads the round table row by row from its first cell.
        const std::string row =
            texts.Dobon[i].empty()
                ? LoadText(kTextScoreRow, {texts.Name[i], texts.Kihon[i], texts.J[i], texts.Gokei[i]})
                : LoadText(kTextScoreRowDobon, {texts.Name[i], texts.Kihon[i], texts.J[i], texts.Dobon[i], texts.Gokei[i]});
        lblName[i]->setAccessibleName(FromUtf8(row));
    }
}

void ScoreSheet::ScrollStep() {
    if (konkaiTop_ + kKonkaiHeight < 0) {
        konkaiTop_ = 0;
        fraKonkai->move(Px(kKonkaiLeft), Px(konkaiTop_));
        fraKonkai->hide();
        Timer1->stop();
        LeaveCoveredOut();
        // "閉じる" takes over the keys from "通算", which went with the table.
        Command5->setEnabled(true);
        Command5->setFocusPolicy(Qt::StrongFocus);
        Command5->setFocus();
        return;
    }
    konkaiTop_ -= kScrollStep;
    fraKonkai->move(Px(kKonkaiLeft), Px(konkaiTop_));
    LeaveCoveredOut();
    // A button in plain view takes clicks, several ticks before the scroll ends.
    if (!Command5->isEnabled() && CloseUncovered()) Command5->setEnabled(true);
}

void ScoreSheet::LeaveCoveredOut() {
    // A total is read once the round table has slid off it.
    for (QLabel* line : Label1)
        SetLeftOut(line, !fraKonkai->isHidden() && fraKonkai->geometry().intersects(line->geometry()));
}

bool ScoreSheet::CloseUncovered() const {
    QRect shown(Command5->mapTo(fraTensuu, QPoint(0, 0)), Command5->size());
    for (const QWidget* box = Command5->parentWidget(); box != fraTensuu; box = box->parentWidget())
        shown &= QRect(box->mapTo(fraTensuu, QPoint(0, 0)), box->size());
    shown &= fraTensuu->rect();
    return fraKonkai->isHidden() || !fraKonkai->geometry().intersects(shown);
}

bool ScoreSheet::eventFilter(QObject* watched, QEvent* event) {
    // A held key acts once: Return held on "通算" would otherwise go on to press "閉じる" once it
    // has the focus, and the next round's first card after it.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->isAutoRepeat()) return true;
    return QWidget::eventFilter(watched, event);
}

void ScoreSheet::CloseByProgram() {
    closingByProgram_ = true;
    Timer1->stop();
    hide();
}

void ScoreSheet::closeEvent(QCloseEvent* event) {
    if (closingByProgram_) {
        event->accept();
        return;
    }
    event->ignore();
}

}  // namespace pelmora::screens
