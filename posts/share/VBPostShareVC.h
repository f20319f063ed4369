#pragma once
#include <QImage>
#include <QVariant>

#include "posts/compose/VBPostPublishVC.h"

// "帖子分享" / "求助分享": shares a post, or an answered help question, to
// the member's bound Sina Weibo, Tencent Weibo and QQ space through the
// service. It is the composer with the body alone (no title, tags, media,
// copy to the wall or WeChat: the share sheets do WeChat) and one share
// request in place of the queue. The share sheets open it by class name.
class VBPostShareVC : public VBPostPublishVC {
    Q_OBJECT
    Q_PROPERTY(QString postTitle READ postTitle WRITE setPostTitle)
    Q_PROPERTY(QVariant postCreaterID READ postCreaterID WRITE setPostCreaterID)
    Q_PROPERTY(QString postCreaterName READ postCreaterName WRITE setPostCreaterName)
    Q_PROPERTY(QImage thumbnail READ thumbnail WRITE setThumbnail)
    Q_PROPERTY(QString postTag READ postTag WRITE setPostTag)
    Q_PROPERTY(QVariant contentWoID READ contentWoID WRITE setContentWoID)
public:
    static const QString kNothingBoundTip;
    static const QString kNothingTickedPrompt;
    static const QString kSharingPrompt;

    explicit VBPostShareVC(QObject* parent = nullptr);
    ~VBPostShareVC() override;

    QString postTitle() const { return m_postTitle; }
    void setPostTitle(const QString& v) { m_postTitle = v; }
    QVariant postCreaterID() const { return m_postCreaterID; }
    void setPostCreaterID(const QVariant& v) { m_postCreaterID = v; }
    QString postCreaterName() const { return m_postCreaterName; }
    void setPostCreaterName(const QString& v) { m_postCreaterName = v; }
    QImage thumbnail() const { return m_thumbnail; }
    void setThumbnail(const QImage& v) { m_thumbnail = v; }
    QString postTag() const { return m_postTag; }
    void setPostTag(const QString& v) { m_postTag = v; }
    // The owner the share prompt's coin award is for; the author when unset.
    QVariant contentWoID() const { return m_contentWoID; }
    void setContentWoID(const QVariant& v) { m_contentWoID = v; }

    bool isOnlineHelp() const { return m_isOnlineHelp; }
    // The body a share starts with: the help text for an expert's tag, else the title.
    static QString defaultText(const QString& postTag, const QString& postTitle);
    // What is sent: the body with the source, trimmed at both ends.
    static QString shareText(const QString& body, const QString& postCreaterName);

    void hideWeixButton();
    // Refreshes the buttons: whether Sina Weibo, Tencent Weibo or QQ space is on.
    bool isthirdShareSelect();
    void thirdShare();
    // The share button: the bound accounts again, then the share.
    void rightButtonTapAction() override;
    void refreshButtonStatusViaSelectedSharePathsAndBoundRecord() override;
    void commonTipsView(const QString& text) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    QString m_postTitle;
    QVariant m_postCreaterID;
    QString m_postCreaterName;
    QImage m_thumbnail;
    QString m_postTag;
    QVariant m_contentWoID;
    bool m_isOnlineHelp = false;
};
