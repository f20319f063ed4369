#pragma once
#include <QColor>
#include <QRectF>
#include <QString>
#include <functional>

#include "platform/screens/TableView.h"
#include "platform/ui/View.h"

// Lays the layout resource `name` (resources/layouts/<name>.ui) into
// `target`: the target takes the resource's frame, its subviews are made
// with their object names (the outlets) and its actions are connected to the
// target's slots. False when there is no such resource.
using NibLayoutApplier = std::function<bool(const QString& name, platform::View* target)>;
// Tests may put another applier in place; the default is the platform's
// layout loader.
void setNibLayoutApplier(NibLayoutApplier applier);
bool applyNibLayout(const QString& name, platform::View* target);

// A screen's root view at the screen's size (320 x 568 points while none is
// known), with the background when one is given, laid out by the layout
// resource `name`.
platform::View* screenRootFromLayout(const QString& name, const QColor& background = QColor());
// Layout resources make "platform::TableView" as a plain table.
void registerPlainTableLayoutClass();
// The layout's table called `name` under root or, when the layout has none,
// a plain table over root's bounds added to it.
platform::TableView* layoutTableView(platform::View* root, const QString& name);
// No separator lines under a table's last row: an empty clear footer.
void hideExtraRowLines(platform::TableView* table);

// A view laid out by the layout resource named after its class. Create one
// with create<T>(): whatever frame is asked for, it gets the resource's.
// Subclasses do their set-up in awakeFromLayout() and find their outlets
// with outlet<T>(name).
class BNNibView : public platform::View {
    Q_OBJECT
public:
    template <class T>
    static T* create(const QRectF& frame = QRectF())
    {
        auto* view = new T;
        view->setFrame(frame);
        view->loadFromLayout();
        return view;
    }
    ~BNNibView() override;

    // The class name the resource is looked up by.
    QString layoutName() const;
    bool isLaidOut() const { return m_laidOut; }

protected:
    BNNibView();
    // The set-up after loading (fonts, positions, recognizers made in code).
    virtual void awakeFromLayout() {}
    template <class T>
    T* outlet(const char* name) const
    {
        return findChild<T*>(QString::fromLatin1(name));
    }

private:
    void loadFromLayout();
    bool m_laidOut = false;
};

// A table cell laid out by the layout resource named after its class (its
// frame and the contents of its content view).
class BNNibCell : public platform::TableViewCell {
    Q_OBJECT
public:
    template <class T>
    static T* create(const QString& reuseIdentifier = QString())
    {
        auto* cell = new T(reuseIdentifier.isEmpty() ? QString::fromLatin1(T::staticMetaObject.className())
                                                     : reuseIdentifier);
        cell->loadFromLayout();
        return cell;
    }
    ~BNNibCell() override;
    bool isLaidOut() const { return m_laidOut; }

protected:
    explicit BNNibCell(const QString& reuseIdentifier);
    virtual void awakeFromLayout() {}
    template <class T>
    T* outlet(const char* name) const
    {
        return findChild<T*>(QString::fromLatin1(name));
    }

private:
    void loadFromLayout();
    bool m_laidOut = false;
};
