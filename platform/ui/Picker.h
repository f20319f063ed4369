#pragma once
// The picker wheel and the date picker built on it.

#include <QDate>

#include "platform/ui/Control.h"
#include "platform/ui/Text.h"

namespace platform {

class PickerView;

class PickerViewDataSource {
public:
    virtual ~PickerViewDataSource() = default;
    virtual int numberOfComponents(PickerView* picker) = 0;
    virtual int numberOfRows(PickerView* picker, int component) = 0;
};

class PickerViewDelegate {
public:
    virtual ~PickerViewDelegate() = default;
    virtual QString titleForRow(PickerView*, int row, int component) { return QString::number(row); }
    // 0: the components share the width evenly.
    virtual qreal widthForComponent(PickerView*, int) { return 0; }
    virtual qreal rowHeightForComponent(PickerView*, int) { return 40; }
    virtual void didSelectRow(PickerView*, int row, int component) {}
};

// Columns of rows turned by dragging; the row in the middle band is the
// selected one. A tap on a row above or below the band selects it.
class PickerView : public View {
    Q_OBJECT
public:
    static constexpr qreal kDefaultHeight = 216;
    explicit PickerView(QWidget* parent = nullptr);
    explicit PickerView(const QRectF& frame, QWidget* parent = nullptr);

    PickerViewDataSource* dataSource() const { return m_dataSource; }
    void setDataSource(PickerViewDataSource* source);
    PickerViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(PickerViewDelegate* delegate);
    int numberOfComponents() const;
    int numberOfRows(int component) const;
    qreal rowHeight(int component) const;
    void reloadAllComponents();
    void reloadComponent(int component);
    void selectRow(int row, int component, bool animated = false);
    int selectedRow(int component) const;
    QColor tintColor() const { return m_tint; }
    void setTintColor(const QColor& c);
    bool showsSelectionIndicator() const { return m_showsIndicator; }
    void setShowsSelectionIndicator(bool shows);
    // The column of a component, in bounds coordinates.
    QRectF componentRect(int component) const;
    QSizeF sizeThatFits(const QSizeF& size) const override { return QSizeF(size.width(), kDefaultHeight); }

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override;
    void touchesBegan(const TouchSet& touches, const TouchEvent& event) override;
    void touchesMoved(const TouchSet& touches, const TouchEvent& event) override;
    void touchesEnded(const TouchSet& touches, const TouchEvent& event) override;
    void touchesCancelled(const TouchSet& touches, const TouchEvent& event) override;

private:
    int componentAt(const QPointF& p) const;
    void settle(int component, bool notify);
    PickerViewDataSource* m_dataSource = nullptr;
    PickerViewDelegate* m_delegate = nullptr;
    QList<qreal> m_offsets;  // selected row position per component (fractional while dragging)
    QColor m_tint = Qt::black;
    bool m_showsIndicator = true;
    int m_dragComponent = -1;
    QPointF m_dragStart;
    qreal m_dragStartOffset = 0;
    bool m_dragged = false;
};

enum class DatePickerMode { Date };

// A date picker in date mode: year, month and day wheels; a date past the
// latest (or before the earliest) date turns back to it.
class DatePicker : public Control, private PickerViewDataSource, private PickerViewDelegate {
    Q_OBJECT
public:
    explicit DatePicker(QWidget* parent = nullptr);
    explicit DatePicker(const QRectF& frame, QWidget* parent = nullptr);
    DatePickerMode datePickerMode() const { return DatePickerMode::Date; }
    void setDatePickerMode(DatePickerMode) {}
    QDate date() const { return m_date; }
    void setDate(const QDate& date, bool animated = false);
    QDate maximumDate() const { return m_maximum; }
    void setMaximumDate(const QDate& date);
    QDate minimumDate() const { return m_minimum; }
    void setMinimumDate(const QDate& date);
    PickerView* picker() const { return m_picker; }

protected:
    void layoutSubviews() override;

private:
    int numberOfComponents(PickerView*) override { return 3; }
    int numberOfRows(PickerView*, int component) override;
    QString titleForRow(PickerView*, int row, int component) override;
    void didSelectRow(PickerView*, int row, int component) override;
    QDate clamp(const QDate& d) const;
    void showDate();
    PickerView* m_picker = nullptr;
    QDate m_date;
    QDate m_maximum;
    QDate m_minimum;
};

} // namespace platform
