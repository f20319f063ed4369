#pragma once
#include "publish/VBPublishBaseEntity.h"

// A time-machine record.
class VBRecordPublishEntity : public VBPublishBaseEntity {
public:
    QString title() const { return m_title; }
    void setTitle(const QString& v) { m_title = v; }
    // 1 disease, 2 medicine, 3 vaccine, 4 memorial day.
    QVariant ecode() const { return m_ecode; }
    void setEcode(const QVariant& v) { m_ecode = v; }
    // The record category, -1 when none was chosen.
    QVariant cateId() const { return m_cateId; }
    void setCateId(const QVariant& v) { m_cateId = v; }
    // The record's date in milliseconds since 1970.
    double realtime() const { return m_realtime; }
    void setRealtime(double v) { m_realtime = v; }

private:
    QString m_title;
    QVariant m_ecode;
    QVariant m_cateId;
    double m_realtime = 0;
};
