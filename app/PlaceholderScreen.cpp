/*
 * Lays out a title, a picture and a status line, then starts one request from the constructor. The
 * status reads as connecting until that request finishes; its outcome then sets the final text
 * and, on success, the picture.
 */
#include "app/PlaceholderScreen.h"

#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QVBoxLayout>

namespace app {

PlaceholderScreen::PlaceholderScreen(const QString& baseUrl, QWidget* parent)
    : QWidget(parent), m_network(new QNetworkAccessManager(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 84, 20, 20);
    auto* title = new QLabel(QStringLiteral("啵啵窝"), this);
    QFont f = title->font();
    f.setPixelSize(28);
    title->setFont(f);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("color: #F96B61"));
    m_picture = new QLabel(this);
    m_picture->setFixedSize(200, 200);
    m_picture->setAlignment(Qt::AlignCenter);
    m_status = new QLabel(QStringLiteral("正在连接 %1").arg(baseUrl), this);
    m_status->setWordWrap(true);
    m_status->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    layout->addWidget(m_picture, 0, Qt::AlignHCenter);
    layout->addWidget(m_status);
    layout->addStretch();

    // The path brings its own leading slash, so baseUrl is expected without a trailing one.
    QNetworkReply* reply = m_network->get(QNetworkRequest(QUrl(baseUrl + QStringLiteral("/files/demo/pet1.jpg"))));
    // With this as the context object, the handler is dropped if the screen is destroyed before
    // the reply finishes.
    connect(reply, &QNetworkReply::finished, this, [this, reply, baseUrl] {
        reply->deleteLater();
        QPixmap pixmap;
        // Success needs both an error-free reply and bytes that decode as a picture; a text page
        // served without an error still counts as no connection.
        if (reply->error() == QNetworkReply::NoError && pixmap.loadFromData(reply->readAll())) {
            m_picture->setPixmap(pixmap.scaled(200, 200, Qt::KeepAspectRatio, Qt::SmoothTransformation));
            m_status->setText(QStringLiteral("已连接 %1").arg(baseUrl));
        } else {
            m_status->setText(QStringLiteral("无法连接 %1").arg(baseUrl));
        }
    });
}

QString PlaceholderScreen::statusText() const { return m_status->text(); }

} // namespace app
