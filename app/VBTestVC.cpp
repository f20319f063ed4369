/*
 * Lets the service address be switched from a row of segments. baseUrlEntries builds the addresses
 * and entryTitles the names, matched purely by position, and viewDidLoad turns them into segments
 * with the same indexes. A choice runs through segmentChanged into DataCenter, and showCurrentUrl
 * reads it back for the label. A change to the order of one list must be made in the other too.
 */
#include "app/VBTestVC.h"

#include <QCoreApplication>

#include "app/AppOptions.h"
#include "core/session/DataCenter.h"
#include "core/shell/BNNibView.h"
#include "platform/foundation/Settings.h"
#include "platform/interaction/Layout.h"
#include "platform/ui/Label.h"

using namespace platform;

namespace {

// Unset and empty differ: an empty override still counts, hides the launch option and so leaves
// out the local entry.
std::optional<QString>& launchBaseUrlOverride()
{
    static std::optional<QString> url;
    return url;
}

} // namespace

VBTestVC::VBTestVC(QObject* parent) : MainBaseViewController(parent) {}

QString VBTestVC::launchBaseUrl()
{
    if (launchBaseUrlOverride())
        return *launchBaseUrlOverride();
    // QCoreApplication::arguments() needs an application object; without one there is no local
    // address.
    if (!QCoreApplication::instance())
        return QString();
    return app::AppOptions::parse(QCoreApplication::arguments()).baseUrl;
}

void VBTestVC::setLaunchBaseUrl(const QString& url)
{
    launchBaseUrlOverride() = url;
}

QStringList VBTestVC::baseUrlEntries()
{
    const Settings& settings = Settings::instance();
    QStringList entries{settings.developmentBaseUrl(), settings.testBaseUrl(), settings.releaseBaseUrl()};
    const QStringList others = settings.otherBaseUrls();
    // value(i) gives an empty string past the end, so the list always has five fixed places. With
    // one spare address configured, the fifth entry is empty and a local one still lands at index
    // 5, under its own title.
    for (int i = 0; i < 2; ++i)
        entries << others.value(i);
    const QString local = launchBaseUrl();
    // An address already in the list is not repeated, so there are five entries or six.
    if (!local.isEmpty() && !entries.contains(local))
        entries << local;
    return entries;
}

QStringList VBTestVC::entryTitles()
{
    QStringList titles{QStringLiteral("开发"), QStringLiteral("测试"), QStringLiteral("正式"), QStringLiteral("备用1"),
                       QStringLiteral("备用2"), QStringLiteral("本地")};
    // With five entries the sixth title, the local one, is cut off.
    return titles.mid(0, baseUrlEntries().size());
}

void VBTestVC::loadView()
{
    // Registered before the layout is applied, so that it can make the control by name.
    if (!Layout::isRegistered(QStringLiteral("platform::SegmentedControl")))
        Layout::registerClass<SegmentedControl>(QStringLiteral("platform::SegmentedControl"));
    auto* root = new View(QRectF(0, 0, 320, 568));
    applyNibLayout(QStringLiteral("VBTestVC"), root);
    setView(root);
}

void VBTestVC::viewDidLoad()
{
    MainBaseViewController::viewDidLoad();
    setTitle(QStringLiteral("测试页面"));
    m_segment = view()->findChild<SegmentedControl*>(QStringLiteral("segment"));
    // Without a control from the layout the page makes its own, so the code below can rely on
    // m_segment.
    if (!m_segment) {
        m_segment = new SegmentedControl;
        m_segment->setFrame(QRectF(10, 84, 300, 30));
        view()->addSubview(m_segment);
    }
    m_urlLabel = view()->findChild<Label*>(QStringLiteral("urlLabel"));
    m_entries = baseUrlEntries();
    const QStringList titles = entryTitles();
    // Segments that came with the layout are cleared, so that segment i stands for m_entries[i].
    m_segment->removeAllSegments();
    for (int i = 0; i < m_entries.size(); ++i)
        m_segment->insertSegment(titles.value(i), i);
    m_segment->setTintColor(QColor(0xF9, 0x6B, 0x61));
    // None selected when the current address is not among the entries.
    m_segment->setSelectedSegmentIndex(int(m_entries.indexOf(DataCenter::singleton().baseUrlString())));
    // Connected after the initial selection, so setting up the page cannot run segmentChanged.
    m_segment->addTarget(this, [this](Control*) { segmentChanged(); }, ControlEventValueChanged);
    showCurrentUrl();
}

void VBTestVC::segmentChanged()
{
    const int index = m_segment ? m_segment->selectedSegmentIndex() : -1;
    // No selection (-1) or a place with an empty address changes nothing: the address in use and
    // the label stay as they were.
    if (index < 0 || index >= m_entries.size() || m_entries.at(index).isEmpty())
        return;
    DataCenter::singleton().setBaseUrlString(m_entries.at(index));
    showCurrentUrl();
}

void VBTestVC::showCurrentUrl()
{
    if (m_urlLabel)
        m_urlLabel->setText(DataCenter::singleton().baseUrlString());
}
