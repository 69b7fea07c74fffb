#include "widgets/accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace pelmora::widgets {

namespace {

// Marks the labels a screen reader reads as notifications.
constexpr char kNotificationProperty[] = "pelmoraNotification";

// A widget read with a role of our choice; a label keeps its text as its name.
class RoleWidget final : public QAccessibleWidget {
public:
    RoleWidget(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            const QString name = widget()->accessibleName();
            if (!name.isEmpty()) return name;
            if (const auto* label = qobject_cast<const QLabel*>(widget())) return label->text();
            return widget()->windowTitle();
        }
        return QAccessibleWidget::text(t);
    }
};

// A widget that may be left out of what a screen reader reads (an opponent's face-down card, a
// cell the row's first cell already reads, a total still covered): reported as not showing while
// left out, and read by its accessible name (a label by its text) otherwise.
class LeftOutWidget final : public QAccessibleWidget {
public:
    LeftOutWidget(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            if (LeftOut()) return QString();
            if (!widget()->accessibleName().isEmpty()) return widget()->accessibleName();
            if (const auto* label = qobject_cast<const QLabel*>(widget())) return label->text();
            return QString();
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (LeftOut()) {
            s.invisible = true;
            s.offscreen = true;
            s.focusable = false;
        }
        return s;
    }

private:
    bool LeftOut() const { return widget()->property(kLeftOutProperty).toBool(); }
};

QAccessibleInterface* RoleFactory(const QString& className, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget) return nullptr;
    if (widget->property(kLeftOutProperty).isValid()) {
        if (className == QLatin1String("QPushButton")) return new LeftOutWidget(widget, QAccessible::Button);
        if (className == QLatin1String("QLabel")) return new LeftOutWidget(widget, QAccessible::StaticText);
        if (className == QLatin1String("QFrame")) return new LeftOutWidget(widget, QAccessible::Graphic);
    }
    if (widget->property(kNotificationProperty).toBool()) return new RoleWidget(widget, QAccessible::Notification);
    // Only a widget of the plain class itself, made a window: its subclasses have interfaces of
    // their own.
    if (className == QLatin1String("QWidget") && widget->isWindow()) return new RoleWidget(widget, QAccessible::Window);
    return nullptr;
}

// The time between two notifications, and how long each stays shown: a screen reader that falls
// behind reads the label's text when it gets to the label's show event. The ring holds more lines
// than are shown in that time, so no label is given a new line while it may still be read.
constexpr int kNotificationGapMs = 250;
constexpr int kNotificationHoldMs = 3000;

}  // namespace

void SetLeftOut(QWidget* widget, bool leftOut) {
    const QVariant before = widget->property(kLeftOutProperty);
    widget->setProperty(kLeftOutProperty, leftOut);
    if (!before.isValid()) {
        // Qt makes a widget's accessible interface at its first change (a button's text, even
        // before any screen reader asks) and keeps it: one made before the mark is made again.
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(QAccessible::queryAccessibleInterface(widget)));
        return;
    }
    if (before.toBool() == leftOut) return;
    // The screen reader learns that the widget came into or went from its view.
    QAccessible::State changed;
    changed.invisible = true;
    changed.offscreen = true;
    QAccessibleStateChangeEvent event(widget, changed);
    QAccessible::updateAccessibility(&event);
    // The AT-SPI bridge passes on no invisible or offscreen change: it tells "showing" from a show
    // or hide event, and the name (empty while left out) from a name change. A screen reader that
    // keeps its own copy of the tree learns both only so.
    QAccessibleEvent shown(widget, leftOut ? QAccessible::ObjectHide : QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
    QAccessibleEvent named(widget, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
}

void InstallAccessibleRoles() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(RoleFactory);
}

void SetAccessibleName(QWidget* widget, const QString& name) {
    if (widget->accessibleName() != name) widget->setAccessibleName(name);
}

void SetAccessibleDescription(QWidget* widget, const QString& description) {
    if (widget->accessibleDescription() != description) widget->setAccessibleDescription(description);
}

NotificationLabel::NotificationLabel(QWidget* parent) : QLabel(parent) {
    static_assert(std::tuple_size_v<decltype(lines_)> * kNotificationGapMs > kNotificationHoldMs);
    setGeometry(0, 0, 1, 1);
    hide();
    for (Line& line : lines_) {
        // Nothing to see: one pixel, behind everything.
        line.label = new QLabel(parent ? parent : this);
        line.label->setProperty(kNotificationProperty, true);
        line.label->setGeometry(0, 0, 1, 1);
        line.label->setAttribute(Qt::WA_TransparentForMouseEvents);
        line.label->hide();
        line.hold = new QTimer(line.label);
        line.hold->setSingleShot(true);
        line.hold->setInterval(kNotificationHoldMs);
        connect(line.hold, &QTimer::timeout, line.label, &QWidget::hide);
    }
    gap_.setSingleShot(true);
    gap_.setInterval(kNotificationGapMs);
    connect(&gap_, &QTimer::timeout, this, [this] { ShowNext(); });
}

void NotificationLabel::Notify(const QString& text, bool first) {
    if (first) {
        // After the lines put first before it, ahead of the others.
        waiting_.insert(waiting_.begin() + static_cast<std::ptrdiff_t>(firsts_), text);
        ++firsts_;
    } else {
        waiting_.push_back(text);
    }
    if (!gap_.isActive()) ShowNext();
}

void NotificationLabel::ShowNext() {
    if (waiting_.empty()) return;
    // A label in a window not shown yet would show with it, unnoticed: the lines wait for it.
    if (!window()->isVisible()) {
        gap_.start();
        return;
    }
    const Line& line = lines_[next_];
    next_ = (next_ + 1) % lines_.size();
    line.label->hide();
    line.label->setText(waiting_.front());
    setText(waiting_.front());
    waiting_.pop_front();
    if (firsts_ > 0) --firsts_;
    line.label->show();
    line.label->lower();
    line.hold->start();
    gap_.start();
    emit Shown(text());
}

}  // namespace pelmora::widgets
