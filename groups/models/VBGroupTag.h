#pragma once
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

// A tag that sorts a group's posts. The group page's "全部" has no id.
class VBGroupTag {
public:
    QVariant ID;
    QString name;
    int type = 0; // "gtype"

    static std::shared_ptr<VBGroupTag> objectFromDic(const QVariantMap& tag);
    static QList<std::shared_ptr<VBGroupTag>> entitiesFromJsonArray(const QVariantList& tags);
};
