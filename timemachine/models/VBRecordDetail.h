#pragma once
#include "groups/models/VBPostPicture.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <memory>

// One health or memorial record with its pictures and videos.
class VBRecordDetail {
public:
    QVariant ID;
    QVariant cateID;
    QVariant createrID;
    QVariant tagID;
    int type = 0; // the wire kind, 1 to 4
    QString title;
    QString content;
    qint64 realTime = 0;   // seconds since 1970
    qint64 createTime = 0; // seconds since 1970
    bool hasPic = false;
    bool isDelete = false;
    QString itemType; // as sent
    int status = 0;
    int viewNum = 0;
    QList<std::shared_ptr<VBPostPicture>> pictureArray;

    static std::shared_ptr<VBRecordDetail> entityFromDictionary(const QVariantMap& record);
    static QList<std::shared_ptr<VBRecordDetail>> entitiesFromJsonArray(const QVariantList& records);
};
