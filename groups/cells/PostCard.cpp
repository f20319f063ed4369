/*
 * Holds the fixed looks of the post rows and works out the texts a card shows. A look is a shared
 * constant that lives as long as the program, so cells can keep a pointer to it. The title is one
 * string in which leading blanks make room for the badges and the tag label lying over the same
 * line. The functions keep no state, so drawing a card and measuring its height get the same text.
 */
#include "groups/cells/PostCard.h"

#include "accounts/social/MemberRows.h"
#include "core/session/VovePortal.h"
#include "platform/foundation/Values.h"

const PostCardLook& PostCardLook::groupPost()
{
    // The values are matched to the fields of PostCardLook by position alone. Many neighbours
    // share a type, so a new or moved field must be changed in all four looks, or numbers slide
    // into the wrong field without an error.
    static const PostCardLook look{Header::Author,
                                   QStringLiteral("%1 | %2 |%3"),
                                   {0, 7, 12, 17, 22},
                                   Tag::Label,
                                   1,
                                   false,
                                   266,
                                   {63, 3},
                                   {63, 3},
                                   {4, 5},
                                   {42, 2},
                                   {88, 4},
                                   5,
                                   5,
                                   5,
                                   true,
                                   18 + 62,
                                   25 + 62,
                                   true,
                                   true,
                                   false};
    return look;
}

const PostCardLook& PostCardLook::groupFeed()
{
    // Compared with groupPost, the time stands in the header, so timeBelowDescription is false and
    // the height tails are smaller: 60 and 65 instead of 80 and 87.
    static const PostCardLook look{Header::GroupAndTime,
                                   QStringLiteral("%1 | %2 | %3"),
                                   {0, 7, 12, 17, 22},
                                   Tag::Label,
                                   2,
                                   false,
                                   279,
                                   {63, 3},
                                   {63, 3},
                                   {4},
                                   {42, 2},
                                   {88, 4},
                                   5,
                                   10,
                                   10,
                                   false,
                                   10 + 50,
                                   15 + 50,
                                   false,
                                   false,
                                   true};
    return look;
}

const PostCardLook& PostCardLook::memberPost()
{
    // The tag is part of the title text here, so tagBlankExtra stays 0 and blanks are needed for
    // the badges alone.
    static const PostCardLook look{Header::GroupAndTime,
                                   QStringLiteral("%1 | %2 | %3"),
                                   {0, 6, 11, 16, 21},
                                   Tag::InTitle,
                                   0,
                                   true,
                                   266,
                                   {63, 3},
                                   {63, 3},
                                   {4},
                                   {42, 2},
                                   {84, 4},
                                   8,
                                   8,
                                   7,
                                   false,
                                   10 + 50,
                                   15 + 50,
                                   false,
                                   false,
                                   true};
    return look;
}

const PostCardLook& PostCardLook::question()
{
    // The title box is smaller with pictures (2 lines) than without (4 lines), whereas the other
    // looks use 3 lines for both.
    static const PostCardLook look{Header::Author,
                                   QStringLiteral("%1 | %2 |%3"),
                                   {0, 6, 11, 16, 21},
                                   Tag::InTitle,
                                   0,
                                   false,
                                   266,
                                   {42, 2},
                                   {88, 4},
                                   {4, 5},
                                   {42, 2},
                                   {88, 4},
                                   5,
                                   5,
                                   5,
                                   true,
                                   18 + 62,
                                   25 + 62,
                                   true,
                                   true,
                                   true};
    return look;
}

namespace PostCard {

// "# 育儿 #" has four Latin characters of one non-zero byte and two Chinese ones of two, so 8 bytes
// give (8 + 1) / 2 = 4. A character whose low byte is zero, such as U+4E00, adds only one byte.
int convertToInt(const QString& text)
{
    int bytes = 0;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        bytes += (u & 0xFF) ? 1 : 0;
        bytes += (u >> 8) ? 1 : 0;
    }
    return text.isEmpty() ? 0 : (bytes + 1) / 2;
}

// The sum is used as an index into badgeBlanks, whose five entries cover 0 to 4. A fifth kind of
// badge would need a sixth entry in every look.
int badgeCount(const VBPostType& t) { return int(t.event) + int(t.best) + int(t.top) + int(t.question); }

int postTypeSize(const PostCardLook& look, const VBPost* post)
{
    return look.badgeBlanks[post ? badgeCount(post->type) : 0];
}

// A tag object without an ID counts as no tag, even when it has a name.
bool hasTag(const VBPost& post) { return post.groupTag && !platform::isNil(post.groupTag->ID); }

QString tagText(const VBPost& post) { return QStringLiteral("# %1 #").arg(post.groupTag ? post.groupTag->name : QString()); }

int postTagSize(const PostCardLook& look, const VBPost* post)
{
    if (!post || !hasTag(*post) || look.tag != PostCardLook::Tag::Label)
        return 0;
    // For "# 育儿 #", 4 units wide, this gives 3 * 4 + 1 = 13 blanks in the groupPost look and 14 in
    // groupFeed.
    return 3 * convertToInt(tagText(*post)) + look.tagBlankExtra;
}

TitleText titleText(const PostCardLook& look, const VBPost& post)
{
    int blanks = postTypeSize(look, &post) + postTagSize(look, &post);
    QString title = post.title.trimmed();
    // The prefix goes on after trimming and takes one blank off the lead; qMax keeps a post
    // without badges at 0 instead of -1.
    if (look.repliedPrefix && post.commented) {
        title = QStringLiteral("回复了:") + title;
        blanks = qMax(0, blanks - 1);
    }
    TitleText out;
    const QString lead(blanks, QLatin1Char(' '));
    // In the memberPost look, a replied post with one badge gets 6 - 1 = 5 blanks, so "# 育儿 #" is
    // coloured from position 5 over 6 characters. The prefix and the title follow the tag.
    if (look.tag == PostCardLook::Tag::InTitle && hasTag(post)) {
        const QString tag = tagText(post);
        out.text = lead + tag + QLatin1Char(' ') + title;
        out.tagStart = int(lead.size());
        out.tagLength = int(tag.size());
    } else {
        out.text = lead + title;
    }
    return out;
}

// Only a null body falls back to the title; a body that is present but empty stays empty.
QString descriptionText(const VBPost& post) { return post.content.isNull() ? post.title : post.content; }

bool hasPictures(const VBPost& post) { return !post.pictureArray.isEmpty(); }

bool isOwnPost(const VBPost& post)
{
    // A post without a creator is checked with an invalid QVariant in place of an ID.
    return VovePortal::share().isLoggedInMember(post.postCreater ? post.postCreater->ID : QVariant());
}

QString authorInfo(const PostCardLook& look, const VBPostCreater& author)
{
    return MemberRows::familyAgeCityLine(author.familyName, author.agemonth, author.cityName, look.infoWithCity);
}

} // namespace PostCard
