#pragma once
#include "platform/ui/Image.h"
#include "publish/VBShareBoundRecord.h"
#include "publish/VBUserSelectedSharePaths.h"

#include <QString>
#include <QUrl>
#include <QVariant>
#include <memory>

// What a composer hands to the publish queue: one photo or one video with its
// text, what the service is to be told it is, and where it is shared
// afterwards. The queue reads an entity and never changes it. Ids are the
// service's ids as they came (numbers or texts); an unset id is a null value.
class VBPublishBaseEntity {
public:
    virtual ~VBPublishBaseEntity() = default;

    // 1 photo (or no picture at all), 2 video.
    int type() const { return m_type; }
    void setType(int v) { m_type = v; }
    QUrl movieURL() const { return m_movieURL; }
    void setMovieURL(const QUrl& v) { m_movieURL = v; }
    // A photo item's picture, a video item's first frame.
    platform::Image thumbnail() const { return m_thumbnail; }
    void setThumbnail(const platform::Image& v) { m_thumbnail = v; }
    QString text() const { return m_text; }
    void setText(const QString& v) { m_text = v; }
    std::shared_ptr<VBShareBoundRecord> boundRecord() const { return m_boundRecord; }
    void setBoundRecord(std::shared_ptr<VBShareBoundRecord> v) { m_boundRecord = std::move(v); }
    std::shared_ptr<VBUserSelectedSharePaths> selectedSharePaths() const { return m_selectedSharePaths; }
    void setSelectedSharePaths(std::shared_ptr<VBUserSelectedSharePaths> v) { m_selectedSharePaths = std::move(v); }

private:
    int m_type = 1;
    QUrl m_movieURL;
    platform::Image m_thumbnail;
    QString m_text;
    std::shared_ptr<VBShareBoundRecord> m_boundRecord;
    std::shared_ptr<VBUserSelectedSharePaths> m_selectedSharePaths;
};

using PublishEntityPtr = std::shared_ptr<VBPublishBaseEntity>;
