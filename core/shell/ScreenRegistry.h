#pragma once
#include <QString>
#include <QVariant>
#include <functional>

#include "platform/screens/ViewController.h"

// The shell builds screens of later feature folders by class name, and calls
// them by method name, so that core/shell never links the features. Feature
// folders (and, until they land, the placeholders) register a factory.
//
// Calls: a screen answers a call when it has a Q_INVOKABLE method (or slot)
// of that name; parameters set before a push are Q_PROPERTYs.
class ScreenRegistry {
public:
    using Factory = std::function<platform::ViewController*()>;

    static void registerScreen(const QString& className, Factory factory);
    static bool isRegistered(const QString& className);
    // A new screen of that class; null when nothing registered it.
    static platform::ViewController* create(const QString& className);

    // The same for views laid over the window (the camera menu, trays).
    using ViewFactory = std::function<platform::View*()>;
    static void registerView(const QString& className, ViewFactory factory);
    static platform::View* createView(const QString& className);

    // True when the object's own class (not a base) has that name.
    static bool isExactly(const QObject* object, const char* className);
    // Runs the named no-argument method when the object has one; returns
    // whether it ran.
    static bool call(QObject* object, const char* method);
    // Sets a declared property; returns false when the object lacks it.
    static bool set(QObject* object, const char* property, const QVariant& value);
};
