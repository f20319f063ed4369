#pragma once
// The post card every post row draws: the author line or the group header,
// the badges, tag and title, the first picture or a separator, the
// description, the time and the reply / share / delete bar, with the height
// rule that measures it. What differs between the rows is data (PostCardLook).
#include <QList>
#include <QString>
#include <array>
#include <memory>

#include "groups/models/VBPost.h"

// The differences between the post rows.
struct PostCardLook {
    struct TextBox {
        qreal height;
        int lines;
    };
    // What stands above the title: the author line (the group page's and the
    // question rows) or the group's name and the post's time (the feed's and
    // a member's posts).
    enum class Header { Author, GroupAndTime };
    // The tag: a label on the title line (blanks keep the title clear of it)
    // or coloured text inside the title.
    enum class Tag { Label, InTitle };

    Header header;
    // The author's info line with a city; A the breed, B the age, C the city.
    QString infoWithCity;
    // Blanks before the title for 0 to 4 badges.
    std::array<int, 5> badgeBlanks;
    Tag tag;
    // Label tags: 3 x W + this blanks.
    int tagBlankExtra;
    // "回复了:" before the title of a post the member replied to (one blank fewer).
    bool repliedPrefix;
    qreal textWidth; // the title's box width; the description's is kDescriptionWidth
    TextBox titleWithPictures;
    TextBox titleWithoutPictures;
    // Picture statuses that show the review strip over a video.
    QList<int> reviewStatuses;
    TextBox descriptionWithPictures;
    TextBox descriptionWithoutPictures;
    // The description's top below the separator, without pictures.
    qreal descriptionBelowLine;
    // Space below the description, with and without pictures.
    qreal belowDescriptionWithPictures;
    qreal belowDescriptionWithoutPictures;
    // The time below the description (else in the header).
    bool timeBelowDescription;
    // The height rule's constants after the description.
    qreal heightTailWithPictures;
    qreal heightTailWithoutPictures;
    // The follow button asks a visitor to log in first.
    bool followNeedsLogin;
    // Whether a tap on the author's name counts as one on the head.
    bool nameTapIsHeadTap;
    // The description may take any number of lines (bounded by its box).
    bool descriptionAnyLines;

    static const PostCardLook& groupPost();  // the group page's rows
    static const PostCardLook& groupFeed();  // the joined-groups feed's rows
    static const PostCardLook& memberPost(); // a member's posts
    static const PostCardLook& question();   // the help questions
};

namespace PostCard {

constexpr qreal kBadgeStartX = 17;
constexpr qreal kBadgeGap = 3;
constexpr qreal kDescriptionWidth = 266;

// Width units of a text: the non-zero bytes of its UTF-16 form, plus one,
// halved (a Chinese character counts one, a Latin letter or blank a half).
int convertToInt(const QString& text);
// The number of event, best, top and question flags set.
int badgeCount(const VBPostType& type);
// Blanks for the badges and for the tag.
int postTypeSize(const PostCardLook& look, const VBPost* post);
int postTagSize(const PostCardLook& look, const VBPost* post);
bool hasTag(const VBPost& post);
// "# name #"
QString tagText(const VBPost& post);
// The title's text as shown (blanks, prefix and tag as the look has them)
// and where the coloured tag part lies in it (length 0: none).
struct TitleText {
    QString text;
    int tagStart = 0;
    int tagLength = 0;
};
TitleText titleText(const PostCardLook& look, const VBPost& post);
// The description: the body, or the title when there is none.
QString descriptionText(const VBPost& post);
bool hasPictures(const VBPost& post);
// Whether the post is the logged-in member's own (never while logged out).
bool isOwnPost(const VBPost& post);
// The info line under the author's name.
QString authorInfo(const PostCardLook& look, const VBPostCreater& author);

} // namespace PostCard
