#pragma once
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

// A picture or video of a post, a reply, a group album or a record.
class VBPostPicture {
public:
    QVariant ID;
    QVariant groupID;
    QVariant itemID; // the post or reply that carries it
    QString title;
    QString path;      // the full picture
    QString smallPath; // the thumbnail
    QString info;
    QString suffix;
    QVariant woID; // the owner
    int height = 0; // pixels
    int width = 0;
    qint64 createTime = 0; // seconds since 1970
    qint64 shotTime = 0;
    int status = 0; // review state: 4 (and in some lists 5) is under review
    QString itemType; // "video" for a video, anything else a picture
    QString itemurl;  // the stored video reference
    int pictureType = 0; // 1: itemID is a post, otherwise a reply

    bool isVideo() const { return itemType == QLatin1String("video"); }

    static std::shared_ptr<VBPostPicture> objectFromDic(const QVariantMap& picture);
    static QList<std::shared_ptr<VBPostPicture>> entitiesFromJsonArray(const QVariantList& pictures);
};
