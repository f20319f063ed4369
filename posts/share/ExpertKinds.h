#pragma once
#include <QList>
#include <QString>
#include <optional>

// The four experts of online help, each with its help type, its expert
// group, the group tag that marks a question for it and the word it is
// shown by. One table for every page of online help.
struct ExpertKind {
    int helpType;
    qint64 groupID;
    QString tag;
    QString word;
};

namespace ExpertKinds {

// Doctor, trainer, stylist, dietitian.
const QList<ExpertKind>& all();
// The kind a group tag names (none for any other tag).
std::optional<ExpertKind> byTag(const QString& tag);
std::optional<ExpertKind> byHelpType(int helpType);
std::optional<ExpertKind> byGroupID(qint64 groupID);

} // namespace ExpertKinds
