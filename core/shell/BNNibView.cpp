/*
 * Builds views from layout resources and wires their actions to the owner. applyNibLayout uses the
 * installed applier or else platformApply, which loads the views, applies the extra properties and
 * then connects signals to slots called by name. BNNibView and BNNibCell find their layout by
 * their runtime class name and call awakeFromLayout when the tree is ready. The remaining helpers
 * create a screen's root view and prepare its tables.
 */
#include "core/shell/BNNibView.h"

#include <QFile>
#include <QHash>
#include <QMetaObject>
#include <QMutex>
#include <QXmlStreamReader>

#include "core/shell/ShellOverlay.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/interaction/Gestures.h"
#include "platform/interaction/Layout.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

using namespace platform;

// --- Layout resources ---------------------------------------------------------------
// The platform loader gives frames, the common view properties, subviews and
// outlets; it keeps what it does not know as dynamic properties, which are
// applied here (pictures, titles, text colours and lines). The resource's
// actions ("touchUpInside()" of buttons, "tapped()" of any view) are
// connected here to slots of the owner.

namespace {

struct Connection {
    QString sender, signal, slot;
};

// Collects the connection elements of one layout file. A file that cannot be opened gives an empty
// list, and a parse error ends the loop with the connections read so far.
QList<Connection> readConnections(const QString& path)
{
    QList<Connection> out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return out;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != QLatin1String("connection"))
            continue;
        Connection c;
        while (xml.readNextStartElement()) {
            // readElementText stops on the element's end tag, which carries the same name, so
            // name() can still be compared afterwards. Including child elements consumes nested
            // content, such as a block of hints, in one go.
            const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            if (xml.name() == QLatin1String("sender")) c.sender = text;
            else if (xml.name() == QLatin1String("signal")) c.signal = text;
            else if (xml.name() == QLatin1String("slot")) c.slot = text;
        }
        out << c;
    }
    return out;
}

QList<Connection> connectionsFor(const QString& name)
{
    // Read once per class, like the layouts.
    static QMutex mutex;
    // An empty result is cached too, so a file that could not be read is not tried again while the
    // process runs. The lock covers the read as well, which keeps two threads from loading the
    // same name twice.
    static QHash<QString, QList<Connection>> cache;
    QMutexLocker locker(&mutex);
    auto it = cache.find(name);
    if (it == cache.end())
        it = cache.insert(name, readConnections(Bundle::pathForResource(QStringLiteral("layouts/") + name + QStringLiteral(".ui"))));
    return *it;
}

TextAlignment alignmentFrom(const QString& text)
{
    if (text.contains(QLatin1String("Center"), Qt::CaseInsensitive))
        return TextAlignment::Center;
    if (text.contains(QLatin1String("Right"), Qt::CaseInsensitive))
        return TextAlignment::Right;
    // A text that names neither, the empty one included, aligns left.
    return TextAlignment::Left;
}

// Applies the kept properties to one view and then to its subviews, whatever their type. A
// property that is not set reads as an invalid QVariant and leaves the view's own value alone.
void applyExtras(View* view)
{
    auto prop = [view](const char* name) { return view->property(name); };
    if (auto* label = qobject_cast<Label*>(view)) {
        if (prop("textColor").isValid()) label->setTextColor(prop("textColor").value<QColor>());
        if (prop("alignment").isValid()) label->setTextAlignment(alignmentFrom(prop("alignment").toString()));
        if (prop("numberOfLines").isValid()) label->setNumberOfLines(prop("numberOfLines").toInt());
    } else if (auto* iv = qobject_cast<ImageView*>(view)) {
        if (prop("image").isValid()) iv->setImage(Image::named(prop("image").toString()));
    } else if (auto* button = qobject_cast<Button*>(view)) {
        if (prop("title").isValid()) button->setTitle(prop("title").toString());
        if (prop("titleColor").isValid()) button->setTitleColor(prop("titleColor").value<QColor>());
        if (prop("image").isValid()) button->setImage(Image::named(prop("image").toString()));
    }
    for (View* child : view->subviews())
        applyExtras(child);
}

// Reduces "save()" to "save", because invokeMethod expects the bare method name without
// parentheses.
QByteArray slotName(const QString& slot)
{
    QString s = slot;
    const int paren = s.indexOf(QLatin1Char('('));
    if (paren >= 0)
        s.truncate(paren);
    return s.toLatin1();
}

// Returns false and leaves the target untouched when no layout of that name exists. Loading has to
// come first, since both the extra properties and the search for senders need the created views.
bool platformApply(const QString& name, View* target)
{
    if (!Layout::forClass(name))
        return false;
    Layout::loadInto(target, name);
    applyExtras(target);
    for (const Connection& c : connectionsFor(name)) {
        // The root of the layout goes by the layout's own name, which stands for the target
        // itself; other senders are searched by object name at any depth.
        View* sender = c.sender == name ? target : target->findChild<View*>(c.sender);
        if (!sender)
            continue;
        const QByteArray method = slotName(c.slot);
        // Held weakly, so an action that fires after the owner has gone does nothing. The slot is
        // looked up only when called: it must take no arguments and be known to the meta-object
        // system, and a misspelt name shows up only then.
        QPointer<View> owner(target);
        auto call = [owner, method] {
            if (owner)
                QMetaObject::invokeMethod(owner.data(), method.constData());
        };
        if (c.signal.startsWith(QLatin1String("touchUpInside"))) {
            if (auto* control = qobject_cast<Control*>(sender))
                control->addTarget(target, [call](Control*) { call(); }, ControlEventTouchUpInside);
        } else if (c.signal.startsWith(QLatin1String("tapped"))) {
            new TapGestureRecognizer(sender, [call](GestureRecognizer*) { call(); });
        }
    }
    return true;
}

NibLayoutApplier& applierRef()
{
    static NibLayoutApplier applier;
    return applier;
}

} // namespace

void setNibLayoutApplier(NibLayoutApplier applier) { applierRef() = std::move(applier); }

bool applyNibLayout(const QString& name, View* target)
{
    // An installed applier replaces the platform loader completely: its false is returned without
    // a second try. Setting an empty one brings the platform loader back.
    if (applierRef())
        return applierRef()(name, target);
    return platformApply(name, target);
}

// The root has the size of the screen and is returned even when no layout was found, then without
// content. An invalid colour leaves the default background.
View* screenRootFromLayout(const QString& name, const QColor& background)
{
    auto* root = new View(QRectF(QPointF(0, 0), ShellOverlay::screenSize()));
    if (background.isValid())
        root->setBackgroundColor(background);
    applyNibLayout(name, root);
    return root;
}

void registerPlainTableLayoutClass()
{
    // A registration already made under this name is kept, so repeated calls change nothing.
    if (!Layout::isRegistered(QStringLiteral("platform::TableView")))
        Layout::registerClass(QStringLiteral("platform::TableView"),
                              [] { return new TableView(QRectF(), TableViewStyle::Plain); });
}

TableView* layoutTableView(View* root, const QString& name)
{
    // Prefers the table the layout brought along; without one, a plain table covering the root's
    // present bounds is added.
    if (auto* table = root->findChild<TableView*>(name))
        return table;
    auto* table = new TableView(root->bounds(), TableViewStyle::Plain);
    root->addSubview(table);
    return table;
}

void hideExtraRowLines(TableView* table)
{
    // With no size the footer adds no height, and its clear colour keeps it from showing.
    auto* footer = new View(QRectF());
    footer->setBackgroundColor(Color::clearColor());
    table->setTableFooterView(footer);
}

// --- BNNibView ---------------------------------------------------------------------

BNNibView::BNNibView() = default;

// Subclasses may observe notifications under this pointer; removing it here keeps the center from
// calling a destroyed view.
BNNibView::~BNNibView() { NotificationCenter::defaultCenter().removeObserver(this); }

// metaObject() is virtual, so a subclass with Q_OBJECT gets its own name. Inside a base class
// constructor it would still name the base, and the wrong layout would be looked up.
QString BNNibView::layoutName() const { return QString::fromLatin1(metaObject()->className()); }

void BNNibView::loadFromLayout()
{
    // The hook below runs even when no layout was applied; m_laidOut records which case it was.
    m_laidOut = applyNibLayout(layoutName(), this);
    awakeFromLayout();
}

// --- BNNibCell ---------------------------------------------------------------------

BNNibCell::BNNibCell(const QString& reuseIdentifier)
    : TableViewCell(TableViewCellStyle::Default, reuseIdentifier)
{
}

BNNibCell::~BNNibCell() { NotificationCenter::defaultCenter().removeObserver(this); }

void BNNibCell::loadFromLayout()
{
    // Remembered to tell the cell's own views from the loaded ones: with the content view before,
    // and the content view, a label and a picture after, only the last two are moved.
    const QList<View*> before = subviews();
    m_laidOut = applyNibLayout(QString::fromLatin1(metaObject()->className()), this);
    // What the resource adds belongs in the content view. Moving a view
    // changes the list, so the walk goes over a copy.
    const QList<View*> after = subviews();
    for (View* v : after)
        if (!before.contains(v) && v != contentView())
            contentView()->addSubview(v);
    // Called after the move, so the hook sees the views where they will stay.
    awakeFromLayout();
}
