#pragma once
#include "publish/UploadingHintView.h"

#include <QObject>
#include <QPointer>

namespace platform { struct Notification; }

// Owns the one publish bar and turns every status of the publish queue into
// its picture, text and progress. When the queue has emptied it fades the
// bar out, posts "NOTE_PUBLISH_COMPLETE" (while the publish flags still say
// where the flow began) and clears the flags 0.15 s later. List screens add
// the bar to their view whenever they appear.
class VBPublishProgressManager : public QObject, public UploadingHintViewDelegate {
    Q_OBJECT
public:
    static VBPublishProgressManager& singleton();

    // The bar, 320 points wide at (0, 64); invisible until the first status.
    UploadingHintView* uploadingHV();

    void publishStatusChanged(const platform::Notification& note);
    void hideuploadingHV();
    void resetPublishFlags();
    void uploadingHintViewCancelButtonPressed() override;

private:
    VBPublishProgressManager();
    QPointer<UploadingHintView> m_uploadingHV;
};
