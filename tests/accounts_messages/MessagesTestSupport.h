/*
 * Builds message lists for the fixture service and opens the message centre on them. A test may
 * queue a messagesReply first; open() then logs in and pushes the page on the chosen type, and
 * loaded() waits for its request to finish before rows are read through table() or idAt(). The
 * unread counters live in the DataCenter singleton and outlast a page, so TearDown sets them to
 * zero to keep one test's counts out of the next.
 */
#pragma once
// The message centre pushed on a stack in a shown window, with the demo
// community's message store on the fixture service.
#include "accounts/messages/MessageController.h"
#include "accounts/messages/MessageRows.h"
#include "tests/accounts_social/SocialTestSupport.h"

#include <QJsonArray>

// A "message/messageList" reply with the counters and `count` messages of a
// kind numbered from `first`.
inline fixture::Reply messagesReply(int kind, int first, int count, int normal = 0, int comment = 0, int system = 0)
{
    // With first 5 and count 2, the ids are 50005 and 50006 and the picture ids 705 and 706, while
    // the sender ids start at 1001 whatever first is. Replies for successive pages therefore need
    // ranges of first that do not overlap.
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{{"id", 50000 + first + i},
                                {"content", kind == 0 ? QStringLiteral("通知%1").arg(first + i) : QStringLiteral("闻了你")},
                                {"createTime", 1717000000000LL},
                                {"mName", QStringLiteral("发送者%1").arg(first + i)},
                                {"mWoId", 1001 + i},
                                {"msgType", kind},
                                {"normalMsgType", 3},
                                {"picId", 700 + first + i}});
    return fixture::Reply::code(0, QString(),
                                QJsonObject{{"unreadNmlMsgNum", normal},
                                            {"unreadCmtMsgNum", comment},
                                            {"unreadSysMsgNum", system},
                                            {"messageList", list}});
}

class MessageCentreTest : public SocialPageTest {
protected:
    void TearDown() override
    {
        DataCenter::singleton().setUnreadNormalMsgNum(0);
        DataCenter::singleton().setUnreadCommentMsgNum(0);
        DataCenter::singleton().setUnreadSystemMsgNum(0);
        SocialPageTest::TearDown();
    }
    MessageController* open(int firstPage = 1, qreal height = 568)
    {
        logIn();
        auto* page = new MessageController;
        page->setMessageType_FirstPage(firstPage);
        return push(page, height);
    }
    bool loaded(MessageController* page)
    {
        // True as soon as no request is held, which is also the case if none was started, so tests
        // should check the rows as well.
        return testing_support::waitFor([&] { return !page->messageRequest(); });
    }
    platform::TableView* table(MessageController* page) { return page->tableView()->tableView(); }
    qint64 idAt(MessageController* page, int row)
    {
        const auto& r = page->messageArray().at(row);
        // get_if tests for a message without throwing; any other row must be a notice, or std::get
        // throws.
        if (const auto* m = std::get_if<std::shared_ptr<LRMessage>>(&r))
            return (*m)->id;
        return std::get<std::shared_ptr<LRSystem>>(r)->id;
    }
};
