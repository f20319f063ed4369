#pragma once
#include <QByteArray>
#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QLabel;
class QPushButton;

namespace platform::vendors {

// Where a web-page message goes.
enum class WeChatScene { Chat = 0, Timeline = 1 };

struct WeChatWebPageMessage {
    QString title;
    QString description;
    QByteArray thumbnailJpeg; // under 32 KB
    QString pageUrl;
};

struct WeChatSendResponse {
    int errCode = 0; // 0 sent; kWeChatUserCancelled when the member said no
    QString errStr;
    int scene = 0;
};

constexpr int kWeChatUserCancelled = -2;
constexpr int kWeChatSendFailed = -3;
constexpr int kWeChatMaxThumbnailBytes = 32 * 1024;

class WeChatDelegate {
public:
    virtual ~WeChatDelegate() = default;
    virtual void onSendResponse(const WeChatSendResponse& response) = 0;
};

// The small confirmation WeChat shows before it shares: the message and two
// buttons. Not modal, so that tests and the application keep running.
class WeChatShareDialog : public QDialog {
    Q_OBJECT
public:
    WeChatShareDialog(const WeChatWebPageMessage& message, WeChatScene scene, QWidget* parent = nullptr);
    QPushButton* confirmButton() const { return m_confirm; }
    QPushButton* cancelButton() const { return m_cancel; }
    QString titleText() const;

private:
    QLabel* m_title;
    QPushButton* m_confirm;
    QPushButton* m_cancel;
};

// Stand-in of the WeChat client library: registration, the installed check,
// sending a web-page message to a chat or the timeline, and the response
// handed back as a URL through the application's open-URL path.
class WeChatClient : public QObject {
    Q_OBJECT
public:
    static WeChatClient* instance();

    bool registerApp(const QString& appId);
    QString appId() const { return m_appId; }
    bool isRegistered() const { return !m_appId.isEmpty(); }

    // The desktop has no WeChat; a deployment (or a test) may say otherwise.
    bool isInstalled() const { return m_installed; }
    void setInstalled(bool installed) { m_installed = installed; }

    // Sends a message. False (nothing shown) when not registered, not
    // installed, the scene is unknown, a share is already waiting, the page
    // address is empty or the thumbnail is too large. Otherwise the
    // confirmation shows; the member's answer comes back as a URL.
    bool sendWebPage(const WeChatWebPageMessage& message, WeChatScene scene);
    bool sendWebPage(const WeChatWebPageMessage& message, int scene);
    // The confirmation now showing, if any.
    WeChatShareDialog* pendingDialog() const { return m_dialog; }

    // The hand-back: a URL with the scheme of the registered application id,
    // the host "wechat" and the word of the share in progress. True when it
    // was the answer to the share this client started, taken once.
    bool handleOpenURL(const QUrl& url, WeChatDelegate* delegate);

private:
    WeChatClient() = default;
    QString m_appId;
    bool m_installed = false;
    QPointer<WeChatShareDialog> m_dialog;
    int m_pendingScene = 0;
    QString m_transaction; // the share waiting for its answer; empty when none
    void answer(int errCode);
};

} // namespace platform::vendors
