#include "tools/fixture-service/demo/comments.h"

#include "tools/fixture-service/FixtureService.h"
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

struct Comment {
    qint64 author = 0;
    qint64 item = 0;
    QString name;
};

struct CommentsState {
    QMutex mutex;
    // Comments made through the service and the demo items' own, by id.
    QHash<qint64, Comment> comments;
    QSet<qint64> deleted;
    qint64 next = comments_demo::kFirstNewComment;
    bool demoLoaded = false;
    qint64 demoMember = 0;
    QString demoToken;
};

qint64 idOf(const QJsonValue& v)
{
    if (v.isString())
        return v.toString().toLongLong();
    return v.toVariant().toLongLong();
}

// The community's member sends its own token; test members "tok-<id>".
bool tokenBelongs(const CommentsState& s, qint64 member, const QString& token)
{
    if (member <= 0 || token.isEmpty())
        return false;
    if (member == s.demoMember)
        return token == s.demoToken;
    return token == QStringLiteral("tok-%1").arg(member);
}

// The named demo items' comments, read once (the state's lock held).
void loadDemoComments(CommentsState& s, const QString& base)
{
    if (s.demoLoaded)
        return;
    s.demoLoaded = true;
    using namespace wall_demo;
    for (qint64 item : {kPictureItem, kGifItem, kCloudVideoItem, kOutsideVideoItem, kManyCommentsItem, kBareItem}) {
        const QJsonArray clist = demoItem(base, item).value("clist").toArray();
        for (const QJsonValue& c : clist) {
            const QJsonObject o = c.toObject();
            s.comments.insert(idOf(o.value("id")), Comment{idOf(o.value("cwoid")), item, o.value("nickName").toString()});
        }
    }
}

Reply notLoggedIn() { return Reply::code(10, QStringLiteral("请先登录")); }

// The new comment as the item's comment list gives it.
QJsonObject newComment(const QString& base, qint64 id, qint64 author, qint64 item, const QString& content,
                       const Comment* target)
{
    QJsonObject o{{"id", id},
                  {"cwoid", author},
                  {"picid", item},
                  {"content", content},
                  {"nickName", QStringLiteral("啵友%1").arg(author)},
                  {"woIconUrl", QStringLiteral("%1/files/demo/head%2.png").arg(base).arg(1 + author % 6)},
                  {"createtime", QDateTime::currentMSecsSinceEpoch()},
                  {"pcmid", target ? 1 : 0}};
    if (target) {
        o.insert("oriWoId", target->author);
        o.insert("oriNickName", target->name);
    }
    return o;
}

} // namespace

void installCommentsDemo(FixtureService& service)
{
    auto state = std::make_shared<CommentsState>();
    QFile info(service.fixtureRoot() + QStringLiteral("/service/pobo/info.json"));
    if (info.open(QIODevice::ReadOnly)) {
        const QJsonObject member = QJsonDocument::fromJson(info.readAll()).object().value("info").toObject();
        state->demoMember = member.value("id").toVariant().toLongLong();
        state->demoToken = member.value("token").toString();
    }
    FixtureService* svc = &service;

    service.setHandler(QStringLiteral("share/comment"), [state, svc](const DecodedRequest& r) {
        const QJsonObject b = r.business;
        const qint64 member = idOf(b.value("cWoId"));
        if (!tokenBelongs(*state, member, b.value("token").toString()))
            return notLoggedIn();
        const qint64 item = idOf(b.value("picId"));
        if (!wall_demo::knownItem(svc->baseUrl(), item))
            return Reply::code(1, QStringLiteral("内容不存在"));
        const QString content = b.value("content").toString();
        if (content.trimmed().isEmpty())
            return Reply::code(3, QStringLiteral("评论内容不能为空"));
        QMutexLocker lock(&state->mutex);
        const qint64 id = state->next++;
        state->comments.insert(id, Comment{member, item, QStringLiteral("啵友%1").arg(member)});
        return Reply::code(0, QString(), {{"obj", newComment(svc->baseUrl(), id, member, item, content, nullptr)}});
    });

    service.setHandler(QStringLiteral("share/commentReply"), [state, svc](const DecodedRequest& r) {
        const QJsonObject b = r.business;
        const qint64 member = idOf(b.value("woId"));
        if (!tokenBelongs(*state, member, b.value("token").toString()))
            return notLoggedIn();
        const QString content = b.value("content").toString();
        if (content.trimmed().isEmpty())
            return Reply::code(3, QStringLiteral("评论内容不能为空"));
        const qint64 target = idOf(b.value("cmId"));
        QMutexLocker lock(&state->mutex);
        loadDemoComments(*state, svc->baseUrl());
        const auto it = state->comments.constFind(target);
        if (it == state->comments.cend() || state->deleted.contains(target))
            return Reply::code(1, QStringLiteral("评论不存在"));
        const Comment replied = *it;
        const qint64 id = state->next++;
        state->comments.insert(id, Comment{member, replied.item, QStringLiteral("啵友%1").arg(member)});
        return Reply::code(0, QString(),
                           {{"obj", newComment(svc->baseUrl(), id, member, replied.item, content, &replied)}});
    });

    service.setHandler(QStringLiteral("share/delComment"), [state, svc](const DecodedRequest& r) {
        const QJsonObject b = r.business;
        const qint64 member = idOf(b.value("woId"));
        if (!tokenBelongs(*state, member, b.value("token").toString()))
            return notLoggedIn();
        const qint64 id = idOf(b.value("cmId"));
        QMutexLocker lock(&state->mutex);
        loadDemoComments(*state, svc->baseUrl());
        const auto it = state->comments.constFind(id);
        if (it == state->comments.cend() || state->deleted.contains(id))
            return Reply::code(1, QStringLiteral("评论不存在"));
        // Only the comment's own author deletes it.
        if (it->author != member)
            return Reply::code(11, QStringLiteral("不能删除别人的评论"));
        state->deleted.insert(id);
        return Reply::code(0);
    });
}

} // namespace fixture
