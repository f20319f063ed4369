#pragma once
#include <QVariant>

#include "platform/screens/ViewController.h"

// A member's timeline, wherever a member's head, name or row is tapped: the
// member logged in meets his own ("MyTimeMachineVC"), so never "TA的时光机"
// with a follow button for himself; anyone else "HisTimeMachineVC" with
// `taId` that id. Screens of the time machine, built by class name.
namespace member_timeline {

// The timeline screen for that member; null when none is registered.
platform::ViewController* screenFor(const QVariant& woId);
// Pushes it, animated, on `from`'s navigation stack (nothing without one).
void open(platform::ViewController* from, const QVariant& woId);

} // namespace member_timeline
