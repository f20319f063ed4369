/*
 * Plays the WeChat side of a share inside the application: a dialog asks the user, and the choice
 * comes back as a URL under the application's own scheme. sendWebPage opens the dialog and notes
 * the scene and a random transaction word, answer packs both with the result into the URL, and
 * handleOpenURL checks such a URL and informs the delegate. One share can be open at a time, and
 * registerApp has to come first.
 */
#include "platform/vendors/WeChat.h"

#include "platform/vendors/OutsideConfig.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRandomGenerator>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace platform::vendors {

WeChatShareDialog::WeChatShareDialog(const WeChatWebPageMessage& message, WeChatScene scene, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(scene == WeChatScene::Timeline ? QStringLiteral("分享到朋友圈") : QStringLiteral("发送给朋友"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* thumb = new QLabel(this);
    const QImage picture = QImage::fromData(message.thumbnailJpeg, "JPEG");
    // Data that is no readable JPEG gives a null image, and the label stays empty. Otherwise the
    // picture fits into 60 by 60: 120 by 60 becomes 60 by 30.
    if (!picture.isNull())
        thumb->setPixmap(QPixmap::fromImage(picture.scaled(60, 60, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    row->addWidget(thumb);
    auto* texts = new QVBoxLayout;
    m_title = new QLabel(message.title, this);
    m_title->setWordWrap(true);
    texts->addWidget(m_title);
    if (!message.description.isEmpty()) {
        auto* description = new QLabel(message.description, this);
        description->setWordWrap(true);
        texts->addWidget(description);
    }
    row->addLayout(texts, 1);
    layout->addLayout(row);
    auto* buttons = new QHBoxLayout;
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    m_confirm = new QPushButton(QStringLiteral("发送"), this);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_confirm);
    layout->addLayout(buttons);
    connect(m_confirm, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString WeChatShareDialog::titleText() const { return m_title->text(); }

WeChatClient* WeChatClient::instance()
{
    // Created on first use and not deleted, so no destructor runs while the program is shutting
    // down.
    static WeChatClient* client = new WeChatClient;
    return client;
}

bool WeChatClient::registerApp(const QString& appId)
{
    if (appId.isEmpty())
        return false;
    m_appId = appId;
    return true;
}

bool WeChatClient::sendWebPage(const WeChatWebPageMessage& message, int scene)
{
    // Checked before the cast, so 2 or -1 is refused and does not become a scene without a name.
    if (scene != 0 && scene != 1)
        return false;
    return sendWebPage(message, WeChatScene(scene));
}

bool WeChatClient::sendWebPage(const WeChatWebPageMessage& message, WeChatScene scene)
{
    // A thumbnail of exactly the limit is refused too. Nothing is changed before this test, so a
    // refused call leaves an open share intact.
    if (!isRegistered() || !m_installed || m_dialog || message.pageUrl.isEmpty()
        || message.thumbnailJpeg.size() >= kWeChatMaxThumbnailBytes)
        return false;
    m_pendingScene = int(scene);
    // Only the answer to this share, carrying this word, is taken back.
    m_transaction = QString::number(QRandomGenerator::system()->generate64(), 16);
    auto* dialog = new WeChatShareDialog(message, scene);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_dialog = dialog;
    connect(dialog, &QDialog::finished, this, [this](int result) {
        answer(result == QDialog::Accepted ? 0 : kWeChatUserCancelled);
    });
    // Returns at once, so true means that the dialog is shown, not that the user agreed.
    dialog->open();
    return true;
}

void WeChatClient::answer(int errCode)
{
    // Cleared before the URL goes out, so a new share begun in response is not refused.
    m_dialog = nullptr;
    QUrl url;
    url.setScheme(m_appId);
    url.setHost(QStringLiteral("wechat"));
    url.setPath(QStringLiteral("/sendresp"));
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("errCode"), QString::number(errCode));
    q.addQueryItem(QStringLiteral("scene"), QString::number(m_pendingScene));
    q.addQueryItem(QStringLiteral("transaction"), m_transaction);
    url.setQuery(q);
    openApplicationUrl(url);
}

bool WeChatClient::handleOpenURL(const QUrl& url, WeChatDelegate* delegate)
{
    // QUrl keeps schemes in lower case, so an id "wxAB" arrives as "wxab" and must be lowered to
    // match.
    if (!isRegistered() || url.scheme() != m_appId.toLower() || url.host() != QLatin1String("wechat")
        || url.path() != QLatin1String("/sendresp"))
        return false;
    const QUrlQuery q(url);
    bool ok = false;
    WeChatSendResponse response;
    response.errCode = q.queryItemValue(QStringLiteral("errCode")).toInt(&ok);
    if (!ok)
        return false;
    // Any local program can hand an address back: only the answer to the
    // share this client started, and only once.
    if (m_transaction.isEmpty() || q.queryItemValue(QStringLiteral("transaction")) != m_transaction)
        return false;
    // Spent before the delegate is called: a repeated URL fails the test above, and a new share
    // started by the delegate keeps its own word.
    m_transaction.clear();
    response.scene = q.queryItemValue(QStringLiteral("scene")).toInt();
    if (response.errCode == kWeChatUserCancelled)
        response.errStr = QStringLiteral("用户点击取消并返回");
    if (delegate)
        delegate->onSendResponse(response);
    return true;
}

} // namespace platform::vendors
