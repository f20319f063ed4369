#pragma once
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

// One banner of a carousel with its tap target.
class VBBanner {
public:
    virtual ~VBBanner() = default;

    QVariant ID; // reported with the banner click statistic
    QString title;
    QString path; // the picture
    QString info; // read only by the groups' banners
    QString clickurl; // a web address, or a decimal id as text
    qint64 createTime = 0; // whole seconds: the reply's milliseconds, truncated
    int bannertype = 0;    // 1 web page, 4 a page of the client
    int dataType = 0;      // "def1": which page of the client
    QString def2;
    int valib = 0;
    QVariant woID;

    // The id that "clickurl" names for a page of the client: a whole decimal
    // number (digits only) that fits in 64 bits; none for anything else, so
    // that an over-long id opens nothing rather than id 0.
    std::optional<qint64> clickID() const;

    static std::shared_ptr<VBBanner> objectFromDic(const QVariantMap& banner);
    static QList<std::shared_ptr<VBBanner>> entitiesFromJsonArray(const QVariantList& banners);

protected:
    void read(const QVariantMap& banner);
};
