#pragma once
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <memory>

// The case-book summary of a pet.
class VBCasesBook {
public:
    QVariant woID;
    QString woName;
    QString name;
    int sex = 0; // 1 male, any other value female
    qint64 birthday = 0;   // seconds since 1970
    qint64 createTime = 0; // seconds since 1970
    QString raceName;
    QString familyName;
    int agemonth = 0;
    int jibingNumber = 0;  // disease records
    int yongyaoNumber = 0; // medicine records
    int yimiaoNumber = 0;  // vaccine records

    bool isMale() const { return sex == 1; }

    static std::shared_ptr<VBCasesBook> entityFromDictionary(const QVariantMap& book);
};
