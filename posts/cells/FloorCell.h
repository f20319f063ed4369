#pragma once
#include <QList>
#include <QPointer>
#include <QUrl>
#include <memory>

#include "core/shell/BNNibView.h"
#include "groups/models/VBPostCreater.h"
#include "groups/models/VBPostPicture.h"
#include "posts/cells/FloorMedia.h"
#include "platform/media/MoviePlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

class DetailMovieView;

// What the floors of a thread share: the author line, the floor badge, the
// first picture or video of the floor (played in place under its still), the
// review strip, the time row and the login tip of the reply button. The
// floors differ in the media's x and width, which review statuses they mark
// and where the badge's number comes from.
//
// A floor is laid out by one routine that also measures it: a measuring cell
// runs the same steps without loading pictures or asking for play addresses,
// so a measured height is the drawn height.
class FloorCell : public BNNibCell {
    Q_OBJECT
public:
    struct Look {
        qreal mediaX;
        qreal mediaWidth;
        QList<int> reviewStatuses; // statuses that show "审核中"
        qreal reviewMarkX;         // the review picture's x in the strip
        qreal floorFontSize;
        bool nameFitsText;         // the tag picture follows the name
        bool headPlaceholder;      // "commonDefaultBaseImg@2x.png" until the head comes
    };
    static constexpr qreal kMediaTop = 70;
    static constexpr qreal kRowGap = 10;

    // The media height of a floor's picture at `width`: height x width /
    // pixel width in whole points, `width` when that is 0 or there is no
    // width; a video at most `appHeight` - 180.
    static int mediaHeight(const VBPostPicture& picture, qreal width, qreal appHeight)
    {
        return FloorMedia::mediaHeight(picture, width, appHeight);
    }
    // " %d楼"
    static QString floorText(int floor);

    ~FloorCell() override;

    const Look& look() const { return *m_look; }
    bool isMeasuring() const { return m_measuring; }
    void setMeasuring(bool on) { m_measuring = on; }

    QString videoFileID() const { return m_media ? m_media->videoFileID() : QString(); }
    QUrl videoURL() const { return m_media ? m_media->videoURL() : QUrl(); }
    int type() const { return m_media ? m_media->type() : 0; }
    platform::MoviePlayer* moviePlayer() const { return m_media ? m_media->moviePlayer() : nullptr; }
    DetailMovieView* movieView() const { return m_media ? m_media->movieView() : nullptr; }
    // The player started and not stopped since.
    bool isPlaying() const;
    // Stops the video (the cell is shown for another floor or its thread goes).
    void stopVideo();

    // The still's tap: plays the known address, else asks for it (with the
    // prompt on failure) and plays it once it comes.
    void tapOnContentImageViewAction();
    // The head picture's tap (no login asked) and the reply button's (the
    // login tip while logged out).
    void headerPressed() { reportHead(); }
    void replyPressed();
    // The reply button's login tip and its confirm (a login repeats nothing).
    void commonPoboTipsView();
    void confirmButtonAction();
    void LoginSuccessed() {}

    platform::View* bgView() const { return m_bgView; }
    platform::ImageView* headerBGIV() const { return m_headerBGIV; }
    platform::ImageView* headerIV() const { return m_headerIV; }
    platform::ImageView* sexImageView() const { return m_sex; }
    platform::Label* posterNameLabel() const { return m_name; }
    platform::Label* posterInfoLabel() const { return m_info; }
    platform::ImageView* posterTagImage() const { return m_tagImage; }
    platform::Label* floorNumLabel() const { return m_floorNumLabel; }
    platform::ImageView* postImageView() const { return m_postImageView; }
    platform::ImageView* viewPlayIcon() const { return m_viewPlayIcon; }
    platform::View* review() const { return m_media ? m_media->review() : nullptr; }
    platform::View* postDescLine() const { return m_postDescLine; }
    platform::Label* postDateLabel() const { return m_postDateLabel; }
    platform::Button* replayButton() const { return m_replayButton; }

protected:
    FloorCell(const QString& reuseIdentifier, const Look& look);
    void awakeFromLayout() override;

    // Starts a layout for the item `key` (a floor or a post): another item
    // than the last stops the video and forgets its address.
    void beginItem(const QString& key);
    // The author line.
    void fillAuthor(const VBPostCreater& author);
    // Lays the floor's first picture out at `y` (none: hidden) and answers
    // its height (0 without one).
    int layoutMedia(const VBPostPicture* picture, qreal y);
    // The separator, the date and the reply button from `y`; the card ends
    // 10 below the button. Answers the row height.
    qreal layoutTime(qreal y, qint64 seconds);
    // The picture shown as the share picture (none while hidden).
    platform::Image shownPicture() const;
    // What the floor tells its delegate.
    virtual void reportHead() = 0;
    virtual void reportReply() = 0;

private:
    const Look* m_look;
    bool m_measuring = false;
    FloorMedia* m_media = nullptr;

    QPointer<platform::View> m_bgView, m_postDescLine;
    QPointer<platform::ImageView> m_headerBGIV, m_headerIV, m_sex, m_tagImage, m_postImageView, m_viewPlayIcon;
    QPointer<platform::Label> m_name, m_info, m_floorNumLabel, m_postDateLabel;
    QPointer<platform::Button> m_replayButton;
};
