#pragma once
#include <QPointer>
#include <QStringList>

#include "core/shell/BNNibView.h"
#include "platform/media/WeakDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"

#include <functional>

class VBGroupDetailMenuDelegate {
public:
    virtual ~VBGroupDetailMenuDelegate() = default;
    virtual void menuNewPublishPressed() {}
    virtual void menuLastReplyPressed() {}
    virtual void menuEssencePressed() {}
};

// The order menu under a page's title: three choices whose titles the host
// gives ("最新发表", "最后回复", "只看精华" on the group page).
class VBGroupDetailMenu : public BNNibView {
    Q_OBJECT
public:
    static VBGroupDetailMenu* create() { return BNNibView::create<VBGroupDetailMenu>(); }

    VBGroupDetailMenuDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(VBGroupDetailMenuDelegate* delegate) { m_delegate.set(delegate); }
    // The three titles, in the buttons' order.
    void setTitles(const QStringList& titles);
    // The navigation title that opens the menu: `title` in white, 82 x 32,
    // with the white triangle `triangleInset` from its right edge (in
    // `*triangle`); a tap runs `pressed` while `receiver` lives.
    static platform::Button* titleButton(const QString& title, qreal triangleInset, platform::ImageView** triangle,
                                         QObject* receiver, std::function<void()> pressed);
    // Lays the menu out hidden in `in`, centred at `centreX`, its top at `y`,
    // rounded; answers its full height.
    qreal placeHidden(platform::View* in, qreal centreX, qreal y);

    platform::Button* menuNewPublish() const { return m_menuNewPublish; }
    platform::Button* menuLastReply() const { return m_menuLastReply; }
    platform::Button* menuEssence() const { return m_menuEssence; }

public Q_SLOTS:
    void menuNewPublishPressed();
    void menuLastReplyPressed();
    void menuEssencePressed();

protected:
    friend class BNNibView;
    VBGroupDetailMenu() = default;
    void awakeFromLayout() override;

private:
    platform::WeakDelegate<VBGroupDetailMenuDelegate> m_delegate;
    QPointer<platform::Button> m_menuNewPublish, m_menuLastReply, m_menuEssence;
};
