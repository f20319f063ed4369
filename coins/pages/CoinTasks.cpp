/*
 * Turns a coin detail into the rows and rule texts the coin pages show. Two fixed tables, one of
 * tasks and one of rule lines, are both read at row - 1, and a detail's own item replaces the
 * default numbers when its amount is not 0. The functions keep no state of their own and accept a
 * null detail.
 */
#include "coins/pages/CoinTasks.h"

#include "core/session/DataCenter.h"

namespace coin_tasks {

namespace {

using Item = VBHisCoinDetail::Item;

// The position here is the row number less one, and kRuleLines has to keep the same order or a
// task would show another's rule. The last two numbers are the default amount and cap: row 3 gives
// 10 coins at a time, up to 50 a day.
const Task kTasks[kCount] = {
    {u"每日登录", u"每日登录奖励", Item::Login, 5, 5},
    {u"在线时长5分钟", u"在线5分钟奖励", Item::Online, 5, 5},
    {u"纪念日及病历", u"记录纪念日及病历奖励", Item::BljnrPublish, 10, 50},
    {u"发布图片", u"发布图片奖励", Item::PicPublish, 5, 30},
    {u"发布帖子", u"发布帖子奖励", Item::PostPublish, 5, 30},
    {u"评论他人图片", u"评论奖励", Item::PicComment, 3, 15},
    {u"表扬他人图片", u"表扬奖励", Item::PicPraise, 1, 10},
    {u"转发他人内容", u"转发奖励", Item::PicShare, 3, 30},
    {u"回复他人帖子", u"回复帖子奖励", Item::PostComment, 3, 15},
    {u"关注新啵友", u"关注奖励", Item::FollowUser, 1, 10},
    {u"加入新群组", u"加入群组奖励", Item::GroupJoin, 1, 5},
};

// Each rule's lines; "%1" the amount, "%2" the cap.
const char16_t* const kRuleLines[kCount][2] = {
    {u"登录用户每天打开一下客户端就能自动获取%1个啵啵币", nullptr},
    {u"1、登录用户每天在啵啵窝的时长达到5分钟就能自动获取%1个啵啵币", u"2、计算在线时长不按累计时长，是每一次的时长哦"},
    {u"1、每成功发布一条纪念日、疫苗、疾病、用药记录就能获得%1个啵啵币", u"2、该类奖励每天的上限为%2啵啵币"},
    {u"1、每成功发布一个图片或视频都会获得%1个啵啵币", u"2、该类奖励每天的上限为%2啵啵币"},
    {u"1、每成功发布一个帖子都会获得%1个啵啵币", u"2、该类奖励每天的上限为%2啵啵币"},
    {u"1、每成功评论其它啵啵图片或者视频就能获得%1个啵啵币", u"2、该类奖励每天上限为%2啵啵币"},
    {u"1、给其他啵啵发布的图片或者视频点击一次萌或帅或喜欢任一个就能获得%1啵啵币", u"2、改类奖励每天上限为%2啵啵币"},
    {u"1、将其他啵啵发布的图片、视频或帖子转发到新浪、QQ空间、腾讯微博、微信任意一个就能获得%1啵啵币",
     u"2、该类奖励每天的上限为%2啵啵币"},
    {u"1、每成功回复其他啵啵发布的帖子就会获得%1个啵啵币", u"2、该类奖励每天的上限为%2啵啵币"},
    {u"1、每成功关注其他啵啵就能获得%1啵啵币", u"2、该类奖励每天的上限为%2啵啵币"},
    {u"1、每成功加入新的群组就会获得%1个啵啵币", u"2、该类奖励每天的上限为%2啵啵币"},
};

std::shared_ptr<VBCoinDetailItem> itemIn(int row, const VBHisCoinDetail* detail)
{
    const Task* t = task(row);
    return t && detail ? detail->item(t->item) : nullptr;
}

} // namespace

// The one range check for kTasks: rows 0 and 12 give null, row 11 gives the last entry.
const Task* task(int row) { return row >= 1 && row <= kCount ? &kTasks[row - 1] : nullptr; }

Row rowFrom(int row, const VBHisCoinDetail* detail)
{
    Row out;
    const Task* t = task(row);
    if (!t)
        return out;
    out.title = QString::fromUtf16(t->title);
    out.kind = VBHisCoinDetail::itemServiceKey(t->item);
    auto item = itemIn(row, detail);
    // An amount of 0 discards the whole item, its score included. An item with amount 0 and score
    // 4 yields the defaults and a score of 0.
    if (item && item->once != 0) {
        out.once = item->once;
        out.limit = item->limit;
        out.score = item->score();
    } else {
        out.once = t->defaultOnce;
        out.limit = t->defaultLimit;
    }
    return out;
}

QList<Row> rowsFrom(const VBHisCoinDetail* detail)
{
    QList<Row> rows;
    for (int row = 1; row <= kCount; ++row)
        rows << rowFrom(row, detail);
    return rows;
}

// The amount is not tested here, so an item with an amount of 0 still reports its own score,
// unlike in rowFrom.
int scoreIn(int row, const VBHisCoinDetail* detail)
{
    auto item = itemIn(row, detail);
    return item ? item->score() : 0;
}

QString ruleText(int row, int once, int limit)
{
    if (row < 1 || row > kCount)
        return QString();
    const QString indent(8, QLatin1Char(' '));
    const auto* lines = kRuleLines[row - 1];
    // The first line takes only the amount and the second only the cap. Row 2's second line has no
    // marker, and replace leaves it unchanged, where arg would print a warning. Row 1 has no
    // second line at all.
    QString text = indent + QString::fromUtf16(lines[0]).replace(QStringLiteral("%1"), QString::number(once));
    if (lines[1])
        text += QLatin1Char('\n') + indent +
                QString::fromUtf16(lines[1]).replace(QStringLiteral("%2"), QString::number(limit));
    return text;
}

QString ruleWebAddress() { return DataCenter::singleton().baseUrlString() + QStringLiteral("/wap/uscoredesc.html"); }

} // namespace coin_tasks
