/*
 * Shows one outside account as a table row with icon, name and a button to bind or unbind it. The
 * layout's outlets are fetched once, then each configuration fills them from a record and
 * remembers the row's position. A tap passes that position to the delegate; the cell does not
 * change the binding itself.
 */
#include "accounts/login/ThirdPartyBindingCell.h"

#include "platform/foundation/Values.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

using namespace platform;

ThirdPartyBindingCell::ThirdPartyBindingCell(const QString& reuseIdentifier) : BNNibCell(reuseIdentifier) {}

void ThirdPartyBindingCell::awakeFromLayout()
{
    // An outlet may be null, which is why each use below is guarded.
    m_thirdPartyImageView = outlet<ImageView>("thirdPartyImageView");
    m_thirdPartyNameLab = outlet<Label>("thirdPartyNameLab");
    m_thirPartyBindingButton = outlet<Button>("thirPartyBindingButton");
    if (m_thirPartyBindingButton)
        m_thirPartyBindingButton->addTarget(this, [this](Control*) { thirdPartyBindingBtnPressed(); },
                                            ControlEventTouchUpInside);
}

void ThirdPartyBindingCell::configWithThirdPartyView(const QVariantMap& record, const IndexPath& indexPath)
{
    m_record = record;
    // Kept for the button, which reports this position. If rows move, the cell must be configured
    // again or a tap names the old row.
    m_indexPath = indexPath;
    // Colours and fonts that do not depend on the record are set on the first configuration only;
    // a reused cell skips them.
    if (!m_styled) {
        m_styled = true;
        setBackgroundColor(Color::white(1, 0.3));
        contentView()->setBackgroundColor(Color::clearColor());
        setSelectionStyle(TableViewCellSelectionStyle::None);
        if (m_thirdPartyNameLab) {
            m_thirdPartyNameLab->setTextColor(colorWithHex(0xFF8188));
            m_thirdPartyNameLab->setFont(Font::helveticaLight(15));
        }
        if (m_thirPartyBindingButton)
            m_thirPartyBindingButton->titleLabel()->setFont(Font::helveticaLight(15));
    }
    if (m_thirdPartyImageView)
        m_thirdPartyImageView->setImage(Image::named(platform::textFor(record, QStringLiteral("icon"))));
    if (m_thirdPartyNameLab)
        m_thirdPartyNameLab->setText(platform::textFor(record, QStringLiteral("name")));
    if (!m_thirPartyBindingButton)
        return;
    // Status 1 means already bound, so the button offers to unbind, in grey; any other value
    // offers binding, in white. Both branches set title, image and colour, because a reused cell
    // still carries those of its previous record.
    if (platform::integerFor(record, QStringLiteral("status")) == 1) {
        m_thirPartyBindingButton->setTitle(QStringLiteral("取消绑定"));
        m_thirPartyBindingButton->setBackgroundImage(Image::named(QStringLiteral("commonButbImageNormal@2x.png")));
        m_thirPartyBindingButton->setTitleColor(colorWithHex(0xB7B7B7));
    } else {
        m_thirPartyBindingButton->setTitle(QStringLiteral("绑定"));
        m_thirPartyBindingButton->setBackgroundImage(Image::named(QStringLiteral("commonButImagHighlighted@2x.png")));
        m_thirPartyBindingButton->setTitleColor(Qt::white);
    }
}

// Without a delegate the tap is ignored. The button keeps its look until the cell is configured
// with a new status.
void ThirdPartyBindingCell::thirdPartyBindingBtnPressed()
{
    if (m_delegate)
        m_delegate->thirdPartyBindingWithIndexRow(m_indexPath);
}
