/*
 * Keeps two separate tables from class name to factory, one for screens and one for views, and
 * reaches methods and properties by text through Qt's meta-object system. Creating by name runs
 * the stored factory, so registration has to come first.
 */
#include "core/shell/ScreenRegistry.h"

#include <QHash>
#include <QMetaMethod>
#include <QMetaObject>

namespace {
QHash<QString, ScreenRegistry::Factory>& factories()
{
    static QHash<QString, ScreenRegistry::Factory> table;
    return table;
}
QHash<QString, ScreenRegistry::ViewFactory>& viewFactories()
{
    static QHash<QString, ScreenRegistry::ViewFactory> table;
    return table;
}
} // namespace

void ScreenRegistry::registerView(const QString& className, ViewFactory factory)
{
    viewFactories().insert(className, std::move(factory));
}

platform::View* ScreenRegistry::createView(const QString& className)
{
    const auto it = viewFactories().constFind(className);
    if (it == viewFactories().constEnd() || !*it)
        return nullptr;
    return (*it)();
}

void ScreenRegistry::registerScreen(const QString& className, Factory factory)
{
    // A second registration under the same name replaces the first, so the latest factory wins.
    factories().insert(className, std::move(factory));
}

bool ScreenRegistry::isRegistered(const QString& className)
{
    return factories().contains(className);
}

platform::ViewController* ScreenRegistry::create(const QString& className)
{
    const auto it = factories().constFind(className);
    // An empty std::function is treated like a missing entry, because calling one would throw.
    if (it == factories().constEnd() || !*it)
        return nullptr;
    return (*it)();
}

bool ScreenRegistry::isExactly(const QObject* object, const char* className)
{
    return object && qstrcmp(object->metaObject()->className(), className) == 0;
}

bool ScreenRegistry::call(QObject* object, const char* method)
{
    if (!object)
        return false;
    // The lookup needs the full signature, so "reload" becomes "reload()", while invokeMethod
    // below takes the bare name.
    const QByteArray signature = QByteArray(method) + "()";
    if (object->metaObject()->indexOfMethod(signature.constData()) < 0)
        return false;
    return QMetaObject::invokeMethod(object, method, Qt::DirectConnection);
}

bool ScreenRegistry::set(QObject* object, const char* property, const QVariant& value)
{
    // Without this check setProperty would quietly add a dynamic property under an undeclared
    // name.
    if (!object || object->metaObject()->indexOfProperty(property) < 0)
        return false;
    return object->setProperty(property, value);
}
