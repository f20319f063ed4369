/*
 * Shows four kinds of entry in one layout of a round icon and three lines. configWithPoint() picks
 * the fields by the point's kind and passes them to show(), which writes all four parts, so a
 * reused row keeps no line of its last entry. For kept records the placeholder icon and the date
 * line come from the RecordKind table, looked up by ecode.
 */
#include "timemachine/cells/VBTMCommonView.h"

#include "core/shell/RemoteImage.h"
#include "platform/ui/Font.h"
#include "timemachine/models/RecordKind.h"

#include <QUrl>

using namespace platform;

VBTMCommonView::~VBTMCommonView()
{
    if (m_headerIV)
        RemoteImage::cancelImageRequestOperation(m_headerIV);
}

void VBTMCommonView::awakeFromLayout()
{
    VBTimePointView::awakeFromLayout();
    m_headerIV = outlet<ImageView>("headerIV");
    m_label1 = outlet<Label>("label1");
    m_label2 = outlet<Label>("label2");
    m_label3 = outlet<Label>("label3");
    if (m_headerIV) {
        m_headerIV->setClipsToBounds(true);
        m_headerIV->setCornerRadius(m_headerIV->width() / 2);
    }
    // Pairs each label with its font size, so the loop can skip a missing label without losing the
    // match.
    const std::pair<Label*, qreal> fonts[] = {{m_label1, 13}, {m_label2, 12}, {m_label3, 12}};
    for (const auto& [label, size] : fonts) {
        if (!label)
            continue;
        label->setFont(Font::helveticaLight(size));
        label->setTextColor(grey123());
    }
}

QString VBTMCommonView::recordPlaceholderName(int ecode)
{
    // The lookup can find nothing; the empty name returned then stands for an unknown ecode.
    const auto kind = RecordKind::byEcode(ecode);
    return kind ? kind->icon : QString();
}

QString VBTMCommonView::recordDateFormat(int ecode)
{
    const auto kind = RecordKind::byEcode(ecode);
    // The result is a template for arg(): date words "X" give "X：%1", and a time of "09:30" later
    // makes "X：09:30". The colon and %1 are added for every known kind, so an empty result can
    // only mean an unknown one.
    return kind ? kind->dateWords + QStringLiteral("：%1") : QString();
}

// An empty string clears its line, so callers pass QString() for a line their kind does not have.
void VBTMCommonView::show(const QString& iconUrl, const QString& placeholder, const QString& line1,
                          const QString& line2, const QString& line3)
{
    if (m_headerIV)
        RemoteImage::setImageWithURL(m_headerIV, QUrl(iconUrl), Image::named(placeholder));
    if (m_label1)
        m_label1->setText(line1);
    if (m_label2)
        m_label2->setText(line2);
    if (m_label3)
        m_label3->setText(line3);
}

void VBTMCommonView::configWithPoint(const std::shared_ptr<VBTimelinePointDay>& point, bool isFirstCell,
                                     bool delVisible, bool forMyTimeline)
{
    VBTimePointView::configWithPoint(point, isFirstCell, delVisible, forMyTimeline);
    // Reset before the null check and the switch, so the flag of an earlier record never carries
    // over to another entry.
    m_isTruePic = false;
    if (!point)
        return;
    // The static casts below are unchecked: they rely on kind() matching the point's real class. A
    // new kind needs its own case with the right type.
    switch (point->kind()) {
    case VBTimelinePointDay::Kind::Topic: {
        const auto& topic = static_cast<const VBTimelinePointTopic&>(*point);
        show(topic.smallPath, QStringLiteral("myTMPostIcon"), topic.title, QString(), topic.content);
        break;
    }
    case VBTimelinePointDay::Kind::Friend: {
        const auto& friendPoint = static_cast<const VBTimelinePointFriend&>(*point);
        show(friendPoint.icon, QStringLiteral("commonHeadDefaultView"), friendPoint.name, friendPoint.familyname,
             QStringLiteral("我交了一个新的朋友"));
        break;
    }
    case VBTimelinePointDay::Kind::Member: {
        const auto& group = static_cast<const VBTimelinePointMember&>(*point);
        show(group.logo, QStringLiteral("commonDefaultBaseImg"), group.title, QString(),
             QStringLiteral("我加入了新的群组啦"));
        break;
    }
    case VBTimelinePointDay::Kind::Entity: {
        const auto& record = static_cast<const VBTimelinePointEntity&>(*point);
        // Follows the record's own path, not what has loaded: it is true as soon as a path is
        // given.
        m_isTruePic = !record.smallpath.isEmpty();
        const QString format = recordDateFormat(record.ecode);
        // A kind outside the table keeps only its hour; its lines are cleared
        // so a reused row shows nothing of its previous entry.
        if (format.isEmpty())
            show(QString(), QString(), QString(), QString(), QString());
        else
            show(record.smallpath, recordPlaceholderName(record.ecode), record.title, format.arg(record.realTime),
                 record.content);
        break;
    }
    // Other kinds get only what the base fills in.
    default:
        break;
    }
}
