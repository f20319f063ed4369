#pragma once
#include <QPointer>

#include "coins/pages/CoinTasks.h"
#include "core/shell/BNNibView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

// One coin task: title, coins per award, daily cap, today's status and its
// bar, and the new-task badge on the records row.
class MyGoldCell : public BNNibCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "MyGoldCell";
    static constexpr qreal kRowHeight = 58;

    explicit MyGoldCell(const QString& reuseIdentifier = QString::fromLatin1(kReuseIdentifier));
    static MyGoldCell* create() { return BNNibCell::create<MyGoldCell>(); }

    // Sets every text, colour, place and visibility the row has, so a reused
    // row keeps nothing of the task it showed before.
    void configWithDictionary(const coin_tasks::Row& row);
    const coin_tasks::Row& dic() const { return m_dic; }

    // The bar's fill: score over cap, within 0 … 1; empty when the cap is 0.
    static qreal progressOf(int score, int limit);

    platform::Label* typeLab() const { return m_typeLab; }
    platform::Label* contentLab() const { return m_contentLab; }
    platform::Label* capsLab() const { return m_capsLab; }
    platform::Label* statusLab() const { return m_statusLab; }
    platform::View* statusProgressbgView() const { return m_statusProgressbgView; }
    platform::View* statusProgressView() const { return m_statusProgressView; }
    platform::ImageView* aNewTaskIV() const { return m_aNewTaskIV; }

protected:
    void awakeFromLayout() override;

private:
    void coinStatusProgressSlider();

    coin_tasks::Row m_dic;
    qreal m_minSlider = 0;
    qreal m_maxSlider = 0;
    qreal m_currentSlider = 0;
    // Where the layout puts the labels that some states move.
    QRectF m_contentFrame;
    QRectF m_statusFrame;
    QRectF m_typeFrame;
    QPointer<platform::Label> m_typeLab;
    QPointer<platform::Label> m_contentLab;
    QPointer<platform::Label> m_capsLab;
    QPointer<platform::Label> m_statusLab;
    QPointer<platform::View> m_statusProgressbgView;
    QPointer<platform::View> m_statusProgressView;
    QPointer<platform::ImageView> m_aNewTaskIV;
};
