#pragma once
#include <QVariant>

#include "wall/plaza/PhotoGridVC.h"

// A member's favourites: the own ("我的收藏") or another member's ("TA的收藏",
// with `mfriendId`). The opener sets the title (and the member) before the push.
class CollectionVC : public PhotoGridVC {
    Q_OBJECT
    Q_PROPERTY(QString collectTitle READ collectTitle WRITE setCollectTitle)
    Q_PROPERTY(QVariant mfriendId READ mfriendId WRITE setMfriendId)
public:
    explicit CollectionVC(QObject* parent = nullptr) : PhotoGridVC(parent) {}

    QString collectTitle() const { return m_collectTitle; }
    void setCollectTitle(const QString& title) { m_collectTitle = title; }
    QVariant mfriendId() const { return m_mfriendId; }
    void setMfriendId(const QVariant& id) { m_mfriendId = id; }

    platform::HttpOperationPtr myCollectionRequest() const { return pageRequest(); }

protected:
    void viewDidLoad() override;
    QString pagePath(QVariantMap& params) override;
    bool isSessionMembersGrid() const override;

private:
    bool isOwn();

    QString m_collectTitle;
    QVariant m_mfriendId;
};
