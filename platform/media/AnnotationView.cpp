#include "platform/media/AnnotationView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QVBoxLayout>

#include "platform/media/MapView.h"

namespace platform {

// --- AnnotationView ---

AnnotationView::AnnotationView(AnnotationPtr annotation, const QString& reuseIdentifier, QWidget* parent)
    : QWidget(parent), m_annotation(std::move(annotation)), m_reuseIdentifier(reuseIdentifier)
{
    setAttribute(Qt::WA_NoSystemBackground);
    resize(24, 24);
}

AnnotationView::~AnnotationView() = default;

void AnnotationView::prepareForReuse()
{
    setSelected(false);
}

void AnnotationView::setImage(const QPixmap& image)
{
    m_image = image;
    if (!image.isNull())
        resize(image.deviceIndependentSize().toSize());
    update();
}

void AnnotationView::setLeftCalloutAccessoryView(QWidget* view)
{
    if (m_left == view)
        return;
    if (m_left)
        m_left->deleteLater();
    m_left = view;
    if (view) {
        view->setParent(this);
        view->hide();
    }
}

void AnnotationView::setRightCalloutAccessoryView(QWidget* view)
{
    if (m_right == view)
        return;
    if (m_right)
        m_right->deleteLater();
    m_right = view;
    if (view) {
        view->setParent(this);
        view->hide();
    }
}

MapView* AnnotationView::mapView() const
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* map = qobject_cast<MapView*>(w))
            return map;
    return nullptr;
}

void AnnotationView::paintEvent(QPaintEvent*)
{
    if (m_image.isNull())
        return;
    QPainter p(this);
    p.drawPixmap(rect(), m_image);
}

void AnnotationView::mousePressEvent(QMouseEvent* event)
{
    m_pressed = true;
    m_pressPos = event->position().toPoint();
    event->accept();
}

void AnnotationView::mouseReleaseEvent(QMouseEvent* event)
{
    const bool tap = m_pressed && (event->position().toPoint() - m_pressPos).manhattanLength() < 10;
    m_pressed = false;
    event->accept();
    if (tap)
        if (MapView* map = mapView())
            map->annotationViewTapped(this);
}

// --- PinAnnotationView ---

PinAnnotationView::PinAnnotationView(AnnotationPtr annotation, const QString& reuseIdentifier, QWidget* parent)
    : AnnotationView(std::move(annotation), reuseIdentifier, parent)
{
    resize(20, 36);
    // The needle's tip stands on the coordinate.
    setCenterOffset(QPointF(0, -18));
    setCalloutOffset(QPointF(0, 2));
}

void PinAnnotationView::setPinColor(PinColor color)
{
    m_color = color;
    update();
}

bool PinAnnotationView::isDropping() const
{
    return m_drop && m_drop->state() == QAbstractAnimation::Running;
}

void PinAnnotationView::dropTo(const QPoint& finalTopLeft)
{
    if (m_drop)
        m_drop->stop();
    const QPoint start(finalTopLeft.x(), -height());
    move(start);
    auto* anim = new QPropertyAnimation(this, "pos", this);
    anim->setStartValue(start);
    anim->setEndValue(finalTopLeft);
    anim->setDuration(300);
    anim->setEasingCurve(QEasingCurve::InQuad);
    m_drop = anim;
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}

void PinAnnotationView::paintEvent(QPaintEvent*)
{
    QColor head(0xE0, 0x2F, 0x2F);
    if (m_color == PinColor::Green)
        head = QColor(0x3C, 0xB0, 0x43);
    else if (m_color == PinColor::Purple)
        head = QColor(0x8E, 0x44, 0xC8);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double cx = width() / 2.0;
    // Needle.
    p.setPen(QPen(QColor(0x70, 0x70, 0x70), 2.0));
    p.drawLine(QPointF(cx, 14), QPointF(cx, height() - 1));
    // Head with a small highlight.
    p.setPen(QPen(head.darker(140), 1.0));
    p.setBrush(head);
    p.drawEllipse(QPointF(cx, 8), 7, 7);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 150));
    p.drawEllipse(QPointF(cx - 2.5, 5.5), 2, 2);
}

// --- UserLocationView ---

UserLocationView::UserLocationView(AnnotationPtr annotation, QWidget* parent)
    : AnnotationView(std::move(annotation), QString(), parent)
{
    resize(22, 22);
    setCanShowCallout(true);
}

void UserLocationView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(width() / 2.0, height() / 2.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1E, 0x88, 0xE5, 50));
    p.drawEllipse(c, 10.5, 10.5);
    p.setBrush(Qt::white);
    p.drawEllipse(c, 7, 7);
    p.setBrush(QColor(0x1E, 0x88, 0xE5));
    p.drawEllipse(c, 5, 5);
}

// --- CalloutView ---

CalloutView::CalloutView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 6, 8, 6 + kArrowHeight);
    row->setSpacing(6);
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    m_title = new QLabel(this);
    m_subtitle = new QLabel(this);
    QFont titleFont = font();
    titleFont.setPixelSize(15);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    QFont subFont = font();
    subFont.setPixelSize(12);
    m_subtitle->setFont(subFont);
    m_title->setMaximumWidth(200);
    m_subtitle->setMaximumWidth(200);
    column->addWidget(m_title);
    column->addWidget(m_subtitle);
    row->addLayout(column, 1);
    hide();
}

QString CalloutView::titleText() const
{
    return m_title->text();
}

QString CalloutView::subtitleText() const
{
    return m_subtitle->text();
}

void CalloutView::present(AnnotationView* view)
{
    dismiss();
    m_view = view;
    if (!view)
        return;
    auto* row = static_cast<QHBoxLayout*>(layout());
    const AnnotationPtr a = view->annotation();
    m_title->setText(a ? a->title() : QString());
    const QString subtitle = a ? a->subtitle() : QString();
    m_subtitle->setText(subtitle);
    m_subtitle->setVisible(!subtitle.isEmpty());
    m_left = view->leftCalloutAccessoryView();
    m_right = view->rightCalloutAccessoryView();
    if (m_left) {
        m_left->setParent(this);
        row->insertWidget(0, m_left);
        m_left->show();
    }
    if (m_right) {
        m_right->setParent(this);
        row->addWidget(m_right);
        m_right->show();
    }
    layout()->activate();
    resize(sizeHint().expandedTo(QSize(60, 44 + kArrowHeight)));
    show();
    raise();
}

void CalloutView::dismiss()
{
    auto* row = static_cast<QHBoxLayout*>(layout());
    for (QPointer<QWidget>* slot : {&m_left, &m_right}) {
        QWidget* w = *slot;
        if (!w)
            continue;
        row->removeWidget(w);
        if (m_view) {
            w->hide();
            w->setParent(m_view);
        } else {
            w->deleteLater();
        }
        *slot = nullptr;
    }
    m_view = nullptr;
    hide();
}

void CalloutView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0.5, 0.5, width() - 1.0, height() - kArrowHeight - 1.0);
    QPainterPath path;
    path.addRoundedRect(box, 8, 8);
    QPainterPath arrow;
    const double cx = width() / 2.0;
    arrow.moveTo(cx - kArrowHeight, box.bottom() - 1);
    arrow.lineTo(cx, height() - 0.5);
    arrow.lineTo(cx + kArrowHeight, box.bottom() - 1);
    arrow.closeSubpath();
    path = path.united(arrow);
    p.setPen(QPen(QColor(0, 0, 0, 60), 1.0));
    p.setBrush(QColor(255, 255, 255, 245));
    p.drawPath(path);
}

} // namespace platform
