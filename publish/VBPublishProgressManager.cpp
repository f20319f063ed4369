/*
 * Listens for the publish queue's status notification and draws the shared bar from it. The
 * constructor's observer leads to publishStatusChanged, which asks VBPublishModel how many items
 * are left and either repaints the bar or starts the closing steps. Other methods reach the bar
 * through uploadingHV, which makes a new one when the last was deleted with its screen. A press on
 * the bar's cancel button comes back here, as its delegate, and goes on to the queue.
 */
#include "publish/VBPublishProgressManager.h"

#include "core/session/DataCenter.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/interaction/Animation.h"
#include "publish/PublishNotes.h"
#include "publish/VBPublishModel.h"

VBPublishProgressManager& VBPublishProgressManager::singleton()
{
    static VBPublishProgressManager* instance = new VBPublishProgressManager; // lives as long as the process
    return *instance;
}

VBPublishProgressManager::VBPublishProgressManager()
{
    // The bar is made when a screen lays it or a publish reports.
    platform::NotificationCenter::defaultCenter().addObserver(
        this, kNotePublishStatusChanged, [this](const platform::Notification& note) { publishStatusChanged(note); });
}

UploadingHintView* VBPublishProgressManager::uploadingHV()
{
    // A screen that held the bar took it along when it went; a new one
    // starts invisible like the first.
    if (!m_uploadingHV) {
        auto* bar = BNNibView::create<UploadingHintView>();
        bar->setDelegate(this);
        bar->setFrame(QRectF(QPointF(0, 64), bar->frame().size()));
        bar->setAlpha(0);
        m_uploadingHV = bar;
    }
    return m_uploadingHV;
}

void VBPublishProgressManager::publishStatusChanged(const platform::Notification& note)
{
    UploadingHintView* bar = uploadingHV();
    // A fade-out begun when the queue last emptied may still be running; left alone, it could hide
    // the bar while a new item reports.
    platform::Animations::removeAllAnimations(bar);
    bar->setAlpha(1);
    const int count = VBPublishModel::publishTaskCount();
    if (count < 1) {
        hideuploadingHV();
        platform::NotificationCenter::defaultCenter().post(kNotePublishComplete);
        platform::performAfterDelay(this, 0.15, [this] { resetPublishFlags(); });
        return;
    }
    bar->setImage(note.userInfo.value(VBPublishModel::kThumbnailKey).value<platform::Image>());
    // With the text "发布成功" and a count of 2 the bar reads "发布成功(共有2个任务)".
    bar->setText(QStringLiteral("%1(共有%2个任务)")
                     .arg(note.userInfo.value(VBPublishModel::kTextKey).toString())
                     .arg(count));
    bar->setProgress(note.userInfo.value(VBPublishModel::kProgressKey).toFloat());
}

void VBPublishProgressManager::hideuploadingHV()
{
    // The animation step holds a guarded pointer, since the bar can be deleted with its screen
    // before the step runs.
    QPointer<UploadingHintView> bar = uploadingHV();
    platform::animate(0.25, [bar] {
        if (bar)
            bar->setAlpha(0);
    });
}

void VBPublishProgressManager::resetPublishFlags()
{
    DataCenter::singleton().setPublishEntrance(0);
    DataCenter::singleton().setPublishType(0);
}

void VBPublishProgressManager::uploadingHintViewCancelButtonPressed() { VBPublishModel::cancelFirstPublishItem(); }
