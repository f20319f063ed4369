#pragma once
#include "publish/VBPublishBaseEntity.h"

// A photo-wall item.
class VBContentWallPublishEntity : public VBPublishBaseEntity {
public:
    // The event tag chosen for the item; null when none.
    QVariant eventNumber() const { return m_eventNumber; }
    void setEventNumber(const QVariant& v) { m_eventNumber = v; }

private:
    QVariant m_eventNumber;
};
