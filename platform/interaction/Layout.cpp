/*
 * Turns Qt Designer .ui files into trees of LayoutNode and builds widgets from them. parse() reads
 * a file once and fromFile() keeps the result by path; loadInto() fills an existing view from it,
 * while instantiate() creates the top widget too. Both then use apply() for a node's own values
 * and build() for its children, which collects the named ones as outlets. Layout elements in a
 * file are flattened, so positions come from each widget's frame. The class table and the cache
 * are shared by all calls.
 */
#include "platform/interaction/Layout.h"

#include <QFile>
#include <QXmlStreamReader>

#include "platform/foundation/ModuleLoader.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace platform {

namespace {

QHash<QString, Layout::Factory>& factories()
{
    // Filled on first use, so registerClass() finds the built-in entries in place whenever it is
    // called.
    static QHash<QString, Layout::Factory> map = [] {
        QHash<QString, Layout::Factory> m;
        // The view layer's own classes, by plain and qualified name.
        auto both = [&m](const QString& name, Layout::Factory f) {
            m.insert(name, f);
            m.insert(QStringLiteral("platform::") + name, f);
        };
        both(QStringLiteral("View"), [] { return new View(); });
        both(QStringLiteral("Label"), [] { return new Label(); });
        both(QStringLiteral("ImageView"), [] { return new ImageView(); });
        both(QStringLiteral("Button"), [] { return new Button(); });
        both(QStringLiteral("Control"), [] { return new Control(); });
        both(QStringLiteral("ProgressView"), [] { return new ProgressView(); });
        return m;
    }();
    return map;
}

// Trees are shared between callers and therefore const. A null entry marks a file that could not
// be used, and parses counts the files opened for reading, including those that turned out to be
// bad.
struct Cache {
    QHash<QString, std::shared_ptr<const LayoutNode>> byPath;
    int parses = 0;
};

Cache& cache()
{
    static Cache c;
    return c;
}

// Every branch has to read up to the value's end tag; otherwise the caller's loop would go on
// inside this element instead of at the next sibling.
QVariant readValue(QXmlStreamReader& xml)
{
    // At the value element's start.
    const QString type = xml.name().toString();
    auto fields = [&xml]() {
        QHash<QString, QString> f;
        // The order in which the two arguments are evaluated does not matter: after
        // readElementText() the reader stands on the end tag, which has the same name.
        while (xml.readNextStartElement())
            f.insert(xml.name().toString(), xml.readElementText());
        return f;
    };
    if (type == QLatin1String("rect") || type == QLatin1String("rectf")) {
        const auto f = fields();
        // A missing or unreadable field counts as 0.
        return QRectF(f.value("x").toDouble(), f.value("y").toDouble(), f.value("width").toDouble(),
                      f.value("height").toDouble());
    }
    if (type == QLatin1String("size") || type == QLatin1String("sizef")) {
        const auto f = fields();
        return QSizeF(f.value("width").toDouble(), f.value("height").toDouble());
    }
    if (type == QLatin1String("point") || type == QLatin1String("pointf")) {
        const auto f = fields();
        return QPointF(f.value("x").toDouble(), f.value("y").toDouble());
    }
    if (type == QLatin1String("color")) {
        // Attributes belong to the start tag, so alpha is taken before fields() moves the reader
        // on. Without one the colour is opaque.
        const QString alpha = xml.attributes().value("alpha").toString();
        const auto f = fields();
        return QColor(f.value("red").toInt(), f.value("green").toInt(), f.value("blue").toInt(),
                      alpha.isEmpty() ? 255 : alpha.toInt());
    }
    const QString text = xml.readElementText(QXmlStreamReader::SkipChildElements);
    // Text that is not a whole number gives 0, so "12.5" in a number element does too.
    if (type == QLatin1String("number"))
        return text.toInt();
    if (type == QLatin1String("double"))
        return text.toDouble();
    if (type == QLatin1String("bool"))
        return text.trimmed() == QLatin1String("true");
    return text;  // string, cstring, enum, set
}

// The first valid value is taken and further ones are skipped.
void readProperty(QXmlStreamReader& xml, LayoutNode& node)
{
    const QString name = xml.attributes().value("name").toString();
    QVariant value;
    while (xml.readNextStartElement()) {
        if (value.isValid())
            xml.skipCurrentElement();
        else
            value = readValue(xml);
    }
    if (name == QLatin1String("geometry") && value.canConvert<QRectF>()) {
        // The order in the file does not matter: a geometry after a frame is ignored, and a frame
        // after a geometry replaces it. With a geometry 10 wide and a frame 10.5 wide, the node
        // gets 10.5.
        if (!node.frame)  // a fractional "frame" wins
            node.frame = value.toRectF();
    } else if (name == QLatin1String("frame") && value.canConvert<QRectF>()) {
        node.frame = value.toRectF();
    } else if (!name.isEmpty() && name != QLatin1String("objectName")) {
        node.properties.insert(name, value);
    }
}

// Reads a widget element's contents (attributes already taken).
void readWidget(QXmlStreamReader& xml, LayoutNode& node);

// Descends through layouts and their items to the widgets inside.
void readContainer(QXmlStreamReader& xml, LayoutNode& parent)
{
    // Widgets found at any depth of nested layouts and items are added straight to the same parent
    // node, in file order. Spacers and other elements are dropped.
    while (xml.readNextStartElement()) {
        const auto name = xml.name();
        if (name == QLatin1String("widget")) {
            LayoutNode child;
            // Read before readWidget(), which moves the reader past the start tag.
            child.className = xml.attributes().value("class").toString();
            child.name = xml.attributes().value("name").toString();
            readWidget(xml, child);
            parent.children.append(std::move(child));
        } else if (name == QLatin1String("layout") || name == QLatin1String("item")) {
            readContainer(xml, parent);
        } else {
            xml.skipCurrentElement();
        }
    }
}

void readWidget(QXmlStreamReader& xml, LayoutNode& node)
{
    while (xml.readNextStartElement()) {
        const auto name = xml.name();
        if (name == QLatin1String("property")) {
            readProperty(xml, node);
        } else if (name == QLatin1String("widget")) {
            LayoutNode child;
            child.className = xml.attributes().value("class").toString();
            child.name = xml.attributes().value("name").toString();
            readWidget(xml, child);
            node.children.append(std::move(child));
        } else if (name == QLatin1String("layout")) {
            readContainer(xml, node);
        } else {
            // Skips the element with all its contents, so nothing nested in it is taken for a part
            // of this widget.
            xml.skipCurrentElement();
        }
    }
}

std::shared_ptr<const LayoutNode> parse(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    // Counted once the file is open, before its contents are known to be good.
    ++cache().parses;
    QXmlStreamReader xml(&file);
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("ui"))
        return nullptr;
    std::shared_ptr<LayoutNode> root;
    while (xml.readNextStartElement()) {
        // Only the first top-level widget becomes the root; the other children of the ui element
        // are skipped.
        if (xml.name() == QLatin1String("widget") && !root) {
            root = std::make_shared<LayoutNode>();
            root->className = xml.attributes().value("class").toString();
            root->name = xml.attributes().value("name").toString();
            readWidget(xml, *root);
        } else {
            xml.skipCurrentElement();
        }
    }
    // An error anywhere discards the tree, even a root already read in full, so callers get a
    // whole layout or none.
    if (xml.hasError() || !root)
        return nullptr;
    return root;
}

// Qt's own widgets come from the form loader, in a module of its own.
QWidget* createQtWidget(const QString& className)
{
    using Factory = QWidget* (*)(const QString&, QWidget*);
    if (!className.startsWith(QLatin1Char('Q')))
        return nullptr;
    // The cast must match the signature of the exported function, as the compiler cannot check it.
    // If the symbol is not found, the result is null and create() falls back to a plain View.
    const auto factory = reinterpret_cast<Factory>(
        resolveModuleSymbol(QStringLiteral(BOBOWO_UITOOLS_MODULE_PATH), "bobowo_create_qt_widget"));
    return factory ? factory(className, nullptr) : nullptr;
}

QWidget* create(const QString& className)
{
    // Registered classes come first, so a registered name beginning with Q is not looked up among
    // Qt's widgets.
    auto it = factories().constFind(className);
    if (it != factories().constEnd())
        return it.value()();
    if (QWidget* w = createQtWidget(className))
        return w;
    // An unknown class still gets its place in the layout.
    return new View();
}

void apply(QWidget* widget, const LayoutNode& node)
{
    // An empty name leaves the widget's own name alone; loadInto() relies on this for the owner.
    if (!node.name.isEmpty())
        widget->setObjectName(node.name);
    auto* view = qobject_cast<View*>(widget);
    // A View takes the fractional frame as it is; other widgets have whole-number geometry, so
    // theirs is rounded.
    if (node.frame) {
        if (view)
            view->setFrame(*node.frame);
        else
            widget->setGeometry(node.frame->toRect());
    }
    for (auto it = node.properties.cbegin(); it != node.properties.cend(); ++it) {
        const QString& key = it.key();
        const QVariant& v = it.value();
        // A key handled here leaves through continue. Any other key, or a backgroundColor that is
        // no colour, falls through to setProperty() below.
        if (view) {
            if (key == QLatin1String("tag")) {
                view->setTag(v.toInt());
                continue;
            }
            if (key == QLatin1String("alpha")) {
                view->setAlpha(v.toDouble());
                continue;
            }
            if (key == QLatin1String("hidden")) {
                view->setHidden(v.toBool());
                continue;
            }
            if (key == QLatin1String("backgroundColor") && v.canConvert<QColor>()) {
                view->setBackgroundColor(v.value<QColor>());
                continue;
            }
            if (key == QLatin1String("clipsToBounds")) {
                view->setClipsToBounds(v.toBool());
                continue;
            }
            if (key == QLatin1String("cornerRadius")) {
                view->setCornerRadius(v.toDouble());
                continue;
            }
            if (key == QLatin1String("userInteractionEnabled")) {
                view->setUserInteractionEnabled(v.toBool());
                continue;
            }
            if (key == QLatin1String("multipleTouchEnabled")) {
                view->setMultipleTouchEnabled(v.toBool());
                continue;
            }
            if (key == QLatin1String("autoresizingMask")) {
                view->setAutoresizingMask(unsigned(v.toInt()));
                continue;
            }
            // The same key sets a label's text or a button's title; on other views it ends up in
            // setProperty().
            if (key == QLatin1String("text")) {
                if (auto* label = qobject_cast<Label*>(view)) {
                    label->setText(v.toString());
                    continue;
                }
                if (auto* button = qobject_cast<Button*>(view)) {
                    button->setTitle(v.toString());
                    continue;
                }
            }
        }
        // Qt properties of Qt widgets, dynamic properties otherwise (a
        // cell's "reuseIdentifier").
        widget->setProperty(key.toUtf8().constData(), v);
    }
}

// Works depth first: each child is attached to its parent, then given its values, then filled with
// its own children.
void build(QWidget* parent, const LayoutNode& node, Outlets& outlets)
{
    for (const LayoutNode& childNode : node.children) {
        QWidget* child = create(childNode.className);
        auto* parentView = qobject_cast<View*>(parent);
        auto* childView = qobject_cast<View*>(child);
        if (parentView && childView) {
            parentView->addSubview(childView);
        } else {
            // Used when either side is not a View. setParent() hides a widget, so it has to be
            // shown again.
            child->setParent(parent);
            child->show();
        }
        // Comes after show(), so that a hidden flag from the file is not undone by it.
        apply(child, childNode);
        // A child without a name is built all the same, but callers cannot reach it through the
        // outlets.
        if (!childNode.name.isEmpty())
            outlets.insert(childNode.name, child);
        build(child, childNode, outlets);
    }
}

} // namespace

void Layout::registerClass(const QString& className, Factory factory)
{
    // Replaces an earlier entry of the same name, built-in ones included. Only the exact name
    // given is added, with no qualified form beside it.
    factories().insert(className, std::move(factory));
}

bool Layout::isRegistered(const QString& className)
{
    return factories().contains(className);
}

std::shared_ptr<const LayoutNode> Layout::fromFile(const QString& path)
{
    if (path.isEmpty())
        return nullptr;
    auto& c = cache();
    auto it = c.byPath.constFind(path);
    // The stored value may be null for a file that failed before. A file changed on disk is not
    // noticed until clearCache().
    if (it != c.byPath.constEnd())
        return it.value();
    auto parsed = parse(path);
    c.byPath.insert(path, parsed);  // a bad file is not read again either
    return parsed;
}

std::shared_ptr<const LayoutNode> Layout::forClass(const QString& className)
{
    // The name must be a single file name: with a slash or ".." in it, the path could point
    // outside the layouts folder.
    if (className.isEmpty() || className.contains(QLatin1Char('/')) || className.contains(QLatin1String("..")))
        return nullptr;
    return fromFile(bundleFilePath(QStringLiteral("layouts/") + className + QStringLiteral(".ui")));
}

Outlets Layout::loadInto(View* owner, const QString& className)
{
    auto layout = forClass(className);
    if (!owner || !layout)
        return {};
    return loadInto(owner, *layout);
}

Outlets Layout::loadInto(View* owner, const LayoutNode& layout)
{
    Outlets outlets;
    if (!owner)
        return outlets;
    // Works on a copy, since the cached tree is shared. The children are cleared only in the copy;
    // build() below reads them from the original.
    LayoutNode top = layout;
    top.name.clear();  // the owner keeps its own name
    top.children.clear();
    apply(owner, top);
    build(owner, layout, outlets);
    return outlets;
}

QWidget* Layout::instantiate(const QString& className, Outlets* outlets)
{
    auto layout = forClass(className);
    if (!layout)
        return nullptr;
    // A class registered under the requested name wins over the root class in the file: if "Cell"
    // is registered and its file has a View at the root, a Cell is created.
    QWidget* top = isRegistered(className) ? create(className) : create(layout->className);
    Outlets found;
    apply(top, *layout);
    build(top, *layout, found);
    // Replaces what the caller's outlets held. They are left untouched when there is no layout,
    // and the top widget itself is not among them.
    if (outlets)
        *outlets = found;
    // The widget has no parent set here, so the caller has to give it one or delete it.
    return top;
}

int Layout::parseCount()
{
    return cache().parses;
}

void Layout::clearCache()
{
    // Trees that callers still hold stay alive through their shared pointers. The parse count is
    // kept, so parseCount() goes on rising across a clear.
    cache().byPath.clear();
}

} // namespace platform
