#pragma once
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

#include "groups/models/VBGroupTag.h"

// The short group record the post composer's group chooser offers.
class VBUserGroupSimplify {
public:
    QVariant ID;
    QString name;
    QString logoUrlStr;
    QList<std::shared_ptr<VBGroupTag>> groupTags;

    static std::shared_ptr<VBUserGroupSimplify> entityFromDictionary(const QVariantMap& group);
    static QList<std::shared_ptr<VBUserGroupSimplify>> entitiesFromJsonArray(const QVariantList& groups);
};
