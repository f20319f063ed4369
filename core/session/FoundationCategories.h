#pragma once
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>

// The guarded collection operations and the small text and date helpers the
// screens share. Each does nothing when a value it needs is absent (a nil
// QVariant, a null pointer, a null text) instead of failing. The dictionary
// setter (setObject2), the defaults setter, colours, view frames and delayed
// blocks are the platform's own.
namespace BrindleAdd {

inline bool isPresent(const QVariant& v) { return v.isValid() && v.typeId() != QMetaType::Nullptr; }
inline bool isPresent(const QString& s) { return !s.isNull(); }
template <class T> bool isPresent(const std::shared_ptr<T>& p) { return bool(p); }
template <class T> bool isPresent(T* p) { return p != nullptr; }
template <class T> bool isPresent(const T&) { return true; }

// Inserts when present and index <= count (count appends).
template <class T> void insertObject2(QList<T>& list, const T& object, qsizetype index)
{
    if (isPresent(object) && index >= 0 && index <= list.size())
        list.insert(index, object);
}
// Replaces when present and index < count; never appends.
template <class T> void setObject2AtIndexedSubscript(QList<T>& list, const T& object, qsizetype index)
{
    if (isPresent(object) && index >= 0 && index < list.size())
        list[index] = object;
}
template <class T> void replaceObject2AtIndex(QList<T>& list, qsizetype index, const T& object)
{
    setObject2AtIndexedSubscript(list, object, index);
}
template <class T> void removeObject2AtIndex(QList<T>& list, qsizetype index)
{
    if (index >= 0 && index < list.size())
        list.removeAt(index);
}
// The range test of the original, in unsigned 32-bit arithmetic: location <
// count and location + length - 1 < count (length 0 wraps and fails).
inline bool rangeFits(quint32 location, quint32 length, qsizetype count)
{
    const quint32 last = location + length - 1u;
    return location < quint32(count) && last < quint32(count);
}
// Removes the equal elements inside the range.
template <class T> void removeObject2InRange(QList<T>& list, const T& object, quint32 location, quint32 length)
{
    if (!rangeFits(location, length, list.size()))
        return;
    for (qsizetype i = qsizetype(location) + qsizetype(length) - 1; i >= qsizetype(location); --i)
        if (list.at(i) == object)
            list.removeAt(i);
}
// Removes the elements that are the very same object inside the range.
template <class T>
void removeObject2IdenticalToInRange(QList<std::shared_ptr<T>>& list, const std::shared_ptr<T>& object, quint32 location,
                                     quint32 length)
{
    if (!rangeFits(location, length, list.size()))
        return;
    for (qsizetype i = qsizetype(location) + qsizetype(length) - 1; i >= qsizetype(location); --i)
        if (list.at(i).get() == object.get())
            list.removeAt(i);
}

// Removes the entry when the key is present.
void removeObject2ForKey(QVariantMap& dict, const QString& key);
// True when the text occurs in the receiver (literal, case-sensitive); an
// empty or absent text is never found.
bool containsString(const QString& receiver, const QString& text);

// The moment in "Asia/Shanghai" whatever the device's zone; "" for an absent pattern.
QString toFormattedString(const QDateTime& moment, const QString& pattern);
// "yyyy-MM-dd HH:mm:ss" in "Asia/Shanghai"; toJTree is the same text.
QString toStringDetail(const QDateTime& moment);
QString toJTree(const QDateTime& moment);

// Runs work with the object on the global queue, then completion (if any)
// with the same object on the main queue.
void performBlockInBackground(std::function<void(const QVariant&)> work, std::function<void(const QVariant&)> completion,
                              const QVariant& userObject);

} // namespace BrindleAdd
