#pragma once
#include <QString>
#include <QVariant>
#include <memory>

#include "core/session/VBMyCoinDetail.h"

// The eleven coin tasks the coin pages list and the rule page explains, in
// their fixed order (row 1 … 11), with the amounts and caps shown where a
// detail has no usable item.
namespace coin_tasks {

constexpr int kCount = 11;

struct Task {
    const char16_t* title;      // the row's title
    const char16_t* ruleTitle;  // the rule page's title
    VBHisCoinDetail::Item item;
    int defaultOnce;
    int defaultLimit;
};

// Row `row` (1 … kCount); null outside.
const Task* task(int row);

// One task row as a page shows it.
struct Row {
    QString title;
    QString kind; // the item's service key
    int once = 0;   // coins per award
    int limit = 0;  // daily cap
    int score = 0;  // coins earned today
};

// The row of `row` from `detail`: an item whose amount is not 0 gives
// amount, cap and score; otherwise (no detail, no item, an amount of 0 as
// after the daily reset) the defaults with a score of 0.
Row rowFrom(int row, const VBHisCoinDetail* detail);
QList<Row> rowsFrom(const VBHisCoinDetail* detail);

// Today's score of the row's task in `detail`; 0 without detail or item.
int scoreIn(int row, const VBHisCoinDetail* detail);

// The rule text of `row` with the amount and the cap filled in.
QString ruleText(int row, int once, int limit);

// The coin rule web page under the service's base URL.
QString ruleWebAddress();

} // namespace coin_tasks
