#pragma once
// Layout resources in place of nibs: Qt Designer ".ui" files in the bundle's
// "layouts/" folder, one per class and named after it ("layouts/<Class>.ui").
//
// Our view classes are declared in the files as custom widgets extending
// QWidget (so Designer opens them, as containers) and are created here
// through a factory registered by class name; Qt's own widgets come from
// QUiLoader (in a module opened the first time one is named). A view laid out this way takes its frame (the "geometry"
// rectangle, or a "frame" rectf for fractional points), a few view
// properties (tag, alpha, hidden, backgroundColor, clipsToBounds,
// cornerRadius, userInteractionEnabled, autoresizingMask, text) and its
// subviews from the file; every named object is an outlet. Each file is read
// and parsed once; the parsed form is kept, since cells are made often.

#include <QHash>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QVariantMap>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "platform/ui/View.h"

namespace platform {

// One object of a layout file.
struct LayoutNode {
    QString className;
    QString name;
    std::optional<QRectF> frame;
    QVariantMap properties;  // everything else, by property name
    QList<LayoutNode> children;
};

// The named objects of a loaded layout.
class Outlets {
public:
    void insert(const QString& name, QWidget* widget) { m_map.insert(name, widget); }
    QWidget* value(const QString& name) const { return m_map.value(name).data(); }
    bool contains(const QString& name) const { return m_map.contains(name); }
    int size() const { return int(m_map.size()); }
    QStringList names() const { return m_map.keys(); }
    template <typename T>
    T* get(const QString& name) const
    {
        return qobject_cast<T*>(value(name));
    }
    // Connects an outlet to a member; false when the layout has no such
    // object of that class.
    template <typename T>
    bool bind(const QString& name, T*& member) const
    {
        member = get<T>(name);
        return member != nullptr;
    }

private:
    QHash<QString, QPointer<QWidget>> m_map;
};

class Layout {
public:
    using Factory = std::function<QWidget*()>;

    // Makes a class creatable from layout files (its name as written in the
    // file's widget "class" attribute).
    static void registerClass(const QString& className, Factory factory);
    template <typename T>
    static void registerClass(const QString& className)
    {
        registerClass(className, [] { return new T(); });
    }
    static bool isRegistered(const QString& className);

    // The parsed layout of a class (from "layouts/<className>.ui" in the
    // bundle), or null when there is none or it cannot be read.
    static std::shared_ptr<const LayoutNode> forClass(const QString& className);
    static std::shared_ptr<const LayoutNode> fromFile(const QString& path);

    // Lays `owner` out from its class's layout: the file's top object gives
    // the owner its frame and properties, its children are created inside
    // the owner. Returns the outlets (empty without a layout).
    static Outlets loadInto(View* owner, const QString& className);
    static Outlets loadInto(View* owner, const LayoutNode& layout);
    // Creates the top object of a layout and everything in it; nullptr
    // without a layout.
    static QWidget* instantiate(const QString& className, Outlets* outlets = nullptr);

    // Parsed files so far (tests); forgetting them makes the next use read
    // the files again.
    static int parseCount();
    static void clearCache();
};

} // namespace platform
