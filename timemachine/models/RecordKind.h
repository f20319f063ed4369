#pragma once

#include <QString>

#include <optional>

// What a record shows of its kind, by its ecode: the round picture, the kind's
// name and the words before its date. The timeline row, the record pages and
// the composer each punctuate the words their own way.
struct RecordKind {
    QString icon;
    QString name;
    QString dateWords;

    // Nothing for an ecode that is not a record kind.
    static std::optional<RecordKind> byEcode(int ecode);
};
