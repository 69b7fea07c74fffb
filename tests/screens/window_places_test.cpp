// Where the game's windows open and how their small pictures are drawn, at whatever scale the
// test runs (ctest runs it at scale 1 and again with QT_SCALE_FACTOR=2): each window keeps its
// given place when it fits the available area of its screen and is otherwise moved just enough to
// lie fully on it; faces and the banner are drawn smoothly when they are scaled up.
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include "screens/about_panel.h"
#include "screens/controls.h"
#include "screens/score_sheet.h"
#include "screens/startup_window.h"
#include "screens/table_window.h"
#include "screens_rig.h"

using namespace pelmora;
using namespace pelmora::screens;
using namespace pelmora::screens::testing;
using pelmora::testing::C;
using pelmora::testing::Pile;

namespace {

// True when every aligned 2 x 2 block of device pixels in `area` (logical pixels) has one colour:
// a picture scaled up by 2 without smoothing.
bool Blocky(const QImage& image, const QRect& area) {
    const qreal ratio = image.devicePixelRatio();
    const QRect device(QPoint(qRound(area.left() * ratio), qRound(area.top() * ratio)),
                       QSize(qRound(area.width() * ratio), qRound(area.height() * ratio)));
    for (int y = device.top(); y + 1 <= device.bottom(); y += 2) {
        for (int x = device.left(); x + 1 <= device.right(); x += 2) {
            const QRgb c = image.pixel(x, y);
            if (image.pixel(x + 1, y) != c || image.pixel(x, y + 1) != c || image.pixel(x + 1, y + 1) != c) return false;
        }
    }
    return true;
}

// A picture of one-pixel black and white squares: every scaling shows in it.
QPixmap Checker(int size) {
    QImage image(size, size, QImage::Format_RGB32);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) image.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    return QPixmap::fromImage(image);
}

}  // namespace

class WindowPlacesTest : public QObject {
    Q_OBJECT

private:
    // The window lies fully inside its screen's available area, and at its given place (twips)
    // whenever the window fits there.
    static void CheckPlace(QWidget* window, QPoint givenTwips) {
        QVERIFY(window && window->isVisible());
        const QScreen* screen = window->screen();
        QVERIFY(screen);
        const QRect area = screen->availableGeometry();
        const QRect frame = window->frameGeometry();
        QVERIFY2(area.contains(frame), qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 off %6x%7")
                                                    .arg(window->objectName())
                                                    .arg(frame.x()).arg(frame.y())
                                                    .arg(frame.width()).arg(frame.height())
                                                    .arg(area.width()).arg(area.height())));
        const QPoint given(Px(givenTwips.x()), Px(givenTwips.y()));
        if (area.contains(QRect(given, frame.size()))) {
            QCOMPARE(frame.topLeft(), given);
        } else {
            // Moved just enough: an edge of the window touches the edge of the area it ran over.
            QVERIFY(frame.right() == area.right() || frame.bottom() == area.bottom() ||
                    frame.left() == area.left() || frame.top() == area.top());
        }
    }

    static qreal Scale() { return qApp->devicePixelRatio(); }

private slots:
    void everyWindowLiesOnItsScreen() {
        Rig rig;
        rig.WriteOpponents({"Ako", "Bun", "Chie"});
        rig.screens.ShowStartup();
        CheckPlace(rig.screens.Startup(), QPoint(4875, 2790));
        rig.screens.CloseStartup();

        rig.StartMatch();
        CheckPlace(rig.table(), QPoint(1995, 1935));

        rig.table()->Controls().mnuAbout->trigger();
        AboutPanel* about = rig.screens.About();
        QVERIFY(about && about->isVisible());
        const QRect area = about->screen()->availableGeometry();
        QVERIFY(area.contains(about->frameGeometry()));
        if (about->width() <= area.width() && about->height() <= area.height())
            QVERIFY(qAbs(about->frameGeometry().center().x() - about->screen()->geometry().center().x()) <= 1);
        about->close();

        rig.SetCards(Pile({"S9"}), C("S5"), Pile({"HK"}), Pile({"H3"}), Pile({"D4"}), Pile({"C6"}));
        Click(rig.table()->Controls().Command4[0]);
        CheckPlace(rig.screens.Sheet(), QPoint(3750, 3600));
    }

    // A face box shows its picture from its top-left corner: exactly at scale 1, smoothly scaled
    // above it (no blocks of 2 x 2 equal device pixels).
    void faceIsDrawnSmoothlyWhenScaled() {
        PictureBox box(nullptr);
        box.resize(Px(600), Px(600));
        const QPixmap picture = Checker(24);
        box.SetPicture(picture);
        const QImage shot = box.grab().toImage();
        const QRect inside(box.contentsRect().topLeft(), picture.size());
        if (Scale() <= 1.0) {
            const QImage drawn = shot.copy(inside);
            QCOMPARE(drawn.convertToFormat(QImage::Format_RGB32), picture.toImage().convertToFormat(QImage::Format_RGB32));
            return;
        }
        QVERIFY(!Blocky(shot, inside));
    }

    void bannerIsDrawnSmoothlyWhenScaled() {
        if (Scale() <= 1.0) QSKIP("drawn unscaled at scale 1");
        QVERIFY(!BannerPicture().isNull());
        AboutPanel about;
        // The top of the panel: banner only, above the credit line.
        QVERIFY(!Blocky(about.grab().toImage(), QRect(0, 0, about.width(), about.lblSplash->y() - 2)));
        Rig rig;
        rig.WriteOpponents({"Ako", "Bun", "Chie"});
        rig.screens.ShowStartup();
        StartupWindow* w = rig.screens.Startup();
        QVERIFY(!Blocky(w->Picture1->grab().toImage(), w->Picture1->contentsRect()));
    }
};

PELMORA_SCREENS_TEST_MAIN(WindowPlacesTest)
#include "window_places_test.moc"
