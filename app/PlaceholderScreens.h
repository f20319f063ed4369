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

// A record's page, with what a timeline row hands it: the client's kind, the
// row's picture (null when the row shows none of the record's own), the
// record and its member.
class VBRecordDetailVC : public PlaceholderVC {
    Q_OBJECT
    Q_PROPERTY(QVariant ecode MEMBER m_ecode)
    Q_PROPERTY(QImage smallImage MEMBER m_smallImage)
    Q_PROPERTY(QVariant entityId MEMBER m_entityId)
    Q_PROPERTY(QVariant userID MEMBER m_userID)
public:
    explicit VBRecordDetailVC(QObject* parent = nullptr) : PlaceholderVC(QStringLiteral("VBRecordDetailVC"), parent) {}
private:
    QVariant m_ecode, m_entityId, m_userID;
    QImage m_smallImage;
};

// A member's case book.
class VBCasebookVC : public PlaceholderVC {
    Q_OBJECT
    Q_PROPERTY(QVariant userID MEMBER m_userID)
public:
    explicit VBCasebookVC(QObject* parent = nullptr) : PlaceholderVC(QStringLiteral("VBCasebookVC"), parent) {}
private:
    QVariant m_userID;
};

// A member's album: `type` 0 the own, 1 another member's (`taID`).
class AlbumVC : public PlaceholderVC {
    Q_OBJECT
    Q_PROPERTY(int type MEMBER m_type)
    Q_PROPERTY(QVariant taID MEMBER m_taID)
public:
    explicit AlbumVC(QObject* parent = nullptr) : PlaceholderVC(QStringLiteral("AlbumVC"), parent) {}
private:
    int m_type = 0;
    QVariant m_taID;
};

// The record choosers of the "+" tray: memorial day, vaccine, medicine, illness.
class VBMemorialDayVC : public PlaceholderVC {
    Q_OBJECT
public:
    explicit VBMemorialDayVC(QObject* parent = nullptr) : PlaceholderVC(QStringLiteral("VBMemorialDayVC"), parent) {}
};
class VBVaccineOptionVC : public PlaceholderVC {
    Q_OBJECT
public:
    explicit VBVaccineOptionVC(QObject* parent = nullptr) : PlaceholderVC(QStringLiteral("VBVaccineOptionVC"), parent)
    {
    }
};
class VBDrugSelectionVC : public PlaceholderVC {
    Q_OBJECT
public:
    explicit VBDrugSelectionVC(QObject* parent = nullptr) : PlaceholderVC(QStringLiteral("VBDrugSelectionVC"), parent)
    {
    }
};
class VBDiseaseSelectionVC : public PlaceholderVC {
    Q_OBJECT
public:
    explicit VBDiseaseSelectionVC(QObject* parent = nullptr)
        : PlaceholderVC(QStringLiteral("VBDiseaseSelectionVC"), parent)
    {
    }
};

// A store's detail page, with what the store list hands it: the store's id,
// name and distance as the list received them.
class StoreDetailVC : public PlaceholderVC {
    Q_OBJECT
    Q_PROPERTY(QVariant storeId MEMBER m_storeId)
    Q_PROPERTY(QVariant storeName MEMBER m_storeName)
    Q_PROPERTY(QVariant distance MEMBER m_distance)
public:
    explicit StoreDetailVC(QObject* parent = nullptr) : PlaceholderVC(QStringLiteral("StoreDetailVC"), parent) {}
    QVariant storeId() const { return m_storeId; }
    QVariant storeName() const { return m_storeName; }
    QVariant distance() const { return m_distance; }
private:
    QVariant m_storeId, m_storeName, m_distance;
};

// Registers every placeholder under its class name (those that a real
// screen has registered already are left alone).
void registerPlaceholderScreens();
