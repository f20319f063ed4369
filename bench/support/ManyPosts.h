/*
 * Builds group list data in which each post follows from its index and the picture address alone,
 * so equal arguments give equal lists. manyPosts fills the array, and listPage wraps it into a
 * reply the fixture service can hand out. Fields repeat in cycles of different lengths, which
 * mixes the row layouts; changing one modulus changes which features meet in a row.
 */
#pragma once
// A page of many group posts for the group list benchmarks: pictures and
// videos, badges, tags, titles of one to three lines, authors with and
// without a city, every picture served by the demo service.
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include "tools/fixture-service/FixtureService.h"
#include "tools/fixture-service/demo/groups.h"

namespace window_frames {

inline QJsonArray manyPosts(const QString& base, int count)
{
    // Picked by i % 6, while pictures go to even i, so only the first, third and fifth entries
    // appear on posts with a picture.
    static const char* const kinds[] = {"normal", "best", "top,question", "event,best", "event,best,top,question",
                                        "new"};
    QJsonArray list;
    for (int i = 0; i < count; ++i) {
        QString title = QStringLiteral("第%1个帖子：带狗狗去公园").arg(i + 1);
        // Adds the clause i % 3 times: post 3 keeps the short title, post 4 has it once, post 5
        // twice.
        for (int k = 0; k < i % 3; ++k)
            title += QStringLiteral("，回来以后它累得一动不动地睡到了晚上，第二天又精神了");
        QJsonObject post{{"id", 50000 + i},
                         {"groupid", fixture::groups_demo::kMainGroup},
                         {"groupname", QStringLiteral("狗狗乐园")},
                         {"createrid", 1002 + i % 4},
                         {"topictype", QString::fromLatin1(kinds[i % 6])},
                         {"title", title},
                         {"content", QStringLiteral("和大家分享一下今天的照片[开心]")},
                         {"commnum", i % 9},
                         {"sharnum", i % 4},
                         {"ctime", 1401580800000LL - i * 60000LL},
                         {"creater", QJsonObject{{"id", 1002 + i % 4},
                                                 {"name", QStringLiteral("球球%1").arg(i % 4)},
                                                 {"sex", i % 2},
                                                 {"family", QJsonObject{{"name", QStringLiteral("泰迪")}}},
                                                 {"agemonth", 8 + i % 30},
                                                 {"cityname", i % 3 ? QStringLiteral("上海") : QString()},
                                                 {"icon", QStringLiteral("%1/files/demo/head%2.png").arg(base).arg(i % 6 + 1)},
                                                 {"isMyFriend", i % 2}}}};
        if (i % 4 != 3)
            post.insert("tag", QJsonObject{{"id", 21 + i % 4}, {"name", QStringLiteral("狗狗")}});
        // Odd posts have no pics key at all. Status 4 falls only on videos because 12 is a
        // multiple of 6: post 12 is a video with status 4, post 6 a video with status 0, post 2 a
        // picture.
        if (i % 2 == 0)
            post.insert("pics", QJsonArray{QJsonObject{
                                    {"id", i},
                                    {"itemtype", i % 6 == 0 ? QStringLiteral("video") : QStringLiteral("pic")},
                                    {"status", i % 12 == 0 ? 4 : 0},
                                    {"smallpath", QStringLiteral("%1/files/demo/pet%2.jpg").arg(base).arg(i % 6 + 1)}}});
        list << post;
    }
    return list;
}

// The whole list as one accepted page.
inline fixture::Reply listPage(const QJsonArray& list)
{
    return fixture::Reply::code(0, QString(), {{"data", QJsonObject{{"list", list}}}});
}

} // namespace window_frames
