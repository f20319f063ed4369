/*
 * Lays one post out as a single row around a cursor, m_fx. configWithDictionary resets the cursor,
 * lets groupPostType place the badges, then places the tag and last the title, which gets the room
 * left before its right limit. The order matters, as each step starts where the one before left
 * m_fx. Cells are reused, so each pass sets the visibility of badges, tag and picture again.
 */
#include "groups/mine/VBMyGroupsTableCell.h"

#include "core/shell/RemoteImage.h"
#include "groups/cells/PostCard.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

using namespace platform;

VBMyGroupsTableCell::VBMyGroupsTableCell(const QString& reuseIdentifier) : BNNibCell(reuseIdentifier) {}

// Cancels a picture request that may still be running for the image view.
VBMyGroupsTableCell::~VBMyGroupsTableCell()
{
    if (m_postImageView)
        RemoteImage::cancelImageRequestOperation(m_postImageView);
}

void VBMyGroupsTableCell::awakeFromLayout()
{
    m_postActivityImage = outlet<ImageView>("postActivityImage");
    m_postHandpickImage = outlet<ImageView>("postHandpickImage");
    m_postNewImage = outlet<ImageView>("postNewImage");
    m_postTagLab = outlet<Label>("postTagLab");
    m_postTitleLab = outlet<Label>("postTitleLab");
    m_postImageView = outlet<ImageView>("postImageView");

    if (m_postActivityImage)
        m_postActivityImage->setImage(Image::named(QStringLiteral("groupActivity@2x.png")));
    if (m_postHandpickImage)
        m_postHandpickImage->setImage(Image::named(QStringLiteral("grouphandpick@2x.png")));
    if (m_postNewImage)
        m_postNewImage->setImage(Image::named(QStringLiteral("groupNewPost@2x.png")));
    if (m_postTitleLab) {
        m_postTitleLab->setFont(Font::helveticaLight(15));
        m_postTitleLab->setTextColor(QColor(0x44, 0x44, 0x44));
        m_postTitleLab->setLineBreakMode(LineBreakMode::TruncateTail);
    }
    if (m_postTagLab) {
        m_postTagLab->setFont(Font::helveticaLight(15));
        m_postTagLab->setTextColor(colorWithHex(0xF96B61));
    }
    if (m_postImageView) {
        m_postImageView->setContentMode(ContentMode::ScaleAspectFill);
        m_postImageView->setClipsToBounds(true);
    }
}

void VBMyGroupsTableCell::configWithDictionary(const std::shared_ptr<VBPost>& post, int, int currentNum)
{
    m_post = post;
    // Has to come before groupPostType, which reads and moves the cursor; otherwise a reused cell
    // would go on from the previous post's end.
    m_fx = kStartX;
    groupPostType(post ? &post->type : nullptr, currentNum);

    const bool tagged = post && PostCard::hasTag(*post);
    if (m_postTagLab) {
        m_postTagLab->setHidden(!tagged);
        if (tagged) {
            m_postTagLab->setText(PostCard::tagText(*post));
            m_postTagLab->setX(m_fx);
            m_postTagLab->sizeToFit();
            // With no badges shown, a tag 40 wide starts at 12 and moves the cursor to 55.
            m_fx = m_postTagLab->x() + m_postTagLab->width() + kGap;
        }
    }

    const bool pictured = post && PostCard::hasPictures(*post);
    if (m_postImageView) {
        // A reused cell may still be loading the previous post's picture, which must not arrive in
        // this row. The image is also reset when the post has none.
        RemoteImage::cancelImageRequestOperation(m_postImageView);
        m_postImageView->setHidden(!pictured);
        if (pictured)
            RemoteImage::setImageWithURL(m_postImageView, QUrl(post->pictureArray.first()->smallPath),
                                         Image::named(QStringLiteral("commonDefaultBaseImg@2x.png")));
        else
            m_postImageView->setImage(Image());
    }

    if (m_postTitleLab) {
        m_postTitleLab->setText(post ? post->title : QString());
        m_postTitleLab->setX(m_fx);
        m_postTitleLab->sizeToFit();
        const qreal limit = pictured ? kTitleRightWithPicture : kTitleRightWithoutPicture;
        // A title at 55 fitted to 260 would end at 315; beside a picture it is cut to 225, without
        // one to 255. The floor of 0 covers badges and a tag that already reach past the limit,
        // where the difference would be negative.
        if (m_postTitleLab->x() + m_postTitleLab->width() > limit)
            m_postTitleLab->setWidth(qMax<qreal>(0, limit - m_postTitleLab->x()));
        // Centred on the row whatever height the fit gave.
        m_postTitleLab->setY((kHeight - m_postTitleLab->height()) / 2);
    }
}

// Shows the badges that the type asks for and leaves m_fx behind the last of them. A null type
// hides all three and leaves the cursor where it was.
void VBMyGroupsTableCell::groupPostType(const VBPostType* type, int)
{
    // The activity badge keeps its place; the others follow the cursor.
    struct Badge {
        ImageView* view;
        bool shown;
        bool atCursor;
    };
    // The array's order is the layout order: the activity badge comes first, so the two that
    // follow the cursor land to its right.
    const Badge badges[] = {
        {m_postActivityImage, type && type->event, false},
        {m_postHandpickImage, type && type->best, true},
        {m_postNewImage, type && type->pNew, true},
    };
    for (const Badge& b : badges) {
        if (!b.view)
            continue;
        b.view->setHidden(!b.shown);
        if (!b.shown)
            continue;
        if (b.atCursor)
            b.view->setX(m_fx);
        // Reached only for shown badges, so hidden ones take no room. An activity badge at its own
        // x of 12 and 16 wide sends the next one to 31.
        m_fx = b.view->x() + b.view->width() + kGap;
    }
}
