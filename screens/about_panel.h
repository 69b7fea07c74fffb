// The about panel (frmsplash): a borderless window with the banner as its background and a credit
// line; a click on it outside the line closes it.
#pragma once

#include <QWidget>

class QLabel;

namespace pelmora::screens {

class AboutPanel final : public QWidget {
public:
    AboutPanel();

    QLabel* lblSplash = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QPixmap banner_;
};

// The banner picture shown on the start-up window and the about panel.
QPixmap BannerPicture();

}  // namespace pelmora::screens
