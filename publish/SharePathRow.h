#pragma once
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

#include "publish/VBShareBoundRecord.h"
#include "publish/VBUserSelectedSharePaths.h"

namespace platform {
class Button;
class ViewController;
} // namespace platform

// A composer's row of outside-network buttons over SharePathRules: the
// pictures from the ticks and the bound accounts, a tap that flips a bound
// network's tick or opens the binding page of an unbound one, the two WeChat
// buttons that exclude each other, and the bound accounts read on demand.
// The wall's composer has six buttons, the post composer five (no Douban: a
// null button). The row belongs to its page and ticks paths it shows only.
class SharePathRow : public QObject {
    Q_OBJECT
public:
    // Button kinds the binding page hands back.
    enum ShareButton { SinaWeiboButton = 0, DoubanButton = 1, TencentWeiboButton = 2, QQSpaceButton = 3 };
    // How far the service networks move left into the room of hidden WeChat buttons.
    static constexpr qreal kWeixShift = 62;

    struct Buttons {
        platform::Button* sinaweibo = nullptr;
        platform::Button* tencentWeibo = nullptr;
        platform::Button* tencentSpace = nullptr;
        platform::Button* douban = nullptr;
        platform::Button* weixFriend = nullptr;
        platform::Button* weixFriendCircle = nullptr;
    };

    // `refresh` is the page's own refresh of the buttons, run after every
    // change the row makes (a page may draw them its own way). The ticks
    // and the record exist from the start; the buttons come with the view.
    SharePathRow(platform::ViewController* page, std::function<void()> refresh);
    void setButtons(const Buttons& buttons);

    std::shared_ptr<VBShareBoundRecord> boundRecord() const { return m_boundRecord; }
    void setBoundRecord(std::shared_ptr<VBShareBoundRecord> record) { m_boundRecord = std::move(record); }
    std::shared_ptr<VBUserSelectedSharePaths> selectedSharePaths() const { return m_selectedSharePaths; }

    // Reads the bound accounts; on the answer keeps the record, then runs
    // `got` (default: ticks the bound paths and refreshes).
    void fetchBoundRecord(std::function<void(std::shared_ptr<VBShareBoundRecord>)> got = {});
    // Ticks each bound network that the row shows.
    void setPathsSelectedWhenUsable();
    // The pictures from the ticks and the bound accounts; the service networks
    // are marked selected when shown ticked, the WeChat ones only when asked.
    void applyPictures(bool markWeChatSelected);
    // Whether a service network is shown ticked (after applyPictures).
    bool anyServicePathSelected() const;
    // Hides the WeChat buttons and moves the others into their room.
    void hideWeChat();

    void sinaWeiboTapped();
    void doubanTapped();
    void tengxWeiboTapped();
    void tengxuSpaceTapped();
    void weixFriendTapped();
    void weixFriendCircleTapped();
    // The binding page bound the account of a button; any button refreshes.
    void boundOKWithButtonType(int buttonType);

private:
    void tickBoundPath(bool bound, bool (VBUserSelectedSharePaths::*get)() const,
                       void (VBUserSelectedSharePaths::*set)(bool), int shareType, int buttonType);

    QPointer<platform::ViewController> m_page;
    QPointer<platform::Button> m_sinaweibo, m_tencentWeibo, m_tencentSpace, m_douban, m_weixFriend, m_weixFriendCircle;
    std::function<void()> m_refresh;
    std::shared_ptr<VBShareBoundRecord> m_boundRecord;
    std::shared_ptr<VBUserSelectedSharePaths> m_selectedSharePaths = std::make_shared<VBUserSelectedSharePaths>();
};
