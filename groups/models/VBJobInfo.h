#pragma once
#include <QString>
#include <QVariant>

// An expert's job record.
class VBJobInfo {
public:
    QVariant ID;
    QVariant woID;
    QString name; // the position
    QString title;
    QString company;
    QString intro;
    double cTimeMS = 0; // milliseconds, as sent

    void initWithDic(const QVariantMap& job);
};
