#pragma once
#include <QPointer>
#include <QStringList>
#include <optional>

#include "core/shell/BaseScreens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/media/WeakDelegate.h"
#include "platform/ui/Label.h"

class SteppedSlider;

// What the distance and price drop-downs share: a view over the host above
// its filter bar, a colourless mask that closes without a choice, a 120 high
// panel rising from the filter bar's top edge with a title, a confirm
// button and the slider. Never pushed: the view goes straight into the host.
// The host screen owns it (its QObject parent, or deleteLater() when replaced).
class FilterPanelVC : public OtherBaseViewController {
    Q_OBJECT
public:
    static constexpr qreal kPanelHeight = 120;
    static constexpr quint32 kPanelColor = 0xF0F0F0;
    static constexpr double kDuration = 0.3;
    static constexpr QRectF kSliderFrame{10, 40, 300, 80};

    explicit FilterPanelVC(qreal tabBarHeight, QObject* parent = nullptr);
    ~FilterPanelVC() override;

    int tabBarHeight() const { return m_tabBarHeight; }
    // Adds the view to the host (fitted above the host's filter bar) and
    // raises the panel over 0.3 s.
    void showInView(platform::View* host);
    // The confirm button's action: hands the slider's value over, closes.
    void confirmStart();
    // The mask's action: hands nothing over, closes.
    void dismissMask();
    // Takes the view out of the host at once.
    void dismiss();
    bool isShow() const { return m_isShow; }

    platform::Control* controlMask() const { return m_controlMask; }
    platform::View* contentView() const { return m_contentView; }
    platform::Label* titleLabel() const { return m_titleLabel; }
    platform::Button* confirmButton() const { return m_confirmButton; }

protected:
    void loadView() override;
    void viewDidLoad() override;

    // "范围" or "价格".
    virtual QString panelTitle() const = 0;
    // Makes the slider, set to the current value and steps.
    virtual SteppedSlider* makeSlider(const QRectF& frame) = 0;
    // Reads the slider into the value and tells the delegate.
    virtual void confirmValue() = 0;
    // Tells the delegate that nothing was chosen.
    virtual void reportNothing() = 0;

private:
    void setupContentView(platform::View* view);

    int m_tabBarHeight = 0;
    bool m_isShow = false;
    QPointer<platform::Control> m_controlMask;
    QPointer<platform::View> m_contentView;
    QPointer<platform::Label> m_titleLabel;
    QPointer<platform::Button> m_confirmButton;
};

// The part each drop-down fills in: the delegate told of the choice (through
// its own call), the chosen value, the steps it is one of, and the slider.
template <class Self, class Slider, class Delegate, void (Delegate::*tell)(Self*, const std::optional<QString>&)>
class FilterPanelOf : public FilterPanelVC {
public:
    using FilterPanelVC::FilterPanelVC;

    Delegate* delegate() const { return m_delegate.get(); }
    void setDelegate(Delegate* delegate) { m_delegate.set(delegate); }
    Slider* slider() const { return m_slider; }

protected:
    // The value the slider shows, in the form the delegate is handed.
    virtual QString sliderValue() const = 0;

    void confirmValue() override
    {
        if (m_slider)
            m_value = sliderValue();
        report(m_value);
    }
    void reportNothing() override { report(std::nullopt); }

    QString m_value;
    QStringList m_steps;
    QPointer<Slider> m_slider;

private:
    void report(const std::optional<QString>& filter)
    {
        if (Delegate* d = m_delegate.get())
            (d->*tell)(static_cast<Self*>(this), filter);
    }

    platform::WeakDelegate<Delegate> m_delegate;
};
