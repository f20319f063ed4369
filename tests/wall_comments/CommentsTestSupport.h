#pragma once
// The item detail page's comment flow on a window against the fixture
// service: the detail page's fixture plus typing and sending in the input bar.
#include "core/shell/ShellOverlay.h"
#include "core/shell/VBPoboTipsViews.h"
#include "platform/interaction/Keyboard.h"
#include "platform/ui/TextInput.h"
#include "tests/wall_detail/DetailTestSupport.h"
#include "tools/fixture-service/demo/comments.h"

namespace wall_comments_test {

class CommentsTest : public wall_detail_test::DetailTest {
protected:
    void TearDown() override
    {
        platform::endEditing(m_window.get());
        for (platform::View* v : ShellOverlay::appWindowSubviews())
            if (qobject_cast<VBPoboOperateTipsView*>(v))
                ShellOverlay::removeAndRelease(v);
        DetailTest::TearDown();
    }

    // Opens the bar from the head row's comment button, types and sends.
    void send(ContentDetailVC* page, const QString& text)
    {
        page->cellComment(head(page));
        page->inputTextView()->setText(text);
        page->commentSend();
    }
    // Comment row n scrolled into view and configured.
    CommentCell* commentRow(ContentDetailVC* page, int n)
    {
        const platform::IndexPath path{0, n + 1};
        page->detailTable()->scrollToRowAtIndexPath(path, platform::TableViewScrollPosition::Middle, false);
        settle(page);
        return qobject_cast<CommentCell*>(page->detailTable()->cellForRowAtIndexPath(path));
    }
    // Taps comment row n (0 = the first comment).
    void tapComment(ContentDetailVC* page, int n)
    {
        page->didSelectRowAtIndexPath(page->detailTable(), platform::IndexPath{0, n + 1});
    }
    // The two-button tip now on the window (null when none).
    VBPoboOperateTipsView* openTip() const
    {
        VBPoboOperateTipsView* last = nullptr;
        for (platform::View* v : ShellOverlay::appWindowSubviews())
            if (auto* tip = qobject_cast<VBPoboOperateTipsView*>(v); tip && !tip->isHidden())
                last = tip;
        return last;
    }
    int count(const QString& path) { return service().requestCount(path); }
    QJsonObject lastSent(const QString& path)
    {
        const auto all = service().requests(path);
        return all.isEmpty() ? QJsonObject() : all.last().business;
    }
    bool sent(const QString& path, int n)
    {
        return testing_support::waitFor([&] { return count(path) >= n; });
    }
};

} // namespace wall_comments_test
