#pragma once
#include <QString>

// The twelve kinds of the pet-services directory, by wheel index: 0 "不限"
// (any kind), 1 to 11 the service kinds. A kind travels between screens as
// its title.
namespace service_kinds {

constexpr int kCount = 12;

// The kind's title; empty outside 0 to 11.
QString title(int index);
// The wheel index of a kind's title; -1 for none.
int indexOf(const QString& title);
// The wheel button's picture: "turnplate<index + 1>.png".
QString buttonPicture(int index);
// The wheel's centre picture: index 0 and 1 share the first.
QString centrePicture(int index);

} // namespace service_kinds
