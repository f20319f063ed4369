#pragma once
#include <QPointer>
#include <QStringList>

#include "app/AppScreens.h" // screen registration, long reached through this header
#include "core/shell/BaseScreens.h"
#include "platform/ui/Controls.h"

// The server-switch page (not listed in release builds): one segment per
// base URL of the service; choosing one makes it DataCenter's base URL at
// once, so the next request goes there.
class VBTestVC : public MainBaseViewController {
    Q_OBJECT
public:
    explicit VBTestVC(QObject* parent = nullptr);

    // The entries in order: development, test, production, the two further
    // addresses of settings.json, and the address the client was started
    // with (--base-url, the local fixture service) when it is none of those.
    static QStringList baseUrlEntries();
    static QStringList entryTitles();
    // The --base-url of this process (read from its arguments unless set).
    static QString launchBaseUrl();
    static void setLaunchBaseUrl(const QString& url);

    platform::SegmentedControl* segment() const { return m_segment; }
    platform::Label* urlLabel() const { return m_urlLabel; }

public Q_SLOTS:
    void segmentChanged();

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void showCurrentUrl();

    QStringList m_entries;
    QPointer<platform::SegmentedControl> m_segment;
    QPointer<platform::Label> m_urlLabel;
};
