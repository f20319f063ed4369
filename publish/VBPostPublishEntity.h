#pragma once
#include "publish/VBPublishBaseEntity.h"

// A group post or a help question.
class VBPostPublishEntity : public VBPublishBaseEntity {
public:
    QString title() const { return m_title; }
    void setTitle(const QString& v) { m_title = v; }
    // The group, or the expert group of a help question.
    QVariant groupID() const { return m_groupID; }
    void setGroupID(const QVariant& v) { m_groupID = v; }
    QVariant tagID() const { return m_tagID; }
    void setTagID(const QVariant& v) { m_tagID = v; }
    // The writing member.
    QVariant createrID() const { return m_createrID; }
    void setCreaterID(const QVariant& v) { m_createrID = v; }
    // The text used when the post is shared.
    QString shareContent() const { return m_shareContent; }
    void setShareContent(const QString& v) { m_shareContent = v; }
    bool copiedToWall() const { return m_copiedToWall; }
    void setCopiedToWall(bool v) { m_copiedToWall = v; }

private:
    QString m_title;
    QVariant m_groupID;
    QVariant m_tagID;
    QVariant m_createrID;
    QString m_shareContent;
    bool m_copiedToWall = false;
};
