#pragma once
// The one way a list deletes a row: the row leaves at once and the delete
// goes out as a write that outlives the list; when the service refuses it or
// it does not arrive, the row comes back where it stood, with a prompt. A
// newer load of the list meanwhile wins: its rows are shown as they came.
#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include "core/session/CoreHooks.h"

namespace optimistic_delete {

inline const QString kFailedText = QStringLiteral("删除失败");

// Puts `row` back into `rows`, which held `before` when it was taken out:
// behind the nearest earlier row of then still listed, else before the
// nearest later one. False when no row of then is listed while others are
// (a newer load replaced them), or when the row is listed again.
template <class T>
bool putBack(QList<std::shared_ptr<T>>& rows, const QList<std::shared_ptr<T>>& before,
             const std::shared_ptr<T>& row)
{
    const qsizetype at = before.indexOf(row);
    if (at < 0 || rows.contains(row))
        return false;
    for (qsizetype i = at - 1; i >= 0; --i) {
        if (const qsizetype here = rows.indexOf(before.at(i)); here >= 0) {
            rows.insert(here + 1, row);
            return true;
        }
    }
    for (qsizetype i = at + 1; i < before.size(); ++i) {
        if (const qsizetype here = rows.indexOf(before.at(i)); here >= 0) {
            rows.insert(here, row);
            return true;
        }
    }
    if (!rows.isEmpty())
        return false;
    rows.append(row);
    return true;
}

// Takes every row `matches` accepts out of `*rows` (owned by `context`) and
// calls `changed`; then `send(failed)` sends the delete, which calls `failed`
// on a refusal or a failure. Then the rows come back (see putBack), `changed`
// runs again and the prompt says the delete failed; a gone `context` hears
// nothing. False, sending nothing, when no row matched.
template <class T, class Matches>
bool remove(QObject* context, QList<std::shared_ptr<T>>* rows, Matches matches,
            const std::function<void(std::function<void()> failed)>& send, std::function<void()> changed)
{
    const QList<std::shared_ptr<T>> before = *rows;
    QList<std::shared_ptr<T>> taken;
    for (qsizetype i = rows->size() - 1; i >= 0; --i) {
        if (matches(rows->at(i))) {
            taken.prepend(rows->at(i));
            rows->removeAt(i);
        }
    }
    if (taken.isEmpty())
        return false;
    if (changed)
        changed();
    const QPointer<QObject> guard(context);
    send([guard, rows, before, taken, changed] {
        if (!guard)
            return;
        bool back = false;
        for (const auto& row : taken)
            back = putBack(*rows, before, row) || back;
        if (back && changed)
            changed();
        corePrompts().promptJustText(kFailedText);
    });
    return true;
}

// The one row given.
template <class T>
bool removeRow(QObject* context, QList<std::shared_ptr<T>>* rows, const std::shared_ptr<T>& row,
               const std::function<void(std::function<void()> failed)>& send, std::function<void()> changed)
{
    return remove(context, rows, [&row](const std::shared_ptr<T>& r) { return r == row; }, send,
                  std::move(changed));
}

} // namespace optimistic_delete
