/*
 * Holds notification names as inline constants, one shared definition across including sources.
 */
#pragma once
#include <QString>

// The publish queue's broadcasts.
inline const QString kNotePublishStatusChanged = QStringLiteral("NOTE_PUBLISH_STATUS_CHANGED");
inline const QString kNotePublishComplete = QStringLiteral("NOTE_PUBLISH_COMPLETE");
