/*
 * Fills the row of the pet settling in. The fixed parts, including the greeting, are set once in
 * awakeFromLayout(); configWithPoint() writes the head and the four texts on each display. The
 * login state picks the greeting and decides whether the head comes from the network or from the
 * package.
 */
#include "timemachine/cells/VBResidencePermitView.h"

#include "core/session/VovePortal.h"
#include "core/shell/RemoteImage.h"
#include "platform/ui/Font.h"

#include <QUrl>

using namespace platform;

VBResidencePermitView::~VBResidencePermitView()
{
    if (m_headerIV)
        RemoteImage::cancelImageRequestOperation(m_headerIV);
}

void VBResidencePermitView::awakeFromLayout()
{
    // Must come first: it creates the delete button that is hidden further down.
    VBTimePointView::awakeFromLayout();
    m_headerIV = outlet<ImageView>("headerIV");
    m_nicknameLabel = outlet<Label>("nicknameLabel");
    m_raceLabel = outlet<Label>("raceLabel");
    m_familyLabel = outlet<Label>("familyLabel");
    m_birthLabel = outlet<Label>("birthLabel");
    m_contentLabel = outlet<Label>("contentLabel");
    if (m_headerIV) {
        m_headerIV->setClipsToBounds(true);
        // Half the width makes a square view round: a width of 60 gives a radius of 30. The width
        // is read only here, so a later resize leaves the radius as it is.
        m_headerIV->setCornerRadius(m_headerIV->width() / 2);
    }
    // The greeting label is not in this list and keeps the font and colour of the layout.
    for (Label* label : {m_nicknameLabel.data(), m_raceLabel.data(), m_familyLabel.data(), m_birthLabel.data()}) {
        if (!label)
            continue;
        label->setFont(Font::helveticaLight(12));
        label->setTextColor(grey123());
    }
    if (deleteButton())
        deleteButton()->setHidden(true);
    // Chosen once: a row is made for one session's timeline.
    if (m_contentLabel)
        m_contentLabel->setText(VovePortal::share().isLogin() ? QStringLiteral("我在啵啵窝安家了")
                                                              : QStringLiteral("好开心呀，我在啵啵窝安家了"));
}

void VBResidencePermitView::configWithPoint(const std::shared_ptr<VBTimelinePointDay>& point, bool isFirstCell,
                                            bool delVisible, bool forMyTimeline)
{
    VBTimePointView::configWithPoint(point, isFirstCell, delVisible, forMyTimeline);
    const auto* settled = dynamic_cast<const VBTimelinePointResidencePermit*>(point.get());
    // Without a settling-in point only the base part of the row has been updated.
    if (!settled)
        return;
    if (m_headerIV) {
        if (VovePortal::share().isLogin()) {
            RemoteImage::setImageWithURL(m_headerIV, QUrl(settled->iconPath),
                                         Image::named(QStringLiteral("commonHeadDefaultView.png")));
        } else {
            // Stops a load begun while logged in from replacing the packaged head afterwards.
            RemoteImage::cancelImageRequestOperation(m_headerIV);
            m_headerIV->setImage(Image::named(QStringLiteral("myTMHeaderImageNotLogin.jpg")));
        }
    }
    if (m_nicknameLabel)
        m_nicknameLabel->setText(settled->nickname);
    if (m_familyLabel)
        m_familyLabel->setText(settled->familyName);
    if (m_raceLabel)
        m_raceLabel->setText(settled->raceName);
    if (m_birthLabel)
        m_birthLabel->setText(settled->birthday);
}
