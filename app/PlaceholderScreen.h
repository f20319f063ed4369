#pragma once
#include <QWidget>

class QLabel;
class QNetworkAccessManager;

namespace app {

// Stands in for the shell until it lands: shows the service address and a
// demo picture fetched from the service.
class PlaceholderScreen : public QWidget {
    Q_OBJECT
public:
    explicit PlaceholderScreen(const QString& baseUrl, QWidget* parent = nullptr);
    QString statusText() const;

private:
    QLabel* m_status;
    QLabel* m_picture;
    QNetworkAccessManager* m_network;
};

} // namespace app
