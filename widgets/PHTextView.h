#pragma once
#include "platform/ui/TextInput.h"

// A text view that shows a grey placeholder while it is empty (the store
// review, suggestion and correction composers).
class PHTextView : public platform::TextView {
    Q_OBJECT
public:
    explicit PHTextView(const QRectF& frame = QRectF(), QWidget* parent = nullptr);

    QString placeHolder() const { return m_placeHolder; }
    void setPlaceHolder(const QString& placeHolder);
    void setText(const QString& text);
    // Whether the placeholder is drawn now.
    bool showsPlaceHolder() const { return !m_placeHolder.isEmpty() && text().isEmpty(); }

    // Top is always 0; a bottom above 8 becomes 0.
    void setContentInset(const platform::EdgeInsets& inset);
    platform::EdgeInsets contentInset() const { return m_contentInset; }

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override;

private:
    void textDidChanged();

    QString m_placeHolder;
    platform::EdgeInsets m_contentInset;
    platform::EdgeInsets m_baseContainerInset;
};
