/*
 * Builds a page from its layout, finishes it in code and wires its buttons. loadView makes the
 * view tree first; viewDidLoad then looks up the children by name and keeps them in QPointers,
 * which read as null when a child is missing or has been destroyed. The back button and the later
 * button both end in exit(), which pops the page, while update() hands the address from the
 * settings to the application.
 */
#include "app/KnowledgeViewController.h"

#include <QUrl>

#include "core/shell/BNNibView.h"
#include "platform/foundation/Settings.h"
#include "platform/interaction/Layout.h"
#include "platform/screens/Application.h"
#include "platform/ui/Bars.h"

using namespace platform;

KnowledgeViewController::KnowledgeViewController(QObject* parent) : OtherBaseViewController(parent) {}

void KnowledgeViewController::loadView()
{
    // Both classes are registered before applyNibLayout runs, so that the layout can make them by
    // name. The check leaves an earlier registration in place.
    if (!Layout::isRegistered(QStringLiteral("platform::ScrollView")))
        Layout::registerClass<ScrollView>(QStringLiteral("platform::ScrollView"));
    if (!Layout::isRegistered(QStringLiteral("platform::TextView")))
        Layout::registerClass<TextView>(QStringLiteral("platform::TextView"));
    auto* root = new View(QRectF(0, 0, 320, 568));
    applyNibLayout(QStringLiteral("KnowledgeViewController"), root);
    setView(root);
}

void KnowledgeViewController::viewDidLoad()
{
    OtherBaseViewController::viewDidLoad();
    View* v = view();
    m_baseScrollView = v->findChild<ScrollView*>(QStringLiteral("baseScrollView"));
    m_titleLabel = v->findChild<Label*>(QStringLiteral("titleLabel"));
    m_contentTextView = v->findChild<TextView*>(QStringLiteral("contentTextView"));

    navigationItem()->setTitle(QStringLiteral("更新"));
    // One point taller than the view, so there is always something to scroll: a view 568 high gets
    // content 569 high.
    if (m_baseScrollView)
        m_baseScrollView->setContentSize(QSizeF(v->width(), v->height() + 1));
    if (m_titleLabel)
        m_titleLabel->setTextColor(colorWithHex(0xC76569).qcolor());
    if (m_contentTextView) {
        // The layout keeps the text as a plain property of the view.
        const QVariant text = m_contentTextView->property("text");
        // Copied only while the view has no text of its own, so a text that is already set is not
        // overwritten.
        if (text.isValid() && m_contentTextView->text().isEmpty())
            m_contentTextView->setText(text.toString());
        m_contentTextView->setTextColor(colorWithHex(0xFF7A81).qcolor());
        m_contentTextView->setCornerRadius(14);
        m_contentTextView->setEditable(false);
    }

    auto* back = new Button(ButtonType::Custom);
    back->setFrame(QRectF(0, 0, 44, 44));
    back->setImage(Image::named(QStringLiteral("navigationBack.png")), ControlStateNormal);
    back->addTarget(this, [this](Control*) { this->back(); }, ControlEventTouchUpInside);
    navigationItem()->setLeftBarButtonItem(new BarButtonItem(back, navigationItem()));
    m_backButton = back;

    // Either button may be absent from the layout; its action is then simply not wired.
    if (auto* update = v->findChild<Button*>(QStringLiteral("updateButton")))
        update->addTarget(this, [this](Control*) { this->update(); }, ControlEventTouchUpInside);
    if (auto* later = v->findChild<Button*>(QStringLiteral("noUpdateButton")))
        later->addTarget(this, [this](Control*) { noUpdate(); }, ControlEventTouchUpInside);
}

void KnowledgeViewController::update()
{
    const QUrl url(Settings::instance().outside(QStringLiteral("appStoreUrl")));
    // An empty address makes an invalid QUrl, so nothing opens without a setting, nor without an
    // application object.
    if (auto* app = Application::sharedApplication(); app && url.isValid())
        app->openURL(url);
}

void KnowledgeViewController::exit()
{
    // Outside a navigation stack there is nothing to pop, and the page stays.
    if (NavigationController* navi = navigationController())
        navi->popViewController(true);
}
