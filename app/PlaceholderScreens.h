#pragma once
// Stand-ins for the screens of the feature folders that have not landed yet.
// Each has the class name and the calls the shell makes on it, and records
// the calls it hears so that the shell's own behaviour can be checked.
#include <QImage>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <functional>

#include "core/shell/BaseScreens.h"

namespace platform { class Button; }

// What every stand-in does beside its base screen: shows its class name and
// records the calls it hears.
class PlaceholderScreen {
public:
    virtual ~PlaceholderScreen() = default;
    // Every call heard, in order.
    QStringList calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }
    // The stand-in behind a screen, or null for a real screen.
    static PlaceholderScreen* of(QObject* screen) { return dynamic_cast<PlaceholderScreen*>(screen); }

protected:
    explicit PlaceholderScreen(const QString& title) : m_placeholderTitle(title) {}
    void showTitle(platform::View* view);
    void record(const QString& call) { m_calls << call; }

private:
    QString m_placeholderTitle;
    QStringList m_calls;
};

// Each stand-in has the base its real screen will have, so that the shell
// treats it as it will treat the real one (a root of the home tab bar makes
// the home stack current; a screen of a side-bar stack, its own stack).
class PlaceholderVC : public MainBaseViewController, public PlaceholderScreen {
    Q_OBJECT
public:
    explicit PlaceholderVC(const QString& title, QObject* parent = nullptr)
        : MainBaseViewController(parent), PlaceholderScreen(title)
    {
    }

protected:
    void viewDidLoad() override;
};

class PlaceholderTabVC : public TabBarMainBaseVC, public PlaceholderScreen {
    Q_OBJECT
public:
    explicit PlaceholderTabVC(const QString& title, QObject* parent = nullptr)
        : TabBarMainBaseVC(parent), PlaceholderScreen(title)
    {
    }

protected:
    void viewDidLoad() override;
};

class PlaceholderNavigationVC : public VBNavigationVC, public PlaceholderScreen {
    Q_OBJECT
public:
    explicit PlaceholderNavigationVC(const QString& title, QObject* parent = nullptr)
        : VBNavigationVC(parent), PlaceholderScreen(title)
    {
    }

protected:
    void viewDidLoad() override;
};

// Registers every placeholder under its class name (those that a real
// screen has registered already are left alone).
void registerPlaceholderScreens();
