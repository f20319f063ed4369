/*
 * Takes comments, replies and deletions, and merges them into the lists and item objects that
 * other handlers build. A new comment is kept twice: its author and item by id, which decide who
 * may delete it and where a reply belongs, and its full JSON in order of arrival, from which lists
 * are laid out. Deleting only adds the id to a set that the readers check; the stored comment
 * stays. A list passing through the overlay also has the authors of its demo comments recorded, so
 * a later delete can be checked against them. All this state is the community's wall, used under
 * the community's mutex.
 */
#include "tools/fixture-service/demo/comments.h"

#include "tools/fixture-service/FixtureService.h"
#include "tools/fixture-service/demo/coins.h"
#include "tools/fixture-service/demo/accounts.h"
#include "tools/fixture-service/demo/community.h"
#include "tools/fixture-service/demo/social.h"
#include "tools/fixture-service/demo/helpers.h"
#include "tools/fixture-service/demo/wall.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>
#include <QSet>
#include <memory>

namespace fixture {

namespace {

using Comment = Community::Comment;

// The named demo items' comments, read once (the state's lock held).
void loadDemoComments(Community::Wall& s, const QString& base)
{
    if (s.demoCommentsLoaded)
        return;
    // Set even if the items turn out to have no comments, so they are read once per community.
    // Deleted ids live in a set of their own, so loading after a deletion does not bring a comment
    // back.
    s.demoCommentsLoaded = true;
    using namespace wall_demo;
    for (qint64 item : {kPictureItem, kGifItem, kCloudVideoItem, kOutsideVideoItem, kManyCommentsItem, kBareItem}) {
        const QJsonArray clist = demoItem(base, item).value("clist").toArray();
        for (const QJsonValue& c : clist) {
            const QJsonObject o = c.toObject();
            s.comments.insert(idOf(o.value("id")), Comment{idOf(o.value("cwoid")), item, o.value("nickName").toString()});
        }
    }
}

// The new comment as the item's comment list gives it.
QJsonObject newComment(const FixtureService& service, qint64 id, qint64 author, qint64 item, const QString& content,
                       const Comment* target)
{
    // The author as the community names him.
    const QJsonObject member = communityMember(service, author, 0);
    QJsonObject o{{"id", id},
                  {"cwoid", author},
                  {"picid", item},
                  {"content", content},
                  {"nickName", member.value("name")},
                  {"woIconUrl", member.value("icon")},
                  {"createtime", QDateTime::currentMSecsSinceEpoch()},
                  {"pcmid", target ? 1 : 0}};
    // Null means a plain comment, which carries neither "ori" field. A reply to an unknown comment
    // still has a target, with author 0 and an empty name, so it goes out with pcmid 1 and oriWoId
    // 0.
    if (target) {
        o.insert("oriWoId", target->author);
        o.insert("oriNickName", target->name);
    }
    return o;
}

} // namespace

void installCommentsDemo(FixtureService& service)
{
    Community* c = &Community::of(service);
    Community::Wall* state = &c->wall;
    {
        QMutexLocker lock(&c->mutex);
        // The wall's counter is 0 until here; it is set before the handlers that number from it
        // are registered.
        state->nextComment = comments_demo::kFirstNewComment;
    }
    AccountsDemo* accounts = &AccountsDemo::of(service);
    FixtureService* svc = &service;

    service.setHandler(QStringLiteral("share/comment"), [c, state, accounts, svc](const DecodedRequest& r) {
        const QJsonObject b = r.business;
        const qint64 member = idOf(b.value("cWoId"));
        if (!accounts->tokenIsMembers(r, member))
            return notLoggedIn();
        const qint64 item = idOf(b.value("picId"));
        if (!wall_demo::knownItem(*svc, item))
            return Reply::code(1, QStringLiteral("内容不存在"));
        const QString content = b.value("content").toString();
        // Only the check trims; the text is stored and answered as it was sent.
        if (content.trimmed().isEmpty())
            return Reply::code(3, QStringLiteral("评论内容不能为空"));
        // Held from taking the number to storing the comment, so madeComments stays in the order
        // of the ids, which the newest-first lists depend on.
        QMutexLocker lock(&c->mutex);
        const qint64 id = state->nextComment++;
        const QJsonObject made = newComment(*svc, id, member, item, content, nullptr);
        state->comments.insert(id, Comment{member, item, made.value("nickName").toString()});
        state->madeComments.append(made);
        // At the limit this changes nothing, and the comment is accepted all the same.
        coins_demo::award(*svc, member, QStringLiteral("piccomment"));
        return Reply::code(0, QString(), {{"obj", made}});
    });

    service.setHandler(QStringLiteral("share/commentReply"), [c, state, accounts, svc](const DecodedRequest& r) {
        const QJsonObject b = r.business;
        const qint64 member = idOf(b.value("woId"));
        if (!accounts->tokenIsMembers(r, member))
            return notLoggedIn();
        const QString content = b.value("content").toString();
        if (content.trimmed().isEmpty())
            return Reply::code(3, QStringLiteral("评论内容不能为空"));
        const qint64 target = idOf(b.value("cmId"));
        QMutexLocker lock(&c->mutex);
        // Needed before the lookup: a demo comment that no list has handed out yet would otherwise
        // be unknown, and the reply would lose the replied member.
        loadDemoComments(*state, svc->baseUrl());
        if (target <= 0 || state->deletedComments.contains(target))
            return Reply::code(1, QStringLiteral("评论不存在"));
        // Comments other lists hand out (the pet TV's) are not known here:
        // the reply is taken without the replied member.
        const auto it = state->comments.constFind(target);
        // Author 0 and item 0 stand for an unknown comment. It is a copy, so it stays valid when
        // the insert below changes the hash.
        const Comment replied = it != state->comments.cend() ? *it : Comment{0, 0, QString()};
        const qint64 id = state->nextComment++;
        // A pet TV comment's id is its item's id × 100 + its row.
        const qint64 tvItem = target / 100;
        // An unknown comment 1234507 points to item 12345, row 7, which counts only if it lies in
        // the pet TV range. Otherwise the item is 0: the reply is stored and answered, but the
        // list of no other item shows it.
        const qint64 item = replied.item ? replied.item
                                         : (tvItem >= wall_demo::kTvFirst && tvItem <= wall_demo::kTvLast ? tvItem : 0);
        const QJsonObject made = newComment(*svc, id, member, item, content, &replied);
        state->comments.insert(id, Comment{member, item, made.value("nickName").toString()});
        state->madeComments.append(made);
        coins_demo::award(*svc, member, QStringLiteral("piccomment"));
        return Reply::code(0, QString(), {{"obj", made}});
    });

    service.setHandler(QStringLiteral("share/delComment"), [c, state, accounts, svc](const DecodedRequest& r) {
        const QJsonObject b = r.business;
        const qint64 member = idOf(b.value("woId"));
        if (!accounts->tokenIsMembers(r, member))
            return notLoggedIn();
        const qint64 id = idOf(b.value("cmId"));
        QMutexLocker lock(&c->mutex);
        // The demo authors have to be known before the check below, or a member could delete a
        // demo comment someone else wrote.
        loadDemoComments(*state, svc->baseUrl());
        if (id <= 0 || state->deletedComments.contains(id))
            return Reply::code(1, QStringLiteral("评论不存在"));
        // Only the comment's own author deletes it (comments other lists hand
        // out are not known here and go).
        const auto it = state->comments.constFind(id);
        if (it != state->comments.cend() && it->author != member)
            return Reply::code(11, QStringLiteral("不能删除别人的评论"));
        // An unknown id is recorded too, so a list that brings the comment later leaves it out.
        // Deleting the same id again answers code 1.
        state->deletedComments.insert(id);
        return Reply::code(0);
    });
}

namespace comments_demo {

namespace {

// The comments made on an item through the service and still there, newest
// first. The caller holds the state's mutex.
QJsonArray madeOn(const Community::Wall& state, qint64 item)
{
    // madeComments is only appended to, so walking it backwards puts the latest first, and deleted
    // ones have to be skipped here.
    QJsonArray made;
    for (auto it = state.madeComments.crbegin(); it != state.madeComments.crend(); ++it)
        if (idOf(it->value("picid")) == item && !state.deletedComments.contains(idOf(it->value("id"))))
            made.append(*it);
    return made;
}

// The demo's own comments a list hands out are their authors' alone to
// delete, as those made through the service are.
void knowAuthors(Community::Wall& state, qint64 item, const QJsonArray& demoComments)
{
    for (const QJsonValue& v : demoComments) {
        const QJsonObject c = v.toObject();
        const qint64 id = idOf(c.value("id"));
        // An id already recorded keeps its entry, so handing out the same list again changes
        // nothing. Ids of 0 or less are skipped; the delete call refuses them as well.
        if (id > 0 && !state.comments.contains(id))
            state.comments.insert(id, Comment{idOf(c.value("cwoid")), item, c.value("nickName").toString()});
    }
}

} // namespace

// The list is input and output at once. It must come in with the demo's own comments only: laying
// over a result a second time would list the new ones twice.
void layOverList(const FixtureService& service, qint64 item, QJsonArray& list)
{
    Community& community = Community::of(service);
    Community::Wall* state = &community.wall;
    QMutexLocker lock(&community.mutex);
    knowAuthors(*state, item, list);
    QJsonArray out = madeOn(*state, item);
    for (const QJsonValue& c : list)
        if (!state->deletedComments.contains(idOf(c.toObject().value("id"))))
            out.append(c);
    list = out;
}

void layOverItem(const FixtureService& service, qint64 item, QJsonObject& obj)
{
    Community& community = Community::of(service);
    Community::Wall* state = &community.wall;
    QMutexLocker lock(&community.mutex);
    knowAuthors(*state, item, obj.value("clist").toArray());
    QJsonArray clist = madeOn(*state, item);
    int gone = 0;
    for (const QJsonValue& c : obj.value("clist").toArray()) {
        if (state->deletedComments.contains(idOf(c.toObject().value("id"))))
            ++gone;
        else
            clist.append(c);
    }
    // Taking what is left of the shipped list off the new length leaves the comments made through
    // the service. With 5 shipped, 1 of them deleted and 2 made, clist holds 6 and added is 6 - (5
    // - 1) = 2; a commenttimes of 40 becomes 41.
    const int added = clist.size() - (obj.value("clist").toArray().size() - gone);
    // With nothing to change the object keeps its fields as they are, and one without a clist does
    // not gain an empty one.
    if (added == 0 && gone == 0)
        return;
    obj.insert("clist", clist);
    // The count is shifted, not set to the list's length, so a commenttimes larger than the number
    // of comments carried keeps its difference. It stops at 0.
    obj.insert("commenttimes", qMax(0, obj.value("commenttimes").toInt() + added - gone));
}

} // namespace comments_demo

} // namespace fixture
