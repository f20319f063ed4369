/*
 * Fills one row of a two-column grid and reports the tapped half to the delegate. The caller
 * configures each half separately by its running number, whose parity picks the side. Number 0
 * gets a look of its own, which prepareForReuse undoes from colours saved when the layout was
 * loaded. A tap sends the id and title read back from the half's button and label.
 */
#include "timemachine/choosers/VBMemorialDayCell.h"

#include "core/shell/RemoteImage.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"

using namespace platform;

VBMemorialDayCell::VBMemorialDayCell(const QString& reuseIdentifier) : BNNibCell(reuseIdentifier)
{
    setBackgroundColor(Color::clearColor());
    setSelectionStyle(TableViewCellSelectionStyle::None);
}

void VBMemorialDayCell::awakeFromLayout()
{
    // The first index is the side, 0 for left and 1 for right, as in m_halves.
    const char* names[2][4] = {{"leftbgView", "leftImageView", "leftTitleLab", "leftButton"},
                               {"rightbgView", "rightImageView", "rightTitleLab", "rightButton"}};
    for (int i = 0; i < 2; ++i) {
        m_halves[i].bgView = outlet<View>(names[i][0]);
        m_halves[i].imageView = outlet<ImageView>(names[i][1]);
        m_halves[i].titleLab = outlet<Label>(names[i][2]);
        m_halves[i].button = outlet<Button>(names[i][3]);
    }
    // The normal colours are saved before any entry is set. The background comes from the right
    // half, which never receives number 0 and so is never painted red.
    if (m_halves[0].titleLab)
        m_titleColor = m_halves[0].titleLab->textColor();
    if (m_halves[1].bgView)
        m_bgColor = m_halves[1].bgView->backgroundColor();
}

void VBMemorialDayCell::prepareForReuse()
{
    BNNibCell::prepareForReuse();
    // The custom entry's look stays with the row it was given.
    for (Half& half : m_halves) {
        if (half.bgView) {
            half.bgView->setHidden(false);
            half.bgView->setBackgroundColor(m_bgColor);
        }
        // The colour stays invalid if the layout had no left title, and is then not applied.
        if (half.titleLab && m_titleColor.isValid())
            half.titleLab->setTextColor(m_titleColor);
        if (half.button)
            half.button->setImage(Image(), ControlStateNormal);
        // A request for the former entry must not put its picture into the reused row.
        if (half.imageView)
            RemoteImage::cancelImageRequestOperation(half.imageView);
    }
}

void VBMemorialDayCell::configWithEntity(const std::shared_ptr<VBCategory>& cate, int number)
{
    // Both halves write this field, so it holds the entry configured last, not one per side.
    m_category = cate;
    // Even numbers go left and odd ones right: entries 4 and 5 are the two halves of the third
    // row.
    const Half& half = m_halves[number % 2 == 0 ? 0 : 1];
    // An odd number of entries leaves the last right half without a category; it is hidden and its
    // tag is cleared.
    if (half.bgView)
        half.bgView->setHidden(!cate);
    if (half.button)
        half.button->setTag(cate ? int(cate->ID.toLongLong()) : 0);
    if (!cate)
        return;
    if (half.titleLab)
        half.titleLab->setText(cate->title);
    if (number == 0) {
        // The member's own naming: a picture of the package on red.
        if (half.imageView) {
            // This picture is set directly, so an earlier download into the same view is stopped
            // first or it could replace it. For number 0 imagePath names a packaged image; for the
            // others it is a URL.
            RemoteImage::cancelImageRequestOperation(half.imageView);
            half.imageView->setImage(Image::named(cate->imagePath));
        }
        if (half.button)
            half.button->setImage(Image::named(QStringLiteral("publishBackgroundRed@2x.png")), ControlStateNormal);
        if (half.titleLab)
            half.titleLab->setTextColor(Qt::white);
        if (half.bgView)
            half.bgView->setBackgroundColor(Color::colorWithHex(0xF96B61));
    } else if (half.imageView) {
        RemoteImage::setImageWithURL(half.imageView, QUrl(cate->imagePath),
                                     Image::named(QStringLiteral("commonDefaultBaseImg@2x.png")));
    }
}

void VBMemorialDayCell::leftbuttonAction() { publish(m_halves[0]); }
void VBMemorialDayCell::rightbuttonAction() { publish(m_halves[1]); }

// The id and title come from what the half shows, not from m_category, which may belong to the
// other side. A missing label gives an empty title.
void VBMemorialDayCell::publish(const Half& half)
{
    if (!half.button)
        return;
    if (auto* d = delegate())
        d->memorialDayCellPublishWithCateId(half.button->tag(), half.titleLab ? half.titleLab->text() : QString());
}
