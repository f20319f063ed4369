#pragma once
#include <QString>
#include <QVariant>
#include <memory>

#include "groups/models/VBJobInfo.h"

// The expert who owns an expert group.
class VBExpert {
public:
    QVariant ID;
    QVariant groupID;
    QString icon;
    int ageMonth = 0;
    double birthdayMS = 0; // milliseconds, as sent
    QString name;
    QString cityName;
    QString familyName;
    QString provinceName;
    QString raceName;
    QString regionName;
    int role = 0;
    bool isMyFriend = false;
    std::shared_ptr<VBJobInfo> jobInfo = std::make_shared<VBJobInfo>(); // never null
    // The expert card's view state.
    bool canExpand = false;
    bool isExpanding = false;

    void initWithDic(const QVariantMap& expert);
};
