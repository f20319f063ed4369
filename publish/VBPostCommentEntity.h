#pragma once
#include "publish/VBPublishBaseEntity.h"

// A reply to a post (postID) or to one of its floors (commentID).
class VBPostCommentEntity : public VBPublishBaseEntity {
public:
    QVariant postID() const { return m_postID; }
    void setPostID(const QVariant& v) { m_postID = v; }
    QVariant commentID() const { return m_commentID; }
    void setCommentID(const QVariant& v) { m_commentID = v; }
    // The member whose post or floor is answered.
    QVariant createrID() const { return m_createrID; }
    void setCreaterID(const QVariant& v) { m_createrID = v; }
    bool copiedToWall() const { return m_copiedToWall; }
    void setCopiedToWall(bool v) { m_copiedToWall = v; }

private:
    QVariant m_postID;
    QVariant m_commentID;
    QVariant m_createrID;
    bool m_copiedToWall = false;
};
