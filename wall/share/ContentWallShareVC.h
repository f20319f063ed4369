#pragma once
#include <QVariant>

#include "wall/publish/ContentWallPublishVC.h"

// "分享": re-shares someone's wall item (picture or video) to the member's
// bound outside networks through the service. It is the publish page with
// the item's text and picture: no event tags, no WeChat (that goes through
// the share sheets), and the share request in place of the queue. The detail
// page and the pet TV open it by class name and fill it through its
// properties (`contentID` and `sharePhotoPath` are the publish page's).
class ContentWallShareVC : public ContentWallPublishVC {
    Q_OBJECT
    Q_PROPERTY(QString defaultText READ defaultText WRITE setDefaultText)
    Q_PROPERTY(QString taName READ taName WRITE setTaName)
    Q_PROPERTY(QVariant bywoId READ bywoId WRITE setBywoId)
    Q_PROPERTY(QVariant contentWoID READ contentWoID WRITE setContentWoID)
public:
    // The four outside networks move left into the room of the hidden
    // WeChat buttons.
    static constexpr qreal kWeixShift = SharePathRow::kWeixShift;

    explicit ContentWallShareVC(QObject* parent = nullptr);
    ~ContentWallShareVC() override;

    QString defaultText() const { return m_defaultText; }
    void setDefaultText(const QString& v) { m_defaultText = v; }
    QString taName() const { return m_taName; }
    void setTaName(const QString& v) { m_taName = v; }
    QVariant bywoId() const { return m_bywoId; }
    void setBywoId(const QVariant& v) { m_bywoId = v; }
    // The owner for the share coin award; the pet TV leaves it unset.
    QVariant contentWoID() const { return m_contentWoID; }
    void setContentWoID(const QVariant& v) { m_contentWoID = v; }

    // The text shown when the item brings none.
    static QString defaultDocketText(const QString& taName);
    // What is sent: the text with the source suffix, trimmed at both ends.
    static QString shareText(const QString& text, const QString& taName);

    void defaultDocket();
    void hideWeixButton();
    // Refreshes the buttons; Sina Weibo, Douban or QQ Zone on counts, a
    // Tencent Weibo alone does not.
    bool isthirdShareSelect();
    void thirdShare();
    // The share button: the bound accounts again, then the share.
    void rightButtonTapAction() override;
    // The hidden WeChat buttons change their pictures only.
    void refreshButtonStatusViaSelectedSharePathsAndBoundRecord() override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    QString m_defaultText;
    QString m_taName;
    QVariant m_bywoId;
    QVariant m_contentWoID;
};
