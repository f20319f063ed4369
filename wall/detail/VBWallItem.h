#pragma once
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

#include "wall/detail/VBContentComment.h"
#include "wall/detail/VBContentPraise.h"

// The fields a wall item and a pet TV item share, read from the item's "obj"
// and its wrapper. Numbers are kept as the reply gives them (read them with
// the platform's conversions); a missing key leaves the field empty.
class VBWallItem {
public:
    virtual ~VBWallItem() = default;

    QVariant isMyFriend; // the viewer follows the owner
    QVariant agemonth;
    QString nickName;
    QVariant commenttimes;
    QVariant coordtype;
    QVariant createtime; // milliseconds since 1970
    QVariant dashingcount; // 帅
    QVariant lovetimes;    // 喜欢
    QVariant mengtimes;    // 萌
    QVariant familyId;
    QString familyName;
    QVariant raceId;
    QString raceName;
    QVariant favoritetimes;
    QVariant framenum;
    QVariant height; // media pixels
    QVariant width;
    QString info; // with emoji tokens
    QString itemtype; // "pic", "gif" or "video"
    QString itemurl;  // where a video plays from
    QString origurl;
    QString path; // picture, GIF or the video's poster
    QVariant ptype;
    QVariant sharetimes;
    QVariant shottime;
    QString smallpath;
    QVariant status; // review state
    QString suffix;
    QString title;
    QVariant viewnum;
    QVariant sex; // 1 male
    QString woIconUrl;
    QString woName;
    QVariant woid; // the owner

    // Empty records the pages fill for the rows they add at once.
    std::shared_ptr<VBContentComment> contentComment = std::make_shared<VBContentComment>();
    std::shared_ptr<VBContentPraise> contentPraise = std::make_shared<VBContentPraise>();
    std::shared_ptr<VBPicLog> piclog;
    QList<std::shared_ptr<VBContentPraise>> praiseList;

    // The praises of the three kinds together ("N条表扬").
    qint64 praiseTotal() const;
    QList<std::shared_ptr<VBContentComment>> commentList;

protected:
    // The shared keys of "obj" and its lists; the wrapper's "isMyFriend".
    void readItem(const QVariantMap& wrapper, const QVariantMap& obj);
};
