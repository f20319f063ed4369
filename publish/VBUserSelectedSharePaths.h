/*
 * Keeps six independent on/off flags for one composer's share choices, with plain access to each
 * and one call that clears them together.
 */
#pragma once

// The six share targets the member ticked in a composer; all off at first.
// Whether a target's account is bound is the composer's business.
class VBUserSelectedSharePaths {
public:
    bool isWeiXinFriendSelected() const { return m_weiXinFriendSelected; }
    void setWeiXinFriendSelected(bool v) { m_weiXinFriendSelected = v; }
    bool isWeiXinTimelineSelected() const { return m_WeiXinTimelineSelected; }
    void setWeiXinTimelineSelected(bool v) { m_WeiXinTimelineSelected = v; }
    bool isSinaWeiboSelected() const { return m_sinaWeiboSelected; }
    void setSinaWeiboSelected(bool v) { m_sinaWeiboSelected = v; }
    bool isQQSpaceSelected() const { return m_QQSpaceSelected; }
    void setQQSpaceSelected(bool v) { m_QQSpaceSelected = v; }
    bool isTencentWeiboSelected() const { return m_tencentWeiboSelected; }
    void setTencentWeiboSelected(bool v) { m_tencentWeiboSelected = v; }
    bool isDoubanSelected() const { return m_doubanSelected; }
    void setDoubanSelected(bool v) { m_doubanSelected = v; }

    // Brings the flags back to the state of a new object, so one object can serve a further
    // composition. A flag added to the class needs its line here too, or its tick would survive
    // the reset.
    void reset()
    {
        m_weiXinFriendSelected = false;
        m_WeiXinTimelineSelected = false;
        m_sinaWeiboSelected = false;
        m_QQSpaceSelected = false;
        m_tencentWeiboSelected = false;
        m_doubanSelected = false;
    }

private:
    // These initial values match what reset() sets, so a new object can be used without calling
    // it.
    bool m_weiXinFriendSelected = false;
    bool m_WeiXinTimelineSelected = false;
    bool m_sinaWeiboSelected = false;
    bool m_QQSpaceSelected = false;
    bool m_tencentWeiboSelected = false;
    bool m_doubanSelected = false;
};
