#pragma once
#include <QList>
#include <QVariant>
#include <memory>

// A reply's array of entries made into models in order; entries that are not
// objects read as empty ones.
template <class T, class Make>
QList<std::shared_ptr<T>> modelsFromEntries(const QVariantList& entries, Make make)
{
    QList<std::shared_ptr<T>> out;
    out.reserve(entries.size());
    for (const QVariant& entry : entries)
        out.append(make(entry.toMap()));
    return out;
}
