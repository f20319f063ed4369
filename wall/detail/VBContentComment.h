#pragma once
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

// One comment or reply on a wall item. Numbers are kept as the reply gives
// them; a missing key leaves the field empty.
class VBContentComment {
public:
    virtual ~VBContentComment() = default;

    QString content; // with emoji tokens
    QVariant createtime; // milliseconds since 1970
    QVariant cwoid;      // the commenting member
    QVariant cid;        // "id", sent back as "cmId"
    QString lang;
    QString nickName;
    QString oriNickName; // the member replied to
    QString oriWoIconUrl;
    QVariant oriWoId;
    QString ownNickName;
    QString ownWoIconUrl;
    QVariant pcmid; // non-zero for a reply
    QVariant picid;
    QVariant type;
    QString woIconUrl;
    QVariant woid;

    // A reply answers another comment; 0 or no "pcmid" is a comment on the item.
    bool isReply() const;

    static std::shared_ptr<VBContentComment> objectFromDic(const QVariantMap& comment);
    // The item's "clist", in order.
    static QList<std::shared_ptr<VBContentComment>> arrayFromDictionary(const QVariantMap& item);

protected:
    void read(const QVariantMap& comment);
};

// A comment of the pet TV's full comment list.
class VBTvComment : public VBContentComment {
public:
    static std::shared_ptr<VBTvComment> objectFromDic(const QVariantMap& comment);
    // "data" → "items" of a "pic/commentList" reply, in order.
    static QList<std::shared_ptr<VBTvComment>> arrayFromDictionary(const QVariantMap& reply);
};
