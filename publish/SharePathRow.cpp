/*
 * Keeps three things in step for a row of share buttons: the member's ticks, the record of bound
 * accounts and what the buttons show. Taps and binding answers change the ticks or the record and
 * then call the page's refresh, which is expected to lead back to applyPictures(). That call also
 * sets the buttons' selected flags, and anyServicePathSelected() reads those flags and not the
 * ticks. Buttons may be null, and the network requests are left to SharePathRules.
 */
#include "publish/SharePathRow.h"

#include "platform/screens/ViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "publish/NetLayer_Share.h"
#include "publish/SharePathRules.h"

#include <QTransform>

using namespace platform;

namespace {

// The network pictures fit the row's 28-point slots.
Image networkPicture(const char* name)
{
    constexpr qreal kSide = 28;
    const Image picture = Image::named(QString::fromLatin1(name));
    // Only the width is tested; a missing picture or one already narrow enough is returned
    // unchanged.
    if (picture.isNull() || picture.size().width() <= kSide)
        return picture;
    // Points become pixels here: at scale 2 the limit is 56 pixels, so an 80 by 80 pixel picture
    // shrinks to 56 by 56, and handing the scale on makes it 28 points again.
    const qreal scale = picture.scale();
    const int side = int(kSide * scale);
    return Image(picture.pixels().scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation), scale);
}

void setPicture(Button* button, bool on, const char* onImage, const char* offImage, bool markSelected)
{
    if (!button)
        return;
    button->setImage(networkPicture(on ? onImage : offImage), ControlStateNormal);
    // When not asked to mark, the button's selected flag keeps its earlier value.
    if (markSelected)
        button->setSelected(on);
}

} // namespace

// The page becomes the QObject parent, so the row is deleted with it.
SharePathRow::SharePathRow(ViewController* page, std::function<void()> refresh)
    : QObject(page), m_page(page), m_refresh(std::move(refresh))
{
}

void SharePathRow::setButtons(const Buttons& buttons)
{
    m_sinaweibo = buttons.sinaweibo;
    m_tencentWeibo = buttons.tencentWeibo;
    m_tencentSpace = buttons.tencentSpace;
    m_douban = buttons.douban;
    m_weixFriend = buttons.weixFriend;
    m_weixFriendCircle = buttons.weixFriendCircle;
    const QList<QPair<Button*, void (SharePathRow::*)()>> taps{
        {m_sinaweibo, &SharePathRow::sinaWeiboTapped},
        {m_douban, &SharePathRow::doubanTapped},
        {m_tencentWeibo, &SharePathRow::tengxWeiboTapped},
        {m_tencentSpace, &SharePathRow::tengxuSpaceTapped},
        {m_weixFriend, &SharePathRow::weixFriendTapped},
        {m_weixFriendCircle, &SharePathRow::weixFriendCircleTapped},
    };
    // `tap` is copied by an init capture, since a structured binding cannot be captured plainly
    // before C++20.
    for (const auto& [button, tap] : taps)
        if (button)
            button->addTarget(this, [this, tap = tap](Control*) { (this->*tap)(); }, ControlEventTouchUpInside);
}

void SharePathRow::fetchBoundRecord(std::function<void(std::shared_ptr<VBShareBoundRecord>)> got)
{
    // The bare `this` relies on the row living as long as its page; SharePathRules drops an answer
    // that comes after the page is gone.
    SharePathRules::fetchBoundRecord(m_page, [this, got](std::shared_ptr<VBShareBoundRecord> record) {
        m_boundRecord = record;
        // A caller's `got` replaces the default steps, so ticking and refreshing are then up to
        // the caller. The record is already stored when it runs.
        if (got) {
            got(std::move(record));
            return;
        }
        setPathsSelectedWhenUsable();
        if (m_refresh)
            m_refresh();
    });
}

void SharePathRow::setPathsSelectedWhenUsable()
{
    VBUserSelectedSharePaths& paths = *m_selectedSharePaths;
    // selectUsable() knows nothing of the row's buttons and ticks Douban whenever it is bound.
    // With no Douban button, an unticked path would turn true there and is put back to false
    // below.
    const bool doubanBefore = paths.isDoubanSelected();
    SharePathRules::selectUsable(paths, m_boundRecord.get());
    // A row without Douban never ticks it behind the member's back.
    if (!m_douban)
        paths.setDoubanSelected(doubanBefore);
}

void SharePathRow::applyPictures(bool markWeChatSelected)
{
    const VBUserSelectedSharePaths& paths = *m_selectedSharePaths;
    const VBShareBoundRecord* bound = m_boundRecord.get();
    // A service network looks ticked only if it is both ticked and bound, so a tick without a
    // record shows the plain picture. Weibo and QQ Space share the one Tencent binding. The WeChat
    // buttons have no binding and follow their ticks alone.
    setPicture(m_sinaweibo, paths.isSinaWeiboSelected() && bound && bound->isSinaWeiboBound(),
               "sharePhotoSinaWeiboSelect@2x.png", "sharePhotoSinaWeibo@2x.png", true);
    setPicture(m_douban, paths.isDoubanSelected() && bound && bound->isDoubanBound(), "sharePhotoDoubanSelect@2x.png",
               "sharePhotoDouban@2x.png", true);
    setPicture(m_tencentWeibo, paths.isTencentWeiboSelected() && bound && bound->isTencentBound(),
               "sharePhotoTenWeiboSelect@2x.png", "sharePhotoTenWeibo@2x.png", true);
    setPicture(m_tencentSpace, paths.isQQSpaceSelected() && bound && bound->isTencentBound(),
               "sharePhotoQQSpaceSelect@2x.png", "sharePhotoQQSpace@2x.png", true);
    setPicture(m_weixFriend, paths.isWeiXinFriendSelected(), "sharePhotoWeixFriendHighlighted@2x.png",
               "sharePhotoWeixFriendNormal@2x.png", markWeChatSelected);
    setPicture(m_weixFriendCircle, paths.isWeiXinTimelineSelected(), "sharePhotoWeixCircFriendHighlighted@2x.png",
               "sharePhotoWeixCircFriendNormal@2x.png", markWeChatSelected);
}

bool SharePathRow::anyServicePathSelected() const
{
    // Douban is not counted, so a row with Douban alone ticked answers false.
    for (Button* b : {m_sinaweibo.data(), m_tencentWeibo.data(), m_tencentSpace.data()})
        if (b && b->isSelected())
            return true;
    return false;
}

void SharePathRow::hideWeChat()
{
    for (Button* b : {m_weixFriend.data(), m_weixFriendCircle.data()})
        if (b)
            b->setHidden(true);
    // The shift is a fixed offset from the layout position and does not build on an earlier one.
    const QTransform shift = QTransform::fromTranslate(-kWeixShift, 0);
    for (Button* b : {m_sinaweibo.data(), m_tencentSpace.data(), m_tencentWeibo.data(), m_douban.data()})
        if (b)
            b->setTransform(shift);
}

void SharePathRow::tickBoundPath(bool bound, bool (VBUserSelectedSharePaths::*get)() const,
                                 void (VBUserSelectedSharePaths::*set)(bool), int shareType, int buttonType)
{
    // A record that has not arrived counts as unbound, so an early tap opens the binding page too.
    // The tick stays untouched and no refresh runs; boundOKWithButtonType() does both once the
    // binding succeeds.
    if (!bound) {
        SharePathRules::openBindPage(m_page, shareType, buttonType);
        return;
    }
    // The member pointers choose which network's tick is flipped, so the four service taps share
    // this code.
    VBUserSelectedSharePaths& paths = *m_selectedSharePaths;
    (paths.*set)(!(paths.*get)());
    if (m_refresh)
        m_refresh();
}

void SharePathRow::sinaWeiboTapped()
{
    tickBoundPath(m_boundRecord && m_boundRecord->isSinaWeiboBound(), &VBUserSelectedSharePaths::isSinaWeiboSelected,
                  &VBUserSelectedSharePaths::setSinaWeiboSelected, NetLayer_Share::SinaWeibo, SinaWeiboButton);
}

void SharePathRow::doubanTapped()
{
    tickBoundPath(m_boundRecord && m_boundRecord->isDoubanBound(), &VBUserSelectedSharePaths::isDoubanSelected,
                  &VBUserSelectedSharePaths::setDoubanSelected, NetLayer_Share::Douban, DoubanButton);
}

void SharePathRow::tengxWeiboTapped()
{
    tickBoundPath(m_boundRecord && m_boundRecord->isTencentBound(), &VBUserSelectedSharePaths::isTencentWeiboSelected,
                  &VBUserSelectedSharePaths::setTencentWeiboSelected, NetLayer_Share::Tencent, TencentWeiboButton);
}

void SharePathRow::tengxuSpaceTapped()
{
    // Same binding and share type as Tencent Weibo; the button type alone tells markBound() which
    // of the two paths to tick.
    tickBoundPath(m_boundRecord && m_boundRecord->isTencentBound(), &VBUserSelectedSharePaths::isQQSpaceSelected,
                  &VBUserSelectedSharePaths::setQQSpaceSelected, NetLayer_Share::Tencent, QQSpaceButton);
}

void SharePathRow::weixFriendTapped()
{
    VBUserSelectedSharePaths& paths = *m_selectedSharePaths;
    paths.setWeiXinFriendSelected(!paths.isWeiXinFriendSelected());
    // Switching this path on clears the timeline, while switching it off leaves both off. With the
    // timeline ticked, one tap here moves the tick over and a second removes it.
    if (paths.isWeiXinFriendSelected())
        paths.setWeiXinTimelineSelected(false);
    if (m_refresh)
        m_refresh();
}

void SharePathRow::weixFriendCircleTapped()
{
    VBUserSelectedSharePaths& paths = *m_selectedSharePaths;
    paths.setWeiXinTimelineSelected(!paths.isWeiXinTimelineSelected());
    // The mirror of weixFriendTapped(): at most one WeChat path is left ticked after a tap.
    if (paths.isWeiXinTimelineSelected())
        paths.setWeiXinFriendSelected(false);
    if (m_refresh)
        m_refresh();
}

void SharePathRow::boundOKWithButtonType(int buttonType)
{
    // A Douban binding on a row without Douban only refreshes.
    if (buttonType != DoubanButton || m_douban)
        SharePathRules::markBound(buttonType, m_boundRecord, *m_selectedSharePaths);
    if (m_refresh)
        m_refresh();
}
