#pragma once
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <memory>

// A record category of the choosers, with its sub-categories to any depth.
class VBCategory {
public:
    virtual ~VBCategory() = default;

    QVariant ID; // -1 for the member's own naming
    QVariant raceID;
    int type = 0; // the wire kind, 1 to 4
    QString title;
    QString content;
    QString imagePath;
    QList<std::shared_ptr<VBCategory>> subCateArray; // empty for a leaf

    static std::shared_ptr<VBCategory> entityFromDictionary(const QVariantMap& category);
    static QList<std::shared_ptr<VBCategory>> entitiesFromJsonArray(const QVariantList& categories);
};

// The sub-categories are read through this class; every one of them is a
// plain VBCategory.
class VBSubCategory : public VBCategory {
public:
    static QList<std::shared_ptr<VBCategory>> entitiesFromJsonArray(const QVariantList& categories)
    {
        return VBCategory::entitiesFromJsonArray(categories);
    }
};
