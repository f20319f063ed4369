#pragma once
#include <QHash>
#include <QPointer>
#include <QUrl>
#include <memory>

#include "core/shell/BNNibView.h"
#include "platform/media/MoviePlayer.h"
#include "platform/screens/TableView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "wall/detail/ItemRowCell.h"
#include "wall/tv/VBPoboTV.h"

class BNEmojiTextView_LITE;
class BNRotatingImageView;
class DetailMovieView;
class PoboTVCell;

// What a pet TV row tells its page, each after the row's own checks.
class TVPraiseTabledelegate {
public:
    virtual ~TVPraiseTabledelegate() = default;
    // Type 3: the praise list; type 4: the comment list.
    virtual void tvPraiseTableCellIndexPath(const platform::IndexPath& indexPath, int type) = 0;
    virtual void tvCellComment(PoboTVCell* cell) = 0;
    virtual void praiseheadImagePressed(qint64 woId) = 0;
    virtual void mengButtonPressed(PoboTVCell* cell) = 0;
    virtual void shuaiButtonPressed(PoboTVCell* cell) = 0;
    virtual void xihuanButtonPressed(PoboTVCell* cell) = 0;
    virtual void shareButtonPressed(platform::ImageView* poster, const platform::IndexPath& indexPath) = 0;
    // The member logged in through this row's tips.
    virtual void tvDataReRequest() = 0;
    virtual void tvHeadImagePressed(const platform::IndexPath& indexPath) = 0;
    virtual void tvReplyComment(PoboTVCell* cell, const platform::IndexPath& indexPath) = 0;
};

// The page's follow flags by author id, shared by every row so that all rows
// of one author show the same state.
struct TvFollowFlags {
    QHash<qint64, int> flags; // 1 followed, 0 not; absent: not followed
    bool isFollowed(qint64 woid) const { return flags.value(woid, 0) != 0; }

    // A feed reply asked for before a follow tap reports the old state: it
    // must not put it back. Feed requests are numbered from 1.
    quint64 feedRequestsSent = 0;
    QHash<qint64, quint64> tappedAfter; // author -> feed requests sent when last tapped
    void setFromTap(qint64 woid, bool followed)
    {
        flags.insert(woid, followed ? 1 : 0);
        tappedAfter.insert(woid, feedRequestsSent);
    }
    void setFromFeed(qint64 woid, int followed, quint64 feedRequest)
    {
        const auto tapped = tappedAfter.constFind(woid);
        if (tapped != tappedAfter.cend() && *tapped >= feedRequest)
            return;
        flags.insert(woid, followed);
    }
};

// One pet TV item: the author row with the follow button, the poster that
// plays the video in place, the praise and share bar, the description, the
// latest praisers, the comment count and the latest comment with the
// write-a-comment button. In measuring mode (`simulate`) it lays out only
// what decides its height and reports it in `cellHeight`.
class PoboTVCell : public ItemRowCell {
    Q_OBJECT
public:
    static constexpr qreal kPosterTop = 61;

    explicit PoboTVCell(const QString& reuseIdentifier = QStringLiteral("PoboTVCell"));
    ~PoboTVCell() override;

    TVPraiseTabledelegate* delegate() const;
    void setDelegate(TVPraiseTabledelegate* delegate);
    platform::TableView* tableView() const { return m_tableView; }
    void setTableView(platform::TableView* table) { m_tableView = table; }
    platform::IndexPath curIndexPath() const { return m_curIndexPath; }
    void setCurIndexPath(const platform::IndexPath& path) { m_curIndexPath = path; }
    bool simulate() const { return m_simulate; }
    void setSimulate(bool on) { m_simulate = on; }
    qreal cellHeight() const { return m_cellHeight; }

    void configCellWithTVArray(const QList<std::shared_ptr<VBPoboTV>>& array,
                               const std::shared_ptr<TvFollowFlags>& isFriendDic, int index);

    // The stream address of an item's video: its last "/" piece as one path
    // segment of the outside site's playlist path; empty for an empty id.
    static QUrl streamUrlForItemUrl(const QString& itemurl);
    // The poster's height for a video of w x h pixels at 320 points wide
    // (320 for a zero width).
    static qreal posterHeight(const QVariant& width, const QVariant& height);

    const std::shared_ptr<VBPoboTV>& poboTv() const { return m_poboTv; }
    int index() const { return m_index; }
    bool isFriend() const { return m_isFriend; }
    QUrl videoURL() const { return m_videoURL; }
    platform::MoviePlayer* moviePlayer() const { return m_moviePlayer; }
    BNRotatingImageView* activityIndicator() const { return m_activityIndicator; }
    DetailMovieView* movieView() const { return m_movieView; }

    // Views.
    platform::ImageView* videoPoster() const { return m_videoPoster; }
    BNEmojiTextView_LITE* descriptionView() const { return m_desView; }
    platform::Label* timeLabel() const { return m_timeLabel; }
    platform::View* desLineView() const { return m_desLineView; }
    platform::Label* praiseNumLab() const { return m_praiseNumLab; }
    QList<platform::View*> praiseheadImageArray() const { return m_praiseheadImageArray; }
    platform::ImageView* commentHeadImageView() const { return m_commentHeadImageView; }
    platform::Label* commentName() const { return m_commentName; }
    platform::Label* commentTime() const { return m_commentTime; }
    platform::Label* hufuLab() const { return m_hufuLab; }
    platform::Label* hufuNameLab() const { return m_hufuNameLab; }
    platform::Button* hufuButton() const { return m_hufuButton; }
    platform::Label* commentNullLab() const { return m_commentNullLab; }
    BNEmojiTextView_LITE* commentTextView() const { return m_commentTextView; }
    platform::Button* allCommentsButton() const { return m_allCommentsBtn; }
    platform::View* commentLineView() const { return m_commentLineView; }

    // Actions of the buttons and taps.
    void poboButton() override;
    void tapVideoImageView();
    void shareButton() override;
    void praiseListButton() override;
    void commentButtonPressed() override;
    void commentBtnPressed();
    void headImagePressed();
    void LoginSuccessed() override;

protected:
    void awakeFromLayout() override;

private:
    using Kind = wall::PraiseKind;
    void cellInitOnce();
    void configSex(const QVariant& sex);
    void configFamilyAndAge(const QString& family, const QVariant& agemonth);
    void configIsPobo(bool followed);
    void configTVimage(const VBPoboTV& item);
    void configDescripton(const VBPoboTV& item);
    void configPraiseAndShare(const VBPoboTV& item);
    void configPlist(const VBPoboTV& item);
    void configClist(const VBPoboTV& item);
    void setMyheadImage();
    void layoutSubviewsToTV();
    void showPoster();
    bool hasItem() const override { return m_poboTv != nullptr; }
    QVariant itemOwner() const override;
    void praised(Kind kind) override;

    TVPraiseTabledelegate* m_delegate = nullptr;
    QPointer<QObject> m_delegateGuard;
    bool m_delegateIsObject = false;
    QPointer<platform::TableView> m_tableView;
    platform::IndexPath m_curIndexPath;
    bool m_simulate = false;
    qreal m_cellHeight = 0;

    bool m_isCellInited = false;
    int m_lastTag = -1;
    std::shared_ptr<TvFollowFlags> m_isFriendDic;
    int m_index = -1;
    std::shared_ptr<VBPoboTV> m_poboTv;
    bool m_isFriend = false;
    QUrl m_videoURL;
    QPointer<platform::MoviePlayer> m_moviePlayer;
    DetailMovieView* m_movieView = nullptr;
    BNRotatingImageView* m_activityIndicator = nullptr;
    QList<platform::View*> m_praiseheadImageArray;

    // Layout outlets of this row alone.
    QPointer<platform::ImageView> m_videoPoster;
    QPointer<platform::View> m_praiseLineView;
    QPointer<platform::Label> m_praiseNumLab;
    QPointer<platform::ImageView> m_commentHeadImageView;
    QPointer<platform::Button> m_hufuButton;
    QPointer<platform::Label> m_commentName, m_commentTime, m_hufuLab, m_hufuNameLab, m_commentNullLab;

    // Made in code.
    BNEmojiTextView_LITE* m_desView = nullptr;
    platform::Label* m_timeLabel = nullptr;
    BNEmojiTextView_LITE* m_commentTextView = nullptr;
    platform::Button* m_allCommentsBtn = nullptr;
    platform::View* m_commentLineView = nullptr;
    platform::View* m_desLineView = nullptr;
};
