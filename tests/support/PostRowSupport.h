#pragma once
// What the post row tests build their rows from: a post read from a base
// record with some entries replaced, its pictures, and what a row shows.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <memory>

#include "groups/models/VBPost.h"
#include "platform/ui/View.h"

namespace testing_support {

// `base` with the entries of `extra` put over it, read as the service's post.
inline std::shared_ptr<VBPost> postOver(QJsonObject base, const QJsonObject& extra)
{
    for (auto it = extra.begin(); it != extra.end(); ++it)
        base.insert(it.key(), it.value());
    return VBPost::entityFromDictionary(QJsonDocument(base).toVariant().toMap());
}

// `count` pictures of one kind ("pic" or "video") and review status.
inline QJsonArray postPictures(const QString& type, int status, int count = 1)
{
    QJsonArray out;
    for (int i = 0; i < count; ++i)
        out << QJsonObject{{"id", i}, {"itemtype", type}, {"status", status}, {"smallpath", QString()}};
    return out;
}

inline int leadingBlanks(const QString& text)
{
    int n = 0;
    while (n < text.size() && text.at(n) == QLatin1Char(' '))
        ++n;
    return n;
}

inline bool shown(const platform::View* v) { return v && !v->isHidden(); }

} // namespace testing_support
