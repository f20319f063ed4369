/*
 * Shows one of the member's own lists under a search bar, and lets a search take over the same
 * table. m_contentType picks the list and m_curSelectType says whether the rows are the list's or
 * a search's; refresh and next page both look at the latter to choose the request. doSearch
 * switches to the search, and emptying the bar by hand switches back. Both kinds of request end in
 * the base class's load(), with type 1 for a refresh and 2 for a next page.
 */
#include "accounts/social/MyFriendsOrFansVC.h"

#include "accounts/social/SearchFriendCell.h"
#include "core/session/VovePortal.h"
#include "core/shell/PromptManager.h"
#include "core/shell/ScreenRegistry.h"
#include "platform/foundation/Values.h"
#include "platform/interaction/Gestures.h"


using namespace platform;

MyFriendsOrFansVC::MyFriendsOrFansVC(QObject* parent) : VBMemberListVC(parent) {}

QString MyFriendsOrFansVC::listWord() const
{
    return m_contentType == 1 ? QStringLiteral("啵友") : QStringLiteral("粉丝");
}

void MyFriendsOrFansVC::viewDidLoad()
{
    VBMemberListVC::viewDidLoad();
    // Just the followed-members list gets the add button's pictures, matching
    // rightButtonTapAction, which ignores the tap on the fans list.
    if (m_contentType == 1) {
        if (Button* add = rightNaviButton()) {
            add->setImage(Image::named(QStringLiteral("btn_add")), ControlStateNormal);
            add->setImage(Image::named(QStringLiteral("btn_add_press")), ControlStateHighlighted);
        }
    }
    navigationItem()->setTitle(QStringLiteral("我的%1").arg(listWord()));

    const QRectF b = view()->bounds();
    // The table gives up its top 44 points to the search bar: bounds 568 high leave a table of
    // 524, starting 44 lower.
    buildList(QRectF(b.x(), b.y() + 44, b.width(), b.height() - 44), QStringLiteral("还没有%1哦~").arg(listWord()));
    tableView()->setAutoresizingMask(FlexibleWidth | FlexibleHeight);

    auto* strip = new View(QRectF(0, 64, 320, 44), view());
    strip->setBackgroundColor(Color::colorWithHex(0xF96B61, 0.9));
    m_searchBar = new SearchBar(QRectF(0, 64, view()->width(), 44), view());
    // A clear background lets the coloured strip behind the bar show through.
    m_searchBar->setBackgroundImage(Image::fromColor(Qt::transparent));
    m_searchBar->setPlaceholder(QStringLiteral("请输入啵啵名或关键字"));
    m_searchBar->setDelegate(this);

    // A touch anywhere puts the keyboard away.
    auto* tap = new TapGestureRecognizer(view(), [this](GestureRecognizer*) { closeKeyboard(); });
    // Without this the recognizer would take the touch away from the rows and the bar, and a tap
    // would do no more than close the keyboard.
    tap->setCancelsTouchesInView(false);

    m_curSelectType = 0;
    PromptManager::showLoadingPromptView();
    tableRefreshAction();
}

void MyFriendsOrFansVC::closeKeyboard()
{
    if (m_searchBar)
        m_searchBar->resignFirstResponder();
}

void MyFriendsOrFansVC::requestActionWithType(int type)
{
    QVariantMap params;
    // With no user signed in the request still goes out, just without these three values.
    if (auto user = VovePortal::share().user()) {
        setObject2(params, QStringLiteral("woId"), user->woid());
        setObject2(params, QStringLiteral("token"), user->token());
        setObject2(params, QStringLiteral("tId"), user->tId());
    }
    load(m_contentType == 1 ? QStringLiteral("share/myFriends") : QStringLiteral("share/myFollow"), params, type);
}

void MyFriendsOrFansVC::searchRequestActionWithType(int type)
{
    QVariantMap params;
    if (auto user = VovePortal::share().user()) {
        setObject2(params, QStringLiteral("woId"), user->woid());
        setObject2(params, QStringLiteral("token"), user->token());
        setObject2(params, QStringLiteral("tId"), user->tId());
    }
    // Unlike the user's values, keyName is sent in any case: "  ann " goes out as "ann", and a bar
    // that is gone gives an empty string.
    params.insert(QStringLiteral("keyName"), m_searchBar ? m_searchBar->text().trimmed() : QString());
    load(m_contentType == 1 ? QStringLiteral("share/myFriendsSearch") : QStringLiteral("share/myFollowsSearch"),
         params, type);
}

void MyFriendsOrFansVC::tableRefreshAction()
{
    closeKeyboard();
    if (m_curSelectType == 1)
        searchRequestActionWithType(1);
    else
        requestActionWithType(1);
}

void MyFriendsOrFansVC::tableNextPageLoadingAction()
{
    closeKeyboard();
    if (m_curSelectType == 1)
        searchRequestActionWithType(2);
    else
        requestActionWithType(2);
}

void MyFriendsOrFansVC::doSearch()
{
    // Set before the request, and kept afterwards, so that later refreshes and next pages stay
    // with the search.
    m_curSelectType = 1;
    PromptManager::showLoadingPromptView();
    searchRequestActionWithType(1);
}

void MyFriendsOrFansVC::rightButtonTapAction()
{
    if (m_contentType != 1)
        return;
    ViewController* add = ScreenRegistry::create(QStringLiteral("AddFreindsVC"));
    // The registry may have no such screen to give; the tap then does nothing.
    if (!add)
        return;
    // Once pushed, the page is the navigation controller's; with no controller to take it, it has
    // to be deleted here or it would leak.
    if (NavigationController* navi = navigationController())
        navi->pushViewController(add, true);
    else
        delete add;
}

TableViewCell* MyFriendsOrFansVC::cellForRowAtIndexPath(TableView* table, const IndexPath& p)
{
    static const QString kId = QStringLiteral("SearchFriendCell");
    auto* cell = qobject_cast<SearchFriendCell*>(table->dequeueReusableCellWithIdentifier(kId));
    if (!cell)
        cell = SearchFriendCell::create();
    if (p.row < array().size())
        cell->configWithEntity(*array().at(p.row));
    return cell;
}

void MyFriendsOrFansVC::scrollViewWillBeginDragging(ScrollView*)
{
    closeKeyboard();
}

void MyFriendsOrFansVC::searchBarTextDidChange(SearchBar*, const QString& text)
{
    if (!text.isEmpty() || m_clearingText)
        return;
    // The list comes back at once: the rows held are still the search's, and
    // a next page of the list must not be appended to them.
    m_curSelectType = 0;
    if (tableView())
        tableView()->refreshAnimated(false);
}

void MyFriendsOrFansVC::searchBarSearchButtonClicked(SearchBar*)
{
    closeKeyboard();
    doSearch();
}

void MyFriendsOrFansVC::searchBarCancelButtonClicked(SearchBar* bar)
{
    // Only the member's own edit returns to the list; this clearing does not.
    m_clearingText = true;
    // Emptying the bar can call searchBarTextDidChange before setText returns. The flag is up just
    // for that call, so an edit made later by the member is still acted on.
    bar->setText(QString());
    m_clearingText = false;
    closeKeyboard();
}
