#pragma once
#include <QString>
#include <QVariantList>
#include <optional>

// An option the sort drop-down can show besides a plain string: a QObject
// in the option list that also derives from this.
class SortItemPtc {
public:
    virtual ~SortItemPtc() = default;
    virtual QString showText() const = 0;
};

// The sort drop-down's option list and the selected option. Copies share
// nothing that changes: the options are values, the selection a fresh int.
class FilterRadio {
public:
    // Identifier of the list; the store list leaves it unset (null).
    QString filterID;
    // In display order: QStrings, or QObject pointers that are SortItemPtc.
    QVariantList filterContent;
    // Index of the selected option; unset selects none.
    std::optional<int> filterRadio;

    FilterRadio mutableCopy() const { return *this; }

    // What the row of an option shows: its showText(), the string itself,
    // else an empty text.
    static QString textOfOption(const QVariant& option);
};
