#pragma once
#include <QString>

// The member's outside accounts usable for sharing through the service, as
// the service listed them ("thirdAccounts"). One Tencent account serves both
// QQ Zone and Tencent Weibo. Never stored; the tokens live in memory only.
class VBShareBoundRecord {
public:
    bool isSinaWeiboBound() const { return m_sinaWeiboBound; }
    void setSinaWeiboBound(bool v) { m_sinaWeiboBound = v; }
    bool isTencentBound() const { return m_tencentBound; }
    void setTencentBound(bool v) { m_tencentBound = v; }
    bool isDoubanBound() const { return m_doubanBound; }
    void setDoubanBound(bool v) { m_doubanBound = v; }

    QString token_sinaWeibo() const { return m_token_sinaWeibo; }
    void setToken_sinaWeibo(const QString& v) { m_token_sinaWeibo = v; }
    QString token_tencentWeibo() const { return m_token_tencentWeibo; }
    void setToken_tencentWeibo(const QString& v) { m_token_tencentWeibo = v; }
    QString uid_QQSpace() const { return m_uid_QQSpace; }
    void setUid_QQSpace(const QString& v) { m_uid_QQSpace = v; }
    QString token_douban() const { return m_token_douban; }
    void setToken_douban(const QString& v) { m_token_douban = v; }

private:
    bool m_sinaWeiboBound = false;
    bool m_tencentBound = false;
    bool m_doubanBound = false;
    QString m_token_sinaWeibo;
    QString m_token_tencentWeibo;
    QString m_uid_QQSpace;
    QString m_token_douban;
};
