/*
 * Shows one store's description as a single wrapped label in a scroll view. The label is filled
 * and measured once, in viewDidLoad, so the text has to be set before the view loads.
 */
#include "nearby/services/SDescriptionVC.h"

#include "nearby/services/StorePages.h"
#include "platform/screens/ScrollView.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

using namespace platform;

SDescriptionVC::SDescriptionVC(QObject* parent) : OtherBaseViewController(parent) {}

void SDescriptionVC::viewDidLoad()
{
    OtherBaseViewController::viewDidLoad();
    View* root = view();
    const QRectF full = root->bounds();
    m_backButton = store_pages::addBackButton(this, [this] { goBack(); });
    navigationItem()->setTitle(QStringLiteral("服务介绍"));

    store_pages::addBackdrop(root, full);

    m_scrollView = new platform::ScrollView(full);
    m_scrollView->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    m_scrollView->setContentInsetTop(64);
    root->addSubview(m_scrollView);

    m_textLabel = new Label;
    m_textLabel->setFrame(QRectF(20, 20, 280, 0));
    m_textLabel->setFont(Font::helveticaLight(14));
    m_textLabel->setTextColor(Color::darkGrayColor());
    m_textLabel->setBackgroundColor(Qt::transparent);
    m_textLabel->setNumberOfLines(0);
    m_textLabel->setText(m_description);
    // With 0 lines the label has no line limit, so it keeps its 280-point width and grows
    // downwards. The content size below reads the resulting bottom edge, so the text must be set
    // and fitted first.
    m_textLabel->sizeToFit();
    m_scrollView->addSubview(m_textLabel);
    m_scrollView->setContentSize(QSizeF(full.width(), m_textLabel->frame().bottom() + 10));
    // Cancels the 64-point top inset, so the page opens with the text's start below the bar.
    m_scrollView->setContentOffset(QPointF(0, -64));
}

void SDescriptionVC::goBack()
{
    store_pages::pop(this, true);
}
